// The colour windows.
#include <algorithm>

#include "level/colour_bag.h"
#include "level/parse/readers.h"

namespace puffmere::parse {
namespace {

// Other coloured pieces, the stripes and wrappers among them, do not bring their colour into play.
bool bringsItsColour(PieceKind kind) {
    return kind == PieceKind::ColourBlast || kind == PieceKind::Gift || kind == PieceKind::Key;
}

// Plain pieces, locks and colour generators count only where they stand on the starting board; in
// the from-top schedule they bring no colour.
bool bringsItsColourFromBoard(PieceKind kind) {
    return bringsItsColour(kind) || kind == PieceKind::Plain || kind == PieceKind::Lock ||
           kind == PieceKind::ColourGenerator;
}

// Each colour is listed once, in the order in which it is first met: the schedule's entries, then
// the board's cells. Pieces without a colour add nothing.
std::vector<Colour> GetOtherColorsForProbability(const BoardLayout& board, const FromTopSettings& fromTop) {
    std::vector<Colour> colours;
    const auto add = [&](Colour colour) {
        if (colour != Colour::Any && std::ranges::count(colours, colour) == 0) colours.push_back(colour);
    };
    for (const FromTopEntry& entry : fromTop.entries) {
        if (const PieceSpec piece = pieceOf(entry.id); bringsItsColour(piece.kind)) add(piece.colour);
    }
    for (const CellSetup& cell : board.cells) {
        if (const PieceSpec piece = pieceOf(cell.piece); bringsItsColourFromBoard(piece.kind)) add(piece.colour);
    }
    return colours;
}

// The weights go to the listed colours in ascending order, however they are listed. Colours are compared as text.
ColourWindow readSingleWindow(const Element& colourList, const Element& weightList) {
    const std::vector<std::string> listed = colourList.items();
    ColourWindow window;
    std::size_t used = 0;
    for (const Colour colour : allColours) {
        // Because text is compared, an item "02" does not match colour 2 and leaves it unlisted.
        if (std::ranges::count(listed, std::to_string(number(colour))) == 0) continue;
        ++used;
        // If the list names 5 and then 2, with the weights 30 and 70, colour 2 gets 30 and colour
        // 5 gets 70. The count given to items is the number of weights needed so far.
        window.weights[colour] = weightList.integerFrom(weightList.items(used)[used - 1]);
    }
    return window;
}

std::vector<ColourWindow> readWindows(const Element& endMoves, const std::vector<Element>& weightLists) {
    std::vector<ColourWindow> windows;
    // There may be more end moves than weight lists, and the extra ones become windows without
    // weights. Fewer would break the loop below, which indexes the windows by weight list.
    for (const int endMove : endMoves.integers(weightLists.size())) windows.push_back({endMove, {}});
    for (std::size_t i = 0; i < weightLists.size(); ++i) {
        const std::vector<int> weights = weightLists[i].integers();
        // Must come before the loop, which uses each weight's position as an index into the
        // colours.
        if (weights.size() > allColours.size()) weightLists[i].fail("has more weights than there are colours");
        // Here the position alone picks the colour: the first weight is for the first colour, and
        // so on. A short list leaves the remaining colours as the window had them.
        for (std::size_t k = 0; k < weights.size(); ++k) windows[i].weights[allColours[k]] = weights[k];
    }
    return windows;
}

}  // namespace

ColourSettings readColours(const Element& root, const BoardLayout& board, const FromTopSettings& fromTop) {
    ColourSettings colours;
    colours.otherColours = GetOtherColorsForProbability(board, fromTop);

    const Element group = root["ColorToDisplay"];
    const std::vector<Element> weightLists = group.children("Probability");
    // Both elements must be there for the single form, which then wins over any "Probability"
    // lists.
    const bool singleWindow = group["ColorNo"] && group["ColorProb"];
    if (singleWindow) {
        colours.windows = {readSingleWindow(group["ColorNo"], group["ColorProb"])};
    } else if (!weightLists.empty()) {
        // Marks the form with several windows; the single one leaves the flag alone.
        colours.usedNewProbablityLogic = true;
        colours.windows = readWindows(group["ProbCount"], weightLists);
    }
    // The check takes the whole settings, so it has to wait until the other colours and the
    // windows are both filled in.
    if (const std::optional<ColourShortfall> shortfall = windowOfTooFewColours(colours)) {
        // A window without weights of its own is named by its end move.
        const std::size_t window = shortfall->window;
        // With two weight lists and three end moves, a shortfall in window 2 has no list to blame,
        // so "ProbCount" is named.
        const Element where = singleWindow                  ? group["ColorProb"]
                              : window < weightLists.size() ? weightLists[window]
                                                            : group["ProbCount"];
        where.fail(tooFewColoursText(*shortfall));
    }
    return colours;
}

}  // namespace puffmere::parse
