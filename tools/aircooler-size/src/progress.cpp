/*
 * Keeps one terminal line with the count and latest name, rewritten in place; shownLength_ carries
 * its width from Done to the next Done or to Finish, which blanks it.
 */
#include "command_line/progress.h"

#include "casefile/case_file.h"

namespace tool {

// start_ reads enabled_ and clock_, so the class must declare both before it.
Progress::Progress(std::size_t total, bool enabled, Clock clock, Writer writer)
    : total_(total), enabled_(enabled && total > 1), clock_(std::move(clock)), writer_(std::move(writer)),
      start_(enabled_ ? clock_() : 0.0) {}

void Progress::Done(std::size_t done, const std::string& name) {
    if (!enabled_) return;
    const double now = clock_();
    constexpr double kQuietSeconds = 1.0;
    constexpr double kShortestInterval = 0.1;
    if (now - start_ < kQuietSeconds) return;
    // Past the quiet second, the last item skips the interval so the final count still appears.
    if (lastShown_ >= 0.0 && now - lastShown_ < kShortestInterval && done < total_) return;
    lastShown_ = now;
    // The line goes to a terminal: a name's control bytes are written as \xHH.
    std::string line =
        "aircooler-size: " + std::to_string(done) + "/" + std::to_string(total_) + " " + casefile::PrintableName(name);
    const std::size_t length = line.size();
    // After 40 bytes, a 32-byte line gets 8 spaces to cover the old tail.
    if (line.size() < shownLength_) line.append(shownLength_ - line.size(), ' ');
    shownLength_ = length;
    writer_("\r" + line);
}

void Progress::Finish() {
    if (!enabled_ || shownLength_ == 0) return;
    writer_("\r" + std::string(shownLength_, ' ') + "\r");
    shownLength_ = 0;
}

}  // namespace tool
