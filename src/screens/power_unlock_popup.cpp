// The popup that announces a newly unlocked power, which its template names.
#include "core/market.h"
#include "core/messages.h"
#include "core/popup.h"
#include "social/facebook_helper.h"

namespace puffmere {

namespace {

// One row per power: the name that the template uses, the message's text id, and the part that
// shows its picture.
struct Announcement {
    std::string_view power;
    std::string_view text;
    std::string_view picture;
};

constexpr std::array<Announcement, 3> announcements{{
    {"bomb", "txt_UnlockBombPower", "img-Power_bomb"},
    {"swap", "txt_UnlockSwapPower", "img-Power_swap"},
    {"trigger", "txt_UnlockTriggerPower", "img-Power_trigger"},
}};

// The template supplies the power and the picture to share, and onCreate looks the power up in the
// table. Both values must therefore be read before onCreate runs.
class s_PowerUnlock : public Popup {
    void configure(const Markup& markup) override {
        markup.read("UnlockedPower", UnlockedPower);
        markup.read("SharePicture", sharePicture_);
    }

    void onCreate() override {
        closeOn("btn-close_powerUnlock");
        onPress("btn-share", [this] { OnShareButtonClick(); });

        const auto row = std::ranges::find(announcements, UnlockedPower, &Announcement::power);
        // The buttons are wired by now, so a power that is not in the table still leaves a popup
        // that can be closed and shared.
        if (row == announcements.end()) return;
        setText("txt-main-msg", row->text);
        setShown(row->picture, true);
        scaleTo(part(row->picture), 1.f, 0.5f).delay(1).ease(Ease::OutBack).realTime();
    }

    // Without a connection nothing happens. A player who is not logged in goes through FBLogin,
    // which calls this again on success, so both checks are repeated before the post.
    void OnShareButtonClick() {
        if (!isInternetAvailable()) return;
        if (!FacebookHelper::Instance().isUserLoggedIn()) return FBLogin();
        FacebookHelper::Instance().PostMessageDialog(
            market().FBSTORELINK, "I've just completed level in Fletchmoor by Wendlow. Fun arrow shooting game!",
            sharePicture_, "Area  Cleared!", [self = Ref(this)](bool isresult) {
                if (self) self->PostHandler1(isresult);
            });
    }

    void FBLogin() {
        // The answer may come after the popup has gone, so the callback tests its reference before
        // using it.
        FacebookHelper::Instance().Login([self = Ref(this)](bool isLoggedIn) {
            if (self && isLoggedIn) self->OnShareButtonClick();
        });
    }

    // After a failed or cancelled post the popup stays open and the player can try again.
    void PostHandler1(bool isresult) {
        if (!isresult) return;
        setShown("EpisodePhoto/btn-FBShare", false);
        close();
    }

    std::string UnlockedPower;
    std::string sharePicture_;
};
REGISTER_COMPONENT(s_PowerUnlock);

}  // namespace

}  // namespace puffmere
