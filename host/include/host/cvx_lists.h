// The host's text lists: a doubly linked list base and the list of texts that
// carries parameter names, value texts and messages across the module boundary.
#pragma once

#include "host/host_api.h"

#include <string>
#include <vector>

// Base of the host's lists. Only the emptying operation is used by the module.
class CVX_HOST_API CDLList {
public:
    CDLList();
    CDLList(const CDLList& other);
    CDLList& operator=(const CDLList& other);
    virtual ~CDLList();

    // Removes every entry.
    virtual void RemoveAll();
};

// A list of terminated 8-bit texts. Every text is held as a copy, so callers
// may reuse one buffer for successive appends.
class CVX_HOST_API CStrList : public CDLList {
public:
    CStrList();
    CStrList(const CStrList& other);            // copies every text
    CStrList& operator=(const CStrList& other);  // replaces the contents with copies
    ~CStrList() override;

    // Adds a copy of `text` at the end; a null text is taken as empty.
    // `position` is kept for the host's signature and must be 0.
    virtual void AppendText(const char* text, int position);
    void RemoveAll() override;

    // Reading, for the host's own programs and tests.
    int GetCount() const;
    const char* GetText(int index) const;  // null outside 0 .. GetCount()-1

private:
    std::vector<std::string> texts_;
};
