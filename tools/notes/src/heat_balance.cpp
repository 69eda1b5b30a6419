#include "heat_balance.h"

#include "common/number_text.h"
#include "entry/acceptance.h"
#include "entry/input_catalogue.h"

#include "host/cvx_utilities.h"
#include "units/exact_units.h"

#include <cmath>
#include <vector>

namespace tool {
namespace {

// The module's units of a duty.
constexpr char kDutyUnits[] = "BTU/H";

// Latent heat of vaporisation of water at its triple point, 2500.9 kJ/kg
// (IAPWS-IF97 steam tables), in BTU/LB: no common process fluid has more, so
// it bounds the latent heat of any vapour that condenses.
constexpr double kMostLatentHeat =
    2500.9e3 * units::kKilogramsPerPound / units::kJoulesPerBtu;  // BTU/LB, about 1075.2

// A duty this many times away from the streams' heat is noted.
constexpr double kFarApart = 3.0;

// A text the duty may have meant explains the difference when it comes
// within this factor of the streams' heat.
constexpr double kExplains = 1.5;

// The powers of ten tried on the duty's number (a zero too many or too few).
constexpr int kMostPowerOfTen = 9;

// The heat-rate texts of the host that a duty is likely written in; a duty
// in horsepower is not a likely meaning.
const char* const kLikelyDutyUnits[] = {"BTU/H", "MMBTU/H", "W", "KW", "MW", "KCAL/H", "GJ/H"};

// The units a duty without units most likely means, in each unit system.
const char* const kEnglishDutyExamples[] = {"BTU/H", "MMBTU/H"};
const char* const kMetricDutyExamples[] = {"W", "KW", "MW"};

// A phase of the stream: its flow and its heat capacity.
struct Phase {
    const char* flow;
    const char* heatCapacity;
};
const Phase kPhases[] = {
    {"LIQUID MASS FLOW", "LIQUID SPECIFIC HEAT CAPACITY"},
    {"VAPOR MASS FLOW", "VAPOR SPECIFIC HEAT CAPACITY"},
};

// A heat rate in `units` as BTU/H; none for a text the host does not convert.
std::optional<double> InBtuPerHour(double value, const char* units) {
    double converted = 0.0;
    if (units_adjust(units, kDutyUnits, &value, &converted, nullptr, "", "b") != kUnitsConverted) return std::nullopt;
    return converted;
}

double FromBtuPerHour(double value, const char* units) {
    double converted = 0.0;
    units_adjust(kDutyUnits, units, &value, &converted, nullptr, "", "b");
    return converted;
}

// A figure of the note: four significant digits, whole numbers without an
// exponent ("8944000", "0.2931").
std::string FigureText(double value) {
    constexpr int kDigits = 4;
    if (std::fabs(value) < 1e4) return ShortText(value, kDigits);
    const double step = std::pow(10.0, std::floor(std::log10(std::fabs(value))) - (kDigits - 1));
    return FixedText(std::round(value / step) * step, 0);
}

// A ratio in two significant digits ("3.4", "1000").
std::string RatioText(double ratio) {
    if (ratio < 10.0) return ShortText(ratio, 2);
    const double step = std::pow(10.0, std::floor(std::log10(ratio)) - 1);
    return FixedText(std::round(ratio / step) * step, 0);
}

// The heat the bounds most likely stand for: the sensible heat without a
// change of phase, the middle of the bounds (on a log scale) with one.
double MiddleOf(const HeatBounds& heat) {
    return heat.least > 0.0 ? std::sqrt(heat.least * heat.most) : heat.most;
}

bool Explains(double dutyBtuPerHour, const HeatBounds& heat) {
    return dutyBtuPerHour * kExplains >= heat.least && dutyBtuPerHour <= heat.most * kExplains;
}

struct Meaning {
    std::string text;
    double btuPerHour;
};

// Of the texts that would explain the streams' heat, the one the duty most
// likely meant: the nearest for a sensible heat (bounds that lie within the
// factor that explains); the only one for wider bounds, else none.
std::optional<Meaning> LikeliestOf(const std::vector<Meaning>& meanings, const HeatBounds& heat) {
    std::vector<Meaning> explaining;
    for (const Meaning& meaning : meanings) {
        if (Explains(meaning.btuPerHour, heat)) explaining.push_back(meaning);
    }
    if (explaining.empty()) return std::nullopt;
    if (heat.least <= 0.0 || heat.most / heat.least > kExplains) {
        if (explaining.size() != 1) return std::nullopt;
        return explaining.front();
    }
    const double middle = MiddleOf(heat);
    const Meaning* nearest = &explaining.front();
    for (const Meaning& meaning : explaining) {
        if (std::fabs(std::log(meaning.btuPerHour / middle)) < std::fabs(std::log(nearest->btuPerHour / middle)))
            nearest = &meaning;
    }
    return *nearest;
}

// The duty as the case most likely meant it: its number in another heat-rate
// unit, else the number times a power of ten in its own units.
std::string MeantDuty(double number, const std::string& units, double dutyBtuPerHour, const HeatBounds& heat) {
    std::vector<Meaning> otherUnits;
    for (const char* other : kLikelyDutyUnits) {
        const std::optional<double> meant = InBtuPerHour(number, other);
        if (meant && *meant != dutyBtuPerHour) otherUnits.push_back({ShortText(number, 12) + " " + other, *meant});
    }
    std::optional<Meaning> likeliest = LikeliestOf(otherUnits, heat);
    if (!likeliest) {
        std::vector<Meaning> powers;
        for (int power = -kMostPowerOfTen; power <= kMostPowerOfTen; ++power) {
            const double scale = std::pow(10.0, power);
            if (power != 0)
                powers.push_back({ShortText(number * scale, 12) + " " + units, dutyBtuPerHour * scale});
        }
        likeliest = LikeliestOf(powers, heat);
    }
    return likeliest ? "; did you mean \"" + casefile::CutText(likeliest->text, 80) + "\"?" : "";
}

}  // namespace

std::string ModuleUnitsOf(const char* property) {
    for (const entry::StreamInput& input : entry::StreamInputs()) {
        if (std::string(property) == input.name) return input.units;
    }
    return "";
}

std::optional<double> ReadProperty(const casefile::Stream& stream, const char* property) {
    for (const auto& [name, quantity] : stream.properties) {
        if (name != property) continue;
        double value = 0.0;
        if (!entry::TextFits(quantity.units.size()) ||
            units_adjust(quantity.units.c_str(), ModuleUnitsOf(property).c_str(), &quantity.value, &value, nullptr,
                         "", "b") != kUnitsConverted ||
            !entry::KeepsValue(value))
            return std::nullopt;
        return value;
    }
    return std::nullopt;
}

// The sensible heat is each phase's mean flow (LB/H) times its mean heat
// capacity (BTU/LB/DEG F, over the ends where it flows) times the fall in
// temperature (DEG F):
//     Q_s = (T_in - T_out) * sum over the phases of m * c_p
// Vapour that condenses between the ends gives up its latent heat besides,
// from none to kMostLatentHeat per pound; vapour that flashes takes as much.
std::optional<HeatBounds> StreamHeat(const casefile::Stream& inlet, const casefile::Stream& outlet) {
    const std::optional<double> inletTemperature = ReadProperty(inlet, "TEMPERATURE");
    const std::optional<double> outletTemperature = ReadProperty(outlet, "TEMPERATURE");
    if (!inletTemperature || !outletTemperature) return std::nullopt;
    double capacityRate = 0.0;  // BTU/H/DEG F
    double condensed = 0.0;     // LB/H of vapour, inlet less outlet
    for (const Phase& phase : kPhases) {
        const double flows[2] = {ReadProperty(inlet, phase.flow).value_or(0.0),
                                 ReadProperty(outlet, phase.flow).value_or(0.0)};
        const casefile::Stream* ends[2] = {&inlet, &outlet};
        double heatCapacities = 0.0;
        int flowing = 0;
        for (int end = 0; end < 2; ++end) {
            if (flows[end] < 0.0) return std::nullopt;
            if (flows[end] == 0.0) continue;
            const std::optional<double> heatCapacity = ReadProperty(*ends[end], phase.heatCapacity);
            if (!heatCapacity) return std::nullopt;
            heatCapacities += *heatCapacity;
            ++flowing;
        }
        if (flowing > 0) capacityRate += (flows[0] + flows[1]) / 2.0 * (heatCapacities / flowing);
        if (&phase == &kPhases[1]) condensed = flows[0] - flows[1];
    }
    const double sensible = capacityRate * (*inletTemperature - *outletTemperature);
    const double latent = std::fabs(condensed) * kMostLatentHeat;
    HeatBounds heat;
    heat.least = condensed > 0.0 ? sensible : sensible - latent;
    heat.most = condensed > 0.0 ? sensible + latent : sensible;
    heat.changesPhase = condensed != 0.0;
    if (!std::isfinite(heat.least) || !std::isfinite(heat.most)) return std::nullopt;
    return heat;
}

std::string HeatBalanceProblem(double number, const std::string& units, double dutyBtuPerHour,
                               const HeatBounds& heat) {
    if (heat.most <= 0.0) return "";
    const bool low = heat.least > 0.0 && dutyBtuPerHour * kFarApart < heat.least;
    const bool high = dutyBtuPerHour > heat.most * kFarApart;
    if (!low && !high) return "";
    const double bound = low ? heat.least : heat.most;
    const std::string shownUnits = casefile::CutText(units, 80);
    const std::string ratio =
        low ? "1/" + RatioText(bound / dutyBtuPerHour) + " of" : RatioText(dutyBtuPerHour / bound) + " times";
    const char* what = !heat.changesPhase ? "the heat that the streams give up"
                       : low              ? "the least heat that the streams give up"
                                          : "the most heat that the streams can give up";
    const char* how =
        !heat.changesPhase ? "each phase's flow times its heat capacity times the fall in temperature"
        : low ? "their sensible heat alone, without the latent heat of the vapour that condenses"
              : "their sensible heat and, for every pound that changes phase, the latent heat of water, the "
                "largest of common fluids";
    return "the duty " + ShortText(number, 12) + " " + shownUnits + " is about " + ratio + " " + what + ", " +
           FigureText(FromBtuPerHour(bound, units.c_str())) + " " + shownUnits + " (" + how +
           "); the module sizes the cooler for the duty as given" + MeantDuty(number, shownUnits, dutyBtuPerHour, heat);
}

std::string DutyUnitsFor(double number, const HeatBounds& heat, bool metric) {
    if (heat.most <= 0.0) return "";
    const double middle = MiddleOf(heat);
    std::string nearest;
    double nearestDistance = 0.0;
    const auto consider = [&](const char* units) {
        const double distance = std::fabs(std::log(*InBtuPerHour(number, units) / middle));
        if (nearest.empty() || distance < nearestDistance) {
            nearest = units;
            nearestDistance = distance;
        }
    };
    if (metric) {
        for (const char* units : kMetricDutyExamples) consider(units);
    } else {
        for (const char* units : kEnglishDutyExamples) consider(units);
    }
    return nearestDistance <= std::log(kFarApart) ? nearest : "";
}

}  // namespace tool
