// The in-memory project, its streams and configuration object.
#include "host/cvx_objects.h"

#include "census_internal.h"
#include "project_internal.h"
#include "text_internal.h"

#include <cstring>
#include <new>

namespace {

// Class code of the configuration object that holds the design criteria.
constexpr unsigned kCriteriaConfigurationClass = 2105;

// The valid configuration objects alive on this thread, newest first, linked
// through previous_. Each thread has its own list, so calls that run at the
// same time on different threads read the criteria of their own project and
// never see another thread's configuration, alive or ended.
thread_local CvxProjectConfig* tLiveConfigurations = nullptr;

bool EqualsIgnoringCase(const char* a, const char* b) {
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        if (cvx_text::ToUpper(*a) != cvx_text::ToUpper(*b)) return false;
    }
    return *a == *b;
}

}  // namespace

// The pool is the process heap; the pool number is not used.
void* CvxBaseMem::operator new(std::size_t size, int /*pool*/) noexcept { return ::operator new(size, std::nothrow); }
void CvxBaseMem::operator delete(void* block) noexcept { ::operator delete(block); }
void CvxBaseMem::operator delete(void* block, int /*pool*/) noexcept { ::operator delete(block); }
CvxBaseMem::~CvxBaseMem() = default;

int CvxBase::IsValid() const { return 1; }

CvxProject::CvxProject() = default;
CvxProject::~CvxProject() = default;

int CvxProject::IsValid() const { return valid_ ? 1 : 0; }
const char* CvxProject::FirstUnitsKey() const { return metric_ ? "METRIC" : "ENGLISH"; }
const char* CvxProject::SecondUnitsKey() const { return "DEFAULT"; }

void CvxProject::SetValid(bool valid) { valid_ = valid; }
void CvxProject::SetMetric(bool metric) { metric_ = metric; }
void CvxProject::SetConfigurationValid(bool valid) { configurationValid_ = valid; }

void CvxProject::AddStream(const char* name, unsigned classCode) {
    if (name == nullptr) return;
    streams_[StreamKey(name, classCode)];
}

void CvxProject::SetStreamProperty(const char* name, unsigned classCode, const char* property, double value,
                                   const char* units) {
    if (name == nullptr || property == nullptr) return;
    CvxPropertyValue& stored = streams_[StreamKey(name, classCode)][property];
    stored.value = value;
    stored.units = units != nullptr ? units : "";
}

void CvxProject::SetCriterion(const char* category, const char* name, double value, const char* units) {
    if (category == nullptr || name == nullptr) return;
    CvxPropertyValue& stored = criteria_[CriterionKey(category, name)];
    stored.value = value;
    stored.units = units != nullptr ? units : "";
}

bool CvxProject::HasStream(const char* name, unsigned classCode) const {
    return name != nullptr && streams_.count(std::pair<std::string_view, unsigned>(name, classCode)) != 0;
}

const CvxPropertyValue* CvxProject::FindStreamProperty(const char* name, unsigned classCode,
                                                       const char* property) const {
    if (name == nullptr || property == nullptr) return nullptr;
    const auto stream = streams_.find(std::pair<std::string_view, unsigned>(name, classCode));
    if (stream == streams_.end()) return nullptr;
    const auto found = stream->second.find(std::string_view(property));
    return found != stream->second.end() ? &found->second : nullptr;
}

const CvxPropertyValue* CvxProject::FindCriterion(const char* category, const char* name) const {
    if (category == nullptr || name == nullptr) return nullptr;
    const auto found = criteria_.find(std::pair<std::string_view, std::string_view>(category, name));
    return found != criteria_.end() ? &found->second : nullptr;
}

bool CvxProject::ConfigurationValid() const { return configurationValid_; }

int CvxHubLib::GetProjectUnits(const char* firstKey, const char* /*secondKey*/, int& metric) {
    metric = (firstKey != nullptr && EqualsIgnoringCase(firstKey, "METRIC")) ? 1 : 0;
    return firstKey != nullptr ? 1 : 0;
}

CvxStream::CvxStream(const char* name, unsigned classCode, CvxProject& project, int /*flags*/)
    : classCode_(classCode), project_(project) {
    ++cvx_census::Counts().streams;
    nameGiven_ = name != nullptr;
    if (nameGiven_) name_ = name;
}

CvxStream::~CvxStream() { --cvx_census::Counts().streams; }

int CvxStream::IsValid() const { return nameGiven_ && project_.HasStream(name_.c_str(), classCode_) ? 1 : 0; }

int CvxStream::GetValueWithInheritance(const char* property, double& value, char* units, int* /*reserved*/) {
    constexpr std::size_t kUnitsBufferSize = 256;
    if (units != nullptr) units[0] = '\0';
    if (!IsValid()) return 0;
    const CvxPropertyValue* stored = project_.FindStreamProperty(name_.c_str(), classCode_, property);
    if (stored == nullptr) return 0;
    if (units != nullptr) {
        if (stored->units.size() >= kUnitsBufferSize) return 0;  // cannot be handed over whole
        std::memcpy(units, stored->units.c_str(), stored->units.size() + 1);
    }
    value = stored->value;
    return 1;
}

CvxProjectConfig::CvxProjectConfig(CvxProject& project, unsigned classCode, const char* /*name*/, int /*flags*/)
    : project_(project),
      valid_(project.IsValid() != 0 && project.ConfigurationValid() && classCode == kCriteriaConfigurationClass),
      previous_(nullptr) {
    ++cvx_census::Counts().configurations;
    if (valid_) {
        previous_ = tLiveConfigurations;
        tLiveConfigurations = this;
    }
}

CvxProjectConfig::~CvxProjectConfig() {
    --cvx_census::Counts().configurations;
    // Unlink this one wherever it stands, so configurations may end in any
    // order (on the thread that made them).
    for (CvxProjectConfig** link = &tLiveConfigurations; *link != nullptr; link = &(*link)->previous_) {
        if (*link == this) {
            *link = previous_;
            break;
        }
    }
}

int CvxProjectConfig::IsValid() const { return valid_ ? 1 : 0; }

const CvxProject& CvxProjectConfig::Project() const { return project_; }

namespace cvx_project {

const CvxProject* LiveCriteriaProject() {
    return tLiveConfigurations != nullptr ? &tLiveConfigurations->Project() : nullptr;
}

}  // namespace cvx_project
