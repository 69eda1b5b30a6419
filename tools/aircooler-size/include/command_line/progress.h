// The command line's progress line for a batch of cases.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace tool {

// The progress line of a batch on standard error: nothing until the batch has
// run for a second, then "aircooler-size: DONE/TOTAL NAME" rewritten in place
// at most ten times a second, and cleared at the end. Shown only when
// `enabled` (the caller passes whether standard error is a terminal).
class Progress {
public:
    using Clock = std::function<double()>;                 // seconds
    using Writer = std::function<void(const std::string&)>;

    Progress(std::size_t total, bool enabled, Clock clock, Writer writer);
    void Done(std::size_t done, const std::string& name);  // after case `done` of the total
    void Finish();

private:
    std::size_t total_;
    bool enabled_;
    Clock clock_;
    Writer writer_;
    double start_;
    double lastShown_ = -1.0;
    std::size_t shownLength_ = 0;
};

}  // namespace tool
