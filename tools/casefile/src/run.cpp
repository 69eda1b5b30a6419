// One sizing call from a case: the in-memory project and the host's four
// lists are built from it, the sizing function is called, and the lists are
// read back as the host holds them afterwards.
#include "casefile/case_file.h"

#include "casefile/list_texts.h"

#include "host/cvx_utilities.h"

#include <algorithm>

namespace casefile {
namespace {

void Fill(CStrList& list, const std::vector<std::string>& texts) {
    for (const std::string& text : texts) list.AppendText(text.c_str(), 0);
}

}  // namespace

const std::string* ResultText(const Outcome& outcome, const char* key) {
    for (const auto& [name, value] : outcome.parameters) {
        if (name == key) return &value;
    }
    return nullptr;
}

Outcome RunCase(const Case& sizingCase, const SizingCall& sizing, const CallOptions& options) {
    CvxProject project;
    project.SetValid(sizingCase.projectValid);
    project.SetMetric(sizingCase.metric);
    project.SetConfigurationValid(sizingCase.configurationValid);
    for (const Stream& stream : sizingCase.streams) {
        project.AddStream(stream.name.c_str(), stream.classCode);
        for (const auto& [property, quantity] : stream.properties) {
            project.SetStreamProperty(stream.name.c_str(), stream.classCode, property.c_str(), quantity.value,
                                      quantity.units.c_str());
        }
    }
    for (const Criterion& criterion : sizingCase.criteria) {
        project.SetCriterion(criterion.category.c_str(), criterion.name.c_str(), criterion.quantity.value,
                             criterion.quantity.units.c_str());
    }

    CStrList names;
    CStrList values;
    for (const auto& [name, text] : sizingCase.parameters) {
        names.AppendText(name.c_str(), 0);
        values.AppendText(text.c_str(), 0);
    }
    CStrList warnings;
    CStrList errors;
    Fill(warnings, sizingCase.warnings);
    Fill(errors, sizingCase.errors);

    // The flag is the host's global; the call sees it set when the command
    // line or the case asks for it, and the next case starts from the value
    // the host had before. It is written only when it must change, so that
    // cases which keep the host's value may run on several threads at once.
    const bool hostApplyFlag = applyFlag;
    const bool callApplyFlag = options.apply || sizingCase.applyFlag;
    if (callApplyFlag != hostApplyFlag) applyFlag = callApplyFlag;
    const int messageFlag = options.showMessages ? 1 : sizingCase.showMessages;

    Outcome outcome;
    outcome.result = sizing(sizingCase.hasProject ? &project : nullptr, &names, &values, &warnings, &errors,
                            messageFlag);
    if (callApplyFlag != hostApplyFlag) applyFlag = hostApplyFlag;

    // The module keeps the two parameter lists of equal length; should a
    // sizing function leave them unequal, the shorter side reads as empty.
    const std::vector<std::string> nameTexts = TextsOf(names);
    const std::vector<std::string> valueTexts = TextsOf(values);
    const std::size_t count = std::max(nameTexts.size(), valueTexts.size());
    for (std::size_t i = 0; i < count; ++i) {
        outcome.parameters.emplace_back(i < nameTexts.size() ? nameTexts[i] : std::string(),
                                        i < valueTexts.size() ? valueTexts[i] : std::string());
    }
    outcome.warnings = TextsOf(warnings);
    outcome.errors = TextsOf(errors);
    return outcome;
}

}  // namespace casefile
