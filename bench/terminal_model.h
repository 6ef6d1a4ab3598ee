// A model of the cheapest writer: an offline search, with no limit of time, for the fewest bytes
// that bring an 80 x 25 terminal from one picture to another (or from nothing known), over a
// model of what a writer may do. Its result is the fewest bytes it found: a figure to set the
// terminal writer against, above the floor of terminal_floor.h (which no writer can reach).
//
// What the model's writer may do:
// - cursor moves at their exact length in bytes, the cheapest of: CUP "ESC [ r ; c H" in its
//   shortest form; down by line feeds (raw mode: a line feed only goes down), CUD, up by CUU, to a
//   row by VPA "ESC [ r d", keeping the column; along a row by CUF and CUB with counts, backspaces,
//   a carriage return, CHA "ESC [ c G", horizontal tabs, CHT "ESC [ n I" and CBT "ESC [ n Z", to tab
//   stops every 8 columns (8 to 72; set first with "ESC [ 3 g", one CUP, and "ESC [ 8 C ESC H" for
//   each further stop, 59 bytes, counted; the search is also run without them);
// - colours: SGR with only the parameters that change, at their length in the depth (the first
//   from "ESC [ 0 ..."), as the terminal writer's appendCellColours writes them;
// - glyphs: each cell in any form the terminal writer may send for it (cell_looks.h, characterFor):
//   a half block either way up; a blank as a space under any pen with its colour as background, a
//   full block as a full block under any pen with its colour as foreground (never one for the
//   other, as the writer keeps them);
// - the order: the picture is written pen by pen (a pass per pen, top to bottom); within a pass,
//   each row by an exact dynamic programme over where to write and where to move: between two
//   cells it writes, the pass either moves or writes every cell between: a cell already right as
//   it is (rewritten, same look), a cell this pen can write (written, done), or a cell a later pass
//   writes (a blank, to be written over later). A cell that several pens can write is written by
//   whichever pass the programme finds cheapest, as long as a later pass can still write it.
//   The passes may end in a sweep (the mark Sweep in the order, the pens after it its pens):
//   every cell left, row by row, each with whichever of its pens costs least, the pen changed in
//   the middle of a row where that pays (an exact programme over the column and the pen).
//   The order of the pens, and which pens (a cell of one colour can be a blank under any pen with
//   that background, so the foreground of such a pass is free), are searched by simulated
//   annealing (swaps, moves, insertions, removals and replacements of pens, the sweep's mark put
//   in, taken out or moved; a worse order taken now and then), in four threads of different
//   heats, from the terminal writer's own order and from a greedy one;
// - at the end, the cursor shown where the picture has it or hidden.
// The stream is real: feeding it to libvterm shows the picture (checked by the benchmark).
//
// What it does not do, so that a writer could still go below it: change pens in the middle of a
// row in a pass before the sweep; passes that go up the screen; stops other than every 8 columns;
// sequences that write many cells at once (erasing in the background colour, ECH/EL/ED, which
// not all terminals do in the current colours, and REP, which not all terminals have). And the
// search is a search: the fewest bytes it finds, not a proven least.
#pragma once
#include <algorithm>
#include <atomic>
#include <bitset>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "frontend/common/cp437.h"
#include "frontend/terminal/cell_looks.h"
#include "frontend/terminal/cell_writer.h"
#include "frontend/terminal/colour.h"
#include "terminal_moves.h"

namespace model {

using frontend::ColourDepth;
using frontend::Pen;
using frontend::Rgb8;
using frontend::TerminalCell;
using frontend::TerminalPicture;

constexpr int Cells = Rows * Columns;
using CellSet = std::bitset<Cells>;

// What the terminal is known to show and do before the stream: nothing (`known` false), or the
// cursor, the colours and the cursor's visibility a stream before left.
struct Start {
    bool known = false;
    int column = -1, row = -1;
    TerminalCell colours;
    int cursorVisible = -1;
    bool stopsSet = false;  // the tab stops every 8 columns are set
};

class CheapestWriter {
public:
    // In an order, the pens after this mark are not passes of their own but the pens of the sweep
    // that writes every cell left at the end.
    static constexpr int Sweep = -1;
    CheapestWriter(const TerminalPicture* from, const TerminalPicture& to, ColourDepth depth, const Start& start,
                   const Moves& moves)
        : to_(to), depth_(depth), start_(start), moves_(moves) {
        for (int r = 0; r < Rows; ++r)
            for (int c = 0; c < Columns; ++c)
                if (!from || !frontend::sameLook(from->cells[r][c], to.cells[r][c])) todo_.set(static_cast<size_t>(r * Columns + c));
        // The pens worth trying: each cell's own (both ways up for a half block), and for the
        // colours of cells of one colour, pens with that background and each colour shown as
        // foreground.
        std::vector<Rgb8> colours, singles;
        auto note = [](std::vector<Rgb8>& list, Rgb8 c) {
            if (std::find(list.begin(), list.end(), c) == list.end()) list.push_back(c);
        };
        for (int i = 0; i < Cells; ++i) {
            if (!todo_[static_cast<size_t>(i)]) continue;
            const frontend::PenChoices choices = frontend::penChoicesOf(cell(i));
            if (choices.single) note(singles, choices.colour), note(colours, choices.colour);
            for (int k = 0; k < choices.count; ++k) {
                penIndex(choices.pens[k]);
                note(colours, choices.pens[k].foreground), note(colours, choices.pens[k].background);
            }
        }
        for (Rgb8 s : singles)
            for (Rgb8 f : colours) penIndex({f, s, false});
        natives_ = static_cast<int>(pens_.size());
    }

    // The bytes of the pens' passes in this order (the pens by index); `out` gets them when given.
    // The order must cover every cell to write.
    // `end`, when given, gets what the terminal is known to show and do after the stream.
    size_t run(const std::vector<int>& order, std::string* out, Start* end = nullptr) const;
    bool covers(const std::vector<int>& order) const {
        CellSet all;
        for (int p : order)
            if (p != Sweep) all |= writable_[static_cast<size_t>(p)];
        return (todo_ & ~all).none();
    }
    int penIndex(const Pen& pen) {
        for (size_t i = 0; i < pens_.size(); ++i)
            if (pens_[i] == pen) return static_cast<int>(i);
        pens_.push_back(pen);
        CellSet set;
        std::vector<int8_t> glyphs(Cells, -1);
        std::vector<int16_t> characters(Cells, -1);
        for (int i = 0; i < Cells; ++i) {
            const int ch = frontend::characterFor(cell(i), pen);
            if (ch < 0) continue;
            char utf8[4];
            characters[static_cast<size_t>(i)] = static_cast<int16_t>(ch);
            glyphs[static_cast<size_t>(i)] = static_cast<int8_t>(frontend::utf8OfCp437(static_cast<uint8_t>(ch), utf8));
            if (todo_[static_cast<size_t>(i)]) set.set(static_cast<size_t>(i));
        }
        writable_.push_back(set);
        glyphs_.push_back(std::move(glyphs));
        characters_.push_back(std::move(characters));
        return static_cast<int>(pens_.size() - 1);
    }
    int pens() const { return static_cast<int>(pens_.size()); }
    const Pen& pen(int i) const { return pens_[static_cast<size_t>(i)]; }
    const CellSet& writable(int p) const { return writable_[static_cast<size_t>(p)]; }
    const CellSet& todo() const { return todo_; }

    // The local search, from the given orders, for `seconds`; the best order found. `heat`: the
    // bytes a worse order may lose at the start and still be taken now and then.
    std::vector<int> search(const std::vector<std::vector<int>>& starts, double seconds, uint32_t seed, double heat) const;
    // Searches with several seeds and heats at once (threads); the best order of all.
    std::vector<int> searchWidely(const std::vector<std::vector<int>>& starts, double seconds) const {
        constexpr double Heats[] = {30, 10, 3, 0.5};
        std::vector<std::vector<int>> found(std::size(Heats));
        std::vector<std::thread> threads;
        for (size_t i = 0; i < std::size(Heats); ++i)
            threads.emplace_back([&, i] { found[i] = search(starts, seconds, static_cast<uint32_t>(i + 1), Heats[i]); });
        for (std::thread& t : threads) t.join();
        std::vector<int> best;
        size_t bestBytes = SIZE_MAX;
        for (const std::vector<int>& order : found) {
            if (order.empty()) continue;
            const size_t bytes = run(order, nullptr);
            if (bytes < bestBytes) bestBytes = bytes, best = order;
        }
        return best;
    }

    // A greedy order: each time the pen that writes the most cells still to write.
    std::vector<int> greedyOrder() const {
        std::vector<int> order;
        CellSet left = todo_;
        while (left.any()) {
            int best = -1;
            size_t most = 0;
            for (int p = 0; p < pens(); ++p) {
                const size_t n = (writable(p) & left).count();
                if (n > most) most = n, best = p;
            }
            if (best < 0) break;
            order.push_back(best);
            left &= ~writable(best);
        }
        return order;
    }

private:
    const TerminalCell& cell(int i) const { return to_.cells[i / Columns][i % Columns]; }

    // The cursor and what a pass writes, while a stream is made.
    struct Cursor {
        int row = -1, column = -1;
    };
    struct Node {  // a place a pass can be at the end of a row, and how it got there
        size_t cost;
        int row, column;
        int parent;  // the node the row's writes started from (-1: the pass's start)
        int record;  // the row's record of choices (-1: a row passed without writes)
        int exit;    // the column after the row's last write
    };
    struct RowRecord {
        int row;
        int8_t kind[Columns + 1];  // how dp[x] was reached: 0 entry, 1 fill, 2 jump
        int8_t from[Columns + 1];  // for a jump, the x it came from
        int entry[Columns + 1];    // the node the row's writes started from
    };
    // One pass; appends its writes to `writes` (cell index, character; blank over a cell to write
    // later: character 0x20 and the cell stays to write).
    void pass(int p, const CellSet& later, CellSet& left, Cursor& cursor, std::vector<std::pair<int, int>>& writes) const;
    // The sweep: every cell left, row by row, each with whichever of `pens` the programme finds
    // cheapest, changing pens in the middle of a row; appends (cell, character, pen) to `writes`.
    struct Write {
        int index, character, pen;
    };
    void sweep(const std::vector<int>& pens, const TerminalCell* colours, CellSet& left, Cursor& cursor,
               std::vector<Write>& writes) const;

    const TerminalPicture& to_;
    ColourDepth depth_;
    Start start_;
    const Moves& moves_;
    CellSet todo_;
    std::vector<Pen> pens_;
    std::vector<CellSet> writable_;
    std::vector<std::vector<int8_t>> glyphs_;  // bytes of each cell's glyph under the pen, -1: cannot
    std::vector<std::vector<int16_t>> characters_;
    int natives_ = 0;

public:
    mutable std::atomic<long> evaluations_ = 0;  // orders tried by the searches
};

inline void CheapestWriter::pass(int p, const CellSet& later, CellSet& left, Cursor& cursor,
                                 std::vector<std::pair<int, int>>& writes) const {
    const std::vector<int8_t>& glyph = glyphs_[static_cast<size_t>(p)];
    const CellSet& mine = writable_[static_cast<size_t>(p)];
    constexpr size_t Never = SIZE_MAX / 4;
    std::vector<Node> nodes;
    std::vector<RowRecord> records;
    std::vector<int> live;  // nodes the next row may start from
    nodes.push_back({0, cursor.row, cursor.column, -1, -1, 0});
    live.push_back(0);
    for (int r = 0; r < Rows; ++r) {
        bool can[Columns], need[Columns];
        size_t fill[Columns];
        bool any = false, anyNeed = false;
        for (int c = 0; c < Columns; ++c) {
            const size_t i = static_cast<size_t>(r * Columns + c);
            can[c] = left[i] && mine[i];
            need[c] = can[c] && !later[i];
            any |= can[c];
            anyNeed |= need[c];
            fill[c] = can[c] ? static_cast<size_t>(glyph[i]) : left[i] ? 1 : glyph[i] >= 0 ? static_cast<size_t>(glyph[i]) : Never;
        }
        if (!any) continue;
        int nextNeed[Columns + 1];
        nextNeed[Columns] = Columns;
        for (int c = Columns - 1; c >= 0; --c) nextNeed[c] = need[c] ? c : nextNeed[c + 1];
        RowRecord record{};
        record.row = r;
        size_t dp[Columns + 1];
        std::fill(dp, dp + Columns + 1, Never);
        // The cheapest of the live nodes to start from, for each first cell.
        size_t liveMin = Never;
        for (int n : live) liveMin = std::min(liveMin, nodes[static_cast<size_t>(n)].cost);
        for (int b = 0; b <= std::min(nextNeed[0], Columns - 1); ++b) {
            if (!can[b]) continue;
            for (int n : live) {
                const Node& node = nodes[static_cast<size_t>(n)];
                if (node.cost > liveMin + 10) continue;
                const size_t cost = node.cost + moves_.cost(node.row, node.column, r, b) + static_cast<size_t>(glyph[static_cast<size_t>(r * Columns + b)]);
                if (cost < dp[b + 1]) dp[b + 1] = cost, record.kind[b + 1] = 0, record.entry[b + 1] = n;
            }
        }
        for (int x = 1; x < Columns; ++x) {
            if (dp[x] >= Never) continue;
            if (fill[x] < Never && dp[x] + fill[x] < dp[x + 1])
                dp[x + 1] = dp[x] + fill[x], record.kind[x + 1] = 1, record.entry[x + 1] = record.entry[x];
            for (int b = x + 1; b <= std::min(nextNeed[x], Columns - 1); ++b) {
                if (!can[b]) continue;
                const size_t cost = dp[x] + moves_.alongCost(x, b) + static_cast<size_t>(glyph[static_cast<size_t>(r * Columns + b)]);
                if (cost < dp[b + 1]) dp[b + 1] = cost, record.kind[b + 1] = 2, record.from[b + 1] = static_cast<int8_t>(x), record.entry[b + 1] = record.entry[x];
            }
        }
        std::vector<int> next;
        if (!anyNeed) next = live;  // the row may be left to later passes
        const int recordIndex = static_cast<int>(records.size());
        records.push_back(record);
        size_t best = Never;
        for (int x = 1; x <= Columns; ++x)
            if (dp[x] < Never && nextNeed[std::min(x, Columns)] == Columns) best = std::min(best, dp[x]);
        for (int x = 1; x <= Columns; ++x) {
            if (dp[x] >= Never || nextNeed[std::min(x, Columns)] != Columns || dp[x] > best + 10) continue;
            nodes.push_back({dp[x], r, std::min(x, Columns - 1), record.entry[x], recordIndex, x});
            next.push_back(static_cast<int>(nodes.size() - 1));
        }
        live = std::move(next);
    }
    // The cheapest end, and back along the choices to the writes.
    int bestNode = live.front();
    for (int n : live)
        if (nodes[static_cast<size_t>(n)].cost < nodes[static_cast<size_t>(bestNode)].cost) bestNode = n;
    std::vector<std::pair<int, int>> reversed;
    for (int n = bestNode; n >= 0 && nodes[static_cast<size_t>(n)].record >= 0;) {
        const Node& node = nodes[static_cast<size_t>(n)];
        const RowRecord& record = records[static_cast<size_t>(node.record)];
        int x = node.exit;
        while (true) {
            const int c = x - 1;
            reversed.push_back({record.row * Columns + c, 0});
            if (record.kind[x] == 0) break;
            x = record.kind[x] == 1 ? x - 1 : record.from[x];
        }
        n = node.parent;
    }
    for (auto it = reversed.rbegin(); it != reversed.rend(); ++it) {
        const size_t i = static_cast<size_t>(it->first);
        const bool written = left[i] && mine[i];
        const int character = written || !left[i] ? characters_[static_cast<size_t>(p)][i] : 0x20;
        writes.push_back({it->first, character});
        if (written) left.reset(i);
        cursor.row = it->first / Columns;
        cursor.column = std::min(it->first % Columns + 1, Columns - 1);
    }
}

inline void CheapestWriter::sweep(const std::vector<int>& pens, const TerminalCell* colours, CellSet& left, Cursor& cursor,
                                  std::vector<Write>& writes) const {
    const int m = static_cast<int>(pens.size());
    if (m == 0) return;
    constexpr size_t Never = SIZE_MAX / 4;
    auto cellOf = [&](int q) {
        const Pen& pen = pens_[static_cast<size_t>(pens[static_cast<size_t>(q)])];
        return TerminalCell{0x20, pen.foreground, pen.background, pen.blink};
    };
    // change[i * m + j]: the colour sequence from pen i (m: the colours before the sweep) to pen j.
    std::vector<size_t> change(static_cast<size_t>((m + 1) * m));
    std::string text;
    for (int i = 0; i <= m; ++i)
        for (int j = 0; j < m; ++j) {
            text.clear();
            const TerminalCell from = i < m ? cellOf(i) : colours ? *colours : TerminalCell{};
            frontend::appendCellColours(text, cellOf(j), i < m || colours ? &from : nullptr, depth_);
            change[static_cast<size_t>(i * m + j)] = text.size();
        }
    auto glyphOf = [&](int q, int i) { return glyphs_[static_cast<size_t>(pens[static_cast<size_t>(q)])][static_cast<size_t>(i)]; };
    struct Step {
        int8_t x = -1;     // the column before (-1: the row's start)
        int8_t pen = -1;   // the pen before
        bool wrote = false;  // the cell at x written (else passed over by a move)
    };
    struct SweepRow {
        int row, first, last;
        std::vector<size_t> dp;  // (x - first) * (m + 1) + pen
        std::vector<Step> steps;
    };
    std::vector<SweepRow> records;
    std::vector<size_t> cost(static_cast<size_t>(m + 1), Never);
    cost[static_cast<size_t>(m)] = 0;
    Cursor at = cursor;
    for (int r = 0; r < Rows; ++r) {
        int first = -1, last = -1;
        for (int c = 0; c < Columns; ++c)
            if (left[static_cast<size_t>(r * Columns + c)]) last = c, first = first < 0 ? c : first;
        if (first < 0) continue;
        SweepRow record{r, first, last, {}, {}};
        const size_t width = static_cast<size_t>(last + 2 - first), states = static_cast<size_t>(m + 1);
        record.dp.assign(width * states, Never);
        record.steps.assign(width * states, Step{});
        auto slot = [&](int x, int pen) { return static_cast<size_t>(x - first) * states + static_cast<size_t>(pen); };
        const size_t entry = moves_.cost(at.row, at.column, r, first);
        for (int p = 0; p <= m; ++p)
            if (cost[static_cast<size_t>(p)] < Never) record.dp[slot(first, p)] = cost[static_cast<size_t>(p)] + entry, record.steps[slot(first, p)] = {-1, static_cast<int8_t>(p)};
        auto relax = [&](int x, int pen, size_t value, int fromX, int fromPen, bool wrote) {
            if (value < record.dp[slot(x, pen)])
                record.dp[slot(x, pen)] = value, record.steps[slot(x, pen)] = {static_cast<int8_t>(fromX), static_cast<int8_t>(fromPen), wrote};
        };
        for (int x = first; x <= last; ++x) {
            const int i = r * Columns + x;
            int nextLeft = x + 1;
            while (nextLeft <= last && !left[static_cast<size_t>(r * Columns + nextLeft)]) ++nextLeft;
            for (int p = 0; p <= m; ++p) {
                const size_t here = record.dp[slot(x, p)];
                if (here >= Never) continue;
                if (left[static_cast<size_t>(i)]) {
                    for (int q = 0; q < m; ++q)
                        if (glyphOf(q, i) >= 0)
                            relax(x + 1, q, here + change[static_cast<size_t>(p * m + q)] + static_cast<size_t>(glyphOf(q, i)), x, p, true);
                } else {
                    if (p < m && glyphOf(p, i) >= 0) relax(x + 1, p, here + static_cast<size_t>(glyphOf(p, i)), x, p, true);
                    relax(nextLeft, p, here + moves_.alongCost(x, nextLeft), x, p, false);
                }
            }
        }
        for (int p = 0; p <= m; ++p) cost[static_cast<size_t>(p)] = record.dp[slot(last + 1, p)];
        at = {r, std::min(last + 1, Columns - 1)};
        records.push_back(std::move(record));
    }
    if (records.empty()) return;
    // Back from the cheapest end to the writes.
    int pen = 0;
    for (int p = 1; p <= m; ++p)
        if (cost[static_cast<size_t>(p)] < cost[static_cast<size_t>(pen)]) pen = p;
    std::vector<Write> reversed;
    for (auto record = records.rbegin(); record != records.rend(); ++record) {
        const size_t states = static_cast<size_t>(m + 1);
        int x = record->last + 1;
        while (true) {
            const Step step = record->steps[static_cast<size_t>(x - record->first) * states + static_cast<size_t>(pen)];
            if (step.x < 0) {
                pen = step.pen;
                break;
            }
            const int i = record->row * Columns + step.x;
            if (step.wrote) {
                // A cell written (with the pen after the step) or rewritten as it is.
                reversed.push_back({i, characters_[static_cast<size_t>(pens[static_cast<size_t>(pen)])][static_cast<size_t>(i)], pen});
            }
            x = step.x;
            pen = step.pen;
        }
    }
    for (auto it = reversed.rbegin(); it != reversed.rend(); ++it) {
        writes.push_back({it->index, it->character, pens[static_cast<size_t>(it->pen)]});
        left.reset(static_cast<size_t>(it->index));
    }
    cursor = at;
}

inline size_t CheapestWriter::run(const std::vector<int>& order, std::string* out, Start* end) const {
    size_t bytes = 0;
    std::string scratch, text;
    auto emit = [&](const std::string& s) {
        bytes += s.size();
        if (out) *out += s;
    };
    Cursor cursor;
    if (start_.known) cursor = {start_.row, start_.column};
    bool coloursKnown = start_.known;
    TerminalCell colours = start_.colours;
    int currentPen = -1;
    if (moves_.tabs() && !start_.stopsSet && todo_.any()) {
        emit(Moves::stopsSetting());
        cursor = {0, 72};
    }
    // The writes, each after its pen's colours and a move when it does not follow the one before.
    auto write = [&](const Write& w) {
        if (w.pen != currentPen) {
            const Pen& pen = pens_[static_cast<size_t>(w.pen)];
            const TerminalCell penCell{0x20, pen.foreground, pen.background, pen.blink};
            text.clear();
            frontend::appendCellColours(text, penCell, coloursKnown ? &colours : nullptr, depth_);
            emit(text);
            coloursKnown = true;
            colours = penCell;
            currentPen = w.pen;
        }
        const int r = w.index / Columns, c = w.index % Columns;
        if (cursor.row != r || cursor.column != c) emit(moves_.move(cursor.row, cursor.column, r, c, scratch));
        char utf8[4];
        const size_t n = static_cast<size_t>(frontend::utf8OfCp437(static_cast<uint8_t>(w.character), utf8));
        bytes += n;
        if (out) out->append(utf8, n);
        cursor = {r, std::min(c + 1, Columns - 1)};
    };
    const size_t sweepAt = static_cast<size_t>(std::find(order.begin(), order.end(), Sweep) - order.begin());
    CellSet left = todo_;
    std::vector<std::pair<int, int>> writes;
    for (size_t k = 0; k < sweepAt && left.any(); ++k) {
        const int p = order[k];
        if ((writable_[static_cast<size_t>(p)] & left).none()) continue;
        CellSet later;
        for (size_t j = k + 1; j < order.size(); ++j)
            if (order[j] != Sweep) later |= writable_[static_cast<size_t>(order[j])];
        const Cursor before = cursor;
        writes.clear();
        pass(p, later, left, cursor, writes);
        cursor = before;
        for (const auto& [index, character] : writes) write({index, character, p});
    }
    if (sweepAt < order.size() && left.any()) {
        std::vector<int> pens;
        for (size_t j = sweepAt + 1; j < order.size(); ++j)
            if (order[j] != Sweep && std::find(pens.begin(), pens.end(), order[j]) == pens.end()) pens.push_back(order[j]);
        // The sweep starts from the pen the passes left, which it may keep.
        if (currentPen >= 0 && std::find(pens.begin(), pens.end(), currentPen) == pens.end()) pens.push_back(currentPen);
        std::vector<Write> sweepWrites;
        Cursor after = cursor;
        sweep(pens, coloursKnown ? &colours : nullptr, left, after, sweepWrites);
        for (const Write& w : sweepWrites) write(w);
    }
    if (left.any()) return SIZE_MAX;  // the order left cells unwritten
    if (to_.cursorShown) {
        if (cursor.row != to_.cursorRow || cursor.column != to_.cursorColumn)
            emit(moves_.move(cursor.row, cursor.column, to_.cursorRow, to_.cursorColumn, scratch));
        if (start_.cursorVisible != 1) emit("\x1b[?25h");
    } else if (start_.cursorVisible != 0) {
        emit("\x1b[?25l");
    }
    if (end) {
        *end = {true, to_.cursorShown ? to_.cursorColumn : cursor.column, to_.cursorShown ? to_.cursorRow : cursor.row,
                colours, to_.cursorShown ? 1 : 0, moves_.tabs() && (start_.stopsSet || todo_.any())};
        end->known = coloursKnown;
    }
    return bytes;
}

inline std::vector<int> CheapestWriter::search(const std::vector<std::vector<int>>& starts, double seconds, uint32_t seed,
                                               double heat) const {
    std::mt19937 random(seed);
    std::vector<int> best;
    size_t bestBytes = SIZE_MAX;
    for (const std::vector<int>& s : starts) {
        if (!covers(s)) continue;
        const size_t bytes = run(s, nullptr);
        if (bytes < bestBytes) bestBytes = bytes, best = s;
    }
    if (best.empty()) return best;
    std::vector<int> current = best;
    size_t currentBytes = bestBytes;
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    auto pick = [&](size_t n) { return static_cast<size_t>(random() % n); };
    int sinceBetter = 0;
    while (std::chrono::steady_clock::now() < until) {
        std::vector<int> tried = current;
        const size_t n = tried.size();
        switch (random() % 6) {
        case 5: {  // the sweep's mark comes in, goes or moves
            const auto mark = std::find(tried.begin(), tried.end(), Sweep);
            if (mark != tried.end()) tried.erase(mark);
            if (mark == tried.end() || random() % 2) tried.insert(tried.begin() + static_cast<long>(pick(tried.size() + 1)), Sweep);
            break;
        }
        case 0:  // two pens swap places
            if (n > 1) std::swap(tried[pick(n)], tried[pick(n)]);
            break;
        case 1: {  // a pen moves elsewhere
            const size_t from = pick(n);
            const int p = tried[from];
            tried.erase(tried.begin() + static_cast<long>(from));
            tried.insert(tried.begin() + static_cast<long>(pick(tried.size() + 1)), p);
            break;
        }
        case 2:  // a pen goes
            if (n > 1) tried.erase(tried.begin() + static_cast<long>(pick(n)));
            break;
        case 3:  // a pen comes in
            tried.insert(tried.begin() + static_cast<long>(pick(n + 1)), static_cast<int>(pick(static_cast<size_t>(pens()))));
            break;
        default:  // a pen is replaced
            tried[pick(n)] = static_cast<int>(pick(static_cast<size_t>(pens())));
            break;
        }
        if (!covers(tried)) continue;
        const size_t bytes = run(tried, nullptr);
        // A worse order is taken now and then, the less often the more bytes it loses and the
        // nearer the end (simulated annealing: a temperature from `heat` bytes down), to leave a
        // local least.
        const double left = std::chrono::duration<double>(until - std::chrono::steady_clock::now()).count() / seconds;
        const double temperature = 0.3 + heat * std::max(0.0, left);
        const bool take = bytes <= currentBytes ||
                          std::uniform_real_distribution<double>(0, 1)(random) <
                              std::exp(-static_cast<double>(bytes - currentBytes) / temperature);
        if (take) current = std::move(tried), currentBytes = bytes;
        ++evaluations_;
        if (currentBytes < bestBytes) {
            bestBytes = currentBytes, best = current, sinceBetter = 0;
        } else if (++sinceBetter > 5000) {
            current = best, currentBytes = bestBytes, sinceBetter = 0;  // back to the best found
        }
    }
    return best;
}

}  // namespace model
