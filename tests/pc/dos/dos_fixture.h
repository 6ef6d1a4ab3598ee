// A real temporary directory tree for the DOS services, mapped as drive C: (VPC_DRIVES), with
// the working directory inside it, on a machine just powered on (with the headless display unless
// a test asks for another). Everything is removed again at the end of each test.
#pragma once
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "frontend/headless/headless.h"
#include "pc/dos/boot.h"
#include "pc/host/this_machine.h"
#include "pc/board/machine.h"
#include "platform/dos.h"

class DosTree : public ::testing::Test {
protected:
    // The display the machine is powered on with; one that outlives the test.
    virtual pc::Host& display() {
        static frontend::HeadlessHost headless;
        return headless;
    }

    void SetUp() override {
        pc::machine().powerOn(display());
        char pattern[] = "/tmp/dos_test_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        char physical[PATH_MAX];
        ASSERT_NE(realpath(pattern, physical), nullptr);
        root_ = physical;
        ASSERT_EQ(getcwd(savedCwd_, sizeof savedCwd_), savedCwd_);
        ASSERT_EQ(chdir(root_.c_str()), 0);
        boot("C=" + root_);
    }
    void TearDown() override {
        EXPECT_EQ(chdir(savedCwd_), 0);
        std::error_code ignored;
        std::filesystem::permissions(root_, std::filesystem::perms::all, ignored);
        std::filesystem::remove_all(root_, ignored);
    }

    // Boots DOS again with these drive mappings and argument 0.
    void boot(const std::string& drives, const char* program = "/usr/bin/pellidor") {
        setenv("VPC_DRIVES", drives.c_str(), 1);
        argv0_ = program;
        arguments_[0] = argv0_.data();
        pc::bootDos(1, arguments_);
    }

    std::string host(const std::string& relative) const { return root_ + "/" + relative; }
    void makeDirectory(const std::string& relative) const {
        ASSERT_EQ(mkdir(host(relative).c_str(), 0755), 0) << relative;
    }
    void writeFile(const std::string& relative, const std::string& bytes, mode_t mode = 0644) const {
        std::ofstream(host(relative), std::ios::binary) << bytes;
        ASSERT_EQ(chmod(host(relative).c_str(), mode), 0) << relative;
    }
    std::string readFile(const std::string& relative) const {
        std::ifstream in(host(relative), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool exists(const std::string& relative) const { return access(host(relative).c_str(), F_OK) == 0; }
    void enter(const std::string& relative) const { ASSERT_EQ(chdir(host(relative).c_str()), 0); }

    std::string root_;

private:
    char savedCwd_[PATH_MAX] = {};
    std::string argv0_;
    char* arguments_[2] = {nullptr, nullptr};
};
