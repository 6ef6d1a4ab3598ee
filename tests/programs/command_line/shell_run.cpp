/*
 * Implements the commandline helpers. A Folder makes a temporary folder that holds links to both
 * built programs, writes files into it, and runs a command line through bash with the headless
 * runner. It gathers the exit code, standard output, standard error and the rows of the screen
 * dump left in .screen.dump into a Ran. readFile and Ran::shows read results back.
 */
#include "shell_run.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/dump.h"
#include "support/headless_run.h"

namespace commandline {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // When the file cannot be opened, the stream iterator equals the end at once and the string is
    // empty.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool Ran::shows(const std::string& text) const {
    for (const std::string& row : rows)
        if (row.find(text) != std::string::npos) return true;
    return false;
}

Folder::Folder() {
    char pattern[] = "/tmp/command-line-XXXXXX";
    path_ = mkdtemp(pattern);
    // The links are made at construction, so every command line finds both programs by name in the
    // folder.
    for (const char* program : {"pellidor", "txtview"})
        std::filesystem::create_symlink(std::string(BUILD_DIR) + "/programs/" + program + "/" + program,
                                        path_ + "/" + program);
}

Folder::~Folder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string Folder::write(const std::string& name, const std::string& bytes) const {
    const std::string file = path_ + "/" + name;
    // Missing parent folders are created, so nested names such as "menus/my menu.txt" can be
    // written.
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
}

Ran Folder::run(const std::string& commandLine) const {
    // bash runs the line in the folder, the folder first on PATH; the runner takes out every VPC_
    // setting of this process, makes the display headless, and kills a run that hangs.
    const std::string dump = path_ + "/.screen.dump";
    // The previous dump is removed, so a run that draws nothing yields empty rows rather than the
    // last run's screen.
    std::filesystem::remove(dump);
    const char* path = std::getenv("PATH");
    support::HeadlessRun run;
    run.program = "/bin/bash";
    run.arguments = {"-c", commandLine};
    run.directory = path_;
    // When PATH is unset, /usr/bin:/bin follows the folder so bash still finds the host's tools.
    run.environment = {{"PATH", path_ + ":" + (path ? path : "/usr/bin:/bin")}, {"VPC_FRAMES", "5"}, {"VPC_DUMP", dump}};
    const support::RunOutcome outcome = support::runHeadless(run);
    Ran ran;
    // A run that hangs reports -1 instead of the runner's exit code.
    ran.exitCode = outcome.timedOut ? -1 : outcome.exitCode;
    ran.output = outcome.output;
    ran.errors = outcome.errorOutput;
    ran.rows = support::readDump(dump).rows;
    return ran;
}

}  // namespace commandline
