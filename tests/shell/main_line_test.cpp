// The menu file name that belongs to a program path.
#include <gtest/gtest.h>

#include "shell/main_line.h"

namespace {

// Each case pairs a program path with its expected menu file: only the extension after the file
// name's last dot gives way to ".DAT", a name without one gets ".DAT" added, and dots in directory
// names such as "MENU-1.2" stay.
TEST(MenuFileName, ExtensionOfTheFileNameIsReplaced) {
    struct Case {
        const char* program;
        const char* menuFile;
    };
    for (const Case c : {
             Case{"C:\\MENU\\START.EXE", "C:\\MENU\\START.DAT"},
             Case{"C:\\MENU\\START.", "C:\\MENU\\START.DAT"},
             Case{"C:\\MENU\\A.B.EXE", "C:\\MENU\\A.B.DAT"},
             Case{"Z:\\OPT\\MENU-1.2\\PELLIDOR", "Z:\\OPT\\MENU-1.2\\PELLIDOR.DAT"},
             Case{"Z:\\SRV\\MENU\\PELLIDOR", "Z:\\SRV\\MENU\\PELLIDOR.DAT"},
             Case{"C:\\PELLIDOR.EXE", "C:\\PELLIDOR.DAT"},
         }) {
        EXPECT_EQ(menuFileNameOf(c.program).view(), c.menuFile) << c.program;
    }
}

}  // namespace
