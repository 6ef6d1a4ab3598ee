// The menu program in directories whose names are shell syntax or cannot be DOS names: its menu
// file is its own, every [SRC] command runs the program beside it on the files beside it, and no
// name runs a command or lets a sibling's program run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "menus.h"
#include "support/dump.h"
#include "pellidor_run.h"
#include "screen_facts.h"

namespace pellidor_test {
namespace {

std::string readAll(const std::string& path) { return support::readWholeFile(path); }

void writeScript(const std::string& path, const std::string& body) {
    std::ofstream(path, std::ios::binary) << "#!/bin/sh\n" << body;
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

TEST(HostileDirectories, SrcCommandsRunTheirOwnFilesAndNothingElse) {
    struct Case {
        std::string directory;
        std::string sibling;  // a directory beside it with a menu and programs of its own, or ""
    };
    const Case cases[] = {
        {"c $(.${PWD%${PWD#?}}PWN)", ""},  // the command substitution would run ./PWN
        {"my demo", ""},
        {"*", "a"},                         // a glob would find the sibling
        {"?", "b"},
        {"menu", "MENU"},                   // equal in capitals: the sibling must not take over
        {"a\\b", "a"},
        {"it's \"q\" `PWN` ;|&<>", ""},
        {"tab\there", ""},
    };
    for (const Case& c : cases) {
        MenuDirectory dir("pellidor", c.directory);
        const std::string root = dir.path().substr(0, dir.path().rfind('/'));
        const std::string marker = root + "/marker.txt";
        // Every program writes who it is and its arguments into the marker file.
        const std::string record = "printf '%s\\n' \"$0\" \"$@\" >> '" + marker + "'\n";
        if (!c.sibling.empty()) {
            std::filesystem::create_directory(root + "/" + c.sibling);
            std::ofstream(root + "/" + c.sibling + "/PELLIDOR.DAT", std::ios::binary)
                << menuFile({{"", "Verkeerd", {"<CMD>[SRC]\\X"}}}, {}, "Verkeerd");
            writeScript(root + "/" + c.sibling + "/X", record);
            std::ofstream(root + "/" + c.sibling + "/LEESMIJ.TXT") << "verkeerd\n";
        }
        writeScript(dir.path() + "/PWN", "echo PWN >> '" + marker + "'\n");
        writeScript(dir.path() + "/X", record);
        dir.write("LEESMIJ.TXT", "leesmij\n");
        dir.writeMenu(menuFile({{"", "Eigen", {"<CMD>[SRC]\\X [SRC]\\LEESMIJ.TXT;[SRC]\\X \"[SRC]\\*.TXT\"&&[SRC]\\X"}}},
                               {}, "Juist"));
        const RunResult r = dir.run("Enter");
        EXPECT_EQ(r.exitCode, WaitedForKey) << c.directory << "\n" << r.errorOutput;
        EXPECT_NE(rowOfText(r.screen, "Juist"), 0) << c.directory << ": the menu file beside the program";
        const std::string x = dir.path() + "/X";
        const std::string text = dir.path() + "/LEESMIJ.TXT";
        EXPECT_EQ(readAll(marker), x + "\n" + text + "\n" + x + "\n" + text + "\n" + x + "\n") << c.directory;
    }
}

}  // namespace
}  // namespace pellidor_test
