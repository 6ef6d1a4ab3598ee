#include "frontend/terminal/colour_choice.h"

#include <algorithm>

#include "frontend/terminal/cell_looks.h"
#include "frontend/terminal/colour.h"
#include "frontend/terminal/highlight_bands.h"
#include "frontend/terminal/oklab.h"

namespace frontend {

void backgroundLooks(const ScreenColours& screen, const Rgb8 (&colours)[16],
                     uint8_t (&looks)[pc::ScreenRows][pc::ScreenColumns]) {
    uint8_t first[16];
    for (int c = 0; c < 16; ++c) {
        first[c] = static_cast<uint8_t>(c);
        for (int d = 0; d < c; ++d)
            if (colours[d] == colours[c]) {
                first[c] = static_cast<uint8_t>(d);
                break;
            }
    }
    for (int row = 0; row < pc::ScreenRows; ++row)
        for (int column = 0; column < pc::ScreenColumns; ++column) looks[row][column] = first[screen.backgrounds[row][column] & 15];
}

ColourUse colourUseOf(const ScreenColours& screen, const Rgb8 (&colours)[16]) {
    ColourUse use;
    for (int row = 0; row < pc::ScreenRows; ++row)
        for (int column = 0; column < pc::ScreenColumns; ++column) {
            const uint8_t c = screen.characters[row][column];
            const int f = screen.foregrounds[row][column] & 15, b = screen.backgrounds[row][column] & 15;
            if (!looks::isBlank(c)) use.foregrounds |= static_cast<uint16_t>(1u << f);
            if (c != looks::FullBlock) use.backgrounds |= static_cast<uint16_t>(1u << b);
            if (!looks::isBlank(c) && c != looks::FullBlock && !(colours[f] == colours[b]))
                use.textOn[f] |= static_cast<uint16_t>(1u << b);
        }
    uint8_t looksBehind[pc::ScreenRows][pc::ScreenColumns];
    backgroundLooks(screen, colours, looksBehind);
    Bands bands;
    findBands(screen.characters, looksBehind, bands);
    for (int i = 0; i < bands.count; ++i) {
        const Band& band = bands.list[i];
        const int row = band.row;
        const uint8_t own = looksBehind[row][band.first];
        auto beside = [&](int r, int c) {
            if (r >= 0 && r < pc::ScreenRows && c >= 0 && c < pc::ScreenColumns && looksBehind[r][c] != own)
                use.bandBeside[own] |= static_cast<uint16_t>(1u << looksBehind[r][c]);
        };
        for (int column = band.first; column <= band.last; ++column) beside(row - 1, column), beside(row + 1, column);
        beside(row, band.first - 1);
        beside(row, band.last + 1);
    }
    return use;
}

namespace {

// The terms of the choice, in squared oklab distances (a colour's own distance to its terminal
// colour: 0.03 from the desktop's light lavender to the terminal's grey): what a pair that is to
// stay apart costs when it loses contrast. Losing visibility outweighs any nearness; a pair the
// VGA itself shows with little contrast (a pattern of near blues) costs as little to merge as it
// shows.
constexpr float Visible = 0.25f;         // a contrast clearly seen (white to black is 1)
constexpr float Subtle = 0.06f;          // a contrast hardly seen: merging it costs no more than its loss
constexpr float MergeCost = 8.0f;        // two colours to stay apart made one, at a contrast of Visible or more
constexpr float UnseenWeight = 20.0f;    // per squared shortfall below Visible (or the VGA's contrast, if less)
constexpr float LostWeight = 0.3f;       // per squared shortfall below the VGA's own contrast
constexpr float TurnedCost = 0.5f;       // a glyph lighter than its background made darker, or the reverse
                                         // (a band's background against its neighbour's: beyond the order's tolerance)
constexpr float SameLookWeight = 1.0f;   // with 8 colours: one colour in front and behind looking different

// Keeping what an earlier choice gave: each colour given another terminal colour than before costs
// more than any gain in nearness can make up (a change is made only where readability asks for
// it), and the readability of the picture (the costs of merging, of contrast below Visible and
// of lightness turned) may not fall below that of the fresh choice by more than a rounding.
constexpr float ChangeCost = 100.0f;
constexpr float ReadabilitySlack = 0.005f;

constexpr int MaxVariables = 32;
constexpr int MaxTargets = 240;
constexpr long SearchBudget = 200000;  // candidates weighed; a bound on the time, the same every run

// How far a terminal colour is from the colour it stands for: the oklab distance with a change of
// hue or colourfulness counting twice a change of lightness, so that a light lavender becomes a
// light grey (a paler one) rather than a cyan or a magenta of the same distance.
float squaredRemoteness(const Lab& colour, const Lab& target) {
    const float dl = colour.l - target.l, da = colour.a - target.a, db = colour.b - target.b;
    return dl * dl + 4 * (da * da + db * db);
}

struct Target {
    uint8_t index;
    Lab lab;
};

// The terminal colours a role may take, lightest last.
struct TargetList {
    Target list[MaxTargets];
    int count = 0;
    void add(uint8_t index, ColourDepth depth) { list[count++] = {index, labOf(rgbOfIndexedColour(index, depth))}; }
    void sort() {
        std::stable_sort(list, list + count, [](const Target& a, const Target& b) { return a.lab.l < b.lab.l; });
    }
};

struct Pair {
    int u, v;  // variables, u < v in the order of the search
    bool sameLook;  // one colour in front and behind; otherwise a pair to keep apart
    bool glyph;     // a glyph on a background (else a band beside a background): its polarity kept strictly
    float contrast;  // the VGA's
    float lighter;   // the VGA's lightness of u less that of v
};

struct Variable {
    Rgb8 colour;
    Lab lab;
    int chain;  // 0 behind (or both), 1 in front
    float own[MaxTargets];
    int kept;  // the position an earlier choice gave it, or -1
};

// What a choice costs: all of it, and the part that is readability lost.
struct Cost {
    float all = 0, unreadable = 0;
};

class Search {
public:
    Variable vars[MaxVariables];
    int count = 0;
    const TargetList* targets[2] = {nullptr, nullptr};
    bool strict = false;     // each variable of a chain lighter than the one before, with its own colour
    float tolerance = 0.0f;  // otherwise: how much a colour may be shown lighter than one it is darker than
    Pair pairs[MaxVariables * MaxVariables];
    int pairCount = 0;

    // The fresh choice: the least cost.
    void runFresh() {
        prepare<false>();
        best_ = 1e30f;
        found_ = false;
        visit<false>(0, 0.0f, 0.0f);
    }
    // The stable choice, from the fresh one found by runFresh: the fewest kept positions changed
    // (ChangeCost each), then the least cost, with no more readability lost than the fresh one
    // loses. The fresh one is where it starts: nothing worse is taken.
    void runStable() {
        const Cost fresh = costOf(best_positions_);
        prepare<true>();
        unreadableBound_ = fresh.unreadable + ReadabilitySlack;
        best_ = fresh.all;
        visit<true>(0, 0.0f, 0.0f);
    }
    bool found() const { return found_; }
    int chosen(int variable) const { return best_positions_[variable]; }
    // Whether the choice found gives every variable that has a kept position that position.
    bool keepsAll() const {
        for (int v = 0; v < count; ++v)
            if (vars[v].kept >= 0 && best_positions_[v] != vars[v].kept) return false;
        return true;
    }

private:
    // `Stable`: a kept position changed costs ChangeCost.
    template <bool Stable>
    float ownCost(const Variable& var, int position) const {
        return var.own[position] + (Stable && var.kept >= 0 && position != var.kept ? ChangeCost : 0.0f);
    }

    // `Split`: the readability lost counted apart as well.
    template <bool Split>
    Cost pairCost(const Pair& pair, const Lab& a, const Lab& b) const {
        const float distance = difference(a, b);
        if (pair.sameLook) return {SameLookWeight * distance * distance, 0.0f};
        Cost cost;
        auto add = [&](float c, bool unreadable) {
            cost.all += c;
            if (Split && unreadable) cost.unreadable += c;
        };
        if (distance < 1e-4f) add(MergeCost * std::clamp((pair.contrast - Subtle) / (Visible - Subtle), 0.0f, 1.0f), true);
        const float need = std::min(pair.contrast, Visible);
        if (distance < need) add(UnseenWeight * (need - distance) * (need - distance), true);
        if (distance < pair.contrast) add(LostWeight * (pair.contrast - distance) * (pair.contrast - distance), false);
        const float lighter = a.l - b.l, allowed = pair.glyph ? 0.0f : tolerance;
        if ((pair.lighter > 0.04f && lighter < -allowed) || (pair.lighter < -0.04f && lighter > allowed)) add(TurnedCost, true);
        return cost;
    }

    const Lab& labAt(int variable, int position) const { return targets[vars[variable].chain]->list[position].lab; }

    // The cost of a whole choice, kept positions changed included.
    Cost costOf(const int* positions) const {
        Cost cost;
        for (int v = 0; v < count; ++v) cost.all += ownCost<true>(vars[v], positions[v]);
        for (int k = 0; k < pairCount; ++k) {
            const Pair& pair = pairs[k];
            const Cost c = pairCost<true>(pair, labAt(pair.u, positions[pair.u]), labAt(pair.v, positions[pair.v]));
            cost.all += c.all;
            cost.unreadable += c.unreadable;
        }
        return cost;
    }

    // Each pair is weighed when its later variable is chosen; rest_[i] bounds from below what the
    // variables from i on cost. The variables of a chain come in their order of lightness, so those
    // a variable must not be shown darker than (by more than the tolerance) are the ones of its
    // chain up to orderedUpTo_[i] (none: -1).
    template <bool Stable>
    void prepare() {
        for (int i = 0; i < count; ++i) {
            orderedUpTo_[i] = -1;
            for (int j = i - 1; j >= 0 && vars[j].chain == vars[i].chain && orderedUpTo_[i] < 0; --j)
                if (vars[i].lab.l - vars[j].lab.l >= tolerance) orderedUpTo_[i] = j;
        }
        for (int v = 0; v < count; ++v) pairsAt_[v] = 0;
        for (int k = 0; k < pairCount; ++k) pairsOf_[pairs[k].v][pairsAt_[pairs[k].v]++] = k;
        rest_[count] = 0;
        for (int i = count; i-- > 0;) {
            float least = 1e30f;
            for (int p = 0; p < targets[vars[i].chain]->count; ++p) least = std::min(least, ownCost<Stable>(vars[i], p));
            rest_[i] = least + rest_[i + 1];
        }
        budget_ = SearchBudget;
    }

    template <bool Stable>
    void visit(int i, float cost, float unreadable) {
        if (cost + rest_[i] >= best_ || budget_ <= 0) return;
        if (i == count) {
            best_ = cost;
            found_ = true;
            std::copy(positions_, positions_ + count, best_positions_);
            return;
        }
        const Variable& var = vars[i];
        const TargetList& list = *targets[var.chain];
        // The darkest the order leaves it: strictly lighter than the one before (the strict
        // order), or no darker than the lightest of those it must not be darker than, less the
        // tolerance.
        const bool first = i == 0 || vars[i - 1].chain != var.chain;
        int lowest = 0;
        if (strict && !first) lowest = positions_[i - 1] + 1;
        if (!strict && orderedUpTo_[i] >= 0) {
            const float darkest = lightest_[orderedUpTo_[i]] - tolerance;
            while (lowest < list.count && list.list[lowest].lab.l < darkest) ++lowest;
        }
        struct Candidate {
            float cost;
            int position;
            float unreadable;
        };
        Candidate candidates[MaxTargets];
        int n = 0;
        for (int p = lowest; p < list.count; ++p) {
            Cost c{ownCost<Stable>(var, p), 0.0f};
            for (int k = 0; k < pairsAt_[i]; ++k) {
                const Pair& pair = pairs[pairsOf_[i][k]];
                const Cost paired = pairCost<Stable>(pair, labAt(pair.u, positions_[pair.u]), list.list[p].lab);
                c.all += paired.all;
                c.unreadable += paired.unreadable;
            }
            if (Stable && unreadable + c.unreadable > unreadableBound_) continue;
            candidates[n++] = {c.all, p, c.unreadable};
        }
        budget_ -= list.count - lowest;
        std::sort(candidates, candidates + n, [](const Candidate& a, const Candidate& b) {
            return a.cost < b.cost || (a.cost == b.cost && a.position < b.position);
        });
        for (int k = 0; k < n; ++k) {
            if (cost + candidates[k].cost + rest_[i + 1] >= best_) break;
            positions_[i] = candidates[k].position;
            lightest_[i] = std::max(first ? -1.0f : lightest_[i - 1], list.list[positions_[i]].lab.l);
            visit<Stable>(i + 1, cost + candidates[k].cost, unreadable + candidates[k].unreadable);
        }
    }

    int pairsOf_[MaxVariables][MaxVariables] = {};
    int orderedUpTo_[MaxVariables] = {};
    float lightest_[MaxVariables] = {};  // the lightest terminal colour chosen so far in the variable's chain
    int pairsAt_[MaxVariables] = {};
    float rest_[MaxVariables + 1] = {};
    int positions_[MaxVariables] = {};
    int best_positions_[MaxVariables] = {};
    float best_ = 0;
    float unreadableBound_ = 0;
    long budget_ = 0;
    bool found_ = false;
};

int nearestIn(const TargetList& list, const Lab& lab) {
    int best = 0;
    for (int p = 1; p < list.count; ++p)
        if (squaredRemoteness(lab, list.list[p].lab) < squaredRemoteness(lab, list.list[best].lab)) best = p;
    return best;
}

bool lighterFirst(const Variable& a, const Variable& b) {
    if (a.lab.l != b.lab.l) return a.lab.l < b.lab.l;
    return (a.colour.r << 16 | a.colour.g << 8 | a.colour.b) < (b.colour.r << 16 | b.colour.g << 8 | b.colour.b);
}

// A memory of choices for another palette, depth or use of bold starts afresh.
void holdFor(ColourMemory& memory, const Rgb8 (&colours)[16], ColourDepth depth, bool boldBright) {
    if (memory.held && memory.depth == depth && memory.boldBright == boldBright &&
        std::equal(std::begin(colours), std::end(colours), memory.palette))
        return;
    memory.held = true;
    std::copy(std::begin(colours), std::end(colours), memory.palette);
    memory.depth = depth;
    memory.boldBright = boldBright;
    for (auto& role : memory.given) std::fill(std::begin(role), std::end(role), ColourMemory::None);
}

}  // namespace

void chooseTerminalColours(const Rgb8 (&colours)[16], const ColourUse& use, ColourDepth depth, bool boldBright,
                           TerminalColours& out, ColourMemory* memory) {
    if (memory) holdFor(*memory, colours, depth, boldBright);
    // The roles and what each may take: one for both with 256 and 16 colours, one behind and one
    // in front with 8.
    const bool twoRoles = depth == ColourDepth::Ansi8;
    static thread_local TargetList behind, inFront;
    behind.count = inFront.count = 0;
    if (depth == ColourDepth::Indexed256)
        for (int i = 16; i < 256; ++i) behind.add(static_cast<uint8_t>(i), depth);
    else
        for (int i = 0; i < (depth == ColourDepth::Ansi16 ? 16 : 8); ++i) behind.add(static_cast<uint8_t>(i), depth);
    if (twoRoles)
        for (int i = 0; i < (boldBright ? 16 : 8); ++i) inFront.add(static_cast<uint8_t>(i), depth);
    behind.sort();
    inFront.sort();

    static thread_local Search search;
    search.count = 0;
    search.pairCount = 0;
    search.targets[0] = &behind;
    search.targets[1] = twoRoles ? &inFront : &behind;
    search.strict = depth == ColourDepth::Indexed256;
    search.tolerance = search.strict ? 0.0f : LightnessOrderTolerance;
    // The variables: each look the screen shows, per role.
    int variableOf[2][16];
    auto addVariables = [&](int chain, uint16_t shown) {
        const int start = search.count;
        for (int c = 0; c < 16; ++c) {
            variableOf[chain][c] = -1;
            if (!(shown >> c & 1)) continue;
            bool seen = false;
            for (int v = start; v < search.count && !seen; ++v) seen = search.vars[v].colour == colours[c];
            if (seen) continue;
            Variable& var = search.vars[search.count++];
            var.colour = colours[c];
            var.lab = labOf(colours[c]);
            var.chain = chain;
        }
        std::sort(search.vars + start, search.vars + search.count, lighterFirst);
        for (int c = 0; c < 16; ++c)
            for (int v = start; v < search.count; ++v)
                if ((shown >> c & 1) && search.vars[v].colour == colours[c]) variableOf[chain][c] = v;
    };
    if (twoRoles) {
        addVariables(0, use.backgrounds);
        addVariables(1, use.foregrounds);
    } else {
        // With 256 colours every colour of the palette, so that a colour coming on the screen
        // finds its own waiting; with 16, those the screen shows.
        addVariables(0, depth == ColourDepth::Indexed256 ? uint16_t{0xFFFF} : static_cast<uint16_t>(use.backgrounds | use.foregrounds));
        for (int c = 0; c < 16; ++c) variableOf[1][c] = variableOf[0][c];
    }
    bool keeping = false;
    for (int v = 0; v < search.count; ++v) {
        Variable& var = search.vars[v];
        const TargetList& list = *search.targets[var.chain];
        for (int p = 0; p < list.count; ++p) var.own[p] = squaredRemoteness(var.lab, list.list[p].lab);
        // What an earlier choice gave the colour (the first of those that look alike to have one).
        var.kept = -1;
        for (int c = 0; c < 16 && memory && var.kept < 0; ++c) {
            const int16_t given = memory->given[var.chain][c];
            if (variableOf[var.chain][c] != v || given == ColourMemory::None) continue;
            for (int p = 0; p < list.count; ++p)
                if (list.list[p].index == given) var.kept = p;
        }
        keeping = keeping || var.kept >= 0;
    }
    // The pairs, each once (a glyph's pair also where a band stands beside the same background).
    int pairAt[MaxVariables][MaxVariables];
    for (auto& row : pairAt) std::fill(std::begin(row), std::end(row), -1);
    auto addPair = [&](int a, int b, bool sameLook, bool glyph) {
        if (a < 0 || b < 0 || a == b) return;
        const int u = std::min(a, b), v = std::max(a, b);
        if (pairAt[u][v] >= 0) {
            search.pairs[pairAt[u][v]].glyph |= glyph;
            return;
        }
        pairAt[u][v] = search.pairCount;
        const Lab& lu = search.vars[u].lab;
        const Lab& lv = search.vars[v].lab;
        search.pairs[search.pairCount++] = {u, v, sameLook, glyph, difference(lu, lv), lu.l - lv.l};
    };
    for (int f = 0; f < 16; ++f)
        for (int b = 0; b < 16; ++b)
            if (use.textOn[f] >> b & 1) addPair(variableOf[1][f], variableOf[0][b], false, true);
    for (int b = 0; b < 16; ++b)
        for (int n = 0; n < 16; ++n)
            if (use.bandBeside[b] >> n & 1) addPair(variableOf[0][b], variableOf[0][n], false, false);
    if (twoRoles)
        for (int c = 0; c < 16; ++c) addPair(variableOf[0][c], variableOf[1][c], true, false);

    search.runFresh();
    if (keeping && search.found() && !search.keepsAll()) search.runStable();
    for (int c = 0; c < 16; ++c) {
        const Lab lab = labOf(colours[c]);
        for (int role = 0; role < 2; ++role) {
            const TargetList& list = role == 1 && twoRoles ? inFront : behind;
            const int v = variableOf[role][c];
            const int position = v >= 0 && search.found() ? search.chosen(v) : nearestIn(list, lab);
            (role == 0 ? out.background : out.foreground)[c] = list.list[position].index;
            if (memory && v >= 0 && search.found()) memory->given[search.vars[v].chain][c] = list.list[position].index;
        }
    }
}

}  // namespace frontend
