// The JSON objects of the tool's own output (--report --json): numbers in
// their shortest round-trip form, whatever the process locale.
#pragma once

#include "casefile/case_file.h"

#include <string>

namespace tool {

using casefile::JsonNumber;

// Writes "key": value pairs of one JSON object.
class JsonObject {
public:
    JsonObject& Number(const char* key, double value) { return Raw(key, JsonNumber(value)); }
    JsonObject& Count(const char* key, long long value) { return Raw(key, std::to_string(value)); }
    JsonObject& Text(const char* key, const std::string& value) { return Raw(key, casefile::JsonString(value)); }
    // A standard motor size in hp; null when none is large enough (the check
    // rating gives 0 above the largest, 100 hp).
    JsonObject& Motor(const char* key, double motorPower) {
        return Raw(key, motorPower > 0.0 ? JsonNumber(motorPower) : "null");
    }
    JsonObject& Raw(const char* key, const std::string& json) {
        text_ += (text_.empty() ? "{" : ", ") + casefile::JsonString(key) + ": " + json;
        return *this;
    }
    std::string Close() const { return text_.empty() ? "{}" : text_ + "}"; }

private:
    std::string text_;
};

}  // namespace tool
