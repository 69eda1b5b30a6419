// Benchmark of the hotter days: a liquid cooler and a partial condenser of
// one bay (10 ft by 30 ft, 4 rows of 1 in tubes), each at one air inlet, its
// hottest air for the duty, and the report's three default air inlets with
// the hottest air. Each bisection step is one check rating. The goal is a
// report's simulation in well under a millisecond; no time ever fails the
// program.
#include "rating/check_rating.h"
#include "rating/simulation.h"

#include <benchmark/benchmark.h>

namespace {

rating::ProcessEnd End(double liquid, double vapour, double temperature, double liquidViscosity) {
    rating::ProcessEnd e;
    e.liquidFlow = liquid;
    e.vapourFlow = vapour;
    e.temperature = temperature;
    e.liquidDensity = 52.0;
    e.liquidViscosity = liquidViscosity;
    e.liquidConductivity = 0.07;
    e.liquidHeatCapacity = 0.55;
    e.vapourDensity = 0.45;
    e.vapourViscosity = 0.025;
    e.vapourConductivity = 0.012;
    e.vapourHeatCapacity = 0.5;
    return e;
}

rating::CheckInput Cooler(bool condenser) {
    rating::CheckInput in;
    rating::CoolerGeometry& g = in.geometry;
    g.bays = 1;
    g.fansPerBay = 2;
    g.bayWidth = 10.0;
    g.tubeRows = 4;
    g.tubeLength = 30.0;
    g.outsideDiameter = 1.0;
    g.wallThickness = 0.083;
    g.tubePitch = 2.5;
    g.finsPerInch = 10;
    g.finThickness = 0.016;
    g.finHeight = 0.625;
    if (condenser) {
        in.process.inlet = End(12000.0, 48000.0, 250.0, 1.45);
        in.process.outlet = End(48000.0, 12000.0, 180.0, 1.8);
        in.process.duty = 4.3e6;
        in.process.airOutletTemperature = 150.0;
    } else {
        in.process.inlet = End(300000.0, 0.0, 250.0, 3.0);
        in.process.outlet = End(300000.0, 0.0, 200.0, 8.0);
        in.process.duty = 3.3e6;
        in.process.airOutletTemperature = 140.0;
    }
    in.process.airInletTemperature = 95.0;
    return in;
}

void BenchOnePoint(benchmark::State& state, bool condenser) {
    const rating::CoolerSimulator simulator(Cooler(condenser));
    for (auto _ : state) benchmark::DoNotOptimize(simulator.At(104.0).dutyFraction);
}

void BenchHottestAir(benchmark::State& state, bool condenser) {
    const rating::CoolerSimulator simulator(Cooler(condenser));
    for (auto _ : state) benchmark::DoNotOptimize(simulator.HottestAirForDuty());
}

void BenchReportDays(benchmark::State& state, bool condenser) {
    const rating::CheckInput cooler = Cooler(condenser);
    const std::vector<double> inlets = rating::DefaultSimulatedAirInlets(cooler.process.airInletTemperature);
    for (auto _ : state) benchmark::DoNotOptimize(rating::CoolerSimulator(cooler).Simulate(inlets).margin);
}

BENCHMARK_CAPTURE(BenchOnePoint, liquid, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BenchOnePoint, condenser, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BenchHottestAir, liquid, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BenchHottestAir, condenser, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BenchReportDays, liquid, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BenchReportDays, condenser, true)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
