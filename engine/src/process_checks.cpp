// Process data checks and the mean temperature difference: the first two
// stages of every sizing, run in the bare-area mode as well. The process
// stream is cooled by air in counterflow: at the hot end the process fluid
// enters and the air leaves, at the cold end the fluid leaves and the air enters.
#include "engine/sizing_expert.h"

#include <cmath>

namespace {

// Relative difference of the two end totals that still counts as one flow.
constexpr double kMassBalanceTolerance = 0.001;

// Two process temperatures closer than this (deg F) count as equal.
constexpr double kEqualTemperatures = 0.001;

// Window of believable calculated overall coefficients, BTU/h/ft2/deg F,
// whatever the user loaded.
constexpr double kUpperCoefficientLimit = 1000.0;
constexpr double kLowerCoefficientLimit = 10.0;

// Overdesign factors outside this range are unusual enough to mention.
constexpr double kLowestUsualOverdesign = 1.0;
constexpr double kHighestUsualOverdesign = 2.0;

// End differences closer than this (deg F) make the log mean an arithmetic mean.
constexpr double kEqualEndDifferences = 1e-5;

// Correction factor F: below kLowestUsableF it is replaced by kDefaultF, so is
// one above 1; from kLowestUsableF up to kLowestTrustedF it becomes kLowF.
constexpr double kLowestUsableF = 1e-5;
constexpr double kLowestTrustedF = 0.5;
constexpr double kHighestF = 1.0;
constexpr double kDefaultF = 0.8;
constexpr double kLowF = 0.65;

bool IsPositiveFlow(double totalFlow) { return std::isfinite(totalFlow) && totalFlow > 0.0; }

}  // namespace

// Runs every check, whatever the status, so that the user gets all the
// messages of bad process data at once.
void CSizingExpert::CheckProcessData() {
    CheckMassBalance();
    CheckTemperatures();
    SetCoefficientLimits();
    CheckOverdesignFactor();
    CheckNumberOfBays();
}

// The stream must carry the same total mass flow (liquid plus vapour, lb/h) in
// and out, within 0.1 %; the mean of the two totals is then the process flow.
// A total that is zero, negative or not a number at either end is refused
// outright: the balance ratio would be meaningless and the cooler would be
// sized with no flow. The vapour fractions are set first in every case.
void CSizingExpert::CheckMassBalance() {
    inletTotalFlow = inlet.liquidFlow + inlet.vaporFlow;
    outletTotalFlow = outlet.liquidFlow + outlet.vaporFlow;
    inletVaporFraction = inlet.vaporFlow / inletTotalFlow;
    outletVaporFraction = outlet.vaporFlow / outletTotalFlow;

    if (!IsPositiveFlow(inletTotalFlow) || !IsPositiveFlow(outletTotalFlow)) {
        ReportError("Process fluid mass flow rate must be greater than zero");
        return;
    }
    if (std::fabs(1.0 - outletTotalFlow / inletTotalFlow) > kMassBalanceTolerance) {
        ReportError("Process fluid mass flow rates at the inlet and outlet are not the same");
        return;
    }
    processFlow = (inletTotalFlow + outletTotalFlow) / 2.0;
}

// The four temperatures must allow counterflow cooling: the process fluid
// cools (or condenses at constant temperature), the air warms, and the air is
// colder than the fluid at both ends. Every test is evaluated and reports its
// own error.
void CSizingExpert::CheckTemperatures() {
    const double tpi = inlet.temperature;
    const double tpo = outlet.temperature;
    const double tai = airInlet.temperature;
    const double tao = airOutlet.temperature;
    const bool allLiquid = PhaseOf(inletVaporFraction) == EndPhase::kLiquid &&
                           PhaseOf(outletVaporFraction) == EndPhase::kLiquid;
    const bool allVapor = PhaseOf(inletVaporFraction) == EndPhase::kVapor &&
                          PhaseOf(outletVaporFraction) == EndPhase::kVapor;
    const bool sensibleOnly = allLiquid || allVapor;

    struct TemperatureTest {
        bool fails;
        const char* message;
    };
    const TemperatureTest tests[] = {
        {sensibleOnly && std::fabs(tpi - tpo) < kEqualTemperatures,
         "Process fluid inlet temperature cannot be equal to the process fluid outlet temperature in sensible "
         "cooling"},
        {tpo > tpi, "Process fluid inlet temperature cannot be less than the process fluid outlet temperature"},
        {tao >= tpi, "Process fluid inlet temperature cannot be less than or equal to the air outlet temperature"},
        {tai >= tpi, "Process fluid inlet temperature cannot be less than or equal to the air inlet temperature"},
        {tai >= tao, "Air inlet temperature cannot be greater than or equal to the air outlet temperature"},
        {tai >= tpo, "Air inlet temperature cannot be greater than or equal to the process fluid outlet temperature"},
    };
    for (const TemperatureTest& test : tests) {
        if (test.fails) ReportError(test.message);
    }
}

// The rating refuses calculated overall coefficients outside 10 to 1000
// BTU/h/ft2/deg F; the loaded limits are overwritten.
void CSizingExpert::SetCoefficientLimits() {
    uUpperLimit = kUpperCoefficientLimit;
    uLowerLimit = kLowerCoefficientLimit;
}

// An overdesign factor below 1 undersizes the cooler and one above 2 is
// unusually generous; either is mentioned, and the factor is used as given.
// The misspelling "exchnager" is kept letter for letter: hosts match these
// texts.
void CSizingExpert::CheckOverdesignFactor() {
    if (overdesignFactor < kLowestUsualOverdesign) {
        ReportWarning("Specified heat exchnager overdesign factor is less than unity");
    } else if (overdesignFactor > kHighestUsualOverdesign) {
        ReportWarning("Specified heat exchnager overdesign factor is greater than 2.0, and looks high!");
    }
}

// The geometry search counts the bays itself, so a given number is cleared,
// unless the host is applying the item's own values (its applyFlag as the call
// began).
void CSizingExpert::CheckNumberOfBays() {
    if (numberOfBays > 0 && !hostApplyFlag) {
        numberOfBays = 0;
        // "specfied" and "overriden" are kept letter for letter: hosts match
        // this text.
        ReportWarning("Number of Bays shall not be specfied. Specified number of bays are overriden.");
    }
}

void CSizingExpert::ComputeTemperatureDifference() { ComputeLmtd(); }

// Logarithmic mean temperature difference of counterflow, deg F:
//     LMTD = (dT1 - dT2) / ln(dT1 / dT2),  dT1 = Tpi - Tao (hot end), dT2 = Tpo - Tai (cold end),
// taken as the arithmetic mean when the two end differences are equal (the
// limit of the formula). The corrected difference is LMTD times F.
void CSizingExpert::ComputeLmtd() {
    const double hotEndDifference = inlet.temperature - airOutlet.temperature;
    const double coldEndDifference = outlet.temperature - airInlet.temperature;
    if (std::fabs(hotEndDifference - coldEndDifference) < kEqualEndDifferences) {
        lmtd = (hotEndDifference + coldEndDifference) / 2.0;
    } else {
        lmtd = (hotEndDifference - coldEndDifference) / std::log(hotEndDifference / coldEndDifference);
    }
    CheckCorrectionFactor();
    correctedLmtd = lmtd * correctionFactor;
}

// The correction factor F of a crossflow air cooler lies between 0.5 and 1.
// One not given (or not positive) or above 1 is replaced by the typical 0.8;
// one below 0.5 by 0.65. No message: the corrected F is reported.
void CSizingExpert::CheckCorrectionFactor() {
    if (correctionFactor < kLowestUsableF) {
        correctionFactor = kDefaultF;
    } else if (correctionFactor < kLowestTrustedF) {
        correctionFactor = kLowF;
    } else if (correctionFactor > kHighestF) {
        correctionFactor = kDefaultF;
    }
}
