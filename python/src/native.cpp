// aircooler._native: the Python package's way into the sizing module. It goes
// over the code paths of the command-line tool: the case-file reader, one
// call of the module's own code path (RunSizingCall, the path behind
// DoAirCoolerSizing) through casefile::RunCase, the outcome rendered by the
// case-file library as JSON, the report of --report --json (the module's
// rating and the check rating) from the finished case record, and the tool's
// --vary rules. The package turns the JSON into Python objects, so there is
// one reader and one renderer.
//
// A dict is given to the same reader by the extension itself, value by value
// from the Python objects, as the events of its JSON text (no text is
// written, no Python code runs per value). Reading, the notes, the sizing and
// the compact record of an outcome run without the interpreter lock; a batch
// (size_many, vary) releases it once and reads and sizes its cases on
// several threads.
// An outcome keeps its lists and its finished case record; each is rendered
// as JSON only when Python first reads it.
#include "casefile/case_file.h"
#include "casefile/record_run.h"
#include "common/number_text.h"
#include "entry/input_catalogue.h"
#include "example_case.h"
#include "host/cvx_utilities.h"
#include "notes/case_notes.h"
#include "report/check_inputs.h"
#include "report/check_report.h"
#include "report/design_report.h"
#include "report/advisory_report.h"
#include "report/rated_report.h"
#include "report/simulation_report.h"
#include "report/figure_schema.h"
#include "sketch/cooler_sketch.h"
#include "study/batch_study.h"
#include "study/ordered_batch.h"

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

namespace py = pybind11;

namespace {

// The largest case text read, in bytes: the reader's limit for a case file,
// applied to a text and to bytes.
constexpr std::size_t kLargestCaseText = casefile::kLargestCase;

// How often a batch's waiting thread looks for a signal (Ctrl-C) while the
// workers size, in milliseconds: well within the time of one case.
constexpr int kSignalCheckMilliseconds = 20;

// A case that cannot be used. The message names the key path or where the
// JSON text breaks, as the tool's message does; it is kept whole (it may
// quote a NUL byte of the case).
class CaseFileError : public std::exception {
public:
    explicit CaseFileError(std::string message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }
    const std::string& message() const { return message_; }

private:
    std::string message_;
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
        if (waiting_[0] + waiting_[1] > 0) changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int running_ = 0;
    int waiting_[2] = {0, 0};
};

// A process forked while other threads size holds a copy of the gate that
// counts their calls (and may hold its mutex locked): none of those threads
// exists in the child, so the child starts from a new gate. The old one is
// left as it is; destroying a mutex that may be locked is undefined.
ApplyFlagGate* applyFlagGate = new ApplyFlagGate;

void NewGateInChild() { applyFlagGate = new ApplyFlagGate; }

// A control byte of a message written as \xHH, as the tool writes it on
// standard error: a NUL no longer cuts the message short.
std::string PrintableMessage(const std::string& text) { return casefile::PrintableName(text); }

// A --vary message in the package's words: "vary: ..." for the function,
// its control bytes as PrintableMessage writes them (as CaseError's).
std::string PythonWords(std::string problem) {
    const std::string option = "--vary";
    if (problem.rfind(option, 0) == 0) problem.replace(0, option.size(), "vary");
    return PrintableMessage(problem);
}

// A case as the reader reads it: the call's inputs and the check rating's
// options, both read (and refused) before anything is sized, as the tool
// reads every case.
struct ReadCase {
    casefile::Case inputs;
    rating::CheckOptions checkOptions;
    std::optional<rating::GivenCooler> rate;  // the cooler to rate: the case's "rate", or one given for it
};

// The check rating's options of a case read, and the cooler it rates.
bool ReadOptions(ReadCase& sizingCase, std::string& error) {
    return tool::ReadCheckOptions(sizingCase.inputs, sizingCase.checkOptions, error) &&
           tool::ReadCaseRate(sizingCase.inputs, sizingCase.rate, error);
}

using CaseReader = bool (*)(const std::string& source, casefile::Case& result, std::string& error);

// Reads a case; false with the reader's message. Runs without the
// interpreter lock.
bool ReadInto(CaseReader read, const std::string& source, ReadCase& sizingCase, std::string& error) {
    return read(source, sizingCase.inputs, error) && ReadOptions(sizingCase, error);
}

bool ReadText(const std::string& text, ReadCase& sizingCase, std::string& error) {
    if (text.size() > kLargestCaseText) {
        error = "cannot read the text (it is larger than 64 MiB)";
        return false;
    }
    return ReadInto(casefile::ParseCase, text, sizingCase, error);
}

// A file name cannot hold a NUL byte: the system would open the name cut at
// it (another file, or one that happens to exist), so such a name is refused.
bool ReadFile(const std::string& path, ReadCase& sizingCase, std::string& error) {
    if (path.find('\0') != std::string::npos) {
        error = path + ": a file name cannot hold a NUL byte";
        return false;
    }
    if (ReadInto(casefile::LoadCaseFile, path, sizingCase, error)) return true;
    error = path + ": " + error;
    return false;
}

// ---- A dict given to the case-file reader -------------------------------

// Gives a dict to the case-file reader value by value, as the events of its
// JSON text (casefile::CaseEvents), from the Python objects themselves: no
// text is written. The keys, types, nesting and size of a case, and every
// message, are the reader's; here is only what a case text could not hold
// at all (a key that is not a string, a value of no JSON type, a text with a
// lone surrogate), said through the reader at its key path. Holds the
// interpreter lock; the events are read later, without it.
//
// The events keep their own copy of each key and text. The only Python code
// run, a key's __repr__ for a message, may free anything the dict holds (the
// case itself); the key is held while it runs, and the walk stops at once
// after it, reading no object again.
class DictFeed {
public:
    explicit DictFeed(casefile::CaseEvents& events) : events_(events) {}

    bool Value(PyObject* value) {
        if (value == Py_None) return events_.Null();
        if (PyBool_Check(value)) return events_.Boolean(value == Py_True);
        if (PyLong_Check(value)) return WholeNumber(value);
        if (PyFloat_Check(value)) return events_.Number(PyFloat_AS_DOUBLE(value));
        if (PyUnicode_Check(value)) {
            std::string_view text;
            return Utf8(value, text) ? events_.Text(text)
                                     : events_.NotAValue("the text holds a lone surrogate, which UTF-8 cannot hold");
        }
        if (PyDict_Check(value)) return Object(value);
        if (PyList_Check(value) || PyTuple_Check(value)) return Array(value);
        return events_.NotAValue("expected a JSON value, got " + std::string(Py_TYPE(value)->tp_name));
    }

private:
    casefile::CaseEvents& events_;

    // The text's UTF-8 form, which the str keeps while it lives: for a
    // compact ASCII str (most keys and texts of a case) its characters
    // themselves, as PyUnicode_AsUTF8AndSize gives them, without the call.
    static bool Utf8(PyObject* text, std::string_view& out) {
        if (PyUnicode_IS_COMPACT_ASCII(text)) {
            out = std::string_view(static_cast<const char*>(PyUnicode_DATA(text)),
                                   static_cast<std::size_t>(PyUnicode_GET_LENGTH(text)));
            return true;
        }
        Py_ssize_t size = 0;
        const char* utf8 = PyUnicode_AsUTF8AndSize(text, &size);
        if (utf8 == nullptr) {
            PyErr_Clear();
            return false;
        }
        out = std::string_view(utf8, static_cast<std::size_t>(size));
        return true;
    }

    // A whole number as the reader reads its digits: exactly within 64 bits,
    // else as the nearest double, or out of range beyond a double.
    bool WholeNumber(PyObject* value) {
        int overflow = 0;
        const long long number = PyLong_AsLongLongAndOverflow(value, &overflow);
        if (overflow == 0) return events_.Integer(number);
        if (overflow > 0) {
            const unsigned long long large = PyLong_AsUnsignedLongLong(value);
            if (!PyErr_Occurred()) return events_.Unsigned(large);
            PyErr_Clear();
        }
        const double nearest = PyLong_AsDouble(value);
        if (nearest == -1.0 && PyErr_Occurred()) {
            PyErr_Clear();
            return events_.NumberOutOfRange(LeadingDigits(value));
        }
        return events_.Number(nearest);
    }

    // The sign and the first digits (more than the 80 a message quotes) of a
    // whole number beyond a double, which may have more digits than Python
    // writes out (4300): the number divided by a power of ten. Only int's own
    // arithmetic runs, never a subclass's.
    static std::string LeadingDigits(PyObject* value) {
        const auto owned = [](PyObject* made) {
            if (made == nullptr) throw py::error_already_set();
            return py::reinterpret_steal<py::object>(made);
        };
        const PyNumberMethods& arithmetic = *PyLong_Type.tp_as_number;
        const py::object magnitude = owned(arithmetic.nb_absolute(value));
        const py::object bits = owned(PyObject_CallMethod(magnitude.ptr(), "bit_length", nullptr));
        // It has at least floor((bits - 1) log10 2) + 1 digits; 82 of them are kept.
        const double leastDigits = std::floor(static_cast<double>(PyLong_AsSsize_t(bits.ptr()) - 1) * std::log10(2.0)) + 1;
        const py::int_ dropped(static_cast<Py_ssize_t>(std::max(0.0, leastDigits - 82)));
        const py::object scale = owned(arithmetic.nb_power(py::int_(10).ptr(), dropped.ptr(), Py_None));
        const py::object leading = owned(arithmetic.nb_floor_divide(magnitude.ptr(), scale.ptr()));
        const py::object digits = owned(PyLong_Type.tp_repr(leading.ptr()));
        std::string_view written;
        Utf8(digits.ptr(), written);
        const py::object negative = owned(PyLong_Type.tp_richcompare(value, py::int_(0).ptr(), Py_LT));
        return (negative.ptr() == Py_True ? "-" : "") + std::string(written);
    }

    bool Object(PyObject* dict) {
        if (!events_.StartObject()) return false;
        PyObject* key = nullptr;
        PyObject* member = nullptr;
        Py_ssize_t position = 0;
        while (PyDict_Next(dict, &position, &key, &member)) {
            if (!PyUnicode_Check(key)) return NotAKey(key);
            std::string_view name;
            if (!Utf8(key, name)) return events_.NotAKey("a key holds a lone surrogate, which UTF-8 cannot hold");
            if (!events_.Key(name) || !Value(member)) return false;
        }
        return events_.EndObject();
    }

    bool Array(PyObject* sequence) {
        if (!events_.StartArray()) return false;
        const Py_ssize_t count = PySequence_Fast_GET_SIZE(sequence);
        PyObject** items = PySequence_Fast_ITEMS(sequence);
        for (Py_ssize_t i = 0; i < count; ++i) {
            if (!Value(items[i])) return false;
        }
        return events_.EndArray();
    }

    // A key that is not a string, named by its type and repr. Its type's
    // name is copied first: the repr may rename the type.
    bool NotAKey(PyObject* key) {
        const py::object held = py::reinterpret_borrow<py::object>(key);
        const std::string type = Py_TYPE(key)->tp_name;
        const std::string shown = py::repr(held).cast<std::string>();
        return events_.NotAKey("a key must be a string, got " + type + " " + shown);
    }
};

// ---- One outcome, kept compact ------------------------------------------

// What one call left: its result, the host's four lists after it (each text
// followed by a NUL, as the host holds terminated texts), the case's notes
// and the finished case record that the report reads, with the check
// options. Rendered as JSON only on demand.
class SizedCase {
public:
    SizedCase(const casefile::Outcome& outcome, std::vector<tool::CaseNote> notes, tool::CallRecord record,
              const rating::CheckOptions& options, const std::optional<rating::GivenCooler>& rate, bool metric)
        : result_(outcome.result),
          metric_(metric),
          parameterCount_(outcome.parameters.size()),
          warningCount_(outcome.warnings.size()),
          notes_(std::move(notes)),
          record_(std::move(record)),
          options_(options),
          rate_(rate) {
        for (const auto& [name, text] : outcome.parameters) Keep(name), Keep(text);
        for (const std::string& text : outcome.warnings) Keep(text);
        for (const std::string& text : outcome.errors) Keep(text);
        texts_.shrink_to_fit();
    }

    int result() const { return result_; }
    bool metric() const { return metric_; }  // the case is a metric project's

    casefile::Outcome Outcome() const {
        casefile::Outcome outcome;
        outcome.result = result_;
        std::size_t at = 0;
        const auto next = [&] {
            const std::size_t end = texts_.find('\0', at);
            std::string text = texts_.substr(at, end - at);
            at = end + 1;
            return text;
        };
        for (std::size_t i = 0; i < parameterCount_; ++i) {
            std::string name = next();
            outcome.parameters.emplace_back(std::move(name), next());
        }
        for (std::size_t i = 0; i < warningCount_; ++i) outcome.warnings.push_back(next());
        while (at < texts_.size()) outcome.errors.push_back(next());
        return outcome;
    }

    const std::vector<tool::CaseNote>& notes() const { return notes_; }
    const tool::CallRecord& record() const { return record_; }
    const rating::CheckOptions& options() const { return options_; }
    const std::optional<rating::GivenCooler>& rate() const { return rate_; }
    // The advisory search of the call, made once when first wanted, for the
    // report and the sketches alike (it costs far more than the rest).
    const tool::Advice& advice() const {
        std::lock_guard<std::mutex> lock(advice_->mutex);
        if (!advice_->made) advice_->made = tool::Advise(record_, options_);
        return *advice_->made;
    }

private:
    void Keep(const std::string& text) {
        texts_ += text;
        texts_ += '\0';
    }

    int result_;
    bool metric_;
    std::size_t parameterCount_;
    std::size_t warningCount_;
    std::string texts_;
    std::vector<tool::CaseNote> notes_;
    tool::CallRecord record_;
    rating::CheckOptions options_;
    std::optional<rating::GivenCooler> rate_;
    struct AdviceOnce {
        std::mutex mutex;
        std::optional<tool::Advice> made;
    };
    std::unique_ptr<AdviceOnce> advice_ = std::make_unique<AdviceOnce>();
};

// The designs whose hotter days a call gives, as the report names them.
constexpr const char* kSimulatedDesigns[] = {"module", "leastCost", "leastArea", "leastPower", "rated"};

// The hotter days of one design of a call as --report --json writes them
// ("null" when it has no such design): "module", an advisory design by its
// key, or "rated", the case's cooler to rate; at `airInletsF` (deg F), or at
// the module's air inlets when that is empty.
std::string DesignSimulationJson(const SizedCase& sized, const std::string& design,
                                 const std::vector<double>& airInletsF) {
    if (design == "module") {
        const std::optional<rating::Simulation> simulation =
            tool::ModuleHotterDays(sized.record(), sized.options(), airInletsF);
        return simulation ? tool::SimulationJson(*simulation) : "null";
    }
    if (design == "rated") {
        if (!sized.rate()) return "null";
        const tool::RatedView view = tool::RateGiven(sized.record(), sized.options(), *sized.rate());
        if (!view.why.empty()) return "null";
        return tool::SimulationJson(tool::CandidateHotterDays(view.rated.cooler, view.input.design, airInletsF));
    }
    const tool::Advice& advice = sized.advice();
    const rating::AdvisoryDesign* found = tool::AdvisoryDesignNamed(advice, design);
    if (found == nullptr) return "null";
    return tool::SimulationJson(tool::CandidateHotterDays(found->design, advice.input.design, airInletsF));
}

// One call of the module's own code path for the case, with its notes and
// the record that it hands back (none when the call ended before the engine
// ran). The caller has released the interpreter lock.
SizedCase Size(const ReadCase& sizingCase) {
    std::vector<tool::CaseNote> notes = tool::CaseNotes(sizingCase.inputs);
    ApplyFlagGate& gate = *applyFlagGate;
    gate.Enter(sizingCase.inputs.applyFlag);
    struct Leaving {
        ApplyFlagGate& gate;
        ~Leaving() { gate.Leave(); }
    } leaving{gate};
    tool::CallRecord record;
    const casefile::Outcome outcome =
        casefile::RunCaseKeepingRecord(sizingCase.inputs, casefile::CallOptions(), record);
    return SizedCase(outcome, std::move(notes), std::move(record), sizingCase.checkOptions, sizingCase.rate,
                     sizingCase.inputs.metric);
}

// [[name, number, units], ...]: each returned parameter whose value text
// starts with a number, read as the tool reads a result; a name that occurs
// twice counts once, at its first entry, as the host's lookup reads it. A
// number that is not finite (a value text may hold "inf FEET") is null, and
// the package reads it again from the value text.
std::string ValuesJson(const casefile::Outcome& outcome) {
    std::string out = "[";
    std::set<std::string> seen;
    for (const auto& [name, text] : outcome.parameters) {
        double value = 0.0;
        std::string units;
        if (!seen.insert(name).second || !tool::ReadLeadingNumber(text, value, units)) continue;
        if (out.size() > 1) out += ", ";
        out += "[" + casefile::JsonString(name) + ", " + casefile::JsonNumber(value) + ", " + casefile::JsonString(units) + "]";
    }
    return out + "]";
}

// [[key path, text], ...]: the tool's case notes, what the module will not
// read as the case means, found before the call.
std::string NotesJson(const std::vector<tool::CaseNote>& notes) {
    std::string out = "[";
    for (const tool::CaseNote& note : notes) {
        if (out.size() > 1) out += ", ";
        out += "[" + casefile::JsonString(note.keyPath) + ", " + casefile::JsonString(note.text) + "]";
    }
    return out + "]";
}

// ---- Batches --------------------------------------------------------------

// Makes case `index` of a batch (reads it, or varies the study's case);
// false with the problem. Runs without the interpreter lock.
using CaseMaker = std::function<bool(std::size_t index, ReadCase& sizingCase, std::string& problem)>;

// Prepares case `index` of a batch on the calling thread, with the
// interpreter lock held (from its Python objects); what it cannot take from
// them it raises. A case that does not read fails when it is made.
using CaseFeed = std::function<void(std::size_t index)>;

// Whether a batch runs on the calling thread alone.
bool OnThisThread(std::size_t count, std::size_t threads) { return threads <= 1 || count <= 1; }

// A batch on one thread: the calling thread prepares, makes and sizes each
// case in turn, as a loop of calls does, with the interpreter lock released
// for the making and the sizing, and looks for a signal between the cases.
// The module's messages are written as they come. What RunBatch returns.
std::vector<std::optional<SizedCase>> RunBatchOnThisThread(std::size_t count, const CaseMaker& make,
                                                           std::size_t& failed, std::string& problem,
                                                           const CaseFeed& feed) {
    std::vector<std::optional<SizedCase>> sized(count);
    failed = count;
    for (std::size_t i = 0; i < count; ++i) {
        if (PyErr_CheckSignals() != 0) throw py::error_already_set();
        if (feed) feed(i);
        bool made = false;
        {
            py::gil_scoped_release unlocked;
            ReadCase sizingCase;
            made = make(i, sizingCase, problem);
            if (made) sized[i].emplace(Size(sizingCase));
        }
        if (!made) {
            failed = i;
            break;
        }
    }
    return sized;
}

// Keeps the messages shown on a worker for its call (set_thread_message_keeper).
void KeepMessage(const char* text, void* messages) {
    std::string& kept = *static_cast<std::string*>(messages);
    kept += text;
    kept += '\n';
}

// The batch's calls, made on `threads` threads (at most tool::kMostThreads) with the interpreter lock
// released once; the outcomes in order. With a `feed`, the calling thread
// first prepares the cases one by one, holding the lock, while the workers
// already size those prepared. Then it waits, and looks for a signal every
// kSignalCheckMilliseconds: a Ctrl-C stops the workers after the case each is
// sizing and raises KeyboardInterrupt. When a case cannot be made, the batch
// stops and `failed` is its index (the lowest of the cases that failed) with
// `problem` its message.
// The host holds one applyFlag for every call, so the cases are sized in two
// turns, each on every thread: those that want it clear as they are read, and
// then those that want it set, read in the first turn and held for the
// second (a batch whose calls want both in turn would otherwise keep the
// threads waiting for each other at the gate). The module's messages of each
// call are kept and written to standard error after the batch, in the order
// of the cases, as a loop of calls writes them (up to a case that cannot be
// made).
std::vector<std::optional<SizedCase>> RunBatch(std::size_t count, std::size_t threads, const CaseMaker& make,
                                               std::size_t& failed, std::string& problem,
                                               const CaseFeed& feed = nullptr) {
    if (OnThisThread(count, threads)) return RunBatchOnThisThread(count, make, failed, problem, feed);
    std::vector<std::optional<SizedCase>> sized(count);
    std::vector<std::string> problems(count);
    std::vector<std::string> messages(count);
    std::vector<std::optional<ReadCase>> held(count);  // wanting applyFlag set, for the second turn
    std::atomic<bool> anyHeld{false};
    bool secondTurn = false;
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> lowestFailed{count};
    std::atomic<bool> stop{false};
    // The cases prepared so far; the workers wait for the next one (woken
    // every kFedTogether cases, and at the end).
    constexpr std::size_t kFedTogether = 16;
    std::atomic<std::size_t> available{feed ? 0 : count};
    std::atomic<bool> closed{!feed};  // no more cases come
    std::mutex feedMutex;
    std::condition_variable fed;
    std::mutex doneMutex;
    std::condition_variable allDone;
    const std::size_t workerCount = std::max<std::size_t>(1, std::min(threads, count));
    std::size_t running = workerCount;
    std::exception_ptr crash;

    const auto fail = [&](std::size_t i) {
        std::size_t seen = lowestFailed;
        while (i < seen && !lowestFailed.compare_exchange_weak(seen, i)) {
        }
    };
    const auto sizeKeepingMessages = [&](std::size_t i, const ReadCase& sizingCase) {
        set_thread_message_keeper(KeepMessage, &messages[i]);
        struct Unkept {
            ~Unkept() { set_thread_message_keeper(nullptr, nullptr); }
        } unkept;
        sized[i].emplace(Size(sizingCase));
    };
    const auto work = [&] {
        try {
            for (std::size_t i = next++; i < count && !stop; i = next++) {
                if (secondTurn) {
                    if (i > lowestFailed || !held[i]) continue;
                    sizeKeepingMessages(i, *held[i]);
                    held[i].reset();
                    continue;
                }
                if (i >= available) {
                    std::unique_lock<std::mutex> lock(feedMutex);
                    fed.wait(lock, [&] { return i < available || closed || stop; });
                    if (i >= available) break;
                }
                if (i > lowestFailed) continue;
                ReadCase sizingCase;
                if (!make(i, sizingCase, problems[i])) {
                    fail(i);
                    continue;
                }
                if (sizingCase.inputs.applyFlag) {
                    held[i].emplace(std::move(sizingCase));
                    anyHeld = true;
                    continue;
                }
                sizeKeepingMessages(i, sizingCase);
            }
        } catch (...) {
            std::lock_guard<std::mutex> lock(doneMutex);
            if (!crash) crash = std::current_exception();
            stop = true;
        }
        std::lock_guard<std::mutex> lock(doneMutex);
        if (--running == 0) allDone.notify_all();
    };
    const auto wakeWorkers = [&] {
        std::lock_guard<std::mutex> lock(feedMutex);
        fed.notify_all();
    };

    // Threads that cannot start raise RuntimeError, with the interpreter lock
    // held and none of the batch's threads left running.
    std::vector<std::thread> workers = tool::StartThreads(running, work, [&] {
        stop = true;
        closed = true;
        wakeWorkers();
    });
    std::exception_ptr feedFailure;
    if (feed) {
        try {
            for (std::size_t i = 0; i < count; ++i) {
                feed(i);
                available = i + 1;
                if ((i + 1) % kFedTogether == 0) wakeWorkers();
            }
        } catch (...) {
            feedFailure = std::current_exception();
        }
        // A worker waiting for a case that does not come stops; one that
        // failed to come from Python stops the batch.
        closed = true;
        if (feedFailure) stop = true;
        wakeWorkers();
    }

    bool interrupted = false;
    const auto awaitWorkers = [&] {
        py::gil_scoped_release unlocked;
        std::unique_lock<std::mutex> lock(doneMutex);
        while (running > 0) {
            if (allDone.wait_for(lock, std::chrono::milliseconds(kSignalCheckMilliseconds),
                                 [&] { return running == 0; }))
                break;
            lock.unlock();
            {
                py::gil_scoped_acquire locked;
                if (PyErr_CheckSignals() != 0) {
                    interrupted = true;
                    stop = true;
                    wakeWorkers();
                }
            }
            lock.lock();
            if (interrupted) break;
        }
        lock.unlock();
        for (std::thread& worker : workers) worker.join();
        workers.clear();
    };
    awaitWorkers();
    if (anyHeld && !stop) {
        secondTurn = true;
        next = 0;
        running = workerCount;
        workers = tool::StartThreads(workerCount, work, [&] { stop = true; });
        awaitWorkers();
    }
    if (interrupted) throw py::error_already_set();
    if (feedFailure) std::rethrow_exception(feedFailure);
    if (crash) std::rethrow_exception(crash);
    failed = lowestFailed;
    {
        py::gil_scoped_release unlocked;
        for (std::size_t i = 0; i < failed && i < count; ++i)
            std::fwrite(messages[i].data(), 1, messages[i].size(), stderr);
        std::fflush(stderr);
    }
    if (failed < count) problem = problems[failed];
    return sized;
}

std::size_t DefaultThreads() { return std::max(1u, std::thread::hardware_concurrency()); }

// One batch entry: a dict's events, the text of a case or a path.
struct BatchEntry {
    std::optional<casefile::CaseEvents> events;
    bool isPath = false;
    std::string source;
};

// Reads a case from a dict's events; false with the reader's message. Runs
// without the interpreter lock.
bool ReadEvents(const casefile::CaseEvents& events, ReadCase& sizingCase, std::string& error) {
    return events.Read(sizingCase.inputs, error) && ReadOptions(sizingCase, error);
}

// The outcomes as the Python list returned, each moved into its object
// (without a second array of them, which a large batch would fault in).
py::list Finished(std::vector<std::optional<SizedCase>> sized) {
    py::list outcomes(sized.size());
    for (std::size_t i = 0; i < sized.size(); ++i) {
        outcomes[i] = py::cast(std::move(*sized[i]));
        sized[i].reset();
    }
    return outcomes;
}

// The case sized once for each value of the named input, in order. The name
// takes the tool's --vary forms (a parameter key, criterion:NAME,
// criterion:CATEGORY/NAME, stream:NAME/PROPERTY, each with an optional
// [UNITS]) and is refused, as the tool refuses it, when the module does not
// read it; so are more values than the tool's study takes. Each value's case
// is made only when it is sized.
py::list Vary(const ReadCase& sizingCase, const std::string& name, const std::vector<double>& values,
                            std::size_t threads) {
    tool::VaryRange varied;
    std::string problem;
    if (!tool::ParseVaryTarget(name, varied, problem) || !tool::CheckVaryName(varied, problem))
        throw py::value_error(PythonWords(problem));
    if (values.size() > tool::kMostVaryValues) {
        throw py::value_error("vary: more than " + std::to_string(tool::kMostVaryValues) +
                              " values; a study takes at most that many");
    }
    for (const double value : values) {
        if (!std::isfinite(value)) throw py::value_error(std::string("vary: the value ") +
                                  (std::isnan(value) ? "NaN" : value > 0 ? "Infinity" : "-Infinity") +
                                  " is not finite");
    }
    if (!values.empty()) {
        casefile::Case variant = sizingCase.inputs;
        std::string shown;
        if (!tool::ApplyVary(varied, values[0], variant, shown, problem)) throw py::value_error(PythonWords(problem));
    }
    const CaseMaker make = [&](std::size_t i, ReadCase& variant, std::string& failure) {
        variant = sizingCase;
        std::string shown;
        return tool::ApplyVary(varied, values[i], variant.inputs, shown, failure);
    };
    std::size_t failed = 0;
    auto sized = RunBatch(values.size(), threads, make, failed, problem);
    if (failed < values.size()) throw py::value_error(PythonWords(problem));
    return Finished(std::move(sized));
}

// ---- From Python -----------------------------------------------------------

std::string BytesOf(py::handle bytes) {
    char* data = nullptr;
    Py_ssize_t size = 0;
    PyBytes_AsStringAndSize(bytes.ptr(), &data, &size);
    return std::string(data, static_cast<std::size_t>(size));
}

// A dict as a batch entry: its events, to be read without the interpreter
// lock, with room for `room` bytes of them at once (those of the dict
// before: the cases of a batch are mostly alike); `room` becomes their size.
BatchEntry DictEntry(py::handle dict, std::size_t& room) {
    BatchEntry entry;
    casefile::CaseEvents& events = entry.events.emplace();
    events.Reserve(room + room / 4);
    DictFeed(events).Value(dict.ptr());
    room = events.RecordedBytes();
    return entry;
}

// The cases, each ("dict", dict), ("text", bytes) or ("path", bytes), are
// read and sized in order; a case that cannot be used raises CaseError naming
// it ("cases[3]: ..."). The dicts' events are taken while the workers already
// read and size the cases before them.
py::list SizeMany(const py::list& cases, std::size_t threads) {
    std::vector<BatchEntry> entries(cases.size());
    std::size_t room = 0;  // the bytes of the events of the dict before
    const CaseFeed feed = [&](std::size_t i) {
        const py::tuple entry = cases[i].cast<py::tuple>();
        const std::string kind = entry[0].cast<std::string>();
        if (kind == "dict") entries[i] = DictEntry(entry[1], room);
        else entries[i] = BatchEntry{std::nullopt, kind == "path", BytesOf(entry[1])};
    };
    // A worker reads a dict's case from its events, and the calling thread
    // frees the events after the batch: memory is freed by the thread that
    // took it, so the workers do not queue for the calling thread's heap
    // (which halved their speed-up).
    // On the calling thread alone, each entry is freed once read, as a loop
    // frees each case.
    const bool freeEachEntry = OnThisThread(entries.size(), threads);
    const CaseMaker make = [&entries, freeEachEntry](std::size_t i, ReadCase& sizingCase, std::string& problem) {
        const BatchEntry& entry = entries[i];
        bool made = false;
        if (entry.events) made = ReadEvents(*entry.events, sizingCase, problem);
        else if (entry.isPath) made = ReadFile(entry.source, sizingCase, problem);
        else made = ReadText(entry.source, sizingCase, problem);
        if (freeEachEntry) entries[i] = BatchEntry();
        return made;
    };
    std::size_t failed = 0;
    std::string problem;
    auto sized = RunBatch(entries.size(), threads, make, failed, problem, feed);
    if (failed < entries.size()) throw CaseFileError("cases[" + std::to_string(failed) + "]: " + problem);
    return Finished(std::move(sized));
}

// Reads one case with the interpreter lock released; CaseError when it
// cannot be used.
ReadCase ReadOne(BatchEntry entry) {
    ReadCase sizingCase;
    std::string error;
    bool done = false;
    {
        py::gil_scoped_release unlocked;
        if (entry.events) done = ReadEvents(*entry.events, sizingCase, error);
        else if (entry.isPath) done = ReadFile(entry.source, sizingCase, error);
        else done = ReadText(entry.source, sizingCase, error);
    }
    if (!done) throw CaseFileError(error);
    return sizingCase;
}

SizedCase SizeOne(const ReadCase& sizingCase) {
    py::gil_scoped_release unlocked;
    return Size(sizingCase);
}

std::string Rendered(const SizedCase& sized, std::string (*render)(const SizedCase&)) {
    py::gil_scoped_release unlocked;
    return render(sized);
}

std::vector<std::tuple<std::string, std::string, std::string, double>> DesignInputs() {
    std::vector<std::tuple<std::string, std::string, std::string, double>> inputs;
    for (const entry::DesignInput& input : entry::DesignInputs()) {
        const char* rule = input.rule == entry::DesignRule::kConverted ? "converted"
                           : input.rule == entry::DesignRule::kCount   ? "count"
                           : input.rule == entry::DesignRule::kPlain   ? "plain"
                                                                       : "factor";
        inputs.emplace_back(input.key, rule, input.targetUnits ? input.targetUnits : "", input.notGiven);
    }
    return inputs;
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
               KindJson(input.units) + ", \"inletDefault\": " + casefile::JsonNumber(input.inletDefault) +
               ", \"outletDefault\": " + casefile::JsonNumber(input.outletDefault) + "}";
    };
    const auto criterion = [](const entry::CriterionInput& input) {
        return "{\"category\": " + JsonText(input.category) + ", \"name\": " + JsonText(input.name) +
               ", \"units\": " + JsonText(input.units) + ", \"kind\": " + KindJson(input.units) +
               ", \"default\": " + casefile::JsonNumber(input.defaultValue) + "}";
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
        "to_si",
        [](double value, const std::string& englishUnits, bool onScale) -> py::object {
            casefile::SiValue si;
            if (!casefile::ToSi(value, englishUnits, si, onScale)) return py::none();
            return py::make_tuple(si.value, si.units);
        },
        py::arg("value"), py::arg("english_units"), py::arg("on_scale") = false,
        "The value in SI units as the tool's SI view gives it (on_scale: a temperature on its scale), or None");
    module.def("si_sentence", &casefile::SiSentence, py::arg("text"),
               "A sentence of the tool (a note) with its English figures in SI units");
    module.def("check_text_in_si", &tool::CheckTextInSi, py::arg("text"),
               "A text of the check rating (a finding, checkNote) in SI units, as the tool's SI report writes it");
}

}  // namespace

// For the package and the web page: the figures of the tool's views, the
// host's units table and the advisory designs' sketches, each from the tool's
// or the host's own code.
namespace {

void DefineSchemaFunctions(py::module_& module) {
    module.def("figure_schema", [] { return py::bytes(tool::FigureSchemaJson()); },
               "The figures of the report's rating, check, advisory designs and frontier, as JSON");
    module.def(
        "units_texts",
        [] {
            std::vector<std::tuple<std::string, std::string, bool>> texts;
            const char* kind = nullptr;
            int si = 0;
            for (int i = 0; const char* text = units_text_at(i, &kind, &si); ++i) texts.emplace_back(text, kind, si != 0);
            return texts;
        },
        "The host's units table: (text, kind, whether it is the SI unit of its kind), one spelling of each unit");
    module.def(
        "advisory_sketches",
        [](const SizedCase& sized, const std::string& name, bool si) {
            std::vector<std::pair<std::optional<std::string>, std::string>> sketches;
            py::gil_scoped_release unlocked;
            const tool::Advice& advice = sized.advice();
            for (const tool::AdvisoryChoice choice : {tool::AdvisoryChoice::kLeastCost, tool::AdvisoryChoice::kLeastArea,
                                                      tool::AdvisoryChoice::kLeastPower}) {
                tool::SketchDesign design;
                design.si = si;
                design.uFallback = tool::DesignUIsFallback(sized.record());
                std::string why;
                if (tool::AdvisorySketch(name, advice, design, why, choice))
                    sketches.emplace_back(tool::RenderCoolerSketch(design), "");
                else
                    sketches.emplace_back(std::nullopt, why);
            }
            return sketches;
        },
        py::arg("sized"), py::arg("name"), py::arg("si"),
        "The plan sketches (SVG) of the least-cost, the least-area and the least-power advisory designs as "
        "`aircooler-size --svg --advisory` draws one, from one search: [(svg, \"\"), ...], (None, why) for one "
        "not drawn");
}

}  // namespace

PYBIND11_MODULE(_native, module) {
    module.doc() = "The air-cooler sizing module, over the case-file library of the command-line tool";
    pthread_atfork(nullptr, nullptr, NewGateInChild);

    // CaseError's message is the reader's, its control bytes written as \xHH;
    // bytes of the case that are not UTF-8 are written as \xNN escapes.
    static py::exception<CaseFileError> caseError(module, "CaseError", PyExc_ValueError);
    py::register_exception_translator([](std::exception_ptr failure) {
        try {
            if (failure) std::rethrow_exception(failure);
        } catch (const CaseFileError& refused) {
            const std::string text = PrintableMessage(refused.message());
            py::object message = py::reinterpret_steal<py::object>(
                PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()), "backslashreplace"));
            PyErr_SetObject(caseError.ptr(), message.ptr());
        }
    });

    module.attr("__version__") = AIRCOOLER_VERSION;
    module.attr("LARGEST_CASE_TEXT") = kLargestCaseText;
    module.attr("MOST_VARY_VALUES") = tool::kMostVaryValues;
    module.attr("DEFAULT_THREADS") = DefaultThreads();
    module.attr("MOST_THREADS") = tool::kMostThreads;
    module.attr("RESULT_KEYS") = std::vector<std::string>(std::begin(kResultKeys), std::end(kResultKeys));
    module.attr("SIMULATED_DESIGNS") =
        std::vector<std::string>(std::begin(kSimulatedDesigns), std::end(kSimulatedDesigns));

    py::class_<ReadCase>(module, "Case", "A case read by the case-file reader");
    py::class_<SizedCase>(module, "Sized", "One sizing call's result, lists, notes and record")
        .def_property_readonly("result", &SizedCase::result)
        .def_property_readonly("metric", &SizedCase::metric)
        .def("lists", [](const SizedCase& sized) {
            return py::bytes(Rendered(sized, [](const SizedCase& one) { return casefile::RenderJson(one.Outcome()); }));
        })
        .def("values", [](const SizedCase& sized) {
            return py::bytes(Rendered(sized, [](const SizedCase& one) { return ValuesJson(one.Outcome()); }));
        })
        .def("notes", [](const SizedCase& sized) {
            return sized.notes().empty() ? py::bytes("[]") : py::bytes(NotesJson(sized.notes()));
        })
        .def("report", [](const SizedCase& sized) {
            return py::bytes(Rendered(sized, [](const SizedCase& one) {
                return tool::RenderReportJson(one.Outcome(), one.record(), one.options(), one.advice(), one.rate());
            }));
        })
        .def("check_report", [](const SizedCase& sized) {
            return py::bytes(Rendered(sized, [](const SizedCase& one) {
                return tool::RenderReportJson(one.Outcome(), one.record(), one.options(),
                                              tool::AdvisoryPart::kLeftOut, one.rate());
            }));
        })
        .def(
            "simulation",
            [](const SizedCase& sized, const std::string& design, const std::vector<double>& airInletsF) {
                if (std::find(std::begin(kSimulatedDesigns), std::end(kSimulatedDesigns), design) ==
                    std::end(kSimulatedDesigns)) {
                    std::string names;
                    for (const char* name : kSimulatedDesigns) names += (names.empty() ? "" : ", ") + std::string(name);
                    throw py::value_error("no design \"" + design + "\": the designs are: " + names);
                }
                std::string json;
                {
                    py::gil_scoped_release unlocked;
                    json = DesignSimulationJson(sized, design, airInletsF);
                }
                return py::bytes(json);
            },
            py::arg("design"), py::arg("air_inlets_f"),
            "The hotter days of a design (\"module\", \"leastCost\", \"leastArea\", \"leastPower\" or "
            "\"rated\") at air inlets in deg F (empty: the case's check option or the defaults of the module's "
            "design air inlet), as --report --json's \"simulation\"; null without that design");

    module.def("parse", [](const py::bytes& text) { return ReadOne({std::nullopt, false, text}); }, py::arg("text"),
               "Reads the JSON text of a case file; raises CaseError");
    module.def("load", [](const py::bytes& path) { return ReadOne({std::nullopt, true, path}); }, py::arg("path"),
               "Reads a case file; raises CaseError");
    module.def("build", [](const py::dict& dict) {
        std::size_t room = 0;
        return ReadOne(DictEntry(dict, room));
    }, py::arg("case"),
               "Reads a case given as a dict, from its Python objects; raises CaseError");
    module.def("size", &SizeOne, py::arg("case"), "One sizing call of a read case");
    module.def(
        "with_rate",
        [](const ReadCase& sizingCase, const std::vector<std::tuple<std::string, double, std::string>>& values) {
            tool::RateValues rate;
            for (const auto& [key, value, units] : values) rate.emplace_back(key, casefile::Quantity{value, units});
            rating::GivenCooler cooler;
            std::string error;
            if (!tool::ReadGivenCooler(rate, "rate.", cooler, error)) throw CaseFileError(error);
            ReadCase rated = sizingCase;
            rated.rate = cooler;
            return rated;
        },
        py::arg("case"), py::arg("values"),
        "The read case with a cooler to rate in place of its own \"rate\": (key, value, units) of its keys; raises "
        "CaseError naming the key");
    module.def("size_many", &SizeMany,
               py::arg("cases"), py::arg("threads"),
               "Reads and sizes a batch of (kind, case) entries on threads; raises CaseError naming the case");
    module.def("vary", &Vary, py::arg("case"), py::arg("name"), py::arg("values"), py::arg("threads"),
               "One sizing call per value of the named input, in order");
    module.def("example", [] { return py::bytes(kExampleCase); }, "The shipped naphtha cooler's case file");
    module.def("design_inputs", &DesignInputs, "The design parameters: (key, rule, target units, value not given)");
    module.def(
        "convert",
        [](double value, const std::string& from, const std::string& to) -> std::optional<double> {
            double out = 0.0;
            if (units_adjust(from.c_str(), to.c_str(), &value, &out, nullptr, "", "b") != kUnitsConverted)
                return std::nullopt;
            return out;
        },
        py::arg("value"), py::arg("from_units"), py::arg("to_units"),
        "The host's conversion of a value between two units texts; None when it has none");
    module.def(
        "units_kind",
        [](const std::string& units) -> std::optional<std::string> {
            const char* kind = ::units_kind(units.c_str());
            if (kind == nullptr) return std::nullopt;
            return std::string(kind);
        },
        py::arg("units"), "The kind of unit a units text names, None for a text the host does not know");
    DefineWebPageFunctions(module);
    DefineSchemaFunctions(module);
}
