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

#include <cmath>

namespace {

const char* const kNoDuty = "The duty must be greater than zero to size an air cooler";
const char* const kImpractical =
    "The specified combination of bay width, tube length, and number of rows is impractical";
const char* const kNoCapacity = "The capacity of the air cooler could not be computed from the given process data";
const char* const kNoDesignWithinBayLimit = "No practical air cooler design was found with up to 100 bays";

// The most bays the search tries before it gives up.
constexpr int kMostBays = 100;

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

// The working lengths tried for the current width: from 4 to 7 times the
// bundle width (bundleWidthFraction of the bay width), in working units.
struct LengthRange {
    double lower = 0.0;
    double upper = 0.0;
};

LengthRange LengthRangeFor(const CSizingExpert& record) {
    LengthRange range;
    range.lower = record.LengthBound(
        record.minLengthRatio * record.bayWidth * record.bundleWidthFraction * record.lengthFactor, 0);
    range.upper = record.LengthBound(
        record.maxLengthRatio * record.bayWidth * record.bundleWidthFraction * record.lengthFactor, 1);
    return range;
}

// The working length after `length` in the enumeration; false when the upper
// bound is not strictly beyond it.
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

void TabulateAirSide(CSizingExpert& record, const Enumerated& vary, const LengthRange& range,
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
bool RateAndTest(CSizingExpert& record, const AirSideTable& table, int index) {
    record.RateWithAirSide(index < table.count ? table.ofLength[index] : record.AirSideAt(record.tubeLength));
    return Fits(record);
}

// Each enumeration tries its first value unconditionally and the next one
// only while the limit is strictly beyond it. Each returns true at the first
// candidate that fits; either way the record holds the last candidate rated
// (the step past the limit is never stored). The width prepares the tubes per
// row and the air side, the row count the tube side, for the enumerations
// inside them.
bool TryLengths(CSizingExpert& record, const Enumerated& vary, const LengthRange& range,
                const AirSideTable& table) {
    if (!vary.length) return RateAndTest(record, table, 0);
    record.tubeLength = range.lower;
    for (int index = 0;; ++index) {
        if (RateAndTest(record, table, index)) return true;
        if (!NextLength(range, record.tubeLength)) return false;
    }
}

bool TryLengthsOfRows(CSizingExpert& record, const Enumerated& vary, const LengthRange& range,
                      const AirSideTable& table) {
    record.ComputeTubeSideCoefficient();
    return TryLengths(record, vary, range, table);
}

bool TryRows(CSizingExpert& record, const Enumerated& vary, const LengthRange& range, const AirSideTable& table) {
    if (!vary.rows) return TryLengthsOfRows(record, vary, range, table);
    record.tubeRows = record.minTubeRows;
    for (;;) {
        if (TryLengthsOfRows(record, vary, range, table)) return true;
        const int next = record.tubeRows + 1;
        if (!(next <= kMostRowsSearched)) return false;
        record.tubeRows = next;
    }
}

bool TryRowsOfWidth(CSizingExpert& record, const Enumerated& vary, AirSideTable& table) {
    LengthRange range;
    if (vary.length) range = LengthRangeFor(record);
    record.ComputeTubesPerRow();
    TabulateAirSide(record, vary, range, table);
    return TryRows(record, vary, range, table);
}

bool TryWidths(CSizingExpert& record, const Enumerated& vary) {
    AirSideTable table;
    if (!vary.width) return TryRowsOfWidth(record, vary, table);
    record.bayWidth = record.minBayWidth;
    for (;;) {
        if (TryRowsOfWidth(record, vary, table)) return true;
        const double next = record.bayWidth + kWidthStep;
        if (!(record.maxBayWidth > next)) return false;
        record.bayWidth = next;
    }
}

}  // namespace

// The pass level: the tubes are rated with one pass. A duty that is not a
// positive finite number cannot be sized and is refused before anything is
// tried. When the bay search ends without an accepted design the working
// length is turned back into feet, so the later aspect step sees the tube
// length and not its double; the status then stays 0.
void CSizingExpert::SearchPasses() {
    if (!(totalDuty > 0.0 && std::isfinite(totalDuty))) {
        ReportError(kNoDuty);
        return;
    }
    tubePasses = 1;
    const int ratedBefore = ratedCandidates;
    SearchBays();
    const bool accepted = ratedCandidates > ratedBefore && Fits(*this);
    if (accepted) {
        status = 1;
    } else {
        tubeLength = tubeLength / lengthFactor;
    }
}

// Bay counts 1, 2, ... up to 100 until a candidate fits. The search stops at
// once after an impractical combination (nothing was rated) and after a
// capacity ratio that is not a number, each with its error; past 100 bays it
// stops with an error too.
void CSizingExpert::SearchBays() {
    numberOfBays = 0;
    while (numberOfBays < kMostBays) {
        ++numberOfBays;
        DivideAmongBays();
        const int ratedBefore = ratedCandidates;
        SearchGeometry();
        if (ratedCandidates == ratedBefore) return;
        if (Fits(*this)) return;
        if (std::isnan(capacityRatio)) {
            ReportError(kNoCapacity);
            return;
        }
    }
    ReportError(kNoDesignWithinBayLimit);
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
// is not a number, fit no line: the combination is impractical.
void CSizingExpert::SearchGeometry() {
    bayWidth = givenBayWidth;
    tubeLength = givenTubeLength * lengthFactor;
    tubeRows = givenTubeRows;

    const bool widthGiven = bayWidth > kNotGiven;
    const bool widthNotGiven = bayWidth <= kNotGiven;
    const bool lengthGiven = tubeLength > kNotGiven;
    const bool lengthNotGiven = tubeLength <= kNotGiven;
    const bool rowsGiven = tubeRows > 0;
    const bool rowsNotGiven = tubeRows == 0;
    if (!(widthGiven || widthNotGiven) || !(lengthGiven || lengthNotGiven) || !(rowsGiven || rowsNotGiven)) {
        ReportError(kImpractical);
        return;
    }

    const Enumerated vary{widthNotGiven, rowsNotGiven, lengthNotGiven};
    if (TryWidths(*this, vary)) {
        tubeLength = tubeLength / lengthFactor;
        return;
    }
    status = 0;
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
