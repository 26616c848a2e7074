/*
 * Asks for a rating and takes the answer: the rate button closes the popup and opens the review
 * page, while either way of declining is counted before closing.
 */
#include "services/prompts/rate_us.h"

#include "core/constants.h"
#include "core/level_track.h"
#include "core/messages.h"
#include "core/profile.h"
#include "services/analytics.h"
#include "services/review.h"

namespace puffmere {
namespace {

// A notice about reviews, with one button.
class s_ReviewGame : public Popup {
    void onCreate() override { closeOn("btn-ok"); }
};
REGISTER_COMPONENT(s_ReviewGame);

}  // namespace

REGISTER_COMPONENT(s_RateUs);

void s_RateUs::onCreate() {
    analytics().LogScreenName(ScreenName::review_screen);
    onPress("btn-great", [this] { OnRateButtonClick(); });
    for (const std::string_view button : {"btn-no", "btn-close-rateus"}) {
        onPress(button, [this] {
            noteRateUsDeclined();
            close();
        });
    }

    // Offline, the close button stands in for "btn-no", and the rate button moves to x 0.
    if (isInternetAvailable()) return;
    setShown("btn-close-rateus", true);
    setShown("btn-no", false);
    part("btn-great").position.x = 0;
}

void s_RateUs::OnRateButtonClick() {
    // Set before closing, because onDisable reads it.
    ClickedRateus = true;
    close();
    OpenApplicationReviewPage();
}

void s_RateUs::onDisable() {
    int& unlocked = profile().LastUnlockedLevel;
    // Without a rate press the level is capped: of 500 levels, 501 becomes 500.
    if (!ClickedRateus) unlocked = std::min(unlocked, levelWorld().TOTAL_LEVELS);
}

}  // namespace puffmere
