#include "program_run.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace badinput {

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

bool Outcome::shows(const std::string& text) const {
    for (const std::string& row : rows)
        if (row.find(text) != std::string::npos) return true;
    return false;
}

Directory::Directory() {
    char pattern[] = "/tmp/badinput-XXXXXX";
    path_ = mkdtemp(pattern);
    chmod(path_.c_str(), 0755);
}

Directory::~Directory() {
    std::error_code ignored;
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
    const std::string dumpPath = path_ + "/screen.dump";
    const std::string errorPath = path_ + "/stderr.txt";
    std::filesystem::remove(dumpPath);
    const std::string program = path_ + "/" + start.program;
    const std::string cwd = start.workingDirectory.empty() ? path_ : start.workingDirectory;
    std::vector<std::string> words = {program};
    words.insert(words.end(), start.arguments.begin(), start.arguments.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);

    const pid_t child = fork();
    if (child == 0) {
        setenv("VPC_DISPLAY", "headless", 1);
        setenv("VPC_KEYS", start.keys.c_str(), 1);
        setenv("VPC_FRAMES", start.frames.c_str(), 1);
        setenv("VPC_DUMP", dumpPath.c_str(), 1);
        const int err = open(errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
        const int nothing = open("/dev/null", O_RDWR);
        dup2(nothing, STDIN_FILENO);
        dup2(nothing, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        if (start.standardFilesClosed) {
            close(STDIN_FILENO);
            close(STDOUT_FILENO);
            close(STDERR_FILENO);
        }
        if (chdir(cwd.c_str()) != 0) _exit(126);
        if (start.vanishedDirectory && rmdir(cwd.c_str()) != 0) _exit(126);
        if (start.asOtherUser && getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(126);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    Outcome outcome;
    int status = 0;
    waitpid(child, &status, 0);
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    outcome.errorOutput = readFile(errorPath);
    std::istringstream dump(readFile(dumpPath));
    std::string row;
    for (int i = 0; i < 25 && std::getline(dump, row); ++i) outcome.rows.push_back(row);
    return outcome;
}

}  // namespace badinput
