// Number texts for the tool's own output (the design report, the sketch, the
// study tables). They never depend on the process locale: every number is
// written with std::to_chars and read with std::from_chars.
#pragma once

#include <string>

namespace tool {

// The value with `decimals` digits after the point, as "%.*f" writes it in
// the "C" locale; kNotANumberText for a value that is not finite, which a
// figure never shows as "nan" or "inf".
constexpr char kNotANumberText[] = "n/a";
std::string FixedText(double value, int decimals);

// The value in at most `significant` significant digits, the shortest form
// ("12.5", "9900000", "0.3"), as "%.*g" writes it in the "C" locale.
std::string ShortText(double value, int significant);

// Reads the number at the start of a value text ("16.500000\nFEET", "10",
// "  2.5 IN"), after leading white space. `units` receives the rest of the
// text, trimmed of white space. False when the text does not start with a
// number.
bool ReadLeadingNumber(const std::string& text, double& value, std::string& units);

}  // namespace tool
