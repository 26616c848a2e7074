/*
 * Writes pieces and lists of surprises to a draft for the mechanics. Pieces go on the cells that
 * the caller has chosen, without a check that these are still vacant, and the number placed comes
 * back so that lists and orders can match it. Surprises are drawn only from mechanics that the
 * player has met by this level.
 */
#include "levels/placing.h"

#include <algorithm>

#include "level/surprise_id.h"
#include "levels/mechanics.h"

namespace puffmere::levels {
namespace {

struct Surprise {
    int id;
    // The mechanic whose debut unlocks this surprise.
    std::string_view needs;
};

constexpr int thickStone = 3, thinStone = 6, wire = 15;

constexpr Surprise kindSurprises[] = {
    {static_cast<int>(PositiveSurprise::FirstStripe), "colours"},
    {static_cast<int>(PositiveSurprise::FirstWrapper), "colours"},
    {static_cast<int>(PositiveSurprise::FirstStripeHorizontal), "colours"},
    {static_cast<int>(PositiveSurprise::FirstStripeVertical), "colours"},
    {static_cast<int>(PositiveSurprise::DiscoBall), "disco"},
    {static_cast<int>(PositiveSurprise::FirstCross), "pluses"},
};
constexpr Surprise nastySurprises[] = {
    {thickStone, "stone"},
    {thinStone, "stone"},
    {wire, "wire"},
    {static_cast<int>(NegativeSurprise::Licorice), "shells"},
    {static_cast<int>(NegativeSurprise::LayeredLicorice), "bunches"},
    {static_cast<int>(NegativeSurprise::OneLayerCover) + 1, "bunches"},
};

void setTwoOf(Draft& draft, const std::string& list, std::span<const Surprise> surprises) {
    std::vector<int> known;
    for (const auto& [id, needs] : surprises) {
        if (knows(draft, needs)) known.push_back(id);
    }
    draft.random.shuffle(known);
    // Two must be known by now. With fewer, at throws an exception that the generator does not
    // take for NoRoom, so the run ends instead of drawing again. After the shuffle, either may get
    // the 60.
    draft.set(list, fmt::format("{},{}", known.at(0), known.at(1)));
    draft.set(list + "Prob", "60,40");
}

}  // namespace

int put(Draft& draft, const Cells& cells, const PieceSpec& piece) {
    for (const CellPos pos : cells) draft.edit(pos).piece = piece;
    return static_cast<int>(cells.size());
}

int putInColours(Draft& draft, const Cells& cells, PieceKind kind, int colours) {
    int next = 0;
    for (const CellPos pos : cells) {
        const PieceSpec& twin = draft.at(draft.mirrored(pos)).piece;
        // The first of a mirrored pair takes the next colour and the second copies it, so two
        // pairs in three colours use colours 0 and 1. A cell in the middle column is its own twin
        // and takes a colour of its own.
        draft.edit(pos).piece = twin.kind == kind ? twin : PieceSpec{kind, draft.colour(next++ % colours)};
    }
    return static_cast<int>(cells.size());
}

void setKindSurprises(Draft& draft, const std::string& list) { setTwoOf(draft, list, kindSurprises); }

void setNastySurprises(Draft& draft, const std::string& list) { setTwoOf(draft, list, nastySurprises); }

}  // namespace puffmere::levels
