/*
 * Builds the temporary program folder the tests run in and turns what a headless run leaves behind
 * into a Screen. A run hands support::runHeadless the folder's program link, the key script as
 * VPC_KEYS and any environment changes, then copies the run's dump into a Screen through
 * screenOfDump. Screen's helpers read its 25 rows of 80 cells with 1-based coordinates.
 * MenuDirectory owns its temporary root from construction until destruction, so writeMenu must
 * come before run.
 */
#include "pellidor_run.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "support/headless_run.h"

namespace pellidor_test {

std::string Screen::trimmedRow(int y) const {
    // rows is 0-based, so y runs from 1 to 25; "Sub 1   " comes back as "Sub 1".
    std::string row = rows[y - 1];
    while (!row.empty() && row.back() == ' ') row.pop_back();
    return row;
}

bool Screen::sameCells(const Screen& other) const { return firstDifference(other).empty(); }

std::string Screen::firstDifference(const Screen& other) const {
    // The scan goes row by row and then column by column, so the message names the top-most, then
    // left-most, differing cell. Comparing attributes catches a moved highlight even where the
    // text is the same.
    for (int y = 1; y <= 25; ++y)
        for (int x = 1; x <= 80; ++x)
            if (charAt(x, y) != other.charAt(x, y) || attrAt(x, y) != other.attrAt(x, y))
                return "column " + std::to_string(x) + " row " + std::to_string(y) + ": '" + trimmedRow(y) +
                       "' against '" + other.trimmedRow(y) + "'";
    return "";
}

int rowOfText(const Screen& screen, const std::string& text) {
    // Returns the first row from the top that holds the text; 0 can mean "nowhere" because rows
    // start at 1. A text split across two rows is not found.
    for (int y = 1; y <= 25; ++y)
        if (screen.rows[y - 1].find(text) != std::string::npos) return y;
    return 0;
}

bool screenOfDump(const support::Dump& dump, Screen& screen) {
    // On false the screen may already be partly filled, so callers check the result before reading
    // it.
    if (!dump.complete) return false;
    for (int y = 0; y < 25; ++y) {
        screen.rows[y] = dump.cells(y);
        // Any row that is not exactly 80 bytes rejects the whole dump, so charAt up to column 80
        // stays inside a row.
        if (screen.rows[y].size() != 80) return false;
        for (int x = 0; x < 80; ++x) screen.attrs[y][x] = dump.attribute(x, y);
    }
    screen.values = dump.values;
    return true;
}

MenuDirectory::MenuDirectory(const std::string& programName, const std::string& subdirectory)
    : programName_(programName) {
    // mkdtemp rewrites the XXXXXX in place, which is why the pattern is a writable array and not a
    // literal.
    char pattern[] = "/tmp/pellidor-e2e-XXXXXX";
    root_ = mkdtemp(pattern);
    path_ = subdirectory.empty() ? root_ : root_ + "/" + subdirectory;
    std::filesystem::create_directories(path_);
    program_ = path_ + "/" + programName;
    // The link carries programName, the same name writeMenu derives the menu file's name from.
    std::filesystem::create_symlink(std::string(BUILD_DIR) + "/programs/pellidor/pellidor", program_);
}

MenuDirectory::~MenuDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

std::string MenuDirectory::dosPath() const {
    std::string dos = "Z:";
    // For example, /tmp/pellidor-e2e-ab12cd becomes Z:\TMP\PELLIDOR-E2E-AB12CD. Only ASCII letters
    // are raised.
    for (char c : path_) dos += c == '/' ? '\\' : static_cast<char>(c >= 'a' && c <= 'z' ? c - 0x20 : c);
    return dos;
}

std::string MenuDirectory::write(const std::string& name, const std::string& bytes) const {
    const std::string file = path_ + "/" + name;
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
}

void MenuDirectory::writeMenu(const std::string& bytes) const {
    std::string name = programName_;
    // Only the last extension is cut, so "pellidor.exe" gives "PELLIDOR.DAT".
    const size_t stop = name.rfind('.');
    if (stop != std::string::npos) name.resize(stop);
    for (char& c : name) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 0x20 : c);
    write(name + ".DAT", bytes);
}

bool MenuDirectory::exists(const std::string& name) const { return std::filesystem::exists(path_ + "/" + name); }

RunResult MenuDirectory::run(const std::string& keys,
                             const std::vector<std::pair<std::string, const char*>>& environment) const {
    support::HeadlessRun run{.program = program_, .directory = path_, .environment = {{"VPC_KEYS", keys}}};
    // The changes are appended after VPC_KEYS, and a null value becomes nullopt.
    for (const auto& [name, value] : environment)
        run.environment.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    const support::RunOutcome ran = support::runHeadless(run);
    EXPECT_FALSE(ran.timedOut) << "the program did not end (keys " << keys << ")";
    RunResult result;
    result.exitCode = ran.exitCode;
    result.errorOutput = ran.errorOutput;
    // When the dump is unusable, dumped is false and the screen is left as it was filled so far.
    result.dumped = screenOfDump(ran.dump, result.screen);
    return result;
}

}  // namespace pellidor_test
