// Running the built menu program headless, as a user would start it: a directory with a link
// named after the program beside its menu file, an environment, a key script; and reading the
// screen it leaves in its dump.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "support/dump.h"

namespace pellidor_test {

// The displayed screen of a dump: characters as code page 437 bytes, attributes, and the
// `key value` lines that follow them.
struct Screen {
    std::string rows[25];  // 80 bytes each
    uint8_t attrs[25][80] = {};
    std::map<std::string, std::string> values;

    // 1-based column x, row y, as on the screen.
    uint8_t charAt(int x, int y) const { return static_cast<uint8_t>(rows[y - 1][static_cast<size_t>(x - 1)]); }
    uint8_t attrAt(int x, int y) const { return attrs[y - 1][x - 1]; }
    std::string text(int x, int y, int length) const {
        return rows[y - 1].substr(static_cast<size_t>(x - 1), static_cast<size_t>(length));
    }
    // The row without its trailing blanks.
    std::string trimmedRow(int y) const;
    // True when every character and attribute is the same.
    bool sameCells(const Screen& other) const;
    // The first row that differs, for messages: "" when none.
    std::string firstDifference(const Screen& other) const;
};

// The row on which a text appears, 0 when it is on no row.
int rowOfText(const Screen& screen, const std::string& text);

// The screen of a dump; false when it is missing or malformed.
bool screenOfDump(const support::Dump& dump, Screen& screen);

struct RunResult {
    int exitCode = -1;
    bool dumped = false;
    Screen screen;
    std::string errorOutput;  // what the program wrote to standard error (the console's text too)
};

// A fresh directory with a link to the built program in it.
class MenuDirectory {
public:
    // programName: the link's name; subdirectory: where under the fresh directory it lies.
    explicit MenuDirectory(const std::string& programName = "pellidor", const std::string& subdirectory = "");
    ~MenuDirectory();
    MenuDirectory(const MenuDirectory&) = delete;
    MenuDirectory& operator=(const MenuDirectory&) = delete;

    // The directory the program lies in, and the program's link.
    const std::string& path() const { return path_; }
    const std::string& program() const { return program_; }
    // The DOS form of the directory: upper case, drive Z:, backslashes.
    std::string dosPath() const;
    // Writes a file of these bytes into the program's directory; returns its host path.
    std::string write(const std::string& name, const std::string& bytes) const;
    // Writes the menu file that belongs to the program (its name with the extension DAT).
    void writeMenu(const std::string& bytes) const;
    bool exists(const std::string& name) const;

    // Runs the program with the key script and environment changes (a value of nullptr removes
    // the variable). The screen is read from the dump.
    RunResult run(const std::string& keys,
                  const std::vector<std::pair<std::string, const char*>>& environment = {}) const;

private:
    std::string root_;
    std::string path_;
    std::string program_;
    std::string programName_;
};

}  // namespace pellidor_test
