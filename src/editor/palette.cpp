/*
 * Supplies the lists of cell and piece codes that the editor offers, with a name for each, and the
 * colours that stand for codes. The lists are built from number and name when cellPalette() or
 * piecePalette() is first called and are kept from then on. Names come from tables, whereas
 * cellColour() works from the layers of a cell and pieceColour() from ranges of codes. Nothing
 * ties the two together, so a new code has to be given its name and its colour separately.
 */
#include "editor/palette.h"

#include <fmt/format.h>

#include "editor/board_edits.h"
#include "level/cell_code.h"

namespace puffmere::editor {
namespace {

// Position 0 belongs to the first code of a family, so balloon 1 is blue. colourShades has the
// same order, and the two must be changed together.
constexpr const char* colourNames[]{"blue", "orange", "purple", "yellow", "green", "red", "pink"};
constexpr std::uint32_t colourShades[]{0x3c78f0ff, 0xf0963cff, 0x9b50dcff, 0xf0dc3cff,
                                       0x50c850ff, 0xe63c3cff, 0xf08cc8ff};

// Codes are looked up one by one, not by position, so the table may have holes: 48 is not in it
// and gets an empty name.
std::string cellName(int code) {
    static const std::pair<int, const char*> ranges[]{
        {0, "gap, pieces drop past"},
        {1, "gap, pieces stop"},
        {2, "jam source"},
        {3, "stone 4, double jelly"},
        {4, "stone 4, jelly"},
        {5, "stone 4"},
        {6, "stone 3, double jelly"},
        {7, "stone 3, jelly"},
        {8, "stone 3"},
        {9, "stone 2, double jelly"},
        {10, "stone 2, jelly"},
        {11, "stone 2"},
        {12, "stone 1, double jelly"},
        {13, "stone 1, jelly"},
        {14, "stone 1"},
        {15, "cover 1"},
        {16, "cover 2"},
        {17, "cover 3"},
        {18, "jam, double jelly"},
        {19, "jam, jelly"},
        {20, "jam"},
        {21, "empty stone 4, double jelly"},
        {22, "empty stone 4, jelly"},
        {23, "empty stone 4"},
        {24, "empty stone 3, double jelly"},
        {25, "empty stone 3, jelly"},
        {26, "empty stone 3"},
        {27, "empty stone 2, double jelly"},
        {28, "empty stone 2, jelly"},
        {29, "empty stone 2"},
        {30, "empty stone 1, double jelly"},
        {31, "empty stone 1, jelly"},
        {32, "empty stone 1"},
        {33, "cover 4"},
        {34, "cover 5"},
        {35, "cover 6"},
        {36, "empty jam, double jelly"},
        {37, "empty jam, jelly"},
        {38, "empty jam"},
        {39, "wire, double jelly"},
        {40, "wire, jelly"},
        {41, "wire"},
        {42, "double jelly"},
        {43, "jelly"},
        {44, "empty, double jelly"},
        {45, "empty, jelly"},
        {46, "open cell"},
        {47, "open cell without a piece"},
        {50, "cloud 1"},
        {51, "cloud 2"},
        {52, "cloud 3"},
    };
    for (const auto& [each, name] : ranges) {
        if (each == code) return name;
    }
    return "";
}

// Needs `code` to be `first` to `first + 6`, as it indexes the seven colour names without a check;
// callers test the range beforehand.
std::string colourPiece(int code, int first, const char* kind) {
    return fmt::format("{} {}", colourNames[code - first], kind);
}

// Tries the balloons, then the single codes, then the kinds that come in seven colours. The first
// match wins, so the order of the tests matters. A code that nothing matches, such as 89, gets an
// empty name.
std::string pieceName(int code) {
    if (code == 0) return "random balloon";
    if (code >= 1 && code <= 7) return colourPiece(code, 1, "balloon");
    static const std::pair<int, const char*> singles[]{
        {8, "butterfly"},       {9, "licorice"},       {10, "rainbow"},        {11, "rock"},
        {12, "frog"},           {13, "stripe H"},      {14, "stripe V"},       {15, "wrapper"},
        {16, "power breaker"},  {17, "+time"},         {18, "+moves"},         {19, "shared colour"},
        {20, "mine"},           {49, "ingredient"},    {50, "disco ball"},     {51, "angel"},
        {52, "devil"},          {53, "angel egg"},     {54, "devil egg"},      {83, "teddy"},
        {84, "jumper"},         {85, "bee"},           {86, "double counter"}, {87, "shell generator"},
        {88, "locker"},         {90, "rocket"},        {91, "balloon eater"},  {92, "plus cell"},
        {93, "dart"},           {94, "double dart"},   {95, "spider"},         {96, "licorice 2"},
        {97, "counter object"}, {105, "walking star"}, {106, "star target"},   {114, "bubble fish"},
    };
    for (const auto& [each, name] : singles) {
        if (each == code) return name;
    }
    // A kind with one code per colour is listed by its first code. Code 30 falls among the gifts,
    // 28 to 34, and two past the start reads "purple gift".
    static const std::pair<int, const char*> families[]{
        {21, "colour blast"}, {28, "gift"},
        {35, "lock"},         {42, "key"},
        {55, "stripe H"},     {76, "wobbler"},
        {98, "candy bag"},    {107, "netted butterfly"},
        {115, "robot"},       {122, "colour generator"},
        {129, "mystery"},     {136, "power charger"},
    };
    for (const auto& [first, kind] : families) {
        if (code >= first && code < first + 7) return colourPiece(code, first, kind);
    }
    if (code >= 56 && code <= 75) {
        const int colour = (code - 55) / 3, kind = (code - 55) % 3;
        if (colour < 7)
            return colourPiece(colour + 55, 55, kind == 0 ? "stripe H" : kind == 1 ? "stripe V" : "wrapper");
    }
    return "";
}

// Since the two webs are left out, a position in this list need not equal the code; look codes up
// by PaletteEntry::code.
std::vector<PaletteEntry> makeCells() {
    std::vector<PaletteEntry> entries;
    for (int code = 0; code < cellCodeLimit; ++code) {
        if (code == number(CellCode::Web) || code == number(CellCode::Web2)) continue;  // only spiders spin them
        entries.push_back({code, fmt::format("{} {}", code, cellName(code))});
    }
    // Added by hand after the loop, because it is a tool to choose in the list and not a code from
    // the range above.
    entries.push_back({teleportTool, fmt::format("{} teleport", teleportTool)});
    return entries;
}

std::vector<PaletteEntry> makePieces() {
    std::vector<PaletteEntry> entries;
    // 142 is included: it is the last of the power chargers, 136 to 142. No code is skipped, so
    // here position and code are the same. A piece beyond 142 needs this bound raised before it
    // can be chosen.
    for (int code = 0; code <= 142; ++code) entries.push_back({code, fmt::format("{} {}", code, pieceName(code))});
    return entries;
}

}  // namespace

// The static is built at the first call and then never changes, so callers may hold on to the
// reference, its entries and positions in it.
const std::vector<PaletteEntry>& cellPalette() {
    static const std::vector<PaletteEntry> entries = makeCells();
    return entries;
}

const std::vector<PaletteEntry>& piecePalette() {
    static const std::vector<PaletteEntry> entries = makePieces();
    return entries;
}

// The tests run from the outside in: gaps and empty cells first, then the cover, then the jelly. A
// covered cell with jelly thus shows the colour of its cover.
std::uint32_t cellColour(int code) {
    // Must come before the cast and layersOf(), since callers may pass numbers that are no cell
    // code. The teleport tool gets this colour too if its number lies outside the range.
    if (code < 0 || code >= cellCodeLimit) return 0xff00ffff;
    const CellCode cell = static_cast<CellCode>(code);
    if (isGap(cell)) return 0x202028ff;
    if (code == number(CellCode::Empty)) return 0x60606080;
    const CellLayers layers = layersOf(cell);
    switch (layers.cover) {
        // Darker with each layer: two give 0x707070ff, four give 0x404040ff. The step ends in 00,
        // which leaves the last byte at ff. Past six layers the subtraction would borrow between
        // bytes and spoil the colour.
        case Cover::Stone: return 0xa0a0a0ff - std::uint32_t(layers.coverLayers) * 0x18181800;
        case Cover::Layered: return 0xc8a064ff - std::uint32_t(layers.coverLayers) * 0x10100800;
        case Cover::Jam:
        case Cover::JamSource: return 0xc85064ff;
        case Cover::Wire: return 0x8c6e50ff;
        case Cover::Cloud: return 0xf0f0ffff;
        // Other covers fall through to the jelly tests below.
        default: break;
    }
    if (layers.jellyLayers == 2) return 0x78b4f0ff;
    if (layers.jellyLayers == 1) return 0xb4d2f0ff;
    return 0xe6e6dcff;
}

// Gives a colour only to balloons and to the families listed; every other code returns 0, so
// callers must be ready for that value.
std::uint32_t pieceColour(int code) {
    if (code >= 1 && code <= 7) return colourShades[code - 1];
    for (const int first : {21, 28, 35, 42, 76, 98, 107, 115, 122, 129, 136}) {
        // The distance from the family's first code picks the shade: 30 - 28 = 2 gives the same
        // purple as balloon 3.
        if (code >= first && code < first + 7) return colourShades[code - first];
    }
    return 0;
}

}  // namespace puffmere::editor
