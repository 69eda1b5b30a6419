// The module's rules for taking a value it reads, one function per rule, for
// the module's own reading and for programs that tell a user beforehand how a
// value will be taken (the tools' case notes).
#pragma once

#include <cstddef>

namespace entry {

// The longest stream name or units text the module keeps, in bytes of the
// 8-bit text (its buffers hold one more, the terminator). A longer text is
// refused, never cut.
std::size_t LongestText();
bool TextFits(std::size_t length);

// A design value's number is given only when it is greater than 0 (0, a
// negative number and NaN are not given).
bool IsGivenNumber(double number);

// The count rule: a given number truncated toward zero to a 32-bit count, at
// or beyond 2^31 (infinity included) the largest count; 0 when not given.
int CountOf(double number);

// The converted, plain and factor rules keep a value only when it is a finite
// number (after its conversion to the module's units, for a converted one).
bool KeepsValue(double value);

}  // namespace entry
