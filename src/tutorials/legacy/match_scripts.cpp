// The earlier tutorials of matches and special balloons.
#include "tutorials/attachable/attachable.h"

namespace puffmere {
namespace {

// A column of four makes a striped balloon, which a tap fires; then a card shows both kinds of stripe.
std::vector<Step> matchFourSteps() {
    return {{.ask = ask::swipe({3, 1}, {3, 2}),
             .lit = {{2, 2}, {4, 2}, {5, 2}},
             .locked = {{2, 2}, {4, 2}, {5, 2}, {3, 0}, {2, 1}, {3, 3}, {4, 1}},
             .speech = {"help21"}},
            {.ask = ask::tap({5, 2}),
             .locked = {{4, 2}, {6, 2}, {5, 3}, {5, 1}},
             .speech = {"help22", "help23", spritePicture("Candy_6_Stripe_Side")}},
            {.speech = {.text = "help25", .box = "Tutorials/StripesCard"}, .okAfter = 1, .board = BoardAccess::Closed}};
}

Script HelpMatch4() { return {.name = "HelpMatch4", .steps = matchFourSteps()}; }

// Three in a row, and then the match of four: the one hands over to the other.
Script HelpMatch3() {
    std::vector<Step> steps{{.ask = ask::swipe({1, 3}, {2, 3}),
                             .lit = {{2, 2}, {2, 4}},
                             .locked = {{1, 2}, {1, 4}, {0, 3}, {2, 2}, {2, 4}, {3, 3}},
                             .speech = {"help1"},
                             .dimming = 0.7f}};
    std::ranges::move(matchFourSteps(), std::back_inserter(steps));
    return {.name = "HelpMatch3", .steps = std::move(steps)};
}

const Attachables rows{
    attachableScript(HelpMatch3, "HelpMatch3.xml"),
    attachableScript(HelpMatch4, "HelpMatch4.xml"),
};

}  // namespace
}  // namespace puffmere
