// The entry of the window display's loadable module: what a program's boot looks up once it has
// loaded the module (frontend/boot/window_module.h).
#include <string>

#include "frontend/window/module.h"
#include "frontend/window/window.h"

extern "C" __attribute__((visibility("default"))) pc::Host* pellidorOpenWindow(const char* title, std::string* error) {
    static frontend::WindowHost window;
    return window.configure(title ? title : "", *error) ? &window : nullptr;
}
