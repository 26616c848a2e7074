// The social helper's posts: the share dialog, and the player's level as the network's score.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace puffmere {

class FacebookHelper;

class SocialPosting {
public:
    using Answer = std::function<void(bool succeeded)>;

    explicit SocialPosting(FacebookHelper& social) : social_(social) {}

    // Where the pictures of shares are kept.
    static std::string sharePictureFolder();
    void PostMessageDialog(std::string_view link, std::string_view linkName, std::string_view pictureUrl,
                           std::string_view message, const Answer& done);
    void postLevel(int level);

private:
    FacebookHelper& social_;
};

}  // namespace puffmere
