#include "pellidor_run.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "frontend/common/cp437.h"

extern char** environ;

namespace pellidor_test {

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// One UTF-8 line back into code page 437 bytes.
bool cp437Row(const std::string& line, std::string& row) {
    row.clear();
    for (size_t i = 0; i < line.size();) {
        const auto lead = static_cast<uint8_t>(line[i]);
        char32_t c = 0;
        int extra = 0;
        if (lead < 0x80) c = lead;
        else if ((lead & 0xE0) == 0xC0) c = lead & 0x1F, extra = 1;
        else if ((lead & 0xF0) == 0xE0) c = lead & 0x0F, extra = 2;
        else c = lead & 0x07, extra = 3;
        if (i + static_cast<size_t>(extra) >= line.size() + (extra ? 0 : 1)) return false;
        for (int k = 1; k <= extra; ++k) c = (c << 6) | (static_cast<uint8_t>(line[i + static_cast<size_t>(k)]) & 0x3F);
        i += static_cast<size_t>(extra) + 1;
        const int byte = frontend::cp437OfUnicode(c);
        if (byte < 0) return false;
        row += static_cast<char>(byte);
    }
    return row.size() == 80;
}

}  // namespace

std::string Screen::trimmedRow(int y) const {
    std::string row = rows[y - 1];
    while (!row.empty() && row.back() == ' ') row.pop_back();
    return row;
}

bool Screen::sameCells(const Screen& other) const { return firstDifference(other).empty(); }

std::string Screen::firstDifference(const Screen& other) const {
    for (int y = 1; y <= 25; ++y)
        for (int x = 1; x <= 80; ++x)
            if (charAt(x, y) != other.charAt(x, y) || attrAt(x, y) != other.attrAt(x, y))
                return "column " + std::to_string(x) + " row " + std::to_string(y) + ": '" + trimmedRow(y) +
                       "' against '" + other.trimmedRow(y) + "'";
    return "";
}

int rowOfText(const Screen& screen, const std::string& text) {
    for (int y = 1; y <= 25; ++y)
        if (screen.rows[y - 1].find(text) != std::string::npos) return y;
    return 0;
}

bool parseDump(const std::string& text, Screen& screen) {
    std::istringstream in(text);
    std::string line;
    for (auto& row : screen.rows)
        if (!std::getline(in, line) || !cp437Row(line, row)) return false;
    if (!std::getline(in, line) || !line.empty()) return false;
    for (auto& attrRow : screen.attrs) {
        if (!std::getline(in, line) || line.size() != 160) return false;
        for (int x = 0; x < 80; ++x)
            attrRow[x] = static_cast<uint8_t>(std::stoi(line.substr(static_cast<size_t>(2 * x), 2), nullptr, 16));
    }
    if (!std::getline(in, line) || !line.empty()) return false;
    while (std::getline(in, line)) {
        const size_t blank = line.find(' ');
        if (blank == std::string::npos) continue;
        std::string key = line.substr(0, blank);
        std::string value = line.substr(blank + 1);
        if (key == "dac") {
            const size_t second = value.find(' ');
            key.append(" ").append(value, 0, second);
            value = value.substr(second + 1);
        }
        screen.values[key] = value;
    }
    return true;
}

MenuDirectory::MenuDirectory(const std::string& programName, const std::string& subdirectory)
    : programName_(programName) {
    char pattern[] = "/tmp/pellidor-e2e-XXXXXX";
    root_ = mkdtemp(pattern);
    path_ = subdirectory.empty() ? root_ : root_ + "/" + subdirectory;
    std::filesystem::create_directories(path_);
    program_ = path_ + "/" + programName;
    std::filesystem::create_symlink(std::string(BUILD_DIR) + "/programs/pellidor/pellidor", program_);
}

MenuDirectory::~MenuDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

std::string MenuDirectory::dosPath() const {
    std::string dos = "Z:";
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
    const size_t stop = name.rfind('.');
    if (stop != std::string::npos) name.resize(stop);
    for (char& c : name) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 0x20 : c);
    write(name + ".DAT", bytes);
}

bool MenuDirectory::exists(const std::string& name) const { return std::filesystem::exists(path_ + "/" + name); }

RunResult MenuDirectory::run(const std::string& keys,
                             const std::vector<std::pair<std::string, const char*>>& environment) const {
    const std::string dumpPath = root_ + "/screen.dump";
    const std::string errorPath = root_ + "/stderr.txt";
    std::filesystem::remove(dumpPath);
    std::vector<std::pair<std::string, const char*>> changes = {
        {"VPC_DISPLAY", "headless"}, {"VPC_KEYS", keys.c_str()}, {"VPC_DUMP", dumpPath.c_str()}};
    changes.insert(changes.end(), environment.begin(), environment.end());
    std::vector<std::string> variables;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        bool changed = false;
        for (const auto& change : changes) changed |= change.first == name;
        if (!changed) variables.push_back(entry);
    }
    for (const auto& change : changes)
        if (change.second) variables.push_back(change.first + "=" + change.second);
    std::vector<char*> envp;
    for (std::string& v : variables) envp.push_back(v.data());
    envp.push_back(nullptr);
    std::string program = program_;
    char* argv[] = {program.data(), nullptr};

    const pid_t child = fork();
    if (child == 0) {
        const int err = open(errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int nothing = open("/dev/null", O_RDWR);
        dup2(nothing, STDIN_FILENO);
        dup2(nothing, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        if (chdir(path_.c_str()) != 0) _exit(126);
        execve(program.c_str(), argv, envp.data());
        _exit(127);
    }
    RunResult result;
    int status = 0;
    waitpid(child, &status, 0);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.errorOutput = readFile(errorPath);
    result.dumped = parseDump(readFile(dumpPath), result.screen);
    return result;
}

}  // namespace pellidor_test
