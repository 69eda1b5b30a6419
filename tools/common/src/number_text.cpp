/*
 * Converts doubles to text and back through stack buffers and character ranges, with a fixed
 * white-space test, so no step consults the locale.
 */
#include "common/number_text.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace tool {
namespace {

// Room for the fixed-point text of any double (309 digits) with decimals.
constexpr std::size_t kNumberTextCapacity = 400;

// Unlike std::isspace, this gives the same answer in every locale and accepts a negative char.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// `from` may equal text.size(), which gives an empty result.
std::string Trimmed(const std::string& text, std::size_t from) {
    std::size_t begin = from;
    std::size_t end = text.size();
    while (begin < end && IsSpace(text[begin])) ++begin;
    while (end > begin && IsSpace(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

}  // namespace

std::string FixedText(double value, int decimals) {
    if (!std::isfinite(value)) return kNotANumberText;
    char buffer[kNumberTextCapacity];
    if (decimals < 0) decimals = 0;
    // With at most 17 decimals the longest text is 328 characters (sign, 309 digits, point, 17),
    // which fits the buffer.
    if (decimals > 17) decimals = 17;
    const std::to_chars_result written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    if (written.ec != std::errc()) return "?";
    return std::string(buffer, written.ptr);
}

std::string ShortText(double value, int significant) {
    char buffer[kNumberTextCapacity];
    if (significant < 1) significant = 1;
    if (significant > 17) significant = 17;
    if (value == 0.0) value = 0.0;  // no "-0"
    // The general format turns to an exponent once the number needs more digits than
    // `significant`: 9900000 gives "9900000" with 12 but "9.9e+06" with 3.
    const std::to_chars_result written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, significant);
    if (written.ec != std::errc()) return "?";
    return std::string(buffer, written.ptr);
}

bool ReadLeadingNumber(const std::string& text, double& value, std::string& units) {
    std::size_t begin = 0;
    while (begin < text.size() && IsSpace(text[begin])) ++begin;
    // from_chars takes no leading "+", which a host value text may carry.
    std::size_t numberStart = begin;
    if (numberStart < text.size() && text[numberStart] == '+') ++numberStart;
    const char* const first = text.data() + numberStart;
    const char* const last = text.data() + text.size();
    const std::from_chars_result read = std::from_chars(first, last, value);
    // A number out of range, such as "1e999", also fails here; `value` and `units` then keep what
    // they held.
    if (read.ec != std::errc() || read.ptr == first) return false;
    // The offset counts from the start of `text`, skipped characters included: "  2.5 IN" stops at
    // 5, leaving "IN".
    units = Trimmed(text, static_cast<std::size_t>(read.ptr - text.data()));
    return true;
}

}  // namespace tool
