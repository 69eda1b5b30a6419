// The geometry search: the fewest bays, and for that bay count the first bay
// width, tube rows and tube length in a fixed order of enumeration, whose
// rated capacity reaches the duty times the overdesign factor. What the user
// gave of width, length and rows is held; the rest is enumerated. Each
// candidate is one bay carrying its share of the duty and flows; CombineBays
// scales the accepted bay back to the whole cooler.
//
// While a candidate is rated, tubeLength holds lengthFactor times its tube
// length (the working length); bounds and steps of the length work on it.
//
// The candidates are rated in stages (engine/src/thermal_rating.cpp): for
// each width the tubes per row and the air side of all its tube lengths,
// which the row counts share; for each row count of a width the tube-side
// coefficient, which its tube lengths share; and the rest for every
// candidate. Every field the rating writes ends up as a whole RateDesign of
// the candidate would leave it.
#include "engine/sizing_expert.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

const char* const kNoDuty = "The duty must be greater than zero to size an air cooler";
const char* const kImpractical =
    "The specified combination of bay width, tube length, and number of rows is impractical";
const char* const kNoCapacity = "The capacity of the air cooler could not be computed from the given process data";
// Callers match this text, which names kMostBays.
const char* const kNoDesignWithinBayLimit = "No practical air cooler design was found with up to 100 bays";
static_assert(kMostBays == 100, "kNoDesignWithinBayLimit names the most bays searched");

// Steps of the enumeration: bay width in ft, working tube length in ft, rows.
constexpr double kWidthStep = 0.5;
constexpr double kWorkingLengthStep = 1.0;
// The most tube rows the search tries (a given row count may be up to
// maxTubeRows).
constexpr int kMostRowsSearched = 4;

// The acceptance test of a rated candidate; false when either value is not a
// number.
bool Fits(const CSizingExpert& record) { return record.capacityRatio >= record.overdesignFactor; }

// What the enumeration of one bay count varies; the rest keeps the given value.
struct Enumerated {
    bool width;
    bool rows;
    bool length;
};

// The working lengths tried for a width: from 4 to 7 times the bundle width
// (bundleWidthFraction of the bay width), in working units.
struct LengthRange {
    double lower = 0.0;
    double upper = 0.0;
};

LengthRange LengthRangeFor(const CSizingExpert& record, double bayWidth) {
    LengthRange range;
    range.lower =
        record.LengthBound(record.minLengthRatio * bayWidth * record.bundleWidthFraction * record.lengthFactor, 0);
    range.upper =
        record.LengthBound(record.maxLengthRatio * bayWidth * record.bundleWidthFraction * record.lengthFactor, 1);
    return range;
}

// The steps of the enumeration. Each tries its first value unconditionally
// and the next one only while the limit is strictly beyond it; each returns
// false, leaving the value as it is, when there is no next value.
bool NextWidth(const CSizingExpert& record, double& width) {
    const double next = width + kWidthStep;
    if (!(record.maxBayWidth > next)) return false;
    width = next;
    return true;
}

bool NextRows(int& rows) {
    const int next = rows + 1;
    if (!(next <= kMostRowsSearched)) return false;
    rows = next;
    return true;
}

bool NextLength(const LengthRange& range, double& length) {
    const double next = length + kWorkingLengthStep;
    if (!(range.upper > next)) return false;
    length = next;
    return true;
}

// The air side of every working length tried at the current width, in the
// order tried: the same for each row count. The working lengths lie between
// 0 and maxTubeLength (210 ft at most), so the table holds them all; should
// it not, it holds none and each candidate is rated with its own air side.
constexpr int kMostLengthsTabulated = 256;

struct AirSideTable {
    int count = 0;
    CSizingExpert::AirSide ofLength[kMostLengthsTabulated];
};

// --- Bay counts that cannot fit ---------------------------------------------
//
// A candidate's capacity ratio is designU x bareTubeArea x correctedLmtd /
// duty. The design U of any candidate is at most HighestDesignU, and its bare
// area at most that of the widest candidate with the most rows and the
// longest working length of its width; rounding is monotonic, so the same
// operations on these largest values bound every candidate's computed ratio
// from above, bit for bit. A bay count whose bound falls short of the
// overdesign factor (with a margin of a few ulps) holds no fit: its
// enumeration is skipped, and only its last candidate is rated, so that the
// record ends as the whole enumeration would leave it. The enumeration does
// not depend on the bay count, so its largest area, its size and its last
// candidate are found once.

// Relative margin on the bound: a few ulps.
constexpr double kBoundMargin = 8.0 * std::numeric_limits<double>::epsilon();

// The number of row counts of the enumeration and the last of them (the
// deepest).
struct RowsTried {
    int count = 1;
    int last = 0;
};

RowsTried RowsOf(const CSizingExpert& record, const Enumerated& vary) {
    RowsTried rows;
    rows.last = record.tubeRows;
    if (vary.rows) {
        rows.last = record.minTubeRows;
        while (NextRows(rows.last)) ++rows.count;
    }
    return rows;
}

// How many candidates the enumeration holds, and its last candidate.
struct EnumerationSize {
    long long candidates = 0;
    double lastWidth = 0.0;
    int lastRows = 0;
    double lastLength = 0.0;
};

EnumerationSize SizeOf(const CSizingExpert& record, const Enumerated& vary) {
    EnumerationSize size;
    const RowsTried rows = RowsOf(record, vary);
    size.lastRows = rows.last;
    double width = vary.width ? record.minBayWidth : record.bayWidth;
    for (;;) {
        long long lengths = 1;
        double length = record.tubeLength;
        if (vary.length) {
            const LengthRange range = LengthRangeFor(record, width);
            length = range.lower;
            while (NextLength(range, length)) ++lengths;
        }
        size.candidates += rows.count * lengths;
        size.lastWidth = width;
        size.lastLength = length;
        if (!vary.width || !NextWidth(record, width)) return size;
    }
}

// What the search of the later bay counts takes from the first: the bound's
// area, and the enumeration's size once a bay count has been skipped.
struct SkipPlan {
    std::optional<double> largestBareArea;
    std::optional<EnumerationSize> size;
};

}  // namespace

// The steps of the search that run the rating in stages and read the
// record's private helpers.
struct GeometrySearchSteps {
    static void TabulateAirSide(CSizingExpert& record, const Enumerated& vary, const LengthRange& range,
                                AirSideTable& table) {
        record.PrepareAirSide();
        double length = vary.length ? range.lower : record.tubeLength;
        for (int count = 0; count < kMostLengthsTabulated; ++count) {
            table.ofLength[count] = record.AirSideAt(length);
            if (!vary.length || !NextLength(range, length)) {
                table.count = count + 1;
                return;
            }
        }
        table.count = 0;
    }

    // Rates the candidate now in the record, the `index`-th length of its width,
    // and tests it.
    static bool RateAndTest(CSizingExpert& record, const AirSideTable& table, int index) {
        record.RateWithAirSide(index < table.count ? table.ofLength[index] : record.AirSideAt(record.tubeLength));
        return Fits(record);
    }

    // The enumerations, outermost first. Each returns true at the first candidate
    // that fits; either way the record holds the last candidate rated (the step
    // past the limit is never stored). The width prepares the tubes per row and
    // the air side, the row count the tube side, for the enumerations inside them.
    static bool TryLengths(CSizingExpert& record, const Enumerated& vary, const LengthRange& range,
                           const AirSideTable& table) {
        if (!vary.length) return RateAndTest(record, table, 0);
        record.tubeLength = range.lower;
        for (int index = 0;; ++index) {
            if (RateAndTest(record, table, index)) return true;
            if (!NextLength(range, record.tubeLength)) return false;
        }
    }

    static bool TryLengthsOfRows(CSizingExpert& record, const Enumerated& vary, const LengthRange& range,
                                 const AirSideTable& table) {
        record.ComputeTubeSideCoefficient();
        return TryLengths(record, vary, range, table);
    }

    static bool TryRows(CSizingExpert& record, const Enumerated& vary, const LengthRange& range,
                        const AirSideTable& table) {
        if (!vary.rows) return TryLengthsOfRows(record, vary, range, table);
        record.tubeRows = record.minTubeRows;
        for (;;) {
            if (TryLengthsOfRows(record, vary, range, table)) return true;
            if (!NextRows(record.tubeRows)) return false;
        }
    }

    static bool TryRowsOfWidth(CSizingExpert& record, const Enumerated& vary, AirSideTable& table) {
        LengthRange range;
        if (vary.length) range = LengthRangeFor(record, record.bayWidth);
        record.ComputeTubesPerRow();
        TabulateAirSide(record, vary, range, table);
        return TryRows(record, vary, range, table);
    }

    static bool TryWidths(CSizingExpert& record, const Enumerated& vary) {
        AirSideTable table;
        if (!vary.width) return TryRowsOfWidth(record, vary, table);
        record.bayWidth = record.minBayWidth;
        for (;;) {
            if (TryRowsOfWidth(record, vary, table)) return true;
            if (!NextWidth(record, record.bayWidth)) return false;
        }
    }

    // The largest bare area (ft2 on the working length) of any candidate of the
    // enumeration: for each width, its tubes per row with the deepest row count
    // and the longest working length tried, which is the first or lies below the
    // upper bound. Not a number when a candidate could have a negative area, so
    // that nothing is skipped.
    static double LargestBareArea(const CSizingExpert& record, const Enumerated& vary) {
        const int rows = RowsOf(record, vary).last;
        double largest = 0.0;
        double width = vary.width ? record.minBayWidth : record.bayWidth;
        for (;;) {
            const LengthRange range = vary.length ? LengthRangeFor(record, width) : LengthRange{};
            const double shortest = vary.length ? range.lower : record.tubeLength;
            const double longest = vary.length ? std::max(range.lower, range.upper) : record.tubeLength;
            const int tubesPerRow = record.TubesPerRowOf(width);
            if (tubesPerRow < 0 || !(shortest >= 0.0)) return std::numeric_limits<double>::quiet_NaN();
            const double area =
                record.TubeSurface(record.tubeOutsideDiameter, static_cast<double>(rows * tubesPerRow) * longest);
            if (area > largest || std::isnan(area)) largest = area;
            if (!vary.width || !NextWidth(record, width)) return largest;
        }
    }

    // True when no candidate of the current bay count can reach the overdesign
    // factor. False whenever the bound is not a finite positive number.
    static bool CannotFit(const CSizingExpert& record, double largestBareArea) {
        const double highestU = record.HighestDesignU();
        if (!(highestU > 0.0 && record.correctedLmtd > 0.0 && record.duty > 0.0 && largestBareArea > 0.0))
            return false;
        const double bound = record.CapacityOf(highestU, largestBareArea) / record.duty;
        return std::isfinite(bound) && bound * (1.0 + kBoundMargin) < record.overdesignFactor;
    }

    // Leaves the record as the whole enumeration of a bay count without a fit
    // would: its last candidate rated through the same stages, and every
    // candidate counted.
    static void RateLastCandidate(CSizingExpert& record, const EnumerationSize& size) {
        record.bayWidth = size.lastWidth;
        record.tubeRows = size.lastRows;
        record.tubeLength = size.lastLength;
        record.ComputeTubesPerRow();
        record.PrepareAirSide();
        record.ComputeTubeSideCoefficient();
        record.RateWithAirSide(record.AirSideAt(record.tubeLength));
        record.ratedCandidates += static_cast<int>(size.candidates - 1);
    }

    // SearchGeometry for the current bay count, with the plan kept by the caller
    // for the later bay counts.
    static CSizingExpert::SearchOutcome SearchBayCount(CSizingExpert& record, SkipPlan& plan) {
        record.bayWidth = record.givenBayWidth;
        record.tubeLength = record.givenTubeLength * record.lengthFactor;
        record.tubeRows = record.givenTubeRows;

        if (std::isnan(record.bayWidth) || std::isnan(record.tubeLength) || record.tubeRows < 0) {
            record.ReportError(kImpractical);
            return CSizingExpert::SearchOutcome::kImpractical;
        }
        const Enumerated vary{record.bayWidth <= kNotGiven, record.tubeRows == 0, record.tubeLength <= kNotGiven};

        // A search that is followed candidate by candidate rates every one.
        if (record.candidateObserver == nullptr) {
            if (!plan.largestBareArea) plan.largestBareArea = LargestBareArea(record, vary);
            if (CannotFit(record, *plan.largestBareArea)) {
                if (!plan.size) plan.size = SizeOf(record, vary);
                RateLastCandidate(record, *plan.size);
                return CSizingExpert::SearchOutcome::kNoFit;
            }
        }
        return TryWidths(record, vary) ? CSizingExpert::SearchOutcome::kFits : CSizingExpert::SearchOutcome::kNoFit;
    }
};

// The pass level: the tubes are rated with one pass. A duty that is not a
// positive finite number cannot be sized and is refused before anything is
// tried. Whatever the bay search found, the working length goes back to feet
// on the way out, so the later steps see the tube length and not its double.
void CSizingExpert::SearchPasses() {
    if (!(totalDuty > 0.0 && std::isfinite(totalDuty))) {
        ReportError(kNoDuty);
        return;
    }
    tubePasses = 1;
    SearchBays();
    tubeLength = tubeLength / lengthFactor;
}

// Bay counts 1, 2, ... up to kMostBays until a candidate fits; true then. The
// search stops at once after an impractical combination (nothing was rated)
// and after a capacity ratio that is not a number, each with its error; past
// the last bay count it stops with an error too.
bool CSizingExpert::SearchBays() {
    SkipPlan plan;
    numberOfBays = 0;
    while (numberOfBays < kMostBays) {
        ++numberOfBays;
        DivideAmongBays();
        switch (GeometrySearchSteps::SearchBayCount(*this, plan)) {
            case SearchOutcome::kFits:
                return true;
            case SearchOutcome::kImpractical:
                return false;
            case SearchOutcome::kNoFit:
                break;
        }
        if (std::isnan(capacityRatio)) {
            ReportError(kNoCapacity);
            return false;
        }
    }
    ReportError(kNoDesignWithinBayLimit);
    return false;
}

// One bay's share of the duty and of the process flows for the current bay
// count, and the air flow for that duty.
void CSizingExpert::DivideAmongBays() {
    const double bays = static_cast<double>(numberOfBays);
    duty = totalDuty / bays;
    ComputeAirFlow();
    processFlow = totalProcessFlow / bays;
    inlet.vaporFlow = totalInletVaporFlow / bays;
    outlet.vaporFlow = totalOutletVaporFlow / bays;
    inlet.liquidFlow = totalInletLiquidFlow / bays;
    outlet.liquidFlow = totalOutletLiquidFlow / bays;
}

// Enumerates the candidates of the current bay count. Width, working length
// and rows start from the given values; a width or length above 1e-5 ft is
// given, one at or below it is not; rows above 0 are given, 0 is not. What is
// not given is enumerated, loops nested width outermost, then rows, then
// length:
//     given          enumerated    length bounds
//     none           W, R, L       for each width
//     W              R, L          once, from the given width
//     L              W, R          -
//     R              W, L          for each width
//     W, L           R             -
//     W, R           L             once, from the given width
//     L, R           W             -
//     W, L, R        -             - (the given geometry is rated once)
// Widths go from minBayWidth in steps of 0.5 ft while below maxBayWidth,
// rows from minTubeRows up to 4, working lengths from the lower bound in steps
// of 1 while below the upper bound. Negative rows, or a width or length that
// is not a number, fit no line: the combination is impractical. The record
// holds the candidate that fitted, or the last one rated, its length still a
// working length.
CSizingExpert::SearchOutcome CSizingExpert::SearchGeometry() {
    SkipPlan plan;
    return GeometrySearchSteps::SearchBayCount(*this, plan);
}

// A bound of the working length: the floor of the value for direction 0, the
// ceiling otherwise, held in single precision (whole numbers of this size are
// exact), and capped at maxTubeLength.
double CSizingExpert::LengthBound(double workingLength, int direction) const {
    const float bound = static_cast<float>(direction == 0 ? std::floor(workingLength) : std::ceil(workingLength));
    if (bound > maxTubeLength) return maxTubeLength;
    return bound;
}

// The whole cooler from the accepted bay: duty, air flow, process flows and
// bare tube area multiplied by the number of bays. The other rating results
// stay values of one bay.
void CSizingExpert::CombineBays() {
    const double bays = static_cast<double>(numberOfBays);
    duty = duty * bays;
    ComputeAirFlow();
    processFlow = processFlow * bays;
    inlet.vaporFlow = inlet.vaporFlow * bays;
    outlet.vaporFlow = outlet.vaporFlow * bays;
    inlet.liquidFlow = inlet.liquidFlow * bays;
    outlet.liquidFlow = outlet.liquidFlow * bays;
    bareTubeArea = bareTubeArea * bays;
}
