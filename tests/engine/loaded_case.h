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
struct CaseInputs : SizingInputs {
    CaseInputs() {
        std::strcpy(inletStreamName, "HOT-IN");
        std::strcpy(outletStreamName, "HOT-OUT");
        design.duty = 1.0e6;
        design.tubeWallThickness = 0.083;
        design.overdesignFactor = 1.0;
        design.powerPerFan = 10.0;
        design.tubeConductivity = 26.0;
        inlet = LiquidEnd(10000.0, 300.0);
        outlet = LiquidEnd(10000.0, 150.0);
        airInletTemperature = 100.0;
        airOutletTemperature = 120.0;
    }
};

inline void Load(CSizingExpert& record, const CaseInputs& in) { record.LoadInputs(in); }

using casefile::TextsOf;

// A list of no text or of the one text given (null: none).
inline std::vector<std::string> OneOrNone(const char* text) {
    return text == nullptr ? std::vector<std::string>{} : std::vector<std::string>{text};
}
