// Helpers of the engine stage tests: a loaded sizing case, the texts of a
// message list, and a scope that sets the host's apply flag for one test.
#pragma once

#include "engine/sizing_expert.h"
#include "host/cvx_utilities.h"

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
};

inline void Load(CSizingExpert& record, const CaseInputs& in) {
    record.LoadInputs("HOT-IN", "HOT-OUT", in.duty, in.numberOfBays, in.bayWidth, in.tubeRows, in.tubeLength,
                      in.tubeOutsideDiameter, 0.083, in.bareTubeArea, in.overdesignFactor, in.specifiedU,
                      in.uLowerLimit, in.uUpperLimit, in.correctionFactor, in.tubePitch, in.finsPerInch,
                      in.finThickness, in.finHeight, 0.0, 0.0, 10.0, 26.0, 0, in.inlet, in.outlet,
                      in.airInletTemperature, in.airOutletTemperature);
}

// The texts of a message list, in order.
inline std::vector<std::string> Texts(const CStrList& list) {
    std::vector<std::string> texts;
    for (int i = 0; i < list.GetCount(); ++i) texts.emplace_back(list.GetText(i));
    return texts;
}

// A list of no text or of the one text given (null: none).
inline std::vector<std::string> OneOrNone(const char* text) {
    return text == nullptr ? std::vector<std::string>{} : std::vector<std::string>{text};
}

// Sets the host's global apply flag for one scope and restores it after.
class ApplyFlagScope {
public:
    explicit ApplyFlagScope(bool value) : saved_(applyFlag) { applyFlag = value; }
    ~ApplyFlagScope() { applyFlag = saved_; }
    ApplyFlagScope(const ApplyFlagScope&) = delete;
    ApplyFlagScope& operator=(const ApplyFlagScope&) = delete;

private:
    bool saved_;
};
