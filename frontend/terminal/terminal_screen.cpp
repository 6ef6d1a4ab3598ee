#include "frontend/terminal/terminal_screen.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "frontend/terminal/colour_depth.h"
#include "frontend/terminal/terminal_modes.h"
#include "frontend/terminal/terminfo.h"
#include "frontend/terminal/tty.h"

namespace frontend {

namespace {

constexpr const char* ClearAll = "\x1b[0m\x1b[H\x1b[2J";

void restoreAtExit() {
    // Every ordinary end passes programEnded first; this catches a plain exit() on another path.
    if (!tty::isRaw()) return;
    tty::emergencyRestore();
}

}  // namespace

bool TerminalScreen::open(std::string& error) {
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

void TerminalScreen::flush() {
    if (!out_.empty()) tty::write(out_);
    out_.clear();
}

void TerminalScreen::followTerminal() {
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

void TerminalScreen::paintAnew() {
    out_ += modes::Defaults;
    out_ += ClearAll;
    out_ += CellWriter::Enter;
    writer_.forget();
    messageShown_ = false;
    // A blank of a mode set still held back is written as any picture now, whole.
    modeSetBlank_ = ModeSetBlank::None;
}

void TerminalScreen::repaint() {
    // On text at the terminal's cursor, a key prompt after a command, there is no picture to paint.
    if (owner_ != Owner::Picture) return;
    paintAnew();
    int columns = columns_, rows = rows_;
    if (tty::size(columns, rows)) columns_ = columns, rows_ = rows;
}

void TerminalScreen::present(const pc::ScreenView& screen, bool atRetrace) {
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

TerminalScreen::ModeSetFrame TerminalScreen::modeSetFrame(bool atRetrace) {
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

void TerminalScreen::composeShown(const pc::ScreenView& screen, TerminalPicture& picture) {
    writer_.compose(screen.vga, screen.memory, picture);
    if (shownRows_ == pc::ScreenRows) return;
    const int left = std::clamp(rowLeftOut_, 0, pc::ScreenRows - 1);
    for (int row = left; row + 1 < pc::ScreenRows; ++row)
        std::copy(std::begin(picture.cells[row + 1]), std::end(picture.cells[row + 1]), picture.cells[row]);
    if (picture.cursorRow == left) picture.cursorShown = picture.cursorPlaced = false;
    else if (picture.cursorRow > left) --picture.cursorRow;
}

void TerminalScreen::layPictureAtTopLeft(const pc::ScreenView& screen) {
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

void TerminalScreen::takeForPicture(const pc::ScreenView& screen) {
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

void TerminalScreen::passText(std::string_view bytes) {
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

void TerminalScreen::lend(const pc::ScreenView& screen) {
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

void TerminalScreen::takeBack() {
    tty::enterRaw();
    owner_ = Owner::Foreign;
    // A resize while the command had the terminal signalled the command's process group, the
    // terminal's foreground then, not this program: its size is taken anew.
    tty::noteResize();
    takeBackModes();
}

void TerminalScreen::takeBackModes() {
    if (tty::gone()) return;
    // The cursor stays where the command left it, so that the key prompt follows its output; the
    // terminal is not asked where that is (an answer that came late would be waited for in vain
    // and then read as a key).
    out_ += modes::DefaultsKeepingTheCursor;
    flush();
}

void TerminalScreen::giveBack(const pc::ScreenView& screen) {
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

}  // namespace frontend
