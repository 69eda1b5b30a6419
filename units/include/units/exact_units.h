// The exact definitions of the English units in SI units, for every layer
// that converts (the host stand-in's units table, the tools' SI views and the
// check rating). Constants only: including it ties a layer to nothing else.
//
// Each value is exact by definition: the international foot, inch and pound
// (1959), the International Table BTU and kilocalorie, the mechanical
// horsepower (550 ft lbf/s) and the pound-force (0.45359237 kg x 9.80665
// m/s2). Source: NIST Special Publication 811 (2008), appendix B.
#pragma once

namespace units {

constexpr double kMetresPerFoot = 0.3048;
constexpr double kMetresPerInch = 0.0254;
constexpr double kInchesPerFoot = 12.0;
constexpr double kKilogramsPerPound = 0.45359237;
constexpr double kJoulesPerBtu = 1055.05585262;
constexpr double kJoulesPerKilocalorie = 4186.8;
constexpr double kWattsPerHorsepower = 745.69987158227022;
constexpr double kNewtonsPerPoundForce = 4.4482216152605;
constexpr double kSecondsPerHour = 3600.0;
constexpr double kSecondsPerMinute = 60.0;
constexpr double kMinutesPerHour = 60.0;

// Temperatures: a difference of 1 deg F (or deg R) is 5/9 K; the absolute
// scales are offset, K = (deg F + 459.67) x 5/9 and deg C = K - 273.15.
constexpr double kKelvinPerFahrenheitDegree = 5.0 / 9.0;
constexpr double kRankineAtZeroFahrenheit = 459.67;
constexpr double kKelvinAtZeroCelsius = 273.15;

}  // namespace units
