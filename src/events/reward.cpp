/*
 * Turns reward text into typed values and hands those to the player's game data. The three parsers
 * nest: the semicolon level calls the comma level, which calls the parser of a single reward, and
 * a failure at the bottom travels up as an empty optional. Granting updates the game data first,
 * then saves the preferences.
 */
#include "events/reward.h"

#include "engine/storage/preferences.h"
#include "engine/storage/safe_file.h"
#include "prelude/parse.h"
#include "save/game_data_manager.h"

namespace puffmere {
namespace {

template <class Item>
std::optional<std::vector<Item>> parseEach(std::string_view text, char separator,
                                           std::optional<Item> (*parse)(std::string_view)) {
    std::vector<Item> items;
    for (const std::string& piece : split(text, separator)) {
        std::optional<Item> item = parse(piece);
        if (!item) return std::nullopt;
        items.push_back(std::move(*item));
    }
    return items;
}

}  // namespace

std::optional<RewardDetails> parseReward(std::string_view text) {
    // Pieces past the second are ignored, so "Coin_10_x" reads the same as "Coin_10".
    const std::vector<std::string> pieces = split(text, '_');
    const std::optional<GameRewardType> type = rewardNamed(pieces.front());
    if (!type || pieces.size() < 2) return std::nullopt;
    const int count = TryParseInt(pieces[1], 1);
    if (count < 1) return std::nullopt;
    return RewardDetails{*type, count};
}

std::optional<RewardList> GetRewardsList(std::string_view text) { return parseEach(text, ',', parseReward); }

std::optional<std::vector<RewardList>> parseRewardLists(std::string_view text) {
    return parseEach(text, ';', GetRewardsList);
}

void grantRewards(const RewardList& rewards, bool isHalfLife) {
    // Lives until the function returns, so it spans both the updates and the save.
    const engine::FileBatch together;
    for (const RewardDetails& reward : rewards) gameData().UpdateCollectedRewards(reward.Id, reward.Value, isHalfLife);
    preferences().save();
}

// Sprite names carry the enum's number, so renumbering the kinds would change their pictures.
std::string rewardSprite(GameRewardType type) { return fmt::format("power-{}", static_cast<int>(type)); }

}  // namespace puffmere
