// Rates one cooler given on the command line as name=value pairs (the fields
// of rating::CheckInput in its English units; "inlet." and "outlet." for the
// two ends) and prints the check figures as one JSON object, so that a
// rating worked out from the formulas outside the code can be set against
// them for any number of tube passes.
#include "rating/check_rating.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

namespace {

void SetEnd(rating::ProcessEnd& e, const std::string& name, double v) {
    const std::map<std::string, double rating::ProcessEnd::*> fields = {
        {"liquidFlow", &rating::ProcessEnd::liquidFlow},
        {"vapourFlow", &rating::ProcessEnd::vapourFlow},
        {"temperature", &rating::ProcessEnd::temperature},
        {"liquidDensity", &rating::ProcessEnd::liquidDensity},
        {"liquidViscosity", &rating::ProcessEnd::liquidViscosity},
        {"liquidConductivity", &rating::ProcessEnd::liquidConductivity},
        {"liquidHeatCapacity", &rating::ProcessEnd::liquidHeatCapacity},
        {"vapourDensity", &rating::ProcessEnd::vapourDensity},
        {"vapourViscosity", &rating::ProcessEnd::vapourViscosity},
        {"vapourConductivity", &rating::ProcessEnd::vapourConductivity},
        {"vapourHeatCapacity", &rating::ProcessEnd::vapourHeatCapacity},
    };
    const auto field = fields.find(name);
    if (field == fields.end()) {
        std::fprintf(stderr, "unknown end field %s\n", name.c_str());
        std::exit(2);
    }
    e.*(field->second) = v;
}

bool Set(rating::CheckInput& in, const std::string& name, double v) {
    rating::CoolerGeometry& g = in.geometry;
    if (name.rfind("inlet.", 0) == 0) SetEnd(in.process.inlet, name.substr(6), v);
    else if (name.rfind("outlet.", 0) == 0) SetEnd(in.process.outlet, name.substr(7), v);
    else if (name == "bays") g.bays = static_cast<int>(v);
    else if (name == "fansPerBay") g.fansPerBay = static_cast<int>(v);
    else if (name == "bayWidth") g.bayWidth = v;
    else if (name == "tubeRows") g.tubeRows = static_cast<int>(v);
    else if (name == "tubePasses") g.tubePasses = static_cast<int>(v);
    else if (name == "tubeLength") g.tubeLength = v;
    else if (name == "outsideDiameter") g.outsideDiameter = v;
    else if (name == "wallThickness") g.wallThickness = v;
    else if (name == "tubePitch") g.tubePitch = v;
    else if (name == "finsPerInch") g.finsPerInch = static_cast<int>(v);
    else if (name == "finThickness") g.finThickness = v;
    else if (name == "finHeight") g.finHeight = v;
    else if (name == "tubeConductivity") g.tubeConductivity = v;
    else if (name == "duty") in.process.duty = v;
    else if (name == "airInletTemperature") in.process.airInletTemperature = v;
    else if (name == "airOutletTemperature") in.process.airOutletTemperature = v;
    else if (name == "tubeFouling") in.options.tubeFouling = v;
    else if (name == "airFouling") in.options.airFouling = v;
    else if (name == "airPressure") in.options.airPressure = v;
    else return false;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    rating::CheckInput in;
    for (int i = 1; i < argc; ++i) {
        const char* equals = std::strchr(argv[i], '=');
        if (equals == nullptr || !Set(in, std::string(argv[i], static_cast<std::size_t>(equals - argv[i])), std::strtod(equals + 1, nullptr))) {
            std::fprintf(stderr, "cannot read %s\n", argv[i]);
            return 2;
        }
    }
    const rating::CheckResult r = rating::RateCheck(in);
    if (!r.rated) {
        std::printf("{\"rated\": false}\n");
        return 0;
    }
    std::printf("{\"rated\": true, \"tubeRegime\": \"%s\", \"tubeReynolds\": %.17g, \"tubeCoefficient\": %.17g, "
                "\"tubeVelocityFtS\": %.17g, \"inletTubeVelocityFtS\": %.17g, \"erosionalVelocityFtS\": %.17g, "
                "\"tubePressureDropPsi\": %.17g, \"serviceU\": %.17g, \"correctionFactor\": %.17g, "
                "\"capacityBtuH\": %.17g, \"airFilmCoefficient\": %.17g, \"airRowFactor\": %.17g, "
                "\"fanTotalPressurePa\": %.17g, \"fanPowerHp\": %.17g}\n",
                rating::TubeRegimeName(r.tubeRegime), r.tubeReynolds, r.tubeCoefficient, r.tubeVelocity,
                r.inletTubeVelocity, r.erosionalVelocity, r.tubePressureDrop, r.serviceU, r.correctionFactor,
                r.capacity, r.airFilmCoefficient, r.airRowFactor, r.fanTotalPressure, r.fanPower);
    return 0;
}
