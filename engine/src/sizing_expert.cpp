// The case record: construction with the fixed limits and air properties,
// loading of the inputs, message reporting and the copies of the message lists.
#include "engine/sizing_expert.h"

#include "host/cvx_utilities.h"

#include <cstring>

namespace {

// Bay width limits, ft. A metric project's widest bay is 9.0 m, 29.52 ft.
constexpr double kMinBayWidth = 1.0;
constexpr double kMaxBayWidthEnglish = 30.0;
constexpr double kMaxBayWidthMetric = 29.52;

// Tube rows accepted from the user.
constexpr int kMinTubeRows = 1;
constexpr int kMaxTubeRows = 13;

// Tube length per bundle width.
constexpr double kMaxLengthRatio = 7.0;
constexpr double kMinLengthRatio = 4.0;

// The search rates a candidate with twice its tube length in the tube field.
constexpr int kLengthFactor = 2;

// Air properties at the bundle inlet and outlet (lb/ft3, lb/ft/h,
// BTU/h/ft/deg F, BTU/lb/deg F), fixed for every sizing.
constexpr AirState kAirInletProperties{0.0, 0.0725, 0.04466, 0.01521, 0.24052};
constexpr AirState kAirOutletProperties{0.0, 0.06243, 0.04751, 0.01626, 0.24076};

// Copies a name of the given inputs, cut at 255 characters, terminated.
void CopyName(char (&field)[kTextBufferSize], const char (&name)[kTextBufferSize]) {
    const void* end = std::memchr(name, '\0', kTextBufferSize - 1);
    const std::size_t length =
        end != nullptr ? static_cast<std::size_t>(static_cast<const char*>(end) - name) : kTextBufferSize - 1;
    std::memcpy(field, name, length);
    field[length] = '\0';
}

}  // namespace

CSizingExpert::CSizingExpert(int metric) {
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

void CSizingExpert::LoadInputs(const SizingInputs& given) {
    CopyName(inletStreamName, given.inletStreamName);
    CopyName(outletStreamName, given.outletStreamName);
    const DesignValues& design = given.design;
    duty = design.duty;
    numberOfBays = design.numberOfBays;
    bayWidth = design.bayWidth;
    tubeRows = design.tubeRows;
    tubeLength = design.tubeLength;
    tubeOutsideDiameter = design.tubeOutsideDiameter;
    tubeWallThickness = design.tubeWallThickness;
    bareTubeArea = design.bareTubeArea;
    overdesignFactor = design.overdesignFactor;
    specifiedU = design.specifiedU;
    uLowerLimit = design.uLowerLimit;
    uUpperLimit = design.uUpperLimit;
    correctionFactor = design.correctionFactor;
    tubePitch = design.tubePitch;
    finsPerInch = design.finsPerInch;
    finThickness = design.finThickness;
    finHeight = design.finHeight;
    finEfficiency = design.finEfficiency;
    aspectRatio = design.aspectRatio;
    powerPerFan = design.powerPerFan;
    tubeConductivity = design.tubeConductivity;
    showMessages = given.showMessages;
    hostApplyFlag = given.applyFlag;
    inlet = given.inlet;
    outlet = given.outlet;
    airInlet.temperature = given.airInletTemperature;
    airOutlet.temperature = given.airOutletTemperature;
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
