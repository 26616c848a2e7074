/*
 * Puts friends' pictures on interface images, runs the loading indicator, and shapes names and
 * small messages for the social screens. A picture is bound through showFriendPicture, which looks
 * it up at once; if it has not loaded, the helper's download event repeats the same lookup later.
 * The bound id ties these steps together: an event for another id is ignored. A spinner can be
 * asked for only after binding, because binding clears the old one and finds out whether the
 * picture is already there.
 */
#include "screens/social/social_widgets.h"

#include <array>
#include <charconv>

#include "core/messages.h"
#include "core/touch_gate.h"
#include "engine/render/image.h"
#include "social/facebook_helper.h"
#include "social/names.h"

namespace puffmere {

void FacebookImageUpdator::onCreate() {
    listen(FacebookHelper::OnUserInviteImages, [this](const std::string& uid) {
        if (live()) OnImageDownloadCompleted(uid);
    });
}

// The listener skips pictures that arrive while this component is not live, so the lookup runs
// again on enabling.
void FacebookImageUpdator::onEnable() {
    if (!Fb_Id.empty()) OnImageDownloadCompleted(Fb_Id);
}

// The template's frame is saved on the first bind, before a friend's sprite can replace it.
// Binding the same id again leaves the image as it is.
void FacebookImageUpdator::bind(std::string id) {
    // Bound again to someone else, it starts from the template's picture.
    if (!blank_)
        blank_ = get<Image>().frame();
    else if (id != Fb_Id)
        get<Image>().setFrame(*blank_);
    Fb_Id = std::move(id);
    shown_ = false;
    DestoryPhoto();
    OnImageDownloadCompleted(Fb_Id);
}

// The friend list is asked first and the invite list only when that gave no sprite. With no sprite
// in either, the image and a running spinner stay untouched and a later event can still finish the
// job.
void FacebookImageUpdator::OnImageDownloadCompleted(const std::string& uid) {
    if (uid.empty() || uid != Fb_Id) return;
    const ServerFriendsData* row = FacebookHelper::Instance().lstServerFriendData.find(uid);
    std::string sprite;
    if (row && row->isImageLoaded) sprite = row->SpritePhoto;
    if (const InviteFriendsData* invited = FacebookHelper::Instance().lstInviteFriendData.find(uid);
        sprite.empty() && invited && invited->isImageLoaded)
        sprite = invited->SpritePhoto;
    if (sprite.empty()) return;
    shown_ = true;
    DestoryPhoto();
    get<Image>().setSprite(sprite);
    if (isMapProgress)
        if (const Ref<Object> face = object().parent() ? object().parent()->find("frame/image") : nullptr)
            face->setActive(false);
}
REGISTER_COMPONENT(FacebookImageUpdator);

constexpr float pictureWait = 10;

void FacebookImageUpdator::showWaiting() {
    const FacebookHelper& social = FacebookHelper::Instance();
    if (shown_ || LoadingBar || !social.isUserLoggedIn() || !social.pictureOnItsWay(Fb_Id)) return;
    // The spinner is a sibling of the image, not its child, so it has to be removed explicitly
    // when this component is destroyed.
    Object& spinner = instantiate("Prefabs/Popups/PhotoLoading", object().parent());
    spinner.setXY(Vec2(object().position));
    LoadingBar = &spinner;
    afterReal(pictureWait, [this] { DestoryPhoto(); }, "DestoryPhoto");
}

// The timer goes with its spinner. Otherwise, after a rebind at 8 seconds, the first spinner's
// ten-second timer would remove the second one after only 2.
void FacebookImageUpdator::DestoryPhoto() {
    cancelCalls("DestoryPhoto");
    if (LoadingBar) LoadingBar->destroy();
    LoadingBar = nullptr;
}

void showFriendPicture(Object& image, const std::string& id, PictureWait wait) {
    auto& picture = image.getOrAdd<FacebookImageUpdator>();
    picture.bind(id);
    if (wait == PictureWait::WithSpinner) picture.showWaiting();
}

// A second start while the bar is up changes nothing, not even the limit. The timer runs on the
// owner but calls back into this object, so this object must not go before the owner's timer does.
void SocialLoading::start(Component& owner, float limit) {
    if (bar_) return;
    owner_ = &owner;
    bar_ = &instantiate("Prefabs/Popups/LoadingBar", owner.object());
    if (limit <= 0) return;
    owner.afterReal(
        limit,
        [this] {
            touchGate().EnableTouch();
            stop();
        },
        "StartThresholdTimer");
}

void SocialLoading::stop() {
    if (owner_) owner_->cancelCalls("StartThresholdTimer");
    if (bar_) bar_->destroy();
    bar_ = nullptr;
}

// The first word is taken before unescaping, so a space that comes out of an escape does not cut
// the name.
std::string shownName(std::string_view name, int longerThan, int keep, bool unescape) {
    const std::string whole = unescape ? unescapeName(firstWord(name)) : std::string(firstWord(name));
    return shortName(whole, longerThan, keep);
}

namespace {

// What each request that concerns lives says once it went: to one friend, to several.
struct LifeRequestWords {
    std::string_view kind, toOne, toSeveral;
};
constexpr std::array lifeRequestWords{
    LifeRequestWords{sendLife, "txt_lifeSent", "txt_livesSent"},
    LifeRequestWords{askLife, "txt_lifeAsked", "txt_livesAsked"},
};

}  // namespace

void sayWhenLifeRequestWent(std::string_view kind, int friendsReached) {
    const auto words = std::ranges::find(lifeRequestWords, kind, &LifeRequestWords::kind);
    if (friendsReached < 1 || words == lifeRequestWords.end()) return;
    ShowMessage("txt_note", friendsReached == 1 ? words->toOne : words->toSeveral);
}

// The whole tail must be a number: "row_12" gives 12, while "row_", "row_3a", "row_-4" and a
// number too large for int give -1.
int indexInName(std::string_view name) {
    const size_t mark = name.rfind('_');
    if (mark == std::string_view::npos) return -1;
    int index = -1;
    const std::string_view digits = name.substr(mark + 1);
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    return error == std::errc() && end == digits.data() + digits.size() && index >= 0 ? index : -1;
}

}  // namespace puffmere

namespace puffmere {
namespace {

// Two components that picture templates may carry and that add nothing of their own: the picture keeps its aspect
// through its image, and the share picture's store icon is the template's.
class FBBgImageAspect : public Component {};
REGISTER_COMPONENT(FBBgImageAspect);

class NativeShareimageChanges : public Component {
    void configure(const Markup& markup) override { markup.read("WindowStoreIcon", WindowStoreIcon); }
    std::string WindowStoreIcon;
};
REGISTER_COMPONENT(NativeShareimageChanges);

}  // namespace
}  // namespace puffmere
