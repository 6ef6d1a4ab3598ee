// Commands for the host's shell, run for real: a directory and files with any names (any bytes
// but NUL and "/"), beside a sibling whose name differs only in letter case, and a menu command
// made of "[SRC]\PROBE" calls with DOS paths of those files as arguments, plain, in double or
// single quotes, with the wildcard *.*, joined by ; && || and ( ) written right after a path.
// The command is translated by hostCommand and run by /bin/sh; the probe records its argv.
//
// Input: one byte that chooses whether the sibling exists, then fields separated by NUL: the
// directory's name, up to four file names, and last the bytes that shape the calls.
//
// Invariants: the probe ran exactly the calls the command makes (none after "|| "), each with
// exactly the intended host paths as argv (the probe in the directory itself, never in the
// sibling); the shell wrote nothing to its standard error and exited with 0; nothing appeared
// in its working directory.
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "pc/dos/command_line.h"
#include "pc/dos/drives.h"
#include "pc/host/this_machine.h"

namespace {

std::string root;       // the scratch tree: c/ is drive C:, work/ the shell's working directory
std::string tests;      // c/t, where each input's directories are made
std::string probe;      // the probe program
std::string output;     // the probe's records
std::string errors;     // the shell's standard error

std::string sanitizedName(std::string_view bytes) {
    std::string name;
    for (char c : bytes)
        if (c != '/' && c != '\0') name += c;
    if (name.size() > 200) name.resize(200);
    if (name.empty() || name == "." || name == "..") name.insert(0, "x");
    return name;
}

std::string caseVariant(const std::string& name) {
    std::string variant = name;
    for (char& c : variant) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        else if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return variant;
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::vector<std::string>> records(const std::string& bytes) {
    std::vector<std::vector<std::string>> all;
    std::vector<std::string> record;
    size_t at = 0;
    while (at + 4 <= bytes.size()) {
        uint32_t length = 0;
        std::memcpy(&length, bytes.data() + at, 4);
        at += 4;
        if (length == 0xFFFFFFFFu) {
            all.push_back(std::move(record));
            record.clear();
            continue;
        }
        if (at + length > bytes.size()) break;
        record.push_back(bytes.substr(at, length));
        at += length;
    }
    return all;
}

std::string shown(const std::vector<std::vector<std::string>>& calls) {
    std::string text;
    for (const auto& call : calls) {
        text += "[";
        for (const std::string& argument : call) text += " <" + argument + ">";
        text += " ]";
    }
    return text;
}

// Runs the host command with /bin/sh -c in the work directory; its exit status. Spawned rather
// than forked: a fork copies the page tables of the whole sanitized process every time.
int runShell(const std::string& command) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addchdir_np(&actions, (root + "/work").c_str());
    const std::string probeOut = "PROBE_OUT=" + output;
    char* const argv[] = {const_cast<char*>("sh"), const_cast<char*>("-c"), const_cast<char*>(command.c_str()),
                          nullptr};
    char* const envp[] = {const_cast<char*>(probeOut.c_str()), const_cast<char*>("PATH=/usr/bin:/bin"), nullptr};
    pid_t child = 0;
    const int error = posix_spawn(&child, "/bin/sh", &actions, nullptr, argv, envp);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) fuzz::fail("posix_spawn", __FILE__, __LINE__, std::strerror(error));
    int status = 0;
    while (waitpid(child, &status, 0) < 0) {
    }
    return status;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    root = fuzz::makeScratchDirectory("fuzz_host_command_");
    for (const char* directory : {"c", "c/t", "work"}) fuzz::makeHostDirectory(root + "/" + directory);
    tests = root + "/c/t";
    output = root + "/probe.out";
    errors = root + "/shell.err";
    char self[PATH_MAX] = {};
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0) fuzz::fail("readlink /proc/self/exe", __FILE__, __LINE__, "");
    probe = std::filesystem::path(std::string(self, static_cast<size_t>(length))).parent_path() / "host_command_probe";
    if (access(probe.c_str(), X_OK) != 0) fuzz::fail("probe built", __FILE__, __LINE__, probe);
    const std::string drives = "C=" + root + "/c";
    pc::bootDrives(pc::thisDos(), drives.c_str());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const bool sibling = data[0] & 1;
    std::vector<std::string> fields;
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    while (fields.size() < 6) {
        const size_t end = rest.find('\0');
        fields.emplace_back(rest.substr(0, end));
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
    std::string shape = fields.size() > 1 ? fields.back() : std::string(1, '\0');
    if (shape.empty()) shape.assign(1, '\0');
    if (shape.size() > 6) shape.resize(6);

    const std::string directory = tests + "/" + sanitizedName(fields[0]);
    std::vector<std::string> files;
    for (size_t i = 1; i + 1 < fields.size(); ++i) {
        const std::string name = sanitizedName(fields[i]);
        if (name == "PROBE" || std::find(files.begin(), files.end(), name) != files.end()) continue;
        files.push_back(name);
    }
    std::error_code ignored;
    std::filesystem::remove_all(tests, ignored);
    fuzz::makeHostDirectory(tests);
    std::vector<std::string> directories{directory};
    const std::string variant = tests + "/" + caseVariant(sanitizedName(fields[0]));
    if (sibling && variant != directory) directories.push_back(variant);
    for (const std::string& made : directories) {
        fuzz::makeHostDirectory(made);
        if (symlink(probe.c_str(), (made + "/PROBE").c_str()) != 0) fuzz::fail("symlink", __FILE__, __LINE__, made);
        for (const std::string& file : files) fuzz::writeHostFile(made + "/" + file, "x");
    }

    // The calls, and the argv each must give.
    const std::string source = pc::dosPathOfHost(pc::thisDos(), directory);
    std::vector<std::string> everything;  // what *.* finds: the entries that are not hidden
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        const std::string name = entry.path().filename().string();
        if (name[0] != '.') everything.push_back(directory + "/" + name);
    }
    std::sort(everything.begin(), everything.end());
    std::string command;
    std::vector<std::vector<std::string>> expected;
    bool skipNext = false;
    for (size_t call = 0; call < shape.size(); ++call) {
        const auto b = static_cast<uint8_t>(shape[call]);
        const int form = (b >> 2) & 3;
        const int joint = (b >> 4) & 3;
        const bool wildcard = (b >> 6) & 1;
        std::vector<std::string> argv{directory + "/PROBE"};
        std::string text = joint == 2 ? "([SRC]\\PROBE" : "[SRC]\\PROBE";
        const int count = b & 3;
        for (int i = 0; i < count + (wildcard ? 1 : 0); ++i) {
            std::string dos;
            if (i == count) {
                dos = source + "\\*.*";
                argv.insert(argv.end(), everything.begin(), everything.end());
            } else if (files.empty()) {
                dos = "[SRC]\\PROBE";
                argv.push_back(directory + "/PROBE");
            } else {
                const std::string& file = files[(i + (b >> 7) + call) % files.size()];
                dos = pc::dosPathOfHost(pc::thisDos(), directory + "/" + file);
                argv.push_back(directory + "/" + file);
            }
            if (form == 1) dos = "\"" + dos + "\"";
            if (form == 2) dos = "'" + dos + "'";
            text += " " + dos;
        }
        if (joint == 2) text += ")";
        if (call + 1 < shape.size()) {
            const char* joints[] = {";", "&&", ";", "||"};
            const char* spaced[] = {" ; ", " && ", " ; ", " || "};
            text += form == 3 ? joints[joint] : spaced[joint];
        }
        if (!skipNext) expected.push_back(argv);
        // The call after "||" does not run, since every call before it succeeded; a ";" or "&&"
        // after that call lets the next one run again.
        skipNext = joint == 3;
        command += text;
    }
    // [SRC] as the menu expands it.
    for (size_t at = command.find("[SRC]"); at != std::string::npos; at = command.find("[SRC]", at))
        command.replace(at, 5, source);

    const std::string host = pc::hostCommand(pc::thisDos(), command);
    unlink(output.c_str());
    const int status = runShell(host);
    const std::string detail = command + "\n*** host: " + host;
    const std::string complaints = readAll(errors);
    FUZZ_CHECK(complaints.empty(), detail + "\n*** stderr: " + complaints);
    FUZZ_CHECK(WIFEXITED(status) && WEXITSTATUS(status) == 0, detail);
    const auto calls = records(readAll(output));
    FUZZ_CHECK(calls == expected, detail + "\n*** ran: " + shown(calls) + "\n*** meant: " + shown(expected));
    FUZZ_CHECK(std::filesystem::is_empty(root + "/work"), detail);
    return 0;
}
