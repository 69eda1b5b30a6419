// Fuzz target: the host's value-text slot (CvxSlot) and units conversion
// (units_adjust).
//
// Input format: up to three fields separated by the byte 0x1F, each ending at
// a NUL byte if it holds one:
//     value text 0x1F source units 0x1F target units
// The value text goes to a slot; the slot's number (1.0 when it holds none)
// is converted from the source to the target units.
//
// Checked after each input (a violation aborts):
//   - the slot is valid exactly when the text holds something besides white
//     space; a slot without a number has no units; a units text has no white
//     space at either end;
//   - a number reads back: its shortest text, a line feed and its units text
//     give the same number (bit for bit, or NaN again) and units, and the
//     "%f\n%s" form of the module's results gives the number of its own
//     six-decimal text;
//   - units_adjust returns one of its four codes; on failure it leaves the
//     output untouched; on success it writes a terminated units text inside
//     the 256-character buffer, copies the value bit for bit between two
//     spellings of one unit, and the conversion back gives the value again
//     within rounding;
//   - units_kind names a kind for both texts, the same one, exactly when
//     units_adjust converts between them.
#include "host/cvx_objects.h"
#include "host/cvx_utilities.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace {

constexpr char kFieldSeparator = '\x1f';
constexpr std::size_t kUnitsBufferSize = 256;

[[noreturn]] void Violation(const char* what) {
    std::fprintf(stderr, "contract violated: %s\n", what);
    std::abort();
}

void Check(bool holds, const char* what) {
    if (!holds) Violation(what);
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

bool SameNumber(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Takes the next field off `rest`, up to the separator, and ends it at its
// first NUL byte.
std::string NextField(std::string_view& rest) {
    const std::size_t end = rest.find(kFieldSeparator);
    std::string_view field = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    return std::string(field.substr(0, field.find('\0')));
}

void CheckSlot(const std::string& text, const CvxSlot& slot) {
    bool blank = true;
    for (const char c : text) blank = blank && IsSpace(c);
    Check((slot.IsValid() != 0) == !blank, "slot validity does not follow the text");
    const std::string units = slot.Units();
    Check((slot.HasUnits() != 0) == !units.empty(), "HasUnits does not match the units text");
    if (slot.IsNumber() == 0) Check(units.empty(), "a slot without a number has units");
    if (!units.empty()) Check(!IsSpace(units.front()) && !IsSpace(units.back()), "units text not trimmed");
    if (slot.IsNumber() == 0) return;
    Check(slot.IsValid() != 0, "a number in a slot that is not valid");

    char number[400];
    const std::to_chars_result shortest = std::to_chars(number, number + sizeof number, slot.Number());
    Check(shortest.ec == std::errc(), "no shortest text");
    const std::string shortestForm = std::string(number, shortest.ptr) + "\n" + units;
    const CvxSlot again(shortestForm.c_str(), VX_SLOT_TYPE_VALUE);
    Check(again.IsNumber() != 0 && SameNumber(again.Number(), slot.Number()), "a number does not read back");
    Check(units == again.Units(), "a units text does not read back");

    const std::to_chars_result fixed =
        std::to_chars(number, number + sizeof number, slot.Number(), std::chars_format::fixed, 6);
    Check(fixed.ec == std::errc(), "no fixed-point text");
    double fixedValue = 0.0;
    std::from_chars(number, fixed.ptr, fixedValue);
    const std::string fixedForm = std::string(number, fixed.ptr) + "\n" + units;
    const CvxSlot result(fixedForm.c_str(), VX_SLOT_TYPE_VALUE);
    Check(result.IsNumber() != 0, "a result text is not a number");
    if (std::isfinite(slot.Number())) Check(SameNumber(result.Number(), fixedValue), "a result text misread");
    Check(units == result.Units(), "a result's units text does not read back");
}

void CheckConversion(const std::string& from, const std::string& to, double value) {
    const std::unique_ptr<char[]> buffer(new char[kUnitsBufferSize]);
    std::memset(buffer.get(), 'x', kUnitsBufferSize);
    const double untouched = -12345.678;
    double converted = untouched;
    const int code = units_adjust(from.c_str(), to.c_str(), &value, &converted, buffer.get(), "", "b");
    Check(code >= kUnitsConverted && code <= kUnitsNoValue, "an unknown result code");
    // units_kind agrees with units_adjust: two texts convert exactly when both
    // are known and of one kind.
    const char* const fromKind = units_kind(from.c_str());
    const char* const toKind = units_kind(to.c_str());
    const bool sameKind = fromKind != nullptr && toKind != nullptr && std::strcmp(fromKind, toKind) == 0;
    Check((code == kUnitsConverted) == sameKind, "units_kind disagrees with units_adjust");
    if (code != kUnitsConverted) {
        Check(SameNumber(converted, untouched), "a failed conversion wrote its output");
        return;
    }
    Check(std::memchr(buffer.get(), '\0', kUnitsBufferSize) != nullptr, "units buffer not terminated");

    double back = untouched;
    Check(units_adjust(to.c_str(), from.c_str(), &converted, &back, nullptr, "", "b") == kUnitsConverted,
          "a conversion does not go back");
    char sameUnit[kUnitsBufferSize];
    units_adjust(from.c_str(), from.c_str(), &value, &back, sameUnit, "", "b");
    Check(SameNumber(back, value), "a unit into itself changed the value");
    double forwardAgain = untouched;
    units_adjust(to.c_str(), to.c_str(), &converted, &forwardAgain, nullptr, "", "b");
    Check(SameNumber(forwardAgain, converted), "a unit into itself changed the value");

    // Within rounding: a few units in the last place of the value, or of the
    // offset of an absolute temperature (at most 459.67).
    if (std::isfinite(value) && std::fabs(value) < 1e200 && std::isfinite(converted)) {
        double roundTrip = untouched;
        units_adjust(to.c_str(), from.c_str(), &converted, &roundTrip, nullptr, "", "b");
        const double tolerance = 1e-12 * (std::fabs(value) + 1000.0);
        Check(std::fabs(roundTrip - value) <= tolerance, "a conversion there and back lost the value");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    const std::string text = NextField(rest);
    const std::string from = NextField(rest);
    const std::string to = NextField(rest);

    const CvxSlot slot(text.c_str(), VX_SLOT_TYPE_VALUE);
    CheckSlot(text, slot);
    CheckConversion(from, to, slot.IsNumber() != 0 ? slot.Number() : 1.0);
    return 0;
}
