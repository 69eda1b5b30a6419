// Case files for the air-cooler sizing module: a JSON description of one
// sizing call (the project's streams and design criteria, the item's design
// parameters and the host's message lists), read into a Case, turned into the
// host's in-memory project and lists, run through DoAirCoolerSizing, and the
// outcome rendered as a table, a JSON line or a CSV row.
//
// This library uses only the standard library, nlohmann-json and the host
// layer, so that every host program (the command-line tool, the Windows test
// host) reads and writes case files the same way, byte for byte.
#pragma once

#include "entry/host_keys.h"
#include "host/cvx_lists.h"
#include "host/cvx_objects.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace casefile {

// One property value of a stream or one design criterion: a number and its
// units text (empty when the case file gives none).
// The most numbers a list option keeps; a longer list keeps one more, so that
// its reader can refuse it without holding it all.
constexpr std::size_t kMostListValues = 64;

struct Quantity {
    double value = 0.0;
    std::string units;
};

// A check option whose value is a list of numbers, with their units text.
struct QuantityList {
    std::vector<double> values;  // in file order
    std::string units;
};

struct Stream {
    std::string name;
    unsigned classCode = 3305;  // the first class code the module tries
    std::vector<std::pair<std::string, Quantity>> properties;  // in file order
};

struct Criterion {
    std::string category;
    std::string name;
    Quantity quantity;
};

using TextPair = std::pair<std::string, std::string>;

// Everything one call needs. Defaults are those of a case file without keys.
struct Case {
    bool metric = false;
    bool applyFlag = false;
    int showMessages = 0;
    bool hasProject = true;     // "project": null passes a null project
    bool projectValid = true;
    bool configurationValid = true;
    std::vector<Stream> streams;
    std::vector<Criterion> criteria;
    std::vector<TextPair> parameters;  // names and value texts, position by position
    std::vector<std::string> warnings;
    std::vector<std::string> errors;
    // The check rating's options ("check"), by name in file order: tubeFouling,
    // airFouling, finConductivity, fanEfficiency, tubeRoughness,
    // allowedTubePressureDrop, allowedAirPressureDrop, airPressure,
    // driveEfficiency, and the prices and figures of the priced quantities:
    // areaCost, fanCost, bayCost, powerEvaluation, energyPrice,
    // operatingHours, interestRate, evaluationYears, maxBundleWidth,
    // tubeDensity, finDensity, fanTipSpeed.
    std::vector<std::pair<std::string, Quantity>> check;
    // A cooler to rate ("rate"), by key in file order: bays, bayWidth,
    // tubeLength, tubeRows, tubePasses, faceVelocity, airFlow, fansPerBay;
    // a bare number has an empty units text. Its values are read, and
    // refused, by the tool (tool::ReadGivenCooler).
    bool hasRate = false;
    std::vector<std::pair<std::string, Quantity>> rate;
    // The check's options that are lists, by name in file order:
    // simulateAirInlet, the air inlet temperatures of the hotter days.
    std::vector<std::pair<std::string, QuantityList>> checkLists;
};

// The keys of a case's "rate" object, the cooler to rate.
inline constexpr std::string_view kRateKeys[] = {"bays",       "bayWidth",     "tubeLength", "tubeRows",
                                                 "tubePasses", "faceVelocity", "airFlow",    "fansPerBay"};

// Reads a case file's text. On failure returns false and `error` names the
// problem: the JSON error with its line and column, or the key path of an
// unknown key or a value of the wrong type (for example
// "streams[1].properties.TEMPERATURE.value: expected a number, got a string").
bool ParseCase(const std::string& text, Case& result, std::string& error);

// Reads a case file's bytes from disk, as LoadCaseFile reads them before it
// parses them (a regular file of at most 64 MiB); false, with why, when the
// file cannot be read.
bool ReadCaseFileText(const std::string& path, std::string& contents, std::string& error);

// Reads a case file from disk; `error` as for ParseCase, or why the file could
// not be read.
bool LoadCaseFile(const std::string& path, Case& result, std::string& error);

// The largest case read, in bytes (64 MiB): a case file, a case text, or a
// case given as events, counted as the least its JSON text would take.
constexpr std::size_t kLargestCase = std::size_t{64} << 20;

// A case given value by value, for a host that holds it as its own objects
// (the Python package's dicts), and read by the reader of ParseCase: each
// event is what a JSON parser meets in the case's text, in the text's order.
// The keys, the types, the nesting (at most 64 levels of arrays and
// objects), the size (kLargestCase) and every message are the reader's:
// events that a case text would give are read, or refused, as ParseCase
// reads or refuses that text. (For nesting too deep and a number beyond a
// double, the events' message gives the key path, the text's the line and
// column or the JSON parser's words.)
//
// The events are kept as they come (their texts in one buffer) and read
// when Read is called, which may be on another thread: a host that must hold
// a lock to walk its objects holds it only while they are recorded. An event
// returns false when the reading will surely stop there: at what the host
// reports with NotAValue or NotAKey, a number a case cannot hold, nesting
// too deep or a case too large. Then no further event is needed (any that
// follows is ignored). The reader may stop earlier, at a key given twice.
class CaseEvents {
public:
    CaseEvents();
    ~CaseEvents();
    CaseEvents(CaseEvents&&) noexcept;
    CaseEvents& operator=(CaseEvents&&) noexcept;

    bool Null();
    bool Boolean(bool value);
    bool Integer(std::int64_t value);
    bool Unsigned(std::uint64_t value);
    // A number with a fraction or an exponent, or a whole number beyond 64
    // bits, as the nearest double; one that is not finite stops the reading.
    bool Number(double value);
    // A number beyond the range of a double, as written in decimal (the
    // message quotes its first 80 bytes): stops the reading.
    bool NumberOutOfRange(std::string_view text);
    // A text or a key, in UTF-8.
    bool Text(std::string_view value);
    bool Key(std::string_view name);
    bool StartObject();
    bool EndObject();
    bool StartArray();
    bool EndArray();
    // What the host cannot give as any JSON value (the next value), or as a
    // key (the open object's next key): stops the reading with "KEY PATH:
    // `problem`", the key path of that value, or of that object.
    bool NotAValue(std::string_view problem);
    bool NotAKey(std::string_view problem);

    // Reads the case the events give; false with the reader's message (of
    // what stopped the reading, else of the first fault of the format).
    bool Read(Case& result, std::string& error) const;

    // The bytes the events take, and room for that many, so that a host
    // recording cases of about one size (a batch) takes each one's memory at
    // once instead of growing it.
    std::size_t RecordedBytes() const { return recorded_.size(); }
    void Reserve(std::size_t bytes) { recorded_.reserve(bytes); }

private:
    enum class Kind : unsigned char;
    std::string recorded_;    // the events, one after the other
    std::size_t depth_ = 0;   // of the arrays and objects open
    std::size_t bytes_ = 0;   // the least the events so far take as a JSON text
    bool stopped_ = false;

    void Record(Kind kind, std::string_view text);
    bool Add(Kind kind, std::string_view text = {});
    bool AddValue(Kind kind, const void* value, std::size_t size);
    bool Stop(Kind kind, std::string_view text);
    bool Opened();
};

// The type of DoAirCoolerSizing. The caller decides how the function is found
// (linked, or looked up in a loaded module).
using SizingFunction = int (*)(CvxProject* project, CStrList* parameterNames, CStrList* parameterValues,
                               CStrList* warningMessages, CStrList* errorMessages, int showMessages);

// A sizing call of that signature which may keep state of its own (a host
// that keeps what the module's code path hands back beside the lists).
using SizingCall = std::function<int(CvxProject* project, CStrList* parameterNames, CStrList* parameterValues,
                                     CStrList* warningMessages, CStrList* errorMessages, int showMessages)>;

// What the command line may override for every case.
struct CallOptions {
    bool apply = false;          // set the host's applyFlag even when the case does not
    bool showMessages = false;   // pass 1 as the message flag instead of the case's
};

// The result of one call and the four lists as the host holds them afterwards.
struct Outcome {
    int result = 0;
    std::vector<TextPair> parameters;
    std::vector<std::string> warnings;
    std::vector<std::string> errors;
};

// Builds the in-memory project and the four lists from the case, sets the
// host's applyFlag for the call (restoring it afterwards) and calls `sizing`.
// The flag is written only when the call needs another value than the host's,
// so cases that keep it may be run on several threads at once.
Outcome RunCase(const Case& sizingCase, const SizingCall& sizing, const CallOptions& options);

// {"result": R, "parameters": [[name, text], ...], "warnings": [...], "errors": [...]}
// on one line, ended by a line feed. Texts are written unchanged: valid UTF-8
// as it stands, control characters escaped, and a byte that is not part of a
// valid UTF-8 sequence as the \u00XX escape of its 8-bit code.
std::string RenderJson(const Outcome& outcome);

// One text as a JSON string, quotes included, escaped as RenderJson escapes
// its texts.
std::string JsonString(const std::string& text);

// One number as JSON: the shortest text that reads back as the same double,
// whatever the process locale; null for a value that is not finite (JSON has
// no NaN or infinity). Every JSON number the tools write goes through it.
std::string JsonNumber(double value);

// A case file's name as the table and the CSV show it: every control byte
// (0x00 to 0x1F and 0x7F) written as \xHH, so that a name cannot move the
// terminal's cursor or break a CSV row.
std::string PrintableName(const std::string& name);

// A text of the case as a message or a heading quotes it: the text itself
// when it holds at most `most` bytes, else its first `most` bytes, cut before
// a UTF-8 sequence rather than inside one, and "..." for the rest.
std::string CutText(const std::string& text, std::size_t most);

// What a program that checked the case before the call adds to the table:
// its notes, one line each, and for a call that returned 0 without an error
// the one line that says why (empty when it cannot tell).
struct TableNotes {
    std::vector<std::string> lines;
    std::string whyNothingSized;
};

// The readable form: the case file's name (as PrintableName writes it), the
// returned names, values and units in columns, then the warnings, the errors
// and the result; every text with its line feeds as spaces and its other
// control bytes as PrintableName writes them. With `si`, a fourth column gives
// each value with English units in SI units as well (SiText). With `notes`,
// the notes under "Notes:" before the warnings ("none" when there are none),
// and the why line after a result 0; their control bytes written as \xHH.
std::string RenderTable(const std::string& caseName, const Outcome& outcome, bool si = false,
                        const TableNotes* notes = nullptr);

// SI views of values in the module's English units, for a metric user: the
// module's results are in English units whatever the project's units.
struct SiValue {
    double value = 0.0;
    const char* units = "";
};

// The value in SI units, for the English units texts that the module's
// results carry (BTU/H kW, FEET m, INCHES mm, SF m2, BTU/H/SF/DEG F W/m2/K,
// BTU/H/FT/DEG F W/m/K, HP kW; DEG F, a temperature difference, K) and the
// tool's own spellings of them (BTU/h, ft, in, ft2, BTU/h/ft2/F, BTU/h/ft/F,
// F, hp; lb/h kg/s, lb/h/ft2 kg/s/m2, BTU/h/F W/K, ft/s and ft/min m/s, psi
// kPa, h ft2 F/BTU m2 K/W). With `onScale`, a temperature (DEG F, F) is one
// on its scale, not a difference: T K = (T F + 459.67) x 5/9, so 140 F is
// 333.15 K; the SI views give every absolute temperature in K, as the
// differences. False for any other text.
bool ToSi(double value, const std::string& englishUnits, SiValue& si, bool onScale = false);

// A number's English text ("15.36") in SI units, to as many significant
// digits as the text shows, at least three and at most six ("4.682" for
// 15.36 ft/s in m/s, "3213.59" for 10965216 BTU/h in kW), a temperature on
// its scale to one decimal more ("333.15" for 140.0 F); a text that is not
// one number ("same", "-", "") as it is.
std::string SiLike(const std::string& english, const char* englishUnits, bool onScale = false);

// A sentence with English figures ("erosional 15.36 ft/s", "1 in tubes at
// 2.5 in pitch") with each number followed by one space and units of ToSi
// given in SI units instead, each as SiLike writes it; a temperature in a
// sentence is taken on its scale ("air out at 140.0 F": 333.15 K). Other
// words and numbers stay.
std::string SiSentence(const std::string& text);

// An SI value's number to `significant` digits (the whole number once it
// has more digits than that: no exponent).
std::string SiNumberText(double value, int significant = 6);

// A value text of the module ("9900000.000000\nBTU/H") in SI units
// ("2901.4 kW"); "" when it holds no number with English units.
std::string SiText(const std::string& valueText);

// A result column of the CSV: the key under which the module writes it and
// the units it writes it in ("" for counts and ratios). With `si`, a column
// with units gives the value in SI units (ToSi) and is headed by them
// ("CpBayWidth [m]").
struct ResultColumn {
    std::string key;
    std::string units;
    bool si = false;
};

// The CSV header line and one row per case, for a spreadsheet: the first
// column (headed `firstColumn`: the case name as PrintableName writes it, or
// the varied input), the
// result, one column of numbers per result column, headed by the key and the
// units ("CpBayWidth [FEET]"), then the warnings and the errors, each joined
// by " | ", and with `counts` the number of warnings and of errors. A result
// cell holds the number of the key's value text (the first entry of that
// name) in the column's units (then in SI units for an SI column), in the
// shortest form that reads back to the same double; it is empty when the key
// is missing or its text gives no number in units the host converts into the
// column's. `more`: further
// header texts or cells, each starting with its comma, for the last columns.
std::string CsvHeader(const std::vector<ResultColumn>& columns, const std::string& firstColumn, bool counts,
                      const std::string& more = "");
std::string RenderCsvRow(const std::vector<ResultColumn>& columns, const std::string& firstField,
                         const Outcome& outcome, bool counts, const std::string& more = "");

// A CSV field: quoted, with inner quotes doubled, when it holds a comma, a
// quote or a line break. A text that a spreadsheet would run as a formula
// (one that begins with =, +, -, @, a tab or a carriage return and is not a
// plain number) is quoted with a ' before it, so that it is shown as text.
std::string CsvField(const std::string& text);

// The 19 keys under which a sized design comes back, in their order (the
// module's own list).
using ::kResultKeys;

// The value text returned under `key`: the first pair of that name, as the
// host's GetValue reads it; null when the outcome holds none.
const std::string* ResultText(const Outcome& outcome, const char* key);

}  // namespace casefile
