// Fin geometry and property preparation: the quantities that every rating of
// the geometry search needs and that do not change from one candidate to the
// next. Tube and fin dimensions in inches, densities in lb/ft3, viscosities in
// lb/ft/h, conductivities in BTU/h/ft/deg F, heat capacities in BTU/lb/deg F.
#include "engine/sizing_expert.h"

namespace {

// Clearance left between the fin tips of neighbouring tubes when the given
// pitch would make them touch, in (1/8 inch).
constexpr double kMinimumFinClearance = 0.125;

// Prandtl number of one phase: Pr = mu cp / k, with mu in lb/ft/h, cp in
// BTU/lb/deg F and k in BTU/h/ft/deg F.
double Prandtl(double viscosity, double heatCapacity, double conductivity) {
    return viscosity * heatCapacity / conductivity;
}

// A density not given at one end (kNotGiven or less, lb/ft3) is taken from
// the other end, the inlet first; when neither end knows it both stay.
void FillDensityFromOtherEnd(double& inletDensity, double& outletDensity) {
    if (inletDensity <= kNotGiven) inletDensity = outletDensity;
    if (outletDensity <= kNotGiven) outletDensity = inletDensity;
}

}  // namespace

// Runs every step whatever the status: a fin spacing error still leaves the
// area ratio and the properties computed.
void CSizingExpert::PrepareGeometryAndProperties() {
    ComputeAreaRatio();
    PrepareProcessProperties();
    PrepareAirProperties();
}

// Finned outside area per tube inside area, per fin pitch of tube length and
// divided by pi on both sides:
//     outside = 0.5 (Df^2 - Do^2)   both faces of one annular fin
//             + s Do                the bare tube between two fins
//             + t Df                the fin tip
//     inside  = p Di
// with the fin diameter Df = Do + 2 h, fin spacing s, thickness t, fin pitch
// p and the tube outside and inside diameters Do and Di, all in inches.
void CSizingExpert::ComputeAreaRatio() {
    ComputeFinClearance();
    ComputeFinSpacing();
    const double finDiameter = tubeOutsideDiameter + 2.0 * finHeight;
    const double outsidePerPitch = 0.5 * (finDiameter * finDiameter - tubeOutsideDiameter * tubeOutsideDiameter) +
                                   finSpacing * tubeOutsideDiameter + finThickness * finDiameter;
    areaRatio = outsidePerPitch / (finPitch * tubeInsideDiameter);
}

// Clear space between the fin tips of neighbouring tubes, in:
//     clearance = (pitch - Do) - 2 h.
// When the fins would touch or overlap, the pitch is widened to leave 1/8 in;
// the widened pitch need not be a standard one.
void CSizingExpert::ComputeFinClearance() {
    finClearance = (tubePitch - tubeOutsideDiameter) - 2.0 * finHeight;
    if (finClearance <= 0.0) {
        finClearance = kMinimumFinClearance;
        tubePitch = (tubeOutsideDiameter + 2.0 * finHeight) + kMinimumFinClearance;
        ReportWarning(
            "Computed clearance b/w adjacent finned-tubes is less than or equal to zero; Tube pitch is revised "
            "assuming a 1/8 inch clearance.");
    }
}

// Fin pitch 1 / (fins per inch) and the free gap between fins, pitch less fin
// thickness (in); fins thicker than their pitch leave no gap for the air.
void CSizingExpert::ComputeFinSpacing() {
    finPitch = 1.0 / static_cast<double>(finsPerInch);
    finSpacing = finPitch - finThickness;
    if (finSpacing <= 0.0) ReportError("Computed fin spacing is less than or equal to zero");
}

// Missing phase densities are taken from the other end, then the Prandtl
// numbers of both phases at both ends; every other property is used as loaded.
void CSizingExpert::PrepareProcessProperties() {
    FillDensityFromOtherEnd(inlet.liquidDensity, outlet.liquidDensity);
    FillDensityFromOtherEnd(inlet.vaporDensity, outlet.vaporDensity);
    inletLiquidPrandtl = Prandtl(inlet.liquidViscosity, inlet.liquidHeatCapacity, inlet.liquidConductivity);
    inletVaporPrandtl = Prandtl(inlet.vaporViscosity, inlet.vaporHeatCapacity, inlet.vaporConductivity);
    outletLiquidPrandtl = Prandtl(outlet.liquidViscosity, outlet.liquidHeatCapacity, outlet.liquidConductivity);
    outletVaporPrandtl = Prandtl(outlet.vaporViscosity, outlet.vaporHeatCapacity, outlet.vaporConductivity);
}

// Air properties for the air-side correlation: the mean of the inlet and
// outlet Prandtl numbers (not the Prandtl number of the mean properties), and
// the arithmetic means of heat capacity, viscosity and conductivity.
void CSizingExpert::PrepareAirProperties() {
    airInletPrandtl = Prandtl(airInlet.viscosity, airInlet.heatCapacity, airInlet.conductivity);
    airOutletPrandtl = Prandtl(airOutlet.viscosity, airOutlet.heatCapacity, airOutlet.conductivity);
    airPrandtl = (airInletPrandtl + airOutletPrandtl) / 2.0;
    airHeatCapacity = (airInlet.heatCapacity + airOutlet.heatCapacity) / 2.0;
    airViscosity = (airInlet.viscosity + airOutlet.viscosity) / 2.0;
    airConductivity = (airInlet.conductivity + airOutlet.conductivity) / 2.0;
}

// Air mass flow that carries the current duty away with the design air
// temperature rise, lb/h:
//     W = Q / (cp (Tao - Tai)),  Q in BTU/h, cp the mean air heat capacity.
// The duty is whatever the record holds: one bay's while the search divides
// it, the whole cooler's when the bays are combined.
void CSizingExpert::ComputeAirFlow() {
    airFlow = duty / airHeatCapacity / (airOutlet.temperature - airInlet.temperature);
}
