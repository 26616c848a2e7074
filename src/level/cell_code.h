// What a cell is: the codes of a level's cell grid, which the cells keep and change during play.
#pragma once

namespace puffmere {

// Most covers come in threes: over double jelly, over jelly, over the bare floor. "Empty" cells hold no piece.
enum class CellCode {
    OpenGap = 0,    // pieces drop past it
    ClosedGap = 1,  // pieces stop above it
    JamSource = 2,
    Stone4DoubleJelly = 3,
    Stone4Jelly = 4,
    Stone4 = 5,
    Stone3DoubleJelly = 6,
    Stone3Jelly = 7,
    Stone3 = 8,
    Stone2DoubleJelly = 9,
    Stone2Jelly = 10,
    Stone2 = 11,
    Stone1DoubleJelly = 12,
    Stone1Jelly = 13,
    Stone1 = 14,
    Layer1 = 15,  // also under a one-layer sticky or bubble layer
    Layer2 = 16,  // also under a two-layer one
    Layer3 = 17,
    JamDoubleJelly = 18,
    JamJelly = 19,
    Jam = 20,
    EmptyStone4DoubleJelly = 21,
    EmptyStone4Jelly = 22,
    EmptyStone4 = 23,
    EmptyStone3DoubleJelly = 24,
    EmptyStone3Jelly = 25,
    EmptyStone3 = 26,
    EmptyStone2DoubleJelly = 27,
    EmptyStone2Jelly = 28,
    EmptyStone2 = 29,  // also a cell of a two-layer bird cage
    EmptyStone1DoubleJelly = 30,
    EmptyStone1Jelly = 31,
    EmptyStone1 = 32,  // also a ring cell, and a two-layer cage cell after its first hit
    Layer4 = 33,
    Layer5 = 34,
    Layer6 = 35,  // also a cell of a one-layer bird cage
    EmptyJamDoubleJelly = 36,
    EmptyJamJelly = 37,
    EmptyJam = 38,
    WireDoubleJelly = 39,
    WireJelly = 40,
    Wire = 41,
    DoubleJelly = 42,
    Jelly = 43,
    EmptyDoubleJelly = 44,
    EmptyJelly = 45,
    Plain = 46,
    Empty = 47,
    Web = 48,  // webs are spun during play and never stand in a level
    Web2 = 49,
    Cloud1 = 50,
    Cloud2 = 51,
    Cloud3 = 52,
};

inline constexpr int cellCodeLimit = 53;

constexpr int number(CellCode code) { return static_cast<int>(code); }

constexpr bool isGap(CellCode code) { return code == CellCode::OpenGap || code == CellCode::ClosedGap; }

enum class Cover { None, Gap, JamSource, Stone, Layered, Jam, Wire, Web, Cloud };

// A cell code taken apart.
struct CellLayers {
    Cover cover = Cover::None;
    int coverLayers = 0;
    int jellyLayers = 0;
    bool holdsPiece = false;

    bool operator==(const CellLayers&) const = default;
};

constexpr CellLayers layersOf(CellCode code) {
    using enum CellCode;
    const auto from = [code](CellCode first) { return number(code) - number(first); };
    const auto jellyFrom = [&](CellCode first) { return 2 - from(first) % 3; };

    if (code <= ClosedGap) return {Cover::Gap, 0, 0, false};
    if (code == JamSource) return {Cover::JamSource, 1, 0, false};
    if (code <= Stone1) return {Cover::Stone, 4 - from(Stone4DoubleJelly) / 3, jellyFrom(Stone4DoubleJelly), true};
    if (code <= Layer3) return {Cover::Layered, 1 + from(Layer1), 0, true};
    if (code <= Jam) return {Cover::Jam, 1, jellyFrom(JamDoubleJelly), true};
    if (code <= EmptyStone1) {
        return {Cover::Stone, 4 - from(EmptyStone4DoubleJelly) / 3, jellyFrom(EmptyStone4DoubleJelly), false};
    }
    if (code <= Layer6) return {Cover::Layered, 4 + from(Layer4), 0, true};
    if (code <= EmptyJam) return {Cover::Jam, 1, jellyFrom(EmptyJamDoubleJelly), false};
    if (code <= Wire) return {Cover::Wire, 1, jellyFrom(WireDoubleJelly), true};
    if (code <= Jelly) return {Cover::None, 0, jellyFrom(DoubleJelly), true};
    if (code <= EmptyJelly) return {Cover::None, 0, jellyFrom(EmptyDoubleJelly), false};
    if (code <= Empty) return {Cover::None, 0, 0, code == Plain};
    if (code <= Web2) return {Cover::Web, 1 + from(Web), 0, true};
    return {Cover::Cloud, 1 + from(Cloud1), 0, false};
}

}  // namespace puffmere
