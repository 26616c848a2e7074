// Finds the document of the level about to be played. A preview and the level itself get the same answer.
#pragma once

#include <optional>
#include <string>

#include "level/level_error.h"

namespace puffmere {

struct LevelDocument;

struct ChosenLevel {
    std::string fileName;             // the last one that was tried, if none was found
    std::optional<std::string> text;  // nothing when no source has the level

    // Where it came from, as the progress record stores it: "Regular", "Server_Special"... Empty in a tournament.
    std::string LevelType;

    // Throws LevelError for a document that is missing or cannot be played.
    LevelDocument parse() const;
};

// For the current level of whichever track the player is on.
ChosenLevel chooseLevelDocument();

// The same outside a level tournament. A regular level's progress record is told the source, to be saved with its
// result.
ChosenLevel selectProperXML();

// For tools and tests: from now on this regular level is played from this document, and every other from its own.
void substituteLevelDocument(int level, std::string fileName, std::string text);
void clearLevelSubstitute();

}  // namespace puffmere
