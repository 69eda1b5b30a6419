#include "rating/design_quantities.h"

#include <cmath>

namespace rating {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kInchesPerFoot = 12.0;
constexpr double kKilowattsPerHorsepower = 0.745699872;  // mechanical hp, 550 ft lbf/s
// The reference tip speed of the fan sound power estimate, ft/min.
constexpr double kReferenceTipSpeed = 1000.0;

// Bundles across one bay: ceil(W / the widest bundle shipped), at least one.
int BundlesPerBay(double bayWidthFt, double maxBundleWidthFt) {
    const double bundles = std::ceil(bayWidthFt / maxBundleWidthFt);
    return bundles < 1.0 ? 1 : static_cast<int>(bundles);
}

// The mass (lb) of the tube walls: tubes x L x pi/4 (Do^2 - Di^2) x density,
// Do and Di in inches, L in ft, the density in lb/ft3.
double TubeMass(long long tubes, double lengthFt, double outsideIn, double insideIn, double densityLbFt3) {
    const double wallSectionFt2 = kPi / 4.0 * (outsideIn * outsideIn - insideIn * insideIn) /
                                  (kInchesPerFoot * kInchesPerFoot);
    return static_cast<double>(tubes) * lengthFt * wallSectionFt2 * densityLbFt3;
}

// The mass (lb) of plain annular fins: tubes x L x fins per ft x
// pi/4 (Df^2 - Do^2) x t x density, Df = Do + 2 x fin height, the fins'
// diameters and thickness t in inches.
double FinMass(long long tubes, double lengthFt, const CoolerGeometry& g, double densityLbFt3) {
    const double finsPerFoot = g.finsPerInch * kInchesPerFoot;
    const double finDiameterIn = g.outsideDiameter + 2.0 * g.finHeight;
    const double finFaceFt2 = kPi / 4.0 * (finDiameterIn * finDiameterIn - g.outsideDiameter * g.outsideDiameter) /
                              (kInchesPerFoot * kInchesPerFoot);
    return static_cast<double>(tubes) * lengthFt * finsPerFoot * finFaceFt2 * (g.finThickness / kInchesPerFoot) *
           densityLbFt3;
}

// The sound power level of one axial fan, dB re 1 pW, by the estimate for
// air-cooler fans of the GPSA Engineering Data Book (air-cooled exchangers):
//     PWL = 56 + 30 log10(TS / 1000) + 10 log10(hp),
// TS the blade tip speed in ft/min and hp the fan's shaft power; 56 is the
// constant of a standard fan (quieter blades take less). It is the short
// form of Hudson Products' relationship C + 30 log(TS/1000) + 10 log(hp)
// - 5 log(D) + f, without its fan-diameter and obstruction terms.
double FanSoundPower(double tipSpeedFtMin, double shaftPowerHp) {
    return 56.0 + 30.0 * std::log10(tipSpeedFtMin / kReferenceTipSpeed) + 10.0 * std::log10(shaftPowerHp);
}

// Equal sources add in power: n fans of level L give L + 10 log10(n).
double SoundPowerOfFans(double perFanDb, int fans) { return perFanDb + 10.0 * std::log10(static_cast<double>(fans)); }

// The motors' input power (kW) of a fan shaft power (hp) through drives of
// the given efficiency.
double InputPower(double totalFanPowerHp, double driveEfficiency) {
    return totalFanPowerHp / driveEfficiency * kKilowattsPerHorsepower;
}

}  // namespace

// The uniform-series present-worth factor of engineering economics (Newnan,
// Eschenbach and Lavelle, Engineering Economic Analysis):
//     (P/A, i, n) = ((1 + i)^n - 1) / (i (1 + i)^n),
// whose limit as i goes to 0 is n.
double PresentWorthFactor(double interestRate, double years) {
    if (interestRate == 0.0) return years;
    const double growth = std::pow(1.0 + interestRate, years);
    return (growth - 1.0) / (interestRate * growth);
}

// The present worth of 1 kW drawn for the evaluated years: the energy of a
// year (operating hours x 1 kW) at the energy price, over (P/A, i, n).
double PowerEvaluation(const CheckOptions& o) {
    if (!std::isnan(o.powerEvaluation)) return o.powerEvaluation;
    return o.energyPrice * o.operatingHours * PresentWorthFactor(o.interestRate, o.evaluationYears);
}

// The total evaluated cost by which bids of power-drawing equipment are
// compared: the price plus the present worth of the energy it draws (the
// bid evaluation of Babcock & Wilcox's learning centre, "Bid evaluation:
// lowest price doesn't always equal the best option"), here the fans'
// power evaluated per kW of motor input power:
//     capital + power evaluation x motor input power,
// the capital = areaCost x bare area + fanCost x fans + bayCost x bays and
// the input power = total fan shaft power / drive efficiency, in kW.
EvaluatedCost EvaluatedCostOf(int bays, int fans, double bareAreaFt2, double totalFanPowerHp, double driveEfficiency,
                              const CheckOptions& o, double powerEvaluation) {
    EvaluatedCost cost;
    cost.capital = o.areaCost * bareAreaFt2 + o.fanCost * fans + o.bayCost * bays;
    cost.power = powerEvaluation * InputPower(totalFanPowerHp, driveEfficiency);
    cost.total = cost.capital + cost.power;
    return cost;
}

DesignQuantities QuantitiesOf(const CoolerGeometry& g, const CheckResult& c, const CheckOptions& o) {
    DesignQuantities q;
    q.numberOfBays = g.bays;
    q.bundlesPerBay = BundlesPerBay(g.bayWidth, o.maxBundleWidth);
    q.tubesTotal = static_cast<long long>(g.bays) * c.tubesPerRow * g.tubeRows;
    q.tubeLength = g.tubeLength;
    q.bareArea = c.bareArea;
    q.finnedArea = c.totalOutsideArea;
    q.tubeMass = TubeMass(q.tubesTotal, g.tubeLength, g.outsideDiameter, c.insideDiameter, o.tubeDensity);
    q.finMass = FinMass(q.tubesTotal, g.tubeLength, g, o.finDensity);
    q.bundleMass = q.tubeMass + q.finMass;
    q.fansTotal = g.bays * g.fansPerBay;
    q.fanDiameter = c.fanDiameter;
    q.motorPower = c.motorPower;
    q.installedMotorPower = q.fansTotal * c.motorPower;
    q.inputPower = InputPower(c.totalFanPower, c.driveEfficiency);
    q.plotArea = g.bays * g.bayWidth * g.tubeLength;
    q.soundPowerPerFan = FanSoundPower(o.fanTipSpeed, c.fanPower);
    q.soundPower = SoundPowerOfFans(q.soundPowerPerFan, q.fansTotal);
    const EvaluatedCost cost =
        EvaluatedCostOf(g.bays, q.fansTotal, c.bareArea, c.totalFanPower, c.driveEfficiency, o, PowerEvaluation(o));
    q.capitalCost = cost.capital;
    q.evaluatedPowerCost = cost.power;
    q.totalEvaluatedCost = cost.total;
    return q;
}

}  // namespace rating
