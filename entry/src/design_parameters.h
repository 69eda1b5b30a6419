// The 21 design parameters of an air-cooler item, read from the host's
// parameter lists into the engine's English units (DesignValues).
#pragma once

#include "text_buffer.h"

#include "host/cvx_objects.h"

#include <optional>

constexpr int kDesignKeyCount = 21;

// Reads the design parameters key by key. The value slot of each key lives as
// long as the reader, which the entry point keeps until the end of the call.
class DesignParameterReader {
public:
    // `valueText` is the call's string for design values; `units` receives the
    // units text of each key in turn and is emptied after it; `adjustedUnits`
    // is the units output of the conversion, not used.
    void Read(const CvxStrListPair& parameters, CvxString& valueText, TextBuffer& units,
              TextBuffer& adjustedUnits, DesignValues& values);

private:
    std::optional<CvxSlot> slots_[kDesignKeyCount];
};
