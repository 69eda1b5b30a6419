// The hot process stream at both ends of the cooler and the design air
// temperatures, read from the project in the engine's English units.
#pragma once

#include "text_buffer.h"

#include "engine/sizing_expert.h"
#include "host/cvx_objects.h"

// The class codes under which a project can know a process stream, in the
// order in which they are tried.
constexpr unsigned kStreamClassCodes[] = {3305u, 3105u, 3005u, 3205u};

// Built-in stream values, kept where the project supplies nothing.
StreamState InletStreamDefaults();
StreamState OutletStreamDefaults();

// Built-in design air temperatures, deg F.
constexpr double kDefaultAirInletTemperature = 80.33;
constexpr double kDefaultAirExitTemperature = 170.33;

// Finds the class code under which the project knows the stream `name`.
// Every probe object is released before it returns. False: not found.
bool ResolveStreamClass(CvxProject& project, const char* name, unsigned& classCode);

// Resolves the stream `name` and reads its twelve values into `values`, each
// left as it is where the project gives no value with a units text, or one
// that is not a finite number in the engine's units. The
// stream object is released before it returns. False: the stream is not
// found or its object is not usable.
bool ReadProcessStream(CvxProject& project, const TextBuffer& name, TextBuffer& units, TextBuffer& adjustedUnits,
                       StreamState& values);

// Reads the design air inlet and exit temperatures from the project's design
// criteria; a temperature that the criteria do not hold, or that is not a
// finite number in deg F, is left as it is.
// Needs a valid configuration object alive.
void ReadAirTemperatures(double& inletTemperature, double& exitTemperature);
