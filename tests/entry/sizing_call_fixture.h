// A small in-memory project with the hot stream at both ends of a cooler, the
// four host lists, a recording notifier, and a sizing call that checks on
// every path that no host object outlives it.
#pragma once

#include "casefile/list_texts.h"
#include "engine/sizing_expert.h"
#include "entry/notice.h"
#include "entry/sizing_call.h"
#include "host/cvx_census.h"
#include "host/cvx_objects.h"
#include "host/cvx_utilities.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

using Texts = std::vector<std::string>;
using Parameters = std::vector<std::pair<std::string, std::string>>;

using casefile::TextsOf;

inline void Fill(CStrList& list, const Texts& texts) {
    list.RemoveAll();
    for (const std::string& text : texts) list.AppendText(text.c_str(), 0);
}

struct Notice {
    std::string text;
    std::string caption;
    bool operator==(const Notice& other) const { return text == other.text && caption == other.caption; }
};

inline void PrintTo(const Notice& notice, std::ostream* out) { *out << notice.caption << ": " << notice.text; }

inline std::vector<Notice>& RecordedNotices() {
    static std::vector<Notice> notices;
    return notices;
}

inline void RecordNotice(const char* text, const char* caption) { RecordedNotices().push_back({text, caption}); }

const char* const kBareAreaMessage =
    "To use the sizing expert to estimate the area, please leave the Bare Tube Area field blank.";

class SizingCallTest : public ::testing::Test {
public:
    void SetUp() override {
        previousNotifier_ = SetNoticeHandler(RecordNotice);
        previousApply_ = applyFlag;
        Reset();
    }

    // "FEED" enters as 100 000 lb/h of liquid (class 3305) and leaves as
    // "COOLED" (class 3105), with the same flow. Every other property and the
    // air temperatures take the built-in defaults: the stream cools from
    // 368.33 to 260.33 deg F against air heated from 80.33 to 170.33 deg F, so
    // the process checks pass.
    void Reset() {
        RecordedNotices().clear();
        applyFlag = false;
        project = CvxProject();
        project.SetStreamProperty("FEED", 3305, "LIQUID MASS FLOW", 100000.0, "LB/H");
        project.SetStreamProperty("COOLED", 3105, "LIQUID MASS FLOW", 100000.0, "LB/H");
        parameters = {{"HOT INLET STREAM", "FEED"}, {"HOT OUTLET STREAM", "COOLED"}};
        hostWarnings = {"warning the host held"};
        hostErrors = {"error the host held"};
    }

    void TearDown() override {
        SetNoticeHandler(previousNotifier_);
        applyFlag = previousApply_;
    }

    // Sets the value text of a parameter (added when it is not there yet).
    void Give(const std::string& key, const std::string& text) {
        for (auto& parameter : parameters) {
            if (parameter.first == key) {
                parameter.second = text;
                return;
            }
        }
        parameters.emplace_back(key, text);
    }

    void Remove(const std::string& key) {
        for (auto it = parameters.begin(); it != parameters.end(); ++it) {
            if (it->first == key) {
                parameters.erase(it);
                return;
            }
        }
    }

    // A bare tube area selects the bare-area mode: only the process checks
    // and the aspect step run, the loaded design comes back.
    void GiveBareArea() { Give("CpBareTubeAreaFirstService", "250\nSF"); }

    // An inlet at 100 deg F fails two process checks: it is below the outlet
    // (260.33 deg F) and not above the air outlet (170.33 deg F).
    void FailTheChecks() { project.SetStreamProperty("FEED", 3305, "TEMPERATURE", 100.0, "DEG F"); }

    Texts PassedNames() const {
        Texts names;
        for (const auto& parameter : parameters) names.push_back(parameter.first);
        return names;
    }
    Texts PassedValues() const {
        Texts values;
        for (const auto& parameter : parameters) values.push_back(parameter.second);
        return values;
    }

    // Fills the four lists, calls, and checks that the call left no host
    // object of its own alive.
    // `finished` (when not null) receives the record the call hands back, and
    // is left as it is when the call ended before the engine ran.
    int Call(int showMessages = 0, CSizingExpert* finished = nullptr, bool withProject = true) {
        Fill(names, PassedNames());
        Fill(values, PassedValues());
        Fill(warnings, hostWarnings);
        Fill(errors, hostErrors);
        const CvxLiveObjects before = CvxLiveObjectCount();
        int result = 0;
        {
            // The record handed back is released at the end of this scope.
            const SizingCallResult call = RunSizingCall(withProject ? &project : nullptr, &names, &values,
                                                        &warnings, &errors, showMessages);
            result = call.result;
            recordHandedBack = call.record.has_value();
            if (finished != nullptr && call.record) *finished = *call.record;
        }
        const CvxLiveObjects after = CvxLiveObjectCount();
        EXPECT_TRUE(before == after) << "host objects left alive: streams " << after.streams - before.streams
                                     << ", configurations " << after.configurations - before.configurations
                                     << ", slots " << after.slots - before.slots << ", strings "
                                     << after.strings - before.strings << ", list pairs "
                                     << after.listPairs - before.listPairs << ", lists "
                                     << after.lists - before.lists;
        return result;
    }

    // Calls and returns the finished case record.
    CSizingExpert CallForRecord(int showMessages = 0) {
        CSizingExpert finished(0);
        Call(showMessages, &finished);
        return finished;
    }

    void ExpectListsAsPassed() const {
        EXPECT_EQ(TextsOf(names), PassedNames());
        EXPECT_EQ(TextsOf(values), PassedValues());
        EXPECT_EQ(TextsOf(warnings), hostWarnings);
        EXPECT_EQ(TextsOf(errors), hostErrors);
    }

    CvxProject project;
    Parameters parameters;
    Texts hostWarnings;
    Texts hostErrors;
    CStrList names, values, warnings, errors;
    bool recordHandedBack = false;  // the last call handed back a finished record

private:
    NoticeHandler previousNotifier_ = nullptr;
    bool previousApply_ = false;
};
