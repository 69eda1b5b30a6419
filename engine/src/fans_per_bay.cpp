// Aspect ratio and fans per bay: the last step of every sizing.
#include "engine/sizing_expert.h"

namespace {

// Fans per bay by aspect ratio (tube length over bay width): the first row
// whose bound the ratio does not exceed. This is the ratio rounded to the
// nearest whole number, halves down, from 1 to 8 fans.
struct FanRow {
    double aspectUpTo;
    int fans;
};
constexpr FanRow kFansByAspectRatio[] = {
    {1.5, 1}, {2.5, 2}, {3.5, 3}, {4.5, 4}, {5.5, 5}, {6.5, 6}, {7.5, 7}, {8.5, 8},
};

// A bay never has more fans than this; a longer bay gets this many.
constexpr int kMostFansPerBay = 8;

// Bays longer than this many bay widths are hard to build and to feed evenly.
constexpr double kHighestAspectRatio = 9.0;

}  // namespace

// Aspect ratio = tube length / bay width (both ft), and one fan for about each
// bay width of tube length; a ratio above 9 is warned about, and the run's
// status is left as it is.
void CSizingExpert::ComputeAspectRatioAndFans() {
    aspectRatio = tubeLength / bayWidth;
    for (const FanRow& row : kFansByAspectRatio) {
        if (aspectRatio <= row.aspectUpTo) {
            fansPerBay = row.fans;
            return;
        }
    }
    fansPerBay = kMostFansPerBay;
    if (aspectRatio > kHighestAspectRatio) {
        ReportWarning(
            "Aspect ratio of the air cooler has exceeded its limit. Try a lower tube length or higher bay width.");
    }
}
