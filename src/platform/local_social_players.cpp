/*
 * Lays out players, friendships, requests and pictures as paths under the cloud folder's social/
 * and turns player files into Player values and back. Reads go through files() and give an empty
 * result for text that is absent or malformed, so callers have one missing case to handle. Changes
 * are only queued on the caller's Writes, and take effect once that caller hands them over. A
 * friendship is two files, one in each player's folder, whose names alone carry the meaning.
 */
#include "platform/local_social_players.h"

#include <algorithm>
#include <cctype>

#include <nlohmann/json.hpp>

#include "platform/embedded_cloud.h"

namespace puffmere::local_social {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

fs::path playerFile(std::string_view id) { return playersFolder() / (std::string(id) + ".json"); }
fs::path friendsFolder(std::string_view id) { return socialFolder() / "friends" / std::string(id); }

// The id comes from the caller, who chose the file by it; the "id" stored in the text is not read.
// A score that is missing, fractional or not a number leaves 0.
std::optional<Player> parsePlayer(std::string_view id, const std::optional<std::string>& text) {
    const std::optional<Json> object = parseObject(text);
    if (!object) return std::nullopt;
    Player player{std::string(id)};
    player.name = object->value("name", "");
    player.picture = object->value("picture", "");
    player.plays = object->value("plays", false);
    if (const auto score = object->find("score"); score != object->end() && score->is_number_integer())
        player.score = score->get<std::int64_t>();
    return player;
}

std::string playerText(const Player& player) {
    return objectText({{"id", player.id},
                       {"name", player.name},
                       {"picture", player.picture},
                       {"plays", player.plays},
                       {"score", player.score}});
}

}  // namespace

SocialFiles& files() { return SocialFiles::instance(); }

fs::path socialFolder() { return cloudFolder() / "social"; }
fs::path playersFolder() { return socialFolder() / "players"; }
fs::path requestsFolder() { return socialFolder() / "requests"; }
fs::path picturesFolder() { return socialFolder() / "pictures"; }

std::optional<Json> parseObject(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    // With exceptions off, bad text parses to a discarded value, which is not an object either, so
    // the next check covers both cases.
    Json parsed = Json::parse(*text, nullptr, false);
    if (!parsed.is_object()) return std::nullopt;
    return parsed;
}

std::optional<Json> readObject(const fs::path& path) { return parseObject(files().read(path)); }

std::string objectText(const Json& object) { return object.dump(1, '\t'); }

bool isPlainName(std::string_view name, size_t longest) {
    return !name.empty() && name.size() <= longest &&
           std::ranges::all_of(name, [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

bool isAccountId(std::string_view id) { return isPlainName(id, 64); }

std::vector<std::string> namesIn(const fs::path& folder, std::string_view suffix) {
    std::vector<std::string> names;
    for (std::string name : files().names(folder)) {
        // With ".json", "42.json" gives "42", while "42.tmp.json" leaves "42.tmp" and is dropped
        // for its dot. An empty suffix matches each name and cuts nothing.
        if (!name.ends_with(suffix)) continue;
        name.resize(name.size() - suffix.size());
        if (isPlainName(name, 160)) names.push_back(std::move(name));
    }
    std::ranges::sort(names);
    return names;
}

std::optional<Player> readPlayer(std::string_view id) {
    // The id becomes part of a path, so one with a slash or a dot must be turned away before
    // playerFile() sees it.
    if (!isAccountId(id)) return std::nullopt;
    return parsePlayer(id, files().read(playerFile(id)));
}

void changePlayer(SocialFiles::Writes& writes, const std::string& id,
                  std::function<Player(std::optional<Player>)> change) {
    writes.change(playerFile(id), [id, change = std::move(change)](const std::optional<std::string>& held) {
        return playerText(change(parsePlayer(id, held)));
    });
}

void befriendBothWays(SocialFiles::Writes& writes, const std::string& one, const std::string& other) {
    writes.replace(friendsFolder(one) / other, objectText(Json::object()));
    writes.replace(friendsFolder(other) / one, objectText(Json::object()));
}

std::vector<Player> friendsOf(std::string_view id) {
    std::vector<Player> friends;
    // A friend whose player file is missing or malformed is left out of the list.
    for (const std::string& friendId : namesIn(friendsFolder(id)))
        if (auto player = readPlayer(friendId)) friends.push_back(std::move(*player));
    return friends;
}

bool areFriends(std::string_view a, std::string_view b) { return files().exists(friendsFolder(a) / std::string(b)); }

}  // namespace puffmere::local_social
