// A Windows host process for the sizing module, as the estimating application
// would be: it loads aircooler.dll at run time with LoadLibraryA, finds the
// exported DoAirCoolerSizing with GetProcAddress, builds each case's project
// and lists in the host layer (cvxhost.dll, which the module imports too, so
// both work on the same objects and the same applyFlag) and prints each
// outcome in the JSON form of `aircooler-size --json`, one line per case.
//
//   win_test_host [--json] [--apply] [--module FILE] CASE.json...
//   win_test_host --probe [--module FILE]
//
// Exit status as for aircooler-size: 0 when every call returned 1, 1 when one
// returned 0, 2 for a usage error, an unreadable case file or a module that
// cannot be loaded; 3 when the module tried to open a window.
//
// The message flag of a case is never 1 here: a message box would wait for a
// click that no one gives. Such a case is refused with exit status 2. With any
// other flag the module must open no window at all; a hook on the calling
// thread refuses every window that it tries to create (so nothing can wait)
// and counts them.
#include "casefile/case_file.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kExitAllSized = 0;
constexpr int kExitSomeNotSized = 1;
constexpr int kExitUsage = 2;
constexpr int kExitOpenedWindow = 3;

// Windows that the calling thread tried to create since the hook was set.
int windowsRefused = 0;

LRESULT CALLBACK RefuseWindows(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND) {
        ++windowsRefused;
        return 1;  // nonzero: the window is not created, MessageBoxA returns at once
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

int Usage() {
    std::fputs("usage: win_test_host [--json] [--apply] [--module FILE] CASE.json...\n"
               "       win_test_host --probe [--module FILE]\n",
               stderr);
    return kExitUsage;
}

// Loads the module and looks up its one export. Null when either fails; the
// reason is on standard error.
casefile::SizingFunction LoadSizingFunction(const char* modulePath) {
    HMODULE module = LoadLibraryA(modulePath);
    if (module == nullptr) {
        std::fprintf(stderr, "win_test_host: LoadLibraryA(\"%s\") failed, error %lu\n", modulePath,
                     static_cast<unsigned long>(GetLastError()));
        return nullptr;
    }
    FARPROC found = GetProcAddress(module, "DoAirCoolerSizing");
    if (found == nullptr) {
        std::fprintf(stderr, "win_test_host: %s has no export DoAirCoolerSizing, error %lu\n", modulePath,
                     static_cast<unsigned long>(GetLastError()));
        return nullptr;
    }
    // The module stays loaded until the process ends, as in the host.
    return reinterpret_cast<casefile::SizingFunction>(reinterpret_cast<void (*)()>(found));
}

}  // namespace

int main(int argc, char** argv) {
    // The JSON lines must be byte for byte those of the native tool: no
    // carriage return before each line feed.
    _setmode(_fileno(stdout), _O_BINARY);

    bool probe = false;
    casefile::CallOptions options;
    const char* modulePath = "aircooler.dll";
    std::vector<std::string> casePaths;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        if (std::strcmp(arg, "--json") == 0) {
            // The only output form; accepted so that the command lines match.
        } else if (std::strcmp(arg, "--apply") == 0) {
            options.apply = true;
        } else if (std::strcmp(arg, "--probe") == 0) {
            probe = true;
        } else if (std::strcmp(arg, "--module") == 0 && i + 1 < argc) {
            modulePath = argv[++i];
        } else if (arg[0] == '-' && arg[1] != '\0') {
            std::fprintf(stderr, "win_test_host: unknown option %s\n", arg);
            return Usage();
        } else {
            casePaths.emplace_back(arg);
        }
    }
    if (probe != casePaths.empty()) return Usage();

    const casefile::SizingFunction sizing = LoadSizingFunction(modulePath);
    if (sizing == nullptr) return kExitUsage;
    if (probe) {
        std::printf("DoAirCoolerSizing found in %s\n", modulePath);
        return kExitAllSized;
    }

    // Every case file is read before the first call, so that a bad file stops
    // the run before any output.
    std::vector<casefile::Case> cases(casePaths.size());
    for (std::size_t i = 0; i < casePaths.size(); ++i) {
        std::string error;
        if (!casefile::LoadCaseFile(casePaths[i], cases[i], error)) {
            std::fprintf(stderr, "%s: %s\n", casePaths[i].c_str(), error.c_str());
            return kExitUsage;
        }
        if (cases[i].showMessages == 1) {
            std::fprintf(stderr, "%s: showMessages 1 would open a modal message box under Wine; use 0 or 2\n",
                         casePaths[i].c_str());
            return kExitUsage;
        }
    }

    if (SetWindowsHookExA(WH_CBT, RefuseWindows, nullptr, GetCurrentThreadId()) == nullptr) {
        std::fprintf(stderr, "win_test_host: the window hook could not be set, error %lu\n",
                     static_cast<unsigned long>(GetLastError()));
        return kExitUsage;
    }

    int status = kExitAllSized;
    bool openedWindow = false;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const int refusedBefore = windowsRefused;
        const casefile::Outcome outcome = casefile::RunCase(cases[i], sizing, options);
        const std::string line = casefile::RenderJson(outcome);
        std::fwrite(line.data(), 1, line.size(), stdout);
        if (outcome.result != 1) status = kExitSomeNotSized;
        if (windowsRefused != refusedBefore) {
            std::fprintf(stderr, "%s: the module tried to open %d window(s) with the message flag %d\n",
                         casePaths[i].c_str(), windowsRefused - refusedBefore, cases[i].showMessages);
            openedWindow = true;
        }
    }
    std::fflush(stdout);
    return openedWindow ? kExitOpenedWindow : status;
}
