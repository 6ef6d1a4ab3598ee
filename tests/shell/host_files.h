// Real files for the loader: a fresh host directory per test, and the DOS path of a host file.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class HostDirectory {
public:
    HostDirectory() {
        char pattern[] = "/tmp/shelltest-XXXXXX";
        path_ = mkdtemp(pattern);
    }
    ~HostDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    HostDirectory(const HostDirectory&) = delete;
    HostDirectory& operator=(const HostDirectory&) = delete;

    const std::string& path() const { return path_; }
    // Writes a file with exactly these bytes; returns its host path.
    std::string write(const std::string& name, const std::string& bytes) const {
        const std::string file = path_ + "/" + name;
        std::ofstream(file, std::ios::binary) << bytes;
        return file;
    }

private:
    std::string path_;
};

// The DOS path of a host path on drive Z:, which is the host's root.
inline std::string dosPathOf(const std::string& hostPath) {
    std::string dos = "Z:";
    for (char c : hostPath) dos += c == '/' ? '\\' : c;
    return dos;
}

#include "platform/text.h"

// A host string as the logic's text.
inline Text255 toText(const std::string& s) { return Text255(std::string_view(s)); }
