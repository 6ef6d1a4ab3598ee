// Programs that the tests drive from outside (tmux, Xvfb, xdotool, xwd). `make test` installs
// them; where one is missing all the same, a test that needs it fails at once, naming the Debian
// package that brings it, instead of waiting out its time limits.
#pragma once
#include <unistd.h>

#include <cstdlib>
#include <string>

// Empty when `program` is found on the PATH (or, given as a path, is executable); otherwise what
// to install.
inline std::string missingTool(const std::string& program, const std::string& package) {
    auto found = [](const std::string& path) { return access(path.c_str(), X_OK) == 0; };
    if (program.find('/') != std::string::npos) {
        if (found(program)) return "";
    } else {
        const char* path = std::getenv("PATH");
        std::string folders = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
        size_t at = 0;
        for (;;) {
            const size_t colon = folders.find(':', at);
            const std::string folder = folders.substr(at, colon == std::string::npos ? std::string::npos : colon - at);
            if (found((folder.empty() ? "." : folder) + "/" + program)) return "";
            if (colon == std::string::npos) break;
            at = colon + 1;
        }
    }
    return program + " is not installed (Debian package " + package + ")";
}
