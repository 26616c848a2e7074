// The settings of a level document that are one text each: what the editor reads into which field of the draft,
// and when and how it writes them back. The loader and the writer both walk this table.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "editor/level_draft.h"

namespace puffmere::editor {

// Kinds of piece that the level has, on its board or from the top, which some settings need.
enum class Uses {
    Nothing,  // no piece is needed
    Rock,
    TimeAdd,
    MoveAdd,
    ColourBlast,
    SurprisePower,
    Lock,
    PosBug,
    NegBug,
    Dart,
    Spider,
    Counter,
    BubbleFish,
    ColourGenerator,
    Beetle,
    DoubleCounter,
};
inline constexpr std::size_t usesCount = 16;
using UsedPieces = std::array<bool, usesCount>;

// When a row is left out of the file.
enum class Skip {
    Never,
    IfEmpty,
    IfEmptyOrZero,
};

// Settings of several elements, which have their own rules in the loader and the writer.
enum class Group {
    None,
    Mode,
    Birds,
    Teleports,
    Rings,
    Placements,
    Objectives,
    ColourWindows,
    Orders,
    FromTop,
    DoubleCounter,
    Stars,
    TopSpiders,
    TopBubbleFish,
    MovingObjects,
    Bosses,
    Surprises,
    AreaPowers,
    SurprisePowers,
    Swipes,
    Sticks,
};

// One element, or with `group`, the place of a group in the document.
struct SchemaRow {
    const char* element;
    std::string LevelDraft::* field = nullptr;
    Group group = Group::None;
    Uses condition = Uses::Nothing;
    bool LevelDraft::* switched = nullptr;  // the row is written only while this is on; reading the row sets it
    Skip skip = Skip::Never;
    const char* fallback = nullptr;  // written in place of an empty or "0" text
    bool kept = false;               // the fallback is stored in the draft as well
    bool counted = false;            // the game reads a list of numbers: anything else is left out and reported
};

// In the order of the document, from the first setting after the grid to the last.
std::span<const SchemaRow> schema();
// The row of that element; every counter of the Candy window has one.
const SchemaRow& schemaRow(std::string_view element);

// The level's counters of pieces in the Candy window, in its drawing order: three rows of three.
struct CandyCounter {
    const char* label;
    std::string LevelDraft::* field;
    std::size_t longest;  // characters that the field takes
    const char* element;
};
std::span<const CandyCounter> candyCounters();
// What the designer calls a piece of that kind, as the palette names it ("+moves", "gift").
std::string_view pieceWord(Uses kind);

// What the board and the from-top list hold, before the surprise lists add their own uses.
UsedPieces piecesOnBoard(const LevelDraft& draft);
bool isEmptyOrZero(const std::string& text);
// Whole or decimal numbers, "-1" among them, joined by commas.
bool isNumberList(const std::string& text);

}  // namespace puffmere::editor
