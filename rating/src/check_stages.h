// The check rating in stages. Each stage is computed from what it depends on:
// the bank from the tubes per row, the rows and the tube length; the air from
// the bank's flow area, the air flow and the air outlet temperature; the tube
// side from the mass flux and the passes, then the tube length. RateCheck
// composes them for one cooler; the advisory search keeps the stages that its
// candidates share and composes the same stages, so that each candidate's
// figures are those RateCheck gives it.
//
// SI units inside, as the correlations; the figures the search compares come
// out in the check's English units, converted where RateCheck converts them.
#pragma once

#include "rating/check_rating.h"
#include "rating/correlations.h"

namespace rating {

// One bay's bank of finned tubes.
struct BankStage {
    int tubesPerRow = 0;
    FinnedTubeBank bank;
    BankAreas areas;
    double esduFactor = 0.0;  // EsduBankFactor of the bank
};

// The air that crosses one bay, at its mean temperature. Nothing here
// depends on the rows.
struct AirStage {
    double flow = 0.0;          // kg/s, one bay
    double density = 0.0;       // kg/m3
    double viscosity = 0.0;     // Pa s
    double conductivity = 0.0;  // W/(m K)
    double reynolds = 0.0;      // Briggs and Young
    double coefficient = 0.0;   // W/(m2 K), Briggs and Young on the total outside area, no row factor
};

// The air side of one bay at its row count.
struct AirSideStage {
    double rowFactor = 1.0;
    double film = 0.0;             // W/(m2 K), on the total outside area, row factor included
    double finEfficiency = 0.0;
    double bareCoefficient = 0.0;  // W/(m2 K), on the bare area
    double pressureDrop = 0.0;     // Pa
};

// The fans of the cooler.
struct FanStage {
    double fanDiameter = 0.0;    // ft
    double totalPressure = 0.0;  // Pa
    double fanPower = 0.0;       // hp, one fan
    double totalFanPower = 0.0;  // hp, every fan of the cooler
};

// The tube side of one bay's flow through its passes: everything but what the
// length of a pass changes.
struct TubeFlowStage {
    TubeRegime regime = TubeRegime::kTurbulent;
    double reynolds = 0.0;       // two-phase: the whole flow as liquid
    double massFlux = 0.0;       // kg/(m2 s), one tube
    int passes = 1;
    double velocity = 0.0;       // m/s, at the mean density
    double inletDensity = 0.0;   // kg/m3
    double inletVelocity = 0.0;  // m/s
    double gradient = 0.0;       // Pa/m, friction
    double heads = 0.0;          // Pa, the pass velocity heads
    // The coefficient's inputs that do not depend on the length: one phase,
    // the fluid's Prandtl number and k / Di; two-phase, the condensing
    // coefficient and the vapour flowing alone (its share 0: none).
    double prandtl = 0.0;
    double conductivityOverDiameter = 0.0;  // W/(m2 K)
    double condensingCoefficient = 0.0;     // W/(m2 K)
    double vapourShare = 0.0;
    double vapourReynolds = 0.0;
    double vapourPrandtl = 0.0;
    double vapourConductivityOverDiameter = 0.0;
};

// The tube side's wall: the wall temperature, the viscosity there and the
// factors it puts on the tube-side coefficient and friction (1 without a
// wall correction).
struct WallStage {
    double coefficient = 0.0;         // W/(m2 K), the tube-side coefficient with its wall factor
    double heatTransferFactor = 1.0;  // that coefficient over the one without
    double frictionFactor = 1.0;      // on the Darcy friction factor
    double temperature = 0.0;         // K
    double viscosity = 0.0;           // Pa s, at the wall; without a viscosity line, the bulk's
    double bulkViscosity = 0.0;       // Pa s, the line's at the bulk temperature; without one, the mean
    bool settled = true;              // the successive substitution settled
};

// The range of a factor over every cooler of a case.
struct FactorRange {
    double low = 1.0;
    double high = 1.0;
};

// The wall's factors over every cooler of a case, whatever its air side: the
// wall lies between the mean air temperature, which is at least the air
// inlet's, and the bulk, so mu_b / mu_w on the viscosity line lies between 1
// and its value at the air inlet temperature, and each factor, a power of
// it, between 1 and that power. The heat transfer's factor in the
// transitional range is a mean of the laminar and the turbulent powers, so
// it lies between the two.
struct WallFactorRanges {
    FactorRange heatTransfer;
    FactorRange laminarFriction;    // Re below the laminar limit
    FactorRange turbulentFriction;  // Re from the laminar limit up
    // The friction factor's range at a tube Reynolds number.
    const FactorRange& FrictionAt(double reynolds) const;
};

// The overall figures of the cooler.
struct OverallStage {
    double clean = 0.0;     // W/(m2 K), bare area
    double service = 0.0;   // W/(m2 K), bare area, with fouling
    double conductance = 0.0;  // BTU/h/F, service U x bare area of the whole cooler
    double capacity = 0.0;  // BTU/h, whole cooler: conductance x F LMTD
    double capacityRatio = 0.0;
};

// The stages of one case: what the candidates of its advisory design share
// (the tube and fin geometry, the process data and the check options) is
// taken when it is made.
class CheckStages {
public:
    // `in` gives the tube and fin geometry, the process data and the options;
    // its bays, width, rows, passes, length, fans and air flow are not read.
    explicit CheckStages(const CheckInput& in);

    double InsideDiameterInches() const { return insideDiameter_; }
    double WallResistance() const { return wall_; }  // m2 K/W, on the bare area

    // The bank of one bay: `tubesPerRow` tubes in each of `rows` rows of
    // tubes `tubeLengthFt` ft long.
    BankStage BankOf(int tubesPerRow, int rows, double tubeLengthFt) const;

    // The air of one bay: `bayAirFlow` kg/s leaving at `airOutletF` deg F.
    // Only the bank's minimum flow area and geometry are read.
    AirStage AirOf(const BankStage& bank, double bayAirFlow, double airOutletF) const;

    // The fin efficiency at film coefficient `film` (W/(m2 K)).
    double FinEfficiency(double film) const;

    // The air side of the bank at its rows, with the fin efficiency of its
    // film coefficient given (FinEfficiency of rowFactor x air.coefficient).
    AirSideStage AirSideOf(const AirStage& air, const BankStage& bank, double finEfficiency) const;
    // The air-side pressure drop (Pa) alone, and the air coefficient on the
    // bare area (W/(m2 K)) alone, as AirSideOf takes them; the film
    // coefficient of the bank's rows to give the fin efficiency.
    double AirPressureDrop(const AirStage& air, const BankStage& bank) const;
    double AirBareCoefficient(const AirStage& air, const BankStage& bank, double finEfficiency) const;
    static double Film(const AirStage& air, int rows);

    // The fans of `bays` bays of `fansPerBay` fans (fewer than 1: one) over the
    // bundle face of width `bayWidthFt` and length `tubeLengthFt`.
    FanStage FansOf(double bayWidthFt, double tubeLengthFt, int fansPerBay, int bays, double bayAirFlow,
                    double airPressureDrop) const;

    // The tube side of `bays` bays whose process flow runs through `tubesPerPass`
    // tubes in each of `passes` passes.
    TubeFlowStage TubeFlowOf(int bays, double tubesPerPass, int passes) const;
    // Its mass flux (kg/(m2 s)) and the inlet density (kg/m3) alone, as
    // TubeFlowOf takes them: the inlet velocity is their ratio.
    double MassFlux(int bays, double tubesPerPass) const;
    double InletDensity() const;
    // The tube-side coefficient (W/(m2 K)) and pressure drop (Pa) over passes
    // of `passLength` m.
    double TubeCoefficient(const TubeFlowStage& flow, double passLength) const;
    // The drop with the friction `frictionFactor` times the flow's (the
    // wall's factor).
    double TubePressureDrop(const TubeFlowStage& flow, double passLength, double frictionFactor) const;

    // Whether the tube side takes the wall's factors: a liquid service whose
    // two ends give a viscosity line. Then its coefficient and friction
    // depend on the cell's air side and air temperatures (WallOf), not on
    // its tube flow and length alone.
    bool WallCorrected() const { return wallCorrected_; }
    // The wall's factors over every cooler of the case (all 1 without a
    // wall correction).
    const WallFactorRanges& WallFactors() const { return wallFactors_; }
    // The wall of a cooler whose tube flow `flow` over passes of `passLength`
    // m has the coefficient `tubeCoefficient` (TubeCoefficient), whose air
    // side has `airBareCoefficient` on the bare area and whose air leaves at
    // `airOutletF` deg F. Without a wall correction the coefficient is
    // `tubeCoefficient` as it is.
    WallStage WallOf(const TubeFlowStage& flow, double passLength, double tubeCoefficient, double airBareCoefficient,
                     double airOutletF) const;

    // The overall coefficients and the capacity of `bays` bays of bare area
    // `bareArea` m2 each, at F LMTD `correctedDifference` (deg F, F counted 0
    // where it is not positive).
    OverallStage OverallOf(double airBareCoefficient, double tubeCoefficient, double bareArea, int bays,
                           double correctedDifference) const;

    // The LMTD's and F's terms at an air outlet temperature (deg F).
    RoetzelNicoleTerms TemperatureTermsAt(double airOutletF) const;

    // Unit conversions of the figures the search compares, as RateCheck makes
    // them.
    static double ToPsi(double pascals);
    static double ToFeetPerSecond(double metresPerSecond);
    // Erosional velocity (ft/s) at the inlet density (kg/m3).
    static double ErosionalVelocity(double inletDensity);
    // The air flow (kg/s) of one of `bays` bays when the cooler has
    // `airFlowLbH` lb/h.
    static double BayAirFlow(double airFlowLbH, int bays);
    // A tube length in metres, as the bank takes it.
    static double Metres(double feet);
    // An absolute temperature (deg F) in K, as the rating takes the air's.
    static double ToKelvin(double fahrenheit);
    // The bare tube area (ft2) of `bays` bays of this bank.
    static double BareAreaFt2(const BankAreas& areas, int bays);

private:
    CoolerGeometry geometry_;
    ProcessData process_;
    CheckOptions options_;
    double insideDiameter_ = 0.0;  // in
    double inletAirDensity_ = 0.0;  // kg/m3
    double wall_ = 0.0;             // m2 K/W, on the bare area
    double diameterRatio_ = 0.0;    // D / Di
    double finFactor_ = 0.0;        // BriggsYoungFinFactor of the fins
    double pitchFactor_ = 0.0;      // EsduPitchFactor of the tube and its pitches
    MullerSteinhagenHeckMean frictionMean_;  // of the two ends' vapour fractions
    bool onePhase_ = false;
    bool wallCorrected_ = false;
    AndradeLine viscosityLine_;     // of the liquid, through its two ends (wall-corrected only)
    double bulkTemperature_ = 0.0;  // K, the mean of the process ends
    double bulkViscosity_ = 0.0;    // Pa s, the mean the tube side's Reynolds number takes
    WallFactorRanges wallFactors_;
    // The clean and the service U (W/(m2 K), bare area) of an air side and a
    // tube side, and the service U of a clean one.
    double CleanCoefficient(double airBareCoefficient, double tubeCoefficient) const;
    double ServiceCoefficient(double airBareCoefficient, double tubeCoefficient) const;
    double ServiceOfClean(double cleanCoefficient) const;
};

// F as the capacity takes it: an F that is not a positive number counts 0.
double EffectiveCorrectionFactor(double factor);

}  // namespace rating
