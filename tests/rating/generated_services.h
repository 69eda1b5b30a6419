// Generated services for the advisory design's tests: refinery coolers of
// each kind drawn from the ranges of real ones, services built to sit at the
// edges of the check's trends, and small grids of the standard grid's shape.
#pragma once

#include "rating/advisory_design.h"

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace services {

// Liquid, vapour (a gas cooler), partial and total condensing service.
enum class Service { kLiquid, kVapour, kPartialCondenser, kTotalCondenser };

inline double Uniform(std::mt19937_64& random, double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random);
}

inline void SetLiquid(rating::ProcessEnd& e, double density, double viscosity, double conductivity, double heatCapacity) {
    e.liquidDensity = density;
    e.liquidViscosity = viscosity;
    e.liquidConductivity = conductivity;
    e.liquidHeatCapacity = heatCapacity;
}

inline void SetVapour(rating::ProcessEnd& e, double density, double viscosity, double conductivity, double heatCapacity) {
    e.vapourDensity = density;
    e.vapourViscosity = viscosity;
    e.vapourConductivity = conductivity;
    e.vapourHeatCapacity = heatCapacity;
}

// The tube and fin of the worked services (tests/tools/check_rating_worked.py):
// 1 in carbon-steel tubes, wall 0.083 in, at 2.5 in pitch, 10 aluminium fins
// per inch, 0.016 in thick and 0.625 in high.
inline void SetWorkedTube(rating::CoolerGeometry& g) {
    g.outsideDiameter = 1.0;
    g.wallThickness = 0.083;
    g.tubePitch = 2.5;
    g.finsPerInch = 10;
    g.finThickness = 0.016;
    g.finHeight = 0.625;
    g.tubeConductivity = 26.0;
}

// A service of the kind with its properties, temperatures, tube and fin, and
// check options drawn from the ranges of refinery coolers; the air from 70 to
// 100 F.
inline rating::AdvisoryInput Generated(std::mt19937_64& random, Service service) {
    rating::AdvisoryInput in;
    rating::CoolerGeometry& g = in.design.geometry;
    g.outsideDiameter = 1.0;
    g.wallThickness = Uniform(random, 0.065, 0.109);
    g.finHeight = Uniform(random, 0.5, 0.625);
    g.tubePitch = Uniform(random, 2.3, 2.75);
    g.finsPerInch = 8 + static_cast<int>(Uniform(random, 0.0, 4.0));
    g.finThickness = Uniform(random, 0.012, 0.02);
    g.tubeConductivity = 26.0;
    rating::ProcessData& p = in.design.process;
    p.airInletTemperature = Uniform(random, 70.0, 100.0);
    rating::ProcessEnd& i = p.inlet;
    rating::ProcessEnd& o = p.outlet;
    for (rating::ProcessEnd* e : {&i, &o}) {
        SetLiquid(*e, Uniform(random, 40.0, 58.0), Uniform(random, 0.4, 30.0), Uniform(random, 0.06, 0.09),
                  Uniform(random, 0.45, 0.6));
        SetVapour(*e, Uniform(random, 0.3, 4.0), Uniform(random, 0.025, 0.04), Uniform(random, 0.012, 0.03),
                  Uniform(random, 0.45, 0.6));
    }
    const double flow = std::exp(Uniform(random, std::log(20000.0), std::log(1.5e6)));  // lb/h
    i.temperature = p.airInletTemperature + Uniform(random, 60.0, 200.0);
    switch (service) {
    case Service::kLiquid:
        o.temperature = i.temperature - Uniform(random, 20.0, 0.8 * (i.temperature - p.airInletTemperature));
        i.liquidFlow = o.liquidFlow = flow;
        p.duty = flow * (i.liquidHeatCapacity + o.liquidHeatCapacity) / 2.0 * (i.temperature - o.temperature);
        break;
    case Service::kVapour:
        o.temperature = i.temperature - Uniform(random, 20.0, 0.8 * (i.temperature - p.airInletTemperature));
        i.vapourFlow = o.vapourFlow = flow / 4.0;
        p.duty = flow / 4.0 * (i.vapourHeatCapacity + o.vapourHeatCapacity) / 2.0 * (i.temperature - o.temperature);
        break;
    case Service::kPartialCondenser:
    case Service::kTotalCondenser: {
        const bool total = service == Service::kTotalCondenser;
        const double inletVapour = total ? 1.0 : Uniform(random, 0.5, 0.95);
        const double outletVapour = total ? 0.0 : Uniform(random, 0.05, 0.4);
        o.temperature = i.temperature - Uniform(random, 5.0, 0.5 * (i.temperature - p.airInletTemperature));
        i.vapourFlow = flow / 3.0 * inletVapour;
        i.liquidFlow = flow / 3.0 - i.vapourFlow;
        o.vapourFlow = flow / 3.0 * outletVapour;
        o.liquidFlow = flow / 3.0 - o.vapourFlow;
        const double latent = Uniform(random, 100.0, 150.0);  // BTU/lb
        p.duty = flow / 3.0 * ((inletVapour - outletVapour) * latent + 0.5 * (i.temperature - o.temperature));
        break;
    }
    }
    rating::CheckOptions& options = in.design.options;
    options.tubeFouling = Uniform(random, 0.0, 0.002);
    options.airFouling = Uniform(random, 0.0, 0.001);
    options.allowedTubePressureDrop = Uniform(random, 2.0, 15.0);
    options.allowedAirPressureDrop = Uniform(random, 20.0, 300.0);
    in.overdesignFactor = Uniform(random, 0.9, 1.25);
    return in;
}

// A smaller grid of the same shape, so that the plain enumeration of a few
// hundred services stays quick: every arrangement, fewer widths, lengths,
// velocities and bays.
inline rating::AdvisoryGrid SmallGrid() {
    rating::AdvisoryGrid grid = rating::StandardAdvisoryGrid();
    grid.mostBays = 4;
    grid.bayWidths = {4.0, 7.0, 10.0, 13.0, 16.0};
    grid.tubeLengths = {10, 15, 20, 25, 30, 35, 40, 45, 50};
    grid.faceVelocities = {300, 400, 500, 600, 700};
    return grid;
}

// Services built to sit where a trend of the check could break, each drawn
// from a generated one of its kind: viscous liquids whose tube side is
// laminar or transitional over the widths and arrangements; a close approach
// of the process outlet to the air inlet (F near 0.8 within the grid); a
// process inlet little above the air, so that the air outlet nears it; a
// partial condenser with a close approach; a hot gas whose air rises by more
// than twice its absolute inlet temperature on the smallest coolers.
enum class Edge { kViscous, kCloseApproach, kWarmInlet, kCloseCondenser, kHotGas };

inline rating::AdvisoryInput EdgeService(std::mt19937_64& random, Edge edge) {
    const Service kinds[] = {Service::kLiquid, Service::kLiquid, Service::kLiquid, Service::kPartialCondenser,
                             Service::kVapour};
    rating::AdvisoryInput in = Generated(random, kinds[static_cast<int>(edge)]);
    rating::ProcessData& p = in.design.process;
    const double heatCapacity = (p.inlet.liquidHeatCapacity + p.outlet.liquidHeatCapacity) / 2.0;
    const auto liquidDuty = [&p, heatCapacity] {
        p.duty = p.inlet.liquidFlow * heatCapacity * (p.inlet.temperature - p.outlet.temperature);
    };
    switch (edge) {
    case Edge::kViscous:
        p.inlet.liquidFlow = p.outlet.liquidFlow = Uniform(random, 20000.0, 120000.0);
        p.inlet.liquidViscosity = Uniform(random, 5.0, 40.0);
        p.outlet.liquidViscosity = p.inlet.liquidViscosity * Uniform(random, 1.0, 2.0);
        liquidDuty();
        break;
    case Edge::kCloseApproach:
        p.outlet.temperature = p.airInletTemperature + Uniform(random, 8.0, 20.0);
        liquidDuty();
        break;
    case Edge::kWarmInlet:
        p.inlet.temperature = p.airInletTemperature + Uniform(random, 25.0, 40.0);
        p.outlet.temperature = p.inlet.temperature - Uniform(random, 5.0, 15.0);
        liquidDuty();
        break;
    case Edge::kCloseCondenser:
        p.outlet.temperature = p.airInletTemperature + Uniform(random, 10.0, 20.0);
        break;
    case Edge::kHotGas: {
        const double flow = p.inlet.vapourFlow;
        const double cp = (p.inlet.vapourHeatCapacity + p.outlet.vapourHeatCapacity) / 2.0;
        p.inlet.temperature = p.airInletTemperature + Uniform(random, 1300.0, 1500.0);
        p.outlet.temperature = p.airInletTemperature + Uniform(random, 100.0, 300.0);
        p.duty = flow * cp * (p.inlet.temperature - p.outlet.temperature);
        break;
    }
    }
    return in;
}

// The shortest and longest tubes, the lowest and highest velocities, every
// arrangement.
inline rating::AdvisoryGrid EdgeGrid() {
    rating::AdvisoryGrid grid = rating::StandardAdvisoryGrid();
    grid.mostBays = 4;
    grid.bayWidths = {4.0, 9.5, 16.0};
    grid.tubeLengths = {10, 11, 12, 30, 48, 49, 50};
    grid.faceVelocities = {300, 350, 650, 700};
    return grid;
}

// Every kind of service, and every edge.
inline const std::vector<Service> kEveryKind = {Service::kLiquid, Service::kVapour, Service::kPartialCondenser,
                                                Service::kTotalCondenser};
inline const std::vector<Edge> kEveryEdge = {Edge::kViscous, Edge::kCloseApproach, Edge::kWarmInlet,
                                             Edge::kCloseCondenser, Edge::kHotGas};

// A set of services drawn one after another from one seed.
struct Draws {
    std::uint64_t seed = 0;
    std::vector<Service> kinds;  // each kind `perKind` times ...
    std::vector<Edge> edges;     // ... or each edge
    int perKind = 1;
    std::function<void(std::mt19937_64&, rating::AdvisoryInput&)> change = nullptr;  // of each drawn service
};

inline std::vector<rating::AdvisoryInput> Drawn(const Draws& draws) {
    std::mt19937_64 random(draws.seed);
    std::vector<rating::AdvisoryInput> inputs;
    for (const Service kind : draws.kinds) {
        for (int n = 0; n < draws.perKind; ++n) inputs.push_back(Generated(random, kind));
    }
    for (const Edge edge : draws.edges) {
        for (int n = 0; n < draws.perKind; ++n) inputs.push_back(EdgeService(random, edge));
    }
    if (draws.change) {
        for (rating::AdvisoryInput& input : inputs) draws.change(random, input);
    }
    return inputs;
}

// What the n-th service of a draw is, for a test's message: "kind 2, draw 5"
// (the kinds and edges by their place in Service and Edge).
inline std::string DrawnName(const Draws& draws, std::size_t n) {
    const std::size_t each = static_cast<std::size_t>(draws.perKind);
    const std::size_t kinds = draws.kinds.size() * each;
    const bool kind = n < kinds;
    const std::size_t at = kind ? n : n - kinds;
    const int which = kind ? static_cast<int>(draws.kinds[at / each]) : static_cast<int>(draws.edges[at / each]);
    return std::string(kind ? "kind " : "edge ") + std::to_string(which) + ", draw " + std::to_string(at % each);
}

}  // namespace services
