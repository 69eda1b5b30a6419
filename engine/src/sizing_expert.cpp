// The case record: construction with the fixed limits and air properties,
// loading of the inputs, message reporting and the copies of the message lists.
#include "engine/sizing_expert.h"

#include "host/cvx_utilities.h"

#include <cstring>

namespace {

// Ten-digit value of pi used throughout the rating.
constexpr double kPi = 3.141592654;

// Bay width limits, ft. A metric project's widest bay is 9.0 m, 29.52 ft.
constexpr double kMinBayWidth = 1.0;
constexpr double kMaxBayWidthEnglish = 30.0;
constexpr double kMaxBayWidthMetric = 29.52;

// Tube rows accepted from the user.
constexpr int kMinTubeRows = 1;
constexpr int kMaxTubeRows = 13;

// Tube length per bundle width, and the share of the bay width that holds tubes.
constexpr double kMaxLengthRatio = 7.0;
constexpr double kMinLengthRatio = 4.0;
constexpr double kBundleWidthFraction = 0.85;

// The search rates a candidate with twice its tube length in the tube field.
constexpr int kLengthFactor = 2;

// Air properties at the bundle inlet and outlet (lb/ft3, lb/ft/h,
// BTU/h/ft/deg F, BTU/lb/deg F), fixed for every sizing.
constexpr AirState kAirInletProperties{0.0, 0.0725, 0.04466, 0.01521, 0.24052};
constexpr AirState kAirOutletProperties{0.0, 0.06243, 0.04751, 0.01626, 0.24076};

void CopyName(char (&field)[kTextBufferSize], const char* name) {
    if (name == nullptr) {
        field[0] = '\0';
        return;
    }
    std::size_t length = std::strlen(name);
    if (length > kTextBufferSize - 1) length = kTextBufferSize - 1;
    std::memcpy(field, name, length);
    field[length] = '\0';
}

}  // namespace

CSizingExpert::CSizingExpert(int metric) {
    pi = kPi;
    airInlet = kAirInletProperties;
    airOutlet = kAirOutletProperties;
    minBayWidth = kMinBayWidth;
    maxBayWidth = metric != 0 ? kMaxBayWidthMetric : kMaxBayWidthEnglish;
    minTubeRows = kMinTubeRows;
    maxTubeRows = kMaxTubeRows;
    lengthFactor = kLengthFactor;
    maxLengthRatio = kMaxLengthRatio;
    minLengthRatio = kMinLengthRatio;
    bundleWidthFraction = kBundleWidthFraction;
    minTubeLength = minBayWidth;
    maxTubeLength = maxBayWidth * maxLengthRatio;
}

CSizingExpert::~CSizingExpert() {
    warnings.RemoveAll();
    errors.RemoveAll();
}

void CSizingExpert::LoadInputs(const char* inletName, const char* outletName, double dutyIn, int numberOfBaysIn,
                               double bayWidthIn, int tubeRowsIn, double tubeLengthIn, double tubeOutsideDiameterIn,
                               double tubeWallThicknessIn, double bareTubeAreaIn, double overdesignFactorIn,
                               double specifiedUIn, double uLowerLimitIn, double uUpperLimitIn,
                               double correctionFactorIn, double tubePitchIn, int finsPerInchIn,
                               double finThicknessIn, double finHeightIn, double finEfficiencyIn,
                               double aspectRatioIn, double powerPerFanIn, double tubeConductivityIn,
                               int showMessagesIn, const StreamState& inletIn, const StreamState& outletIn,
                               double airInletTemperature, double airOutletTemperature) {
    CopyName(inletStreamName, inletName);
    CopyName(outletStreamName, outletName);
    duty = dutyIn;
    numberOfBays = numberOfBaysIn;
    bayWidth = bayWidthIn;
    tubeRows = tubeRowsIn;
    tubeLength = tubeLengthIn;
    tubeOutsideDiameter = tubeOutsideDiameterIn;
    tubeWallThickness = tubeWallThicknessIn;
    bareTubeArea = bareTubeAreaIn;
    overdesignFactor = overdesignFactorIn;
    specifiedU = specifiedUIn;
    uLowerLimit = uLowerLimitIn;
    uUpperLimit = uUpperLimitIn;
    correctionFactor = correctionFactorIn;
    tubePitch = tubePitchIn;
    finsPerInch = finsPerInchIn;
    finThickness = finThicknessIn;
    finHeight = finHeightIn;
    finEfficiency = finEfficiencyIn;
    aspectRatio = aspectRatioIn;
    powerPerFan = powerPerFanIn;
    tubeConductivity = tubeConductivityIn;
    showMessages = showMessagesIn;
    inlet = inletIn;
    outlet = outletIn;
    airInlet.temperature = airInletTemperature;
    airOutlet.temperature = airOutletTemperature;
    status = 1;
}

void CSizingExpert::ReportError(const char* text) {
    if (showMessages == 1) m_printf(text);
    errors.AppendText(text, 0);
    status = 0;
}

void CSizingExpert::ReportWarning(const char* text) {
    if (showMessages == 1) m_printf(text);
    warnings.AppendText(text, 0);
}

CStrList* CSizingExpert::GetWarnings() const { return new CStrList(warnings); }

CStrList* CSizingExpert::GetErrors() const { return new CStrList(errors); }
