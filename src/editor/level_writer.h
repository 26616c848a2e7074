// Turns a draft into the level document that the game reads, in two pure steps.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/level_draft.h"
#include "editor/level_schema.h"

namespace puffmere::editor {

struct Normalised {
    LevelDraft kept;                     // the draft with the writer's corrections, which the editor goes on with
    LevelDraft written;                  // what goes into the file: `kept` less what the game could not read
    std::vector<std::string> warnings;   // what was left out or replaced, for the designer
    std::optional<std::string> refusal;  // set when nothing may be written
};

// Fills in defaults, clears objectives that have nothing to show and leaves out what the game would refuse.
Normalised normalise(LevelDraft draft);
// The document of a draft, as normalise() leaves it.
std::string toXml(const LevelDraft& draft);

// Whether the colours by move are written in the short form in which the level gave them.
bool keepsShortColourForm(const LevelDraft& draft);

// What the board, the from-top list and the surprise lists of the draft need.
UsedPieces usedPieces(const LevelDraft& draft);

// Whether the game reads the text as a whole number.
bool isWholeNumber(const std::string& text);
// Whole numbers joined by commas, as "0,3,4".
bool isWholeNumberList(const std::string& text);
// Whether the game reads the text as a number, whole or decimal, as it reads weights and counts.
bool isNumberText(const std::string& text);
// What a boss mode keeps out of the file while the editor keeps it, by the captions of its toggles ("Score",
// "Order", "Boss2 Mode" beside the first boss); empty without a boss.
std::vector<std::string> objectivesBesideBoss(const LevelDraft& draft);
// "Score", "Score and Order", "Score, Jelly and Order".
std::string inWords(const std::vector<std::string>& names);
// The caption of an order kind's row in the objective window.
std::string_view orderCaption(std::size_t kind);

// The element of a per-colour count, as "redGiftCount".
std::string countElement(CountFamily family, std::size_t colour);

}  // namespace puffmere::editor
