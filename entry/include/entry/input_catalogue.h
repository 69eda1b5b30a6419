// What the module reads from the host, for programs that check a case against
// it before the call: the design parameter keys with their acceptance rules
// and target units, the stream-name keys, the stream class codes tried, the
// stream properties with their units and built-in values, and the design air
// temperatures; and the results it writes back, with their units. Each list
// is read from the table that the module's own code uses, so the two cannot
// drift apart.
#pragma once

#include <vector>

namespace entry {

// How a design parameter's number is taken (see design_parameters.cpp).
enum class DesignRule {
    kConverted,  // a number > 0 with a units text, converted to the target units
    kCount,      // a number > 0, truncated to a whole count
    kPlain,      // a number > 0, taken as it is
    kFactor,     // a number > 0, taken as it is; else 1.0
};

struct DesignInput {
    const char* key;
    DesignRule rule;
    const char* targetUnits;  // kConverted only, else null
    double notGiven;          // the value the module takes when it is not given
};

struct StreamInput {
    const char* name;
    const char* units;  // the module's units of the value
    double inletDefault;
    double outletDefault;
};

struct CriterionInput {
    const char* category;
    const char* name;
    const char* units;  // the module's units of the value
    double defaultValue;
};

struct ResultOutput {
    const char* key;
    const char* units;  // the units text of the value, "" for a count or ratio
};

// The keys of the two stream names, read before the design parameters.
extern const char* const kHotInletStreamKey;
extern const char* const kHotOutletStreamKey;

// The design parameters, in reading order.
std::vector<DesignInput> DesignInputs();

// The class codes under which a stream is looked for, in the order tried.
std::vector<unsigned> StreamClassCodes();

// The twelve stream properties, in reading order.
std::vector<StreamInput> StreamInputs();

// The design air inlet and exit temperatures.
std::vector<CriterionInput> AirTemperatureCriteria();

// The 19 results of a sized design, in the order written back.
std::vector<ResultOutput> ResultOutputs();

}  // namespace entry
