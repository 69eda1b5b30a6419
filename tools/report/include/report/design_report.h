// The design report: a readable account of the accepted design's rating,
// written from the finished case record of one sizing call.
//
// After the bays are combined, the record holds some values for the whole
// cooler and others for one bay. Whole cooler: duty, the process flows,
// airFlow and bareTubeArea. One bay: tubesPerRow, totalTubes, the finned and
// inside areas, the film coefficients, conductance, capacity, airMassVelocity
// and airReynolds. The report shows each quantity per bay and for the cooler,
// dividing or multiplying by the number of bays as needed; ratios, mass
// velocities and coefficients are the same in every bay and are shown once.
#pragma once

#include "engine/sizing_expert.h"

#include <optional>
#include <string>

namespace tool {

// The record a call handed back: none when the call ended before the engine
// ran.
using CallRecord = std::optional<CSizingExpert>;

// The report for one call. For a call that rated no design (it ended before
// the engine ran, the engine reported errors, or the bare-area mode, which
// sizes nothing), the report says so in one line and why.
// With `si`, every quantity with English units is shown in SI units as well,
// in two more columns.
std::string RenderDesignReport(const CallRecord& record, bool si = false);

// Why the call holds no rated design, in plain words; empty when it holds one
// (the call sized a cooler).
std::string WhyNoDesign(const CallRecord& record);

// True when the call sized a cooler whose design U is the window's midpoint
// (the 505 fallback: the calculated U lies outside the window and none was
// given), by the rating's own rule (DesignUBasisOf).
bool DesignUIsFallback(const CallRecord& record);

// The figures of the module's rating, computed once from the record for every
// rendering of them (the report's table and its JSON): each quantity that
// differs between one bay and the cooler with both values, the ones the
// record does not hold as fields by the engine's own functions.
struct BayAndCooler {
    double perBay = 0.0;
    double cooler = 0.0;
};
struct ModuleRating {
    int bays = 0;
    long long tubesPerRow[2] = {};  // per bay, cooler
    long long tubes[2] = {};        // per bay, cooler
    BayAndCooler bayWidth;          // ft
    BayAndCooler bundleWidth;       // ft
    BayAndCooler duty;              // BTU/h
    BayAndCooler airFlow;           // lb/h
    BayAndCooler bareArea;          // ft2
    BayAndCooler finnedArea;        // ft2
    BayAndCooler insideArea;        // ft2
    BayAndCooler conductance;       // BTU/h/F
    BayAndCooler capacity;          // BTU/h
    double faceMassVelocity = 0.0;  // lb/h/ft2, CSizingExpert::FaceMassVelocity
    EndPhase inletPhase = EndPhase::kLiquid;
    EndPhase outletPhase = EndPhase::kLiquid;
    double inletTubeReynolds = 0.0;   // CSizingExpert::TubeReynoldsAtEnd
    double outletTubeReynolds = 0.0;
    std::string designUBasis;         // which overall coefficient the design took, and why
};

// The figures of a record that holds a rated design (WhyNoDesign is empty).
ModuleRating ModuleRatingOf(const CSizingExpert& record);

}  // namespace tool
