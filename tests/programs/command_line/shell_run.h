// A command line run by the host's shell in a folder of its own that holds links to the built
// programs, as a user types it: headless unless it says otherwise, with what it wrote to standard
// output and standard error and the screen it left.
#pragma once
#include <string>
#include <vector>

namespace commandline {

struct Ran {
    int exitCode = -1;  // of the command line's last program
    std::string output;
    std::string errors;
    std::vector<std::string> rows;  // the dump's 25 screen rows, empty without a dump
    bool shows(const std::string& text) const;
};

class Folder {
public:
    Folder();
    ~Folder();
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
    const std::string& path() const { return path_; }
    std::string write(const std::string& name, const std::string& bytes) const;
    // Runs `commandLine` with bash in the folder, the folder first on PATH, the display headless
    // (VPC_DUMP set, VPC_FRAMES 5 unless the line sets them) and no other VPC_ setting.
    Ran run(const std::string& commandLine) const;

private:
    std::string path_;
};

// A file's bytes ("" when it cannot be read).
std::string readFile(const std::string& path);

}  // namespace commandline
