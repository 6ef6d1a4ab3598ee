#include "frontend/terminal/colour_choice.h"

#include <algorithm>

#include "frontend/terminal/cell_looks.h"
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
constexpr float SameLookWeight = 1.0f;   // with 8 colours: one colour in front and behind looking different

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
    float contrast;  // the VGA's
    float lighter;   // the VGA's lightness of u less that of v
};

struct Variable {
    Rgb8 colour;
    Lab lab;
    int chain;  // 0 behind (or both), 1 in front
    float own[MaxTargets];
    float least;  // the least of own
};

class Search {
public:
    Variable vars[MaxVariables];
    int count = 0;
    const TargetList* targets[2] = {nullptr, nullptr};
    bool strict = false;
    Pair pairs[MaxVariables * MaxVariables];
    int pairCount = 0;

    void run() {
        // Each pair is weighed when its later variable is chosen.
        for (int v = 0; v < count; ++v) pairsAt_[v] = 0;
        for (int k = 0; k < pairCount; ++k) pairsOf_[pairs[k].v][pairsAt_[pairs[k].v]++] = k;
        for (int i = count; i-- > 0;) rest_[i] = vars[i].least + (i + 1 < count ? rest_[i + 1] : 0.0f);
        rest_[count] = 0;
        budget_ = SearchBudget;
        best_ = 1e30f;
        found_ = false;
        visit(0, 0.0f);
    }
    bool found() const { return found_; }
    int chosen(int variable) const { return best_positions_[variable]; }

private:
    float pairCost(const Pair& pair, const Lab& a, const Lab& b) const {
        const float distance = difference(a, b);
        if (pair.sameLook) return SameLookWeight * distance * distance;
        float cost = 0;
        if (distance < 1e-4f) cost += MergeCost * std::clamp((pair.contrast - Subtle) / (Visible - Subtle), 0.0f, 1.0f);
        const float need = std::min(pair.contrast, Visible);
        if (distance < need) cost += UnseenWeight * (need - distance) * (need - distance);
        if (distance < pair.contrast) cost += LostWeight * (pair.contrast - distance) * (pair.contrast - distance);
        const float lighter = a.l - b.l;
        if ((pair.lighter > 0.04f && lighter < 0) || (pair.lighter < -0.04f && lighter > 0)) cost += TurnedCost;
        return cost;
    }

    void visit(int i, float cost) {
        if (cost + rest_[i] >= best_ || budget_ <= 0) return;
        if (i == count) {
            best_ = cost;
            found_ = true;
            std::copy(positions_, positions_ + count, best_positions_);
            return;
        }
        const Variable& var = vars[i];
        const TargetList& list = *targets[var.chain];
        int lowest = 0;
        if (i > 0 && vars[i - 1].chain == var.chain) lowest = positions_[i - 1] + (strict ? 1 : 0);
        struct Candidate {
            float cost;
            int position;
        };
        Candidate candidates[MaxTargets];
        int n = 0;
        for (int p = lowest; p < list.count; ++p) {
            float c = var.own[p];
            for (int k = 0; k < pairsAt_[i]; ++k) {
                const Pair& pair = pairs[pairsOf_[i][k]];
                c += pairCost(pair, targets[vars[pair.u].chain]->list[positions_[pair.u]].lab, list.list[p].lab);
            }
            candidates[n++] = {c, p};
        }
        budget_ -= n;
        std::sort(candidates, candidates + n, [](const Candidate& a, const Candidate& b) {
            return a.cost < b.cost || (a.cost == b.cost && a.position < b.position);
        });
        for (int k = 0; k < n; ++k) {
            if (cost + candidates[k].cost + rest_[i + 1] >= best_) break;
            positions_[i] = candidates[k].position;
            visit(i + 1, cost + candidates[k].cost);
        }
    }

    int pairsOf_[MaxVariables][MaxVariables] = {};
    int pairsAt_[MaxVariables] = {};
    float rest_[MaxVariables + 1] = {};
    int positions_[MaxVariables] = {};
    int best_positions_[MaxVariables] = {};
    float best_ = 0;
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

}  // namespace

void chooseTerminalColours(const Rgb8 (&colours)[16], const ColourUse& use, ColourDepth depth, bool boldBright,
                           TerminalColours& out) {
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
    for (int v = 0; v < search.count; ++v) {
        Variable& var = search.vars[v];
        const TargetList& list = *search.targets[var.chain];
        var.least = 1e30f;
        for (int p = 0; p < list.count; ++p) {
            var.own[p] = squaredRemoteness(var.lab, list.list[p].lab);
            var.least = std::min(var.least, var.own[p]);
        }
    }
    // The pairs, each once.
    bool paired[MaxVariables][MaxVariables] = {};
    auto addPair = [&](int a, int b, bool sameLook) {
        if (a < 0 || b < 0 || a == b) return;
        const int u = std::min(a, b), v = std::max(a, b);
        if (paired[u][v]) return;
        paired[u][v] = true;
        const Lab& lu = search.vars[u].lab;
        const Lab& lv = search.vars[v].lab;
        search.pairs[search.pairCount++] = {u, v, sameLook, difference(lu, lv), lu.l - lv.l};
    };
    for (int f = 0; f < 16; ++f)
        for (int b = 0; b < 16; ++b)
            if (use.textOn[f] >> b & 1) addPair(variableOf[1][f], variableOf[0][b], false);
    for (int b = 0; b < 16; ++b)
        for (int n = 0; n < 16; ++n)
            if (use.bandBeside[b] >> n & 1) addPair(variableOf[0][b], variableOf[0][n], false);
    if (twoRoles)
        for (int c = 0; c < 16; ++c) addPair(variableOf[0][c], variableOf[1][c], true);

    search.run();
    for (int c = 0; c < 16; ++c) {
        const Lab lab = labOf(colours[c]);
        for (int role = 0; role < 2; ++role) {
            const TargetList& list = role == 1 && twoRoles ? inFront : behind;
            const int v = variableOf[role][c];
            const int position = v >= 0 && search.found() ? search.chosen(v) : nearestIn(list, lab);
            (role == 0 ? out.background : out.foreground)[c] = list.list[position].index;
        }
    }
}

}  // namespace frontend
