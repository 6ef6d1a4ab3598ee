/*
 * Takes answers out of the keyboard bytes: side-margin answers first, then each device-attributes
 * answer, which counts off one question asked.
 */
#include "frontend/terminal/terminal_answers.h"

namespace frontend {

size_t deviceAttributesAnswerAt(std::string_view bytes, size_t at) {
    // Only digits and semicolons may come before the final 'c'. An answer cut off at the end of
    // the bytes gives 0 and stays for a later read.
    if (bytes.compare(at, 3, "\x1b[?") != 0) return 0;
    for (size_t end = at + 3; end < bytes.size(); ++end) {
        const char c = bytes[end];
        if (c == 'c') return end + 1 - at;
        if ((c < '0' || c > '9') && c != ';') return 0;
    }
    return 0;
}

void TerminalAnswers::ask(std::string& out, std::string_view question) {
    out += question;
    out += DeviceAttributesQuery;
    ++outstanding_;
}

void TerminalAnswers::take(std::string& bytes) {
    SideMargins margins = sideMargins_;
    while (takeSideMarginAnswer(bytes, margins)) sideMargins_ = margins;
    for (size_t at = bytes.find("\x1b[?"); at != std::string::npos; at = bytes.find("\x1b[?", at)) {
        const size_t length = deviceAttributesAnswerAt(bytes, at);
        if (length == 0) {
            // `at` is not moved after an erase, so the search goes on with the bytes that followed
            // the answer.
            ++at;
            continue;
        }
        bytes.erase(at, length);
        if (outstanding_ > 0) --outstanding_;
        // Whatever was asked before has been answered, or has no answer: the margins are known.
        if (outstanding_ == 0 && sideMargins_ == SideMargins::Unknown) sideMargins_ = SideMargins::Unsupported;
    }
}

}  // namespace frontend
