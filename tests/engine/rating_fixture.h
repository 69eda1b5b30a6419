// A case record as the preparation stages leave it, for the rating and search
// tests: standardised tube and fin geometry, prepared fin values, mean air
// properties, process properties and Prandtl numbers, the totals the search
// divides among the bays, and the coefficient window. Set directly so that the
// tests do not depend on the earlier stages.
//
// The stream is a partial condenser: 100,000 lb/h, 5 % vapour at the inlet
// and all liquid at the outlet; air heated from 90 to 150 deg F; a 5 MMBTU/h
// duty; corrected mean temperature difference 0.9 x 60 / ln(100/40) deg F.
#pragma once

#include "engine/sizing_expert.h"

#include <cmath>

inline void PrepareRatingRecord(CSizingExpert& record) {
    record.status = 1;

    // 1 in tube (0.93 in inside), 2.375 in pitch, 0.625 in fins 0.02 in thick,
    // 11 per inch; fin spacing and area ratio as the fin step computes them.
    record.tubeOutsideDiameter = 1.0;
    record.tubeInsideDiameter = 0.93;
    record.tubePitch = 2.375;
    record.finHeight = 0.625;
    record.finThickness = 0.02;
    record.finsPerInch = 11;
    record.finPitch = 1.0 / 11.0;
    record.finSpacing = record.finPitch - record.finThickness;
    const double finDiameter = 1.0 + 2.0 * 0.625;
    record.areaRatio = (0.5 * (finDiameter * finDiameter - 1.0) + record.finSpacing * 1.0 +
                        record.finThickness * finDiameter) /
                       (record.finPitch * record.tubeInsideDiameter);  // about 25.40
    record.finEfficiency = 0.0;  // not given

    // Mean air properties of the fixed inlet and outlet air values.
    record.airInlet.temperature = 90.0;
    record.airOutlet.temperature = 150.0;
    record.airInletPrandtl = 0.04466 * 0.24052 / 0.01521;
    record.airOutletPrandtl = 0.04751 * 0.24076 / 0.01626;
    record.airPrandtl = (record.airInletPrandtl + record.airOutletPrandtl) / 2.0;
    record.airHeatCapacity = (0.24052 + 0.24076) / 2.0;
    record.airViscosity = (0.04466 + 0.04751) / 2.0;
    record.airConductivity = (0.01521 + 0.01626) / 2.0;

    // Inlet: light hydrocarbon liquid with its vapour; outlet: colder liquid.
    record.inlet.liquidFlow = 95000.0;
    record.inlet.vaporFlow = 5000.0;
    record.inlet.temperature = 250.0;
    record.inlet.liquidDensity = 45.0;
    record.inlet.liquidViscosity = 1.2;
    record.inlet.liquidConductivity = 0.07;
    record.inlet.liquidHeatCapacity = 0.55;
    record.inlet.vaporDensity = 0.5;
    record.inlet.vaporViscosity = 0.03;
    record.inlet.vaporConductivity = 0.015;
    record.inlet.vaporHeatCapacity = 0.45;
    record.outlet = record.inlet;
    record.outlet.liquidFlow = 100000.0;
    record.outlet.vaporFlow = 0.0;
    record.outlet.temperature = 130.0;
    record.outlet.liquidViscosity = 2.0;
    record.outlet.liquidConductivity = 0.075;
    record.outlet.liquidHeatCapacity = 0.5;
    record.inletLiquidPrandtl = 1.2 * 0.55 / 0.07;
    record.inletVaporPrandtl = 0.03 * 0.45 / 0.015;
    record.outletLiquidPrandtl = 2.0 * 0.5 / 0.075;
    record.outletVaporPrandtl = record.inletVaporPrandtl;
    record.processFlow = 100000.0;

    record.duty = 5.0e6;
    record.airFlow = record.duty / record.airHeatCapacity / 60.0;
    record.overdesignFactor = 1.0;
    record.specifiedU = 0.0;
    record.uLowerLimit = 10.0;
    record.uUpperLimit = 1000.0;
    record.correctionFactor = 0.9;
    record.lmtd = 60.0 / std::log(100.0 / 40.0);
    record.correctedLmtd = record.lmtd * record.correctionFactor;
    record.tubePasses = 1;

    // Totals of the whole cooler; no geometry given.
    record.totalDuty = record.duty;
    record.totalProcessFlow = record.processFlow;
    record.totalInletVaporFlow = record.inlet.vaporFlow;
    record.totalOutletVaporFlow = record.outlet.vaporFlow;
    record.totalInletLiquidFlow = record.inlet.liquidFlow;
    record.totalOutletLiquidFlow = record.outlet.liquidFlow;
}
