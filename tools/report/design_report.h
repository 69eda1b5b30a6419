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

// Figures of the module's rating that the record does not hold as fields.
// Tube-side Reynolds number at one end, as the rating takes it: the whole
// mass flux through the tubes of one pass, on the inside diameter, with the
// viscosity of the vapour at an all-vapour end and of the liquid otherwise.
double TubeReynoldsAtEnd(const CSizingExpert& record, const StreamState& end);
// Air face mass velocity, lb/h/ft2: one bay's air flow over the face of its
// bundle (bundle width x tube length).
double FaceMassVelocity(const CSizingExpert& record);
// Which overall coefficient the design took, and why.
std::string DesignUBasis(const CSizingExpert& record);

}  // namespace tool
