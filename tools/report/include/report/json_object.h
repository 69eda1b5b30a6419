// The JSON objects of the tool's own output (--report --json), written from
// values that are JSON already (the figures' own, report/figure_schema.h).
#pragma once

#include "casefile/case_file.h"

#include <string>

namespace tool {

// Writes "key": value pairs of one JSON object.
class JsonObject {
public:
    JsonObject& Text(const char* key, const std::string& value) { return Raw(key, casefile::JsonString(value)); }
    JsonObject& Raw(const char* key, const std::string& json) {
        text_ += (text_.empty() ? "{" : ", ") + casefile::JsonString(key) + ": " + json;
        return *this;
    }
    std::string Close() const { return text_.empty() ? "{}" : text_ + "}"; }

private:
    std::string text_;
};

}  // namespace tool
