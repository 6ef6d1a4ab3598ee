// What the terminal shows of the picture, and the bytes that bring it up to date: only cells that
// look different from what the terminal shows are written, colour by colour: the colours are set
// once for all the cells they can write (cell_looks.h), which are then written row by row, each
// run of them after the shortest cursor move. Nothing but glyphs in UTF-8 and these escape sequences
// ever goes out: no byte of the picture reaches the terminal as a control byte.
//
// The writer holds all the state this takes: its settings, what the terminal shows, the room its
// renders reuse and the palette's mapping to the terminal's colours (compose). The terminal
// display owns one (and a copy made at a mode set).
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "frontend/terminal/attention.h"
#include "frontend/terminal/cell_looks.h"
#include "frontend/terminal/colour.h"
#include "frontend/terminal/glyph_set.h"
#include "frontend/terminal/key_numbers.h"
#include "frontend/terminal/terminal_picture.h"

namespace frontend {

class CellWriter {
public:
    explicit CellWriter(ColourDepth depth = ColourDepth::Direct) { setDepth(depth); }

    void setDepth(ColourDepth depth) {
        depth_ = depth;
        rules_.brightInFrontOnly = depth_ == ColourDepth::Ansi8 && boldBright_;
    }
    ColourDepth depth() const { return depth_; }
    // With 8 colours, whether the terminal writes bold (terminfo `bold`): the bright colours in
    // front are then written bold (all terminals that have it show them bright or bold).
    void setBoldBright(bool bold) {
        boldBright_ = bold;
        setDepth(depth_);
    }
    // Whether the terminal's glyphs for the half blocks are true halves and that of the full block
    // a solid block (they are look-alikes in a character set without them).
    void setBlockGlyphs(bool halves, bool solidBlock) {
        rules_.halves = halves;
        rules_.solidBlock = solidBlock;
    }
    // The picture the VGA shows, in the colours this writer sends (composePicture), the choice of
    // colours kept from the picture before; the cursor placed where the user's attention is
    // (attention.h), followed from picture to picture.
    void compose(const pc::Vga& vga, const uint8_t* memory, TerminalPicture& out) {
        composePicture(vga, memory, out, depth_, palette_, &attention_.get(), boldBright_);
    }
    // The terminal position (0-based column and row) of the picture's top-left cell.
    void setOrigin(int column, int row);
    // How many of the picture's rows the terminal shows, from the top (25, or 24 in a terminal of
    // 24 rows: the rows below are never written).
    void setShownRows(int rows);
    // The terminal's width, and whether it scrolls between left and right margins: a scroll may
    // only move the picture's own cells, so in a wider terminal without margins the rows a scroll
    // would have moved are written as cells.
    void setTerminalWidth(int columns, bool sideMargins);
    // Whether the writer may use shorter moves than the ANSI cursor moves and CUP: a backspace one
    // column left, horizontal tabs to stops it sets itself every 8 columns from the picture's left
    // edge (tab_stops.h), a move to a column (CHA), and CUP in its shortest form (a row or column
    // of 1 left out). The stops are set by a render after the
    // terminal was forgotten, when they pay (tabStopsPay); the one who gives the terminal back
    // calls giveBackTabStops.
    void setShortMoves(bool use) { shortMoves_ = use; }
    // What the terminal's description lists beyond cursor addressing and the relative moves:
    // a move to a column (CHA), scrolling a region by n rows (SU, SD), hiding the cursor. What it
    // does not list is never sent (all are listed unless told otherwise).
    void setListedMoves(bool columnMove, bool scrollMoves, bool cursorHiding) {
        columnMove_ = columnMove;
        scrollMoves_ = scrollMoves;
        cursorHiding_ = cursorHiding;
    }
    // Appends, when the writer has set its own stops, the bytes that set the standard ones again
    // (the cursor stays on its row; its place is then not known).
    void giveBackTabStops(std::string& out);
    // The terminal's content, colours and cursor are no longer known (it was cleared, resized or
    // written by someone else): the next render writes everything.
    void forget();
    // Appends the bytes that make the terminal show `picture`. `thorough`: for many cells, more
    // time is spent looking for an order of colours that sends less (a millisecond or so; not
    // inside a vertical retrace).
    void render(const TerminalPicture& picture, std::string& out, bool thorough = false);

    // The terminal's autowrap is off while the picture is shown (so the last column never wraps).
    static constexpr const char* Enter = "\x1b[?7l";

private:
    // The ways from one cell to another: an absolute position; from a known row, down by line
    // feeds (or up and down by sequences), then along the row from a known column, from the
    // row's start after a carriage return, or straight to the column.
    enum class Route : uint8_t { Stay, Absolute, Along, FromStart, ToColumn };
    struct Move {
        Route route = Route::Stay;
        size_t bytes = 0;
    };
    // A move along a row: `tabs` horizontal tabs first, then forward or back to the column.
    struct RowMove {
        size_t bytes = 0;
        int tabs = 0;
    };
    RowMove planAlongRow(int from, int to) const;
    void moveAlongRow(int from, int to, std::string& out);
    size_t stepBytes(int distance) const;
    // An absolute move to a terminal position.
    size_t absoluteBytes(int column, int row) const;
    void appendAbsolute(std::string& out, int column, int row) const;
    // The cheapest move from the cursor to a cell (picture coordinates).
    Move planMove(int column, int row) const;
    void moveTo(int column, int row, std::string& out);
    // When the rows of the picture are those the terminal shows, moved up or down by whole rows
    // (a scrolling view above a fixed status row), lets the terminal move them: a scroll region
    // (with side margins when the picture is narrower than the terminal), a scroll, the region
    // reset; the rows that come in are left to the cell diff.
    void scrollToMatch(const TerminalPicture& picture, std::string& out);
    void setColours(const TerminalCell& cell, std::string& out);
    void setPen(const Pen& pen, std::string& out);
    // A pass: its pen, the cells it writes and the runs they lie in.
    struct Pass {
        Pen pen;
        int cells = 0;
        int runs = 0;
    };
    // The picture a render writes, with the look of each cell it writes (by row * 80 + column;
    // the others are left unset) and the numbers of their pens and colours.
    // Room a render reuses, so that once grown it allocates nothing: the cells it writes, row by
    // row (row * 80 + column), the numbers of its pens and colours, where the cells of each number
    // start in listCells_, and the pens and colours in the order their first cells come (choosePen).
    struct RenderRoom {
        std::vector<uint16_t> cells;
        KeyNumbers numbers;
        std::vector<uint32_t> listStart;
        std::vector<uint32_t> pensSeen, coloursSeen;
    };
    // The room is not the terminal's state: it is made at the first render, a copy of the writer
    // (an order a thorough render tries, which works in the room of its render through the Scene)
    // starts without one, and a writer given another's state keeps its own.
    class Room {
    public:
        Room() = default;
        Room(const Room&) {}
        Room& operator=(const Room&) { return *this; }
        RenderRoom& get() {
            if (!room_) room_ = std::make_unique<RenderRoom>();
            return *room_;
        }

    private:
        std::unique_ptr<RenderRoom> room_;
    };
    // The user's attention followed from picture to picture: like the room, not part of a copy.
    class Kept {
    public:
        Kept() = default;
        Kept(const Kept&) {}
        Kept& operator=(const Kept&) { return *this; }
        Attention& get() {
            if (!attention_) attention_ = std::make_unique<Attention>();
            return *attention_;
        }

    private:
        std::unique_ptr<Attention> attention_;
    };
    struct Scene {
        Scene(const TerminalPicture& p, RenderRoom& r) : picture(p), room(r), numbers(r.numbers) {}
        const TerminalPicture& picture;
        RenderRoom& room;
        KeyNumbers& numbers;
        CellLook looks[pc::ScreenRows * pc::ScreenColumns];
    };
    static constexpr int ThoroughFrom = 500;  // cells to write
    // The pen for the next pass: the one that can write the most of the cells still to write.
    Pass choosePen(const Scene& scene);
    bool writesAny(PenKey pen, const Scene& scene) const;
    // Whether setting the picture's tab stops (some 60 bytes) pays: where a cell and its right
    // neighbour need pens of their own, the passes skip cells, and a tab saves 2 to 4 bytes over
    // a move. Text on one background has few such places; the desktop's backdrop has hundreds.
    static constexpr int TabStopsPayFrom = 32;
    // `cells`: those to write, row by row (row * 80 + column).
    bool tabStopsPay(const Scene& scene, const std::vector<uint16_t>& cells) const;
    // Writes the `remaining` cells to write, pass by pass: first with the pens of `order`, then as
    // choosePen picks; the passes made go to `passes`.
    // Whether pass `a`'s cells lie in more runs for their number than those of pass `b` before it:
    // a thorough render then tries `a` one place earlier.
    static bool scattered(const Pass& a, const Pass& b) {
        return static_cast<long>(a.runs) * b.cells > static_cast<long>(b.runs) * a.cells;
    }
    void paint(const Scene& scene, int remaining, const std::vector<Pen>& order, std::vector<Pass>& passes,
               std::string& out);
    void paintThoroughly(const Scene& scene, int remaining, std::string& out);
    // Whether a cell of one colour that this pen can write is better left to the pass of a
    // neighbour on its row that this pen cannot write: that pass writes it on its way.
    bool leftToNeighbour(const Scene& scene, int row, int column, PenKey pen) const;
    // One pass: every cell still to write that the pen can write, row by row; the number written.
    int paintWith(const Pen& pen, const Scene& scene, std::string& out);
    // A cell of the scene is written: the counts of its pens and colour, and of the runs of its
    // right neighbour, follow.
    void markWritten(const Scene& scene, int index);
    bool todoAt(uint16_t index) const { return todo_[index / pc::ScreenColumns][index % pc::ScreenColumns]; }
    // Writes one glyph; `stopGap`: a blank in a cell that a later pass writes.
    void write(int column, int row, int character, const Pen& pen, const TerminalPicture& picture, bool stopGap,
               std::string& out);
    // What this pen writes over a cell it passes on its row: the cell as it is, a blank for a
    // cell a later pass writes, or -1 when it cannot be written over.
    int fillFor(const TerminalPicture& picture, int column, int row, const Pen& pen) const;

    ColourDepth depth_;
    bool boldBright_ = true;
    LookRules rules_;
    int originColumn_ = 0;
    int originRow_ = 0;
    int terminalColumns_ = pc::ScreenColumns;
    int shownRows_ = pc::ScreenRows;
    bool sideMargins_ = false;
    bool shortMoves_ = false;
    bool columnMove_ = true;
    bool scrollMoves_ = true;
    bool cursorHiding_ = true;
    bool tabStopsSet_ = false;      // the terminal has the picture's stops (tab_stops.h)
    bool tabStopsChanged_ = false;  // the writer changed the terminal's stops and has not given them back
    TerminalPicture shown_;
    bool shownKnown_ = false;
    bool rowKnown_[pc::ScreenRows] = {};  // false: the row's cells are written whatever they are
    bool todo_[pc::ScreenRows][pc::ScreenColumns] = {};  // cells this render has still to write
    // By the numbers of the render's pens and colours (Scene): the cells still to write each
    // pen or colour can write, those of them that start a run (their left neighbour is not one
    // the pen writes in this pass), and the list of its cells that may be still to write, in
    // order (those written may linger): listCells_ from firstLeft_ up to listEnd_.
    std::vector<int> cells_;
    std::vector<int> runs_;
    std::vector<uint16_t> listCells_;
    std::vector<uint32_t> firstLeft_;
    std::vector<uint32_t> listEnd_;
    // The terminal's state as the bytes written so far left it.
    bool coloursKnown_ = false;
    TerminalCell colours_;  // the colours and blink the terminal writes with (not the character)
    int cursorColumn_ = -1;  // picture coordinates; -1 when not known (the row may still be known)
    int cursorRow_ = -1;
    int cursorVisible_ = -1;  // -1 not known, 0 hidden, 1 shown
    Room room_;
    PaletteMemo palette_;
    Kept attention_;
};

// Appends the SGR that takes the terminal's colours and blink from those of `known` (nothing known
// when null: everything is set from a reset) to those of `cell`; nothing when they are the same.
// `Out`: a std::string, or a ByteCount for the length alone (cellColoursBytes).
template <class Out>
void appendCellColours(Out& out, const TerminalCell& cell, const TerminalCell* known, ColourDepth depth);
// The number of bytes appendCellColours appends.
size_t cellColoursBytes(const TerminalCell& cell, const TerminalCell* known, ColourDepth depth);
// Appends "ESC [ row ; column H" for a 0-based terminal position.
void appendCursorMove(std::string& out, int column, int row);

}  // namespace frontend
