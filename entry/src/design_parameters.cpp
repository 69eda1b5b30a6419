// Acceptance of the design parameters. A value text is handed to a value slot;
// the number it holds is taken by the rule of its key:
//   converted  number > 0 with a units text: converted to the target units
//   count      number > 0: truncated toward zero to a 32-bit integer
//   plain      number > 0: taken unchanged
//   factor     number > 0: taken unchanged, else 1.0
// Anything else (missing key, empty or unreadable text, no number, 0, a
// negative number or NaN) is not given: 0, or 1.0 for a factor. A converted,
// plain or factor value that is not a finite number after its conversion
// (infinity, or a number such as 1e308 M that overflows in FEET) is not given
// either; a count keeps its clamp to the largest 32-bit count. Units that come
// with a count, plain or factor value are not converted.
#include "design_parameters.h"

#include "entry/acceptance.h"
#include "entry/input_catalogue.h"
#include "host/cvx_utilities.h"

#include <climits>
#include <cmath>

namespace {

using Rule = entry::DesignRule;

struct DesignKey {
    const char* key;
    Rule rule;
    const char* targetUnits;       // converted rule only
    double DesignValues::*real;    // the field of every rule but count
    int DesignValues::*count;      // the field of the count rule
};

const DesignKey kDesignKeys[kDesignKeyCount] = {
    {"DUTY", Rule::kConverted, "BTU/H", &DesignValues::duty, nullptr},
    {"CpNumberBays", Rule::kCount, nullptr, nullptr, &DesignValues::numberOfBays},
    {"CpBayWidth", Rule::kConverted, "FEET", &DesignValues::bayWidth, nullptr},
    {"CpNumberTubeRows", Rule::kCount, nullptr, nullptr, &DesignValues::tubeRows},
    {"CpTubeLength", Rule::kConverted, "FEET", &DesignValues::tubeLength, nullptr},
    {"CpTubeOutsideDiameterFirstService", Rule::kConverted, "INCHES", &DesignValues::tubeOutsideDiameter, nullptr},
    {"CpTubeWallThicknessFirstService", Rule::kConverted, "INCHES", &DesignValues::tubeWallThickness, nullptr},
    {"CpBareTubeAreaFirstService", Rule::kConverted, "SF", &DesignValues::bareTubeArea, nullptr},
    {"HX Overdesign Factor", Rule::kFactor, nullptr, &DesignValues::overdesignFactor, nullptr},
    {"OVERALL HEAT TRANSFER COEFFICIENT", Rule::kConverted, "BTU/H/SF/DEG F", &DesignValues::specifiedU, nullptr},
    {"OVERALL HEAT TRANSFER COEFFICIENT - LOWER LIMIT", Rule::kConverted, "BTU/H/SF/DEG F",
     &DesignValues::uLowerLimit, nullptr},
    {"OVERALL HEAT TRANSFER COEFFICIENT - UPPER LIMIT", Rule::kConverted, "BTU/H/SF/DEG F",
     &DesignValues::uUpperLimit, nullptr},
    {"TEMPERATURE CORRECTION FACTOR", Rule::kPlain, nullptr, &DesignValues::correctionFactor, nullptr},
    {"CpTubePitch", Rule::kConverted, "INCHES", &DesignValues::tubePitch, nullptr},
    {"CpFinPitch", Rule::kCount, nullptr, nullptr, &DesignValues::finsPerInch},
    {"FIN THICKNESS", Rule::kConverted, "INCHES", &DesignValues::finThickness, nullptr},
    {"CpTubeFinHeight", Rule::kConverted, "INCHES", &DesignValues::finHeight, nullptr},
    {"FIN EFFICIENCY", Rule::kPlain, nullptr, &DesignValues::finEfficiency, nullptr},
    {"ASPECT RATIO", Rule::kPlain, nullptr, &DesignValues::aspectRatio, nullptr},
    {"CpPowerPerFan", Rule::kConverted, "HP", &DesignValues::powerPerFan, nullptr},
    {"TUBE MATERIAL CONDUCTIVITY", Rule::kConverted, "BTU/H/FT/DEG F", &DesignValues::tubeConductivity, nullptr},
};

// An overdesign factor that was not given: the capacity must meet the duty.
constexpr double kNoOverdesign = 1.0;

// 2^31: the first whole number beyond a 32-bit signed count.
constexpr double kCountLimit = 2147483648.0;

}  // namespace

bool entry::IsGivenNumber(double number) { return number > 0.0; }

// A count truncated toward zero. NaN is not greater than 0 and gives 0; a
// number at or beyond 2^31, infinity included, gives the largest count.
int entry::CountOf(double number) {
    if (!IsGivenNumber(number)) return 0;
    if (number >= kCountLimit) return INT_MAX;
    return static_cast<int>(number);
}

bool entry::KeepsValue(double value) { return std::isfinite(value); }

std::vector<entry::DesignInput> entry::DesignInputs() {
    std::vector<DesignInput> inputs;
    for (const DesignKey& key : kDesignKeys) {
        inputs.push_back({key.key, key.rule, key.rule == Rule::kConverted ? key.targetUnits : nullptr,
                          key.rule == Rule::kFactor ? kNoOverdesign : 0.0});
    }
    return inputs;
}

void DesignParameterReader::Read(const CvxStrListPair& parameters, CvxString& valueText, TextBuffer& units,
                                 TextBuffer& adjustedUnits, DesignValues& values) {
    EmptyTextBuffer(units);
    for (int i = 0; i < kDesignKeyCount; ++i) {
        const DesignKey& key = kDesignKeys[i];
        if (key.rule == Rule::kCount) values.*key.count = 0;
        else values.*key.real = key.rule == Rule::kFactor ? kNoOverdesign : 0.0;

        valueText.Empty();
        parameters.GetValue(key.key, valueText, nullptr);
        const CvxSlot& slot = slots_[i].emplace(valueText.Text(), VX_SLOT_TYPE_VALUE);

        // A units text that does not fit the buffer makes the value unusable.
        const bool usable = slot.IsValid() != 0 && (slot.HasUnits() == 0 || CopyIntoTextBuffer(units, slot.Units()));
        if (usable) {
            const double number = slot.IsNumber() != 0 ? slot.Number() : 0.0;
            if (entry::IsGivenNumber(number)) {
                switch (key.rule) {
                    case Rule::kConverted: {
                        // A conversion that fails leaves 0: not given.
                        double converted = 0.0;
                        if (units[0] != '\0')
                            units_adjust(units, key.targetUnits, &number, &converted, adjustedUnits, "", "b");
                        if (entry::KeepsValue(converted)) values.*key.real = converted;
                        break;
                    }
                    case Rule::kCount:
                        values.*key.count = entry::CountOf(number);
                        break;
                    case Rule::kPlain:
                    case Rule::kFactor:
                        if (entry::KeepsValue(number)) values.*key.real = number;
                        break;
                }
            }
        }
        EmptyTextBuffer(units);
    }
}
