// The congratulation for a player who has won every level, with buttons to share that and to rate the game.
#include "core/ink.h"
#include "core/messages.h"
#include "core/popup.h"
#include "core/preference_keys.h"
#include "engine/render/image.h"
#include "engine/ui/button.h"
#include "events/reward_share.h"

namespace puffmere {
namespace {

// Set to 1 once the player has shared, and read at each opening so that the button stays grey.
const IntPref GameComplete_FBShare{"GameComplete_FBShare"};

// Sharing runs through a RewardShare added in onCreate, which must be there before the button
// calls it. Its shared signal stores the fact and greys the button at once.
class s_gameComplete : public Popup {
    void onCreate() override {
        auto& sharing = object().add<RewardShare>();
        sharing.delayWhenLoggedIn = 0;
        sharing.delayAfterLogin = 0.5f;
        listen(sharing.shared, [this] {
            GameComplete_FBShare.set(1);
            showAsShared();
        });
        onPress("btn-fb", [this] { OnFB_Click(); });
        onPress("btn-rate", OpenApplicationReviewPage);
        closeOn("btn-close-GameComplete");
    }

    void onEnable() override {
        // Recorded when the popup appears, whether or not the player then shares or rates.
        prefs::GameCompleteShow.set(1);
        if (GameComplete_FBShare.get() == 1) showAsShared();
    }

    void OnFB_Click() {
        get<RewardShare>().share(
            "Amazing game! Puffmere is an addictive puzzle game. See if you can beat it, like i did!",
            "Puffmere Completed! ");
    }

    // Reached right after a share and again on each later opening, so it must stay harmless when
    // repeated.
    void showAsShared() const {
        part<Button>("btn-fb").interactable = false;
        colourButton(part("btn-fb"), "grey");
    }
};
REGISTER_COMPONENT(s_gameComplete);

}  // namespace
}  // namespace puffmere
