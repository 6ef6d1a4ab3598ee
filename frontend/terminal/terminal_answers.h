// The terminal's answers to what the display asks it, taken out of the keyboard bytes whenever
// they come, however late (an SSH link with a long round trip): an answer is never a key.
//
// Each question goes out with the request for the primary device attributes (DA1) behind it, which
// every VT-compatible terminal answers, and answers in order: once that answer is in, so is every
// answer to the questions before it, or the terminal has none. Before the terminal is lent to a
// command or given back at the end, the display waits for the answers still to come (a little
// while, once: a terminal that never answers is not waited for again), so that no late answer
// reaches the command or the shell as typed input.
#pragma once
#include <string>
#include <string_view>

#include "frontend/terminal/side_margins.h"

namespace frontend {

class TerminalAnswers {
public:
    // How long answers still to come are waited for, at most.
    static constexpr int WaitMs = 1000;

    // Appends the question and the request for the device attributes behind it.
    void ask(std::string& out, std::string_view question);
    // Takes every complete answer out of `bytes`: the side margins' (see side_margins.h) and the
    // device attributes'.
    void take(std::string& bytes);
    // True while an answer is still to come from a terminal that has answered, or not yet been
    // found silent.
    bool awaited() const { return outstanding_ > 0 && !silent_; }
    // The terminal let WaitMs pass without its answers: it is not waited for again (what it still
    // sends is taken out all the same).
    void giveUp() { silent_ = true; }

    SideMargins sideMargins() const { return sideMargins_; }

private:
    int outstanding_ = 0;
    bool silent_ = false;
    SideMargins sideMargins_ = SideMargins::Unknown;
};

// The request for the primary device attributes, and whether `bytes` at `at` begin its answer,
// "ESC [ ? Ps ; ... c": the length of the answer, or 0.
inline constexpr const char* DeviceAttributesQuery = "\x1b[c";
size_t deviceAttributesAnswerAt(std::string_view bytes, size_t at);

}  // namespace frontend
