// Value-text slots: one value text as the user typed it, read as a number and
// its units text.
//
// Grammar, after surrounding white space (space, tab, line feed, carriage
// return, vertical tab, form feed) is dropped:
//   - nothing left: not valid;
//   - a decimal number first: optional sign, digits with an optional point and
//     digits (at least one digit on either side of the point), an optional
//     exponent (e or E, optional sign, digits); or one of the words nan, inf,
//     infinity in any case, with an optional sign. The rest, trimmed, is the
//     units text: "12.5 FT", "2000000.000000\nBTU/H", "12".
//     Units may follow the number directly when they start with a letter or a
//     byte outside ASCII (a degree sign): "12ft" is 12 with units "ft". An
//     exponent letter without digits belongs to the units: "12e" is 12 "e".
//     Any other character right after the number ("12,5", "1.2.3", "12/3")
//     means the text is not a number after all: a decimal comma must never be
//     read as 12 with units ",5". The words nan and inf must stand alone:
//     "inflow" is a word, not infinity with units "low".
//   - anything else: valid, but no number.
// A number beyond the range of a double reads as an infinity of its sign, one
// below the smallest subnormal as a zero of its sign. The number is read with
// std::from_chars, so the process locale plays no part.
#include "host/cvx_objects.h"

#include "census_internal.h"
#include "text_internal.h"

#include <charconv>
#include <limits>
#include <string_view>
#include <system_error>

namespace {

using cvx_text::IsSpace;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

// True when `text` starts with `word`, compared without regard to case.
bool StartsWithWord(std::string_view text, std::string_view word) {
    if (text.size() < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (cvx_text::ToLower(text[i]) != word[i]) return false;
    }
    return true;
}

// What may stand right after a number: the end, white space, or units glued
// to it that start with a letter or a non-ASCII byte.
bool MayFollowNumber(std::string_view rest) {
    if (rest.empty()) return true;
    const char c = rest.front();
    return IsSpace(c) || IsLetter(c) || static_cast<unsigned char>(c) >= 0x80;
}

// Length of the unsigned decimal number at the start of `text` (0 when there
// is none), and a rough power of ten of its size, used only to tell overflow
// from underflow when std::from_chars reports the value out of range.
std::size_t ScanDecimal(std::string_view text, long& decimalExponent) {
    std::size_t i = 0;
    long leadingPower = 0;  // power of ten of the first nonzero digit, before the exponent
    bool seenNonzero = false;
    std::size_t digits = 0;
    long integerDigits = 0;
    while (i < text.size() && IsDigit(text[i])) {
        if (seenNonzero || text[i] != '0') {
            seenNonzero = true;
            ++integerDigits;
        }
        ++i;
        ++digits;
    }
    leadingPower = integerDigits - 1;
    if (i < text.size() && text[i] == '.') {
        ++i;
        long fractionZeros = 0;
        while (i < text.size() && IsDigit(text[i])) {
            if (!seenNonzero) {
                if (text[i] == '0') {
                    ++fractionZeros;
                } else {
                    seenNonzero = true;
                    leadingPower = -fractionZeros - 1;
                }
            }
            ++i;
            ++digits;
        }
    }
    if (digits == 0) return 0;
    // An exponent counts only with at least one digit.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        bool negative = false;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            negative = text[j] == '-';
            ++j;
        }
        if (j < text.size() && IsDigit(text[j])) {
            constexpr long kExponentCap = 1000000;  // far beyond any double; keeps the sum in range
            long exponent = 0;
            while (j < text.size() && IsDigit(text[j])) {
                if (exponent < kExponentCap) exponent = exponent * 10 + (text[j] - '0');
                ++j;
            }
            leadingPower += negative ? -exponent : exponent;
            i = j;
        }
    }
    decimalExponent = seenNonzero ? leadingPower : 0;
    return i;
}

}  // namespace

CvxSlot::CvxSlot(const char* text, VX_SLOT_TYPE /*type*/) {
    ++cvx_census::Counts().slots;
    const std::string_view trimmed = Trim(text != nullptr ? std::string_view(text) : std::string_view());
    if (trimmed.empty()) return;
    valid_ = true;

    std::string_view body = trimmed;
    bool negative = false;
    if (body.front() == '+' || body.front() == '-') {
        negative = body.front() == '-';
        body.remove_prefix(1);
    }

    double magnitude = 0.0;
    long decimalExponent = 0;
    std::size_t length = ScanDecimal(body, decimalExponent);
    if (length > 0) {
        const std::from_chars_result read =
            std::from_chars(body.data(), body.data() + length, magnitude, std::chars_format::general);
        if (read.ec == std::errc::result_out_of_range) {
            magnitude = decimalExponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
        } else if (read.ec != std::errc() || read.ptr != body.data() + length) {
            return;  // cannot happen for a scanned decimal; kept as a plain text
        }
    } else if (StartsWithWord(body, "infinity")) {
        length = 8;
        magnitude = std::numeric_limits<double>::infinity();
    } else if (StartsWithWord(body, "inf")) {
        length = 3;
        magnitude = std::numeric_limits<double>::infinity();
    } else if (StartsWithWord(body, "nan")) {
        length = 3;
        magnitude = std::numeric_limits<double>::quiet_NaN();
    } else {
        return;  // valid text without a number
    }

    const std::string_view rest = body.substr(length);
    const bool word = !IsDigit(body.front()) && body.front() != '.';
    if (!MayFollowNumber(rest) || (word && !rest.empty() && !IsSpace(rest.front()))) return;

    number_ = true;
    value_ = negative ? -magnitude : magnitude;
    units_.assign(Trim(rest));
}

CvxSlot::~CvxSlot() { --cvx_census::Counts().slots; }

int CvxSlot::IsValid() const { return valid_ ? 1 : 0; }
int CvxSlot::IsNumber() const { return number_ ? 1 : 0; }
double CvxSlot::Number() const { return value_; }
int CvxSlot::HasUnits() const { return units_.empty() ? 0 : 1; }
const char* CvxSlot::Units() const { return units_.c_str(); }
