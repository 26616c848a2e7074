// The pictures of the social network on this machine's players, as the network shows them beside their names: the one
// a player gave, kept where every player on the cloud folder finds it, or else one of their own, their initial on a
// colour that their id chooses.
#pragma once

#include <string>
#include <string_view>

#include "platform/local_social_players.h"
#include "platform/social_files.h"

namespace puffmere::local_social {

// A picture given as a file of this machine is copied into the cloud folder, where every player on it finds it; any
// other address is kept as it is.
std::string keptPicture(std::string_view id, const std::string& picture, SocialFiles::Writes& writes);

// The address of the player's picture: the one they gave, or their own, which is made and kept the first time it is
// asked for. Empty when it cannot be made.
std::string pictureUrl(const Player& player, SocialFiles::Writes& writes);

}  // namespace puffmere::local_social
