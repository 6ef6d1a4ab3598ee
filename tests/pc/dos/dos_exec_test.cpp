// Load and execute through a real /bin/sh: the start results, the "/c" command with DOS paths
// turned into host paths, plain tails, the host told around the child, the child as a job of its
// own and the signal dispositions it starts with.
#include <csignal>
#include <string>
#include <vector>

#include "dos_fixture.h"
#include "frontend/headless/headless.h"
#include "pc/dos/command_line.h"
#include "pc/board/machine.h"
#include "pc/process/signals.h"
#include "pc/host/this_machine.h"

namespace {

// The headless display, noting when it lends the screen to a child and gets it back.
class WatchingHost : public frontend::HeadlessHost {
public:
    void childStarting(const pc::ScreenView&) override { events += "starting "; }
    void childEnded(const pc::ScreenView&) override { events += "ended "; }
    std::string events;
};

class Exec : public DosTree {
protected:
    pc::Host& display() override { return host_; }
    // Runs a command through the host's shell as the menu does: COMSPEC with "/c " + command + CR.
    int command(const std::string& text) {
        return dosExec(dosGetEnv("COMSPEC"), Text255("/c " + text + "\r"));
    }
    static inline WatchingHost host_;
};

TEST_F(Exec, StartResults) {
    makeDirectory("bin");
    writeFile("bin/data.exe", "plain data\n", 0644);
    writeFile("bin/garbage.exe", "\x01\x02 no format a host knows\n", 0755);
    writeFile("bin/script", "#!/bin/sh\necho ran > \"$(dirname \"$0\")/ran.txt\"\n", 0755);
    struct Case {
        const char* program;
        int result;
        const char* events;
    };
    const Case cases[] = {
        {"C:\\BIN\\SCRIPT", DosOk, "starting ended "},
        {"C:\\BIN\\MISSING.EXE", DosFileNotFound, ""},
        {"C:\\NODIR\\X.EXE", DosPathNotFound, ""},
        {"C:\\BIN\\DATA.EXE", DosAccessDenied, ""},   // not executable
        {"C:\\BIN", DosAccessDenied, "starting ended "},  // a directory
        {"C:\\BIN\\GARBAGE.EXE", DosBadFormat, "starting ended "},
        {"Q:\\X.EXE", DosPathNotFound, ""},
    };
    for (const Case& c : cases) {
        host_.events.clear();
        EXPECT_EQ(dosExec(c.program, "\r"), c.result) << c.program;
        EXPECT_EQ(host_.events, c.events) << c.program;
    }
    EXPECT_EQ(readFile("bin/ran.txt"), "ran\n");
}

TEST_F(Exec, CommandWritesAFileThroughTheShell) {
    unsetenv("COMSPEC");
    boot("C=" + root_);
    ASSERT_EQ(dosGetEnv("COMSPEC"), "Z:\\BIN\\SH");
    EXPECT_EQ(command("echo hello > C:\\OUT.TXT"), DosOk);
    EXPECT_EQ(readFile("OUT.TXT"), "hello\n");
    // The command's own failure is no start failure.
    EXPECT_EQ(command("exit 3"), DosOk);
    EXPECT_EQ(command(""), DosOk);
    EXPECT_EQ(dosExec(dosGetEnv("COMSPEC"), "/C echo upper > C:\\UP.TXT\r"), DosOk);
    EXPECT_EQ(readFile("UP.TXT"), "upper\n");
}

TEST_F(Exec, LongCommandsPassWhole) {
    const std::string word(200, 'w');
    EXPECT_EQ(command("echo " + word + " > C:\\LONG.TXT"), DosOk);
    EXPECT_EQ(readFile("LONG.TXT"), word + "\n");
}

TEST_F(Exec, DosPathsInCommandsBecomeHostPaths) {
    makeDirectory("Data");
    writeFile("Data/Input.txt", "the input\n");
    writeFile("Data/b.txt", "b\n");
    writeFile("Data/.hidden.txt", "h\n");
    const auto q = [&](const std::string& relative) { return "'" + host(relative) + "'"; };
    struct Case {
        std::string dos;
        std::string host;
    };
    const Case cases[] = {
        {"cat C:\\DATA\\INPUT.TXT", "cat " + q("Data/Input.txt")},
        {"cat C:\\DATA\\NEW.TXT", "cat " + q("Data/NEW.TXT")},  // missing: kept as written
        {"cat C:\\NONE\\NEW.TXT", "cat " + q("NONE/NEW.TXT")},
        {"x \"C:\\DATA\\INPUT.TXT\" y", "x \"\"" + q("Data/Input.txt") + "\"\" y"},
        {"x 'C:\\DATA' y", "x ''" + q("Data") + "'' y"},
        {"a>C:\\DATA|b --in=C:\\DATA", "a>" + q("Data") + "|b --in=" + q("Data")},
        {"c:\\data\\input.txt", q("Data/Input.txt")},
        // A path ends at the first byte that cannot be in it: the rest is the command's.
        {"C:\\DATA;ls&&(C:\\DATA\\B.TXT)", q("Data") + ";ls&&(" + q("Data/b.txt") + ")"},
        {"$(C:\\DATA)`C:\\DATA`", "$(" + q("Data") + ")`" + q("Data") + "`"},
        // Wildcards match as in DOS, each entry one word; no match leaves the pattern as written.
        {"ls C:\\DATA\\*.TXT", "ls " + q("Data/Input.txt") + " " + q("Data/b.txt")},
        {"ls C:\\DATA\\?.*", "ls " + q("Data/b.txt")},
        {"ls C:\\DATA\\*.EXE", "ls " + q("Data/*.EXE")},
        {"Z:\\BIN\\SH", "'/bin/sh'"},
        {"cat C:\\..\\..\\DATA\\INPUT.TXT", "cat " + q("Data/Input.txt")},  // ".." stops at the drive's root
        {"XC:\\DATA C:DATA Q:\\DATA C:/DATA \\C:\\DATA", "XC:\\DATA C:DATA Q:\\DATA C:/DATA \\C:\\DATA"},  // no DOS paths
    };
    for (const Case& c : cases) EXPECT_EQ(pc::hostCommand(pc::thisDos(), c.dos), c.host) << c.dos;

    EXPECT_EQ(command("cat C:\\DATA\\INPUT.TXT > C:\\DATA\\COPY.TXT"), DosOk);
    EXPECT_EQ(readFile("Data/COPY.TXT"), "the input\n");
    EXPECT_EQ(command("cat C:\\DATA\\*.TXT>C:\\ALL.TXT;echo two>>C:\\ALL.TXT"), DosOk);
    EXPECT_EQ(readFile("ALL.TXT"), "the input\nthe input\nb\ntwo\n");
}

// A drive by itself, as in "ls -l C:", is that drive's current directory: the working directory
// when it lies on the drive, else the drive's root.
TEST_F(Exec, ABareDriveIsItsCurrentDirectory) {
    makeDirectory("Data");
    makeDirectory("Data/sub");
    writeFile("Data/listed.txt", "x\n");
    makeDirectory("other");
    boot("C=" + host("Data") + ";D=" + host("other"));
    const auto q = [&](const std::string& relative) { return "'" + host(relative) + "'"; };
    struct Case {
        std::string dos;
        std::string host;
    };
    const Case outside[] = {
        {"ls -l C:", "ls -l " + q("Data")},
        {"ls c: D:", "ls " + q("Data") + " " + q("other")},
        {"cp x \"C:\" 'D:'", "cp x \"\"" + q("Data") + "\"\" ''" + q("other") + "''"},
        {"ls Z:", "ls '" + root_ + "'"},  // the working directory lies on Z:
        // Not a drive by itself: followed by a name or an operator, not a drive, inside a word.
        {"ls C:x C:;ls Q: aC: C:/", "ls C:x C:;ls Q: aC: C:/"},
    };
    for (const Case& c : outside) EXPECT_EQ(pc::hostCommand(pc::thisDos(), c.dos), c.host) << c.dos;
    enter("Data/sub");
    EXPECT_EQ(pc::hostCommand(pc::thisDos(), "ls C: D:"), "ls " + q("Data/sub") + " " + q("other"));
    // Through the shell: the listing of the drive's current directory.
    enter("Data");
    EXPECT_EQ(command("ls C: > D:\\LS.TXT"), DosOk);
    EXPECT_EQ(readFile("other/LS.TXT"), "listed.txt\nsub\n");
}

TEST_F(Exec, HostPathsWithShellSyntaxStayOneWord) {
    makeDirectory("my dos");
    writeFile("my dos/in.txt", "spaced\n");
    makeDirectory("it's $(x) \"q\"");
    boot("C=" + root_ + ";D=" + host("my dos") + ";E=" + host("it's $(x) \"q\""));
    EXPECT_EQ(pc::hostCommand(pc::thisDos(), "cat D:\\IN.TXT"), "cat '" + host("my dos/in.txt") + "'");
    EXPECT_EQ(pc::hostCommand(pc::thisDos(), "cat \"D:\\IN.TXT\""), "cat \"\"'" + host("my dos/in.txt") + "'\"\"");
    EXPECT_EQ(command("cat D:\\IN.TXT > \"D:\\OUT.TXT\""), DosOk);
    EXPECT_EQ(readFile("my dos/OUT.TXT"), "spaced\n");
    EXPECT_EQ(command("cat D:\\IN.TXT > E:\\OUT.TXT; cat \"E:\\OUT.TXT\" 'E:\\OUT.TXT' > C:\\TWO.TXT"), DosOk);
    EXPECT_EQ(readFile("TWO.TXT"), "spaced\nspaced\n");
}

// The host reads UTF-8: what DOS writes in code page 437 reaches the host's shell and programs
// as UTF-8, paths and the command's own text alike.
TEST_F(Exec, CommandsReachTheHostInUtf8) {
    makeDirectory("caf\xC3\xA9");
    EXPECT_EQ(pc::hostCommand(pc::thisDos(), "echo \x82\x89\x8B \xC4 > C:\\CAF\x82\\\x82\x82N.TXT"),
              "echo \xC3\xA9\xC3\xAB\xC3\xAF \xE2\x94\x80 > '" + host("caf\xC3\xA9/\xC3\xA9\xC3\xA9N.TXT") + "'");
    EXPECT_EQ(command("echo caf\x82 > C:\\CAF\x82\\\x82\x82n.txt"), DosOk);
    EXPECT_EQ(readFile("caf\xC3\xA9/\xC3\xA9\xC3\xA9n.txt"), "caf\xC3\xA9\n");
    writeFile("args", "#!/bin/sh\nfor a in \"$@\"; do echo \"[$a]\"; done > \"$(dirname \"$0\")/args.txt\"\n", 0755);
    EXPECT_EQ(dosExec("C:\\ARGS", "\x82\x82n tw\x89\r"), DosOk);
    EXPECT_EQ(readFile("args.txt"), "[\xC3\xA9\xC3\xA9n]\n[tw\xC3\xAB]\n");
}

TEST_F(Exec, OtherTailsAreSplitIntoArguments) {
    writeFile("args", "#!/bin/sh\nfor a in \"$@\"; do echo \"[$a]\"; done > \"$(dirname \"$0\")/args.txt\"\n", 0755);
    EXPECT_EQ(dosExec("C:\\ARGS", "  one  two\tC:\\X /c\r ignored"), DosOk);
    EXPECT_EQ(readFile("args.txt"), "[one]\n[two]\n[C:\\X]\n[/c]\n");
    EXPECT_EQ(dosExec("C:\\ARGS", "/cx\r"), DosOk);
    EXPECT_EQ(readFile("args.txt"), "[/cx]\n");
}

TEST_F(Exec, TheChildInheritsTheHostEnvironment) {
    setenv("DOS_TEST_MARK", "inherited", 1);
    EXPECT_EQ(command("echo \"$DOS_TEST_MARK $COMSPEC\" > C:\\ENV.TXT"), DosOk);
    EXPECT_EQ(readFile("ENV.TXT"), "inherited " + std::string(getenv("COMSPEC")) + "\n");
    unsetenv("DOS_TEST_MARK");
}

volatile sig_atomic_t programSawSignal = 0;
void programHandler(int) { programSawSignal = 1; }

// A child runs as a job of its own: in its own process group, so that what reaches its group
// (Ctrl-C typed at the terminal, here a kill to group 0) does not reach the program; swapping the
// vectors leaves the program's handling in place.
TEST_F(Exec, AChildRunsAsAJobOfItsOwn) {
    struct sigaction own {}, before {};
    own.sa_handler = programHandler;
    sigemptyset(&own.sa_mask);
    sigaction(SIGINT, &own, &before);
    programSawSignal = 0;
    dosSwapVectors();
    // The shell's process id and process group.
    EXPECT_EQ(command("cut -d' ' -f1,5 /proc/$$/stat > C:\\IDS.TXT"), DosOk);
    const std::string ids = readFile("IDS.TXT");
    const size_t blank = ids.find(' ');
    ASSERT_NE(blank, std::string::npos) << ids;
    EXPECT_EQ(ids.substr(0, blank) + "\n", ids.substr(blank + 1));
    EXPECT_NE(ids.substr(blank + 1), std::to_string(getpgrp()) + "\n");
    EXPECT_EQ(command("kill -INT 0; echo survived > C:\\INT.TXT"), DosOk);
    EXPECT_FALSE(exists("INT.TXT"));
    dosSwapVectors();
    EXPECT_EQ(programSawSignal, 0);
    raise(SIGINT);
    EXPECT_EQ(programSawSignal, 1);
    sigaction(SIGINT, &before, nullptr);
}

// The child gets the dispositions the program was started with, not the program's own handlers:
// a signal ignored by whoever started the program (nohup, a background job) stays ignored.
TEST_F(Exec, AChildStartsWithTheDispositionsTheProgramInherited) {
    struct sigaction saved[NSIG] = {};
    for (int signo = 1; signo < NSIG; ++signo) sigaction(signo, nullptr, &saved[signo]);
    for (const auto& [inherited, survives] : {std::pair{SIG_IGN, true}, std::pair{SIG_DFL, false}}) {
        SCOPED_TRACE(survives ? "ignored" : "default");
        signal(SIGINT, inherited);
        pc::installSignalHandlers();
        unlink(host("INT.TXT").c_str());
        EXPECT_EQ(command("kill -INT $$; echo survived > C:\\INT.TXT"), DosOk);
        EXPECT_EQ(exists("INT.TXT"), survives);
    }
    for (int signo = 1; signo < NSIG; ++signo) sigaction(signo, &saved[signo], nullptr);
}

}  // namespace
