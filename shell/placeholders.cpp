/*
 * Expands placeholders by repeated search and replace, building a fresh copy of the text each time
 * and reporting whether any result passed 255 bytes.
 */
#include "shell/placeholders.h"

#include "shell/shell.h"

bool replaceAll(Text255& text, Text255 pattern, Text255 replacement) {
    bool cut = false;
    Text255 previous;
    // The loop also stops once a pass leaves the text unchanged.
    while (!(text == previous)) {
        if (pattern.empty()) break;
        const size_t at = text.view().find(pattern.view());
        if (at == std::string_view::npos) break;
        previous = text;
        if (text.size() - pattern.size() + replacement.size() > 255) cut = true;
        Text255 result;
        result.assign(text.view().substr(0, at));
        result.append(replacement);
        result.append(text.view().substr(at + static_cast<size_t>(pattern.size())));
        text = result;
    }
    return cut;
}

bool expandPlaceholders(Text255& text) {
    Text255 source = SourceDir;
    // The trailing backslash is dropped, so "[SRC]\FILE" does not get two backslashes.
    if (!source.empty() && source.at(source.size() - 1) == '\\') source.truncate(source.size() - 1);
    Text255 destDrive = DestDir;
    // Only the first two bytes are kept: the drive letter and colon.
    destDrive.truncate(2);
    bool cut = replaceAll(text, "[SRC]", source);
    cut |= replaceAll(text, "[DST]", DestDir);
    cut |= replaceAll(text, "[DST_DRIVE]", destDrive);
    cut |= replaceAll(text, "[SRC_DRIVE]", SourceDrive);
    // This runs until no pair is left, so any run of backslashes ends as one.
    cut |= replaceAll(text, "\\\\", "\\");
    return cut;
}
