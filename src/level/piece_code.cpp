/*
 * Turns a number from the piece grid into a kind, colour and variant. Codes 55 to 75 are worked
 * out by arithmetic, and the others are looked up in a table of code runs. A code found in neither
 * way becomes the default PieceSpec.
 */
#include "level/piece_code.h"

#include <array>

#include "level/id_table.h"

namespace puffmere {
namespace {

using enum PieceKind;
using enum PieceVariant;
// Rows are filled by position, so one that names a variant must spell out its span first.
constexpr IdSpan one = IdSpan::One;
constexpr IdSpan perColour = IdSpan::PerColour;

constexpr IdRow pieceCodes[] = {
    {1, Plain, perColour},
    {8, Butterfly},
    {9, Licorice},
    {10, Rainbow},
    {11, Rock},
    {12, Frog},
    {13, StripeHorizontal},
    {14, StripeVertical},
    {15, Wrapper},
    {16, PowerBreaker},
    {17, ExtraTime},
    {18, ExtraMoves},
    {20, Mine},
    {21, ColourBlast, perColour},
    {28, Gift, perColour},
    {35, Lock, perColour},
    {42, Key, perColour},
    {49, Ingredient},
    {50, DiscoBall},
    {51, Bug, one, Positive},
    {52, Bug, one, Negative},
    {53, Egg, one, Positive},
    {54, Egg, one, Negative},
    {76, ObjB, perColour},
    {83, Teddy},
    {84, Jumper},
    {85, BeeInJar},
    {86, DoubleCounterBox},
    {87, ShellGenerator},
    {88, Locker},
    {90, Rocket},
    {91, BalloonEater},
    {92, Plain, one, PlusCell},
    {93, Dart},
    {94, Dart, one, SecondDart},
    {95, Bug, one, Spider},
    {96, Licorice, one, TwoLayers},
    {97, CounterObject},
    {98, CandyBag, perColour},
    {105, Star},
    {106, Star, one, StarTarget},
    {107, NettedButterfly, perColour},
    {114, BubbleFish},
    {115, Robot, perColour},
    {122, ColourGenerator, perColour},
    {129, Mystery, perColour},
    {136, PowerCharger, perColour},
};

// The coloured specials are the one block that goes by colour first, and by kind within it.
constexpr int firstColouredSpecial = 55;
// The order gives the codes their meaning and differs from PieceKind's, where StripeVertical comes
// first.
constexpr std::array colouredSpecials{StripeHorizontal, StripeVertical, Wrapper};
// Seven colours times three kinds make 21 codes, which end just before ObjB at 76.
constexpr int colouredSpecialCodes = colourCount * std::ssize(colouredSpecials);

}  // namespace

PieceSpec pieceOf(PieceCode code) {
    const int value = static_cast<int>(code);
    if (value >= firstColouredSpecial && value < firstColouredSpecial + colouredSpecialCodes) {
        const auto offset = static_cast<std::size_t>(value - firstColouredSpecial);
        // Code 62 has offset 7: the remainder 1 picks StripeVertical, and the quotient 2 picks the
        // third colour.
        return {colouredSpecials[offset % colouredSpecials.size()], allColours[offset / colouredSpecials.size()]};
    }
    // Random (0) and SharedColour (19) have no row, so both come out as Plain with Colour::Any.
    return lookUp(pieceCodes, value).value_or(PieceSpec{});
}

}  // namespace puffmere
