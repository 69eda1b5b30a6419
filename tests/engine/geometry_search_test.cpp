// The geometry search: the order in which the candidates are tried for each
// combination of given values, the length bounds, the limits of the
// enumeration, the bay count, the recombined totals, and the ends of a search
// that finds no design.
//
// Most cases give the overall coefficient (50 BTU/h/ft2/degF) and a corrected
// mean temperature difference of 50 degF, so a candidate's capacity is
// 2500 x its bare area, and its bare area with 1 in tubes is
//     A = pi/12 x rows x tubesPerRow x workingLength ft2,
//     tubesPerRow = ceil(bayWidth x 12 x 0.85 / 2.375) = ceil(4.2947 x bayWidth).
// A candidate fits when 2500 A >= duty, i.e. rows x tubesPerRow x workingLength
// >= duty / 2500 x 12 / pi. Tubes per row: 5 at 1.0 ft, 7 at 1.5, 9 at 2.0,
// 11 at 2.5, 37 at 8.5, 39 at 9.0, 43 at 10.0.
#include "casefile/list_texts.h"
#include "engine/sizing_expert.h"
#include "engine/rating_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace {

struct Candidate {
    double bayWidth;      // ft
    int tubeRows;
    double tubeLength;    // ft, working length while rated
};

bool operator==(const Candidate& a, const Candidate& b) {
    return a.bayWidth == b.bayWidth && a.tubeRows == b.tubeRows && a.tubeLength == b.tubeLength;
}

std::ostream& operator<<(std::ostream& out, const Candidate& c) {
    return out << "{" << c.bayWidth << " ft, " << c.tubeRows << " rows, " << c.tubeLength << "}";
}

// Every candidate rated, in order, with the bay count and status it was rated at.
struct Trace {
    std::vector<Candidate> candidates;
    std::vector<int> bays;
};

void Record(const CSizingExpert& record, void* context) {
    auto* trace = static_cast<Trace*>(context);
    trace->candidates.push_back({record.bayWidth, record.tubeRows, record.tubeLength});
    trace->bays.push_back(record.numberOfBays);
}

// The fixture record with the given geometry and duty, the coefficient given
// as 50 and the corrected temperature difference 50 degF, traced.
void PrepareSearch(CSizingExpert& record, Trace& trace, double width, double length, int rows, double duty) {
    PrepareRatingRecord(record);
    record.givenBayWidth = width;
    record.givenTubeLength = length;
    record.givenTubeRows = rows;
    record.totalDuty = duty;
    record.duty = duty;
    record.specifiedU = 50.0;
    record.correctedLmtd = 50.0;
    record.candidateObserver = Record;
    record.candidateObserverContext = &trace;
}

using casefile::TextsOf;

const char* const kImpractical =
    "The specified combination of bay width, tube length, and number of rows is impractical";
const char* const kNoCapacity = "The capacity of the air cooler could not be computed from the given process data";
const char* const kNoDesign = "No practical air cooler design was found with up to 100 bays";
const char* const kNoDuty = "The duty must be greater than zero to size an air cooler";

}  // namespace

// The eight combinations of given (W width, L length, R rows) and not-given
// values, and two values at exactly 1e-5 that count as not given. Expected
// first candidates follow the enumeration order; accepted designs and counts
// are worked out with the fit rule of the file comment (need N = duty/2500 x 12/pi):
//  none, 250000:   N 381.97. 1.0 ft: at most 4x5x11 = 220. 1.5 ft (lengths 10..17):
//                  3 rows at most 3x7x17 = 357; 4 rows 28 x 14 = 392 (13: 364).
//                  1.5 ft, 4 rows, 7.0 ft; 24 + 3 x 8 + 5 = 53 ratings.
//  W 10, 4e6:      N 6111.5. 1 row at most 43x118 = 5074; 2 rows 86 x 72 = 6192
//                  (71: 6106). 10 ft, 2 rows, 36 ft; 51 + 5 = 56 ratings.
//  L 20, 1e6:      N 1527.9, working length 40: rows x tubes >= 38.2; 1.0, 1.5, 2.0 ft
//                  at most 4x5, 4x7, 4x9; 2.5 ft: 3x11 = 33 no, 4x11 = 44.
//                  2.5 ft, 4 rows; 3 x 4 + 4 = 16 ratings.
//  R 3, 500000:    N 763.94: tubes x length >= 254.6. 1.0 ft 5x11, 1.5 ft 7x17,
//                  2.0 ft (13..23) 9x23 = 207; 2.5 ft (17..29) 11 x 24 = 264 (23: 253).
//                  2.5 ft, 12 ft; 6 + 8 + 11 + 8 = 33 ratings.
//  W 10, L 20, 2e6: N 3055.8; 43 x 40 = 1720 a row: 2 rows. 2 ratings.
//  W 10, R 1, 2e6: 43 x length >= 3055.8: length 72 (71: 3053). 68..72, 5 ratings.
//  L 20, R 2, 2e6: 2 x tubes x 40 >= 3055.8: tubes >= 38.2, first at 9.0 ft (39;
//                  8.5 ft has 37). Widths 1.0 .. 9.0, 17 ratings.
//  all, 1e6:       N 1527.9 <= 2 x 43 x 40 = 3440: the given geometry, 1 rating.
TEST(GeometrySearch, OrderOfTheEightCombinations) {
    struct Case {
        const char* given;
        double width, length;
        int rows;
        double duty;
        std::vector<Candidate> first;
        Candidate accepted;  // tube length in ft
        int ratings;
    };
    const Case kCases[] = {
        {"none", 0, 0, 0, 250000, {{1.0, 1, 6}, {1.0, 1, 7}, {1.0, 1, 8}}, {1.5, 4, 7.0}, 53},
        {"W", 10, 0, 0, 4e6, {{10, 1, 68}, {10, 1, 69}, {10, 1, 70}}, {10, 2, 36.0}, 56},
        {"L", 0, 20, 0, 1e6, {{1.0, 1, 40}, {1.0, 2, 40}, {1.0, 3, 40}, {1.0, 4, 40}, {1.5, 1, 40}},
         {2.5, 4, 20.0}, 16},
        {"R", 0, 0, 3, 500000, {{1.0, 3, 6}, {1.0, 3, 7}, {1.0, 3, 8}}, {2.5, 3, 12.0}, 33},
        {"W and L", 10, 20, 0, 2e6, {{10, 1, 40}, {10, 2, 40}}, {10, 2, 20.0}, 2},
        {"W and R", 10, 0, 1, 2e6, {{10, 1, 68}, {10, 1, 69}, {10, 1, 70}}, {10, 1, 36.0}, 5},
        {"L and R", 0, 20, 2, 2e6, {{1.0, 2, 40}, {1.5, 2, 40}, {2.0, 2, 40}}, {9.0, 2, 20.0}, 17},
        {"W, L and R", 10, 20, 2, 1e6, {{10, 2, 40}}, {10, 2, 20.0}, 1},
        // 1e-5 ft of width is not given: as "L and R"; 0.5e-5 ft of tube is a
        // working length of 1e-5, not given: as "W and R".
        {"width 1e-5 and L and R", 1e-5, 20, 2, 2e6, {{1.0, 2, 40}}, {9.0, 2, 20.0}, 17},
        {"W and length 1e-5 and R", 10, 0.5e-5, 1, 2e6, {{10, 1, 68}}, {10, 1, 36.0}, 5},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.given);
        CSizingExpert record(0);
        Trace trace;
        PrepareSearch(record, trace, c.width, c.length, c.rows, c.duty);
        record.SearchPasses();

        ASSERT_GE(trace.candidates.size(), c.first.size());
        for (std::size_t i = 0; i < c.first.size(); ++i) EXPECT_EQ(trace.candidates[i], c.first[i]) << i;
        EXPECT_EQ(record.ratedCandidates, c.ratings);
        EXPECT_EQ(record.status, 1);
        EXPECT_EQ(record.numberOfBays, 1);
        EXPECT_EQ(record.tubePasses, 1);
        EXPECT_EQ((Candidate{record.bayWidth, record.tubeRows, record.tubeLength}), c.accepted);
        EXPECT_EQ(record.errors.GetCount(), 0);
    }
}

// Bounds of the working length for a width: floor of 4 x W x 0.85 x 2 and
// ceiling of 7 x W x 0.85 x 2, capped at maxTubeLength (210 ft; 7 x 29.52 =
// 206.64 ft in a metric project):
//   1.0 ft: 6.8 -> 6, 11.9 -> 12     10.0 ft: 68, 119
//   29.5 ft: 200.6 -> 200, 351.05 -> 352, capped 210 (metric 206.64)
//   30.0 ft (a given width): 204, capped 210
TEST(GeometrySearch, LengthBounds) {
    struct Case { int metric; double width; double lower; double upper; };
    const Case kCases[] = {
        {0, 1.0, 6, 12}, {0, 10.0, 68, 119}, {0, 29.5, 200, 210}, {0, 30.0, 204, 210},
        {1, 29.5, 200, 7.0 * 29.52},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.width);
        const CSizingExpert record(c.metric);
        EXPECT_EQ(record.LengthBound(4.0 * c.width * 0.85 * 2, 0), c.lower);
        EXPECT_EQ(record.LengthBound(7.0 * c.width * 0.85 * 2, 1), c.upper);
    }
    // The bound is held in single precision: 2^24 + 1 has no float and reads
    // back as 2^24 (when the cap is out of the way).
    CSizingExpert uncapped(0);
    uncapped.maxTubeLength = 1e9;
    EXPECT_EQ(uncapped.LengthBound(16777217.0, 0), 16777216.0);
    EXPECT_EQ(uncapped.LengthBound(6.2, 1), 7.0);
}

// One bay count with a duty nothing can carry runs the whole enumeration:
// widths 1.0 .. 29.5 ft (58, never the 30.0 or 29.52 ft limit), rows 1 .. 4,
// and working lengths below the capped upper bound: at most 209 (104 ft 6 in),
// or 206 (103 ft) with the metric cap 206.64. It ends without a fit, the
// status as it was, and the last candidate in the record, its length still a
// working length.
TEST(GeometrySearch, EnumerationLimits) {
    struct Case { int metric; double longest; };
    const Case kCases[] = {{0, 209.0}, {1, 206.0}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.metric);
        CSizingExpert record(c.metric);
        Trace trace;
        PrepareSearch(record, trace, 0, 0, 0, 1e15);
        record.numberOfBays = 1;
        record.DivideAmongBays();
        const int statusBefore = record.status;
        EXPECT_EQ(record.SearchGeometry(), CSizingExpert::SearchOutcome::kNoFit);

        std::vector<double> widths;
        double longest = 0.0;
        int mostRows = 0;
        for (const Candidate& t : trace.candidates) {
            if (widths.empty() || widths.back() != t.bayWidth) widths.push_back(t.bayWidth);
            longest = std::max(longest, t.tubeLength);
            mostRows = std::max(mostRows, t.tubeRows);
        }
        ASSERT_EQ(widths.size(), 58u);
        EXPECT_EQ(widths.front(), 1.0);
        EXPECT_EQ(widths.back(), 29.5);
        EXPECT_EQ(longest, c.longest);
        EXPECT_EQ(mostRows, 4);
        EXPECT_EQ(record.status, statusBefore);  // a search without a fit reports nothing itself
        EXPECT_EQ((Candidate{record.bayWidth, record.tubeRows, record.tubeLength}),
                  (Candidate{29.5, 4, c.longest}));
        EXPECT_EQ(record.errors.GetCount(), 0);
    }
}

// A given geometry of 10 ft, 20 ft, 2 rows: one bay has 2 x 43 x 40 x pi/12 =
// 900.5898942 ft2 and carries 2500 x 900.59 = 2.2515e6 BTU/h. For 6e6 BTU/h
// the share of one bay is 6e6, 3e6, then 2e6 (ratios 0.375, 0.75, 1.126): three
// bays, one rating each. The whole cooler then has 3 x 900.59 = 2701.77 ft2.
TEST(GeometrySearch, GivenGeometryNeedsThreeBays) {
    CSizingExpert record(0);
    Trace trace;
    PrepareSearch(record, trace, 10, 20, 2, 6e6);
    record.SearchPasses();

    EXPECT_EQ(trace.bays, (std::vector<int>{1, 2, 3}));
    for (const Candidate& t : trace.candidates) EXPECT_EQ(t, (Candidate{10, 2, 40}));
    EXPECT_EQ(record.status, 1);
    EXPECT_EQ(record.numberOfBays, 3);
    EXPECT_EQ(record.tubeLength, 20.0);
    EXPECT_DOUBLE_EQ(record.duty, 2e6);
    EXPECT_DOUBLE_EQ(record.processFlow, 100000.0 / 3.0);
    EXPECT_NEAR(record.capacityRatio, 2500.0 * 900.5898942 / 2e6, 1e-9);
    EXPECT_TRUE(record.errors.GetCount() == 0 && record.warnings.GetCount() == 0);

    record.CombineBays();
    EXPECT_DOUBLE_EQ(record.duty, 6e6);
    EXPECT_NEAR(record.bareTubeArea, 3.0 * 900.5898942, 1e-6);
}

// CombineBays multiplies the one-bay values by the bay count and recomputes the
// air flow for the whole duty: 4 bays of 1.5e6 BTU/h make 6e6 BTU/h and
// 6e6 / 0.24064 / (150 - 90) = 415558.51 lb/h of air.
TEST(GeometrySearch, CombineBaysTotals) {
    CSizingExpert record(0);
    PrepareRatingRecord(record);
    record.numberOfBays = 4;
    record.duty = 1.5e6;
    record.processFlow = 25000.0;
    record.inlet.vaporFlow = 1250.0;
    record.outlet.vaporFlow = 0.0;
    record.inlet.liquidFlow = 23750.0;
    record.outlet.liquidFlow = 25000.0;
    record.bareTubeArea = 900.0;
    record.capacityRatio = 1.2;

    record.CombineBays();
    EXPECT_EQ(record.duty, 6e6);
    EXPECT_NEAR(record.airFlow, 415558.51063830, 1e-6);
    EXPECT_EQ(record.processFlow, 100000.0);
    EXPECT_EQ(record.inlet.vaporFlow, 5000.0);
    EXPECT_EQ(record.outlet.vaporFlow, 0.0);
    EXPECT_EQ(record.inlet.liquidFlow, 95000.0);
    EXPECT_EQ(record.outlet.liquidFlow, 100000.0);
    EXPECT_EQ(record.bareTubeArea, 3600.0);
    EXPECT_EQ(record.capacityRatio, 1.2);  // stays a value of one bay
}

// DivideAmongBays gives one bay its share of the saved totals and the air flow
// for that share: 3 bays of the fixture, 5e6/3 BTU/h and
// 5e6/3 / 0.24064 / 60 = 115432.91962175 lb/h of air.
TEST(GeometrySearch, DivideAmongBays) {
    CSizingExpert record(0);
    PrepareRatingRecord(record);
    record.numberOfBays = 3;
    record.DivideAmongBays();
    EXPECT_EQ(record.duty, 5e6 / 3.0);
    EXPECT_NEAR(record.airFlow, 115432.91962175, 1e-6);
    EXPECT_EQ(record.processFlow, 100000.0 / 3.0);
    EXPECT_EQ(record.inlet.vaporFlow, 5000.0 / 3.0);
    EXPECT_EQ(record.inlet.liquidFlow, 95000.0 / 3.0);
    EXPECT_EQ(record.outlet.liquidFlow, 100000.0 / 3.0);
}

// A search that ends without a design reports why, leaves the status at 0 and
// the tube length in feet again (the given one, or what the last candidate
// had), and ends: after one rating per bay count up to 100 for a given
// geometry that can never carry the duty (10 ft, 20 ft, 2 rows carry at most
// 100 x 2.2515e6 = 2.25e8 BTU/h); at once for an impractical combination,
// which rates nothing; after the first bay count when the capacity ratio is
// not a number (a negative viscosity and no given coefficient).
TEST(GeometrySearch, SearchWithoutADesign) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        double width, length;
        int rows;
        double duty;
        double specifiedU;
        double overdesign;
        bool negativeViscosity;
        const char* error;
        int ratings;
        int bays;
        double tubeLength;  // ft; NaN: not a number
    };
    const Case kCases[] = {
        {"no fit in 100 bays", 10, 20, 2, 1e9, 50, 1.0, false, kNoDesign, 100, 100, 20.0},
        {"negative rows", 10, 20, -1, 1e6, 50, 1.0, false, kImpractical, 0, 1, 20.0},
        {"negative rows, overdesign 0", 10, 20, -1, 1e6, 50, 0.0, false, kImpractical, 0, 1, 20.0},
        {"width not a number", nan, 20, 2, 1e6, 50, 1.0, false, kImpractical, 0, 1, 20.0},
        {"length not a number", 10, nan, 2, 1e6, 50, 1.0, false, kImpractical, 0, 1, nan},
        {"capacity not a number", 10, 20, 2, 1e6, 0, 1.0, true, kNoCapacity, 1, 1, 20.0},
        {"capacity not a number, searched", 10, 0, 2, 1e6, 0, 1.0, true, kNoCapacity, 51, 1, 59.0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        CSizingExpert record(0);
        Trace trace;
        PrepareSearch(record, trace, c.width, c.length, c.rows, c.duty);
        record.specifiedU = c.specifiedU;
        record.overdesignFactor = c.overdesign;
        if (c.negativeViscosity) {
            record.inlet.liquidViscosity = -1.2;
            record.outlet.liquidViscosity = -2.0;
        }
        record.SearchPasses();

        EXPECT_EQ(TextsOf(record.errors), std::vector<std::string>{c.error});
        EXPECT_EQ(record.status, 0);
        EXPECT_EQ(record.ratedCandidates, c.ratings);
        EXPECT_EQ(record.numberOfBays, c.bays);
        if (std::isnan(c.tubeLength)) {
            EXPECT_TRUE(std::isnan(record.tubeLength));
        } else {
            EXPECT_EQ(record.tubeLength, c.tubeLength);
        }
    }
}

// The same geometry with a given coefficient still sizes although the
// calculated coefficient is not a number: 2 x 43 x 40 x pi/12 x 50 x 50 =
// 2.2515e6 BTU/h >= 1e6.
TEST(GeometrySearch, GivenCoefficientSizesDespiteUnusableData) {
    CSizingExpert record(0);
    Trace trace;
    PrepareSearch(record, trace, 10, 20, 2, 1e6);
    record.inlet.liquidViscosity = -1.2;
    record.SearchPasses();
    EXPECT_TRUE(std::isnan(record.calculatedU));
    EXPECT_EQ(record.designU, 50.0);
    EXPECT_EQ(record.status, 1);
    EXPECT_EQ(record.errors.GetCount(), 0);
}

// A duty that is not a positive finite number is refused before anything is
// rated.
TEST(GeometrySearch, RefusesADutyThatIsNotPositive) {
    const double kDuties[] = {0.0, -1e6, std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::quiet_NaN()};
    for (double duty : kDuties) {
        SCOPED_TRACE(duty);
        CSizingExpert record(0);
        Trace trace;
        PrepareSearch(record, trace, 10, 20, 2, duty);
        record.tubeLength = 20.0;
        record.SearchPasses();
        EXPECT_EQ(TextsOf(record.errors), std::vector<std::string>{kNoDuty});
        EXPECT_EQ(record.status, 0);
        EXPECT_EQ(record.ratedCandidates, 0);
        EXPECT_EQ(record.tubeLength, 20.0);
    }
}

// Nothing given and a duty no bay count up to 100 can carry: the whole
// enumeration at each of the 100 bay counts, then the error; the search ends.
// One enumeration rates 4 x (upper - lower) lengths summed over the 58 widths.
TEST(GeometrySearch, FullSearchEndsAtOneHundredBays) {
    CSizingExpert record(0);
    Trace trace;
    PrepareSearch(record, trace, 0, 0, 0, 1e15);
    record.candidateObserver = nullptr;
    record.SearchPasses();

    int perBayCount = 0;
    for (double width = 1.0; width < 30.0; width += 0.5) {
        const double lower = std::floor(4.0 * width * 0.85 * 2);
        const double upper = std::min(std::ceil(7.0 * width * 0.85 * 2), 210.0);
        perBayCount += 4 * static_cast<int>(upper - lower);
    }
    EXPECT_EQ(record.ratedCandidates, 100 * perBayCount);
    EXPECT_EQ(TextsOf(record.errors), std::vector<std::string>{kNoDesign});
    EXPECT_EQ(record.status, 0);
    EXPECT_EQ(record.numberOfBays, 100);
    EXPECT_EQ(record.tubeLength, 209.0 / 2.0);
}

// Through the whole engine: a negative row count passes the standardisation
// unchanged and is the impractical combination. The search rates nothing and
// ends at once with status 0; the aspect step that still runs sees the tube in
// feet, 50 ft over 10 ft = 5.0 (5 fans, no warning; the working length would
// give 10.0 and the aspect warning).
TEST(GeometrySearch, ImpracticalCombinationThroughTheDriver) {
    CSizingExpert prepared(0);
    PrepareRatingRecord(prepared);  // only for its streams and air temperatures
    CSizingExpert record(0);
    SizingInputs given;
    given.design.duty = 5.0e6;
    given.design.bayWidth = 10.0;
    given.design.tubeRows = -1;
    given.design.tubeLength = 50.0;
    given.design.overdesignFactor = 1.0;
    given.design.correctionFactor = 0.9;
    given.inlet = prepared.inlet;
    given.outlet = prepared.outlet;
    given.airInletTemperature = 90.0;
    given.airOutletTemperature = 150.0;
    record.LoadInputs(given);
    record.RunSizing();

    EXPECT_EQ(TextsOf(record.errors), std::vector<std::string>{kImpractical});
    EXPECT_EQ(TextsOf(record.warnings), std::vector<std::string>{});
    EXPECT_EQ(record.status, 0);
    EXPECT_EQ(record.ratedCandidates, 0);
    EXPECT_EQ(record.numberOfBays, 1);
    EXPECT_EQ(record.tubeLength, 50.0);
    EXPECT_EQ(record.aspectRatio, 5.0);
    EXPECT_EQ(record.fansPerBay, 5);
}
