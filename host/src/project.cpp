// The in-memory project, its streams and configuration object.
#include "host/cvx_objects.h"
// Placeholder until the in-memory project lands.
void* CvxBaseMem::operator new(std::size_t size, int) { return ::operator new(size); }
void CvxBaseMem::operator delete(void* block) { ::operator delete(block); }
void CvxBaseMem::operator delete(void* block, int) { ::operator delete(block); }
CvxBaseMem::~CvxBaseMem() = default;
int CvxBase::IsValid() const { return 1; }
CvxProject::CvxProject() = default;
CvxProject::~CvxProject() = default;
int CvxProject::IsValid() const { return valid_; }
const char* CvxProject::FirstUnitsKey() const { return metric_ ? "METRIC" : "ENGLISH"; }
const char* CvxProject::SecondUnitsKey() const { return "DEFAULT"; }
int CvxHubLib::GetProjectUnits(const char*, const char*, int& metric) { metric = 0; return 1; }
CvxStream::CvxStream(const char* name, unsigned classCode, CvxProject& project, int) : name_(name), classCode_(classCode), project_(project) {}
CvxStream::~CvxStream() = default;
int CvxStream::IsValid() const { return 0; }
int CvxStream::GetValueWithInheritance(const char*, double&, char*, int*) { return 0; }
CvxProjectConfig::CvxProjectConfig(CvxProject& project, unsigned, const char*, int) : project_(project), valid_(false), previous_(nullptr) {}
CvxProjectConfig::~CvxProjectConfig() = default;
int CvxProjectConfig::IsValid() const { return valid_; }
