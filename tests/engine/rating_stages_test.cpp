// The rating in stages: the geometry search computes the tubes per row and
// the air side once per width, the tube side once per width and row count,
// and the correlations' property and fin factors once per sizing. Each
// candidate it rates must end up, field for field and bit for bit, as a whole
// RateDesign of that candidate leaves it; and a rating after a change of the
// values the factors come from must use the new values.
#include "engine/sizing_expert.h"
#include "engine/rating_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Every field the rating writes, by name.
struct Field {
    const char* name;
    double value;
};

std::vector<Field> RatingFields(const CSizingExpert& r) {
    return {{"tubesPerRow", static_cast<double>(r.tubesPerRow)},
            {"totalTubeLength", r.totalTubeLength},
            {"insideArea", r.insideArea},
            {"finnedArea", r.finnedArea},
            {"bareTubeArea", r.bareTubeArea},
            {"tubeGap", r.tubeGap},
            {"airMassVelocity", r.airMassVelocity},
            {"airReynolds", r.airReynolds},
            {"airNusselt", r.airNusselt},
            {"airCoefficient", r.airCoefficient},
            {"finEfficiency", r.finEfficiency},
            {"totalTubes", static_cast<double>(r.totalTubes)},
            {"tubesPerPass", static_cast<double>(r.tubesPerPass)},
            {"tubeMassFlux", r.tubeMassFlux},
            {"vaporFraction", r.vaporFraction},
            {"tubeReynolds", r.tubeReynolds},
            {"tubeNusselt", r.tubeNusselt},
            {"liquidOnlyCoefficient", r.liquidOnlyCoefficient},
            {"mixtureDensity", r.mixtureDensity},
            {"tubeCoefficient", r.tubeCoefficient},
            {"inletTubeCoefficient", r.inletTubeCoefficient},
            {"outletTubeCoefficient", r.outletTubeCoefficient},
            {"meanTubeCoefficient", r.meanTubeCoefficient},
            {"conductance", r.conductance},
            {"calculatedU", r.calculatedU},
            {"designU", r.designU},
            {"capacity", r.capacity},
            {"capacityRatio", r.capacityRatio}};
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Rates a copy of each candidate the search rated as a whole, with its
// factors computed afresh, and counts the fields that differ.
struct Comparison {
    int candidates = 0;
    int differences = 0;
    std::string first;  // the first difference, for the failure message
};

void CompareWithWholeRating(const CSizingExpert& searched, void* context) {
    auto* comparison = static_cast<Comparison*>(context);
    ++comparison->candidates;
    CSizingExpert whole = searched;
    whole.candidateObserver = nullptr;
    whole.airSideFactorsPrepared = false;
    whole.tubeSideFactorsPrepared = false;
    whole.RateDesign();
    const std::vector<Field> expected = RatingFields(whole);
    const std::vector<Field> actual = RatingFields(searched);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        if (SameBits(actual[i].value, expected[i].value)) continue;
        if (comparison->differences++ == 0) {
            comparison->first = std::string(actual[i].name) + " of candidate " +
                                std::to_string(comparison->candidates) + ": " + std::to_string(actual[i].value) +
                                " instead of " + std::to_string(expected[i].value);
        }
    }
}

}  // namespace

// The fixture's partial condenser (5 % vapour at the inlet, liquid at the
// outlet) through the given/not-given combinations whose stages differ: the
// whole enumeration over several bay counts (the air side of a width shared by
// its rows, the tube side of a row count by its lengths), a given width, a
// given length with rows enumerated (one tabulated length for four row
// counts), given width and rows; then ends in other phases and a given fin
// efficiency, and an all-liquid stream through at least two whole
// enumerations: 4 rows x the working lengths floor(6.8 W) .. ceil(11.9 W) - 1
// (capped at 210) of the 58 widths W = 1.0 .. 29.5 ft, 4 x 2807 = 11228
// candidates each. Last a 60 ft width with the length cap raised to 1000:
// working lengths floor(408) .. ceil(714) - 1, 306 of them, more than the
// search tabulates the air side for, over two whole bay counts.
TEST(RatingStages, EverySearchedCandidateAsAWholeRating) {
    struct Case {
        const char* name;
        double width, length;
        int rows;
        double duty;
        double inletVapor, outletVapor;  // lb/h of the 100,000 lb/h
        double finEfficiency;
        int minimumCandidates;
        double maxTubeLength = 0.0;  // 0: the record's own
    };
    const Case kCases[] = {
        {"nothing given, three bays", 0, 0, 0, 1e8, 5000, 0, 0, 10000},
        {"width given", 10, 0, 0, 2e7, 5000, 0, 0, 50},
        {"length given", 0, 20, 0, 2e7, 5000, 0, 0, 50},
        {"width and rows given", 10, 0, 1, 2e7, 5000, 0, 0, 50},
        {"vapour in, two-phase out, fins 80 %", 0, 0, 0, 2e7, 100000, 50000, 0.8, 1000},
        {"all liquid, three bays", 0, 0, 0, 3e8, 0, 0, 0, 2 * 11228},
        {"306 lengths of a 60 ft width", 60, 0, 0, 3e8, 5000, 0, 0, 2 * 4 * 306, 1000.0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        CSizingExpert record(0);
        PrepareRatingRecord(record);
        record.givenBayWidth = c.width;
        record.givenTubeLength = c.length;
        record.givenTubeRows = c.rows;
        record.totalDuty = c.duty;
        record.totalInletVaporFlow = c.inletVapor;
        record.totalOutletVaporFlow = c.outletVapor;
        record.finEfficiency = c.finEfficiency;
        if (c.maxTubeLength > 0.0) record.maxTubeLength = c.maxTubeLength;
        Comparison comparison;
        record.candidateObserver = CompareWithWholeRating;
        record.candidateObserverContext = &comparison;

        record.SearchPasses();

        EXPECT_GE(comparison.candidates, c.minimumCandidates);
        EXPECT_EQ(comparison.candidates, record.ratedCandidates);
        EXPECT_EQ(comparison.differences, 0) << comparison.first;
    }
}

// The factors are kept only while the values they come from stay the same: a
// second rating after a change of the fin spacing, the air Prandtl number or
// a process Prandtl number gives what a fresh record with the new value gives.
TEST(RatingStages, FactorsFollowTheirValues) {
    struct Case {
        const char* name;
        void (*change)(CSizingExpert&);
    };
    const Case kCases[] = {
        {"fin spacing", [](CSizingExpert& r) { r.finSpacing *= 0.9; }},
        {"fin height", [](CSizingExpert& r) { r.finHeight = 0.5; }},
        {"fin thickness", [](CSizingExpert& r) { r.finThickness = 0.016; }},
        {"air Prandtl number", [](CSizingExpert& r) { r.airPrandtl *= 1.1; }},
        {"inlet liquid Prandtl number", [](CSizingExpert& r) { r.inletLiquidPrandtl *= 2.0; }},
        {"outlet liquid Prandtl number", [](CSizingExpert& r) { r.outletLiquidPrandtl *= 2.0; }},
        {"inlet vapour Prandtl number",
         [](CSizingExpert& r) {
             r.inletVaporPrandtl *= 2.0;
             r.inlet.vaporFlow = r.processFlow;  // the inlet all vapour, so its factor counts
         }},
        {"outlet vapour Prandtl number",
         [](CSizingExpert& r) {
             r.outletVaporPrandtl *= 2.0;
             r.outlet.vaporFlow = r.processFlow;
         }},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        CSizingExpert rated(0);
        PrepareRatingRecord(rated);
        rated.bayWidth = 10.0;
        rated.tubeRows = 4;
        rated.tubeLength = 60.0;
        CSizingExpert fresh = rated;
        rated.RateDesign();
        const double before = rated.capacityRatio;

        c.change(rated);
        rated.RateDesign();
        c.change(fresh);
        fresh.RateDesign();

        EXPECT_NE(rated.capacityRatio, before);
        EXPECT_TRUE(SameBits(rated.airNusselt, fresh.airNusselt));
        EXPECT_TRUE(SameBits(rated.meanTubeCoefficient, fresh.meanTubeCoefficient));
        EXPECT_TRUE(SameBits(rated.capacityRatio, fresh.capacityRatio));
    }
}
