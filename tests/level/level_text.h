// Small level documents for tests.
#pragma once

#include <string>
#include <string_view>

#include "level/level_parser.h"
#include "prelude/parse.h"

namespace puffmere {

// Four rows of four, so 3 is the last valid index and tests use 4 for the first one outside.
inline constexpr std::string_view plainCells = "46,46,46,46/46,46,46,46/46,46,46,46/46,46,46,46";

// The text goes in unescaped, which is what lets calls be nested.
inline std::string tag(const std::string& name, std::string_view text) {
    return "<" + name + ">" + std::string(text) + "</" + name + ">";
}

// Rows are joined by "/". The first element of a name counts, so `settings` overrides the defaults.
inline std::string levelText(std::string_view settings, std::string_view cells = plainCells,
                             std::string_view pieces = {}) {
    std::string text(settings);
    for (const std::string& row : split(cells, '/')) text += tag("BlockTag", row);
    // No pieces means no CandyTag at all, not an empty one.
    if (!pieces.empty()) {
        for (const std::string& row : split(pieces, '/')) text += tag("CandyTag", row);
    }
    // These must stay behind the settings, or a test's own Objectives or Star would never be read.
    text += tag("NoOfColors", "5") + tag("Star", "0,0,0") + tag("Mode", "Moves") + tag("NoOfMoves", "25") +
            tag("Objectives", "True,False,False") + tag("TargetScore", "1000000");
    return tag("Level", text);
}

// A document the parser refuses throws from here, so tests of refusals pass levelText to
// parseLevel themselves.
inline LevelDocument levelWith(std::string_view settings, std::string_view cells = plainCells,
                               std::string_view pieces = {}) {
    return parseLevel(levelText(settings, cells, pieces), "Test.xml");
}

// The third flag switches the orders on; ids and counts pair up by position.
inline std::string ordersText(std::string_view ids, std::string_view counts) {
    return tag("Objectives", "False,False,True") + tag("Orders", tag("No", ids) + tag("Counts", counts));
}

inline std::string fromTopText(std::string_view ids, std::string_view counts, std::string_view intervals,
                               const std::string& more = {}) {
    // Extra elements such as Counter go inside FromTop, not beside it.
    return tag("FromTop", tag("No", ids) + tag("Counts", counts) + tag("Interval", intervals) + more);
}

// Colour windows: the move at which each ends, and the weights of each.
inline std::string coloursText(std::string_view endMoves, std::initializer_list<std::string_view> weights) {
    std::string windows = tag("ProbCount", endMoves);
    // Fewer weights than end moves are possible, which leaves the last windows without any.
    for (const std::string_view each : weights) windows += tag("Probability", each);
    return tag("ColorToDisplay", windows);
}

// X holds the rows and Y the columns; entries at the same position in the lists describe one
// object.
inline std::string placedText(const std::string& prefix, std::string_view rows, std::string_view columns,
                              std::string_view sizes, std::string_view widths) {
    return tag(prefix + "BlockX", rows) + tag(prefix + "BlockY", columns) + tag(prefix + "SizeRow", sizes) +
           tag(prefix + "SizeCol", widths);
}

inline std::string birdsText(std::string_view rows, std::string_view columns, std::string_view sizes,
                             std::string_view widths) {
    // Put a differing Objectives or DoubleLayer ahead of this text to override it.
    return tag("Objectives", "False,False,False,False,True") + placedText("Princess", rows, columns, sizes, widths) +
           tag("FillPrincess", "False") + tag("DoubleLayer", "False");
}

}  // namespace puffmere
