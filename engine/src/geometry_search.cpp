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
#include <cstdint>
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
// order tried: the same for each row count, each computed when a candidate
// or a bound first needs it. The working lengths lie between 0 and
// maxTubeLength (210 ft at most), so the table holds them all; should it
// not, it holds none and each candidate is rated with its own air side.
constexpr int kMostLengthsTabulated = 256;

struct AirSideTable {
    int count = 0;
    double length[kMostLengthsTabulated];  // working ft
    bool computed[kMostLengthsTabulated];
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

// The working lengths tried at a width: how many, the first and the last.
struct LengthsTried {
    int count = 1;
    double first = 0.0;
    double last = 0.0;
};

LengthsTried LengthsOf(const CSizingExpert& record, const Enumerated& vary, double width) {
    LengthsTried lengths;
    lengths.first = lengths.last = record.tubeLength;
    if (vary.length) {
        const LengthRange range = LengthRangeFor(record, width);
        lengths.first = lengths.last = range.lower;
        while (NextLength(range, lengths.last)) ++lengths.count;
    }
    return lengths;
}

EnumerationSize SizeOf(const CSizingExpert& record, const Enumerated& vary) {
    EnumerationSize size;
    const RowsTried rows = RowsOf(record, vary);
    size.lastRows = rows.last;
    double width = vary.width ? record.minBayWidth : record.bayWidth;
    for (;;) {
        const LengthsTried lengths = LengthsOf(record, vary, width);
        size.candidates += static_cast<long long>(rows.count) * lengths.count;
        size.lastWidth = width;
        size.lastLength = lengths.last;
        if (!vary.width || !NextWidth(record, width)) return size;
    }
}

// --- Widths, row counts and lengths that cannot fit ---------------------------
//
// In a bay count that the bound above leaves, a width, a row count of a
// width, a block of its lengths or a run of lengths within a block is skipped
// when a bound of its candidates' capacity ratios falls short of the
// overdesign factor; its candidates are counted, not rated. A run that does
// not fall short is halved, down to single candidates, which are rated. The
// bound takes the largest bare area (the deepest rows, the last working
// length) and the largest design U, from the range of the calculated U. The
// film coefficients fall as the free area for the air and the tubes per pass
// grow, and U = 1 / (A/(h_o A_f eta) + A/(h_i A_i)) rises with both, so the
// calculated U of a width lies between the one of its strongest films (air at
// its first working length, tubes with the fewest rows) and that of its
// weakest (the last length, the deepest rows). The design U is the
// calculated one inside the window and its midpoint outside, so the bound
// holds the midpoint only where the range leaves the window.
//
// The films of every width are found once, at the first bay count past the
// first that is enumerated, and scaled to each later bay count by the ratio
// of the first width's films at the two bay counts: the air coefficient is a
// power of air flow over free area (Briggs-Young) and the tube coefficient
// the bay's flows times a function of the tubes per pass (Dittus-Boelter,
// and the homogeneous multiplier, which the bay count leaves alone), so the
// ratio is the same for every width. These are not the rating's operations
// in its order, so the bounds of the calculated U carry kScaledBoundMargin,
// some 1e5 times the rounding of the few dozen operations involved. A
// value that is not a finite positive number leaves every candidate rated.

constexpr double kScaledBoundMargin = 1e-9;

// Widths of the enumeration the plan holds: 1 to 30 ft in steps of 0.5 ft
// are 59; a search of more widths skips no width.
constexpr int kMostWidthsPlanned = 64;

// The lengths of a width are also bounded in blocks, kLengthBlocks runs of
// about equal length (empty when the width has fewer lengths), each from the
// air film of its first length and of the next block's first length.
constexpr int kLengthBlocks = 8;

struct WidthPlan {
    int tubesPerRow = 0;
    LengthsTried lengths;
    // Film coefficients at the plan's bay count, BTU/h/ft2/deg F: the air at
    // the first and last lengths, the tubes for each row count tried.
    double airFirstLength = 0.0;
    double airLastLength = 0.0;
    double tubeOfRows[kMostRowsSearched] = {};
    // The bare area (ft2) of each row count tried at the last length.
    double largestArea[kMostRowsSearched] = {};
    // The blocks: the index of each block's first length (blockFirst[b + 1]
    // ends block b), the air film there, and each row count's bare area at the
    // block's last length.
    int blockFirst[kLengthBlocks + 1] = {};
    double blockAir[kLengthBlocks + 1] = {};
    double blockArea[kMostRowsSearched][kLengthBlocks] = {};
};

// The bound of a whole bay count over every width, from the same films and
// areas as the bounds of the widths' blocks of lengths. With the films of
// width w scaled by a (air) and t (tubes) to the bay count, the calculated U
// of a candidate in block b of row count r is at most that of the block's
// strongest films (air at the block's first length, the tubes of r rows), and
// its bare area at most the block's largest, A. On the areas of a unit working
// length (bare s, finned f, inside i), U A is then at most
//     (1/s) / ((1/(h_o A)) / (a f eta) + (1/(h_i A)) / (t i)),
// which grows as each of 1/(h_o A) and 1/(h_i A) falls: with the least of
// each over the widths, one evaluation bounds block b of row count r of every
// width at once (both least values come from the widest widths, so it is close
// to the largest of the widths' bounds). The design U is at most the smaller of
// the calculated U and uUpperLimit, or the window's midpoint; the midpoint is
// left out when no candidate's calculated U is below uLowerLimit (that of the
// weakest films of all widths is not) and the midpoint is at most
// uUpperLimit: a candidate above the window then has the midpoint, less than
// both its calculated U and uUpperLimit.
struct BlockOverWidths {
    bool present = false;               // some width has lengths in the block
    double airResistanceOfArea = 0.0;   // least 1/(h_o A), h deg F/BTU
    double tubeResistanceOfArea = 0.0;  // least 1/(h_i A), h deg F/BTU
    double largestArea = 0.0;           // largest A, ft2 on the working length
};

struct BayCountBound {
    BlockOverWidths block[kMostRowsSearched][kLengthBlocks];
    // The largest film resistances 1/h (h ft2 deg F/BTU) of any width: the
    // weakest films (air at the last length, the tubes of the deepest rows).
    double weakestAir = 0.0;
    double weakestTube = 0.0;
};

struct WidthsPlan {
    bool made = false;
    int count = 0;  // 0: the plan is not usable
    int fewestRows = 0;
    RowsTried rows;
    BayCountBound bayCount;
    WidthPlan of[kMostWidthsPlanned];
};

// What the search of the later bay counts takes from the first: the bound's
// area, the enumeration's size once a bay count has been skipped, and the
// films of the widths.
// A width ruled out at one bay count stays ruled out at the next ones, up to
// a bay count found from its bound: with the window's midpoint always
// allowed, the largest design U it can have falls as its films weaken with
// the bay's flows, so its capacity bound C = U A F LMTD (BTU/h) does not
// grow, while the bay's duty falls as 1/n; the ratio C n / total duty reaches
// the overdesign factor at no fewer bays than factor x total duty / C. This
// holds while the films of the bay count are no stronger than those the bound
// was found with, which is checked at each bay count.
struct WidthOutlook {
    double fitsFromBays = 0.0;  // bays; 0: no outlook
    double airScale = 0.0;      // the films' scales when it was found
    double tubeScale = 0.0;
};

struct SkipPlan {
    std::optional<double> largestBareArea;
    std::optional<EnumerationSize> size;
    WidthsPlan widths;
    WidthOutlook outlook[kMostWidthsPlanned];
};

// The skipping of one bay count's enumeration: the plan (null when every
// candidate is rated), the films of this bay count over those of the plan,
// the areas (ft2) of a unit working length, and whether a candidate went
// unrated.
struct Pruning {
    const WidthsPlan* plan = nullptr;
    WidthOutlook* outlook = nullptr;  // of each planned width
    double airScale = 0.0;
    double tubeScale = 0.0;
    double insideOfUnitLength = 0.0;
    double finnedOfUnitLength = 0.0;
    double bareOfUnitLength = 0.0;
    std::uint32_t mayFit = 0;  // of the current width: bit kLengthBlocks * row index + block
    bool skipped = false;
};

bool FinitePositive(double value) { return value > 0.0 && std::isfinite(value); }

}  // namespace

// The steps of the search that run the rating in stages and read the
// record's private helpers.
struct GeometrySearchSteps {
    static void TabulateAirSide(CSizingExpert& record, const Enumerated& vary, const LengthRange& range,
                                AirSideTable& table) {
        record.PrepareAirSide();
        double length = vary.length ? range.lower : record.tubeLength;
        for (int count = 0; count < kMostLengthsTabulated; ++count) {
            table.length[count] = length;
            table.computed[count] = false;
            if (!vary.length || !NextLength(range, length)) {
                table.count = count + 1;
                return;
            }
        }
        table.count = 0;
    }

    static const CSizingExpert::AirSide& AirSideOf(const CSizingExpert& record, AirSideTable& table, int index) {
        if (!table.computed[index]) {
            table.ofLength[index] = record.AirSideAt(table.length[index]);
            table.computed[index] = true;
        }
        return table.ofLength[index];
    }

    // Rates the candidate now in the record, the `index`-th length of its width,
    // and tests it.
    static bool RateAndTest(CSizingExpert& record, AirSideTable& table, int index) {
        record.RateWithAirSide(index < table.count ? AirSideOf(record, table, index)
                                                   : record.AirSideAt(record.tubeLength));
        return Fits(record);
    }

    // The enumerations, outermost first. Each returns true at the first candidate
    // that fits; either way the record holds the last candidate rated (the step
    // past the limit is never stored). The width prepares the tubes per row and
    // the air side, the row count the tube side, for the enumerations inside them.
    static bool TryLengths(CSizingExpert& record, const Enumerated& vary, const LengthRange& range,
                           AirSideTable& table, Pruning& pruning, const WidthPlan* width) {
        if (width != nullptr && table.count == width->lengths.count) return TryBlocks(record, table, pruning, *width);
        if (!vary.length) return RateAndTest(record, table, 0);
        record.tubeLength = range.lower;
        for (int index = 0;; ++index) {
            if (RateAndTest(record, table, index)) return true;
            if (!NextLength(range, record.tubeLength)) return false;
        }
    }

    // The blocks of lengths of a planned width, each that may fit in turn.
    static bool TryBlocks(CSizingExpert& record, AirSideTable& table, Pruning& pruning, const WidthPlan& width) {
        const std::uint32_t mayFit = BlocksOfRows(pruning, record.tubeRows);
        for (int b = 0; b < kLengthBlocks; ++b) {
            const int first = width.blockFirst[b];
            const int end = width.blockFirst[b + 1];
            if (first == end) continue;
            if (((mayFit >> b) & 1u) == 0) {
                Skip(record, pruning, end - first);
            } else if (TryLengthsBetween(record, table, pruning, first, end)) {
                return true;
            }
        }
        return false;
    }

    // The lengths from `first` up to `end` of the table, with the tube side of
    // the row count computed: skipped when their bound falls short, else each
    // half in turn, down to single candidates, which are rated.
    static bool TryLengthsBetween(CSizingExpert& record, AirSideTable& table, Pruning& pruning, int first,
                                  int end) {
        if (end - first == 1) {
            record.tubeLength = table.length[first];
            return RateAndTest(record, table, first);
        }
        const double tube = record.meanTubeCoefficient;
        const double area = AreaOf(record, record.tubeRows, record.tubesPerRow, table.length[end - 1]);
        if (FilmsFallShort(record, pruning, AirSideOf(record, table, first).coefficient, tube,
                           AirSideOf(record, table, end - 1).coefficient, tube, area)) {
            Skip(record, pruning, end - first);
            return false;
        }
        const int middle = first + (end - first) / 2;
        return TryLengthsBetween(record, table, pruning, first, middle) ||
               TryLengthsBetween(record, table, pruning, middle, end);
    }

    static bool TryLengthsOfRows(CSizingExpert& record, const Enumerated& vary, const LengthRange& range,
                                 AirSideTable& table, Pruning& pruning, const WidthPlan* width) {
        if (width != nullptr && BlocksOfRows(pruning, record.tubeRows) == 0) {
            Skip(record, pruning, width->lengths.count);
            return false;
        }
        record.ComputeTubeSideCoefficient();
        return TryLengths(record, vary, range, table, pruning, width);
    }

    static bool TryRows(CSizingExpert& record, const Enumerated& vary, const LengthRange& range,
                        AirSideTable& table, Pruning& pruning, const WidthPlan* width) {
        if (!vary.rows) return TryLengthsOfRows(record, vary, range, table, pruning, width);
        record.tubeRows = record.minTubeRows;
        for (;;) {
            if (TryLengthsOfRows(record, vary, range, table, pruning, width)) return true;
            if (!NextRows(record.tubeRows)) return false;
        }
    }

    // The `index`-th width of the enumeration, now in the record.
    static bool TryRowsOfWidth(CSizingExpert& record, const Enumerated& vary, AirSideTable& table,
                               Pruning& pruning, int index) {
        const WidthPlan* width = nullptr;
        if (pruning.plan != nullptr && index < pruning.plan->count) {
            width = &pruning.plan->of[index];
            WidthOutlook& outlook = pruning.outlook[index];
            const bool ruledOut = record.numberOfBays < outlook.fitsFromBays &&
                                  pruning.airScale <= outlook.airScale && pruning.tubeScale <= outlook.tubeScale;
            pruning.mayFit = ruledOut ? 0 : BlocksThatMayFit(record, pruning, *width);
            if (pruning.mayFit == 0) {
                if (!ruledOut) outlook = OutlookOf(record, pruning, *width);
                Skip(record, pruning, static_cast<long long>(pruning.plan->rows.count) * width->lengths.count);
                return false;
            }
        }
        LengthRange range;
        if (vary.length) range = LengthRangeFor(record, record.bayWidth);
        record.ComputeTubesPerRow();
        TabulateAirSide(record, vary, range, table);
        return TryRows(record, vary, range, table, pruning, width);
    }

    static bool TryWidths(CSizingExpert& record, const Enumerated& vary, Pruning& pruning) {
        AirSideTable table;
        if (!vary.width) return TryRowsOfWidth(record, vary, table, pruning, 0);
        record.bayWidth = record.minBayWidth;
        for (int index = 0;; ++index) {
            if (TryRowsOfWidth(record, vary, table, pruning, index)) return true;
            if (!NextWidth(record, record.bayWidth)) return false;
        }
    }

    // Candidates left unrated are counted as rated.
    static void Skip(CSizingExpert& record, Pruning& pruning, long long candidates) {
        record.ratedCandidates += static_cast<int>(candidates);
        pruning.skipped = true;
    }

    // The film coefficients (BTU/h/ft2/deg F) of a width of `tubesPerRow` at a
    // working length, and with a row count; each leaves in the record what the
    // rating's steps write, which the next rating writes again.
    static double AirCoefficientAt(CSizingExpert& record, int tubesPerRow, double workingLength) {
        record.tubesPerRow = tubesPerRow;
        return record.AirSideAt(workingLength).coefficient;
    }

    static double TubeCoefficientAt(CSizingExpert& record, int tubesPerRow, int rows) {
        record.tubesPerRow = tubesPerRow;
        record.tubeRows = rows;
        record.ComputeTubeSideCoefficient();
        return record.meanTubeCoefficient;
    }

    // The films of every width of the enumeration at the current bay count.
    // The plan is unusable (count 0) when a film, a length, the tubes per row
    // or a factor of U is not a finite positive number, or the widths are too
    // many.
    static void MakeWidthsPlan(CSizingExpert& record, const Enumerated& vary, WidthsPlan& plan) {
        plan.made = true;
        plan.count = 0;
        if (!(FinitePositive(record.finEfficiency) && FinitePositive(record.areaRatio) &&
              FinitePositive(record.tubeInsideDiameter) && FinitePositive(record.tubeOutsideDiameter)))
            return;
        const int givenRows = record.tubeRows;
        plan.rows = RowsOf(record, vary);
        plan.fewestRows = vary.rows ? record.minTubeRows : record.tubeRows;
        if (plan.rows.count > kMostRowsSearched) return;
        record.PrepareAirSide();
        bool usable = true;
        int count = 0;
        double width = vary.width ? record.minBayWidth : record.bayWidth;
        for (;;) {
            if (count == kMostWidthsPlanned) {
                usable = false;
                break;
            }
            WidthPlan& planned = plan.of[count++];
            planned.tubesPerRow = record.TubesPerRowOf(width);
            planned.lengths = LengthsOf(record, vary, width);
            planned.airFirstLength = AirCoefficientAt(record, planned.tubesPerRow, planned.lengths.first);
            planned.airLastLength = AirCoefficientAt(record, planned.tubesPerRow, planned.lengths.last);
            usable = usable && planned.tubesPerRow > 0 && FinitePositive(planned.lengths.first) &&
                     FinitePositive(planned.airFirstLength) && FinitePositive(planned.airLastLength);
            double blockLast[kLengthBlocks] = {};
            PlanBlocks(record, vary, width, planned, blockLast);
            for (int i = 0; i < plan.rows.count; ++i) {
                const int rows = plan.fewestRows + i;
                planned.tubeOfRows[i] = TubeCoefficientAt(record, planned.tubesPerRow, rows);
                planned.largestArea[i] = AreaOf(record, rows, planned.tubesPerRow, planned.lengths.last);
                for (int b = 0; b < kLengthBlocks; ++b)
                    planned.blockArea[i][b] = AreaOf(record, rows, planned.tubesPerRow, blockLast[b]);
                usable = usable && FinitePositive(planned.tubeOfRows[i]);
            }
            for (int b = 0; b <= kLengthBlocks; ++b) usable = usable && FinitePositive(planned.blockAir[b]);
            if (usable) AddToBayCountBound(plan.bayCount, planned, plan.rows.count, count == 1);
            if (!vary.width || !NextWidth(record, width)) break;
        }
        record.tubeRows = givenRows;
        if (usable) plan.count = count;
    }

    // Takes a planned width into the bound of a whole bay count (see
    // BayCountBound).
    static void AddToBayCountBound(BayCountBound& bound, const WidthPlan& width, int rowCounts, bool first) {
        const double weakestAir = 1.0 / width.airLastLength;
        const double weakestTube = 1.0 / width.tubeOfRows[rowCounts - 1];
        if (first) {
            bound = BayCountBound{};
            bound.weakestAir = weakestAir;
            bound.weakestTube = weakestTube;
        }
        bound.weakestAir = std::max(bound.weakestAir, weakestAir);
        bound.weakestTube = std::max(bound.weakestTube, weakestTube);
        for (int i = 0; i < rowCounts; ++i) {
            for (int b = 0; b < kLengthBlocks; ++b) {
                if (width.blockFirst[b] == width.blockFirst[b + 1]) continue;
                const double area = width.blockArea[i][b];
                const double air = 1.0 / (width.blockAir[b] * area);
                const double tube = 1.0 / (width.tubeOfRows[i] * area);
                BlockOverWidths& block = bound.block[i][b];
                if (!block.present) {
                    block = {true, air, tube, area};
                    continue;
                }
                block.airResistanceOfArea = std::min(block.airResistanceOfArea, air);
                block.tubeResistanceOfArea = std::min(block.tubeResistanceOfArea, tube);
                block.largestArea = std::max(block.largestArea, area);
            }
        }
    }

    // True when no candidate of the current bay count can fit, by the bound
    // over every width (BayCountBound). False whenever a value of the bound is
    // not a finite positive number, and when a U is given (the bound of the
    // whole enumeration holds it exactly). A conductance UA (BTU/h/deg F) falls
    // short when UA LMTD / duty, with the margin of BoundFallsShort, is below
    // the overdesign factor, that is when UA is below `needed`.
    static bool BayCountFallsShort(const CSizingExpert& record, const Pruning& pruning) {
        if (record.specifiedU > kNotGiven) return false;
        const WidthsPlan& plan = *pruning.plan;
        const BayCountBound& bound = plan.bayCount;
        const double needed =
            record.overdesignFactor * record.duty / record.correctedLmtd / (1.0 + 2.0 * kBoundMargin);
        // 1/UA of film resistances (h deg F/BTU, per unit area) is air x perAir + tube x perTube.
        const double perAir =
            pruning.bareOfUnitLength / (pruning.airScale * pruning.finnedOfUnitLength * record.finEfficiency);
        const double perTube = pruning.bareOfUnitLength / (pruning.tubeScale * pruning.insideOfUnitLength);
        const double lowest = 1.0 / (bound.weakestAir * perAir + bound.weakestTube * perTube) *
                              (1.0 - kScaledBoundMargin);  // BTU/h/ft2/deg F
        if (!(FinitePositive(lowest) && FinitePositive(needed) && FinitePositive(perAir) && FinitePositive(perTube)))
            return false;
        const double midpoint = record.WindowMidpoint();
        const bool midpointBelowCalculated = lowest >= record.uLowerLimit && midpoint <= record.uUpperLimit;
        for (int i = 0; i < plan.rows.count; ++i) {
            for (const BlockOverWidths& block : bound.block[i]) {
                if (!block.present) continue;
                const double calculated =
                    1.0 / (block.airResistanceOfArea * perAir + block.tubeResistanceOfArea * perTube) *
                    (1.0 + kScaledBoundMargin);  // BTU/h/deg F
                const double inWindow = std::min(calculated, record.uUpperLimit * block.largestArea);
                const double conductance =
                    midpointBelowCalculated ? inWindow : std::max(midpoint * block.largestArea, inWindow);
                if (!(conductance < needed)) return false;
            }
        }
        return true;
    }

    // The bare area (ft2) of `rows` rows of `tubesPerRow` tubes of a working length.
    static double AreaOf(const CSizingExpert& record, int rows, int tubesPerRow, double workingLength) {
        return record.TubeSurface(record.tubeOutsideDiameter, static_cast<double>(rows * tubesPerRow) * workingLength);
    }

    // The blocks of a planned width: block b holds the lengths from index
    // count * b / kLengthBlocks up to the next block's first; the air film at
    // each first length (past the last block, the last length's), and each
    // block's last length in `blockLast`.
    static void PlanBlocks(CSizingExpert& record, const Enumerated& vary, double width, WidthPlan& planned,
                           double (&blockLast)[kLengthBlocks]) {
        const int count = planned.lengths.count;
        for (int b = 0; b <= kLengthBlocks; ++b) planned.blockFirst[b] = count * b / kLengthBlocks;
        const LengthRange range = vary.length ? LengthRangeFor(record, width) : LengthRange{};
        double length = planned.lengths.first;
        int block = 0;
        int ending = 0;
        for (int index = 0; index < count; ++index) {
            // The first length's film is the width's; empty blocks share the next one's.
            for (bool computed = false; block < kLengthBlocks && planned.blockFirst[block] == index; ++block) {
                if (index == 0) {
                    planned.blockAir[block] = planned.airFirstLength;
                } else if (computed) {
                    planned.blockAir[block] = planned.blockAir[block - 1];
                } else {
                    planned.blockAir[block] = AirCoefficientAt(record, planned.tubesPerRow, length);
                    computed = true;
                }
            }
            // The blocks that end here (an empty block at the start ends at none).
            for (; ending < kLengthBlocks && planned.blockFirst[ending + 1] - 1 <= index; ++ending) {
                if (planned.blockFirst[ending + 1] - 1 == index) blockLast[ending] = length;
            }
            if (index + 1 < count) NextLength(range, length);
        }
        planned.blockAir[kLengthBlocks] = planned.airLastLength;
    }

    // The pruning of the current bay count: the films of the last candidate of
    // the enumeration (the last width, its last length and the deepest rows),
    // rated at this bay count and held in the record, over those of the plan.
    // None (every candidate rated) when a ratio is not a finite positive
    // number.
    static Pruning PruningOf(const CSizingExpert& record, const WidthsPlan& plan) {
        Pruning pruning;
        if (plan.count == 0) return pruning;
        const WidthPlan& last = plan.of[plan.count - 1];
        pruning.airScale = record.airCoefficient / last.airLastLength;
        pruning.tubeScale = record.meanTubeCoefficient / last.tubeOfRows[plan.rows.count - 1];
        pruning.insideOfUnitLength = record.TubeSurface(record.tubeInsideDiameter, 1.0);
        pruning.finnedOfUnitLength = record.areaRatio * pruning.insideOfUnitLength;
        pruning.bareOfUnitLength = record.TubeSurface(record.tubeOutsideDiameter, 1.0);
        if (FinitePositive(pruning.airScale) && FinitePositive(pruning.tubeScale)) pruning.plan = &plan;
        return pruning;
    }

    // The calculated U (BTU/h/ft2/deg F) of two film coefficients, as the
    // rating combines them, on the areas of a unit working length.
    static double CalculatedUOf(const CSizingExpert& record, const Pruning& pruning, double air, double tube) {
        return record.ConductanceOf(air, tube, pruning.finnedOfUnitLength, pruning.insideOfUnitLength) /
               pruning.bareOfUnitLength;
    }

    // True when no candidate with a design U of at most `u` and a bare area
    // (ft2 on the working length) of at most `area` can reach the overdesign
    // factor. False whenever the bound is not a finite positive number.
    static bool BoundFallsShort(const CSizingExpert& record, double u, double area) {
        if (!(u > 0.0 && record.correctedLmtd > 0.0 && record.duty > 0.0 && area > 0.0)) return false;
        const double bound = record.CapacityOf(u, area) / record.duty;
        return std::isfinite(bound) && bound * (1.0 + kBoundMargin) < record.overdesignFactor;
    }

    // The bound of candidates of a bare area (ft2 on the working length) of at
    // most `area`, whose calculated U lies between that of the strongest films
    // and that of the weakest. Their design U is at most the
    // given one; else at most the larger of the window's midpoint and the
    // highest calculated U the window holds, or that U alone when the whole
    // range lies inside the window (the weakest films, needed only then).
    static bool FilmsFallShort(const CSizingExpert& record, const Pruning& pruning, double strongestAir,
                               double strongestTube, double weakestAir, double weakestTube, double area) {
        if (record.specifiedU > kNotGiven) return BoundFallsShort(record, record.specifiedU, area);
        const double high = CalculatedUOf(record, pruning, strongestAir, strongestTube) * (1.0 + kScaledBoundMargin);
        if (!FinitePositive(high)) return false;
        const double inWindow = std::min(high, record.uUpperLimit);
        const double midpoint = record.WindowMidpoint();
        if (BoundFallsShort(record, std::max(midpoint, inWindow), area)) return true;
        if (!(midpoint > inWindow) || high > record.uUpperLimit) return false;
        const double low = CalculatedUOf(record, pruning, weakestAir, weakestTube) * (1.0 - kScaledBoundMargin);
        return FinitePositive(low) && low <= high && low >= record.uLowerLimit &&
               BoundFallsShort(record, inWindow, area);
    }

    // The outlook of a planned width at the current bay count (see
    // WidthOutlook): none when its bound is not a finite positive number.
    static WidthOutlook OutlookOf(const CSizingExpert& record, const Pruning& pruning, const WidthPlan& width) {
        WidthOutlook outlook;
        const int deepest = pruning.plan->rows.count - 1;
        double u = record.specifiedU;
        if (!(u > kNotGiven)) {
            const double high = CalculatedUOf(record, pruning, width.airFirstLength * pruning.airScale,
                                              width.tubeOfRows[0] * pruning.tubeScale) *
                                (1.0 + kScaledBoundMargin);
            u = std::max(record.WindowMidpoint(), std::min(high, record.uUpperLimit));
        }
        const double capacity = record.CapacityOf(u, width.largestArea[deepest]);
        const double fitsFromBays =
            record.overdesignFactor * record.totalDuty / capacity * (1.0 - kScaledBoundMargin);
        if (!(FinitePositive(u) && FinitePositive(capacity) && FinitePositive(fitsFromBays))) return outlook;
        outlook.fitsFromBays = fitsFromBays;
        outlook.airScale = pruning.airScale;
        outlook.tubeScale = pruning.tubeScale;
        return outlook;
    }

    // The blocks of lengths of the current width that may fit, for each row
    // count: bit kLengthBlocks * i + b for block b of the (i+1)-th row count.
    // None when the films of the fewest rows (the strongest tube side) on the
    // area of the deepest rows fall short, which spares the bounds of each row
    // count in the many widths far from a fit; a row count whose whole bound
    // falls short has no block that may fit.
    static std::uint32_t BlocksThatMayFit(const CSizingExpert& record, const Pruning& pruning,
                                          const WidthPlan& width) {
        const int count = pruning.plan->rows.count;
        const double air = pruning.airScale;
        if (count > 1 &&
            FilmsFallShort(record, pruning, width.airFirstLength * air, width.tubeOfRows[0] * pruning.tubeScale,
                           width.airLastLength * air, width.tubeOfRows[count - 1] * pruning.tubeScale,
                           width.largestArea[count - 1]))
            return 0;
        std::uint32_t mayFit = 0;
        for (int i = 0; i < count; ++i) {
            const double tube = width.tubeOfRows[i] * pruning.tubeScale;
            if (FilmsFallShort(record, pruning, width.airFirstLength * air, tube, width.airLastLength * air, tube,
                               width.largestArea[i]))
                continue;
            for (int b = 0; b < kLengthBlocks; ++b) {
                if (width.blockFirst[b] == width.blockFirst[b + 1]) continue;
                if (!FilmsFallShort(record, pruning, width.blockAir[b] * air, tube, width.blockAir[b + 1] * air, tube,
                                    width.blockArea[i][b]))
                    mayFit |= std::uint32_t{1} << (kLengthBlocks * i + b);
            }
        }
        return mayFit;
    }

    // The blocks of the current row count that may fit (bit b: block b).
    static std::uint32_t BlocksOfRows(const Pruning& pruning, int rows) {
        const int shift = kLengthBlocks * (rows - pruning.plan->fewestRows);
        return (pruning.mayFit >> shift) & ((std::uint32_t{1} << kLengthBlocks) - 1);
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
        return BoundFallsShort(record, record.HighestDesignU(), largestBareArea);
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
        Pruning pruning;
        if (record.candidateObserver == nullptr) {
            if (!plan.largestBareArea) plan.largestBareArea = LargestBareArea(record, vary);
            if (CannotFit(record, *plan.largestBareArea)) {
                EndWithoutFit(record, vary, plan);
                return CSizingExpert::SearchOutcome::kNoFit;
            }
            // A first bay count that fits costs no plan.
            if (!plan.widths.made && record.numberOfBays > 1) MakeWidthsPlan(record, vary, plan.widths);
            if (plan.widths.count > 0) {
                // The last candidate, rated as a bay count without a fit ends,
                // gives the films' scales; the record is then as such a bay
                // count leaves it.
                const int ratedBeforeLast = record.ratedCandidates;
                EndWithoutFit(record, vary, plan);
                pruning = PruningOf(record, plan.widths);
                if (pruning.plan != nullptr && BayCountFallsShort(record, pruning))
                    return CSizingExpert::SearchOutcome::kNoFit;
                record.ratedCandidates = ratedBeforeLast;
                record.bayWidth = record.givenBayWidth;
                record.tubeLength = record.givenTubeLength * record.lengthFactor;
                record.tubeRows = record.givenTubeRows;
            }
            pruning.outlook = plan.outlook;
        }
        const int ratedBefore = record.ratedCandidates;
        if (TryWidths(record, vary, pruning)) return CSizingExpert::SearchOutcome::kFits;
        if (pruning.skipped) {
            record.ratedCandidates = ratedBefore;
            EndWithoutFit(record, vary, plan);
        }
        return CSizingExpert::SearchOutcome::kNoFit;
    }

    static void EndWithoutFit(CSizingExpert& record, const Enumerated& vary, SkipPlan& plan) {
        if (!plan.size) plan.size = SizeOf(record, vary);
        RateLastCandidate(record, *plan.size);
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
