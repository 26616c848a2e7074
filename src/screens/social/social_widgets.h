// The parts that every social screen shares: a friend's picture, the loading indicator, and how friends' names are
// cut to their place.
#pragma once

#include <optional>

#include "core/popup.h"

namespace engine {
struct SpriteFrame;
}

namespace puffmere {

// A friend's picture on an interface image: shown as soon as it is bound when it has loaded already, and whenever
// it loads later. Without a picture the image keeps what its template drew.
class FacebookImageUpdator : public Component {
public:
    std::string Fb_Id;
    // On the player's own map frame: the drawn face beside it goes once the picture is there.
    bool isMapProgress = false;

    void bind(std::string id);
    // A small spinner over the picture while it is on its way, for ten seconds at most.
    void showWaiting();
    void OnImageDownloadCompleted(const std::string& uid);

protected:
    void configure(const Markup& markup) override { markup.read("isMapProgress", isMapProgress); }
    void onCreate() override;
    void onEnable() override;
    void onDestroy() override { DestoryPhoto(); }

private:
    bool shown_ = false;
    std::optional<const engine::SpriteFrame*> blank_;
    void DestoryPhoto();
    Ref<Object> LoadingBar;
};

enum class PictureWait { Quietly, WithSpinner };

// Binds the picture of `id` to the image at that path.
void showFriendPicture(Object& image, const std::string& id, PictureWait wait = PictureWait::Quietly);

// The spinner over a popup while the network answers. With a limit, touch opens again and the spinner goes once
// that many real seconds have passed without an answer.
class SocialLoading {
public:
    void start(Component& owner, float limit = 0);
    void stop();
    bool shown() const { return static_cast<bool>(bar_); }

private:
    Ref<Object> bar_;
    Ref<Component> owner_;
};

// A friend's name as one place shows it: the first word, its escapes turned into characters where `unescape`,
// cut to `keep` characters and ".." when longer than `longerThan`.
std::string shownName(std::string_view name, int longerThan, int keep, bool unescape = true);

// Once lives, or asks for lives, have reached friends, the player is told so, in words for one friend or for several:
// a button that only goes grey, or ticks that only clear, say nothing of where they went. Nothing is said when none was
// reached, nor for the other kinds of request.
void sayWhenLifeRequestWent(std::string_view kind, int friendsReached);

// The number after the last "_" of an object's name, or -1.
int indexInName(std::string_view name);

}  // namespace puffmere
