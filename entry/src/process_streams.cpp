// Process stream lookup and properties, and the design air temperatures.
#include "process_streams.h"

#include "entry/host_keys.h"
#include "entry/input_catalogue.h"

#include "host/cvx_utilities.h"

#include <cmath>
#include <iterator>
#include <memory>

namespace {

struct StreamProperty {
    const char* name;
    const char* units;  // the engine's units of the value
    double StreamState::*field;
    double inletDefault;
    double outletDefault;
};

// The twelve values of a stream, in reading order, with the built-in values
// of the two ends: a liquid hydrocarbon entering at 368.33 deg F and
// 169.88 psi and leaving at 260.33 deg F and 35.824 psi. Flows have no
// default: a stream without them has no flow.
const StreamProperty kStreamProperties[] = {
    {"LIQUID MASS FLOW", "LB/H", &StreamState::liquidFlow, 0.0, 0.0},
    {"VAPOR MASS FLOW", "LB/H", &StreamState::vaporFlow, 0.0, 0.0},
    {"TEMPERATURE", "DEG F", &StreamState::temperature, 368.33, 260.33},
    {"PRESSURE", "PSI", &StreamState::pressure, 169.88, 35.824},
    {"LIQUID MASS DENSITY", "PCF", &StreamState::liquidDensity, 54.9, 58.526},
    {"LIQUID VISCOSITY", "LB/FT/H", &StreamState::liquidViscosity, 0.3562, 0.5295},
    {"LIQUID CONDUCTIVITY", "BTU/H/FT/DEG F", &StreamState::liquidConductivity, 0.3882, 0.3965},
    {"LIQUID SPECIFIC HEAT CAPACITY", "BTU/LB/DEG F", &StreamState::liquidHeatCapacity, 1.0629, 1.0128},
    {"VAPOR MASS DENSITY", "PCF", &StreamState::vaporDensity, 0.373, 0.08553},
    {"VAPOR VISCOSITY", "LB/FT/H", &StreamState::vaporViscosity, 0.03837, 0.03283},
    {"VAPOR CONDUCTIVITY", "BTU/H/FT/DEG F", &StreamState::vaporConductivity, 0.021166, 0.01625},
    {"VAPOR SPECIFIC HEAT CAPACITY", "BTU/LB/DEG F", &StreamState::vaporHeatCapacity, 0.6449, 0.5159},
};

// The design air temperatures, deg F, under the category of the design
// criteria that holds them.
const char* const kAirTemperatureUnits = "DEG F";
const char* const kAirInletCriterion = "Air Cooler Inlet Temperature";
const char* const kAirExitCriterion = "Air Cooler Exit Temperature";

// A value read from the project replaces `field` only when it is a finite
// number: an infinity or NaN (1e308 DEG C is infinite in deg F) leaves the
// built-in default, as an unknown units text does.
void KeepIfFinite(double read, double& field) {
    if (std::isfinite(read)) field = read;
}

}  // namespace

std::vector<unsigned> entry::StreamClassCodes() {
    return std::vector<unsigned>(std::begin(kStreamClassCodes), std::end(kStreamClassCodes));
}

std::vector<entry::StreamInput> entry::StreamInputs() {
    std::vector<StreamInput> inputs;
    for (const StreamProperty& property : kStreamProperties)
        inputs.push_back({property.name, property.units, property.inletDefault, property.outletDefault});
    return inputs;
}

std::vector<entry::CriterionInput> entry::AirTemperatureCriteria() {
    return {{kAirCoolerCriteriaCategory, kAirInletCriterion, kAirTemperatureUnits, kDefaultAirInletTemperature},
            {kAirCoolerCriteriaCategory, kAirExitCriterion, kAirTemperatureUnits, kDefaultAirExitTemperature}};
}

StreamState InletStreamDefaults() {
    StreamState inlet;
    for (const StreamProperty& property : kStreamProperties) inlet.*property.field = property.inletDefault;
    return inlet;
}

StreamState OutletStreamDefaults() {
    StreamState outlet;
    for (const StreamProperty& property : kStreamProperties) outlet.*property.field = property.outletDefault;
    return outlet;
}

bool ResolveStreamClass(CvxProject& project, const char* name, unsigned& classCode) {
    for (const unsigned code : kStreamClassCodes) {
        const CvxStream probe(name, code, project, 0);
        if (probe.IsValid() != 0) {
            classCode = code;
            return true;
        }
    }
    return false;
}

bool ReadProcessStream(CvxProject& project, const TextBuffer& name, TextBuffer& units, TextBuffer& adjustedUnits,
                       StreamState& values) {
    unsigned classCode = 0;
    if (!ResolveStreamClass(project, name, classCode)) return false;

    // Deleted through the virtual destructor, which frees it to the host's pool.
    const std::unique_ptr<CvxStream> stream(new (0) CvxStream(name, classCode, project, 0));
    if (stream == nullptr || stream->IsValid() == 0) return false;

    // A value counts only with a units text; then it replaces the default
    // whatever its sign or size, as long as it is a finite number in the
    // engine's units (an unknown units text converts nothing).
    for (const StreamProperty& property : kStreamProperties) {
        EmptyTextBuffer(units);
        double number = 0.0;
        if (stream->GetValueWithInheritance(property.name, number, units, nullptr) != 0 && HoldsText(units)) {
            double converted = values.*property.field;
            units_adjust(units, property.units, &number, &converted, adjustedUnits, "", "b");
            KeepIfFinite(converted, values.*property.field);
        }
    }
    EmptyTextBuffer(units);
    return true;
}

void ReadAirTemperatures(double& inletTemperature, double& exitTemperature) {
    double inlet = inletTemperature;
    double exit = exitTemperature;
    qrt_get_and_adjust_criteria_n(kAirCoolerCriteriaCategory, kAirInletCriterion, &inlet, kAirTemperatureUnits);
    qrt_get_and_adjust_criteria_n(kAirCoolerCriteriaCategory, kAirExitCriterion, &exit, kAirTemperatureUnits);
    KeepIfFinite(inlet, inletTemperature);
    KeepIfFinite(exit, exitTemperature);
}
