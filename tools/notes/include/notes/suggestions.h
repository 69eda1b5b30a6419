// Suggestions that say how to mend a case: the name the module reads that a
// name it does not read most likely means, and the host's units text that an
// unknown units text most likely means.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace tool {

// Known names with what each says by its words (read through the table of
// the words engineers write for them), worked out once: a case may give
// thousands of names to suggest for, each compared with every known name.
class KnownNames {
public:
    KnownNames(std::vector<std::string> names);  // NOLINT: a list of names is taken as it is
    const std::vector<std::string>& Names() const { return names_; }
    // What known name `i` says by its words. The meanings of all the names
    // are worked out when one is first asked for: most cases name nothing
    // that the module does not read, and never ask. (So a KnownNames is not
    // to be shared by threads.)
    const std::set<std::string>& MeaningOf(std::size_t i) const;

private:
    std::vector<std::string> names_;
    mutable std::vector<std::set<std::string>> meanings_;
};

// The known name closest to `name`: equal but for case, or within an edit
// distance of 2 (compared in upper case). Empty when none is that close.
std::string ClosestName(const std::string& name, const std::vector<std::string>& known);

// The known names that `name` most likely means: the closest by spelling
// (ClosestName) when there is one, else those that mean the same by their
// words, read through a small table of the words engineers write for them
// ("VAPOUR" for VAPOR, "Outlet" for Exit, "SPECIFIC HEAT" for SPECIFIC HEAT
// CAPACITY, "DENSITY" for MASS DENSITY, ...). At most three names, the best
// first; none when the name says too little to choose.
std::vector<std::string> SuggestedNames(const std::string& name, const KnownNames& known);

// "; did you mean A?" or "; did you mean A or B?" for the names suggested for
// `name`, "" when there are none.
std::string DidYouMean(const std::string& name, const KnownNames& known);
// The same for names already suggested (SuggestedNames).
std::string DidYouMean(const std::vector<std::string>& suggested);

// For a units text that the host does not know, what to write instead, as a
// clause to end a note with ("; did you mean \"DEG C\"?", or that a gauge
// pressure is not read); "" when there is no likely text.
// A heat rate written with a word that says it is thermal ("MW(th)") gets
// the host's text without it ("MW").
std::string UnitsSuggestion(const std::string& units);

// A heat-rate units text that the host does not read but that names a known
// multiple of one it reads ("GW" is 1000 "MW", "MJ/h" 1/3.6 "KW", "Gcal/h"
// 1e6 "KCAL/H", "MBH" 1000 "BTU/H"): that text and the factor to it; false
// for any other text.
bool ScaledUnits(const std::string& units, std::string& hostUnits, double& factor);

}  // namespace tool
