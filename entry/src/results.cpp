// Results and messages returned to the host.
#include "results.h"

#include "text_buffer.h"

#include "host/cvx_utilities.h"

#include <charconv>
#include <memory>

namespace {

struct ResultKey {
    const char* key;
    double CSizingExpert::*real;  // null for a count
    int CSizingExpert::*count;    // null for a real value
    const char* units;            // null: written as a plain number text
};

// Written under the keys they are read from, so the host shows the sized
// design in its own fields.
const ResultKey kResults[kResultCount] = {
    {"DUTY", &CSizingExpert::duty, nullptr, "BTU/H"},
    {"CpNumberBays", nullptr, &CSizingExpert::numberOfBays, nullptr},
    {"Number of Fans Per Bay", nullptr, &CSizingExpert::fansPerBay, nullptr},
    {"CpBayWidth", &CSizingExpert::bayWidth, nullptr, "FEET"},
    {"CpNumberTubeRows", nullptr, &CSizingExpert::tubeRows, nullptr},
    {"CpTubeLength", &CSizingExpert::tubeLength, nullptr, "FEET"},
    {"CpTubeOutsideDiameterFirstService", &CSizingExpert::tubeOutsideDiameter, nullptr, "INCHES"},
    {"CpTubeWallThicknessFirstService", &CSizingExpert::tubeWallThickness, nullptr, "INCHES"},
    {"CpBareTubeAreaFirstService", &CSizingExpert::bareTubeArea, nullptr, "SF"},
    {"OVERALL HEAT TRANSFER COEFFICIENT", &CSizingExpert::designU, nullptr, "BTU/H/SF/DEG F"},
    {"TEMPERATURE CORRECTION FACTOR", &CSizingExpert::correctionFactor, nullptr, nullptr},
    {"CpTubePitch", &CSizingExpert::tubePitch, nullptr, "INCHES"},
    {"CpFinPitch", nullptr, &CSizingExpert::finsPerInch, nullptr},
    {"FIN THICKNESS", &CSizingExpert::finThickness, nullptr, "INCHES"},
    {"CpTubeFinHeight", &CSizingExpert::finHeight, nullptr, "INCHES"},
    {"ASPECT RATIO", &CSizingExpert::aspectRatio, nullptr, nullptr},
    {"CpPowerPerFan", &CSizingExpert::powerPerFan, nullptr, "HP"},
    {"TUBE MATERIAL CONDUCTIVITY", &CSizingExpert::tubeConductivity, nullptr, "BTU/H/FT/DEG F"},
    {"LMTD", &CSizingExpert::lmtd, nullptr, "DEG F"},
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
    for (const ResultKey& result : kResults) {
        // Counts are widened to double for the host's number text.
        const double value = result.real != nullptr ? expert.*result.real : static_cast<double>(expert.*result.count);
        parameterNames.AppendText(result.key, 0);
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

int HandBackResults(const CSizingExpert& expert, CStrList& parameterNames, CStrList& parameterValues,
                    CStrList& warningMessages, CStrList& errorMessages) {
    const int status = expert.status;
    ReplaceMessages(expert, warningMessages, errorMessages);
    if (status == 0) return 0;
    WriteResults(expert, parameterNames, parameterValues);
    return expert.bareTubeArea > 0.0 ? 1 : 0;
}
