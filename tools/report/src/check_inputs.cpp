#include "report/check_inputs.h"

#include "entry/input_catalogue.h"
#include "rating/check_option_ranges.h"
#include "host/cvx_utilities.h"

#include <cctype>
#include <cmath>
#include <cstddef>
#include <string>

namespace tool {
namespace {

// The units in which the record holds each option.
constexpr const char* kCoefficientUnits = "BTU/H/SF/DEG F";
constexpr const char* kConductivityUnits = "BTU/H/FT/DEG F";
constexpr const char* kLengthUnits = "INCHES";
constexpr const char* kPressureUnits = "PSI";
constexpr const char* kAirPressureUnits = "PA";
constexpr const char* kWidthUnits = "FEET";
constexpr const char* kDensityUnits = "LB/FT3";
constexpr const char* kTemperatureUnits = "DEG F";
constexpr double kDefaultAllowedTubePressureDrop = 10.0;  // psi, when the streams give no pressures

// A fouling resistance is the reciprocal of a coefficient: each spelling of
// its units names the coefficient units it is the reciprocal of.
struct ResistanceUnits {
    const char* resistance;
    const char* coefficient;
};
constexpr ResistanceUnits kResistanceUnits[] = {
    {"H*FT2*F/BTU", "BTU/H/SF/DEG F"},
    {"M2*K/W", "W/M2/K"},
    {"H*M2*C/KCAL", "KCAL/H/M2/DEG C"},
};

// Upper case, trimmed, in the "C" locale's sense whatever the process locale.
std::string Normalised(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c >= 'a' && c <= 'z') out += static_cast<char>(c - 'a' + 'A');
        else if (c != ' ' && c != '\t') out += c;
    }
    return out;
}

bool Converted(const casefile::Quantity& q, const char* toUnits, double& out) {
    if (q.units.empty()) {
        out = q.value;
        return true;
    }
    return units_adjust(q.units.c_str(), toUnits, &q.value, &out, nullptr, "", "b") == kUnitsConverted;
}

bool ConvertedResistance(const casefile::Quantity& q, double& out) {
    if (q.units.empty()) {
        out = q.value;
        return true;
    }
    const std::string units = Normalised(q.units);
    for (const ResistanceUnits& known : kResistanceUnits) {
        if (units != known.resistance) continue;
        // 1 of the coefficient units in English units: the resistance is the
        // value divided by it.
        const double one = 1.0;
        double english = 0.0;
        if (units_adjust(known.coefficient, kCoefficientUnits, &one, &english, nullptr, "", "b") != kUnitsConverted)
            return false;
        out = q.value / english;
        return true;
    }
    return false;
}

// A price per unit ("1/M2", "1/HP"): the value per one of `englishUnits`
// ("FT2", "KW") is the value times one English unit in the given units.
bool ConvertedPerUnit(const casefile::Quantity& q, const char* englishUnits, double& out) {
    if (q.units.empty()) {
        out = q.value;
        return true;
    }
    const std::string units = Normalised(q.units);
    if (units.rfind("1/", 0) != 0) return false;
    const double one = 1.0;
    double inGiven = 0.0;
    if (units_adjust(englishUnits, units.substr(2).c_str(), &one, &inGiven, nullptr, "", "b") != kUnitsConverted)
        return false;
    out = q.value * inGiven;
    return true;
}

// A value in one of a few units that the host's table lacks (an energy
// price per kWh, a fan tip speed), each with its factor to the English one.
struct ListedUnits {
    const char* units;
    double toEnglish;
};
constexpr ListedUnits kEnergyPriceUnits[] = {{"1/KWH", 1.0}};
constexpr ListedUnits kTipSpeedUnits[] = {{"FT/MIN", 1.0}, {"M/S", 1.0 / 0.00508}};  // 1 ft/min = 0.00508 m/s

template <std::size_t N>
bool ConvertedListed(const casefile::Quantity& q, const ListedUnits (&listed)[N], double& out) {
    if (q.units.empty()) {
        out = q.value;
        return true;
    }
    const std::string units = Normalised(q.units);
    for (const ListedUnits& known : listed) {
        if (units != known.units) continue;
        out = q.value * known.toEnglish;
        return true;
    }
    return false;
}

// The allowed tube-side pressure drop (psi) from the streams: the inlet's
// pressure less the outlet's, when both are values that the module read (not
// its built-in ones) and the difference is positive; else 10 psi. A read
// value is told from the built-in one by its number: a stream that gives
// exactly the built-in pressure counts as not giving one.
double StreamPressureDrop(const CSizingExpert& r) {
    for (const entry::StreamInput& input : entry::StreamInputs()) {
        if (std::string(input.name) != "PRESSURE") continue;
        const bool read = r.inlet.pressure != input.inletDefault && r.outlet.pressure != input.outletDefault;
        const double drop = r.inlet.pressure - r.outlet.pressure;
        if (read && drop > 0.0) return drop;
    }
    return kDefaultAllowedTubePressureDrop;
}

// The air inlet temperatures of the hotter days: 1 to 12 temperatures in
// temperature units (DEG F when none are named), each above absolute zero
// after its conversion to deg F.
bool ReadSimulatedAirInlets(const casefile::QuantityList& q, rating::SimulatedAirInlets& inlets, std::string& problem) {
    constexpr const char* kPath = "check.simulateAirInlet";
    constexpr double kAbsoluteZeroF = -459.67;
    rating::SimulatedAirInlets read;
    for (const double given : q.values) {
        double value = given;
        if (!q.units.empty() &&
            units_adjust(q.units.c_str(), kTemperatureUnits, &given, &value, nullptr, "", "b") != kUnitsConverted) {
            problem = std::string(kPath) + ": the units \"" + q.units + "\" do not fit";
            return false;
        }
        if (read.count == rating::kMostSimulatedAirInlets || !std::isfinite(value) || !(value > kAbsoluteZeroF)) {
            read.count = 0;
            break;
        }
        read.temperatures[read.count++] = value;
    }
    if (read.count == 0) {
        problem = std::string(kPath) + ": expected 1 to " + std::to_string(rating::kMostSimulatedAirInlets) +
                  " temperatures above absolute zero";
        return false;
    }
    inlets = read;
    return true;
}

}  // namespace

bool ReadCheckOptions(const casefile::Case& sizingCase, rating::CheckOptions& options, std::string& problem) {
    rating::CheckOptions read;
    read.allowedTubePressureDrop = kFromStreamPressures;
    for (const auto& [name, quantity] : sizingCase.check) {
        const std::string path = "check." + name;
        bool unitsFit = true;
        double value = 0.0;
        if (name == "tubeFouling" || name == "airFouling") {
            unitsFit = ConvertedResistance(quantity, value);
        } else if (name == "finConductivity") {
            unitsFit = Converted(quantity, kConductivityUnits, value);
        } else if (name == "tubeRoughness") {
            unitsFit = Converted(quantity, kLengthUnits, value);
        } else if (name == "allowedTubePressureDrop") {
            unitsFit = Converted(quantity, kPressureUnits, value);
        } else if (name == "allowedAirPressureDrop" || name == "airPressure") {
            unitsFit = Converted(quantity, kAirPressureUnits, value);
        } else if (name == "areaCost") {
            unitsFit = ConvertedPerUnit(quantity, "FT2", value);
        } else if (name == "powerEvaluation") {
            unitsFit = ConvertedPerUnit(quantity, "KW", value);
        } else if (name == "energyPrice") {
            unitsFit = ConvertedListed(quantity, kEnergyPriceUnits, value);
        } else if (name == "fanTipSpeed") {
            unitsFit = ConvertedListed(quantity, kTipSpeedUnits, value);
        } else if (name == "maxBundleWidth") {
            unitsFit = Converted(quantity, kWidthUnits, value);
        } else if (name == "tubeDensity" || name == "finDensity") {
            unitsFit = Converted(quantity, kDensityUnits, value);
        } else {  // a bare number: an efficiency, a cost per fan or bay, hours, a rate or years
            unitsFit = quantity.units.empty();
            value = quantity.value;
        }
        if (!unitsFit) {
            problem = path + ": the units \"" + quantity.units + "\" do not fit";
            return false;
        }
        // Tested after the conversion: a value that the conversion takes to
        // infinity (or to 0) is refused as well.
        const rating::OptionRange& range = *rating::OptionRangeOf(name);
        if (!range.Holds(value)) {
            problem = path + ": expected " + range.words;
            return false;
        }
        read.*range.option = value;
    }
    for (const auto& [name, list] : sizingCase.checkLists) {
        if (name == "simulateAirInlet" && !ReadSimulatedAirInlets(list, read.simulateAirInlet, problem)) return false;
    }
    options = read;
    return true;
}

rating::CheckInput CheckInputFromRecord(const CSizingExpert& r, const rating::CheckOptions& options) {
    rating::CheckInput in;
    rating::CoolerGeometry& g = in.geometry;
    g.bays = r.numberOfBays;
    g.fansPerBay = r.fansPerBay;
    g.bayWidth = r.bayWidth;
    g.tubeRows = r.tubeRows;
    g.tubeLength = r.tubeLength;
    g.outsideDiameter = r.tubeOutsideDiameter;
    g.wallThickness = r.tubeWallThickness;
    g.moduleInsideDiameter = r.tubeInsideDiameter;
    g.tubePitch = r.tubePitch;
    g.finsPerInch = r.finsPerInch;
    g.finThickness = r.finThickness;
    g.finHeight = r.finHeight;
    g.tubeConductivity = r.tubeConductivity;

    const auto end = [](const StreamState& s) {
        rating::ProcessEnd e;
        e.liquidFlow = s.liquidFlow;
        e.vapourFlow = s.vaporFlow;
        e.temperature = s.temperature;
        e.liquidDensity = s.liquidDensity;
        e.liquidViscosity = s.liquidViscosity;
        e.liquidConductivity = s.liquidConductivity;
        e.liquidHeatCapacity = s.liquidHeatCapacity;
        e.vapourDensity = s.vaporDensity;
        e.vapourViscosity = s.vaporViscosity;
        e.vapourConductivity = s.vaporConductivity;
        e.vapourHeatCapacity = s.vaporHeatCapacity;
        return e;
    };
    in.process.duty = r.duty;
    in.process.inlet = end(r.inlet);
    in.process.outlet = end(r.outlet);
    in.process.airInletTemperature = r.airInlet.temperature;
    in.process.airOutletTemperature = r.airOutlet.temperature;

    in.module.bareArea = r.bareTubeArea;
    in.module.correctionFactor = r.correctionFactor;
    in.module.designU = r.designU;
    in.module.calculatedU = r.calculatedU;
    in.module.uLowerLimit = r.uLowerLimit;
    in.module.uUpperLimit = r.uUpperLimit;
    in.module.designUIsMidpoint = r.DesignUBasisOf(r.calculatedU) == DesignUBasis::kMidpoint;
    in.options = options;
    if (!std::isfinite(options.allowedTubePressureDrop)) in.options.allowedTubePressureDrop = StreamPressureDrop(r);
    return in;
}

}  // namespace tool
