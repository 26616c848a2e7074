// The players, friendships and requests of the social network on this machine as files of the cloud folder's social/,
// one file each: read where they are asked for, and written through the service's writer (social_files.h), so that
// every game on the cloud folder sees the same players.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/social_files.h"

namespace puffmere::local_social {

SocialFiles& files();

std::filesystem::path socialFolder();
std::filesystem::path playersFolder();
std::filesystem::path requestsFolder();
std::filesystem::path picturesFolder();

// Text that cannot be read, or does not hold an object, counts as missing.
std::optional<nlohmann::json> parseObject(const std::optional<std::string>& text);
std::optional<nlohmann::json> readObject(const std::filesystem::path& path);
std::string objectText(const nlohmann::json& object);

// Letters, digits and "_": a name that is safe as a file name.
bool isPlainName(std::string_view name, size_t longest);
bool isAccountId(std::string_view id);
// The plain names of a folder's files that end in `suffix`, without it, in order.
std::vector<std::string> namesIn(const std::filesystem::path& folder, std::string_view suffix = {});

struct Player {
    std::string id;
    std::string name;
    std::string picture;
    bool plays = false;
    std::int64_t score = 0;
};

std::optional<Player> readPlayer(std::string_view id);
// A player's file is written by the player's own devices and by the friends who name them, from any game on the
// machine: each change is made to the player as the file holds them when it is written.
void changePlayer(SocialFiles::Writes& writes, const std::string& id,
                  std::function<Player(std::optional<Player>)> change);

void befriendBothWays(SocialFiles::Writes& writes, const std::string& one, const std::string& other);
bool areFriends(std::string_view a, std::string_view b);
std::vector<Player> friendsOf(std::string_view id);

}  // namespace puffmere::local_social
