// The viewer's text loading: the input is the text file, named on the viewer's command line.
// The viewer ends the program for a text that is too long; the fuzzing host turns that end into
// an exception (see fuzz_support.h).
//
// Invariants: DOS reads the lines of the file's bytes, or, when the file is valid UTF-8 with a
// character of more than one byte, of each character's code page 437 byte. After a load, 25 <= LineCount <= 751, entries 1 to LineCount hold exactly 80
// characters and the entries behind them none; LineCount is the number of lines that DOS reads
// from the file plus two, at least 25; a text of 750 lines or more ends the program with exit
// code 1 and the message "Te veel regels." instead. Every stored line shows its file line on the 8-column tab grid: each byte at
// the column it reaches (a tab moving on to the next multiple of 8, blanks in between), blanks
// behind the line's end, no tab and no line end left.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "pc/dos/boot.h"
#include "pc/host/this_machine.h"
#include "platform/dos.h"
#include "viewer/line_store.h"
#include "viewer/text_loading.h"

namespace {

std::string hostFile;
const char* const DosName = "C:\\T.TXT";
char programName[] = "TXTVIEW";
char argument[] = "c:\\t.txt";  // the viewer upper-cases its argument
char* commandLine[] = {programName, argument, nullptr};

// The lines of the file as DOS reads them, up to the viewer's limit of 750.
std::vector<std::string> linesOfFile() {
    std::vector<std::string> lines;
    static DosTextFile file;
    if (dosOpenText(DosName, file) != DosOk) fuzz::fail("the text file does not open", __FILE__, __LINE__, "");
    while (lines.size() < 750 && !dosEndOfFile(file)) {
        Text255 line;
        if (dosReadLine(file, line) != DosOk) fuzz::fail("the text file cannot be read", __FILE__, __LINE__, "");
        lines.emplace_back(line.view());
    }
    dosClose(file);
    return lines;
}

// The lines of a file's bytes as DOS reads them (see fuzz::codePage437Reading), split at CR,
// LF and CR LF, each cut at 255 bytes, up to the viewer's limit of 750.
std::vector<std::string> expectedLines(std::string_view file) {
    const std::string text = fuzz::codePage437Reading(file);
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size() && lines.size() < 750) {
        const size_t end = std::min(text.find_first_of("\r\n", at), text.size());
        lines.push_back(text.substr(at, std::min<size_t>(end - at, 255)));
        at = end + 1;
        if (end < text.size() && text[end] == '\r' && at < text.size() && text[at] == '\n') ++at;
    }
    return lines;
}

// The 80 columns a line fills on the tab grid.
std::string onTabGrid(const std::string& line) {
    std::string columns;
    for (char c : line) {
        if (columns.size() >= 80) break;
        if (c == '\t') columns.append(8 - columns.size() % 8, ' ');
        else columns += c;
    }
    columns.resize(80, ' ');
    return columns;
}

void loadTheText() { loadText(); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const std::string root = fuzz::makeScratchDirectory("fuzz_text_loading_");
    hostFile = root + "/T.TXT";
    setenv("VPC_DRIVES", ("C=" + root).c_str(), 1);
    // Power-on starts DOS anew: DOS boots after it, as under a program.
    fuzz::powerOnMachine();
    pc::bootDos(2, commandLine);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    fuzz::writeHostFile(hostFile, input);
    const int exitCode = fuzz::runProgramPart(loadTheText);
    const std::vector<std::string> lines = linesOfFile();
    const int count = static_cast<int>(lines.size());
    // A UTF-8 text reads as code page 437, decided once for the whole file; any other byte for byte.
    FUZZ_CHECK(lines == expectedLines(input), input);
    FUZZ_CHECK(TextFileName == DosName, input);
    if (count >= 750) {
        FUZZ_CHECK(exitCode == 1, input);
        bool shown = false;
        for (int row = 1; row <= 25 && !shown; ++row) shown = fuzz::screenRow(row).starts_with("Te veel regels. ");
        FUZZ_CHECK(shown, input);
        return 0;
    }
    FUZZ_CHECK(exitCode == -1, input);
    FUZZ_CHECK(LineCount == (count + 2 < 25 ? 25 : count + 2), input);
    FUZZ_CHECK(LineCount >= 25 && LineCount <= LineStoreEntries, input);
    for (int n = 1; n <= LineStoreEntries; ++n) {
        const StoredLine& entry = LineStore[n];
        if (n > LineCount) {
            FUZZ_CHECK(entry.empty(), input);
            continue;
        }
        FUZZ_CHECK(entry.size() == LineWidth, input);
        const std::string expected = n <= count ? onTabGrid(lines[n - 1]) : std::string(80, ' ');
        FUZZ_CHECK(entry.view() == expected, "line " + std::to_string(n) + ": " + std::string(entry.view()) +
                                                 " expected " + expected + " in " + input);
        FUZZ_CHECK(entry.view().find_first_of("\t\r\x1A") == std::string_view::npos, input);
    }
    return 0;
}
