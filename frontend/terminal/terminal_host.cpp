#include "frontend/terminal/terminal_host.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "frontend/terminal/colour_depth.h"
#include "frontend/terminal/key_decoder.h"
#include "frontend/terminal/terminal_modes.h"
#include "frontend/terminal/terminfo.h"
#include "frontend/terminal/tty.h"
#include "pc/host/views.h"
#include "pc/process/program_end.h"
#include "pc/process/signals.h"

namespace frontend {

namespace {

constexpr const char* ClearAll = "\x1b[0m\x1b[H\x1b[2J";

void restoreAtExit() {
    // Every ordinary end passes programEnded first; this catches a plain exit() on another path.
    if (!tty::isRaw()) return;
    tty::emergencyRestore();
}

}  // namespace

bool TerminalHost::configure(std::string& error) {
    terminfo::Description description;
    if (!tty::open(error) || !terminfo::describe(tty::outputDescriptor(), description, error)) return false;
    writer_.setDepth(colourDepthOf(std::getenv("COLORTERM"), std::getenv("NO_COLOR"), description.colours));
    writer_.setBoldBright(description.bold);
    chooseGlyphSet({description.lineDrawing, description.lineDrawingOn, description.lineDrawingOff, description.lineDrawingEnable});
    writer_.setBlockGlyphs(halfBlocksShown(), solidBlockShown());
    writer_.setShortMoves(true);
    writer_.setListedMoves(description.columnMove, description.scrollMoves, description.cursorHiding);
    tty::enterRaw();
    std::atexit(restoreAtExit);
    if (!tty::size(columns_, rows_)) columns_ = 80, rows_ = 25;
    return true;
}

void TerminalHost::flush() {
    if (!out_.empty()) tty::write(out_);
    out_.clear();
}

void TerminalHost::followTerminal() {
    if (tty::takeContinued() && (owner_ == Owner::Picture || owner_ == Owner::Foreign)) {
        // Back from a stop: raw mode again; the picture is painted anew (the shell wrote meanwhile,
        // and may have left any mode set), at the size the terminal has now.
        tty::enterRaw();
        if (owner_ == Owner::Picture) paintAnew();
        int columns = columns_, rows = rows_;
        if (tty::size(columns, rows)) columns_ = columns, rows_ = rows;
    }
    const bool changed = tty::takeResize();
    if (!changed && owner_ != Owner::Picture) return;
    if (changed) {
        int columns = columns_, rows = rows_;
        if (tty::size(columns, rows)) columns_ = columns, rows_ = rows;
        if (owner_ == Owner::Picture) {
            // The terminal may have moved or reflowed what it showed: start from a clear screen.
            out_ += ClearAll;
            writer_.forget();
            messageShown_ = false;
        }
    }
    // A terminal of one row less shows the picture without one row; a larger one shows it centred.
    fits_ = columns_ >= pc::ScreenColumns && rows_ >= pc::ScreenRows - 1;
    shownRows_ = rows_ >= pc::ScreenRows ? pc::ScreenRows : pc::ScreenRows - 1;
    writer_.setShownRows(shownRows_);
    if (fits_) writer_.setOrigin((columns_ - pc::ScreenColumns) / 2, (rows_ - shownRows_) / 2);
    // Wider than the picture: scrolling needs side margins; the terminal is asked once whether it
    // has them, and until it says so the writer does without.
    if (owner_ == Owner::Picture && columns_ > pc::ScreenColumns && !sideMarginsAsked_) {
        answers_.ask(out_, SideMarginQuery);
        sideMarginsAsked_ = true;
    }
    writer_.setTerminalWidth(columns_, answers_.sideMargins() == SideMargins::Supported);
}

void TerminalHost::paintAnew() {
    out_ += modes::Defaults;
    out_ += ClearAll;
    out_ += CellWriter::Enter;
    writer_.forget();
    messageShown_ = false;
    // A blank of a mode set still held back is written as any picture now, whole.
    modeSetBlank_ = ModeSetBlank::None;
}

void TerminalHost::present(const pc::ScreenView& screen, bool atRetrace) {
    if (owner_ != Owner::Picture || tty::gone()) return;
    followTerminal();
    if (!fits_) {
        if (!messageShown_) {
            std::string message = "Terminal too small: 80x24 needed, " + std::to_string(columns_) + "x" +
                                  std::to_string(rows_) + " given";
            if (message.size() > static_cast<size_t>(columns_)) message.resize(static_cast<size_t>(columns_));
            out_ += ClearAll;
            out_ += "\x1b[?25l";
            out_ += message;
            messageShown_ = true;
            writer_.forget();
        }
        flush();
        return;
    }
    composeShown(screen, picture_);
    switch (modeSetFrame(atRetrace)) {
    case ModeSetFrame::Hold: return;
    case ModeSetFrame::Sent: flush(); return;
    case ModeSetFrame::None: break;
    }
    // Inside a retrace the program may be waiting in it: no time for a thorough search there.
    writer_.render(picture_, out_, !atRetrace);
    flush();
}

TerminalHost::ModeSetFrame TerminalHost::modeSetFrame(bool atRetrace) {
    if (modeSetBlank_ == ModeSetBlank::None) return ModeSetFrame::None;
    const bool samePlace = modeSetColumns_ == columns_ && modeSetRows_ == rows_;
    const bool samePicture = std::memcmp(picture_.cells, modeSetPicture_.cells, sizeof picture_.cells) == 0 &&
                             picture_.cursorShown == modeSetPicture_.cursorShown &&
                             (!picture_.cursorShown || (picture_.cursorColumn == modeSetPicture_.cursorColumn &&
                                                        picture_.cursorRow == modeSetPicture_.cursorRow));
    if (samePlace && samePicture && atRetrace && modeSetBlank_ == ModeSetBlank::Ready) {
        // The first retrace after the mode set: a program that draws at once has its picture
        // out at the next one, and this blank screen never goes out.
        modeSetBlank_ = ModeSetBlank::Held;
        return ModeSetFrame::Hold;
    }
    modeSetBlank_ = ModeSetBlank::None;
    if (!samePlace || !samePicture) {
        // The blank's bytes never went out: the writer knows nothing of the terminal again, as
        // after the mode set's clear.
        writer_.forget();
        return ModeSetFrame::None;
    }
    out_ += modeSetBytes_;
    return ModeSetFrame::Sent;
}

void TerminalHost::composeShown(const pc::ScreenView& screen, TerminalPicture& picture) {
    writer_.compose(screen.vga, screen.memory, picture);
    if (shownRows_ == pc::ScreenRows) return;
    const int left = std::clamp(rowLeftOut_, 0, pc::ScreenRows - 1);
    for (int row = left; row + 1 < pc::ScreenRows; ++row)
        std::copy(std::begin(picture.cells[row + 1]), std::end(picture.cells[row + 1]), picture.cells[row]);
    if (picture.cursorRow == left) picture.cursorShown = picture.cursorPlaced = false;
    else if (picture.cursorRow > left) --picture.cursorRow;
}

void TerminalHost::layPictureAtTopLeft(const pc::ScreenView& screen) {
    writer_.compose(screen.vga, screen.memory, picture_);
    const int rows = std::min(rows_, static_cast<int>(pc::ScreenRows));
    const int columns = std::min(columns_, static_cast<int>(pc::ScreenColumns));
    out_ += ClearAll;
    for (int row = 0; row < rows; ++row) {
        int used = 0;
        for (int column = 0; column < columns; ++column)
            if (!isEmptyCell(picture_.cells[row][column])) used = column + 1;
        if (used == 0) continue;
        appendCursorMove(out_, 0, row);
        const TerminalCell* previous = nullptr;
        for (int column = 0; column < used; ++column) {
            const TerminalCell& cell = picture_.cells[row][column];
            appendCellColours(out_, cell, previous, writer_.depth());
            appendGlyph(out_, cell.character);
            previous = &cell;
        }
        out_ += "\x1b[0m";
    }
    // The terminal's own tab stops back, before the cursor goes to its place.
    writer_.giveBackTabStops(out_);
    const int cursorRow = std::min(static_cast<int>(screen.cursorRow()), rows - 1);
    const int cursorColumn = std::min(static_cast<int>(screen.cursorColumn()), columns - 1);
    appendCursorMove(out_, std::max(cursorColumn, 0), std::max(cursorRow, 0));
    writer_.forget();
}

void TerminalHost::frameDone(const pc::ScreenView& screen, pc::InputView&) {
    // A terminal that has not yet taken the frames before is not given another to pile up: the
    // picture of a later frame goes out once it has (the writer sends what changed since).
    if (owner_ == Owner::Picture && !tty::drained()) return;
    present(screen, true);
}

void TerminalHost::readKeys(pc::InputView& input) {
    // Everything typed is taken from the terminal at once and decoded: a key finds the keyboard
    // buffer full or not now, as on a PC, and a Ctrl-C acts at once, ahead of the keys before it.
    char buffer[512];
    while (const size_t n = tty::readAvailable(buffer, sizeof buffer)) {
        pending_.append(buffer, n);
        // The terminal's answers come among the key bytes: taken out first.
        answers_.take(pending_);
        deliverKeys(input);
        // An Esc that came last in its read, on its own: whatever comes in a later read is a key of
        // its own, not this one with Alt.
        escAlone_ = pending_ == "\x1b";
    }
    deliverKeys(input);
}

void TerminalHost::deliverKeys(pc::InputView& input) {
    while (!pending_.empty()) {
        const auto now = std::chrono::steady_clock::now();
        const bool noMoreComing =
            waitingForRest_ && now - pendingSince_ >= std::chrono::milliseconds(LoneEscDelayMs);
        // What follows an Esc that came on its own is another key, unless it goes on a sequence
        // (a terminal's write of one cut in two: a key's, or an answer's).
        const bool loneEsc = escAlone_ && pending_.size() > 1 &&
                             std::string_view("[O]P_^").find(pending_[1]) == std::string_view::npos;
        const DecodedKey decoded = decodeKey(loneEsc ? std::string_view("\x1b") : std::string_view(pending_), noMoreComing || loneEsc);
        if (decoded.kind == DecodedKey::NeedMore) {
            if (!waitingForRest_) {
                waitingForRest_ = true;
                pendingSince_ = now;
            }
            return;
        }
        waitingForRest_ = false;
        escAlone_ = false;
        pending_.erase(0, decoded.consumed);
        switch (decoded.kind) {
        case DecodedKey::Keystroke:
            // A key typed while the terminal is too small for the picture is dropped: nothing may
            // happen that the user cannot see.
            if (owner_ == Owner::Picture && !fits_) break;
            // A key typed while the buffer is full is lost, as the BIOS loses it.
            input.keyboard.push(decoded.keystroke);
            idleFrame_ = -1;
            break;
        case DecodedKey::Interrupt:
            input.program.requestBreak(128 + SIGINT, SIGINT);  // Ctrl-C, as DOS passes it to the break handler
            idleFrame_ = -1;
            break;
        case DecodedKey::Suspend:
            flush();
            pc::suspendProcess(true);
            idleFrame_ = -1;
            break;
        case DecodedKey::Repaint:
            // Ctrl-L, as in every full-screen program: the whole screen anew, in the size the
            // terminal has. The program never sees the key. (On text at the terminal's cursor,
            // a key prompt after a command, there is no picture to paint.)
            if (owner_ == Owner::Picture) {
                paintAnew();
                int columns = columns_, rows = rows_;
                if (tty::size(columns, rows)) columns_ = columns, rows_ = rows;
            }
            idleFrame_ = -1;
            break;
        default: break;
        }
    }
}

void TerminalHost::pollInput(pc::InputView& input) {
    if (owner_ == Owner::Child || owner_ == Owner::Ended) return;
    // Keys first: those typed before a resize are taken as the terminal was when they were typed
    // (dropped while it was too small).
    readKeys(input);
    followTerminal();
    // The terminal went away: nothing can ever be typed again; end quietly.
    if (tty::gone()) input.program.requestStop(128 + SIGHUP, SIGHUP);
}

void TerminalHost::waitForInput(const pc::ScreenView& screen, pc::InputView& input, int timeoutMs) {
    pollInput(input);
    if (!input.keyboard.empty() || tty::gone()) return;
    present(screen);
    flush();
    // While the program waits for a key, the screen can change only through the latches of the
    // next frame or two (a start address or panning written just before the wait). Once two frames
    // have passed, nothing changes until a key or a signal comes: block without a time limit, so an
    // idle program costs no processor time.
    if (idleFrame_ < 0) idleFrame_ = static_cast<int64_t>(screen.frame());
    int timeout = timeoutMs;
    if (static_cast<int64_t>(screen.frame()) >= idleFrame_ + 2) timeout = -1;
    if (waitingForRest_) {
        const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::steady_clock::now() - pendingSince_)
                                .count();
        const int rest = std::max(0, LoneEscDelayMs - static_cast<int>(waited)) + 1;
        timeout = timeout < 0 ? rest : std::min(timeout, rest);
    }
    tty::wait(timeout);
    pollInput(input);
}

void TerminalHost::videoModeSet(const pc::ScreenView& screen) {
    if (owner_ == Owner::Child || owner_ == Owner::Ended) return;
    owner_ = Owner::Picture;
    tty::setPictureShown(true);
    // Whatever modes a program before or a command left set, the picture is drawn in the
    // terminal's own.
    out_ += modes::Defaults;
    out_ += ClearAll;
    out_ += CellWriter::Enter;
    writer_.forget();
    messageShown_ = false;
    // The screen the mode set leaves is blank and is usually drawn on at once: the picture goes
    // out at the next frame or wait, not this blank one before it. Its bytes are made ready now,
    // outside any retrace, for a program that shows the blank screen for longer: a whole screen
    // written inside the 63.6 µs of a retrace could make it miss the retrace. The writer itself
    // makes them (no copy of it is kept): it forgets them again when they are not sent.
    followTerminal();  // the writer's origin in the terminal as it is now
    composeShown(screen, modeSetPicture_);
    modeSetBytes_.clear();
    writer_.render(modeSetPicture_, modeSetBytes_);
    modeSetColumns_ = columns_;
    modeSetRows_ = rows_;
    modeSetBlank_ = ModeSetBlank::Ready;
}

void TerminalHost::consoleOutput(const pc::ScreenView&, std::string_view bytes) {
    // On the picture the console's text is seen through video memory.
    if (owner_ != Owner::Foreign || tty::gone()) return;
    for (char c : bytes) {
        const auto byte = static_cast<uint8_t>(c);
        switch (byte) {
        case 0x0D: out_ += '\r'; break;
        case 0x0A: out_ += '\n'; break;
        case 0x08: out_ += '\b'; break;
        case 0x07: break;
        default: appendGlyph(out_, byte);
        }
    }
    flush();
}

bool TerminalHost::consoleOnStandardError() const {
    struct stat error {};
    struct stat drawn {};
    return fstat(STDERR_FILENO, &error) == 0 && fstat(tty::outputDescriptor(), &drawn) == 0 &&
           S_ISCHR(error.st_mode) && error.st_rdev == drawn.st_rdev;
}

void TerminalHost::consoleFlush(const pc::ScreenView& screen) {
    present(screen);
    flush();
}

int TerminalHost::childTerminal() const { return tty::outputDescriptor(); }

void TerminalHost::childStarting(const pc::ScreenView& screen) {
    awaitAnswers();
    if (owner_ == Owner::Picture && !tty::gone()) {
        present(screen);
        layPictureAtTopLeft(screen);
    }
    if (owner_ == Owner::Picture || owner_ == Owner::Foreign) {
        out_ += tty::GiveBackBytes;
        flush();
    }
    tty::setPictureShown(false);
    tty::leaveRaw();
    owner_ = Owner::Child;
}

void TerminalHost::childEnded(const pc::ScreenView&) {
    if (owner_ != Owner::Child) return;
    tty::enterRaw();
    owner_ = Owner::Foreign;
    idleFrame_ = -1;
    // A resize while the command had the terminal signalled the command's process group, the
    // terminal's foreground then, not this program: its size is taken anew.
    tty::noteResize();
    takeBackModes();
}

void TerminalHost::takeBackModes() {
    if (tty::gone()) return;
    // The cursor stays where the command left it, so that the key prompt follows its output; the
    // terminal is not asked where that is (an answer that came late would be waited for in vain
    // and then read as a key).
    out_ += modes::DefaultsKeepingTheCursor;
    flush();
}

void TerminalHost::awaitAnswers() {
    if (!answers_.awaited() || tty::gone()) return;
    flush();
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(TerminalAnswers::WaitMs);
    char buffer[512];
    while (answers_.awaited() && !tty::gone()) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now()).count();
        if (left <= 0) {
            answers_.giveUp();
            break;
        }
        tty::wait(static_cast<int>(left) + 1);
        while (const size_t n = tty::readAvailable(buffer, sizeof buffer)) {
            pending_.append(buffer, n);
            answers_.take(pending_);
        }
    }
}

void TerminalHost::programEnded(const pc::ScreenView& screen, pc::InputView&, int) {
    if (owner_ == Owner::Ended) return;
    if (owner_ != Owner::Child) awaitAnswers();
    if (!tty::gone()) {
        if (owner_ == Owner::Picture) {
            present(screen);
            // The terminal's defaults for the shell, before the last picture goes where the shell
            // goes on (setting them back puts the cursor home).
            out_ += modes::Defaults;
            layPictureAtTopLeft(screen);
        }
        if (owner_ != Owner::Child) out_ += tty::GiveBackBytes;
        flush();
    } else if (owner_ != Owner::Child) {
        // Hung up: nothing of the picture is written any more, but a terminal that is still there
        // gets its colours, cursor and autowrap back.
        tty::emergencyRestore();
    }
    tty::setPictureShown(false);
    tty::leaveRaw();
    owner_ = Owner::Ended;
}

void TerminalHost::emergencyRestore() { tty::emergencyRestore(); }
void TerminalHost::stopSignalled(int signo) { tty::stopSignalled(signo); }
void TerminalHost::resized() { tty::noteResize(); }
void TerminalHost::suspending() { tty::suspend(); }
void TerminalHost::continued() { tty::noteContinued(); }

}  // namespace frontend
