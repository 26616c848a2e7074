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

// For tools and tests: from now on this level of the current track is played from this document, and every other from
// its own. A file named as one of the game's documents ("Level-7_1.xml", "Level-7_SPL.xml", "Level-3_THM_1.xml")
// stands for that one only, where and when the game's own choice takes it: the pack's, or beyond the pack the download.
void substituteLevelDocument(int level, std::string fileName, std::string text);
void clearLevelSubstitute();

// The level whose document a file of this name is, when it is named as one of the game's ("Level-7_1.xml": 7).
std::optional<int> levelNamedBy(std::string_view fileName);

}  // namespace puffmere
