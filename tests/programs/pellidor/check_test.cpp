// `pellidor --check`: the built program looks menu files over. Each menu file of the table must
// give exactly its findings ("FILE:LINE: message"), in the order of the file, and its exit code:
// 0 for none, 1 for findings the menu program survives, 2 when it would refuse the file.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "menus.h"
#include "pellidor_run.h"

// environ is declared so that runCheck can copy the test process's environment, filtered, into the
// child's execve.
extern char** environ;

namespace pellidor_test {
namespace {

// exitCode stays -1 only if nothing is filled in. runCheck always sets it from the wait status.
struct CheckResult {
    int exitCode = -1;
    std::string output;  // standard output
    std::string errors;  // standard error
};

// The child writes through descriptors that share the temporary file's offset, so the file must be
// rewound before reading. It is read in 4096-byte chunks until fread returns 0, then closed. The
// FILE* must not be used after this call.
std::string contents(FILE* file) {
    std::string bytes;
    std::rewind(file);
    char buffer[4096];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) bytes.append(buffer, got);
    std::fclose(file);
    return bytes;
}

// Runs `pellidor --check ARGUMENTS...` in the program's directory, as a user would: no display
// chosen, no X display, no terminal (standard input from /dev/null, output to files).
CheckResult runCheck(const MenuDirectory& dir, const std::vector<std::string>& arguments) {
    // argv[0] is the program's full path, and execve runs exactly that file with no PATH search.
    std::vector<std::string> words = {dir.program(), "--check"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // data() on the non-const strings gives the char* that execve needs. words outlives the execve
    // call, so the pointers stay valid.
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    std::vector<char*> envp;
    // An entry's name is taken up to its first '=' (the whole entry if it has none). Only the four
    // display and key variables are dropped. Everything else passes through, including
    // XDG_CONFIG_HOME when a test has set it with setenv.
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        if (name != "VPC_DISPLAY" && name != "DISPLAY" && name != "VPC_KEYS" && name != "VPC_DUMP") envp.push_back(*e);
    }
    envp.push_back(nullptr);
    // Both temporary files are opened before fork, so the child writes into the same files that
    // the parent reads after waitpid.
    FILE* out = std::tmpfile();
    FILE* err = std::tmpfile();
    const pid_t child = fork();
    if (child == 0) {
        FILE* nothing = std::fopen("/dev/null", "r");
        dup2(fileno(nothing), STDIN_FILENO);
        dup2(fileno(out), STDOUT_FILENO);
        dup2(fileno(err), STDERR_FILENO);
        // setsid makes the child a session leader with no controlling terminal, so opening
        // /dev/tty fails for the program just as it would when started without a terminal.
        setsid();  // no controlling terminal either
        // 126 and 127 follow the shell's codes for "cannot run" and "not found". _exit skips
        // atexit handlers and the stdio buffers copied by fork. Either code fails tests that
        // expect 0, 1 or 2.
        if (chdir(dir.path().c_str()) != 0) _exit(126);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    CheckResult result;
    // A signal is mapped to 128 plus its number, as shells report it, so a crash is never read as
    // 0, 1 or 2.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.output = contents(out);
    result.errors = contents(err);
    return result;
}

// Replaces every occurrence, resuming the search after the inserted text, so text inside `with` is
// never replaced again. For example, "{DIR}a{DIR}" with "X" gives "Xa{DIR}" first, then the search
// from position 1 finds position 2, which gives "XaX".
std::string replaced(std::string text, const std::string& what, const std::string& with) {
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

// A menu file that the program runs without passing over anything.
const std::string CleanHead = "MAIN\nTITLE=Test\nMENUTITLE=Menu\n";
const std::string CleanTail = "MENU_=Stoppen\n<END>\nEND\n";

// findings must equal standard output exactly, order included. exitCode is 0 for no findings, 1
// for findings the program survives, and 2 for a refused file.
struct Case {
    const char* name;
    std::string menu;
    std::string findings;  // "MENU.DAT:" lines; {DIR} stands for the directory's DOS path
    int exitCode;
};

std::string manyActionLines() {
    std::string menu = CleanHead + "MENU_=Veel\n";
    for (int i = 1; i <= 61; ++i) menu += "<TXT>regel " + std::to_string(i) + "\n";
    return menu + "END\n";
}

std::string manyEntries() {
    std::string menu = CleanHead;
    for (int i = 1; i <= 33; ++i) menu += "MENU_=Keuze " + std::to_string(i) + "\n<END>\n";
    return menu;
}

// The longest argument an action line holds, of placeholders only: the directory 14 times.
std::string fourteenSrc() {
    std::string text;
    for (int i = 0; i < 14; ++i) text += "[SRC]";
    return text;
}

std::string manySubmenus() {
    std::string menu = CleanHead + "MENU_=Stoppen\n<END>\nSUB\n";
    for (char letter = 'A'; letter <= 'K'; ++letter) menu += std::string("SUBMENU_") + letter + "=Sub\n<ESC>\n";
    return menu + "END\n";
}

std::string longPage() {
    std::string menu = CleanHead + "MENU_=Pagina\n";
    for (int i = 1; i <= 22; ++i) menu += "<TXT>regel " + std::to_string(i) + "\n";
    return menu + CleanTail;
}

// Expected cut lengths follow from the bytes of each line. In TextsCut, "<TXT>" plus 80 bytes is
// 85, cut to 75. In LineLongerThan255Bytes, "TITLE=" plus 300 is 306, cut to 255, which leaves a
// 249-byte title. In CommandCutWithItsLine, 10 + 59 + 26 is 95 bytes.
const Case Cases[] = {
    {"Clean", CleanHead + "MENU_=Lijst\n<DOS>ls -l [SRC]\n" + CleanTail, "", 0},
    {"CleanWithDosLineEnds", "MAIN\r\nTITLE=Test\r\nMENU_=Stoppen\r\n<END>\r\nEND\r\n", "", 0},
    {"UnknownKey", CleanHead + "KLEUR=blauw\n" + CleanTail, "MENU.DAT:4: onbekende sleutel \"KLEUR\": regel genegeerd\n", 1},
    {"BlankBeforeEquals", CleanHead + "TITLE =Welkom\n" + CleanTail,
     "MENU.DAT:4: sleutel \"TITLE \": geen spatie voor '=' toegestaan; regel genegeerd\n", 1},
    {"UnknownWord", CleanHead + "EINDE\n" + CleanTail,
     "MENU.DAT:4: onbekende regel \"EINDE\": geen sleutel, actieregel, MAIN, SUB of END; genegeerd\n", 1},
    {"KeywordWithTrailingBlanks", CleanHead + "MENU_=Stoppen\n<END>\nEND  \n",
     "MENU.DAT:6: \"END  \" is geen END door de spaties erachter: regel genegeerd\n", 1},
    {"IndentedComment", CleanHead + "  ; uitleg\n" + CleanTail,
     "MENU.DAT:4: alleen een regel die met ';' begint is commentaar: regel genegeerd\n", 1},
    {"KeysInTheWrongSection", CleanHead + "SUBMENU_A=Te vroeg\n" + "MENU_=Stoppen\n<END>\nSUB\nMENU_B=Te laat\nEND\n",
     "MENU.DAT:4: \"SUBMENU_A\" voor SUB telt niet: regel genegeerd\n"
     "MENU.DAT:8: \"MENU_B\" na SUB telt niet: regel genegeerd\n", 1},
    {"TextsCut", "MAIN\nTITLE=" + std::string(40, 't') + "\nMENUTITLE=" + std::string(33, 'm') + "\nMENU_=" +
                     std::string(60, 'k') + "\n<TXT>" + std::string(80, 'r') + "\nEND\n",
     "MENU.DAT:2: titel van 40 bytes ingekort tot 32\n"
     "MENU.DAT:3: menutitel van 33 bytes ingekort tot 32\n"
     "MENU.DAT:4: menukeuze van 60 bytes ingekort tot 48\n"
     "MENU.DAT:5: actieregel van 85 bytes ingekort tot 75\n", 1},
    {"LineLongerThan255Bytes", CleanHead + "TITLE=" + std::string(300, 'x') + "\n" + CleanTail,
     "MENU.DAT:4: regel van 306 bytes ingekort tot 255\n"
     "MENU.DAT:4: titel van 249 bytes ingekort tot 32\n", 1},
    {"TagOfTwoLetters", CleanHead + "MENU_AB=Twee letters\nSUB\nSUBMENU_A=Een\n<END>\nEND\n",
     "MENU.DAT:4: sleutel \"MENU_AB\": alleen de letter A telt\n", 1},
    {"TagThatOpensNoSubmenu", CleanHead + "MENU_X=Geen groep\n<END>\nEND\n",
     "MENU.DAT:4: letter X opent geen submenu (geen SUBMENU_X): Enter voert de actieregels van deze keuze uit\n", 1},
    {"SubmenuNoEntryOpens", CleanHead + "MENU_=Stoppen\n<END>\nSUB\nSUBMENU_Q=Niemand\n<END>\nEND\n",
     "MENU.DAT:7: submenu Q wordt door geen hoofdmenukeuze geopend (geen MENU_Q)\n", 1},
    {"SecondSubmenuOfOneLetter",
     CleanHead + "MENU_A=Een\nSUB\nSUBMENU_A=Een\n<END>\nSUBMENU_B=Twee\n<END>\nSUBMENU_A=Drie\n<END>\nEND\n",
     "MENU.DAT:8: submenu B wordt door geen hoofdmenukeuze geopend (geen MENU_B)\n"
     "MENU.DAT:10: tweede submenu met letter A: MENU_A opent alleen het eerste\n", 1},
    {"SubmenuWithoutLetter", CleanHead + "MENU_A=Een\nSUB\nSUBMENU_=Zonder\n<END>\nSUBMENU_A=Een\n<END>\nEND\n",
     "MENU.DAT:6: SUBMENU_ zonder letter: de submenu's erna liggen niet meer op de plaats van hun letter\n"
     "MENU.DAT:8: submenu A wordt door geen hoofdmenukeuze geopend (geen MENU_A)\n", 1},
    {"EntryWithoutActions", CleanHead + "MENU_=Niets\nMENU_=\n" + CleanTail,
     "MENU.DAT:4: menukeuze \"Niets\" heeft geen actieregels: Enter doet niets\n", 1},
    {"UnknownActionWords", CleanHead + "MENU_=Fout\n<CDM>ls\n<TXT zonder haakje\n" + CleanTail,
     "MENU.DAT:5: onbekend actiewoord \"<CDM>\": regel wordt overgeslagen\n"
     "MENU.DAT:6: onbekend actiewoord \"<TXT zonder haakje\": regel wordt overgeslagen\n", 1},
    {"EscOutsideASubmenu", CleanHead + "MENU_=Terug\n<ESC>\n" + CleanTail,
     "MENU.DAT:5: <ESC> buiten een submenu: beëindigt alleen de actieregels van deze keuze\n", 1},
    {"ActionsThatNeverRun", CleanHead + "<TXT>voor alles\nMENU_A=Sub\n<TXT>eigen regel\nMENU_=Stop\n<END>\n<TXT>erna\n"
                            "SUB\nSUBMENU_A=Een\n<ESC>\n<END>\nEND\n",
     "MENU.DAT:4: actieregel voor de eerste menukeuze: wordt nooit uitgevoerd\n"
     "MENU.DAT:6: actieregel van een hoofdmenukeuze met een submenu: wordt nooit uitgevoerd\n"
     "MENU.DAT:9: actieregel na <END> van dezelfde keuze: wordt nooit uitgevoerd\n"
     "MENU.DAT:13: actieregel na <ESC> van dezelfde keuze: wordt nooit uitgevoerd\n", 1},
    {"MainEmptiesTheEntriesBeforeIt", CleanHead + "MENU_=Weg\n<END>\nMAIN\n" + CleanTail,
     "MENU.DAT:6: MAIN wist de 1 menukeuzes ervoor; hun actieregels horen bij de nieuwe keuzes van dezelfde nummers\n"
     "MENU.DAT:8: actieregel na <END> van dezelfde keuze: wordt nooit uitgevoerd\n", 1},
    {"PageLongerThanTheWindow", longPage(),
     "MENU.DAT:25: tekstpagina van meer dan 20 regels: deze regel en de rest worden niet getoond\n", 1},
    {"PlaceholdersLeftAsWritten", CleanHead + "MENU_=Tekst\n<TXT>[src]\\A [DEST] [Enter] [SRC_drive]\n" + CleanTail,
     "MENU.DAT:5: [src] blijft staan: alleen [SRC] in hoofdletters wordt ingevuld\n"
     "MENU.DAT:5: [DEST] is geen plaatshouder en blijft staan\n"
     "MENU.DAT:5: [SRC_drive] blijft staan: alleen [SRC_DRIVE] in hoofdletters wordt ingevuld\n", 1},
    {"FilesNamedThroughSrcThatAreMissing",
     CleanHead + "MENU_=Lezen\n<TXT>Zie [SRC]\\GEEN.TXT en [SRC]\\MENU.DAT\n<DOS>cat [SRC]\\WEG.TXT [SRC]\\*.DAT [SRC]\\*.XYZ\n" +
         CleanTail,
     "MENU.DAT:5: genoemd bestand bestaat niet: {DIR}\\GEEN.TXT\n"
     "MENU.DAT:6: bestand bestaat niet: {DIR}\\WEG.TXT\n"
     "MENU.DAT:6: bestand bestaat niet: {DIR}\\*.XYZ\n", 1},
    {"CommandsTheHostCannotFind",
     CleanHead + "MENU_=Starten\n<CMD>geen-opdracht-zo-genoemd-42 -x\n<CMD>[SRC]\\GEENPROG\n<CMD>[SRC]\\MENU.DAT\n"
                 "<CMD>cd [SRC] && ls\n<CMD>\n" + CleanTail,
     "MENU.DAT:5: opdracht \"geen-opdracht-zo-genoemd-42\" niet gevonden in PATH\n"
     "MENU.DAT:6: programma bestaat niet: {DIR}\\GEENPROG\n"
     "MENU.DAT:7: {DIR}\\MENU.DAT is geen uitvoerbaar programma\n"
     "MENU.DAT:9: lege opdracht: doet niets\n", 1},
    {"CommandTooLongOnceExpanded", CleanHead + "MENU_=Lang\n<CMD>" + fourteenSrc() + "\n" + CleanTail,
     "MENU.DAT:5: opdracht te lang na het invullen van de plaatshouders: wordt niet uitgevoerd\n", 1},
    {"CommandCutWithItsLine",
     CleanHead + "MENU_=Lang\n<DOS>ls -d" + std::string(59, ' ') + "[SRC]\\OUDE_INSTALLATIE_MAP\n<CMD>ls" +
         std::string(80, ' ') + "\n" + CleanTail,
     "MENU.DAT:5: actieregel van 95 bytes ingekort tot 75\n"
     "MENU.DAT:5: opdracht ingekort met de regel: wordt niet uitgevoerd\n"
     "MENU.DAT:6: actieregel van 87 bytes ingekort tot 75\n", 1},
    {"LineEndsAsTheProgramReadsThem", "MAIN\rKLEUR=1\r\nTITLE=x\nFOUT\n\r\nMENU_=Stoppen\r<END>\rEND\r",
     "MENU.DAT:2: onbekende sleutel \"KLEUR\": regel genegeerd\n"
     "MENU.DAT:4: onbekende regel \"FOUT\": geen sleutel, actieregel, MAIN, SUB of END; genegeerd\n", 1},
    {"CtrlZEndsTheFile", CleanHead + CleanTail + "\x1A" + "KLEUR=blauw\n", "", 0},
    {"OneOfEachInTheOrderOfTheFile",
     "; Een menu met van elke fout een\nMAIN\nTITLE=Installatie\nMENUTITEL=Kies een onderdeel\n"
     "MENU_=Programma installeren vanaf de cd-rom in de eerste lade\n<CMD>[SRC]\\SETUP.EXE\n"
     "MENU_I=Informatie\n<TXT>Zie [SRC]\\INFO.TXT en [src]\\LEESMIJ.TXT voor [DOEL]\nMENU_=Niets\n"
     "MENU_=Terug\n<ESC>\nMENU_=Kopieren\n<DSO>copy [SRC]\\*.* C:\\\n<DOS>kopieer [SRC]\\*.DAT\n"
     "SUB\nSUBMENU_H=Hulp\n<TXT>Hulp\nEND\n",
     "MENU.DAT:4: onbekende sleutel \"MENUTITEL\": regel genegeerd\n"
     "MENU.DAT:5: menukeuze van 55 bytes ingekort tot 48\n"
     "MENU.DAT:6: programma bestaat niet: {DIR}\\SETUP.EXE\n"
     "MENU.DAT:7: letter I opent geen submenu (geen SUBMENU_I): Enter voert de actieregels van deze keuze uit\n"
     "MENU.DAT:8: [src] blijft staan: alleen [SRC] in hoofdletters wordt ingevuld\n"
     "MENU.DAT:8: [DOEL] is geen plaatshouder en blijft staan\n"
     "MENU.DAT:8: genoemd bestand bestaat niet: {DIR}\\INFO.TXT\n"
     "MENU.DAT:9: menukeuze \"Niets\" heeft geen actieregels: Enter doet niets\n"
     "MENU.DAT:11: <ESC> buiten een submenu: beëindigt alleen de actieregels van deze keuze\n"
     "MENU.DAT:13: onbekend actiewoord \"<DSO>\": regel wordt overgeslagen\n"
     "MENU.DAT:14: opdracht \"kopieer\" niet gevonden in PATH\n"
     "MENU.DAT:16: submenu H wordt door geen hoofdmenukeuze geopend (geen MENU_H)\n", 1},
    {"TooManyActionLines", manyActionLines(),
     "MENU.DAT:65: het programma stopt met: Too many lines in {DIR}\\MENU.DAT\n", 2},
    {"TooManyEntries", manyEntries(),
     "MENU.DAT:68: het programma stopt met: Te veel menukeuzes in {DIR}\\MENU.DAT\n", 2},
    {"TooManySubmenus", manySubmenus(),
     "MENU.DAT:27: het programma stopt met: Te veel submenu's in {DIR}\\MENU.DAT\n", 2},
    {"RefusedAfterEarlierFindings", "KLEUR=1\n" + manyEntries(),
     "MENU.DAT:1: onbekende sleutel \"KLEUR\": regel genegeerd\n"
     "MENU.DAT:69: het programma stopt met: Te veel menukeuzes in {DIR}\\MENU.DAT\n", 2},
};

class Check : public testing::TestWithParam<Case> {};

// Each case gets a fresh MenuDirectory. The placeholder {DIR} becomes the directory's DOS path
// because the program names files by that path. Standard error is printed if the findings differ.
TEST_P(Check, GivesTheFindingsOfTheFile) {
    const Case& c = GetParam();
    MenuDirectory dir;
    dir.write("MENU.DAT", c.menu);
    const CheckResult r = runCheck(dir, {"MENU.DAT"});
    EXPECT_EQ(r.output, replaced(c.findings, "{DIR}", dir.dosPath())) << r.errors;
    EXPECT_EQ(r.exitCode, c.exitCode) << r.output;
}

// The case's name becomes the test's name, so each name in Cases must be a valid gtest name:
// letters, digits and underscores only.
std::string caseName(const testing::TestParamInfo<Case>& c) { return c.param.name; }

INSTANTIATE_TEST_SUITE_P(MenuFiles, Check, testing::ValuesIn(Cases), caseName);

// Reads a file of the demo straight from the source tree. A missing file reads as an empty string.
std::string sourceFile(const std::string& name) {
    std::ifstream in(std::string(SOURCE_DIR) + "/examples/demo/" + name, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST(CheckDemo, TheDemoMenuBesideItsProgramsHasNoFindings) {
    MenuDirectory dir;
    dir.writeMenu(sourceFile("PELLIDOR.DAT"));
    dir.write("LEESMIJ.TXT", sourceFile("LEESMIJ.TXT"));
    // The link lets the demo's txtview command resolve to the built program, so the check finds no
    // missing program. An empty standard error shows the menu was found without searching
    // elsewhere.
    std::filesystem::create_symlink(std::string(BUILD_DIR) + "/programs/txtview/txtview", dir.path() + "/txtview");
    const CheckResult r = runCheck(dir, {});
    EXPECT_EQ(r.output, "");
    EXPECT_EQ(r.errors, "");
    EXPECT_EQ(r.exitCode, 0);
}

// Without a file named, the file the program reads is checked: the one beside it bearing its name,
// given by its host path.
TEST(CheckFile, WithoutANameItIsTheFileBesideTheProgram) {
    // "start" names the program, so the menu read is START.DAT. Because no file was named, the
    // finding names it by its full host path.
    MenuDirectory dir("start");
    dir.writeMenu(CleanHead + "KLEUR=1\n" + CleanTail);
    const CheckResult r = runCheck(dir, {});
    EXPECT_EQ(r.output, dir.path() + "/START.DAT:4: onbekende sleutel \"KLEUR\": regel genegeerd\n");
    EXPECT_EQ(r.exitCode, 1);
}

TEST(CheckFile, AMissingOrUnreadableFileIsRefused) {
    MenuDirectory dir;
    // A missing menu is refused with exit code 2. The line names the host path first and the DOS
    // path in the message.
    const CheckResult missing = runCheck(dir, {});
    EXPECT_EQ(missing.output, dir.path() + "/PELLIDOR.DAT: het programma stopt met: Bestand niet gevonden: " +
                                  dir.dosPath() + "\\PELLIDOR.DAT\n");
    EXPECT_EQ(missing.exitCode, 2);
    // A folder named MAP.DAT exists but cannot be read as a file, so it is refused as unreadable
    // rather than missing.
    std::filesystem::create_directory(dir.path() + "/MAP.DAT");
    const CheckResult directory = runCheck(dir, {"MAP.DAT"});
    EXPECT_EQ(directory.output, "MAP.DAT: het programma stopt met: Bestand niet leesbaar: " + dir.dosPath() + "\\MAP.DAT\n");
    EXPECT_EQ(directory.exitCode, 2);
}

// Without one beside the program the user's file is checked, in any letter case, and named as
// the host spells it; with none there either, standard error names every place looked in, as
// the program's own start does.
TEST(CheckFile, WithoutOneBesideTheProgramTheUsersIsCheckedOrEveryPlaceNamed) {
    MenuDirectory dir;
    const std::string config = dir.path() + "/config";
    // setenv changes this process's environment, which runCheck hands to the child. On the first
    // run the config folder does not exist yet, so both places come up empty.
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    const CheckResult none = runCheck(dir, {});
    EXPECT_EQ(none.output, dir.path() + "/PELLIDOR.DAT: het programma stopt met: Bestand niet gevonden: " + dir.dosPath() +
                               "\\PELLIDOR.DAT\n");
    EXPECT_EQ(none.errors, "pellidor: no menu file: looked for " + dir.path() + "/PELLIDOR.DAT (beside the program) and " +
                               config + "/pellidor/PELLIDOR.DAT, in any letter case\n");
    EXPECT_EQ(none.exitCode, 2);
    std::filesystem::create_directories(config + "/pellidor");
    // The name is written in lower case. It is found in any letter case, and the output spells it
    // as it is on disk.
    dir.write("config/pellidor/pellidor.dat", CleanHead + "KLEUR=1\n" + CleanTail);
    const CheckResult found = runCheck(dir, {});
    // XDG_CONFIG_HOME is unset after the last run that needs it, so later tests in the same
    // process do not see it.
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(found.output, config + "/pellidor/pellidor.dat:4: onbekende sleutel \"KLEUR\": regel genegeerd\n");
    EXPECT_EQ(found.errors, "");
    EXPECT_EQ(found.exitCode, 1);
}

// A named file's folder plays the program's folder: [SRC] is where the file lies.
TEST(CheckFile, ANamedFilesFolderIsWhereSrcPoints) {
    MenuDirectory dir;
    // The file is named inside "elders", so [SRC] points there and LEES.TXT is found beside it: no
    // findings, exit 0.
    std::filesystem::create_directory(dir.path() + "/elders");
    dir.write("elders/MENU.DAT", CleanHead + "MENU_=Lezen\n<TXT>[SRC]\\LEES.TXT\n" + CleanTail);
    dir.write("elders/LEES.TXT", "tekst\n");
    const CheckResult r = runCheck(dir, {"elders/MENU.DAT"});
    EXPECT_EQ(r.output, "");
    EXPECT_EQ(r.exitCode, 0);
}

TEST(CheckFile, RunsNothingAndChangesNothing) {
    MenuDirectory dir;
    // Both commands would create files if they ran. Finding the first target reported missing,
    // with neither file created, shows that the check only reads the menu.
    const std::string menu = CleanHead + "MENU_=Maken\n<CMD>touch [SRC]\\GEMAAKT\n<DOS>touch [SRC]\\OOK\n" + CleanTail;
    dir.write("MENU.DAT", menu);
    const CheckResult r = runCheck(dir, {"MENU.DAT"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.output.find("bestaat niet: " + dir.dosPath() + "\\GEMAAKT"), std::string::npos) << r.output;
    EXPECT_FALSE(dir.exists("GEMAAKT"));
    EXPECT_FALSE(dir.exists("OOK"));
    std::ifstream in(dir.path() + "/MENU.DAT", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    // The menu is compared byte for byte, so the check leaves the file exactly as written.
    EXPECT_EQ(bytes.str(), menu);
}

// A command's words are read as the host's shell reads the command the program hands it: a DOS
// path ends at a quote or a blank, and the rest of its word, quoted or escaped, is the rest of the
// name ("[SRC]\Jan's map" is the folder "Jan's map", not a file "Jan").
TEST(CheckCommand, WordsAreReadAsTheShellReadsThem) {
    MenuDirectory dir;
    std::filesystem::create_directories(dir.path() + "/Jan's map");
    std::filesystem::create_directories(dir.path() + "/say \"hi\"");
    dir.write("Jan's map/inhoud.txt", "");
    dir.write("my prog", "#!/bin/sh\n");
    std::filesystem::permissions(dir.path() + "/my prog", std::filesystem::perms::owner_all);
    // Each pair is an action line and its expected finding, with an empty string meaning none. The
    // lines begin at MENU.DAT:5, right after the head and the entry line, hence the 5 + i below.
    const std::vector<std::pair<std::string, std::string>> commands = {
        {"<DOS>ls -l \"[SRC]\\Jan's map\"", ""},
        {"<DOS>ls -l \"[SRC]\\Jan's mapje\"", "bestand bestaat niet: {DIR}\\Jan's mapje"},
        {"<DOS>ls \"[SRC]\"/Jan\\'s\\ map \"[SRC]\"/\"Jan's map\"", ""},  // the host's name after "/"
        {"<DOS>ls '[SRC]\\say \"hi\"' \"[SRC]\\say \\\"hi\\\"\"", ""},
        {"<DOS>ls '[SRC]\\say \"ho\"'", "bestand bestaat niet: {DIR}\\say \"ho\""},
        {"<DOS>ls [SRC]\\JAN_SM~1", ""},                       // the short name of "Jan's map"
        {"<DOS>ls \"[SRC]\\Jan's $MAP\" [SRC]\\Jan*", ""},      // only running could tell
        {"<DOS>ls [SRC]\\WEG.TXT\"\"", "bestand bestaat niet: {DIR}\\WEG.TXT"},
        {"<DOS>ls >[SRC]\\NIEUW.TXT 2>>[SRC]\\FOUTEN.TXT", ""},  // files the shell makes
        {"<DOS>cat < [SRC]\\NIEUW.TXT", "bestand bestaat niet: {DIR}\\NIEUW.TXT"},
        {"<DOS>ls # [SRC]\\WEG.TXT", ""},
        {"<CMD>\"[SRC]\\my prog\" -x", ""},
        {"<CMD>\"[SRC]\\my prag\" -x", "programma bestaat niet: {DIR}\\my prag"},
    };
    std::string menu = CleanHead + "MENU_=Opdrachten\n";
    std::string findings;
    for (size_t i = 0; i < commands.size(); ++i) {
        menu += commands[i].first + "\n";
        if (!commands[i].second.empty()) findings += "MENU.DAT:" + std::to_string(5 + i) + ": " + commands[i].second + "\n";
    }
    dir.write("MENU.DAT", menu + CleanTail);
    const CheckResult r = runCheck(dir, {"MENU.DAT"});
    EXPECT_EQ(r.output, replaced(findings, "{DIR}", dir.dosPath())) << r.errors;
    // The redirect targets are not reported, and not created either, because nothing runs. The
    // later input redirect from NIEUW.TXT is therefore reported missing.
    EXPECT_FALSE(dir.exists("NIEUW.TXT"));
    // The program runs the first command as the check reads it.
    dir.writeMenu(menuFile({{"", "Lijst", {commands[0].first}}}));
    const RunResult ran = dir.run("Enter");
    EXPECT_NE(rowOfText(ran.screen, "inhoud.txt"), 0) << ran.screen.trimmedRow(2);
}

// Two file names are a command-line mistake: exit code 2, nothing on standard output, and a
// message naming --check on standard error.
TEST(CheckFile, MoreThanOneFileIsAMistakeOfTheCommandLine) {
    MenuDirectory dir;
    const CheckResult r = runCheck(dir, {"A.DAT", "B.DAT"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_EQ(r.output, "");
    EXPECT_NE(r.errors.find("--check"), std::string::npos);
}

}  // namespace
}  // namespace pellidor_test
