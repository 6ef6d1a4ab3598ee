#include "programs/pellidor/check/shell_words.h"

#include "pc/code_page/code_page.h"
#include "pc/dos/command_line.h"
#include "pc/dos/lookup.h"
#include "pc/host/this_machine.h"

namespace check {

namespace {

enum class Quoting { None, Single, Double };

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool isOperator(char c) { return std::string_view(";&|<>()").find(c) != std::string_view::npos; }
// Inside double quotes a backslash takes only these with it; before any other byte it stays.
bool escapedInDoubleQuotes(char c) { return std::string_view("$`\"\\\n").find(c) != std::string_view::npos; }
// Outside quotes these begin a variable, a command or a pattern.
bool expandsUnquoted(char c) { return std::string_view("$`*?[").find(c) != std::string_view::npos; }

// Reads a command one byte after another in the order the command runner reads it, so that a
// DOS path is found exactly where the runner finds one (in any quoting).
class Reader {
public:
    explicit Reader(std::string_view command) : command_(command) {}

    std::vector<ShellWord> words() {
        while (at_ < command_.size()) step();
        finishWord();
        return std::move(words_);
    }

private:
    void step() {
        if (const size_t end = pc::dosPathEndAt(pc::thisDos(), command_, at_); end != 0) {
            takePath(command_.substr(at_, end - at_));
            at_ = end;
            return;
        }
        const char c = command_[at_];
        if (quoting_ == Quoting::Single) {
            if (c == '\'') quoting_ = Quoting::None;
            else append(c);
            ++at_;
            return;
        }
        if (c == '\\' && at_ + 1 < command_.size()) {
            takeEscaped(command_[at_ + 1]);
            at_ += 2;
            return;
        }
        if (quoting_ == Quoting::Double) {
            if (c == '"') quoting_ = Quoting::None;
            else takeExpandable(c, c == '$' || c == '`');
            ++at_;
            return;
        }
        takeUnquoted(c);
    }

    void takeUnquoted(char c) {
        if (isBlank(c) || isOperator(c)) {
            finishWord();
            noteOperator(c);
            ++at_;
            return;
        }
        if (c == '#' && !inWord_) {
            // A comment, to the end of the line.
            const size_t end = command_.find('\n', at_);
            at_ = end == std::string_view::npos ? command_.size() : end;
            return;
        }
        startWord();
        if (c == '\'') quoting_ = Quoting::Single;
        else if (c == '"') quoting_ = Quoting::Double;
        else takeExpandable(c, expandsUnquoted(c) || (c == '~' && word_.host.empty()));
        ++at_;
    }

    // What a backslash takes with it: the next byte as it is (a line end: nothing, the line goes
    // on); inside double quotes only the few bytes it may escape, else both stay.
    void takeEscaped(char next) {
        startWord();
        if (quoting_ == Quoting::Double && !escapedInDoubleQuotes(next)) append('\\');
        if (next != '\n') append(next);
    }

    void takeExpandable(char c, bool expands) {
        startWord();
        if (expands) word_.expansions.push_back(word_.host.size());
        append(c);
    }

    // The runner gives the shell the path's host path as one quoted word, inside the word the
    // command is writing.
    void takePath(std::string_view path) {
        startWord();
        word_.paths.push_back({std::string(path), word_.host.size(), word_.dos.size()});
        word_.host += pc::lookUpHost(pc::thisDos(), path).path;
        word_.dos += path;
    }

    void append(char c) {
        word_.host += pc::hostTextOf(std::string_view(&c, 1));
        word_.dos += c;
    }

    // A ">", ">>" or ">|" makes the next word a file the shell writes; ">&" a stream it copies.
    void noteOperator(char c) {
        if (c == '>') output_ = true;
        else if (c == '&' || (c != '|' && !isBlank(c))) output_ = false;
    }

    void startWord() {
        if (inWord_) return;
        inWord_ = true;
        word_.outputTarget = output_;
        output_ = false;
    }

    void finishWord() {
        if (!inWord_) return;
        words_.push_back(std::move(word_));
        word_ = ShellWord{};
        inWord_ = false;
    }

    std::string_view command_;
    size_t at_ = 0;
    Quoting quoting_ = Quoting::None;
    bool inWord_ = false;
    bool output_ = false;
    ShellWord word_;
    std::vector<ShellWord> words_;
};

}  // namespace

bool ShellWord::expandsFrom(size_t at) const {
    for (size_t expansion : expansions)
        if (expansion >= at) return true;
    return false;
}

std::vector<ShellWord> shellWords(std::string_view command) { return Reader(command).words(); }

}  // namespace check
