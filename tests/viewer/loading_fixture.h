// Loading through real files: a temporary directory mapped as drive C: and made the working
// directory, DOS booted with the viewer's command line, and the virtual PC switched on.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "frontend/headless/headless.h"
#include "pc/dos/boot.h"
#include "pc/host/this_machine.h"
#include "pc/board/machine.h"
#include "viewer/line_store.h"

class LoadingTest : public ::testing::Test {
protected:
    void SetUp() override {
        static frontend::HeadlessHost host;
        pc::machine().powerOn(host);
        char pattern[] = "/tmp/viewer_test_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        char physical[PATH_MAX];
        ASSERT_NE(realpath(pattern, physical), nullptr);
        root_ = physical;
        removeAtExit(root_);
        ASSERT_EQ(getcwd(savedCwd_, sizeof savedCwd_), savedCwd_);
        ASSERT_EQ(chdir(root_.c_str()), 0);
        setenv("VPC_DRIVES", ("C=" + root_).c_str(), 1);
        commandLine({});
    }
    void TearDown() override {
        EXPECT_EQ(chdir(savedCwd_), 0);
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    // Boots DOS with "txtview" and these arguments.
    void commandLine(std::vector<std::string> arguments) {
        arguments_ = std::move(arguments);
        arguments_.insert(arguments_.begin(), "txtview");
        pointers_.clear();
        for (std::string& a : arguments_) pointers_.push_back(a.data());
        pointers_.push_back(nullptr);
        pc::bootDos(static_cast<int>(arguments_.size()), pointers_.data());
    }
    void writeFile(const std::string& name, const std::string& bytes) const {
        std::ofstream(root_ + "/" + name, std::ios::binary) << bytes;
    }
    // A file of n lines "line 1", "line 2", ..., each ended by CR LF.
    static std::string numberedLines(int n) {
        std::string text;
        for (int i = 1; i <= n; ++i) text += "line " + std::to_string(i) + "\r\n";
        return text;
    }
    // LineStore entry n as a string, and a text padded with blanks to 80 bytes.
    static std::string entry(int n) { return std::string(LineStore[n].view()); }
    static std::string padded(std::string text) {
        text.resize(80, ' ');
        return text;
    }

    std::string root_;

private:
    // A death test's child runs SetUp too and then ends inside the program, without TearDown: its
    // folder goes when it exits.
    static void removeAtExit(const std::string& folder) {
        static std::vector<std::string> folders;
        if (folders.empty()) std::atexit([] {
            std::error_code ignored;
            for (const std::string& f : folders) std::filesystem::remove_all(f, ignored);
        });
        folders.push_back(folder);
    }

    char savedCwd_[PATH_MAX] = {};
    std::vector<std::string> arguments_;
    std::vector<char*> pointers_;
};
