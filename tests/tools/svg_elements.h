// Reading an SVG drawing in the tests of the sketch and the sweep chart: the
// elements of a tag and class, and one number attribute of an element.
#pragma once

#include <cmath>
#include <regex>
#include <string>
#include <vector>

inline double Attribute(const std::string& element, const std::string& name) {
    const std::regex pattern(" " + name + "=\"([-0-9.]+)\"");
    std::smatch match;
    if (!std::regex_search(element, match, pattern)) return NAN;
    return std::stod(match[1]);
}

inline std::vector<std::string> Elements(const std::string& svg, const std::string& tag, const std::string& cls) {
    std::vector<std::string> found;
    const std::regex pattern("<" + tag + " class=\"" + cls + "\"[^>]*>");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), pattern); it != std::sregex_iterator(); ++it)
        found.push_back(it->str());
    return found;
}
