// Geometry standardisation: brings the tube and fin dimensions that the user
// gave onto the standard values of the sizing method, supplies a standard
// value for each one not given, holds bay width, tube length and rows within
// the limits of the case record, and saves the whole cooler's duty and flows
// for the geometry search to divide among the bays.
// Tube and fin dimensions are in inches, bay width and tube length in feet.
#include "engine/sizing_expert.h"

#include "host/cvx_utilities.h"

#include <cmath>

namespace {

// Standard tubes: a given outside diameter up to `upTo` in becomes `outside`,
// with the inside diameter `inside` (in). Above the last row there is no
// standard tube.
struct StandardTube {
    double upTo;
    double outside;
    double inside;
};
constexpr StandardTube kStandardTubes[] = {
    {1.1, 1.0, 0.93},
    {1.35, 1.25, 1.18},
    {1.6, 1.5, 1.37},
    {2.2, 2.0, 1.834},
};
constexpr double kDefaultTubeOutsideDiameter = 1.0;  // in

// A given value up to `upTo` becomes the standard `value` (in).
struct StandardStep {
    double upTo;
    double value;
};

// Standard tube pitches: each bound lies 0.01 in above a standard pitch, so a
// pitch goes up to the next standard value unless it is within 0.01 in of the
// one below.
constexpr StandardStep kStandardPitches[] = {
    {2.26, 2.25}, {2.385, 2.375}, {2.51, 2.5}, {2.635, 2.625}, {2.76, 2.75},
};
constexpr double kDefaultTubePitch = 2.375;  // in

// A fin height not given follows the standard pitch: 0.5 in fins at the
// 2.25 in pitch, 0.625 in fins at every wider one.
constexpr StandardStep kFinHeightsByPitch[] = {{2.26, 0.5}, {2.76, 0.625}};

// Standard fin heights, each bound 0.001 in above the standard height; taller
// fins are cut to the tallest standard height, with a warning.
constexpr StandardStep kStandardFinHeights[] = {{0.376, 0.375}, {0.501, 0.5}, {0.626, 0.625}};
constexpr double kTallestFinHeight = 0.625;  // in

// Fin counts and thicknesses that the fin correlation of the rating covers.
constexpr int kFewestFinsPerInch = 7;
constexpr int kMostFinsPerInch = 11;
constexpr int kDefaultFinsPerInch = 11;
constexpr double kThinnestFin = 0.018;         // in
constexpr double kThickestFin = 0.024;         // in
constexpr double kDefaultFinThickness = 0.02;  // in

// A bay width or tube length within this of a whole number of feet is taken
// as that whole number.
constexpr double kWholeFeetTolerance = 0.01;  // ft

// Specified overall coefficients outside this range are seldom met in air
// coolers, BTU/h/ft2/deg F.
constexpr double kLowestUsualU = 5.0;
constexpr double kHighestUsualU = 200.0;

// The first row whose bound the value does not exceed, or null above the last.
template <typename Row, std::size_t N>
const Row* FirstRowUpTo(const Row (&table)[N], double value) {
    for (const Row& row : table) {
        if (value <= row.upTo) return &row;
    }
    return nullptr;
}

// Holds a bay width or tube length (ft) within [minimum, maximum]: a given
// value more than kNotGiven below the minimum becomes the minimum, one more
// than kNotGiven above the maximum the maximum, and the matching warning is
// returned; any other value within kWholeFeetTolerance of a whole number of
// feet becomes that number (through the host's rounding), silently. A value
// not given (0) stays 0.
const char* HoldWithinLimits(double& value, double minimum, double maximum, const char* belowMinimum,
                             const char* aboveMaximum) {
    if (value >= kNotGiven && value <= minimum - kNotGiven) {
        value = minimum;
        return belowMinimum;
    }
    if (value >= maximum + kNotGiven) {
        value = maximum;
        return aboveMaximum;
    }
    const double wholeFeet = compiler_round(value);
    if (std::fabs(wholeFeet - value) < kWholeFeetTolerance) value = wholeFeet;
    return nullptr;
}

}  // namespace

// Saves the totals that the search divides among the bays, then runs every
// step whatever the status, so that all messages are reported at once. The
// pitch comes before the fin height, whose default depends on it.
void CSizingExpert::StandardizeGeometry() {
    totalDuty = duty;
    totalProcessFlow = processFlow;
    totalInletVaporFlow = inlet.vaporFlow;
    totalOutletVaporFlow = outlet.vaporFlow;
    totalInletLiquidFlow = inlet.liquidFlow;
    totalOutletLiquidFlow = outlet.liquidFlow;

    StandardizeTubeDiameter();
    StandardizeTubePitch();
    StandardizeFinHeight();
    StandardizeFinsPerInch();
    StandardizeFinThickness();
    StandardizeBayWidth();
    StandardizeTubeLength();
    StandardizeTubeRows();
    CheckSpecifiedU();
}

// The standard tube that fits the given outside diameter (1 in when none was
// given) sets the outside and inside diameters; tubes above 2.2 in are refused.
void CSizingExpert::StandardizeTubeDiameter() {
    if (tubeOutsideDiameter <= kNotGiven) tubeOutsideDiameter = kDefaultTubeOutsideDiameter;
    const StandardTube* tube = FirstRowUpTo(kStandardTubes, tubeOutsideDiameter);
    if (tube == nullptr) {
        ReportError("Specified tube outside diameter is outside the 1-2 inch range");
        return;
    }
    tubeOutsideDiameter = tube->outside;
    tubeInsideDiameter = tube->inside;
}

// The standard pitch that fits the given one (2.375 in when none was given);
// pitches above 2.76 in are refused.
void CSizingExpert::StandardizeTubePitch() {
    if (tubePitch <= kNotGiven) {
        tubePitch = kDefaultTubePitch;
        return;
    }
    const StandardStep* pitch = FirstRowUpTo(kStandardPitches, tubePitch);
    if (pitch == nullptr) {
        ReportError("Specified tube pitch is outside the 2.250-2.750 inch range");
        return;
    }
    tubePitch = pitch->value;
}

// A fin height not given follows the standard pitch (and stays 0 after a
// refused pitch); a given one goes to the standard height that fits it, and
// one above 0.626 in is cut to 0.625 in with a warning.
void CSizingExpert::StandardizeFinHeight() {
    if (finHeight <= kNotGiven) {
        const StandardStep* height = FirstRowUpTo(kFinHeightsByPitch, tubePitch);
        if (height != nullptr) finHeight = height->value;
        return;
    }
    const StandardStep* height = FirstRowUpTo(kStandardFinHeights, finHeight);
    if (height == nullptr) {
        finHeight = kTallestFinHeight;
        ReportWarning("Specified fin height is outside the 0.375-0.625 inch range, 0.625 inch assumed");
        return;
    }
    finHeight = height->value;
}

// 7 to 11 fins per inch; 11 when none was given, the nearer bound otherwise.
void CSizingExpert::StandardizeFinsPerInch() {
    if (finsPerInch <= 0) {
        finsPerInch = kDefaultFinsPerInch;
    } else if (finsPerInch < kFewestFinsPerInch) {
        finsPerInch = kFewestFinsPerInch;
        ReportWarning("Specified fins per inch is less than 7; 7 fins per inch assumed");
    } else if (finsPerInch > kMostFinsPerInch) {
        finsPerInch = kMostFinsPerInch;
        ReportWarning("Specified fins per inch is greater than 11; 11 fins per inch assumed");
    }
}

// Fins 0.018 to 0.024 in thick; 0.02 in when none was given, the nearer bound
// otherwise.
void CSizingExpert::StandardizeFinThickness() {
    if (finThickness <= kNotGiven) {
        finThickness = kDefaultFinThickness;
    } else if (finThickness < kThinnestFin) {
        finThickness = kThinnestFin;
        ReportWarning("Specified fin thickness is less than 0.018; 0.018 inch fin thickness assumed");
    } else if (finThickness > kThickestFin) {
        finThickness = kThickestFin;
        // "than than" is kept letter for letter: hosts match this text.
        ReportWarning("Specified fin thickness is greater than than 0.024; 0.024 inch fin thickness assumed");
    }
}

// The bay width held within the record's limits; the search starts from it.
void CSizingExpert::StandardizeBayWidth() {
    const char* warning = HoldWithinLimits(
        bayWidth, minBayWidth, maxBayWidth,
        "Specified bay width is less than the minimum allowed; the minimum bay width is assumed",
        "Specified bay width exceeds the maximum allowed; the maximum bay width is assumed");
    if (warning != nullptr) ReportWarning(warning);
    givenBayWidth = bayWidth;
}

// The tube length held within the record's limits; the search starts from it.
void CSizingExpert::StandardizeTubeLength() {
    const char* warning = HoldWithinLimits(
        tubeLength, minTubeLength, maxTubeLength,
        "Specified tube length is less than the minimum allowed; the minimum tube length is assumed",
        "Specified tube length exceeds the maximum allowed; the maximum tube length is assumed");
    if (warning != nullptr) ReportWarning(warning);
    givenTubeLength = tubeLength;
}

// The number of tube rows held within the record's limits; rows not given (0)
// stay 0 for the search to choose.
void CSizingExpert::StandardizeTubeRows() {
    if (tubeRows > 0 && tubeRows < minTubeRows) {
        tubeRows = minTubeRows;
        ReportWarning(
            "Specified number of rows is less than the minimum allowed; the minimum number of rows is assumed");
    } else if (tubeRows > maxTubeRows) {
        tubeRows = maxTubeRows;
        ReportWarning("Specified number of rows exceeds the maximum allowed; the maximum number of rows is assumed");
    }
    givenTubeRows = tubeRows;
}

// A specified overall coefficient outside the range seen in practice is
// mentioned; it is used as given.
void CSizingExpert::CheckSpecifiedU() {
    if (specifiedU <= kNotGiven) return;
    if (specifiedU < kLowestUsualU) {
        ReportWarning("Specified U-value seems low; the smallest value experienced is about 5 Btu/hr/ft^2/F.");
    } else if (specifiedU > kHighestUsualU) {
        ReportWarning("Specified U-value seems high; the largest value experienced is about 200 Btu/hr/ft^2/F.");
    }
}
