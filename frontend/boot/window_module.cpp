#include "frontend/boot/window_module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <string>
#include <vector>

#include "frontend/window/module.h"

// The module's folder relative to the folder of the installed programs (set by the build).
#ifndef PELLIDOR_WINDOW_MODULE_FROM_BINDIR
#define PELLIDOR_WINDOW_MODULE_FROM_BINDIR "../lib/pellidor"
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
    error = "VPC_DISPLAY=window: this installation has no window display (" PELLIDOR_WINDOW_MODULE
            " is neither beside the program nor in " +
            folder + "/" PELLIDOR_WINDOW_MODULE_FROM_BINDIR "; it is built when SDL2 is installed: Debian package libsdl2-dev)";
    return nullptr;
}

}  // namespace frontend
