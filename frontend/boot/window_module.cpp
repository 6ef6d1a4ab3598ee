#include "frontend/boot/window_module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/window/module.h"

// The module's folder relative to the folder of the installed programs (set by the build).
#ifndef PELLIDOR_WINDOW_MODULE_FROM_BINDIR
#define PELLIDOR_WINDOW_MODULE_FROM_BINDIR "../lib/pellidor"
#endif
// The folder under which the build puts the programs it makes (set by the build).
#ifndef PELLIDOR_PROGRAMS_BUILD_DIR
#define PELLIDOR_PROGRAMS_BUILD_DIR ""
#endif

namespace frontend {

namespace {

// The folder of the running program, symbolic links followed.
std::string programFolder() {
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return ".";
    const std::string exe(path, static_cast<size_t>(n));
    const size_t slash = exe.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : exe.substr(0, slash);
}

// True when the program runs where the build made it: a build from source, not an installation
// (which a package or `make install` made, and which may lack the window's package).
bool inBuildTree(const std::string& folder) {
    char resolved[PATH_MAX];
    if (std::string_view(PELLIDOR_PROGRAMS_BUILD_DIR).empty() || !realpath(PELLIDOR_PROGRAMS_BUILD_DIR, resolved)) return false;
    const std::string tree = resolved;
    return folder.compare(0, tree.size(), tree) == 0 && (folder.size() == tree.size() || folder[tree.size()] == '/');
}

// Where the module is missing from, and what brings it: the window's package for an installed
// program, SDL2's development files for a build from source.
std::string missingModule(const std::string& folder, const std::string& libraryFolder) {
    const std::string places = PELLIDOR_WINDOW_MODULE " is neither beside the program nor in " + libraryFolder;
    if (inBuildTree(folder))
        return "VPC_DISPLAY=window: this build has no window display (" + places +
               "; it is built when SDL2 is installed: Debian package libsdl2-dev)";
    return "VPC_DISPLAY=window: the window display is not installed (" + places + "): install the package pellidor-window";
}

}  // namespace

pc::Host* openWindowDisplay(const std::string& title, std::string& error) {
    const std::string folder = programFolder();
    const std::vector<std::string> candidates = {
        folder + "/" PELLIDOR_WINDOW_MODULE,
        folder + "/" PELLIDOR_WINDOW_MODULE_FROM_BINDIR "/" PELLIDOR_WINDOW_MODULE,
    };
    for (const std::string& path : candidates) {
        if (access(path.c_str(), F_OK) != 0) continue;
        void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            const char* why = dlerror();
            error = "VPC_DISPLAY=window: cannot load the window display " + path + ": " + (why ? why : "") +
                    " (it needs SDL2: Debian package libsdl2-2.0-0)";
            return nullptr;
        }
        auto open = reinterpret_cast<OpenWindowFunction>(dlsym(module, PELLIDOR_WINDOW_ENTRY));
        if (!open) {
            error = "VPC_DISPLAY=window: " + path + " is not a window display of this program";
            return nullptr;
        }
        // The module stays loaded to the end of the process: the display lives as long.
        return open(title.c_str(), &error);
    }
    error = missingModule(folder, std::filesystem::path(candidates[1]).parent_path().lexically_normal().string());
    return nullptr;
}

}  // namespace frontend
