// Placeholder expansion. Input: one byte for the drive letter, one for the length of the
// directory names, those names (any bytes), then the text. SourceDir is the drive, a colon, a
// backslash and the names with a closing backslash, as the program's own directory always looks;
// SourceDrive its first two bytes; DestDir empty, as it stays for the whole run.
//
// Invariants: the result is the one the expansion's steps give when carried out on plain host
// strings (every occurrence, each search from the first byte, the 255-byte cut, the stop when a
// replacement changes nothing), the cut is reported exactly when one happened; no run of two
// backslashes is left; "[SRC_DRIVE]" and "[DST_DRIVE]" never stay; a result without "[" comes
// back unchanged when expanded again.
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "shell/placeholders.h"
#include "shell/shell.h"

namespace {

// One replacement step carried out on a host string; true when a result was cut at 255.
bool replaceEverywhere(std::string& text, const std::string& pattern, const std::string& replacement) {
    bool cut = false;
    std::string previous;
    int rounds = 0;
    while (text != previous) {
        const size_t at = pattern.empty() ? std::string::npos : text.find(pattern);
        if (at == std::string::npos) break;
        previous = text;
        text.replace(at, pattern.size(), replacement);
        if (text.size() > 255) {
            text.resize(255);
            cut = true;
        }
        // Each round either shortens the text, keeps it at 255 or grows it toward 255; a text that
        // neither settles nor ends would be a finding of its own.
        FUZZ_CHECK(++rounds < 100000, text);
    }
    return cut;
}

bool expandOnHost(std::string& text) {
    std::string source(SourceDir.view());
    if (!source.empty() && source.back() == '\\') source.pop_back();
    const std::string dest(DestDir.view());
    bool cut = replaceEverywhere(text, "[SRC]", source);
    cut |= replaceEverywhere(text, "[DST]", dest);
    cut |= replaceEverywhere(text, "[DST_DRIVE]", dest.substr(0, 2));
    cut |= replaceEverywhere(text, "[SRC_DRIVE]", std::string(SourceDrive.view()));
    cut |= replaceEverywhere(text, "\\\\", "\\");
    return cut;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const size_t names = data[1] < size - 2 ? data[1] : size - 2;
    std::string directory{static_cast<char>('A' + data[0] % 26), ':', '\\'};
    directory.append(reinterpret_cast<const char*>(data + 2), names);
    if (names > 0) directory += '\\';
    SourceDir = std::string_view(directory);
    SourceDrive = SourceDir;
    DestDir.clear();
    const std::string input(reinterpret_cast<const char*>(data + 2 + names), size - 2 - names);

    Text255 text = std::string_view(input);
    const bool cut = expandPlaceholders(text);
    std::string expected = input.substr(0, 255);
    const bool expectedCut = expandOnHost(expected);
    const std::string detail = "SourceDir " + directory + " text " + input + " -> " + std::string(text.view());
    FUZZ_CHECK(text.size() <= 255, detail);
    FUZZ_CHECK(text.view() == expected, detail + " expected " + expected);
    FUZZ_CHECK(cut == expectedCut, detail);

    const std::string_view result = text.view();
    FUZZ_CHECK(result.find("\\\\") == std::string_view::npos, detail);
    FUZZ_CHECK(result.find("[SRC_DRIVE]") == std::string_view::npos, detail);
    FUZZ_CHECK(result.find("[DST_DRIVE]") == std::string_view::npos, detail);
    if (result.find('[') == std::string_view::npos) {
        Text255 again = text;
        FUZZ_CHECK(!expandPlaceholders(again) && again == text, detail);
    }
    return 0;
}
