// One air-cooler sizing case: every input, fixed limit, intermediate value and
// result of one sizing, the two message lists and the run status. Every stage
// of the sizing is a member operation that reads and writes the fields
// directly. All quantities are in English units: deg F, BTU/h, lb/h, ft, in,
// ft2, psi, lb/ft3, lb/ft/h, BTU/h/ft/deg F, BTU/lb/deg F and BTU/h/ft2/deg F.
//
// Every field starts at zero (or empty) when the record is made, so a result
// that a run leaves unwritten is reported as 0.
#pragma once

#include "host/cvx_lists.h"

// The hot process stream at one end of the cooler.
struct StreamState {
    double liquidFlow = 0.0;          // lb/h (one bay's share while the search runs)
    double vaporFlow = 0.0;           // lb/h (likewise)
    double temperature = 0.0;         // deg F
    double pressure = 0.0;            // psi; carried with the stream, read by no stage
    double liquidDensity = 0.0;       // lb/ft3
    double liquidViscosity = 0.0;     // lb/ft/h
    double liquidConductivity = 0.0;  // BTU/h/ft/deg F
    double liquidHeatCapacity = 0.0;  // BTU/lb/deg F
    double vaporDensity = 0.0;        // lb/ft3
    double vaporViscosity = 0.0;      // lb/ft/h
    double vaporConductivity = 0.0;   // BTU/h/ft/deg F
    double vaporHeatCapacity = 0.0;   // BTU/lb/deg F
};

// The cooling air at one side of the bundle.
struct AirState {
    double temperature = 0.0;   // deg F
    double density = 0.0;       // lb/ft3
    double viscosity = 0.0;     // lb/ft/h
    double conductivity = 0.0;  // BTU/h/ft/deg F
    double heatCapacity = 0.0;  // BTU/lb/deg F
};

// Texts of the case record: 255 characters and the terminator.
constexpr int kTextBufferSize = 256;

// A design value of at most this is taken as not given.
constexpr double kNotGiven = 1e-5;

// The most bays the geometry search tries before it gives up.
constexpr int kMostBays = 100;

// The share of the bay width that holds tubes (the bundle width).
constexpr double kBundleWidthFraction = 0.85;

// The phase in which one end of the tubes is rated, from its vapour mass
// fraction: all liquid at or below kAllLiquidFraction, all vapour at or above
// kAllVaporFraction, a two-phase mixture between (and for a fraction that is
// not a number).
constexpr double kAllLiquidFraction = 1e-5;
constexpr double kAllVaporFraction = 0.99999;
enum class EndPhase { kLiquid, kVapor, kTwoPhase };

inline EndPhase PhaseOf(double vaporFraction) {
    if (vaporFraction <= kAllLiquidFraction) return EndPhase::kLiquid;
    if (vaporFraction >= kAllVaporFraction) return EndPhase::kVapor;
    return EndPhase::kTwoPhase;
}

// Where the design overall coefficient comes from: the one given, the
// calculated one inside the window of limits, the window's midpoint, or none
// (the calculated one is not a number).
enum class DesignUBasis { kGiven, kCalculated, kMidpoint, kNone };

// The design values of an air-cooler item in the engine's units. A value that
// was not given is 0, except the overdesign factor, which is then 1.0.
struct DesignValues {
    double duty = 0.0;                 // BTU/h
    int numberOfBays = 0;
    double bayWidth = 0.0;             // ft
    int tubeRows = 0;
    double tubeLength = 0.0;           // ft
    double tubeOutsideDiameter = 0.0;  // in
    double tubeWallThickness = 0.0;    // in
    double bareTubeArea = 0.0;         // ft2
    double overdesignFactor = 0.0;
    double specifiedU = 0.0;           // BTU/h/ft2/deg F
    double uLowerLimit = 0.0;          // BTU/h/ft2/deg F
    double uUpperLimit = 0.0;          // BTU/h/ft2/deg F
    double correctionFactor = 0.0;
    double tubePitch = 0.0;            // in
    int finsPerInch = 0;               // per in
    double finThickness = 0.0;         // in
    double finHeight = 0.0;            // in
    double finEfficiency = 0.0;
    double aspectRatio = 0.0;
    double powerPerFan = 0.0;          // hp
    double tubeConductivity = 0.0;     // BTU/h/ft/deg F
};

// Everything one sizing is given, as the entry point reads it at the start of
// the call: the stream names, the design values, the hot stream at both ends,
// the design air temperatures, the message flag and the host's apply flag.
struct SizingInputs {
    char inletStreamName[kTextBufferSize] = {};
    char outletStreamName[kTextBufferSize] = {};
    DesignValues design;
    StreamState inlet;
    StreamState outlet;
    double airInletTemperature = 0.0;   // deg F
    double airOutletTemperature = 0.0;  // deg F
    int showMessages = 0;
    bool applyFlag = false;             // the host applies the item's own values
};

class CSizingExpert {
public:
    explicit CSizingExpert(int metric);
    ~CSizingExpert();

    // Stores every value unchanged and sets status to 1. A stream name that
    // does not fit 255 characters is cut at 255.
    void LoadInputs(const SizingInputs& given);

    // Runs the stages of one sizing (engine/src/sizing_driver.cpp).
    void RunSizing();

    // Message reporting: an error is listed and stops the run; a warning is
    // listed and leaves the status. Both are printed when showMessages is 1.
    void ReportError(const char* text);
    void ReportWarning(const char* text);

    // New copies of the message lists; the caller deletes them.
    CStrList* GetWarnings() const;
    CStrList* GetErrors() const;

    // The stages of a sizing, in the order RunSizing runs them, and the steps
    // of each that a caller may run on its own (a tool, a benchmark, a test
    // that sets up the fields a step reads). The helpers inside the steps are
    // private (at the end of the class).

    // --- Process data checks and temperature difference ---
    void CheckProcessData();
    void CheckMassBalance();
    void CheckTemperatures();
    void CheckOverdesignFactor();
    void CheckNumberOfBays();
    void ComputeTemperatureDifference();
    void CheckCorrectionFactor();

    // --- Geometry standardisation ---
    void StandardizeGeometry();
    void StandardizeTubeDiameter();
    void StandardizeTubePitch();
    void StandardizeFinsPerInch();
    void StandardizeFinThickness();
    void StandardizeBayWidth();
    void StandardizeTubeLength();
    void StandardizeTubeRows();
    void CheckSpecifiedU();

    // --- Fin geometry and property preparation ---
    void PrepareGeometryAndProperties();
    void ComputeAreaRatio();
    void ComputeFinClearance();
    void ComputeFinSpacing();
    void PrepareProcessProperties();
    void PrepareAirProperties();
    void ComputeAirFlow();

    // --- Thermal rating ---
    void RateDesign();
    void ComputeBundleGeometry();
    void ComputeAirSideCoefficient();
    void DefaultFinEfficiency();
    // Where the design coefficient for a calculated one comes from.
    DesignUBasis DesignUBasisOf(double calculated) const;
    // The phase in which the rating takes one end of the tubes: PhaseOf the
    // end's vapour flow over the bay's mean total flow.
    EndPhase PhaseAtEnd(const StreamState& end) const;
    // Tube-side Reynolds number Re = G d_i / mu of the rated candidate's mass
    // flux G (lb/h/ft2) on the inside diameter d_i (ft), for a viscosity mu
    // (lb/ft/h); at one end, with the vapour's viscosity at an all-vapour end
    // and the liquid's otherwise (a two-phase end is rated on its liquid).
    double TubeReynoldsOf(double viscosity) const;
    double TubeReynoldsAtEnd(const StreamState& end) const;
    // Air face mass velocity of the rated candidate, lb/h/ft2: one bay's air
    // flow over the face of its bundle (bundle width x tube length, ft).
    double FaceMassVelocity() const;
    static double Power(double x, int n);

    // The rating in stages, each computing what depends on one part of the
    // candidate, so that the geometry search computes a value once for all
    // the candidates that share it (engine/src/thermal_rating.cpp):
    //   ComputeTubesPerRow           the bay width
    //   AirSideAt                    the width and the working tube length
    //   ComputeTubeSideCoefficient   the width, the rows and the bay's flows
    //   RateWithAirSide              all of the candidate: everything else
    struct AirSide {
        double massVelocity;  // lb/h/ft2
        double reynolds;
        double nusselt;
        double coefficient;   // BTU/h/ft2/deg F
    };

    // --- Geometry search ---
    // What the enumeration of one bay count found: a candidate that fits (held
    // in the record), none (the record holds the last candidate), or nothing
    // to enumerate (an impractical combination, reported; nothing rated).
    enum class SearchOutcome { kFits, kNoFit, kImpractical };
    void SearchPasses();
    void DivideAmongBays();
    SearchOutcome SearchGeometry();
    double LengthBound(double workingLength, int direction) const;
    void CombineBays();

    // --- Aspect ratio and fans per bay ---
    void ComputeAspectRatioAndFans();

    // ---------------------------------------------------------------------
    // The fields are open: the entry hands the results back from them, the
    // tools report them, and the tests set up and read a stage through them.

    // Design values (inputs and reported results)
    double duty = 0.0;               // BTU/h; one bay's duty while the search runs
    int fansPerBay = 0;
    int numberOfBays = 0;
    double bayWidth = 0.0;           // ft
    int tubeRows = 0;
    double tubeLength = 0.0;         // ft; lengthFactor times the candidate's while it is rated
    double tubeOutsideDiameter = 0.0;  // in
    double tubeWallThickness = 0.0;    // in; reported unchanged
    double bareTubeArea = 0.0;       // ft2
    double overdesignFactor = 0.0;
    double designU = 0.0;            // BTU/h/ft2/deg F, bare-area basis
    double specifiedU = 0.0;         // BTU/h/ft2/deg F; kNotGiven or less: none given
    double calculatedU = 0.0;        // BTU/h/ft2/deg F
    double uLowerLimit = 0.0;        // BTU/h/ft2/deg F
    double uUpperLimit = 0.0;        // BTU/h/ft2/deg F
    double correctionFactor = 0.0;   // F of the mean temperature difference
    double tubePitch = 0.0;          // in
    int finsPerInch = 0;             // per in
    double finThickness = 0.0;       // in
    double finHeight = 0.0;          // in
    double aspectRatio = 0.0;        // tube length / bay width
    double powerPerFan = 0.0;        // hp; reported unchanged
    double tubeConductivity = 0.0;   // BTU/h/ft/deg F; reported unchanged
    double finEfficiency = 0.0;
    double lmtd = 0.0;               // deg F

    // Identification, messages and status
    char inletStreamName[kTextBufferSize] = {};
    char outletStreamName[kTextBufferSize] = {};
    int showMessages = 0;
    bool hostApplyFlag = false;      // the host's applyFlag at the start of the call
    CStrList errors;
    CStrList warnings;
    int status = 0;

    // Ten-digit value of pi used throughout the rating.
    static constexpr double pi = 3.141592654;

    // Process streams
    StreamState inlet;
    StreamState outlet;

    // Air
    AirState airInlet;
    AirState airOutlet;

    // Process values derived from the streams
    double inletLiquidPrandtl = 0.0;
    double inletVaporPrandtl = 0.0;
    double outletLiquidPrandtl = 0.0;
    double outletVaporPrandtl = 0.0;
    double inletTotalFlow = 0.0;     // lb/h
    double outletTotalFlow = 0.0;    // lb/h
    double processFlow = 0.0;        // lb/h; one bay's share while the search runs

    // Tube side
    double tubeMassFlux = 0.0;       // lb/h/ft2
    double tubeReynolds = 0.0;
    double tubeNusselt = 0.0;
    double tubeCoefficient = 0.0;    // BTU/h/ft2/deg F
    double liquidOnlyCoefficient = 0.0;
    double mixtureDensity = 0.0;     // lb/ft3
    double inletVaporFraction = 0.0;
    double outletVaporFraction = 0.0;
    double vaporFraction = 0.0;
    double inletTubeCoefficient = 0.0;
    double outletTubeCoefficient = 0.0;
    double meanTubeCoefficient = 0.0;

    // Air side
    double airInletPrandtl = 0.0;
    double airOutletPrandtl = 0.0;
    double airHeatCapacity = 0.0;    // BTU/lb/deg F
    double airFlow = 0.0;            // lb/h
    double tubeGap = 0.0;            // ft
    double airMassVelocity = 0.0;    // lb/h/ft2
    double airViscosity = 0.0;       // lb/ft/h
    double airReynolds = 0.0;
    double airPrandtl = 0.0;
    double airNusselt = 0.0;
    double airConductivity = 0.0;    // BTU/h/ft/deg F
    double airCoefficient = 0.0;     // BTU/h/ft2/deg F

    // Bundle and rating
    double tubeInsideDiameter = 0.0;  // in
    double totalTubeLength = 0.0;     // ft
    int tubesPerRow = 0;
    double areaRatio = 0.0;
    double insideArea = 0.0;          // ft2
    double finnedArea = 0.0;          // ft2
    double conductance = 0.0;         // BTU/h/deg F
    double correctedLmtd = 0.0;       // deg F
    double capacity = 0.0;            // BTU/h
    double capacityRatio = 0.0;
    double finClearance = 0.0;        // in
    double finPitch = 0.0;            // in
    double finSpacing = 0.0;          // in

    // Limits (set by the constructor, never changed)
    double minBayWidth = 0.0;         // ft
    double maxBayWidth = 0.0;         // ft
    double minTubeLength = 0.0;       // ft
    double maxTubeLength = 0.0;       // ft
    int minTubeRows = 0;
    int maxTubeRows = 0;
    double maxLengthRatio = 0.0;
    double minLengthRatio = 0.0;
    double bundleWidthFraction = 0.0;
    int lengthFactor = 0;

    // Standardised geometry, counts and saved totals
    double givenBayWidth = 0.0;       // ft
    double givenTubeLength = 0.0;     // ft
    int givenTubeRows = 0;
    int totalTubes = 0;
    int tubePasses = 0;
    int tubesPerPass = 0;
    double totalDuty = 0.0;           // BTU/h
    double totalProcessFlow = 0.0;    // lb/h
    double totalInletVaporFlow = 0.0;
    double totalOutletVaporFlow = 0.0;
    double totalInletLiquidFlow = 0.0;
    double totalOutletLiquidFlow = 0.0;

    // Factors of the rating's correlations that depend only on the fin
    // geometry and the mean properties, so are the same for every candidate
    // of a sizing, and the values each group was computed from (it is
    // computed again when one of them differs).
    double airPrandtlFactor = 0.0;            // Pr^(1/3) of the air (Briggs-Young)
    double finHeightFactor = 0.0;             // (finSpacing / finHeight)^0.2
    double finThicknessFactor = 0.0;          // (finSpacing / finThickness)^0.1134
    double inletLiquidPrandtlFactor = 0.0;    // Pr^0.4 of each phase at each end (Dittus-Boelter)
    double inletVaporPrandtlFactor = 0.0;
    double outletLiquidPrandtlFactor = 0.0;
    double outletVaporPrandtlFactor = 0.0;
    bool airSideFactorsPrepared = false;
    double airSideFactorsFrom[4] = {};        // airPrandtl, finSpacing, finHeight, finThickness
    bool tubeSideFactorsPrepared = false;
    double tubeSideFactorsFrom[4] = {};       // the four process Prandtl numbers, inlet first

    // Rating bookkeeping: how many candidates have been rated in this sizing
    // (by RateDesign or by the search's stages; the candidates that the
    // search shows by a bound cannot fit are counted, though not rated, and a
    // bay count left without a fit ends with its last candidate rated), and an
    // optional function called with the record after each
    // rating (for tools and tests that follow the search, which then rates
    // every candidate; null: none).
    using CandidateObserver = void (*)(const CSizingExpert& record, void* context);
    int ratedCandidates = 0;
    CandidateObserver candidateObserver = nullptr;
    void* candidateObserverContext = nullptr;

private:
    // The geometry search's steps (engine/src/geometry_search.cpp), which run
    // the rating in stages, and the tests of the tube-side correlations.
    friend struct GeometrySearchSteps;
    friend struct CSizingExpertTestAccess;

    // Process checks
    void SetCoefficientLimits();
    void ComputeLmtd();

    // Standardisation
    void StandardizeFinHeight();

    // Rating: the whole overall coefficient, and the stages of the rating
    void ComputeOverallCoefficient();
    void ComputeTubesPerRow();
    int TubesPerRowOf(double width) const;
    void ComputeBundleAreas();
    double TubeSurface(double diameter, double length) const;
    void PrepareAirSide();
    AirSide AirSideAt(double workingLength) const;
    void ComputeTubeSideCoefficient();
    void CombineFilmCoefficients();
    double ConductanceOf(double air, double tube, double finned, double inside) const;
    double DesignUOf(double calculated) const;
    double HighestDesignU() const;
    double WindowMidpoint() const;
    void ComputeCapacity();
    double CapacityOf(double u, double area) const;
    void RateWithAirSide(const AirSide& air);

    // The correlations' factors that are the same for every candidate of a
    // sizing, and the tube-side coefficients that take them.
    void PrepareAirSideFactors();
    void PrepareTubeSideFactors();
    double TubeSideCoefficientFromFactors(double liquidViscosity, double liquidDensity, double liquidConductivity,
                                          double liquidPrandtlFactor, double vaporViscosity, double vaporDensity,
                                          double vaporConductivity, double vaporPrandtlFactor, double vaporFlow);
    double SinglePhaseCoefficientFromFactor(double viscosity, double conductivity, double prandtlFactor);
    double TwoPhaseCoefficientFromFactor(double liquidViscosity, double liquidDensity, double liquidConductivity,
                                         double liquidPrandtlFactor, double vaporDensity, double vaporFractionIn);

    // The bay counts of the search
    bool SearchBays();
};
