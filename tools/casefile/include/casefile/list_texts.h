// The texts of a host list as standard strings, for every program and test
// that reads the lists back after a call. Header only, so that programs which
// do not link the case-file library (the fuzz targets, the engine's tests)
// read them the same way.
#pragma once

#include "host/cvx_lists.h"

#include <string>
#include <vector>

namespace casefile {

// The texts of `list`, in order.
inline std::vector<std::string> TextsOf(const CStrList& list) {
    std::vector<std::string> texts;
    for (int i = 0; i < list.GetCount(); ++i) texts.emplace_back(list.GetText(i));
    return texts;
}

}  // namespace casefile
