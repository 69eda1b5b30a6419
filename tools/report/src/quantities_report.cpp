/*
 * Turns the priced quantities of cooler designs into a text table or JSON, and the prices behind
 * them into JSON. For the text, a row list sets which figures appear, in what order and with how
 * many decimals, while a schema looked up by key supplies labels and units. The renderer gives
 * each design a column and closes with the prices used. The JSON functions go straight to the
 * schemas.
 */
#include "report/quantities_report.h"

#include "common/number_text.h"
#include "report/figure_schema.h"
#include "report/report_table.h"
#include "units/exact_units.h"

#include <cmath>
#include <string>

namespace tool {
namespace {

using QuantityRow = FigureRow<rating::DesignQuantities>;
// Rows print in this order, and each key must exist in QuantityFigures. Counts are cast to double
// so that one getter type serves every row, and carry -1 in place of a number of decimals.
const QuantityRow kQuantityRows[] = {
    {"numberOfBays", [](const rating::DesignQuantities& q) { return double(q.numberOfBays); }, -1},
    {"bundlesPerBay", [](const rating::DesignQuantities& q) { return double(q.bundlesPerBay); }, -1},
    {"tubesTotal", [](const rating::DesignQuantities& q) { return double(q.tubesTotal); }, -1},
    {"tubeLengthFt", [](const rating::DesignQuantities& q) { return q.tubeLength; }, 2},
    {"bareAreaFt2", [](const rating::DesignQuantities& q) { return q.bareArea; }, 1},
    {"finnedAreaFt2", [](const rating::DesignQuantities& q) { return q.finnedArea; }, 0},
    {"tubeMassLb", [](const rating::DesignQuantities& q) { return q.tubeMass; }, 0},
    {"finMassLb", [](const rating::DesignQuantities& q) { return q.finMass; }, 0},
    {"bundleMassLb", [](const rating::DesignQuantities& q) { return q.bundleMass; }, 0},
    {"fansTotal", [](const rating::DesignQuantities& q) { return double(q.fansTotal); }, -1},
    {"fanDiameterFt", [](const rating::DesignQuantities& q) { return q.fanDiameter; }, 2},
    {"motorHp", [](const rating::DesignQuantities& q) { return q.motorPower; }, 1},
    {"installedMotorHp", [](const rating::DesignQuantities& q) { return q.installedMotorPower; }, 1},
    {"inputPowerKw", [](const rating::DesignQuantities& q) { return q.inputPower; }, 2},
    {"plotAreaFt2", [](const rating::DesignQuantities& q) { return q.plotArea; }, 1},
    {"soundPowerPerFanDb", [](const rating::DesignQuantities& q) { return q.soundPowerPerFan; }, 1},
    {"soundPowerDb", [](const rating::DesignQuantities& q) { return q.soundPower; }, 1},
    {"capitalCost", [](const rating::DesignQuantities& q) { return q.capitalCost; }, 0},
    {"evaluatedPowerCost", [](const rating::DesignQuantities& q) { return q.evaluatedPowerCost; }, 0},
    {"totalEvaluatedCost", [](const rating::DesignQuantities& q) { return q.totalEvaluatedCost; }, 0},
};

// The key is compared as text, so the special wording applies to the two motor rows alone: 0 under
// installedMotorHp prints "above 100", while 0 under plotAreaFt2 goes on to RowValueText with 1
// decimal.
std::string ValueText(const QuantityRow& row, const rating::DesignQuantities& q) {
    const double value = row.value(q);
    // A motor size of 0: above the largest standard motor.
    if ((row.key == std::string("motorHp") || row.key == std::string("installedMotorHp")) && value <= 0.0)
        return "above 100";
    return RowValueText(value, row.decimals);
}

// How the power evaluation was found: given, or from the energy price.
std::string PowerEvaluationBasis(const rating::CheckOptions& o) {
    // NaN marks a power evaluation that was not given; only then is the energy price basis spelled
    // out.
    if (!std::isnan(o.powerEvaluation)) return " (given)";
    // Only the factors are listed here; the caller prints their result from
    // rating::PowerEvaluation. The interest rate is a fraction, so 0.08 shows as 8 %.
    return ": " + ShortText(o.energyPrice, 6) + " per kWh x " + ShortText(o.operatingHours, 6) +
           " h a year x present-worth\n  factor " +
           ShortText(rating::PresentWorthFactor(o.interestRate, o.evaluationYears), 6) + " (" +
           ShortText(o.interestRate * 100.0, 6) + " % over " + ShortText(o.evaluationYears, 6) + " years)";
}

}  // namespace

// The first design fills the first column and so on, so the caller must keep columns and designs
// at the same length and in the same order.
std::string RenderQuantities(const std::vector<std::string>& columns,
                             const std::vector<rating::DesignQuantities>& designs,
                             const rating::CheckOptions& o, bool si) {
    std::string out =
        "  Priced quantities: the bundles' tubes and fins (headers, frames and structure not counted), fans\n"
        "  and motors, plot area, fan sound power (GPSA: 56 + 30 log10(tip speed / 1000) + 10 log10(hp))\n"
        "  and the total evaluated cost, capital + power evaluation x motor input power.\n";
    // The rows reach the result through out, so heading, rows and price text must be added in
    // reading order.
    ReportTable table(out, columns, si);
    table.Heading();
    for (const QuantityRow& row : kQuantityRows) {
        const Figure<rating::DesignQuantities>& figure = QuantityFigures()[row.key];
        std::vector<std::string> values;
        for (const rating::DesignQuantities& q : designs) values.push_back(ValueText(row, q));
        table.Row(figure.label, values, figure.units);
    }
    // The area's price in the view's units: per m2 = per ft2 / (0.3048 m/ft)^2.
    const double squareMetresPerSquareFoot = units::kMetresPerFoot * units::kMetresPerFoot;
    // A price of 10 per ft2 shows as about 107.639 per m2. Fan and bay prices are per piece and
    // need no conversion.
    const std::string areaPrice = si ? ShortText(o.areaCost / squareMetresPerSquareFoot, 6) + " per m2"
                                     : ShortText(o.areaCost, 6) + " per ft2";
    out += "  Prices: " + areaPrice + " of bare area, " + ShortText(o.fanCost, 6) +
           " per fan, " + ShortText(o.bayCost, 6) + " per bay;\n  power evaluated at " +
           ShortText(rating::PowerEvaluation(o), 6) + " per kW" + PowerEvaluationBasis(o) + ".\n"
           "  The default prices are placeholders, in no currency: give the estimator's own in the case\n"
           "  file's check options.\n";
    return out;
}

// Independent of kQuantityRows: changing the text table's rows or decimals leaves the JSON as it
// is.
std::string QuantitiesJson(const rating::DesignQuantities& quantities) {
    return FiguresJson(QuantityFigures(), quantities);
}

std::string CostBasisJson(const rating::CheckOptions& options) { return FiguresJson(CostBasisFigures(), options); }

}  // namespace tool
