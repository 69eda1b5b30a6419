// The 21 design parameters of an air-cooler item, read from the host's
// parameter lists into the engine's English units.
#pragma once

#include "text_buffer.h"

#include "host/cvx_objects.h"

#include <optional>

// The design values of one sizing. A value that was not given is 0, except
// the overdesign factor, which is then 1.0.
struct DesignValues {
    double duty = 0.0;                 // BTU/h
    int numberOfBays = 0;
    double bayWidth = 0.0;             // ft
    int tubeRows = 0;
    double tubeLength = 0.0;           // ft
    double tubeOutsideDiameter = 0.0;  // in
    double tubeWallThickness = 0.0;    // in
    double bareTubeArea = 0.0;         // ft2
    double overdesignFactor = 0.0;
    double specifiedU = 0.0;           // BTU/h/ft2/deg F
    double uLowerLimit = 0.0;          // BTU/h/ft2/deg F
    double uUpperLimit = 0.0;          // BTU/h/ft2/deg F
    double correctionFactor = 0.0;
    double tubePitch = 0.0;            // in
    int finsPerInch = 0;               // per in
    double finThickness = 0.0;         // in
    double finHeight = 0.0;            // in
    double finEfficiency = 0.0;
    double aspectRatio = 0.0;
    double powerPerFan = 0.0;          // hp
    double tubeConductivity = 0.0;     // BTU/h/ft/deg F
};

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
