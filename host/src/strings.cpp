// Host strings and the parameter-list pair.
#include "host/cvx_objects.h"

#include "census_internal.h"

#include <cstring>

CvxString::CvxString(const char* text) : text_(text != nullptr ? text : "") { ++cvx_census::Counts().strings; }

CvxString::CvxString(const CvxString& other) : text_(other.text_) { ++cvx_census::Counts().strings; }

// Assignment makes no new object, so the counter stays as it is.
CvxString& CvxString::operator=(const CvxString& other) {
    text_ = other.text_;
    return *this;
}

CvxString::~CvxString() { --cvx_census::Counts().strings; }

CvxString& CvxString::operator=(const char* text) {
    text_ = text != nullptr ? text : "";
    return *this;
}

const char* CvxString::Text() const { return text_.c_str(); }

void CvxString::Empty() { text_.clear(); }

CvxStrListPair::CvxStrListPair(CStrList& names, CStrList& values) : names_(names), values_(values) {
    ++cvx_census::Counts().listPairs;
}

CvxStrListPair::~CvxStrListPair() { --cvx_census::Counts().listPairs; }

// Compares case-sensitively from the front, so the first of duplicate names wins; value keeps its
// old text when 0 is returned.
int CvxStrListPair::GetValue(const char* key, CvxString& value, void* /*reserved*/) const {
    if (key == nullptr) return 0;
    // The shorter list sets the limit, so GetText gives no null inside the loop: with 3 names and
    // 2 values, the third name is not found.
    const int count = names_.GetCount() < values_.GetCount() ? names_.GetCount() : values_.GetCount();
    for (int i = 0; i < count; ++i) {
        if (std::strcmp(names_.GetText(i), key) == 0) {
            // Copies the text, so the result does not depend on the list afterwards.
            value = values_.GetText(i);
            return 1;
        }
    }
    return 0;
}
