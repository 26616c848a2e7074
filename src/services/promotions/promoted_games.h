// The studio's other games, from data/promoted_games.xml. Every advert of our own draws on this one list.
#pragma once

#include <string>
#include <vector>

namespace puffmere {

struct PromotedGame {
    std::string name;
    // Its id in the store.
    std::string package;
    bool forKids = false;
    // For the house banner: whether it takes part, and its place there, lower first.
    bool IsEnableForAd = true;
    int setPriority = 1;

    std::string iconSprite() const { return "promo-icon-" + name; }
    std::string bannerSprite() const { return "promo-banner-" + name; }
    void openStorePage() const;
};

const std::vector<PromotedGame>& promotedGames();

// Any game but the one of that name, by chance; that one if there is no other. Null for an empty list.
const PromotedGame* drawAnotherGame(std::string_view lastName,
                                    const std::vector<PromotedGame>& games = promotedGames());

}  // namespace puffmere
