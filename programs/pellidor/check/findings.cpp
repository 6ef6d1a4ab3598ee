/*
 * Prints the findings sorted by line, each after the file name, and returns their count.
 */
#include "programs/pellidor/check/findings.h"

#include <algorithm>
#include <cstdio>

namespace check {

int Findings::write(const std::string& fileName) {
    std::stable_sort(findings_.begin(), findings_.end(), [](const Finding& a, const Finding& b) { return a.line < b.line; });
    for (const Finding& f : findings_) {
        if (f.line > 0) std::printf("%s:%d: %s\n", fileName.c_str(), f.line, f.message.c_str());
        else std::printf("%s: %s\n", fileName.c_str(), f.message.c_str());
    }
    std::fflush(stdout);
    return static_cast<int>(findings_.size());
}

}  // namespace check
