#include "shell_run.h"

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace commandline {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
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
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
    return file;
}

Ran Folder::run(const std::string& commandLine) const {
    const std::string dump = path_ + "/.screen.dump";
    const std::string out = path_ + "/.stdout";
    const std::string err = path_ + "/.stderr";
    std::filesystem::remove(dump);
    std::ofstream(path_ + "/.command") << commandLine << "\n";
    const std::string script = "cd '" + path_ + "' && for v in $(env | sed -n 's/^\\(VPC_[A-Z]*\\)=.*/\\1/p'); do unset $v; done; "
                               "export PATH='" + path_ + "':\"$PATH\" VPC_DISPLAY=headless VPC_FRAMES=5 VPC_DUMP='" + dump +
                               "'; . ./.command </dev/null >'" + out + "' 2>'" + err + "'";
    const int status = std::system(("bash -c \"$(cat <<'END_OF_SCRIPT'\n" + script + "\nEND_OF_SCRIPT\n)\"").c_str());
    Ran ran;
    ran.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    ran.output = readFile(out);
    ran.errors = readFile(err);
    std::istringstream screen(readFile(dump));
    std::string row;
    for (int i = 0; i < 25 && std::getline(screen, row); ++i) ran.rows.push_back(row);
    return ran;
}

}  // namespace commandline
