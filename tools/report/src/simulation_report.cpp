/*
 * Rates a cooler at other air inlet temperatures and writes the outcome as a readable table, a
 * JSON object or CSV cells. The ModuleCooler overloads decide whether there is a cooler to
 * simulate, and HotterDaysOf runs the simulator for the module's design and for advisory
 * candidates alike. The table and JSON writers take a finished simulation, while the CSV cells ask
 * the simulator for the hottest air alone. Figures stay in deg F until their text is made.
 */
#include "report/simulation_report.h"

#include "casefile/case_file.h"
#include "common/number_text.h"
#include "report/check_inputs.h"
#include "report/figure_schema.h"
#include "report/json_object.h"

#include <cmath>

namespace tool {
namespace {

constexpr const char* kTemperatureUnits = "F";  // as the figures write a temperature
constexpr std::size_t kAirInletWidth = 13;
constexpr std::size_t kOutletWidth = 18;
constexpr std::size_t kFractionWidth = 16;

// Text wider than the column is appended whole, so a long figure shifts its row instead of losing
// digits. The size test also keeps the unsigned subtraction from wrapping round.
void PadLeft(std::string& line, const std::string& text, std::size_t width) {
    if (text.size() < width) line.append(width - text.size(), ' ');
    line += text;
}

// A temperature on its scale to `decimals` decimals (deg F), or in K with `si`.
std::string Temperature(double valueF, bool si, int decimals = 1) {
    const std::string english = FixedText(valueF, decimals);
    // The last argument marks a point on the scale, which needs the offset as well as the factor:
    // 95 F lies at 308.15 K. Difference leaves it out, since a difference of 18 F is 10 K.
    return si ? casefile::SiLike(english, kTemperatureUnits, true) : english;
}

// A temperature difference to two decimals (deg F), or in K with `si`.
std::string Difference(double differenceF, bool si) {
    const std::string english = FixedText(differenceF, 2);
    return si ? casefile::SiLike(english, kTemperatureUnits) : english;
}

// Converts a dummy 0 just to learn the SI units text; the value is dropped. Should the conversion
// fail, the heading falls back to F.
std::string TemperatureUnits(bool si) {
    casefile::SiValue converted;
    return si && casefile::ToSi(0.0, kTemperatureUnits, converted, true) ? converted.units : kTemperatureUnits;
}

}  // namespace

rating::Simulation HotterDaysOf(const rating::CheckInput& cooler, const std::vector<double>& airInletsF) {
    // An empty list asks for the default inlets, worked out from the cooler's options and its
    // design air inlet; it does not mean a simulation without points.
    const std::vector<double> inlets =
        airInletsF.empty() ? rating::AirInletsToSimulate(cooler.options, cooler.process.airInletTemperature)
                           : airInletsF;
    return rating::CoolerSimulator(cooler).Simulate(inlets);
}

rating::Simulation CandidateHotterDays(const rating::AdvisoryCandidate& candidate, const rating::CheckInput& module,
                                       const std::vector<double>& airInletsF) {
    return HotterDaysOf(rating::CandidateCheckInput(candidate, module), airInletsF);
}

std::optional<rating::CheckInput> ModuleCooler(const CallRecord& record, const rating::CheckOptions& options) {
    // This test has to come first: the record is dereferenced on the next line, which needs a call
    // that gave a design.
    if (!WhyNoDesign(record).empty()) return std::nullopt;
    rating::CheckInput cooler = CheckInputFromRecord(*record, options);
    // A design whose check figures cannot be rated counts as no cooler, so ModuleHotterDays does
    // not simulate it.
    if (!rating::RateCheckFigures(cooler).rated) return std::nullopt;
    return cooler;
}

std::optional<rating::CheckInput> ModuleCooler(const Advice& advice) {
    if (!advice.why.empty()) return std::nullopt;
    return advice.input.design;
}

std::optional<rating::Simulation> ModuleHotterDays(const CallRecord& record, const rating::CheckOptions& options,
                                           const std::vector<double>& airInletsF) {
    const std::optional<rating::CheckInput> cooler = ModuleCooler(record, options);
    if (!cooler) return std::nullopt;
    return HotterDaysOf(*cooler, airInletsF);
}

std::string RenderHotterDays(const rating::Simulation& s, bool si, const std::string& cooler) {
    const std::string units = TemperatureUnits(si);
    const std::string target = Temperature(s.targetOutletTemperature, si) + " " + units;
    std::string out =
        cooler.empty()
            ? "  Hotter days: the cooler at other air inlet temperatures, its fans moving the same volume of air, "
              "the process outlet on the straight line between its two ends; target outlet " +
                  target + "; capped: the cooler could carry more than the largest admissible duty " +
                  "(docs/method.md).\n"
            : "  Hotter days of " + cooler + ", as the check rating's: target outlet " + target + ".\n";
    // The heading goes through the same PadLeft and widths as the rows, which keeps them aligned:
    // "Process outlet F" has 16 characters and gets 2 spaces in its 18.
    std::string heading = "  ";
    PadLeft(heading, "Air inlet " + units, kAirInletWidth);
    PadLeft(heading, "Process outlet " + units, kOutletWidth);
    PadLeft(heading, "Duty fraction", kFractionWidth);
    out += heading + "\n";
    for (const rating::SimulationPoint& point : s.points) {
        std::string line = "  ";
        PadLeft(line, Temperature(point.airInletTemperature, si), kAirInletWidth);
        PadLeft(line, Temperature(point.processOutletTemperature, si), kOutletWidth);
        PadLeft(line, FixedText(point.dutyFraction, 4), kFractionWidth);
        if (point.capped) line += "  capped";
        out += line + "\n";
    }
    // Without a hottest inlet the margin is not read; the sentence gives how far below the design
    // the search went instead.
    if (!s.hottestAirInlet) {
        return out + "  Hottest air for the duty: none; even air " +
               Difference(rating::kHottestAirSearchBelowDesign, si) + " " + units + " below the design's " +
               Temperature(s.designAirInletTemperature, si) + " " + units + " does not carry it.\n";
    }
    // The words "above" and "below" carry the sign, so the margin is printed as its absolute
    // value. A margin of 0 reads as "above".
    return out + "  Hottest air for the duty: " + Temperature(*s.hottestAirInlet, si, 2) + " " + units + ", " +
           Difference(std::fabs(s.margin), si) + " " + units + (s.margin >= 0.0 ? " above" : " below") +
           " the design's " + Temperature(s.designAirInletTemperature, si) + " " + units + ".\n";
}

std::string SimulationJson(const rating::Simulation& simulation) {
    std::string points = "[";
    // The opening bracket makes the size 1, so the separator goes in from the second point on; no
    // points give "[]".
    for (const rating::SimulationPoint& point : simulation.points)
        points += (points.size() > 1 ? ", " : "") + FiguresJson(SimulationFigures(), point);
    JsonObject o;
    o.Raw("points", points + "]");
    for (const Figure<rating::Simulation>& figure : HotterDaysFigures()) o.Raw(figure.key, figure.json(simulation));
    return o.Close();
}

namespace {

// The coolers of the columns of --csv --simulate, in order, by the prefix
// of their headings (the least-cost design's as --csv --advisory names it).
constexpr const char* kCsvCoolers[] = {"module", "advisory least-cost"};

// The hottest air for the duty of a cooler and its margin, as two cells;
// empty for no cooler or no hottest air.
std::string HottestAirCells(const std::optional<rating::CheckInput>& cooler, bool si) {
    // Two empty cells, each with its leading comma, keep the later columns of the row under their
    // headings.
    if (!cooler) return ",,";
    const std::optional<double> hottest = rating::CoolerSimulator(*cooler).HottestAirForDuty();
    if (!hottest) return ",,";
    // Positive when the cooler still carries the duty in air hotter than its design: 110 F against
    // a design of 95 F gives 15 F.
    const double margin = *hottest - cooler->process.airInletTemperature;
    return CsvCell(*hottest, kTemperatureUnits, FixedText(*hottest, 2), si, true) +
           CsvCell(margin, kTemperatureUnits, FixedText(margin, 2), si);
}

}  // namespace

std::string SimulationCsvHeader(bool si) {
    const FigureTable<rating::Simulation>& figures = HotterDaysFigures();
    std::string out;
    // Two headings for each cooler, in the order of kCsvCoolers; SimulationCsvCells must write its
    // cells in that same order.
    for (const char* cooler : kCsvCoolers) {
        out += "," + CsvHeading(cooler, "hottest air for the duty", figures["hottestAirInletF"].units, si) + "," +
               CsvHeading(cooler, "margin", figures["marginF"].units, si);
    }
    return out;
}

std::string SimulationCsvCells(const Advice& advice, bool si) {
    // Stays empty when the advice gives a reason against it or found no design, and then yields
    // empty cells.
    std::optional<rating::CheckInput> recommended;
    if (advice.why.empty() && advice.result.found)
        recommended = rating::CandidateCheckInput(advice.result.leastCost.design, advice.input.design);
    return HottestAirCells(ModuleCooler(advice), si) + HottestAirCells(recommended, si);
}

}  // namespace tool
