// Running a built program headless as a user would, in a directory of its own, and reading what
// it left: exit code, standard error (the console's lines) and the screen dump as text rows.
#pragma once
#include <string>
#include <vector>

namespace badinput {

struct Start {
    std::string program = "";                 // "pellidor" or "txtview": a link to it lies in the directory
    std::vector<std::string> arguments = {};  // after argument 0
    std::string keys = "";                    // VPC_KEYS
    std::string frames = "400";            // VPC_FRAMES: a run that does not end is switched off
    bool vanishedDirectory = false;        // started in a directory that is removed before the start
    bool asOtherUser = false;              // started as the user nobody (when run as root)
    bool standardFilesClosed = false;      // standard input, output and error closed
    std::string workingDirectory = "";        // "" : the program's directory
};

struct Outcome {
    int exitCode = -1;
    std::string errorOutput;
    std::vector<std::string> rows;  // the dump's 25 screen rows (UTF-8), empty without a dump
    bool shows(const std::string& text) const;
};

// A fresh directory (readable by everyone) that removes itself.
class Directory {
public:
    Directory();
    ~Directory();
    Directory(const Directory&) = delete;
    Directory& operator=(const Directory&) = delete;
    const std::string& path() const { return path_; }
    std::string write(const std::string& name, const std::string& bytes, unsigned mode = 0644) const;
    std::string makeDirectory(const std::string& name) const;
    void link(const std::string& program) const;  // the built program, under its own name
    Outcome run(const Start& start) const;

private:
    std::string path_;
};

}  // namespace badinput
