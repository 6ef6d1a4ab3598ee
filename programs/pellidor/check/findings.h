// What the checker found: findings about lines of the menu file, in the program's own language,
// and whether the program would refuse the file.
#pragma once
#include <string>
#include <vector>

namespace check {

class Findings {
public:
    // A finding about a line of the file (0: the file as a whole).
    void add(int line, std::string message) { findings_.push_back({line, std::move(message)}); }
    // The program would refuse the file, with this finding.
    void refuse(int line, std::string message) {
        refused_ = true;
        add(line, std::move(message));
    }
    bool refused() const { return refused_; }
    // Writes the findings in the order of the file as "FILE:LINE: message" lines (a finding about
    // the whole file without LINE) to standard output; returns their number.
    int write(const std::string& fileName);

private:
    struct Finding {
        int line;
        std::string message;
    };
    std::vector<Finding> findings_;
    bool refused_ = false;
};

}  // namespace check
