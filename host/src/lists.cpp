// The host's text lists.
#include "host/cvx_lists.h"

#include "census_internal.h"

CDLList::CDLList() = default;
CDLList::CDLList(const CDLList&) = default;
CDLList& CDLList::operator=(const CDLList&) = default;
CDLList::~CDLList() = default;
void CDLList::RemoveAll() {}

CStrList::CStrList() { ++cvx_census::Counts().lists; }

// A copy counts as a list of its own, because its destructor will lower the counter too.
CStrList::CStrList(const CStrList& other) : CDLList(other), texts_(other.texts_) { ++cvx_census::Counts().lists; }

CStrList& CStrList::operator=(const CStrList& other) {
    if (this != &other) texts_ = other.texts_;
    return *this;
}

CStrList::~CStrList() { --cvx_census::Counts().lists; }

// Null is stored as an empty text, so the entry still takes up an index; the position is ignored
// and the text goes last.
void CStrList::AppendText(const char* text, int /*position*/) { texts_.emplace_back(text != nullptr ? text : ""); }

void CStrList::RemoveAll() { texts_.clear(); }

int CStrList::GetCount() const { return static_cast<int>(texts_.size()); }

// The pointer refers to the list's own storage, so appending or clearing can invalidate it.
const char* CStrList::GetText(int index) const {
    if (index < 0 || index >= GetCount()) return nullptr;
    return texts_[static_cast<std::size_t>(index)].c_str();
}
