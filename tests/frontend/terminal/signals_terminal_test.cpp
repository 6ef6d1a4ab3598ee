// Both programs in a terminal as a user meets them from a shell: signals to the menu while its
// child runs, Ctrl-C and Ctrl-Z typed in the child, suspending and going on, files that never end
// a line, and keys typed far ahead of the program. Each run ends with the terminal's modes as they
// were, and no process of it is left.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "e2e_support.h"

namespace {

std::string programPath(const std::string& name) {
    return std::string(BUILD_DIR) + "/programs/" + name + "/" + name;
}

// The fields of /proc/PID/stat after the process's name: state ppid pgrp session tty_nr tpgid ...;
// empty when there is no such process.
std::istringstream statusFields(pid_t pid) {
    const std::string stat = readFile("/proc/" + std::to_string(pid) + "/stat");
    const size_t close = stat.rfind(')');
    return std::istringstream(close == std::string::npos ? "" : stat.substr(close + 2));
}

char stateOf(pid_t pid) {
    std::istringstream fields = statusFields(pid);
    char state = 0;
    fields >> state;
    return state;
}

// A zombie has ended; so has a process that is not there.
bool running(pid_t pid) {
    const char state = stateOf(pid);
    return state != 0 && state != 'Z';
}

// True when the process leads the foreground process group of its terminal.
bool isForegroundJob(pid_t pid) {
    std::istringstream fields = statusFields(pid);
    std::string state;
    long ppid = 0, group = 0, session = 0, tty = 0, foreground = 0;
    fields >> state >> ppid >> group >> session >> tty >> foreground;
    return group == pid && foreground == pid;
}

// True when every process below `pid` is stopped (state T).
bool everyDescendantStopped(pid_t pid) {
    std::istringstream children(readFile("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children"));
    for (pid_t child = 0; children >> child;)
        if (running(child) && (stateOf(child) != 'T' || !everyDescendantStopped(child))) return false;
    return true;
}

// A folder with both programs, a menu and a text; a shell line in tmux that notes the modes
// before and after, the program's pid (it takes the shell's process) and its status.
class Folder {
public:
    Folder(const std::string& name, const std::string& menu) : path_(scratchDirectory(name)) {
        for (const char* program : {"pellidor", "txtview"})
            std::filesystem::create_symlink(programPath(program), path_ + "/" + program);
        std::ofstream(path_ + "/PELLIDOR.DAT", std::ios::binary) << menu;
        std::ofstream text(path_ + "/LEESMIJ.TXT", std::ios::binary);
        for (int i = 1; i <= 400; ++i) text << "Regel " << i << " van de tekst\r\n";
    }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    std::string line(const std::string& command) const {
        const std::string q = TmuxSession::quote(path_);
        return "cd " + q + " && stty -a > before; sh -c " +
               TmuxSession::quote("echo $$ > pid; exec env -u VPC_DISPLAY COLORTERM=truecolor " + command) +
               "; status=$?; echo EXIT=$status; stty -a > after; echo done";
    }
    pid_t pid() const { return static_cast<pid_t>(std::stol(readFile(file("pid")))); }
    std::string pidOf(const std::string& name) const { return readFile(file(name)); }
    void expectModesAsBefore() const { EXPECT_EQ(readFile(file("after")), readFile(file("before"))); }

private:
    std::string path_;
};

const char* const MenuHint = "Verplaats cursor met";

std::string menuRunning(const std::string& command) {
    return "MAIN\r\nTITLE=Taken\r\nMENUTITLE=Menu\r\nMENU_=Starten\r\n<DOS>" + command +
           "\r\nMENU_=Stoppen\r\n<END>\r\nEND\r\n";
}

// A signal to the menu while its child runs goes to the child's job; the menu waits for it (a
// child that ignores the signal is killed after a second), gives the terminal back and ends by the
// same signal. Any other ending signal hangs the child up. Nothing of the job is left.
TEST(Jobs, ASignalToTheMenuEndsItsChildFirst) {
    struct Case {
        const char* name;
        const char* child;  // shell text that writes its pid to child.pid
        int signo;
        int exitCode;
    };
    const Case cases[] = {
        {"the viewer, SIGTERM", "echo $$ > child.pid; exec ./txtview LEESMIJ.TXT", SIGTERM, 143},
        {"the viewer, SIGHUP", "echo $$ > child.pid; exec ./txtview LEESMIJ.TXT", SIGHUP, 129},
        {"the viewer, SIGINT", "echo $$ > child.pid; exec ./txtview LEESMIJ.TXT", SIGINT, 130},
        {"a child that ignores it", "trap '' TERM HUP INT; echo $$ > child.pid; exec sleep 60", SIGTERM, 143},
        {"SIGQUIT, a child that ignores a hang-up", "trap '' HUP; echo $$ > child.pid; exec sleep 60", SIGQUIT, 131},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Folder folder(std::string("jobs-") + std::to_string(&c - cases), menuRunning(c.child));
        TmuxSession tmux(80, 25, folder.line("./pellidor"));
        ASSERT_TRUE(tmux.waitForText(MenuHint));
        tmux.sendKeys("Enter");
        for (int i = 0; i < 250 && readFile(folder.file("child.pid")).empty(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const std::string written = readFile(folder.file("child.pid"));
        const pid_t child = written.empty() ? 0 : static_cast<pid_t>(std::stol(written));
        ASSERT_GT(child, 0);
        if (std::string(c.child).find("txtview") != std::string::npos) ASSERT_TRUE(tmux.waitForText("Regel 1 "));
        ASSERT_EQ(kill(folder.pid(), c.signo), 0);
        ASSERT_TRUE(tmux.waitForText("done"));
        EXPECT_NE(tmux.capture().find("EXIT=" + std::to_string(c.exitCode)), std::string::npos) << tmux.capture();
        EXPECT_FALSE(running(child)) << "the child was left behind";
        folder.expectModesAsBefore();
        EXPECT_EQ(tmux.paneValue("#{cursor_flag}#{wrap_flag}"), "11");
        if (running(child)) kill(child, SIGKILL);
    }
}

// Ctrl-C typed while a child runs is the child's alone: it ends the child, the menu goes on.
TEST(Jobs, CtrlCTypedInAChildEndsOnlyTheChild) {
    const Folder folder("jobs-ctrl-c", menuRunning("echo $$ > child.pid; exec sleep 60"));
    TmuxSession tmux(80, 25, folder.line("./pellidor"));
    ASSERT_TRUE(tmux.waitForText(MenuHint));
    tmux.sendKeys("Enter");
    // Typed once the child is the terminal's foreground job.
    bool foreground = false;
    for (int i = 0; i < 500 && !foreground; ++i) {
        const std::string child = readFile(folder.file("child.pid"));
        foreground = !child.empty() && isForegroundJob(static_cast<pid_t>(std::stol(child)));
        if (!foreground) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(foreground);
    tmux.sendKeys("C-c");
    ASSERT_TRUE(tmux.waitForText("Druk op een toets..."));
    tmux.sendKeys("x");
    ASSERT_TRUE(tmux.waitForText(MenuHint));
    tmux.sendKeys("Down");
    tmux.sendKeys("Enter");
    ASSERT_TRUE(tmux.waitForText("done"));
    EXPECT_NE(tmux.capture().find("EXIT=0"), std::string::npos) << tmux.capture();
    folder.expectModesAsBefore();
}

// In a shell with job control: Ctrl-Z (or SIGTSTP from outside) stops the program as a job with
// the terminal given back; `fg` continues it and it shows its screen again. Ctrl-Z in the menu's
// child, or SIGTSTP to the menu while the child runs, stops both (and a script that started the
// menu), and `fg` continues both.
TEST(Jobs, CtrlZSuspendsAndFgContinues) {
    struct Case {
        const char* name;
        const char* program;
        bool fromOutside;
        const char* shown;  // on the screen while it runs
    };
    const Case cases[] = {
        {"the viewer, Ctrl-Z", "./txtview LEESMIJ.TXT", false, "Regel 1 "},
        {"the viewer, SIGTSTP", "./txtview LEESMIJ.TXT", true, "Regel 1 "},
        {"the menu, Ctrl-Z", "./pellidor", false, MenuHint},
        {"the menu's child, Ctrl-Z", "./pellidor", false, "Regel 1 "},
        {"the menu's child, SIGTSTP to the menu", "./pellidor", true, "Regel 1 "},
        // The shell's job is the script's process group: it stops only when the script does too.
        {"the menu's child, Ctrl-Z, the menu started by a script", "sh -c './pellidor; true'", false, "Regel 1 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool child = std::string(c.name).find("child") != std::string::npos;
        const Folder folder(std::string("suspend-") + std::to_string(&c - cases),
                            menuRunning("./txtview LEESMIJ.TXT"));
        TmuxSession tmux(80, 25, "cd " + TmuxSession::quote(folder.file("")) + " && exec bash --norc --noprofile -i");
        tmux.sendText("PS1='$ '; stty -a > before; echo $$ > shell.pid");
        tmux.sendKeys("Enter");
        for (int i = 0; i < 250 && readFile(folder.file("shell.pid")).empty(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const std::string shell = readFile(folder.file("shell.pid"));
        const std::string shellPid = shell.substr(0, shell.find('\n'));
        const std::string childrenOfShell = "/proc/" + shellPid + "/task/" + shellPid + "/children";
        tmux.sendText(std::string("env -u VPC_DISPLAY COLORTERM=truecolor ") + c.program);
        tmux.sendKeys("Enter");
        if (child) {
            ASSERT_TRUE(tmux.waitForText(MenuHint));
            tmux.sendKeys("Enter");
        }
        ASSERT_TRUE(tmux.waitForText(c.shown));
        if (c.fromOutside) {
            // The program is the interactive shell's child.
            const std::string children = readFile(childrenOfShell);
            ASSERT_FALSE(children.empty());
            ASSERT_EQ(kill(static_cast<pid_t>(std::stol(children)), SIGTSTP), 0);
        } else {
            tmux.sendKeys("C-z");
        }
        ASSERT_TRUE(tmux.waitForText("Stopped"));
        // The shell reports the job stopped when its first process stops; `fg` is typed once all
        // have (a person is never that quick).
        bool allStopped = false;
        for (int i = 0; i < 500 && !allStopped; ++i) {
            allStopped = everyDescendantStopped(static_cast<pid_t>(std::stol(shellPid)));
            if (!allStopped) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        EXPECT_TRUE(allStopped);
        EXPECT_EQ(tmux.paneValue("#{cursor_flag}#{wrap_flag}"), "11");
        tmux.sendText("stty -a > after; fg");
        tmux.sendKeys("Enter");
        // Continued: the screen is there again and keys work.
        ASSERT_TRUE(tmux.waitFor([&](const std::string& s) { return s.find("Stopped") == std::string::npos; }));
        ASSERT_TRUE(tmux.waitForText(c.shown));
        folder.expectModesAsBefore();
        if (child) {
            tmux.sendKeys("Escape");
            ASSERT_TRUE(tmux.waitForText("Druk op een toets..."));
            tmux.sendKeys("x");
            ASSERT_TRUE(tmux.waitForText(MenuHint));
            tmux.sendKeys("Down");
            tmux.sendKeys("Enter");
        }
        if (std::string(c.program).find("./pellidor") != std::string::npos) {
            if (!child) std::this_thread::sleep_for(std::chrono::milliseconds(100));
            tmux.sendKeys("Down");
            tmux.sendKeys("Enter");
        } else {
            tmux.sendKeys("Escape");
        }
        for (int i = 0; i < 500 && !readFile(childrenOfShell).empty(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        tmux.sendText("echo EXIT=$?");
        tmux.sendKeys("Enter");
        ASSERT_TRUE(tmux.waitForText("EXIT=0"));
    }
}

// A file that never ends a line (here /dev/zero), or a pipe that keeps a read waiting (its writer
// sends nothing), cannot hold either program: SIGTERM, SIGHUP and a typed Ctrl-C end it by that
// signal, the terminal's modes as they were. Nor can an ordinary menu file too big to read through
// (a terabyte with no blocks on disk), whether its code page is still being decided (zeros: ASCII
// so far) or its lines are being read (a first byte that is no UTF-8 makes it code page 437 at
// once). (How soon: bench/ending_bench.)
TEST(Reading, AFileThatNeverEndsALineDoesNotBlockTheWayOut) {
    // The quiet pipe: a named pipe whose only writer, this test, never writes.
    const std::string quietPipe = (std::filesystem::temp_directory_path() / ("quiet-" + std::to_string(getpid()))).string();
    std::filesystem::remove(quietPipe);
    ASSERT_EQ(mkfifo(quietPipe.c_str(), 0600), 0);
    const int quiet = open(quietPipe.c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(quiet, 0);
    enum Menu { Zero, HugeAscii, HugeCodePage437 };
    struct Case {
        const char* name;
        std::string command;
        int signo;  // 0: Ctrl-C typed
        int exitCode;
        Menu menu = Zero;
    };
    const Case cases[] = {
        {"menu, SIGTERM", "./pellidor", SIGTERM, 143},
        {"menu, SIGHUP", "./pellidor", SIGHUP, 129},
        {"menu, Ctrl-C", "./pellidor", 0, 130},
        {"menu, a huge file whose code page is being decided, Ctrl-C", "./pellidor", 0, 130, HugeAscii},
        {"menu, a huge file whose lines are being read, Ctrl-C", "./pellidor", 0, 130, HugeCodePage437},
        {"menu, a huge file whose lines are being read, SIGTERM", "./pellidor", SIGTERM, 143, HugeCodePage437},
        {"viewer, SIGTERM", "./txtview /dev/zero", SIGTERM, 143},
        {"viewer, SIGHUP", "./txtview /dev/zero", SIGHUP, 129},
        {"viewer, Ctrl-C", "./txtview /dev/zero", 0, 130},
        {"viewer on a quiet pipe, SIGTERM", "./txtview " + quietPipe, SIGTERM, 143},
        {"viewer on a quiet pipe, Ctrl-C", "./txtview " + quietPipe, 0, 130},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Folder folder(std::string("zero-") + std::to_string(&c - cases), "");
        std::filesystem::remove(folder.file("PELLIDOR.DAT"));
        if (c.menu == Zero) {
            std::filesystem::create_symlink("/dev/zero", folder.file("PELLIDOR.DAT"));
        } else {
            std::ofstream(folder.file("PELLIDOR.DAT"), std::ios::binary) << (c.menu == HugeCodePage437 ? "\xFF; " : "; ");
            std::filesystem::resize_file(folder.file("PELLIDOR.DAT"), 1ull << 40);
        }
        TmuxSession tmux(80, 25, folder.line(c.command));
        for (int i = 0; i < 250 && readFile(folder.file("pid")).empty(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        // Busy reading, with the terminal set up: a Ctrl-C typed before that would be the pane
        // shell's SIGINT as well (a program still starting has not taken the terminal yet).
        ASSERT_TRUE(tmux.waitForRawMode());
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ASSERT_TRUE(running(folder.pid()));
        if (c.signo) ASSERT_EQ(kill(folder.pid(), c.signo), 0);
        else tmux.sendKeys("C-c");
        ASSERT_TRUE(tmux.waitForText("done"));
        EXPECT_NE(tmux.capture().find("EXIT=" + std::to_string(c.exitCode)), std::string::npos) << tmux.capture();
        folder.expectModesAsBefore();
    }
    close(quiet);
    std::filesystem::remove(quietPipe);
}

// Keys typed far ahead: the keyboard buffer holds 15, the rest are lost as on a PC, so an Esc typed
// after 2,000 Downs ends the viewer at once, and a Ctrl-C acts ahead of any typed-ahead keys. The
// viewer takes one key a frame: had it kept the 2,000 Downs it would still be taking them half a
// minute later, far past the wait for its end. (How soon it ends: bench/ending_bench.)
TEST(TypedAhead, AKeyAfterThousandsOfOthersActsAtOnce) {
    struct Case {
        const char* name;
        int downs;
        const char* last;
        int pauseMs;  // between the Downs and the last key: the buffer's 15 keys are taken meanwhile
    };
    const Case cases[] = {
        {"Esc after 2,000 Downs", 2000, "Escape", 1000},
        {"Ctrl-C straight after 1,000 Downs", 1000, "C-c", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Folder folder(std::string("ahead-") + std::to_string(c.downs), "");
        TmuxSession tmux(80, 25, folder.line("./txtview LEESMIJ.TXT"));
        ASSERT_TRUE(tmux.waitForText("Regel 1 "));
        std::string downs;
        for (int i = 0; i < c.downs; ++i) downs += " Down";
        tmux.sendKeys(downs);
        std::this_thread::sleep_for(std::chrono::milliseconds(c.pauseMs));
        tmux.sendKeys(c.last);
        ASSERT_TRUE(tmux.waitForText("done", 10000));
        EXPECT_NE(tmux.capture().find("EXIT=0"), std::string::npos) << tmux.capture();
        folder.expectModesAsBefore();
    }
}

}  // namespace
