// The figures of the tool's views of one sizing call, each named once: the
// module's rating of its design ("rating" of --report --json), the check
// rating ("check"), each advisory design ("advisory.leastCost",
// "advisory.leastArea", "advisory.leastPower") and each design of the
// area-power frontier ("advisory.frontier"). A figure's entry gives its JSON key, the label of
// its report row, its English units as the report writes them and how its
// value is written in the JSON. The JSON objects are written from these
// tables alone, the report's rows and the CSV columns take their labels and
// units from them, and FigureSchemaJson exports them (with each unit's SI
// form and factor, as the SI views convert it) for the Python package and
// the web page.
#pragma once

#include "engine/sizing_expert.h"
#include "rating/advisory_design.h"
#include "rating/check_rating.h"
#include "rating/design_quantities.h"
#include "rating/rated_cooler.h"
#include "rating/simulation.h"
#include "report/design_report.h"

#include <cstddef>
#include <string>

namespace tool {

// The module's rating as its figures are read: the record and what
// ModuleRatingOf works out from it.
struct RatedRecord {
    const CSizingExpert& record;
    const ModuleRating& rating;
};

template <typename Source>
struct Figure {
    const char* key;    // the JSON key; in snake_case, the Python dataclass field
    const char* label;  // as the report heads its row (or names the figure in a note)
    const char* units;  // English units as the report writes them; "" for a count, a ratio or a text
    std::string (*json)(const Source&);  // the value as the JSON writes it
    // An advisory design's figure: the module's own figure of the same
    // quantity, as the page sets it beside ("results.KEY" of the returned
    // results, "rating.KEY", "check.KEY" or "quantities.KEY"); null when the module
    // has none.
    const char* moduleFigure = nullptr;
    // A temperature on its scale, not a difference: every SI view gives it
    // in K on its scale, (T F + 459.67) x 5/9, where a difference is F x 5/9.
    bool onScale = false;
};

template <typename Source>
struct FigureTable {
    const char* name;  // the member of --report --json that holds the object
    const Figure<Source>* figures;
    std::size_t count;
    const Figure<Source>* begin() const { return figures; }
    const Figure<Source>* end() const { return figures + count; }
    // The figure of a key; a key that no entry names is a fault of the
    // caller's code, which every test of its view finds (it aborts).
    const Figure<Source>& operator[](const char* key) const;
};

const FigureTable<RatedRecord>& ModuleRatingFigures();
const FigureTable<rating::CheckResult>& CheckFigures();
const FigureTable<rating::AdvisoryDesign>& AdvisoryFigures();
// A design of the area-power frontier ("advisory.frontier", one object each).
const FigureTable<rating::FrontierPoint>& FrontierFigures();
// The priced quantities of a design ("quantities" beside the module's
// "check" and in each advisory design) and the prices they were priced with
// ("advisory.costBasis").
const FigureTable<rating::DesignQuantities>& QuantityFigures();
const FigureTable<rating::CheckOptions>& CostBasisFigures();
// The cooler the case gives to rate ("rated"): its geometry and air, its
// capacity ratio, excess area and the limit that holds it (its check
// figures, limit uses and quantities follow in objects of their own).
const FigureTable<rating::RatedCooler>& RatedFigures();
// The points of a cooler simulated at other air inlet temperatures
// ("simulation.points" beside the module's "check"), and its hottest air for
// the duty with the margin ("simulation.hottestAirInletF", "marginF").
const FigureTable<rating::SimulationPoint>& SimulationFigures();
const FigureTable<rating::Simulation>& HotterDaysFigures();

// The JSON object of one source: every figure of its table, in order.
template <typename Source>
std::string FiguresJson(const FigureTable<Source>& table, const Source& source);

// The CSV columns of some figures of a table, each starting with its comma:
// the header names each "PREFIX NAME" followed by the figure's units in
// brackets (none for a count, a ratio or a text): its English units, or with
// `si` its SI units (its own units when the SI view leaves them); a cell is
// the English text given, or with `si` the value in SI units where the SI
// view converts them (`onScale`: a temperature on its scale).
struct CsvColumn {
    const char* key;   // the figure
    const char* name;  // the column's name after the prefix
};
std::string CsvHeading(const char* prefix, const char* name, const char* units, bool si);
std::string CsvCell(double value, const char* units, const std::string& english, bool si, bool onScale = false);
template <typename Source, std::size_t N>
std::string CsvHeader(const char* prefix, const FigureTable<Source>& table, const CsvColumn (&columns)[N], bool si) {
    std::string out;
    for (const CsvColumn& column : columns) out += "," + CsvHeading(prefix, column.name, table[column.key].units, si);
    return out;
}

// {"rating": [...], "check": [...], "advisory": [...], "frontier": [...],
// "quantities": [...], "costBasis": [...], "rated": [...], "simulation": [...],
// "hotterDays": [...]}, each figure as {"key", "label", "units", "siUnits",
// "siFactor", "siOffset", "moduleFigure", "onScale"}: the SI value is the
// English one x siFactor + siOffset (the offset 0 but for a temperature on
// its scale, 255.372 K for 0 F); siUnits, siFactor and siOffset null where
// the SI views leave the units as they are (none, or Pa already).
std::string FigureSchemaJson();

}  // namespace tool
