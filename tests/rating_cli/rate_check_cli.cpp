// Rates one cooler given on the command line as name=value pairs (the fields
// of rating::CheckInput in its English units; "inlet." and "outlet." for the
// two ends) and prints the check figures as one JSON object, so that a
// rating worked out from the formulas outside the code can be set against
// them for any number of tube passes.
//
// With "advise.bays=N" it prints the advisory designs and frontier of that cooler's tube,
// fin and service instead, over the grid that "advise.widths",
// "advise.arrangements" (RxP:RxP...), "advise.lengths" and
// "advise.velocities" list (values joined by ':'), and the overdesign factor
// "advise.overdesign".
#include "rating/advisory_design.h"
#include "rating/check_rating.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <utility>
#include <string>
#include <vector>

namespace {

// Finds the field of one process end by name in a table of member pointers and writes v there. An
// unknown name ends the program with status 2 here, so Set can treat each "inlet." or "outlet."
// name as handled once this returns.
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
    // The pointer to member names a field but no object, so one table serves both the inlet and
    // the outlet.
    e.*(field->second) = v;
}

// Stores one number in the field called name, and returns false for a plain name it does not know
// so that main can report the whole argument. Integer fields are cast from double, which drops the
// fraction: "tubeRows=4.9" gives 4 rows.
bool Set(rating::CheckInput& in, const std::string& name, double v) {
    rating::CoolerGeometry& g = in.geometry;
    // rfind with position 0 can match only at the start, so it is a prefix test. The 6 and 7 are
    // the lengths of "inlet." and "outlet.": "inlet.temperature" reaches SetEnd as "temperature".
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
    else if (name == "allowedTubePressureDrop") in.options.allowedTubePressureDrop = v;
    else if (name == "allowedAirPressureDrop") in.options.allowedAirPressureDrop = v;
    else return false;
    return true;
}

// Splits a list at its colons and reads each piece as a double, keeping the order given. A piece
// without a leading number reads as 0, so an empty list gives one value of 0, not an empty vector.
std::vector<double> Values(const std::string& list) {
    std::vector<double> values;
    // The last piece has no colon after it, so find gives npos and min turns that into the list's
    // size. For "10:20" the pieces start at 0 and 3; start then becomes 6, past the size of 5, and
    // the loop ends.
    for (std::size_t start = 0; start <= list.size();) {
        const std::size_t end = std::min(list.find(':', start), list.size());
        values.push_back(std::strtod(list.substr(start, end - start).c_str(), nullptr));
        start = end + 1;
    }
    return values;
}

// An "advise." pair: the grid or the overdesign factor.
bool SetAdvice(rating::AdvisoryGrid& grid, double& overdesign, const std::string& name, const std::string& text) {
    if (name == "advise.bays") grid.mostBays = std::atoi(text.c_str());
    else if (name == "advise.widths") grid.bayWidths = Values(text);
    else if (name == "advise.lengths") grid.tubeLengths = Values(text);
    else if (name == "advise.velocities") grid.faceVelocities = Values(text);
    else if (name == "advise.overdesign") overdesign = std::strtod(text.c_str(), nullptr);
    else if (name == "advise.arrangements") {
        // The other lists are assigned whole, but this one is built by push_back, so it must be
        // emptied first for the argument to replace the arrangements and not add to them.
        grid.arrangements.clear();
        for (std::size_t start = 0; start <= text.size();) {
            const std::size_t end = std::min(text.find(':', start), text.size());
            const std::string pair = text.substr(start, end - start);
            // atoi stops at the first character that is not a digit, so "4x2" gives 4 rows from
            // its start and 2 passes from just after the 'x'.
            grid.arrangements.push_back({std::atoi(pair.c_str()), std::atoi(pair.c_str() + pair.find('x') + 1)});
            start = end + 1;
        }
    } else return false;
    return true;
}

// Writes one design as a named member of an object the caller has opened, with no comma before or
// after it. The 17 significant digits let a reader recover each double exactly.
void PrintDesign(const char* name, const rating::AdvisoryDesign& d) {
    const rating::AdvisoryCandidate& c = d.design;
    std::printf("\"%s\": {\"bays\": %d, \"width\": %.17g, \"rows\": %d, \"passes\": %d, \"length\": %.17g, "
                "\"velocity\": %.17g, \"fans\": %d, \"binding\": \"%s\", \"capacityBtuH\": %.17g, "
                "\"totalFanPowerHp\": %.17g, \"totalEvaluatedCost\": %.17g, \"gridEdges\": [",
                name, c.bays, c.bayWidth, c.tubeRows, c.tubePasses, c.tubeLength, c.faceVelocity, c.fansPerBay,
                rating::AdvisoryLimitName(d.bindingLimit), c.check.capacity, c.check.totalFanPower,
                d.quantities.totalEvaluatedCost);
    const char* separator = "";
    // gridEdges is a bit mask with bit n standing for the GridEdge of value n: a mask of 5 prints
    // the names of edges 0 and 2. The separator stays empty until a name is printed, since the
    // first edge set need not be edge 0.
    for (int edge = 0; edge < rating::kGridEdgeCount; ++edge) {
        if (!(d.gridEdges & (1u << edge))) continue;
        std::printf("%s\"%s\"", separator, rating::GridEdgeName(static_cast<rating::GridEdge>(edge)));
        separator = ", ";
    }
    std::printf("]}");
}

// The frontier's points as [bays, width, rows, passes, length, velocity].
void PrintFrontier(const std::vector<rating::FrontierPoint>& frontier) {
    std::printf("\"frontier\": [");
    for (std::size_t k = 0; k < frontier.size(); ++k) {
        const rating::FrontierPoint& p = frontier[k];
        std::printf("%s[%d, %.17g, %d, %d, %.17g, %.17g]", k == 0 ? "" : ", ", p.bays, p.bayWidth, p.tubeRows,
                    p.tubePasses, p.tubeLength, p.faceVelocity);
    }
    std::printf("]");
}

}  // namespace

// Reads all the pairs before it rates or searches, so their order does not matter, except that a
// repeated name keeps its last value. Status 2 means an argument was refused; a cooler that cannot
// be rated, or a search that finds nothing, still returns 0 and says so in the JSON.
int main(int argc, char** argv) {
    rating::CheckInput in;
    rating::AdvisoryGrid grid;
    double overdesign = 1.0;
    for (int i = 1; i < argc; ++i) {
        // The split is at the first '=', so "duty=1e6" gives the name "duty" and the text "1e6".
        const char* equals = std::strchr(argv[i], '=');
        const std::string name =
            equals == nullptr ? "" : std::string(argv[i], static_cast<std::size_t>(equals - argv[i]));
        // The advice names are tried first and get the raw text, because their lists would lose
        // all but the first value if read as one number. Other names fall through to Set.
        if (equals != nullptr && SetAdvice(grid, overdesign, name, equals + 1)) continue;
        // The null test must come first: it keeps strtod from being called on a null pointer when
        // the argument has no '='.
        if (equals == nullptr || !Set(in, name, std::strtod(equals + 1, nullptr))) {
            std::fprintf(stderr, "cannot read %s\n", argv[i]);
            return 2;
        }
    }
    // A positive bay count selects the search; without one, the other "advise." values have no
    // effect and the cooler is rated as given.
    if (grid.mostBays > 0) {
        const rating::AdvisoryResult result = rating::SearchAdvisoryDesign({in, overdesign}, grid);
        std::printf("{\"found\": %s", result.found ? "true" : "false");
        if (result.found) {
            // The pairs hold pointers, so the three designs are printed from result itself and not
            // from copies.
            for (const auto& [name, design] : {std::pair{"leastCost", &result.leastCost},
                                               std::pair{"leastArea", &result.leastArea},
                                               std::pair{"leastPower", &result.leastPower}}) {
                // "found" is already written, so each member after it needs a comma in front, the
                // first design included.
                std::printf(", ");
                PrintDesign(name, *design);
            }
            std::printf(", ");
            PrintFrontier(result.frontier);
        }
        std::printf("}\n");
        return 0;
    }
    const rating::CheckResult r = rating::RateCheck(in);
    // An unrated cooler prints only the flag, so a reader must test "rated" before looking for any
    // figure.
    if (!r.rated) {
        std::printf("{\"rated\": false}\n");
        return 0;
    }
    std::printf("{\"rated\": true, \"tubeRegime\": \"%s\", \"tubeReynolds\": %.17g, \"tubeCoefficient\": %.17g, "
                "\"tubeVelocityFtS\": %.17g, \"inletTubeVelocityFtS\": %.17g, \"erosionalVelocityFtS\": %.17g, "
                "\"tubePressureDropPsi\": %.17g, \"serviceU\": %.17g, \"correctionFactor\": %.17g, "
                "\"capacityBtuH\": %.17g, \"airFilmCoefficient\": %.17g, \"airRowFactor\": %.17g, "
                "\"fanTotalPressurePa\": %.17g, \"fanPowerHp\": %.17g, \"wallTemperatureF\": %.17g, "
                "\"wallViscosityCp\": %.17g, \"wallHeatTransferFactor\": %.17g, \"wallFrictionFactor\": %.17g}\n",
                rating::TubeRegimeName(r.tubeRegime), r.tubeReynolds, r.tubeCoefficient, r.tubeVelocity,
                r.inletTubeVelocity, r.erosionalVelocity, r.tubePressureDrop, r.serviceU, r.correctionFactor,
                r.capacity, r.airFilmCoefficient, r.airRowFactor, r.fanTotalPressure, r.fanPower, r.wallTemperature,
                r.wallViscosity, r.wallHeatTransferFactor, r.wallFrictionFactor);
    return 0;
}
