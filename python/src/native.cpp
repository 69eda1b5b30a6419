// aircooler._native: the Python package's way into the sizing module. It goes
// over the code paths of the command-line tool: the case-file reader, one
// call of the module's own code path (RunSizingCall, the path behind
// DoAirCoolerSizing) through casefile::RunCase, the outcome rendered by the
// case-file library as JSON, the report of --report --json (the module's
// rating and the check rating) from the finished case record, and the tool's
// --vary rules. The package turns the JSON into Python objects, so there is
// one reader and one renderer.
//
// The reading and the sizing run without the interpreter lock, so that the
// threads of a Python program size cases in parallel.
#include "casefile/case_file.h"
#include "common/number_text.h"
#include "entry/input_catalogue.h"
#include "entry/sizing_call.h"
#include "example_case.h"
#include "host/cvx_utilities.h"
#include "notes/case_notes.h"
#include "report/check_inputs.h"
#include "report/check_report.h"
#include "report/design_report.h"
#include "sketch/cooler_sketch.h"
#include "study/batch_study.h"

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <charconv>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace py = pybind11;

namespace {

// A case that the reader refused; the message names the key path or where
// the JSON text breaks, as the tool's message does.
class CaseFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The host's applyFlag is one global that every call reads. Calls that run
// at the same time must all want the same value of it: a call whose case
// wants the other value waits until the running calls are done, sets the
// flag while no call runs, and goes ahead. Calls that want the value the flag
// has go ahead at once, unless a call is waiting for the other value (so that
// neither value can starve the other).
class ApplyFlagGate {
public:
    void Enter(bool wanted) {
        std::unique_lock<std::mutex> lock(mutex_);
        ++waiting_[wanted];
        changed_.wait(lock, [&] { return running_ == 0 || (applyFlag == wanted && waiting_[!wanted] == 0); });
        --waiting_[wanted];
        if (running_ == 0) applyFlag = wanted;
        ++running_;
    }

    void Leave() {
        std::lock_guard<std::mutex> lock(mutex_);
        --running_;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int running_ = 0;
    int waiting_[2] = {0, 0};
};

ApplyFlagGate applyFlagGate;

// One call of the module's own code path for the case, and the finished case
// record that it hands back (none when the call ended before the engine ran),
// which the report reads. The caller has released the interpreter lock.
struct SizedCase {
    casefile::Outcome outcome;
    tool::CallRecord record;
};

SizedCase Size(const casefile::Case& sizingCase) {
    applyFlagGate.Enter(sizingCase.applyFlag);
    struct Leaving {
        ~Leaving() { applyFlagGate.Leave(); }
    } leaving;
    SizedCase sized;
    const auto keepingRecord = [&sized](CvxProject* project, CStrList* names, CStrList* values, CStrList* warnings,
                                        CStrList* errors, int showMessages) {
        SizingCallResult call = RunSizingCall(project, names, values, warnings, errors, showMessages);
        sized.record = std::move(call.record);
        return call.result;
    };
    sized.outcome = casefile::RunCase(sizingCase, keepingRecord, casefile::CallOptions());
    return sized;
}

// A number as JSON that Python's json module reads back to the same double:
// the shortest text that round-trips, and NaN or Infinity for a value that
// is not finite (which a value text may hold, as in "inf FEET").
std::string JsonNumber(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char text[32];
    const std::to_chars_result written = std::to_chars(text, text + sizeof text, value);
    return std::string(text, written.ptr);
}

// [[name, number, units], ...]: each returned parameter whose value text
// starts with a number, read as the tool reads a result; a name that occurs
// twice counts once, at its first entry, as the host's lookup reads it.
std::string ValuesJson(const casefile::Outcome& outcome) {
    std::string out = "[";
    std::set<std::string> seen;
    for (const auto& [name, text] : outcome.parameters) {
        double value = 0.0;
        std::string units;
        if (!seen.insert(name).second || !tool::ReadLeadingNumber(text, value, units)) continue;
        if (out.size() > 1) out += ", ";
        out += "[" + casefile::JsonString(name) + ", " + JsonNumber(value) + ", " + casefile::JsonString(units) + "]";
    }
    return out + "]";
}

// [[key path, text], ...]: the tool's case notes, what the module will not
// read as the case means, found before the call.
std::string NotesJson(const casefile::Case& sizingCase) {
    std::string out = "[";
    for (const tool::CaseNote& note : tool::CaseNotes(sizingCase)) {
        if (out.size() > 1) out += ", ";
        out += "[" + casefile::JsonString(note.keyPath) + ", " + casefile::JsonString(note.text) + "]";
    }
    return out + "]";
}

// An outcome for the package: its JSON line, its values, the case's notes and
// the --report --json object of the call (the lists again, the module's
// rating and the check rating).
using RenderedOutcome = std::tuple<py::bytes, py::bytes, py::bytes, py::bytes>;

// The sizing and the rendering run without the interpreter lock.
RenderedOutcome SizeAndRender(const casefile::Case& sizingCase, const rating::CheckOptions& options) {
    std::string outcome, values, notes, report;
    {
        py::gil_scoped_release unlocked;
        const SizedCase sized = Size(sizingCase);
        outcome = casefile::RenderJson(sized.outcome);
        values = ValuesJson(sized.outcome);
        notes = NotesJson(sizingCase);
        report = tool::RenderReportJson(sized.outcome, sized.record, options);
    }
    return {py::bytes(outcome), py::bytes(values), py::bytes(notes), py::bytes(report)};
}

// A case as the reader reads it: the call's inputs and the check rating's
// options, both read (and refused) before anything is sized, as the tool
// reads every case.
struct ReadCase {
    casefile::Case inputs;
    rating::CheckOptions checkOptions;
};

using CaseReader = bool (*)(const std::string& source, casefile::Case& result, std::string& error);

// Reads a case with the interpreter lock released. A case that cannot be used
// raises CaseError with the reader's message, after `messagePrefix`.
ReadCase Read(CaseReader read, const std::string& source, const std::string& messagePrefix) {
    ReadCase sizingCase;
    std::string error;
    bool done = false;
    {
        py::gil_scoped_release unlocked;
        done = read(source, sizingCase.inputs, error) &&
               tool::ReadCheckOptions(sizingCase.inputs, sizingCase.checkOptions, error);
    }
    if (!done) throw CaseFileError(messagePrefix + error);
    return sizingCase;
}

// The case sized once for each value of the named input, in order. The name
// takes the tool's --vary forms (a parameter key, criterion:NAME,
// criterion:CATEGORY/NAME, stream:NAME/PROPERTY, each with an optional
// [UNITS]) and is refused, as the tool refuses it, when the module does not
// read it. Each value's case is made only when it is sized.
std::vector<RenderedOutcome> Vary(const ReadCase& sizingCase, const std::string& name,
                                  const std::vector<double>& values) {
    tool::VaryRange varied;
    std::string problem;
    if (!tool::ParseVaryTarget(name, varied, problem) || !tool::CheckVaryName(varied, problem))
        throw py::value_error(problem);
    for (const double value : values) {
        if (!std::isfinite(value)) throw py::value_error("--vary: the value " + JsonNumber(value) + " is not finite");
    }
    std::vector<RenderedOutcome> outcomes;
    for (const double value : values) {
        casefile::Case variant = sizingCase.inputs;
        std::string shown;
        if (!tool::ApplyVary(varied, value, variant, shown, problem)) throw py::value_error(problem);
        outcomes.push_back(SizeAndRender(variant, sizingCase.checkOptions));
    }
    return outcomes;
}

// Reads a case file. A file name cannot hold a NUL byte: the system would
// open the name cut at it (another file, or one that happens to exist), so
// such a name is refused, with the NUL written as \x00.
ReadCase Load(const std::string& path) {
    if (path.find('\0') != std::string::npos) {
        std::string shown;
        for (const char c : path) shown += c == '\0' ? std::string("\\x00") : std::string(1, c);
        throw CaseFileError(shown + ": a file name cannot hold a NUL byte");
    }
    return Read(casefile::LoadCaseFile, path, path + ": ");
}

}  // namespace

// For the local web page (aircooler.web): the plan sketch of a design, the
// module's catalogue of its inputs, the host's kind of a units text and the
// SI view of a figure, each over the tool's own code.
namespace {

// The sketch of the design a call returned, as `aircooler-size --svg` draws
// it; raises ValueError with the reason when the results hold no design.
std::string SketchOfOutcome(const std::string& caseName, int result,
                            const std::vector<std::pair<std::string, std::string>>& parameters, bool si) {
    casefile::Outcome outcome;
    outcome.result = result;
    for (const auto& [name, text] : parameters) outcome.parameters.push_back({name, text});
    tool::SketchDesign design;
    design.si = si;
    std::string why;
    if (!tool::DesignFromOutcome(caseName, outcome, design, why)) throw py::value_error(why);
    return tool::RenderCoolerSketch(design);
}

std::string JsonText(const char* text) { return text == nullptr ? "null" : casefile::JsonString(text); }

// The host's kind of a units text ("length", ...) as JSON, null when unknown.
std::string KindJson(const char* units) { return JsonText(units == nullptr ? nullptr : units_kind(units)); }

const char* RuleName(entry::DesignRule rule) {
    switch (rule) {
        case entry::DesignRule::kConverted: return "converted";
        case entry::DesignRule::kCount: return "count";
        case entry::DesignRule::kPlain: return "plain";
        case entry::DesignRule::kFactor: return "factor";
    }
    return "plain";
}

// [item, item, ...], each item as `render` writes it.
template <typename Item, typename Render>
std::string JsonArray(const std::vector<Item>& items, Render render) {
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i) out += (i ? ", " : "") + render(items[i]);
    return out + "]";
}

// What the module reads and returns, from its own catalogue, as JSON: the
// stream-name keys, the class codes tried, the design parameters (rule,
// target units and their kind), the stream properties and the air
// temperatures (units, kind, built-in values) and the results.
std::string CatalogueJson() {
    const auto parameter = [](const entry::DesignInput& input) {
        return "{\"key\": " + JsonText(input.key) + ", \"rule\": " + JsonText(RuleName(input.rule)) +
               ", \"units\": " + JsonText(input.targetUnits) + ", \"kind\": " + KindJson(input.targetUnits) + "}";
    };
    const auto property = [](const entry::StreamInput& input) {
        return "{\"name\": " + JsonText(input.name) + ", \"units\": " + JsonText(input.units) + ", \"kind\": " +
               KindJson(input.units) + ", \"inletDefault\": " + JsonNumber(input.inletDefault) +
               ", \"outletDefault\": " + JsonNumber(input.outletDefault) + "}";
    };
    const auto criterion = [](const entry::CriterionInput& input) {
        return "{\"category\": " + JsonText(input.category) + ", \"name\": " + JsonText(input.name) +
               ", \"units\": " + JsonText(input.units) + ", \"kind\": " + KindJson(input.units) +
               ", \"default\": " + JsonNumber(input.defaultValue) + "}";
    };
    const auto result = [](const entry::ResultOutput& output) {
        return "{\"key\": " + JsonText(output.key) + ", \"units\": " + JsonText(output.units) + "}";
    };
    const auto code = [](unsigned classCode) { return std::to_string(classCode); };
    const std::vector<const char*> streamKeys = {entry::kHotInletStreamKey, entry::kHotOutletStreamKey};
    return "{\"streamKeys\": " + JsonArray(streamKeys, JsonText) +
           ", \"classCodes\": " + JsonArray(entry::StreamClassCodes(), code) +
           ", \"parameters\": " + JsonArray(entry::DesignInputs(), parameter) +
           ", \"properties\": " + JsonArray(entry::StreamInputs(), property) +
           ", \"criteria\": " + JsonArray(entry::AirTemperatureCriteria(), criterion) +
           ", \"results\": " + JsonArray(entry::ResultOutputs(), result) + "}";
}

void DefineWebPageFunctions(py::module_& module) {
    module.def("sketch", &SketchOfOutcome, py::arg("name"), py::arg("result"), py::arg("parameters"), py::arg("si"),
               "The plan sketch (SVG) of the design a call returned; ValueError when it holds none");
    module.def("catalogue", [] { return py::bytes(CatalogueJson()); },
               "What the module reads and returns, as JSON");
    module.def(
        "units_kind",
        [](const std::string& units) -> py::object {
            const char* kind = units_kind(units.c_str());
            return kind == nullptr ? py::object(py::none()) : py::object(py::str(kind));
        },
        py::arg("units"), "The host's kind of a units text, None when it does not know it");
    module.def(
        "to_si",
        [](double value, const std::string& englishUnits) -> py::object {
            casefile::SiValue si;
            if (!casefile::ToSi(value, englishUnits, si)) return py::none();
            return py::make_tuple(si.value, si.units);
        },
        py::arg("value"), py::arg("english_units"), "The value in SI units as the tool's SI view gives it, or None");
}

}  // namespace

PYBIND11_MODULE(_native, module) {
    module.doc() = "The air-cooler sizing module, over the case-file library of the command-line tool";

    // CaseError's message is the reader's, whose texts may quote bytes of the
    // file that are not UTF-8: those are written as \xNN escapes.
    static py::exception<CaseFileError> caseError(module, "CaseError", PyExc_ValueError);
    py::register_exception_translator([](std::exception_ptr failure) {
        try {
            if (failure) std::rethrow_exception(failure);
        } catch (const CaseFileError& refused) {
            const std::string text = refused.what();
            py::object message = py::reinterpret_steal<py::object>(
                PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()), "backslashreplace"));
            PyErr_SetObject(caseError.ptr(), message.ptr());
        }
    });

    py::class_<ReadCase>(module, "Case", "A case read by the case-file reader");
    module.def("parse", [](const py::bytes& text) { return Read(casefile::ParseCase, text, ""); }, py::arg("text"),
               "Reads the JSON text of a case file; raises CaseError");
    module.def("load", [](const py::bytes& path) { return Load(path); }, py::arg("path"),
               "Reads a case file; raises CaseError");
    module.def(
        "size",
        [](const ReadCase& sizingCase) { return SizeAndRender(sizingCase.inputs, sizingCase.checkOptions); },
        py::arg("case"), "One sizing call: (the outcome, its values, the case's notes, its report), each as JSON");
    module.def("vary", &Vary, py::arg("case"), py::arg("name"), py::arg("values"),
               "One sizing call per value of the named input, each as size gives it");
    module.def("example", [] { return py::bytes(kExampleCase); }, "The shipped naphtha cooler's case file");
    DefineWebPageFunctions(module);
}
