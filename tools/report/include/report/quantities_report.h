// The priced quantities of a design as the tool shows them: the report's
// table of them (the module's design after its check, the advisory designs
// beside it) with the prices used, and their JSON objects.
#pragma once

#include "rating/check_rating.h"
#include "rating/design_quantities.h"

#include <string>
#include <vector>

namespace tool {

// "  Priced quantities ..." and a table with one column per design, then the
// prices they were priced with, said to be placeholders unless the case gave
// its own. With `si`, the figures with English units in SI units too.
std::string RenderQuantities(const std::vector<std::string>& columns,
                             const std::vector<rating::DesignQuantities>& designs,
                             const rating::CheckOptions& options, bool si);

// The JSON object of one design's quantities, and of the prices used.
std::string QuantitiesJson(const rating::DesignQuantities& quantities);
std::string CostBasisJson(const rating::CheckOptions& options);

}  // namespace tool
