// The words of the analytics reports. Each enumerator is sent under its own name, so none may be renamed.
#pragma once

#include <string_view>

#include "core/powers.h"

namespace puffmere {

// clang-format off
enum class ScreenName {
    // Only the first value is written out and the others count up from it, so a name inserted in
    // the middle moves the number of each one after it.
    main_screen = 0, episode_screen, nolife_screen, morelife_screen, fulllife_screen, shop_episode, shop_gameplay,
    settings, language_selection, boost_screen, boost_powerpuchase, boost_freepower, gameplay, gameplay_powerpurchase,
    rescue, level_complete, level_failed, review_screen, review_feedback, spotad_screen, offer_limitedtime,
    offer_startup, facebook_connect, facebook_invite, daily_rewards, level_5_gameplay, level_10_gameplay,
    gift_tournament_start, gift_tournament_closed, gift_tournament_rewards, level_5_start, level_10_start,
    level_5_complete, level_10_complete, blast_tournament_start, blast_tournament_leaderboard,
    blast_tournament_rewards, blast_tournament_closed, shop_coin_episode_offer, shop_coin_gameplay_offer,
    level_5_rescue, level_10_rescue, level_5_boost, level_10_boost, game_update, connection_error, purchase_success,
    purchase_failed, gift_tournament_tap, spotad_level_close, level_10_levelcomplete, level_10_levelfailed,
    level_5_levelfailed, trophy_tournament_upgrade, trophy_tournament_downgrade, star_tournament_start,
    star_tournament_leaderboard, star_tournament_rewards, star_tournament_closed, instant_onfire_gameplay
};

// Counted from 0, while the property values and the items below start at 1, so a bare number means
// nothing without its type.
enum class UserProperty { EventPlayers = 0, AdWatcher, RescueUser, current_level, last_episode_unlock, user_pay_type };

// The values of EventPlayers and of user_pay_type.
enum class UserPropertyType { Level_5 = 1, Level_10, Gift, Blast, Star, Trophy, paying, nonpaying };

enum class VirtualCurrency { Coin = 0 };

// What coins were spent on.
enum class VirtualItem {
    // The order matters: virtualItemOf reaches an item by arithmetic on the power's number, so an
    // entry added or moved here must keep in step with the powers.
    Life = 1, Rescue, Wrap, Swap, Trigger, Scissor, Dartpower, Pluspower, Movesplus, Bombstripe, OnFire, Dartboost,
    Plusbomb, None
};
// clang-format on

constexpr VirtualItem virtualItemOf(GameRewardType power) {
    // A power's number is two below its item's, so a power numbered 1 becomes 3, Wrap, and one
    // numbered 5 becomes 7, Dartpower. Rewards that are not powers give None.
    return isPower(power) ? static_cast<VirtualItem>(static_cast<int>(power) + 2) : VirtualItem::None;
}

}  // namespace puffmere
