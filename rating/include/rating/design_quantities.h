// The quantities an estimator prices for one design, and its total evaluated
// cost: what the bid of a cooler is compared by (the capital, and the fan
// power it draws capitalised over the plant's life). Each figure comes from
// the check rating's figures of the design, its geometry and the check
// options' prices and quantity figures (CheckOptions).
//
// English units at the boundary, as the check rating's; costs in the host's
// currency, whatever the user priced in.
#pragma once

#include "rating/check_rating.h"

namespace rating {

struct DesignQuantities {
    int numberOfBays = 0;
    int bundlesPerBay = 0;
    long long tubesTotal = 0;
    double tubeLength = 0.0;             // ft
    double bareArea = 0.0;               // ft2, the physical tubes
    double finnedArea = 0.0;             // ft2, the whole outside area, fins and tube
    double tubeMass = 0.0;               // lb
    double finMass = 0.0;                // lb
    double bundleMass = 0.0;             // lb, tubes and fins (no headers, frames or structure)
    int fansTotal = 0;
    double fanDiameter = 0.0;            // ft
    double motorPower = 0.0;             // hp, each fan's standard motor; 0: above the largest
    double installedMotorPower = 0.0;    // hp, fans x motor; 0: above the largest
    double inputPower = 0.0;             // kW, the motors' input of the whole cooler
    double plotArea = 0.0;               // ft2
    double soundPowerPerFan = 0.0;       // dB (re 1 pW)
    double soundPower = 0.0;             // dB (re 1 pW), the cooler's fans together
    double capitalCost = 0.0;
    double evaluatedPowerCost = 0.0;
    double totalEvaluatedCost = 0.0;
};

// The uniform-series present-worth factor (P/A, i, n): what a payment of 1 a
// year for n years is worth today at interest i,
//     ((1 + i)^n - 1) / (i (1 + i)^n),   n when i = 0.
double PresentWorthFactor(double interestRate, double years);

// The power evaluation (per kW of motor input power) of the options: the
// given one, else energy price x operating hours x (P/A, i, n).
double PowerEvaluation(const CheckOptions& options);

// The total evaluated cost of a bid and its two parts.
struct EvaluatedCost {
    double capital = 0.0;  // areaCost x bare area + fanCost x fans + bayCost x bays
    double power = 0.0;    // the power evaluation x the motors' input power
    double total = 0.0;
};
// The evaluated cost of a cooler of `bays` bays, `fans` fans in all,
// `bareAreaFt2` of physical bare tube area and `totalFanPowerHp` of fan
// shaft power through drives of `driveEfficiency`, at the options' prices
// and `powerEvaluation` per kW of input power (PowerEvaluation(options)).
EvaluatedCost EvaluatedCostOf(int bays, int fans, double bareAreaFt2, double totalFanPowerHp, double driveEfficiency,
                              const CheckOptions& options, double powerEvaluation);

// The quantities of a cooler of geometry `geometry` that the check rated as
// `check` (its tube and fin geometry, bays, width, rows, length and fans),
// priced with `options`.
DesignQuantities QuantitiesOf(const CoolerGeometry& geometry, const CheckResult& check, const CheckOptions& options);

}  // namespace rating
