/*
 * Reads the drawn outlines into a map by name, and makes random variants of one that keep its
 * look. Parsing fills each shape once; varying works on a copy, so the drawing stays as it was.
 */
#include "levels/shapes.h"

#include <algorithm>
#include <sstream>

#include "engine/core/random.h"

namespace puffmere::levels {
namespace {

constexpr size_t fewestLines = 7;

void dropRepeatedRow(Outline& outline, engine::Random& random) {
    std::vector<int> repeated;
    for (int row = 1; row < std::ssize(outline); ++row) {
        if (outline[row] == outline[row - 1]) repeated.push_back(row);
    }
    // An outline of 7 rows is left alone, so none shrinks below that. The test for an empty list
    // must come before the pick.
    if (outline.size() > fewestLines && !repeated.empty()) outline.erase(outline.begin() + random.pick(repeated));
}

// Only the middle one can go without spoiling the symmetry.
void dropRepeatedColumn(Outline& outline) {
    // Of 9 columns the middle is 4, compared with 3. A single row that differs there keeps the
    // column for all, since the rows must stay equally long.
    const size_t width = outline.front().size(), middle = width / 2;
    const auto repeats = [middle](const std::string& row) { return row[middle] == row[middle - 1]; };
    if (width <= fewestLines || !std::ranges::all_of(outline, repeats)) return;
    for (std::string& row : outline) row.erase(middle, 1);
}

}  // namespace

// Shapes stand side by side in blocks: a line of names, then their rows. A name that ends in ^ has a right way up.
Shapes parseShapes(std::string_view text) {
    Shapes shapes;
    // These pointers into the map stay valid while later names are added. A blank line clears
    // them, which makes the next line with words a heading.
    std::vector<Shape*> block;
    std::istringstream lines{std::string(text)};
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("//")) continue;
        if (line.empty()) block.clear();
        const bool isHeading = block.empty();
        std::istringstream words(line);
        size_t index = 0;
        for (std::string word; words >> word; ++index) {
            if (!isHeading) {
                // Words match names by position, and at() throws when a row has more words than
                // the heading has names.
                block.at(index)->outline.push_back(word);
                continue;
            }
            const bool isUpright = word.ends_with('^');
            if (isUpright) word.pop_back();
            block.push_back(&(shapes[word] = {.turnsOver = !isUpright}));
        }
    }
    return shapes;
}

Outline vary(const Shape& shape, engine::Random& random) {
    Outline outline = shape.outline;
    if (shape.turnsOver && random.chance(0.4f)) std::ranges::reverse(outline);
    if (random.chance(0.35f)) dropRepeatedRow(outline, random);
    if (random.chance(0.25f)) dropRepeatedColumn(outline);
    return outline;
}

}  // namespace puffmere::levels
