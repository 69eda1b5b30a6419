/*
 * Defines the reported figures as tables, in which a row gives a figure's key, label, units and a
 * function that writes its value as JSON. FiguresJson walks a table to write the values of one
 * source object, and FigureSchemaJson walks the same tables to describe the figures with their SI
 * conversion, so values and description share keys and order. The accessor functions hand out the
 * tables, and the text report looks up labels and units in the rating table by key. CsvHeading and
 * CsvCell stand apart from the tables: they take the units from their caller and convert a
 * column's heading and its cells by the same rule.
 */
#include "report/figure_schema.h"

#include "casefile/case_file.h"
#include "report/json_object.h"

#include <cstdlib>
#include <cstring>
#include <iterator>

namespace tool {
namespace {

using casefile::JsonNumber;
using rating::AdvisoryDesign;
using rating::CheckResult;
using rating::FrontierPoint;

std::string Count(long long value) { return std::to_string(value); }
// The tables' functions must return finished JSON, because FiguresJson inserts their result as it
// stands. Text therefore has to pass through here; a bare string would leave the object malformed.
std::string Text(const std::string& value) { return casefile::JsonString(value); }

// A standard motor size in hp; null when none is large enough (the check
// rating gives 0 above the largest, 100 hp).
std::string Motor(double motorPower) { return motorPower > 0.0 ? JsonNumber(motorPower) : "null"; }

// Writes the findings as a JSON array of objects in the order of the vector. With no findings the
// result is "[]", so a reader gets an array in either case and needs no test for null.
std::string Findings(const std::vector<rating::Finding>& findings) {
    std::string out = "[";
    for (std::size_t i = 0; i < findings.size(); ++i) {
        // The separator goes before an element and is skipped for the first, so that no comma
        // trails at the end, which JSON does not allow.
        if (i > 0) out += ", ";
        out += JsonObject().Text("code", findings[i].code).Text("text", findings[i].text).Close();
    }
    return out + "]";
}

// Each limit's use at a design, under the limit's name in the table's order
// ({"capacity": 0.98, ...}).
std::string LimitUses(const rating::LimitUses& uses) {
    // One index serves both the table of limits and the uses, so the uses must be stored in the
    // order of AdvisoryLimitRows. A limit inserted in one and not in the other would put numbers
    // under the wrong names without an error.
    JsonObject o;
    for (int limit = 0; limit < rating::AdvisoryLimitCount(); ++limit)
        o.Raw(rating::AdvisoryLimitRows()[limit].name, JsonNumber(uses[limit]));
    return o.Close();
}

// The ends of the grid a design stands at, by name in the edges' order.
std::string GridEdges(unsigned edges) {
    // The argument is a bit mask in which bit n stands for the GridEdge whose value is n. With
    // edges = 5 (binary 101), bits 0 and 2 are set, and the names of edges 0 and 2 are written.
    // With edges = 0 the result is "[]". The enumerators must therefore run from 0 without gaps,
    // and their count must not exceed the bits of an unsigned, since a longer shift is undefined.
    std::string out = "[";
    for (int edge = 0; edge < rating::kGridEdgeCount; ++edge) {
        if (!(edges & (1u << edge))) continue;
        // The length tells whether a name has been written yet, as the text starts as a lone
        // bracket. The loop index would not do here: with edges = 4 the first name comes at edge
        // 2, and a test on the index would put a comma in front of it.
        out += (out.size() > 1 ? ", " : "") + Text(rating::GridEdgeName(static_cast<rating::GridEdge>(edge)));
    }
    return out + "]";
}

// Counts, areas, flows, the conductance and the capacity for the whole
// cooler unless the key says per bay; the tube counts per bay.
const Figure<RatedRecord> kModuleRating[] = {
    {"bays", "Bays", "", [](const RatedRecord& s) { return Count(s.rating.bays); }},
    {"tubesPerRow", "Tubes per row", "", [](const RatedRecord& s) { return Count(s.rating.tubesPerRow[0]); }},
    {"tubesPerBay", "Tubes", "", [](const RatedRecord& s) { return Count(s.rating.tubes[0]); }},
    {"bayWidthFt", "Bay width", "ft", [](const RatedRecord& s) { return JsonNumber(s.rating.bayWidth.perBay); }},
    {"bundleWidthFt", "Bundle width", "ft",
     [](const RatedRecord& s) { return JsonNumber(s.rating.bundleWidth.perBay); }},
    {"tubeLengthFt", "Tube length", "ft", [](const RatedRecord& s) { return JsonNumber(s.record.tubeLength); }},
    {"dutyBtuH", "Duty", "BTU/h", [](const RatedRecord& s) { return JsonNumber(s.rating.duty.cooler); }},
    {"airFlowLbH", "Air flow", "lb/h", [](const RatedRecord& s) { return JsonNumber(s.rating.airFlow.cooler); }},
    {"bareAreaFt2", "Bare tube area", "ft2",
     [](const RatedRecord& s) { return JsonNumber(s.rating.bareArea.cooler); }},
    {"finnedAreaFt2", "Finned area", "ft2",
     [](const RatedRecord& s) { return JsonNumber(s.rating.finnedArea.cooler); }},
    {"insideAreaFt2", "Tube inside area", "ft2",
     [](const RatedRecord& s) { return JsonNumber(s.rating.insideArea.cooler); }},
    {"conductanceBtuHF", "Conductance UA", "BTU/h/F",
     [](const RatedRecord& s) { return JsonNumber(s.rating.conductance.cooler); }},
    {"capacityBtuH", "Capacity", "BTU/h", [](const RatedRecord& s) { return JsonNumber(s.rating.capacity.cooler); }},
    {"faceMassVelocity", "Air face mass velocity", "lb/h/ft2",
     [](const RatedRecord& s) { return JsonNumber(s.rating.faceMassVelocity); }},
    {"airMassVelocity", "Air mass velocity in the free area", "lb/h/ft2",
     [](const RatedRecord& s) { return JsonNumber(s.record.airMassVelocity); }},
    {"airReynolds", "Air Reynolds number", "", [](const RatedRecord& s) { return JsonNumber(s.record.airReynolds); }},
    {"airFilmCoefficient", "Air-side film coefficient", "BTU/h/ft2/F",
     [](const RatedRecord& s) { return JsonNumber(s.record.airCoefficient); }},
    {"finEfficiency", "Fin efficiency", "", [](const RatedRecord& s) { return JsonNumber(s.record.finEfficiency); }},
    {"inletTubeReynolds", "Tube-side Reynolds number, inlet end", "",
     [](const RatedRecord& s) { return JsonNumber(s.rating.inletTubeReynolds); }},
    {"outletTubeReynolds", "Tube-side Reynolds number, outlet end", "",
     [](const RatedRecord& s) { return JsonNumber(s.rating.outletTubeReynolds); }},
    {"inletTubeCoefficient", "Tube-side film coefficient, inlet end", "BTU/h/ft2/F",
     [](const RatedRecord& s) { return JsonNumber(s.record.inletTubeCoefficient); }},
    {"outletTubeCoefficient", "Tube-side film coefficient, outlet end", "BTU/h/ft2/F",
     [](const RatedRecord& s) { return JsonNumber(s.record.outletTubeCoefficient); }},
    {"tubeCoefficient", "Tube-side film coefficient, mean", "BTU/h/ft2/F",
     [](const RatedRecord& s) { return JsonNumber(s.record.meanTubeCoefficient); }},
    {"calculatedU", "Calculated U", "BTU/h/ft2/F",
     [](const RatedRecord& s) { return JsonNumber(s.record.calculatedU); }},
    {"designU", "Design U", "BTU/h/ft2/F", [](const RatedRecord& s) { return JsonNumber(s.record.designU); }},
    {"designUBasis", "Basis of the design U", "", [](const RatedRecord& s) { return Text(s.rating.designUBasis); }},
    {"lmtd", "LMTD", "F", [](const RatedRecord& s) { return JsonNumber(s.record.lmtd); }},
    {"correctionFactor", "Correction factor F", "",
     [](const RatedRecord& s) { return JsonNumber(s.record.correctionFactor); }},
    {"correctedLmtd", "Corrected LMTD", "F", [](const RatedRecord& s) { return JsonNumber(s.record.correctedLmtd); }},
    {"capacityRatio", "Capacity ratio (capacity / duty)", "",
     [](const RatedRecord& s) { return JsonNumber(s.record.capacityRatio); }},
    {"overdesignFactor", "Overdesign factor", "",
     [](const RatedRecord& s) { return JsonNumber(s.record.overdesignFactor); }},
};

// Row order is output order, in the values and in the schema. The final true on the wall
// temperature marks a point on the temperature scale, whose SI conversion needs an offset. The
// LMTD has the same unit F but is a difference, so it goes without the mark: 100 F is 310.928 K as
// a wall temperature and 55.556 K as an LMTD. A new temperature row has to make the same choice.
// The motor size goes through Motor, so that 0 is written as null and not as a size.
const Figure<CheckResult> kCheck[] = {
    {"tubePasses", "Tube passes", "", [](const CheckResult& c) { return Count(c.tubePasses); }},
    {"tubesPerRow", "Tubes per row", "", [](const CheckResult& c) { return Count(c.tubesPerRow); }},
    {"insideDiameterIn", "Tube inside diameter", "in", [](const CheckResult& c) { return JsonNumber(c.insideDiameter); }},
    {"bareAreaFt2", "Bare tube area", "ft2", [](const CheckResult& c) { return JsonNumber(c.bareArea); }},
    {"moduleBareAreaFt2", "Bare tube area as the module takes it", "ft2",
     [](const CheckResult& c) { return JsonNumber(c.moduleBareArea); }},
    {"totalOutsideAreaFt2", "Total outside area (fins and tube)", "ft2",
     [](const CheckResult& c) { return JsonNumber(c.totalOutsideArea); }},
    {"minFlowAreaFt2", "Minimum free-flow area", "ft2", [](const CheckResult& c) { return JsonNumber(c.minFlowArea); }},
    {"airFlowLbH", "Air flow", "lb/h", [](const CheckResult& c) { return JsonNumber(c.airFlow); }},
    {"faceVelocityFtMin", "Face velocity of standard air", "ft/min",
     [](const CheckResult& c) { return JsonNumber(c.faceVelocity); }},
    {"airReynolds", "Air Reynolds number", "", [](const CheckResult& c) { return JsonNumber(c.airReynolds); }},
    {"airRowFactor", "Tube-row factor (ESDU)", "", [](const CheckResult& c) { return JsonNumber(c.airRowFactor); }},
    {"airFilmCoefficient", "Air-side film coefficient", "BTU/h/ft2/F",
     [](const CheckResult& c) { return JsonNumber(c.airFilmCoefficient); }},
    {"finEfficiency", "Fin efficiency (Kern and Kraus)", "",
     [](const CheckResult& c) { return JsonNumber(c.finEfficiency); }},
    {"airCoefficientBare", "Air side on the bare area", "BTU/h/ft2/F",
     [](const CheckResult& c) { return JsonNumber(c.airCoefficientBare); }},
    {"tubeReynolds", "Tube-side Reynolds number", "", [](const CheckResult& c) { return JsonNumber(c.tubeReynolds); }},
    {"tubeRegime", "Tube-side flow regime", "",
     [](const CheckResult& c) { return Text(rating::TubeRegimeName(c.tubeRegime)); }},
    {"tubeCoefficient", "Tube-side film coefficient", "BTU/h/ft2/F",
     [](const CheckResult& c) { return JsonNumber(c.tubeCoefficient); }},
    {"wallTemperatureF", "Tube wall temperature", "F", [](const CheckResult& c) { return JsonNumber(c.wallTemperature); },
     nullptr, true},
    {"wallViscosityCp", "Viscosity at the wall", "cP",
     [](const CheckResult& c) { return JsonNumber(c.wallViscosity); }},
    {"wallHeatTransferFactor", "Wall factor on the tube-side coefficient", "",
     [](const CheckResult& c) { return JsonNumber(c.wallHeatTransferFactor); }},
    {"wallFrictionFactor", "Wall factor on the tube-side friction", "",
     [](const CheckResult& c) { return JsonNumber(c.wallFrictionFactor); }},
    {"wallResistance", "Wall resistance", "h ft2 F/BTU",
     [](const CheckResult& c) { return JsonNumber(c.wallResistance); }},
    {"cleanU", "Clean U", "BTU/h/ft2/F", [](const CheckResult& c) { return JsonNumber(c.cleanU); }},
    {"serviceU", "Service U", "BTU/h/ft2/F", [](const CheckResult& c) { return JsonNumber(c.serviceU); }},
    {"correctionFactor", "Correction factor F (Roetzel and Nicole)", "",
     [](const CheckResult& c) { return JsonNumber(c.correctionFactor); }},
    {"lmtd", "LMTD", "F", [](const CheckResult& c) { return JsonNumber(c.lmtd); }},
    {"capacityBtuH", "Capacity", "BTU/h", [](const CheckResult& c) { return JsonNumber(c.capacity); }},
    {"capacityRatio", "Capacity ratio (capacity / duty)", "",
     [](const CheckResult& c) { return JsonNumber(c.capacityRatio); }},
    {"airPressureDropPa", "Air-side pressure drop (ESDU)", "Pa",
     [](const CheckResult& c) { return JsonNumber(c.airPressureDrop); }},
    {"fanTotalPressurePa", "Fan total pressure", "Pa", [](const CheckResult& c) { return JsonNumber(c.fanTotalPressure); }},
    {"fanPowerHp", "Fan shaft power, per fan", "hp", [](const CheckResult& c) { return JsonNumber(c.fanPower); }},
    {"totalFanPowerHp", "Fan shaft power, all fans", "hp", [](const CheckResult& c) { return JsonNumber(c.totalFanPower); }},
    {"driveEfficiency", "Drive efficiency", "", [](const CheckResult& c) { return JsonNumber(c.driveEfficiency); }},
    {"motorHp", "Motor size", "hp", [](const CheckResult& c) { return Motor(c.motorPower); }},
    {"fanDiameterFt", "Fan diameter at 40 % coverage", "ft", [](const CheckResult& c) { return JsonNumber(c.fanDiameter); }},
    {"tubeVelocityFtS", "Tube velocity", "ft/s", [](const CheckResult& c) { return JsonNumber(c.tubeVelocity); }},
    {"inletTubeVelocityFtS", "Tube velocity at the inlet", "ft/s",
     [](const CheckResult& c) { return JsonNumber(c.inletTubeVelocity); }},
    {"erosionalVelocityFtS", "Erosional velocity", "ft/s",
     [](const CheckResult& c) { return JsonNumber(c.erosionalVelocity); }},
    {"tubePressureDropPsi", "Tube-side pressure drop", "psi",
     [](const CheckResult& c) { return JsonNumber(c.tubePressureDrop); }},
    {"allowedTubePressureDropPsi", "Allowed tube-side pressure drop", "psi",
     [](const CheckResult& c) { return JsonNumber(c.allowedTubePressureDrop); }},
    {"findings", "Findings", "", [](const CheckResult& c) { return Findings(c.findings); }},
};

// The entry after the function gives the path of the module's matching figure, which the schema
// passes on as moduleFigure. A path such as "check.serviceU" is the name of another table here, a
// dot and a key in it; those starting with "results." do not point into these tables. The paths
// are plain strings that the compiler cannot check, so renaming a key means searching for it here
// and in kRated too. The air outlet temperature has no counterpart and passes nullptr, which is
// also needed to reach the scale mark behind it.
const Figure<AdvisoryDesign> kAdvisory[] = {
    {"numberOfBays", "Bays", "", [](const AdvisoryDesign& d) { return Count(d.design.bays); }, "results.CpNumberBays"},
    {"bayWidthFt", "Bay width", "ft", [](const AdvisoryDesign& d) { return JsonNumber(d.design.bayWidth); },
     "rating.bayWidthFt"},
    {"tubeLengthFt", "Tube length", "ft", [](const AdvisoryDesign& d) { return JsonNumber(d.design.tubeLength); },
     "rating.tubeLengthFt"},
    {"tubeRows", "Tube rows", "", [](const AdvisoryDesign& d) { return Count(d.design.tubeRows); },
     "results.CpNumberTubeRows"},
    {"tubePasses", "Tube passes", "", [](const AdvisoryDesign& d) { return Count(d.design.tubePasses); },
     "check.tubePasses"},
    {"fansPerBay", "Fans per bay", "", [](const AdvisoryDesign& d) { return Count(d.design.fansPerBay); },
     "results.Number of Fans Per Bay"},
    {"fanDiameterFt", "Fan diameter at 40 % coverage", "ft",
     [](const AdvisoryDesign& d) { return JsonNumber(d.design.check.fanDiameter); }, "check.fanDiameterFt"},
    {"faceVelocityFtMin", "Face velocity of standard air", "ft/min",
     [](const AdvisoryDesign& d) { return JsonNumber(d.design.faceVelocity); }, "check.faceVelocityFtMin"},
    {"airFlowLbH", "Air flow", "lb/h", [](const AdvisoryDesign& d) { return JsonNumber(d.design.airFlow); },
     "check.airFlowLbH"},
    {"airOutletTemperatureF", "Air outlet temperature", "F",
     [](const AdvisoryDesign& d) { return JsonNumber(d.design.airOutletTemperature); }, nullptr, true},
    {"bareAreaFt2", "Bare tube area (physical)", "ft2",
     [](const AdvisoryDesign& d) { return JsonNumber(d.design.check.bareArea); }, "check.bareAreaFt2"},
    {"serviceU", "Service U", "BTU/h/ft2/F", [](const AdvisoryDesign& d) { return JsonNumber(d.design.check.serviceU); },
     "check.serviceU"},
    {"correctionFactor", "Correction factor F", "",
     [](const AdvisoryDesign& d) { return JsonNumber(d.design.check.correctionFactor); }, "check.correctionFactor"},
    {"capacityRatio", "Capacity ratio (capacity / duty)", "",
     [](const AdvisoryDesign& d) { return JsonNumber(d.design.check.capacityRatio); }, "check.capacityRatio"},
    {"airPressureDropPa", "Air-side pressure drop", "Pa",
     [](const AdvisoryDesign& d) { return JsonNumber(d.design.check.airPressureDrop); }, "check.airPressureDropPa"},
    {"fanPowerHp", "Fan shaft power, per fan", "hp",
     [](const AdvisoryDesign& d) { return JsonNumber(d.design.check.fanPower); }, "check.fanPowerHp"},
    {"totalFanPowerHp", "Fan shaft power, whole cooler", "hp",
     [](const AdvisoryDesign& d) { return JsonNumber(d.design.check.totalFanPower); }, "check.totalFanPowerHp"},
    {"motorHp", "Motor size", "hp", [](const AdvisoryDesign& d) { return Motor(d.design.check.motorPower); },
     "check.motorHp"},
    {"tubeVelocityFtS", "Tube velocity", "ft/s",
     [](const AdvisoryDesign& d) { return JsonNumber(d.design.check.tubeVelocity); }, "check.tubeVelocityFtS"},
    {"tubePressureDropPsi", "Tube-side pressure drop", "psi",
     [](const AdvisoryDesign& d) { return JsonNumber(d.design.check.tubePressureDrop); }, "check.tubePressureDropPsi"},
    {"allowedTubePressureDropPsi", "Allowed tube-side pressure drop", "psi",
     [](const AdvisoryDesign& d) { return JsonNumber(d.design.check.allowedTubePressureDrop); },
     "check.allowedTubePressureDropPsi"},
    {"totalEvaluatedCost", "Total evaluated cost", "",
     [](const AdvisoryDesign& d) { return JsonNumber(d.design.totalEvaluatedCost); }, "quantities.totalEvaluatedCost"},
    {"limitUse", "Use of each limit", "", [](const AdvisoryDesign& d) { return LimitUses(d.limitUse); }},
    {"bindingLimit", "Binding limit", "",
     [](const AdvisoryDesign& d) { return Text(rating::AdvisoryLimitName(d.bindingLimit)); }},
    {"gridEdges", "Ends of the grid reached", "", [](const AdvisoryDesign& d) { return GridEdges(d.gridEdges); }},
};

// A design of the area-power frontier, as the advisory designs' figures of
// the same names.
const Figure<FrontierPoint> kFrontier[] = {
    {"numberOfBays", "Bays", "", [](const FrontierPoint& p) { return Count(p.bays); }},
    {"bayWidthFt", "Bay width", "ft", [](const FrontierPoint& p) { return JsonNumber(p.bayWidth); }},
    {"tubeRows", "Tube rows", "", [](const FrontierPoint& p) { return Count(p.tubeRows); }},
    {"tubePasses", "Tube passes", "", [](const FrontierPoint& p) { return Count(p.tubePasses); }},
    {"tubeLengthFt", "Tube length", "ft", [](const FrontierPoint& p) { return JsonNumber(p.tubeLength); }},
    {"faceVelocityFtMin", "Face velocity of standard air", "ft/min",
     [](const FrontierPoint& p) { return JsonNumber(p.faceVelocity); }},
    {"bareAreaFt2", "Bare tube area (physical)", "ft2", [](const FrontierPoint& p) { return JsonNumber(p.bareArea); }},
    {"totalFanPowerHp", "Fan shaft power, whole cooler", "hp",
     [](const FrontierPoint& p) { return JsonNumber(p.totalFanPower); }},
    {"totalEvaluatedCost", "Total evaluated cost", "",
     [](const FrontierPoint& p) { return JsonNumber(p.totalEvaluatedCost); }},
};

// A design's priced quantities, whole cooler unless the key says each. Costs
// are in the host's currency (no units named); sound powers in dB re 1 pW.
const Figure<rating::DesignQuantities> kQuantities[] = {
    {"numberOfBays", "Bays", "", [](const rating::DesignQuantities& q) { return Count(q.numberOfBays); }},
    {"bundlesPerBay", "Bundles per bay", "", [](const rating::DesignQuantities& q) { return Count(q.bundlesPerBay); }},
    {"tubesTotal", "Tubes, all bays", "", [](const rating::DesignQuantities& q) { return Count(q.tubesTotal); }},
    {"tubeLengthFt", "Tube length", "ft", [](const rating::DesignQuantities& q) { return JsonNumber(q.tubeLength); }},
    {"bareAreaFt2", "Bare tube area (physical)", "ft2",
     [](const rating::DesignQuantities& q) { return JsonNumber(q.bareArea); }},
    {"finnedAreaFt2", "Finned area (fins and tube)", "ft2",
     [](const rating::DesignQuantities& q) { return JsonNumber(q.finnedArea); }},
    {"tubeMassLb", "Tube mass", "lb", [](const rating::DesignQuantities& q) { return JsonNumber(q.tubeMass); }},
    {"finMassLb", "Fin mass", "lb", [](const rating::DesignQuantities& q) { return JsonNumber(q.finMass); }},
    {"bundleMassLb", "Bundle mass (tubes and fins)", "lb",
     [](const rating::DesignQuantities& q) { return JsonNumber(q.bundleMass); }},
    {"fansTotal", "Fans, all bays", "", [](const rating::DesignQuantities& q) { return Count(q.fansTotal); }},
    {"fanDiameterFt", "Fan diameter", "ft", [](const rating::DesignQuantities& q) { return JsonNumber(q.fanDiameter); }},
    {"motorHp", "Motor size, each fan", "hp", [](const rating::DesignQuantities& q) { return Motor(q.motorPower); }},
    {"installedMotorHp", "Installed motor power", "hp",
     [](const rating::DesignQuantities& q) { return Motor(q.installedMotorPower); }},
    {"inputPowerKw", "Motor input power", "kW", [](const rating::DesignQuantities& q) { return JsonNumber(q.inputPower); }},
    {"plotAreaFt2", "Plot area", "ft2", [](const rating::DesignQuantities& q) { return JsonNumber(q.plotArea); }},
    {"soundPowerPerFanDb", "Sound power, each fan", "dB",
     [](const rating::DesignQuantities& q) { return JsonNumber(q.soundPowerPerFan); }},
    {"soundPowerDb", "Sound power, all fans", "dB",
     [](const rating::DesignQuantities& q) { return JsonNumber(q.soundPower); }},
    {"capitalCost", "Capital cost", "", [](const rating::DesignQuantities& q) { return JsonNumber(q.capitalCost); }},
    {"evaluatedPowerCost", "Evaluated power cost", "",
     [](const rating::DesignQuantities& q) { return JsonNumber(q.evaluatedPowerCost); }},
    {"totalEvaluatedCost", "Total evaluated cost", "",
     [](const rating::DesignQuantities& q) { return JsonNumber(q.totalEvaluatedCost); }},
};

// The prices and quantity figures the designs were priced with, the power
// evaluation as used (worked out when not given).
const Figure<rating::CheckOptions> kCostBasis[] = {
    {"areaCost", "Cost of bare tube area", "1/ft2", [](const rating::CheckOptions& o) { return JsonNumber(o.areaCost); }},
    {"fanCost", "Cost of a fan with its motor and drive", "",
     [](const rating::CheckOptions& o) { return JsonNumber(o.fanCost); }},
    {"bayCost", "Cost of a bay (structure, plenum, headers)", "",
     [](const rating::CheckOptions& o) { return JsonNumber(o.bayCost); }},
    {"powerEvaluation", "Power evaluation", "1/kW",
     [](const rating::CheckOptions& o) { return JsonNumber(rating::PowerEvaluation(o)); }},
    {"energyPrice", "Energy price", "1/kWh", [](const rating::CheckOptions& o) { return JsonNumber(o.energyPrice); }},
    {"operatingHours", "Operating hours a year", "",
     [](const rating::CheckOptions& o) { return JsonNumber(o.operatingHours); }},
    {"interestRate", "Interest rate", "", [](const rating::CheckOptions& o) { return JsonNumber(o.interestRate); }},
    {"evaluationYears", "Years evaluated", "",
     [](const rating::CheckOptions& o) { return JsonNumber(o.evaluationYears); }},
    {"presentWorthFactor", "Present-worth factor (P/A, i, n)", "",
     [](const rating::CheckOptions& o) {
         // Computed from the same rate and years that the two rows above report, not read from a
         // stored field, so the three figures agree with one another. The power evaluation is
         // likewise taken through its function, which gives the value as used.
         return JsonNumber(rating::PresentWorthFactor(o.interestRate, o.evaluationYears));
     }},
    {"maxBundleWidthFt", "Widest bundle shipped", "ft",
     [](const rating::CheckOptions& o) { return JsonNumber(o.maxBundleWidth); }},
    {"tubeDensityLbFt3", "Tube density", "lb/ft3", [](const rating::CheckOptions& o) { return JsonNumber(o.tubeDensity); }},
    {"finDensityLbFt3", "Fin density", "lb/ft3", [](const rating::CheckOptions& o) { return JsonNumber(o.finDensity); }},
    {"fanTipSpeedFtMin", "Fan tip speed", "ft/min",
     [](const rating::CheckOptions& o) { return JsonNumber(o.fanTipSpeed); }},
};

// The cooler given to rate, whole cooler unless the key says per bay.
const Figure<rating::RatedCooler> kRated[] = {
    {"numberOfBays", "Bays", "", [](const rating::RatedCooler& r) { return Count(r.cooler.bays); },
     "results.CpNumberBays"},
    {"bayWidthFt", "Bay width", "ft", [](const rating::RatedCooler& r) { return JsonNumber(r.cooler.bayWidth); },
     "rating.bayWidthFt"},
    {"tubeLengthFt", "Tube length", "ft", [](const rating::RatedCooler& r) { return JsonNumber(r.cooler.tubeLength); },
     "rating.tubeLengthFt"},
    {"tubeRows", "Tube rows", "", [](const rating::RatedCooler& r) { return Count(r.cooler.tubeRows); },
     "results.CpNumberTubeRows"},
    {"tubePasses", "Tube passes", "", [](const rating::RatedCooler& r) { return Count(r.cooler.tubePasses); },
     "check.tubePasses"},
    {"fansPerBay", "Fans per bay", "", [](const rating::RatedCooler& r) { return Count(r.cooler.fansPerBay); },
     "results.Number of Fans Per Bay"},
    {"faceVelocityFtMin", "Face velocity of standard air", "ft/min",
     [](const rating::RatedCooler& r) { return JsonNumber(r.cooler.faceVelocity); }, "check.faceVelocityFtMin"},
    {"airFlowLbH", "Air flow", "lb/h", [](const rating::RatedCooler& r) { return JsonNumber(r.cooler.airFlow); },
     "check.airFlowLbH"},
    {"airOutletTemperatureF", "Air outlet temperature", "F",
     [](const rating::RatedCooler& r) { return JsonNumber(r.cooler.airOutletTemperature); }, nullptr, true},
    {"capacityRatio", "Capacity ratio (capacity / duty)", "",
     [](const rating::RatedCooler& r) { return JsonNumber(r.cooler.check.capacityRatio); }, "check.capacityRatio"},
    {"excessAreaPercent", "Excess area (capacity ratio / max(1, overdesign factor) - 1)", "%",
     [](const rating::RatedCooler& r) { return JsonNumber(r.excessAreaPercent); }},
    {"bindingLimit", "Limit that holds it", "",
     [](const rating::RatedCooler& r) { return Text(rating::AdvisoryLimitName(r.holdingLimit)); }},
};

// One point of a cooler simulated at another air inlet temperature; the
// outlet vapour fraction null for a one-phase service.
const Figure<rating::SimulationPoint> kSimulationPoint[] = {
    {"airInletF", "Air inlet temperature", "F",
     [](const rating::SimulationPoint& p) { return JsonNumber(p.airInletTemperature); }, nullptr, true},
    {"dutyFraction", "Duty fraction (duty / design duty)", "",
     [](const rating::SimulationPoint& p) { return JsonNumber(p.dutyFraction); }},
    {"dutyBtuH", "Duty", "BTU/h", [](const rating::SimulationPoint& p) { return JsonNumber(p.duty); }},
    {"processOutletF", "Process outlet temperature", "F",
     [](const rating::SimulationPoint& p) { return JsonNumber(p.processOutletTemperature); }, nullptr, true},
    {"outletVapourFraction", "Outlet vapour fraction", "",
     [](const rating::SimulationPoint& p) { return JsonNumber(p.outletVapourFraction); }},
    {"airOutletF", "Air outlet temperature", "F",
     [](const rating::SimulationPoint& p) { return JsonNumber(p.airOutletTemperature); }, nullptr, true},
    {"airFlowLbH", "Air flow", "lb/h", [](const rating::SimulationPoint& p) { return JsonNumber(p.airFlow); }},
    {"serviceU", "Service U", "BTU/h/ft2/F", [](const rating::SimulationPoint& p) { return JsonNumber(p.serviceU); }},
    {"correctionFactor", "Correction factor F", "",
     [](const rating::SimulationPoint& p) { return JsonNumber(p.correctionFactor); }},
    {"capped", "Capped at the largest admissible duty fraction", "",
     [](const rating::SimulationPoint& p) { return std::string(p.capped ? "true" : "false"); }},
};

// The hottest air for the duty of a simulated cooler and its margin over the
// design's air inlet (a difference), null when there is none; the design's
// air inlet and the process outlet it was sized for.
const Figure<rating::Simulation> kHotterDays[] = {
    {"hottestAirInletF", "Hottest air for the duty", "F",
     [](const rating::Simulation& s) { return s.hottestAirInlet ? JsonNumber(*s.hottestAirInlet) : "null"; }, nullptr,
     true},
    {"marginF", "Margin over the design air inlet", "F", [](const rating::Simulation& s) { return JsonNumber(s.margin); }},
    {"designAirInletF", "Design air inlet temperature", "F",
     [](const rating::Simulation& s) { return JsonNumber(s.designAirInletTemperature); }, nullptr, true},
    {"targetOutletF", "Target process outlet temperature", "F",
     [](const rating::Simulation& s) { return JsonNumber(s.targetOutletTemperature); }, nullptr, true},
};

// The pointer is tested before it becomes a string, since building a std::string from a null
// pointer is undefined. A missing path is written as the bare word null, which a reader can tell
// from a quoted text.
std::string TextOrNull(const char* text) { return text == nullptr ? "null" : casefile::JsonString(text); }

// Describes a table without any source object: the functions that give the values are not called,
// so the schema can be written before anything has been rated. The result is an array and not an
// object, which keeps the order of the figures for a reader that lays out columns from it.
template <typename Source>
std::string SchemaJson(const FigureTable<Source>& table) {
    std::string out = "[";
    for (const Figure<Source>& figure : table) {
        // Two conversions are enough to describe a linear change of units: SI value = English
        // value x factor + offset. The factor is the SI value of 1 taken as a plain amount, and
        // the offset is the SI value of 0. For a temperature on its scale they are 0.5556 and
        // 255.372, so 100 F gives 55.556 + 255.372 = 310.928 K. For a temperature difference the
        // offset is 0, and 100 F gives 55.556 K.
        casefile::SiValue si;
        casefile::SiValue zero;  // the SI value of an English 0: 255.372 K for 0 F on its scale
        // The scale mark is passed for the zero only. Passing it for the 1 as well would put the
        // offset into the factor, and a reader would then add it twice. The tests run from left to
        // right, and the two SI values are used below only when both conversions succeeded. A
        // figure without units, or with units ToSi does not convert, gets null in the three SI
        // members.
        const bool converted = figure.units[0] != '\0' && casefile::ToSi(1.0, figure.units, si) &&
                               casefile::ToSi(0.0, figure.units, zero, figure.onScale);
        // The SI members and the path go in through Raw because they may be null, and Text would
        // turn that into the quoted word "null". Their texts are quoted beforehand by the Text and
        // TextOrNull helpers. The key, label and units are plain strings in the tables and can go
        // through the object's own Text.
        out += (out.size() > 1 ? ", " : "") + JsonObject()
                                                  .Text("key", figure.key)
                                                  .Text("label", figure.label)
                                                  .Text("units", figure.units)
                                                  .Raw("siUnits", converted ? Text(si.units) : "null")
                                                  .Raw("siFactor", converted ? JsonNumber(si.value) : "null")
                                                  .Raw("siOffset", converted ? JsonNumber(zero.value) : "null")
                                                  .Raw("moduleFigure", TextOrNull(figure.moduleFigure))
                                                  .Raw("onScale", figure.onScale ? "true" : "false")
                                                  .Close();
    }
    return out + "]";
}

}  // namespace

// Searches the rows from the front, so if a key were entered twice the first row would win. The
// reference points into one of the static arrays above and stays valid for the rest of the
// program, which lets a caller keep it. The tables are short, so a linear search will do.
template <typename Source>
const Figure<Source>& FigureTable<Source>::operator[](const char* key) const {
    for (const Figure<Source>& figure : *this) {
        // The characters are compared, not the pointers: equal string literals in two source files
        // need not have the same address.
        if (std::strcmp(figure.key, key) == 0) return figure;
    }
    // A reference has no empty value to hand back, and the keys are literals in the code, so an
    // unknown one is a mistake in the program and not in its input. The process ends here at once:
    // nothing is thrown, so a caller cannot catch it or carry on without the figure.
    std::abort();
}

// Writes one object with a member for every row of the table, in table order. A figure without a
// value still has its key, with null in its place, so the set of members does not change from one
// design to the next and matches the schema.
template <typename Source>
std::string FiguresJson(const FigureTable<Source>& table, const Source& source) {
    JsonObject o;
    // The result goes in unquoted, since the function may return a number, a quoted text, true or
    // false, null, an array or a nested object. What it returns must be complete JSON by itself.
    for (const Figure<Source>& figure : table) o.Raw(figure.key, figure.json(source));
    return o.Close();
}

// The table is built on the first call and shared by later ones; C++ makes the initialisation of a
// local static safe between threads. It refers to the array above and takes its length from
// std::size, so a new row needs no change here. The name becomes the table's member in the schema
// and is also the first part of paths such as "rating.bayWidthFt", so changing it breaks those
// paths.
const FigureTable<RatedRecord>& ModuleRatingFigures() {
    static const FigureTable<RatedRecord> table{"rating", kModuleRating, std::size(kModuleRating)};
    return table;
}

// Most of the module paths in the advisory and rated tables start with this table's name, so
// "check" has to stay the same in both places.
const FigureTable<CheckResult>& CheckFigures() {
    static const FigureTable<CheckResult> table{"check", kCheck, std::size(kCheck)};
    return table;
}

const FigureTable<AdvisoryDesign>& AdvisoryFigures() {
    static const FigureTable<AdvisoryDesign> table{"advisory", kAdvisory, std::size(kAdvisory)};
    return table;
}

// The keys, labels and units repeat those of the advisory table, so that a frontier point can be
// set beside an advisory design key by key. A change to one of the shared rows belongs in both
// tables.
const FigureTable<FrontierPoint>& FrontierFigures() {
    static const FigureTable<FrontierPoint> table{"frontier", kFrontier, std::size(kFrontier)};
    return table;
}

// The advisory table refers to the total evaluated cost by the path
// "quantities.totalEvaluatedCost", which ties this name and that key together.
const FigureTable<rating::DesignQuantities>& QuantityFigures() {
    static const FigureTable<rating::DesignQuantities> table{"quantities", kQuantities, std::size(kQuantities)};
    return table;
}

// The source is the set of options the check rating was given and not a result, so this table can
// be written without a design.
const FigureTable<rating::CheckOptions>& CostBasisFigures() {
    static const FigureTable<rating::CheckOptions> table{"costBasis", kCostBasis, std::size(kCostBasis)};
    return table;
}

// Its module paths follow those of the advisory table, so a given cooler and an advised one are
// compared with the same figures of the module.
const FigureTable<rating::RatedCooler>& RatedFigures() {
    static const FigureTable<rating::RatedCooler> table{"rated", kRated, std::size(kRated)};
    return table;
}

// The source is one point, not the whole simulation: FiguresJson gives one object per call, and
// the caller has to gather the points into a list.
const FigureTable<rating::SimulationPoint>& SimulationFigures() {
    static const FigureTable<rating::SimulationPoint> table{"simulation", kSimulationPoint, std::size(kSimulationPoint)};
    return table;
}

const FigureTable<rating::Simulation>& HotterDaysFigures() {
    static const FigureTable<rating::Simulation> table{"hotterDays", kHotterDays, std::size(kHotterDays)};
    return table;
}

// The template bodies stand in this source file, so other files can link only to the versions
// instantiated here. This form emits the table's key lookup for one source type. A table for a new
// type that is looked up from elsewhere needs such a line, or the program fails to link.
template struct FigureTable<rating::SimulationPoint>;
template struct FigureTable<rating::Simulation>;
// FiguresJson is a free function template, which instantiating the table does not cover. It needs
// a line of its own for a source type whose values are written from another file.
template std::string FiguresJson(const FigureTable<rating::SimulationPoint>&, const rating::SimulationPoint&);
template struct FigureTable<RatedRecord>;
template struct FigureTable<rating::RatedCooler>;
template std::string FiguresJson(const FigureTable<rating::RatedCooler>&, const rating::RatedCooler&);
template struct FigureTable<rating::DesignQuantities>;
template struct FigureTable<rating::CheckOptions>;
template std::string FiguresJson(const FigureTable<rating::DesignQuantities>&, const rating::DesignQuantities&);
template std::string FiguresJson(const FigureTable<rating::CheckOptions>&, const rating::CheckOptions&);
template struct FigureTable<CheckResult>;
template struct FigureTable<AdvisoryDesign>;
template struct FigureTable<FrontierPoint>;
template std::string FiguresJson(const FigureTable<FrontierPoint>&, const FrontierPoint&);
template std::string FiguresJson(const FigureTable<RatedRecord>&, const RatedRecord&);
template std::string FiguresJson(const FigureTable<CheckResult>&, const CheckResult&);
template std::string FiguresJson(const FigureTable<AdvisoryDesign>&, const AdvisoryDesign&);

// Builds a heading such as "Check Air flow [lb/h]" from the prefix "Check", the name "Air flow"
// and the units "lb/h". The heading and the cells under it are made by separate calls, so both
// must be given the same units and the same si choice, or the column shows numbers in one unit
// under the name of another.
std::string CsvHeading(const char* prefix, const char* name, const char* units, bool si) {
    std::string heading = std::string(prefix) + " " + name;
    // A figure without units ends here, which avoids an empty pair of brackets after the name.
    if (units[0] == '\0') return heading;
    casefile::SiValue converted;
    // Zero is converted just to learn the name of the SI unit; the number is thrown away, which is
    // why the scale mark is not needed. When ToSi does not know the units, the English name stays,
    // and CsvCell falls back to the English text in the same case.
    return heading + " [" + (si && casefile::ToSi(0.0, units, converted) ? converted.units : std::string(units)) + "]";
}

// The comma comes first, so a cell is appended to a row that already has its first field. The
// caller passes the number and its English text together, and both must be the same figure: the
// number is used for the conversion, the text when no conversion takes place, with the caller's
// own rounding. The scale mark decides between a temperature and a difference: 100 F becomes
// 310.928 K with it and 55.556 K without it.
std::string CsvCell(double value, const char* units, const std::string& english, bool si, bool onScale) {
    casefile::SiValue converted;
    // The converted value is read only after ToSi has reported success; otherwise control falls
    // through to the English text.
    if (si && casefile::ToSi(value, units, converted, onScale)) return "," + casefile::SiNumberText(converted.value);
    return "," + english;
}

// Writes one object with a member for each table handed out above, named by the table itself and
// holding the array from SchemaJson. The list is kept by hand: a new table stays out of the schema
// until it has a line here, even if its values are already being written. No rating is needed, as
// the result depends on the tables and the unit conversion alone.
std::string FigureSchemaJson() {
    return JsonObject()
        .Raw(ModuleRatingFigures().name, SchemaJson(ModuleRatingFigures()))
        .Raw(CheckFigures().name, SchemaJson(CheckFigures()))
        .Raw(AdvisoryFigures().name, SchemaJson(AdvisoryFigures()))
        .Raw(FrontierFigures().name, SchemaJson(FrontierFigures()))
        .Raw(QuantityFigures().name, SchemaJson(QuantityFigures()))
        .Raw(CostBasisFigures().name, SchemaJson(CostBasisFigures()))
        .Raw(RatedFigures().name, SchemaJson(RatedFigures()))
        .Raw(SimulationFigures().name, SchemaJson(SimulationFigures()))
        .Raw(HotterDaysFigures().name, SchemaJson(HotterDaysFigures()))
        .Close();
}

}  // namespace tool
