// The search skips a bay count, a width, a row count or a run of lengths
// whose every candidate is shown by a bound not to fit. The skip must change
// nothing: over generated cases the finished record of a whole sizing is
// compared, field by field and bit by bit, with the record of the same sizing
// followed by an observer, which rates every candidate of every bay count.
#include "engine/loaded_case.h"
#include "engine/sizing_expert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Bitwise equality: a NaN equals the same NaN, and 0 differs from -0.
template <typename T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

#define FIELD(name) {#name, &CSizingExpert::name}

const std::pair<const char*, double CSizingExpert::*> kRealFields[] = {
    FIELD(duty), FIELD(bayWidth), FIELD(tubeLength), FIELD(tubeOutsideDiameter), FIELD(tubeWallThickness),
    FIELD(bareTubeArea), FIELD(overdesignFactor), FIELD(designU), FIELD(specifiedU), FIELD(calculatedU),
    FIELD(uLowerLimit), FIELD(uUpperLimit), FIELD(correctionFactor), FIELD(tubePitch), FIELD(finThickness),
    FIELD(finHeight), FIELD(aspectRatio), FIELD(powerPerFan), FIELD(tubeConductivity), FIELD(finEfficiency),
    FIELD(lmtd), FIELD(inletLiquidPrandtl), FIELD(inletVaporPrandtl), FIELD(outletLiquidPrandtl),
    FIELD(outletVaporPrandtl), FIELD(inletTotalFlow), FIELD(outletTotalFlow), FIELD(processFlow),
    FIELD(tubeMassFlux), FIELD(tubeReynolds), FIELD(tubeNusselt), FIELD(tubeCoefficient),
    FIELD(liquidOnlyCoefficient), FIELD(mixtureDensity), FIELD(inletVaporFraction), FIELD(outletVaporFraction),
    FIELD(vaporFraction), FIELD(inletTubeCoefficient), FIELD(outletTubeCoefficient), FIELD(meanTubeCoefficient),
    FIELD(airInletPrandtl), FIELD(airOutletPrandtl), FIELD(airHeatCapacity), FIELD(airFlow), FIELD(tubeGap),
    FIELD(airMassVelocity), FIELD(airViscosity), FIELD(airReynolds), FIELD(airPrandtl), FIELD(airNusselt),
    FIELD(airConductivity), FIELD(airCoefficient), FIELD(tubeInsideDiameter), FIELD(totalTubeLength),
    FIELD(areaRatio), FIELD(insideArea), FIELD(finnedArea), FIELD(conductance), FIELD(correctedLmtd),
    FIELD(capacity), FIELD(capacityRatio), FIELD(finClearance), FIELD(finPitch), FIELD(finSpacing),
    FIELD(minBayWidth), FIELD(maxBayWidth), FIELD(minTubeLength), FIELD(maxTubeLength), FIELD(maxLengthRatio),
    FIELD(minLengthRatio), FIELD(bundleWidthFraction), FIELD(givenBayWidth), FIELD(givenTubeLength),
    FIELD(totalDuty), FIELD(totalProcessFlow), FIELD(totalInletVaporFlow), FIELD(totalOutletVaporFlow),
    FIELD(totalInletLiquidFlow), FIELD(totalOutletLiquidFlow), FIELD(airPrandtlFactor), FIELD(finHeightFactor),
    FIELD(finThicknessFactor), FIELD(inletLiquidPrandtlFactor), FIELD(inletVaporPrandtlFactor),
    FIELD(outletLiquidPrandtlFactor), FIELD(outletVaporPrandtlFactor),
};

const std::pair<const char*, int CSizingExpert::*> kCountFields[] = {
    FIELD(fansPerBay), FIELD(numberOfBays), FIELD(tubeRows), FIELD(finsPerInch), FIELD(showMessages),
    FIELD(status), FIELD(tubesPerRow), FIELD(minTubeRows), FIELD(maxTubeRows), FIELD(lengthFactor),
    FIELD(givenTubeRows), FIELD(totalTubes), FIELD(tubePasses), FIELD(tubesPerPass), FIELD(ratedCandidates),
};

const std::pair<const char*, bool CSizingExpert::*> kFlagFields[] = {
    FIELD(hostApplyFlag), FIELD(airSideFactorsPrepared), FIELD(tubeSideFactorsPrepared),
};

const std::pair<const char*, StreamState CSizingExpert::*> kStreamFields[] = {FIELD(inlet), FIELD(outlet)};
const std::pair<const char*, AirState CSizingExpert::*> kAirFields[] = {FIELD(airInlet), FIELD(airOutlet)};

#undef FIELD

// The names of the fields in which the two records differ.
std::vector<std::string> Differences(const CSizingExpert& a, const CSizingExpert& b) {
    std::vector<std::string> differ;
    for (const auto& [name, field] : kRealFields)
        if (!SameBits(a.*field, b.*field)) differ.push_back(name);
    for (const auto& [name, field] : kCountFields)
        if (a.*field != b.*field) differ.push_back(name);
    for (const auto& [name, field] : kFlagFields)
        if (a.*field != b.*field) differ.push_back(name);
    for (const auto& [name, field] : kStreamFields)
        if (!SameBits(a.*field, b.*field)) differ.push_back(name);
    for (const auto& [name, field] : kAirFields)
        if (!SameBits(a.*field, b.*field)) differ.push_back(name);
    if (!SameBits(a.airSideFactorsFrom, b.airSideFactorsFrom)) differ.push_back("airSideFactorsFrom");
    if (!SameBits(a.tubeSideFactorsFrom, b.tubeSideFactorsFrom)) differ.push_back("tubeSideFactorsFrom");
    if (std::strcmp(a.inletStreamName, b.inletStreamName) != 0) differ.push_back("inletStreamName");
    if (std::strcmp(a.outletStreamName, b.outletStreamName) != 0) differ.push_back("outletStreamName");
    if (TextsOf(a.errors) != TextsOf(b.errors)) differ.push_back("errors");
    if (TextsOf(a.warnings) != TextsOf(b.warnings)) differ.push_back("warnings");
    return differ;
}

void CountRating(const CSizingExpert&, void* context) { ++*static_cast<long long*>(context); }

// Runs the sizing with every rating shown to the observer, so that every
// candidate is rated; the observer is detached after it.
void RunFollowed(CSizingExpert& record, CSizingExpert::CandidateObserver observer, void* context) {
    record.candidateObserver = observer;
    record.candidateObserverContext = context;
    record.RunSizing();
    record.candidateObserver = nullptr;
    record.candidateObserverContext = nullptr;
}

// A generated case: a duty from 1e4 to 1e12 BTU/h (one bay to no fit within
// the bay limit), each of width, length and rows given or not, a given or a
// calculated coefficient (the window limits drawn are replaced by the process
// checks' 10 to 1000, so every calculated coefficient meets the same window),
// an overdesign factor from 0.9 to 1.6, liquid, two-phase or vapour ends (one
// in eight at a vapour fraction within rounding of the all-liquid threshold,
// where the bay's share can change the regime), and English or metric limits.
struct Generated {
    CaseInputs in;
    int metric = 0;
};

Generated Generate(std::mt19937& random) {
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const auto chance = [&](double p) { return unit(random) < p; };
    Generated g;
    CaseInputs& in = g.in;
    in.design.duty = std::pow(10.0, 4.0 + 8.0 * unit(random));
    // Widths on the half-foot steps of the enumeration or anywhere between.
    if (chance(0.4)) {
        in.design.bayWidth = chance(0.5) ? 0.5 * std::floor(2.0 + 56.0 * unit(random)) : 1.0 + 29.0 * unit(random);
    }
    if (chance(0.4)) {
        in.design.tubeLength = chance(0.5) ? std::floor(6.0 + 80.0 * unit(random)) : 4.0 + 90.0 * unit(random);
    }
    if (chance(0.4)) in.design.tubeRows = 1 + static_cast<int>(8.0 * unit(random));
    if (chance(0.3)) in.design.specifiedU = 2.0 + 150.0 * unit(random);
    if (chance(0.4)) {
        in.design.uLowerLimit = 1.0 + 40.0 * unit(random);
        in.design.uUpperLimit = in.design.uLowerLimit + 200.0 * unit(random);
    }
    in.design.overdesignFactor = chance(0.5) ? 1.0 : 0.9 + 0.7 * unit(random);
    if (chance(0.3)) in.design.tubeOutsideDiameter = chance(0.5) ? 0.75 : 1.25;
    const double flow = 1000.0 + 2e5 * unit(random);
    in.inlet = LiquidEnd(flow, 300.0);
    in.outlet = LiquidEnd(flow, 150.0);
    const double phase = unit(random);
    double vaporFraction = 0.0;
    if (phase < 0.125) vaporFraction = 1e-5 * (1.0 + 4e-16 * (unit(random) - 0.5));
    else if (phase < 0.3) vaporFraction = unit(random);
    else if (phase < 0.4) vaporFraction = 1.0;
    in.inlet.vaporFlow = flow * vaporFraction;
    in.inlet.liquidFlow = flow - in.inlet.vaporFlow;
    in.inlet.vaporDensity = 0.3;
    in.inlet.vaporViscosity = 0.03;
    in.inlet.vaporConductivity = 0.015;
    in.inlet.vaporHeatCapacity = 0.45;
    g.metric = chance(0.2) ? 1 : 0;
    return g;
}

std::string Describe(const Generated& g) {
    const DesignValues& d = g.in.design;
    std::ostringstream text;
    text.precision(17);
    text << "duty " << d.duty << ", width " << d.bayWidth << ", length " << d.tubeLength << ", rows " << d.tubeRows
         << ", U " << d.specifiedU << " [" << d.uLowerLimit << ", " << d.uUpperLimit << "], overdesign "
         << d.overdesignFactor << ", diameter " << d.tubeOutsideDiameter << ", inlet vapour " << g.in.inlet.vaporFlow
         << " of " << g.in.inlet.vaporFlow + g.in.inlet.liquidFlow << ", metric " << g.metric;
    return text.str();
}

// Sizes the case twice, pruned and followed, and expects the same record;
// the followed record is handed back.
void ExpectSameRecordPrunedAndFollowed(const Generated& g, CSizingExpert& followed) {
    SCOPED_TRACE(Describe(g));
    CSizingExpert pruned(g.metric);
    Load(pruned, g.in);
    pruned.RunSizing();

    Load(followed, g.in);
    long long ratings = 0;
    RunFollowed(followed, CountRating, &ratings);

    EXPECT_EQ(Differences(pruned, followed), std::vector<std::string>{});
    EXPECT_EQ(followed.ratedCandidates, ratings);  // the followed search rated every one it counted
}

TEST(PrunedSearch, SameRecordAsTheSearchThatRatesEveryCandidate) {
    constexpr int kCases = 300;
    std::mt19937 random(20261222u);
    int sized = 0;
    int severalBays = 0;
    int noDesign = 0;
    for (int i = 0; i < kCases; ++i) {
        const Generated g = Generate(random);
        CSizingExpert followed(g.metric);
        ExpectSameRecordPrunedAndFollowed(g, followed);
        if (followed.status == 1) ++sized;
        if (followed.status == 1 && followed.numberOfBays > 1) ++severalBays;
        if (followed.numberOfBays == kMostBays && followed.status == 0) ++noDesign;
    }
    // The generated set reaches the paths that skip: designs of several
    // bays, and searches that find nothing within the bay limit.
    EXPECT_GT(sized, kCases / 4);
    EXPECT_GT(severalBays, kCases / 10);
    EXPECT_GT(noDesign, kCases / 20);
}

// True when the pruned sizing of the case at the duty (BTU/h) fits.
bool FitsAtDuty(Generated g, double duty) {
    g.in.design.duty = duty;
    CSizingExpert record(g.metric);
    Load(record, g.in);
    record.RunSizing();
    return record.status == 1;
}

// The duty at which the case stops fitting, as two neighbouring doubles: the
// largest found that fits and the smallest that does not (bisection, in
// ratios while they are far apart). False when the case does not fit at the
// lowest duty or still fits at the highest.
bool DutyEdge(const Generated& g, double& fits, double& fails) {
    fits = 1e4;
    fails = 1e15;
    if (!FitsAtDuty(g, fits) || FitsAtDuty(g, fails)) return false;
    for (;;) {
        const double middle = fails / fits > 1.5 ? std::sqrt(fits * fails) : fits + (fails - fits) / 2.0;
        if (middle <= fits || middle >= fails) return true;
        (FitsAtDuty(g, middle) ? fits : fails) = middle;
    }
}

// The duties where the bounds are nearest the ratios: at the edge of the bay
// limit (or of whatever first stops the case fitting), the last duty that
// fits and the first that does not, and a duty from 45 to 100 per cent of
// the edge, whose fit lies at about 50 to 100 bays.
TEST(PrunedSearch, SameRecordAtTheEdgeOfTheBayLimit) {
    constexpr int kCases = 24;
    std::mt19937 random(20261225u);
    std::uniform_real_distribution<double> share(0.45, 1.0);
    int fitsAtFiftyOrMore = 0;
    int failsAtTheLimit = 0;
    for (int i = 0; i < kCases; ++i) {
        Generated g = Generate(random);
        double fits = 0.0;
        double fails = 0.0;
        if (!DutyEdge(g, fits, fails)) continue;
        for (const double duty : {fits, fails, fits * share(random)}) {
            g.in.design.duty = duty;
            CSizingExpert followed(g.metric);
            ExpectSameRecordPrunedAndFollowed(g, followed);
            if (followed.status == 1 && followed.numberOfBays >= 50) ++fitsAtFiftyOrMore;
            if (followed.status == 0 && followed.numberOfBays == kMostBays &&
                TextsOf(followed.errors) == OneOrNone("No practical air cooler design was found with up to 100 bays"))
                ++failsAtTheLimit;
        }
    }
    EXPECT_GT(fitsAtFiftyOrMore, kCases / 2);
    EXPECT_GT(failsAtTheLimit, kCases / 3);
}

// Each rating's capacity ratio and calculated coefficient, in the order rated.
struct Ratings {
    std::vector<double> ratio;
    std::vector<double> calculatedU;
};

void RecordRating(const CSizingExpert& record, void* context) {
    auto& ratings = *static_cast<Ratings*>(context);
    ratings.ratio.push_back(record.capacityRatio);
    ratings.calculatedU.push_back(record.calculatedU);
}

// Bounds as tight as they get: width, length and rows given, so that each bay
// count has one candidate and the bound's area is that candidate's area. The
// overdesign factor is set to the very ratio that candidate reaches with two
// bays (from a first sizing that follows every rating, with a factor no bay
// count reaches), so the sizing must end at two bays: the ratio rises with the
// bay count, the duty of a bay falling faster than its coefficient. A bound
// that fell below a candidate's ratio by one ulp, or that left out the
// window's upper limit, would skip the second bay count and end at three.
//   - given U: the bound's coefficient is the candidate's, so bound and ratio
//     are equal to the bit (a skip needs the bound strictly below the factor);
//   - calculated U above the midpoint of the window 10 to 1000 BTU/h/ft2/deg F
//     (a heavy flow of a well-conducting liquid), so that only the window's
//     upper limit bounds it.
struct TightCase {
    const char* name;
    double specifiedU;           // BTU/h/ft2/deg F; 0: calculated
    double liquidConductivity;   // BTU/h/ft/deg F
    double flow;                 // lb/h
};
const TightCase kTightCases[] = {
    {"given U", 60.0, 0.08, 1.0e5},
    {"calculated U above the window's midpoint", 0.0, 0.4, 2.0e6},
};

TEST(PrunedSearch, SameRecordWhenTheBoundEqualsTheRatio) {
    constexpr double kWindowMidpoint = (10.0 + 1000.0) / 2.0;  // BTU/h/ft2/deg F
    for (const TightCase& c : kTightCases) {
        SCOPED_TRACE(c.name);
        CaseInputs in;
        in.design.bayWidth = 10.0;
        in.design.tubeLength = 30.0;
        in.design.tubeRows = 4;
        in.design.specifiedU = c.specifiedU;
        in.inlet = LiquidEnd(c.flow, 300.0);
        in.outlet = LiquidEnd(c.flow, 150.0);
        in.inlet.liquidConductivity = in.outlet.liquidConductivity = c.liquidConductivity;
        in.design.duty = c.flow * 0.5 * 150.0;  // lb/h x BTU/lb/deg F x deg F
        in.design.overdesignFactor = 1e9;

        CSizingExpert first(0);
        Load(first, in);
        Ratings ratings;
        RunFollowed(first, RecordRating, &ratings);
        ASSERT_GE(ratings.ratio.size(), 2u);
        if (c.specifiedU == 0.0) {
            ASSERT_GT(ratings.calculatedU[1], kWindowMidpoint);
            ASSERT_LE(ratings.calculatedU[1], 1000.0);
        }

        in.design.overdesignFactor = ratings.ratio[1];
        CSizingExpert pruned(0);
        Load(pruned, in);
        pruned.RunSizing();
        CSizingExpert followed(0);
        Load(followed, in);
        long long count = 0;
        RunFollowed(followed, CountRating, &count);

        EXPECT_EQ(followed.status, 1);
        EXPECT_EQ(followed.numberOfBays, 2);
        EXPECT_EQ(Differences(pruned, followed), std::vector<std::string>{});
    }
}

// The highest capacity ratio rated at each bay count.
struct HighestRatios {
    double ofBays[kMostBays + 1] = {};
};

void RecordHighestRatio(const CSizingExpert& record, void* context) {
    double& highest = static_cast<HighestRatios*>(context)->ofBays[record.numberOfBays];
    if (record.capacityRatio > highest) highest = record.capacityRatio;
}

// The same for the bounds of widths, row counts and runs of lengths: the
// overdesign factor is set to the highest ratio of any candidate of 60 bays,
// so that the sizing must end at 60 bays on that candidate (the ratio rises
// with the bay count). A bound one ulp below the ratio would skip the
// candidate and end at 61.
//   - given U, nothing of the geometry given: the bound of a run of lengths
//     ending at that candidate is its ratio to the bit;
//   - calculated U (inside the window: a well-conducting liquid and a large
//     air flow), the tube length given: each width and row count holds one
//     candidate, whose bound is its own coefficient scaled from the plan's bay
//     count, within the margin of the ratio;
//   - calculated U, nothing given: the bounds of the runs of lengths.
struct EdgeCandidateCase {
    const char* name;
    double specifiedU;  // BTU/h/ft2/deg F; 0: calculated
    double tubeLength;  // ft; 0: enumerated
};
const EdgeCandidateCase kEdgeCandidateCases[] = {
    {"given U, nothing given", 60.0, 0.0},
    {"calculated U, length given", 0.0, 30.0},
    {"calculated U, nothing given", 0.0, 0.0},
};

TEST(PrunedSearch, SameRecordWhenTheFactorIsTheBestRatioOfABayCount) {
    constexpr int kBays = 60;
    for (const EdgeCandidateCase& c : kEdgeCandidateCases) {
        SCOPED_TRACE(c.name);
        Generated g;
        g.in.design.specifiedU = c.specifiedU;
        g.in.design.tubeLength = c.tubeLength;
        g.in.design.duty = 5.0e8;  // BTU/h
        g.in.inlet = LiquidEnd(1.0e6, 300.0);
        g.in.outlet = LiquidEnd(1.0e6, 150.0);
        g.in.inlet.liquidConductivity = g.in.outlet.liquidConductivity = 0.4;
        g.in.airOutletTemperature = 105.0;
        g.in.design.overdesignFactor = 1e9;

        CSizingExpert first(0);
        Load(first, g.in);
        HighestRatios highest;
        RunFollowed(first, RecordHighestRatio, &highest);
        ASSERT_GT(highest.ofBays[kBays], highest.ofBays[kBays - 1]);

        g.in.design.overdesignFactor = highest.ofBays[kBays];
        CSizingExpert followed(0);
        ExpectSameRecordPrunedAndFollowed(g, followed);
        EXPECT_EQ(followed.status, 1);
        EXPECT_EQ(followed.numberOfBays, kBays);
    }
}

}  // namespace
