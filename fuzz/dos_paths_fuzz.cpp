// The DOS path resolver: full-path expansion, the host lookup of DOS paths and the drive table,
// on a scratch tree with three mapped drives (D: lies inside C:, so the longest prefix counts).
// Input: one byte that chooses the working directory, then the DOS path text.
//
// Invariants: the full path has the DOS shape (drive, colon, backslash, capital names without
// "." or ".." or empty names) and comes out the same when expanded again; the 255-byte result of
// dosFullPath is the full path cut at 255; a lookup never leaves its drive's directory, whatever
// ".." the path holds, and its host path is lexically normal; a found host path shown as a DOS
// path finds the same host path again; everything is the same on a second call.
#include <unistd.h>

#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "pc/dos/drives.h"
#include "pc/dos/full_path.h"
#include "pc/dos/host_path.h"
#include "pc/dos/lookup.h"
#include "pc/host/this_machine.h"
#include "platform/dos.h"

namespace {

std::string root;
std::string workingDirectories[4];

bool insideDirectory(std::string_view path, std::string_view directory) {
    if (directory == "/") return !path.empty() && path[0] == '/';
    return path.substr(0, directory.size()) == directory &&
           (path.size() == directory.size() || path[directory.size()] == '/');
}

void checkShape(const std::string& full, char letter, const std::string& input) {
    const std::string detail = input + " -> " + full;
    FUZZ_CHECK(full.size() >= 3 && full[0] == letter && full[1] == ':' && full[2] == '\\', detail);
    // The drive letter is whatever byte stood before the colon (an unmapped one finds nothing).
    FUZZ_CHECK(full.find('/', 1) == std::string::npos, detail);
    for (char c : full) FUZZ_CHECK(!(c >= 'a' && c <= 'z'), detail);
    if (full.size() == 3) return;
    std::string_view rest = std::string_view(full).substr(3);
    while (true) {
        const size_t end = rest.find('\\');
        const std::string_view name = rest.substr(0, end);
        FUZZ_CHECK(!name.empty() && name != "." && name != "..", detail);
        if (end == std::string_view::npos) break;
        rest.remove_prefix(end + 1);
    }
}

void checkLookup(const std::string& dosPath, bool normalInput) {
    const pc::HostLookup found = pc::lookUpHost(pc::thisDos(), dosPath);
    const pc::HostLookup again = pc::lookUpHost(pc::thisDos(), dosPath);
    FUZZ_CHECK(found.drive == again.drive && found.path == again.path && found.missing == again.missing, dosPath);
    const int error = pc::lookupError(found);
    FUZZ_CHECK(error == DosOk || error == DosFileNotFound || error == DosPathNotFound, dosPath);
    if (!found.drive) {
        FUZZ_CHECK(error == DosPathNotFound, dosPath);
        return;
    }
    const char letter = pc::upperLetter(dosPath[0]);
    const std::string directory = pc::driveDirectory(pc::thisDos(), letter);
    FUZZ_CHECK(insideDirectory(found.path, directory), dosPath + " -> " + found.path);
    FUZZ_CHECK(pc::normalHostPath(found.path) == found.path, dosPath + " -> " + found.path);
    FUZZ_CHECK(found.missing >= 0, dosPath);
    if (!normalInput) return;
    // The host path named again through the drive table finds itself.
    const std::string shown = pc::dosPathOfHost(pc::thisDos(), found.path);
    const pc::HostLookup back = pc::lookUpHost(pc::thisDos(), shown);
    FUZZ_CHECK(back.drive && back.path == found.path, dosPath + " -> " + found.path + " -> " + shown + " -> " + back.path);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    root = fuzz::makeScratchDirectory("fuzz_dos_paths_");
    for (const char* directory : {"c", "c/Menu", "c/menu", "c/Menu/Sub", "c/Menu/Sub/deep", "c/cd", "c/cd/SETUP",
                                  "c/work", "e", "outside"})
        fuzz::makeHostDirectory(root + "/" + directory);
    for (const char* file : {"c/Menu/pellidor.dat", "c/Menu/PELLIDOR.DAT", "c/ReadMe.txt", "c/readme.TXT",
                             "c/cd/SETUP/install.exe", "e/x", "outside/secret"})
        fuzz::writeHostFile(root + "/" + file, "x");
    workingDirectories[0] = root + "/c/work";
    workingDirectories[1] = root + "/c/Menu/Sub/deep";
    workingDirectories[2] = root + "/c/cd/SETUP";
    workingDirectories[3] = root + "/e";
    const std::string drives = "C=" + root + "/c;D=" + root + "/c/cd;e=" + root + "/e";
    pc::bootDrives(pc::thisDos(), drives.c_str());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    if (chdir(workingDirectories[data[0] % 4].c_str()) != 0) fuzz::fail("chdir", __FILE__, __LINE__, "");
    const std::string input(reinterpret_cast<const char*>(data + 1), size - 1);

    const std::string current = pc::currentDosDirectory(pc::thisDos());
    const char letter = input.size() >= 2 && input[1] == ':' ? pc::upperLetter(input[0]) : current[0];
    const std::string full = pc::fullDosPath(pc::thisDos(), input);
    FUZZ_CHECK(pc::fullDosPath(pc::thisDos(), input) == full, input);
    checkShape(full, letter, input);
    FUZZ_CHECK(pc::fullDosPath(pc::thisDos(), full) == full, input + " -> " + full);

    // The platform's own expansion takes 255 bytes and gives at most 255.
    const Text255 bounded = dosFullPath(Text255(std::string_view(input)));
    const std::string cutInput = input.substr(0, 255);
    FUZZ_CHECK(bounded.size() <= 255 && bounded.view() == std::string_view(pc::fullDosPath(pc::thisDos(), cutInput)).substr(0, 255),
               input);

    checkLookup(full, true);
    // Commands hand their DOS paths to the lookup as written (no expansion first).
    if (input.size() >= 2 && input[1] == ':') checkLookup(input, false);
    return 0;
}
