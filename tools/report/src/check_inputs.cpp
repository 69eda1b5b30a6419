#include "report/check_inputs.h"

#include "common/number_text.h"

#include "entry/input_catalogue.h"
#include "rating/check_option_ranges.h"
#include "host/cvx_utilities.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <limits>
#include <string>
#include <string_view>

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
// A speed in ft/min (a fan's tip, the air over a bundle's face).
constexpr ListedUnits kSpeedUnits[] = {{"FT/MIN", 1.0}, {"M/S", 1.0 / 0.00508}};  // 1 ft/min = 0.00508 m/s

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
            unitsFit = ConvertedListed(quantity, kSpeedUnits, value);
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

rating::AdvisoryInput AdvisoryInputFromRecord(const CSizingExpert& record, const rating::CheckOptions& options) {
    rating::AdvisoryInput input;
    input.design = CheckInputFromRecord(record, options);
    input.overdesignFactor = record.overdesignFactor;
    return input;
}

namespace {

// How a value of "rate" is read: a bare whole number, or a quantity in the
// units it converts from; its range in English units, both ends included.
enum class RateValueKind { kCount, kLength, kSpeed, kMassFlow };
struct RateKeyRange {
    RateValueKind kind;
    double least;
    bool leastIncluded;
    double most;
    const char* words;  // the range as a message gives it
};

// The face velocities of standard air a cooler is rated at, ft/min: a given
// air flow must be one of them over the bundle faces too. Coolers run at
// some 300 to 800 ft/min; below 50 the air leaves far hotter than any
// process enters.
constexpr double kLeastFaceVelocity = 50.0;
constexpr double kMostFaceVelocity = 2000.0;
constexpr double kNoMost = std::numeric_limits<double>::max();

// In the order of casefile::kRateKeys. The upper ends keep a cooler's
// counts and its area key (bays x tubes x length) far inside the whole
// numbers the check and the quantities count in; a width of at least 1 ft
// keeps the fans that fit it (FewestFansPerBay) below 90 for the longest
// tube, n >= 4 x 0.40 x 0.85 L / (pi W).
constexpr RateKeyRange kRateKeyRanges[] = {
    {RateValueKind::kCount, 1.0, true, 100.0, "a whole number from 1 to 100"},
    {RateValueKind::kLength, 1.0, true, 100.0, "a length from 1 ft to 100 ft"},
    {RateValueKind::kLength, 1.0, true, 200.0, "a length from 1 ft to 200 ft"},
    {RateValueKind::kCount, 1.0, true, 30.0, "a whole number from 1 to 30"},
    {RateValueKind::kCount, 1.0, true, 30.0, "a whole number from 1 to 30"},
    {RateValueKind::kSpeed, kLeastFaceVelocity, true, kMostFaceVelocity, "a speed from 50 ft/min to 2000 ft/min"},
    {RateValueKind::kMassFlow, 0.0, false, kNoMost, "a mass flow above 0"},
    {RateValueKind::kCount, 1.0, true, 20.0, "a whole number from 1 to 20"},
};
static_assert(std::size(kRateKeyRanges) == std::size(casefile::kRateKeys), "one range per key of \"rate\"");
enum RateKey { kBays, kBayWidth, kTubeLength, kTubeRows, kTubePasses, kFaceVelocity, kAirFlow, kFansPerBay };

int RateKeyIndex(const std::string& key) {
    for (std::size_t i = 0; i < std::size(casefile::kRateKeys); ++i) {
        if (key == casefile::kRateKeys[i]) return static_cast<int>(i);
    }
    return -1;
}

bool ConvertedRateValue(const casefile::Quantity& q, RateValueKind kind, double& out) {
    switch (kind) {
    case RateValueKind::kCount:
        out = q.value;
        return q.units.empty();
    case RateValueKind::kLength: return Converted(q, kWidthUnits, out);
    case RateValueKind::kSpeed: return ConvertedListed(q, kSpeedUnits, out);
    case RateValueKind::kMassFlow: return Converted(q, "LB/H", out);
    }
    return false;
}

}  // namespace

bool ReadGivenCooler(const RateValues& values, const std::string& where, rating::GivenCooler& cooler,
                     std::string& problem) {
    double read[std::size(kRateKeyRanges)] = {};
    bool given[std::size(kRateKeyRanges)] = {};
    for (const auto& [name, quantity] : values) {
        const int key = RateKeyIndex(name);
        if (key < 0) {
            problem = where + name + ": no key of a cooler to rate";
            return false;
        }
        const RateKeyRange& range = kRateKeyRanges[key];
        double value = 0.0;
        if (!ConvertedRateValue(quantity, range.kind, value)) {
            problem = where + name + (range.kind == RateValueKind::kCount
                                          ? ": a count takes no units, got \"" + quantity.units + "\""
                                          : ": the units \"" + quantity.units + "\" do not fit");
            return false;
        }
        // Tested after the conversion, as the check options are.
        const bool inRange = std::isfinite(value) && (range.leastIncluded ? value >= range.least : value > range.least) &&
                             value <= range.most && (range.kind != RateValueKind::kCount || value == std::floor(value));
        if (!inRange) {
            problem = where + name + ": expected " + range.words;
            return false;
        }
        read[key] = value;
        given[key] = true;
    }
    const std::string object = where.substr(0, where.size() - 1);  // "rate." or "--rate " less its last character
    for (const RateKey key : {kBays, kBayWidth, kTubeLength, kTubeRows, kTubePasses}) {
        if (!given[key]) {
            problem = object + ": the key \"" + std::string(casefile::kRateKeys[key]) + "\" is missing";
            return false;
        }
    }
    if (given[kFaceVelocity] == given[kAirFlow]) {
        problem = object + (given[kAirFlow] ? ": give faceVelocity or airFlow, not both"
                                             : ": the key \"faceVelocity\" or \"airFlow\" is missing");
        return false;
    }
    rating::GivenCooler c;
    c.bays = static_cast<int>(read[kBays]);
    c.bayWidth = read[kBayWidth];
    c.tubeLength = read[kTubeLength];
    c.tubeRows = static_cast<int>(read[kTubeRows]);
    c.tubePasses = static_cast<int>(read[kTubePasses]);
    c.faceVelocity = read[kFaceVelocity];
    c.airFlow = read[kAirFlow];
    c.fansPerBay = static_cast<int>(read[kFansPerBay]);
    if (given[kAirFlow]) {
        // ft/min of standard air over each bay's face: the bay's flow over the air of 1 ft/min.
        const double velocity = c.airFlow / c.bays / rating::StandardAirFlow(1.0, c.bayWidth, c.tubeLength);
        if (!(velocity >= kLeastFaceVelocity && velocity <= kMostFaceVelocity)) {
            problem = where + "airFlow: a face velocity of " + ShortText(velocity, 4) +
                      " ft/min of standard air over the bays; expected from 50 ft/min to 2000 ft/min";
            return false;
        }
    }
    if (!rating::TubePassesRated(c.tubeRows, c.tubePasses)) {
        problem = where + "tubePasses: " + std::to_string(c.tubePasses) + " passes in " + std::to_string(c.tubeRows) +
                  " rows; the check rates 1 pass, one row per pass, or 2 passes in 4 rows";
        return false;
    }
    cooler = c;
    return true;
}

bool ReadCaseRate(const casefile::Case& sizingCase, std::optional<rating::GivenCooler>& cooler,
                  std::string& problem) {
    cooler.reset();
    if (!sizingCase.hasRate) return true;
    rating::GivenCooler read;
    if (!ReadGivenCooler(sizingCase.rate, "rate.", read, problem)) return false;
    cooler = read;
    return true;
}

bool ParseRateText(const std::string& text, RateValues& values, std::string& problem) {
    values.clear();
    std::size_t at = 0;
    while (at <= text.size()) {
        std::size_t end = text.find(',', at);
        if (end == std::string::npos) end = text.size();
        const std::string pair = text.substr(at, end - at);
        at = end + 1;
        const std::size_t equals = pair.find('=');
        if (equals == std::string::npos) {
            problem = "--rate: expected KEY=VALUE, got \"" + pair + "\"";
            return false;
        }
        const std::string key = pair.substr(0, equals);
        const std::string value = pair.substr(equals + 1);
        if (RateKeyIndex(key) < 0) {
            problem = "--rate: unknown key \"" + key + "\"";
            return false;
        }
        for (const auto& earlier : values) {
            if (earlier.first == key) {
                problem = "--rate " + key + ": given twice";
                return false;
            }
        }
        casefile::Quantity quantity;
        const char* const first = value.data();
        const char* const last = first + value.size();
        const std::from_chars_result number = std::from_chars(first, last, quantity.value);
        if (number.ec != std::errc() || number.ptr == first) {
            problem = "--rate " + key + ": expected a number, got \"" + value + "\"";
            return false;
        }
        std::string_view units(number.ptr, static_cast<std::size_t>(last - number.ptr));
        while (!units.empty() && units.front() == ' ') units.remove_prefix(1);
        quantity.units = std::string(units);
        values.emplace_back(key, std::move(quantity));
    }
    return true;
}

}  // namespace tool
