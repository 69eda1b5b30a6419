// Helpers of the engine stage tests: a loaded sizing case and the texts of a
// message list.
#pragma once

#include "casefile/list_texts.h"
#include "engine/sizing_expert.h"
#include <cstring>
#include <string>
#include <vector>

// An all-liquid stream end: a light oil (1 cP = 2.42 lb/ft/h) at `temperature` deg F.
inline StreamState LiquidEnd(double liquidFlow, double temperature) {
    StreamState end;
    end.liquidFlow = liquidFlow;
    end.temperature = temperature;
    end.pressure = 50.0;
    end.liquidDensity = 50.0;
    end.liquidViscosity = 2.42;
    end.liquidConductivity = 0.08;
    end.liquidHeatCapacity = 0.5;
    return end;
}

// The inputs of one case, as the entry point would load them. The defaults
// pass every process check: 10,000 lb/h of liquid cooled from 300 to 150 deg F
// by air heated from 100 to 120 deg F, no geometry given.
struct CaseInputs {
    double duty = 1.0e6;
    int numberOfBays = 0;
    double bayWidth = 0.0;
    int tubeRows = 0;
    double tubeLength = 0.0;
    double tubeOutsideDiameter = 0.0;
    double bareTubeArea = 0.0;
    double overdesignFactor = 1.0;
    double specifiedU = 0.0;
    double uLowerLimit = 0.0;
    double uUpperLimit = 0.0;
    double correctionFactor = 0.0;
    double tubePitch = 0.0;
    int finsPerInch = 0;
    double finThickness = 0.0;
    double finHeight = 0.0;
    StreamState inlet = LiquidEnd(10000.0, 300.0);
    StreamState outlet = LiquidEnd(10000.0, 150.0);
    double airInletTemperature = 100.0;
    double airOutletTemperature = 120.0;
    bool applyFlag = false;
};

inline void Load(CSizingExpert& record, const CaseInputs& in) {
    SizingInputs given;
    std::strcpy(given.inletStreamName, "HOT-IN");
    std::strcpy(given.outletStreamName, "HOT-OUT");
    DesignValues& design = given.design;
    design.duty = in.duty;
    design.numberOfBays = in.numberOfBays;
    design.bayWidth = in.bayWidth;
    design.tubeRows = in.tubeRows;
    design.tubeLength = in.tubeLength;
    design.tubeOutsideDiameter = in.tubeOutsideDiameter;
    design.tubeWallThickness = 0.083;
    design.bareTubeArea = in.bareTubeArea;
    design.overdesignFactor = in.overdesignFactor;
    design.specifiedU = in.specifiedU;
    design.uLowerLimit = in.uLowerLimit;
    design.uUpperLimit = in.uUpperLimit;
    design.correctionFactor = in.correctionFactor;
    design.tubePitch = in.tubePitch;
    design.finsPerInch = in.finsPerInch;
    design.finThickness = in.finThickness;
    design.finHeight = in.finHeight;
    design.powerPerFan = 10.0;
    design.tubeConductivity = 26.0;
    given.inlet = in.inlet;
    given.outlet = in.outlet;
    given.airInletTemperature = in.airInletTemperature;
    given.airOutletTemperature = in.airOutletTemperature;
    given.applyFlag = in.applyFlag;
    record.LoadInputs(given);
}

using casefile::TextsOf;

// A list of no text or of the one text given (null: none).
inline std::vector<std::string> OneOrNone(const char* text) {
    return text == nullptr ? std::vector<std::string>{} : std::vector<std::string>{text};
}
