// The cursor moves of the model of the cheapest writer (terminal_model.h) in an 80 x 25 terminal:
// for each pair of places, the shortest of the sequences that go there, as strings.
#pragma once
#include <algorithm>
#include <cstddef>
#include <string>

#include "pc/vga/display.h"

namespace model {

constexpr int Rows = pc::ScreenRows, Columns = pc::ScreenColumns;

inline std::string sequence(int n, char final, int omitted = 1) {
    std::string s = "\x1b[";
    if (n != omitted) s += std::to_string(n);
    s += final;
    return s;
}

// The cursor moves of the model: exact strings, cheapest first, as tables.
class Moves {
public:
    explicit Moves(bool tabs) : tabs_(tabs) {
        for (int r = 0; r < Rows; ++r)
            for (int c = 0; c < Columns; ++c) {
                std::string s = "\x1b[";
                if (r > 0) s += std::to_string(r + 1);
                if (c > 0) s += ";" + std::to_string(c + 1);
                cup_[r][c] = s + "H";
            }
        for (int from = 0; from < Rows; ++from)
            for (int to = 0; to < Rows; ++to) {
                std::string best;
                if (to > from) {
                    best = std::string(static_cast<size_t>(to - from), '\n');
                    const std::string down = sequence(to - from, 'B');
                    if (down.size() < best.size()) best = down;
                } else if (to < from) {
                    best = sequence(from - to, 'A');
                }
                const std::string vpa = sequence(to + 1, 'd');
                if (to != from && vpa.size() < best.size()) best = vpa;
                vertical_[from][to] = best;
            }
        // Along a row: from a known column (or, at index 0, an unknown one).
        for (int from = -1; from < Columns; ++from)
            for (int to = 0; to < Columns; ++to) along_[from + 1][to] = planAlong(from, to);
    }
    bool tabs() const { return tabs_; }

    // From (row, column) to (toRow, toColumn); row -1: nothing known; column -1: not known.
    const std::string& move(int row, int column, int toRow, int toColumn, std::string& scratch) const {
        if (row == toRow && column == toColumn) {
            scratch.clear();
            return scratch;
        }
        const std::string& cup = cup_[toRow][toColumn];
        if (row < 0) return cup;
        const std::string& v = vertical_[row][toRow];
        const std::string& h = along_[column + 1][toColumn];
        if (v.size() + h.size() >= cup.size()) return cup;
        scratch = v;
        scratch += h;
        return scratch;
    }
    size_t cost(int row, int column, int toRow, int toColumn) const {
        if (row == toRow && column == toColumn) return 0;
        const size_t cup = cup_[toRow][toColumn].size();
        if (row < 0) return cup;
        return std::min(cup, vertical_[row][toRow].size() + along_[column + 1][toColumn].size());
    }
    size_t alongCost(int column, int toColumn) const {
        return column == toColumn ? 0 : std::min(along_[column + 1][toColumn].size(), size_t{8});
    }
    const std::string& cup(int row, int column) const { return cup_[row][column]; }

    // The stops' setting: all cleared, then one every 8 columns from 8 to 72; the cursor is left
    // at column 72 of row 0.
    static std::string stopsSetting() {
        std::string s = "\x1b[3g\x1b[;9H\x1bH";
        for (int stop = 16; stop <= 72; stop += 8) s += "\x1b[8C\x1bH";
        return s;
    }

private:
    static int nextStop(int c) { return c < 72 ? (c / 8 + 1) * 8 : 79; }
    static int previousStop(int c) { return c > 0 ? (c - 1) / 8 * 8 : 0; }
    // From column `at` (known) to `to` by the simple moves.
    static std::string plain(int at, int to) {
        if (to == at) return "";
        if (to > at) return sequence(to - at, 'C');
        const std::string back = sequence(at - to, 'D');
        return at - to < static_cast<int>(back.size()) ? std::string(static_cast<size_t>(at - to), '\b') : back;
    }
    std::string planAlong(int from, int to) const {
        std::string best = sequence(to + 1, 'G');
        auto consider = [&](std::string s) {
            if (s.size() < best.size()) best = std::move(s);
        };
        for (int start : {from, 0}) {
            if (start < 0) continue;
            const std::string lead = start == from ? "" : "\r";
            consider(lead + plain(start, to));
            if (!tabs_) continue;
            int at = start;
            for (int n = 1; n <= 10 && at < 79; ++n) {
                at = nextStop(at);
                consider(lead + std::string(static_cast<size_t>(n), '\t') + plain(at, to));
                consider(lead + sequence(n, 'I') + plain(at, to));
            }
            at = start;
            for (int n = 1; n <= 10 && at > 0; ++n) {
                at = previousStop(at);
                consider(lead + sequence(n, 'Z') + plain(at, to));
            }
        }
        return best;
    }

    bool tabs_;
    std::string cup_[Rows][Columns];
    std::string vertical_[Rows][Rows];
    std::string along_[Columns + 1][Columns];
};

}  // namespace model
