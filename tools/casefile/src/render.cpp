// The three forms of a call's outcome: one JSON line, a readable table and a
// CSV row. The JSON line and the table are built byte by byte from the
// texts; the CSV reads each value text's number as the host does and writes
// it in the shortest form that reads back to the same double. Nothing depends
// on the platform or the locale, so the same outcome gives the same bytes
// everywhere.
#include "casefile/case_file.h"

#include "host/cvx_utilities.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <system_error>

namespace casefile {

namespace {

const char kHexDigits[] = "0123456789abcdef";

void AppendUnicodeEscape(std::string& out, unsigned char byte) {
    out += "\\u00";
    out += kHexDigits[byte >> 4];
    out += kHexDigits[byte & 0x0F];
}

// Length of the well-formed UTF-8 sequence that starts at text[at], or 0 when
// the byte there does not start one (RFC 3629: no overlong forms, no
// surrogates, nothing above U+10FFFF).
std::size_t Utf8SequenceLength(const std::string& text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    unsigned char secondLow = 0x80;
    unsigned char secondHigh = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) secondLow = 0xA0;
        if (lead == 0xED) secondHigh = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) secondLow = 0x90;
        if (lead == 0xF4) secondHigh = 0x8F;
    } else {
        return 0;
    }
    if (at + length > text.size()) return 0;
    if (byte(at + 1) < secondLow || byte(at + 1) > secondHigh) return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
    }
    return length;
}

void AppendJsonString(std::string& out, const std::string& text) {
    out += '"';
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const std::size_t length = Utf8SequenceLength(text, i);
            if (length == 0) {
                AppendUnicodeEscape(out, c);  // an 8-bit code outside UTF-8
                ++i;
            } else {
                out.append(text, i, length);
                i += length;
            }
            continue;
        }
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) AppendUnicodeEscape(out, c);
            else out += static_cast<char>(c);
        }
        ++i;
    }
    out += '"';
}

void AppendJsonTexts(std::string& out, const std::vector<std::string>& texts) {
    out += '[';
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0) out += ", ";
        AppendJsonString(out, texts[i]);
    }
    out += ']';
}

std::string LineFeedsAsSpaces(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

// A text of the case as the table shows it, on one line: line feeds as
// spaces, every other control byte as \xHH (PrintableName), so that a
// warning or a value cannot move the terminal's cursor or retitle it.
std::string TableText(const std::string& text) { return PrintableName(LineFeedsAsSpaces(text)); }

// A value text "number\nunits" as its two columns; a text without a line
// feed is all value.
std::pair<std::string, std::string> SplitValueText(const std::string& text) {
    const std::size_t lineFeed = text.find('\n');
    if (lineFeed == std::string::npos) return {TableText(text), std::string()};
    return {TableText(text.substr(0, lineFeed)), TableText(text.substr(lineFeed + 1))};
}

void AppendPadded(std::string& out, const std::string& text, std::size_t width) {
    out += text;
    if (text.size() < width) out.append(width - text.size(), ' ');
}

void AppendMessages(std::string& out, const char* heading, const std::vector<std::string>& messages) {
    out += heading;
    out += ":\n";
    if (messages.empty()) out += "  none\n";
    for (const std::string& message : messages) out += "  " + TableText(message) + "\n";
}

std::string JoinMessages(const std::vector<std::string>& messages) {
    std::string joined;
    for (std::size_t i = 0; i < messages.size(); ++i) {
        if (i > 0) joined += " | ";
        joined += LineFeedsAsSpaces(messages[i]);
    }
    return joined;
}

// Room for the fixed-point text of any finite double: a sign, 309 digits
// before the point, and up to 767 significant places after it.
constexpr std::size_t kFixedNumberCapacity = 1100;

// The shortest fixed-point text that reads back to the same double
// ("2000000", "16.5"); "" for a value that is not finite, which no
// spreadsheet reads as a number.
std::string ShortestNumberText(double value) {
    if (!std::isfinite(value)) return "";
    char buffer[kFixedNumberCapacity];
    const std::to_chars_result written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return written.ec == std::errc() ? std::string(buffer, written.ptr) : std::string();
}

// A value text as a number in the column's units, read as the host reads it:
// a count or ratio column takes the number as it stands; a column with units
// takes a number whose units text the host converts into them. "" when the
// text gives no such number.
std::string NumberCell(const std::string& text, const ResultColumn& column) {
    const CvxSlot slot(text.c_str(), VX_SLOT_TYPE_VALUE);
    if (slot.IsValid() == 0 || slot.IsNumber() == 0) return "";
    const double number = slot.Number();
    if (column.units.empty()) return ShortestNumberText(number);
    if (slot.HasUnits() == 0) return "";
    double converted = 0.0;
    if (units_adjust(slot.Units(), column.units.c_str(), &number, &converted, nullptr, "", "b") != kUnitsConverted)
        return "";
    SiValue si;
    if (column.si && ToSi(converted, column.units, si)) converted = si.value;
    return ShortestNumberText(converted);
}

// The units a column is headed by: its own, or their SI units for an SI column.
std::string HeadingUnits(const ResultColumn& column) {
    SiValue si;
    return column.si && ToSi(1.0, column.units, si) ? si.units : column.units;
}

std::string CountColumns(const Outcome& outcome) {
    return "," + std::to_string(outcome.warnings.size()) + "," + std::to_string(outcome.errors.size());
}

}  // namespace

std::string JsonString(const std::string& text) {
    std::string out;
    AppendJsonString(out, text);
    return out;
}

std::string JsonNumber(double value) {
    if (!std::isfinite(value)) return "null";
    char buffer[32];
    const std::to_chars_result written = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, written.ptr);
}

std::string CutText(const std::string& text, std::size_t most) {
    if (text.size() <= most) return text;
    std::size_t cut = most;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // a continuation byte
    return text.substr(0, cut) + "...";
}

std::string PrintableName(const std::string& name) {
    constexpr unsigned char kDelete = 0x7F;
    std::string out;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == kDelete) {
            out += "\\x";
            out += kHexDigits[byte >> 4];
            out += kHexDigits[byte & 0x0F];
        } else {
            out += c;
        }
    }
    return out;
}

namespace {

// A text that a spreadsheet would run as a formula: one that begins with
// =, +, -, @, a tab or a carriage return (the OWASP list for CSV injection),
// unless it is a plain number ("-5", a study's value), which is read as one.
bool ReadsAsFormula(const std::string& text) {
    if (text.empty() || std::string("=+-@\t\r").find(text[0]) == std::string::npos) return false;
    double number = 0.0;
    const char* const end = text.data() + text.size();
    const std::from_chars_result read = std::from_chars(text.data(), end, number);
    return read.ec != std::errc() || read.ptr != end;
}

}  // namespace

std::string CsvField(const std::string& text) {
    const bool formula = ReadsAsFormula(text);
    if (!formula && text.find_first_of(",\"\r\n") == std::string::npos) return text;
    // A leading ' makes a spreadsheet take the cell as text.
    std::string quoted = formula ? "\"'" : "\"";
    for (const char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

std::string RenderJson(const Outcome& outcome) {
    std::string out = "{\"result\": " + std::to_string(outcome.result) + ", \"parameters\": [";
    for (std::size_t i = 0; i < outcome.parameters.size(); ++i) {
        if (i > 0) out += ", ";
        out += '[';
        AppendJsonString(out, outcome.parameters[i].first);
        out += ", ";
        AppendJsonString(out, outcome.parameters[i].second);
        out += ']';
    }
    out += "], \"warnings\": ";
    AppendJsonTexts(out, outcome.warnings);
    out += ", \"errors\": ";
    AppendJsonTexts(out, outcome.errors);
    out += "}\n";
    return out;
}

std::string RenderTable(const std::string& caseName, const Outcome& outcome, bool si, const TableNotes* notes) {
    const std::string nameHeading = "Parameter";
    const std::string valueHeading = "Value";
    const std::string unitsHeading = "Units";
    std::size_t nameWidth = nameHeading.size();
    std::size_t valueWidth = valueHeading.size();
    std::size_t unitsWidth = unitsHeading.size();
    std::vector<std::string> names;
    std::vector<std::pair<std::string, std::string>> columns;
    for (const auto& [name, text] : outcome.parameters) {
        names.push_back(TableText(name));
        columns.push_back(SplitValueText(text));
        nameWidth = std::max(nameWidth, names.back().size());
        valueWidth = std::max(valueWidth, columns.back().first.size());
        unitsWidth = std::max(unitsWidth, columns.back().second.size());
    }

    std::string out = PrintableName(caseName) + "\n";
    if (outcome.parameters.empty()) {
        out += "  (no parameters)\n";
    } else {
        out += "  ";
        AppendPadded(out, nameHeading, nameWidth + 2);
        AppendPadded(out, valueHeading, valueWidth + 2);
        if (si) AppendPadded(out, unitsHeading, unitsWidth + 2);
        out += si ? "SI\n" : unitsHeading + "\n";
        for (std::size_t i = 0; i < columns.size(); ++i) {
            std::string line = "  ";
            AppendPadded(line, names[i], nameWidth + 2);
            AppendPadded(line, columns[i].first, valueWidth + 2);
            if (si) {
                AppendPadded(line, columns[i].second, unitsWidth + 2);
                line += SiText(outcome.parameters[i].second);
            } else {
                line += columns[i].second;
            }
            while (!line.empty() && line.back() == ' ') line.pop_back();
            out += line + "\n";
        }
    }
    if (notes != nullptr) {
        out += "Notes:\n";
        if (notes->lines.empty()) out += "  none\n";
        for (const std::string& line : notes->lines) out += "  " + PrintableName(line) + "\n";
    }
    AppendMessages(out, "Warnings", outcome.warnings);
    AppendMessages(out, "Errors", outcome.errors);
    out += "Result: " + std::to_string(outcome.result) + "\n";
    if (notes != nullptr && !notes->whyNothingSized.empty())
        out += "Why: " + PrintableName(notes->whyNothingSized) + "\n";
    return out;
}

std::string CsvHeader(const std::vector<ResultColumn>& columns, const std::string& firstColumn, bool counts,
                      const std::string& more) {
    std::string header = CsvField(firstColumn) + ",result";
    for (const ResultColumn& column : columns)
        header += "," + CsvField(column.units.empty() ? column.key : column.key + " [" + HeadingUnits(column) + "]");
    header += ",warnings,errors";
    if (counts) header += ",warning count,error count";
    return header + more + "\n";
}

std::string RenderCsvRow(const std::vector<ResultColumn>& columns, const std::string& firstField,
                         const Outcome& outcome, bool counts, const std::string& more) {
    std::string row = CsvField(PrintableName(firstField)) + "," + std::to_string(outcome.result);
    for (const ResultColumn& column : columns) {
        const std::string* text = ResultText(outcome, column.key.c_str());
        row += "," + (text == nullptr ? std::string() : NumberCell(*text, column));
    }
    row += "," + CsvField(JoinMessages(outcome.warnings)) + "," + CsvField(JoinMessages(outcome.errors));
    if (counts) row += CountColumns(outcome);
    return row + more + "\n";
}

}  // namespace casefile
