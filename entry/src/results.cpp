// Results and messages returned to the host.
#include "results.h"

#include "text_buffer.h"

#include "entry/input_catalogue.h"

#include "host/cvx_utilities.h"

#include <charconv>
#include <memory>

namespace {

// The field and the units text (null: written as a plain number text) of each
// result, in the order of kResultKeys: written under the keys they are read
// from, so the host shows the sized design in its own fields.
struct ResultField {
    double CSizingExpert::*real;  // null for a count
    int CSizingExpert::*count;    // null for a real value
    const char* units;
};

const ResultField kResultFields[kResultCount] = {
    {&CSizingExpert::duty, nullptr, "BTU/H"},                          // DUTY
    {nullptr, &CSizingExpert::numberOfBays, nullptr},                  // CpNumberBays
    {nullptr, &CSizingExpert::fansPerBay, nullptr},                    // Number of Fans Per Bay
    {&CSizingExpert::bayWidth, nullptr, "FEET"},                       // CpBayWidth
    {nullptr, &CSizingExpert::tubeRows, nullptr},                      // CpNumberTubeRows
    {&CSizingExpert::tubeLength, nullptr, "FEET"},                     // CpTubeLength
    {&CSizingExpert::tubeOutsideDiameter, nullptr, "INCHES"},          // CpTubeOutsideDiameterFirstService
    {&CSizingExpert::tubeWallThickness, nullptr, "INCHES"},            // CpTubeWallThicknessFirstService
    {&CSizingExpert::bareTubeArea, nullptr, "SF"},                     // CpBareTubeAreaFirstService
    {&CSizingExpert::designU, nullptr, "BTU/H/SF/DEG F"},              // OVERALL HEAT TRANSFER COEFFICIENT
    {&CSizingExpert::correctionFactor, nullptr, nullptr},              // TEMPERATURE CORRECTION FACTOR
    {&CSizingExpert::tubePitch, nullptr, "INCHES"},                    // CpTubePitch
    {nullptr, &CSizingExpert::finsPerInch, nullptr},                   // CpFinPitch
    {&CSizingExpert::finThickness, nullptr, "INCHES"},                 // FIN THICKNESS
    {&CSizingExpert::finHeight, nullptr, "INCHES"},                    // CpTubeFinHeight
    {&CSizingExpert::aspectRatio, nullptr, nullptr},                   // ASPECT RATIO
    {&CSizingExpert::powerPerFan, nullptr, "HP"},                      // CpPowerPerFan
    {&CSizingExpert::tubeConductivity, nullptr, "BTU/H/FT/DEG F"},     // TUBE MATERIAL CONDUCTIVITY
    {&CSizingExpert::lmtd, nullptr, "DEG F"},                          // LMTD
};

// Six decimals, as "%f" writes them.
constexpr int kFixedDecimals = 6;

// Room for the longest fixed-point text of a double: a sign, the 309 digits of
// the largest finite double, the point and six decimals.
constexpr std::size_t kFixedTextCapacity = 1 + 309 + 1 + kFixedDecimals + 1;

// Takes over a list copy made by the engine, and releases the copy at once.
void AssignCopy(CStrList& target, CStrList* copy) {
    const std::unique_ptr<CStrList> owned(copy);
    if (owned != nullptr) target = *owned;
}

void ReplaceMessages(const CSizingExpert& expert, CStrList& warningMessages, CStrList& errorMessages) {
    AssignCopy(warningMessages, expert.GetWarnings());
    AssignCopy(errorMessages, expert.GetErrors());
}

void WriteResults(const CSizingExpert& expert, CStrList& parameterNames, CStrList& parameterValues) {
    parameterNames.RemoveAll();
    parameterValues.RemoveAll();
    TextBuffer numberText = {};
    for (int i = 0; i < kResultCount; ++i) {
        const ResultField& result = kResultFields[i];
        // Counts are widened to double for the host's number text.
        const double value = result.real != nullptr ? expert.*result.real : static_cast<double>(expert.*result.count);
        parameterNames.AppendText(kResultKeys[i], 0);
        if (result.units != nullptr) {
            parameterValues.AppendText(ValueTextWithUnits(value, result.units).c_str(), 0);
        } else {
            compiler_float_to_string(value, numberText);
            parameterValues.AppendText(numberText, 0);
        }
    }
}

}  // namespace

std::string ValueTextWithUnits(double value, const char* units) {
    char number[kFixedTextCapacity];
    const std::to_chars_result written =
        std::to_chars(number, number + sizeof number, value, std::chars_format::fixed, kFixedDecimals);
    std::string text(number, written.ec == std::errc() ? written.ptr : number);
    text += '\n';
    if (units != nullptr) text += units;
    return text;
}

std::vector<entry::ResultOutput> entry::ResultOutputs() {
    std::vector<ResultOutput> outputs;
    for (int i = 0; i < kResultCount; ++i)
        outputs.push_back({kResultKeys[i], kResultFields[i].units != nullptr ? kResultFields[i].units : ""});
    return outputs;
}

int HandBackResults(const CSizingExpert& expert, CStrList& parameterNames, CStrList& parameterValues,
                    CStrList& warningMessages, CStrList& errorMessages) {
    const int status = expert.status;
    ReplaceMessages(expert, warningMessages, errorMessages);
    if (status == 0) return 0;
    WriteResults(expert, parameterNames, parameterValues);
    return expert.bareTubeArea > 0.0 ? 1 : 0;
}
