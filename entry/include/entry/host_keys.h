// Names that the module and its hosts share: the keys under which a sized
// design comes back, in the order they are written, and the category of the
// design criteria the module reads. Header only, so that the host programs'
// case-file library uses the same texts without linking the module.
#pragma once

// The results written back to the host's parameter lists.
constexpr int kResultCount = 19;
constexpr const char* kResultKeys[kResultCount] = {
    "DUTY",
    "CpNumberBays",
    "Number of Fans Per Bay",
    "CpBayWidth",
    "CpNumberTubeRows",
    "CpTubeLength",
    "CpTubeOutsideDiameterFirstService",
    "CpTubeWallThicknessFirstService",
    "CpBareTubeAreaFirstService",
    "OVERALL HEAT TRANSFER COEFFICIENT",
    "TEMPERATURE CORRECTION FACTOR",
    "CpTubePitch",
    "CpFinPitch",
    "FIN THICKNESS",
    "CpTubeFinHeight",
    "ASPECT RATIO",
    "CpPowerPerFan",
    "TUBE MATERIAL CONDUCTIVITY",
    "LMTD",
};

// The category of the design criteria that hold the design air temperatures.
constexpr const char* kAirCoolerCriteriaCategory = "DHE AIR COOLER";
