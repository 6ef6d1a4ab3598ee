/*
 * Implements the badinput helpers. A Directory makes a private folder under /tmp, fills it with
 * files and with links to the built programs, and removes the whole tree when it is destroyed. Its
 * run method starts one program headless through support::runHeadless, passing the Start's keys
 * and frame limit, and copies the exit code, standard error and dumped rows into an Outcome.
 * Outcome::shows then searches those rows.
 */
#include "program_run.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "support/headless_run.h"

namespace badinput {

// True when any dumped row holds the text anywhere in it; with no dump, rows is empty and the
// result is false.
bool Outcome::shows(const std::string& text) const {
    for (const std::string& row : rows)
        if (row.find(text) != std::string::npos) return true;
    return false;
}

Directory::Directory() {
    // mkdtemp replaces the six X's in place, so the pattern must be a writable array and not a
    // string literal.
    char pattern[] = "/tmp/badinput-XXXXXX";
    path_ = mkdtemp(pattern);
    // mkdtemp creates the folder with mode 0700; 0755 lets another user read it, which a run
    // started as nobody needs.
    chmod(path_.c_str(), 0755);
}

Directory::~Directory() {
    std::error_code ignored;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ignored);
}

std::string Directory::write(const std::string& name, const std::string& bytes, unsigned mode) const {
    const std::string file = path_ + "/" + name;
    std::ofstream(file, std::ios::binary) << bytes;
    chmod(file.c_str(), mode);
    return file;
}

std::string Directory::makeDirectory(const std::string& name) const {
    const std::string directory = path_ + "/" + name;
    std::filesystem::create_directories(directory);
    return directory;
}

void Directory::link(const std::string& program) const {
    const std::string built = std::string(BUILD_DIR) + "/programs/" + program + "/" + program;
    std::filesystem::create_symlink(built, path_ + "/" + program);
}

Outcome Directory::run(const Start& start) const {
    support::HeadlessRun run;
    run.program = path_ + "/" + start.program;
    run.arguments = start.arguments;
    const std::string cwd = start.workingDirectory.empty() ? path_ : start.workingDirectory;
    run.directory = cwd;
    run.environment = {{"VPC_KEYS", start.keys}, {"VPC_FRAMES", start.frames}};
    // The hook captures cwd by value; it returns false when the working folder cannot be removed,
    // or when a root run for asOtherUser cannot switch to id 65534. The group is set before the
    // user because after setuid a process can no longer change its group.
    run.beforeStart = [&start, cwd] {
        if (start.standardFilesClosed) {
            close(STDIN_FILENO);
            close(STDOUT_FILENO);
            close(STDERR_FILENO);
        }
        if (start.vanishedDirectory && rmdir(cwd.c_str()) != 0) return false;
        return !(start.asOtherUser && getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0));
    };
    const support::RunOutcome ran = support::runHeadless(run);
    // A run that hangs is recorded as a failure, but its Outcome is still returned and checked.
    EXPECT_FALSE(ran.timedOut) << start.program << " did not end";
    Outcome outcome;
    outcome.exitCode = ran.exitCode;
    outcome.errorOutput = ran.errorOutput;
    outcome.rows = ran.dump.rows;
    return outcome;
}

}  // namespace badinput
