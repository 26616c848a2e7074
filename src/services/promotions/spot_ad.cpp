/*
 * Puts a promoted game's icon on the button and swaps it for another once a press has opened the
 * more-games screen.
 */
#include "services/promotions/spot_ad.h"

#include "engine/render/image.h"
#include "engine/ui/button.h"
#include "services/promotions/more_games.h"
#include "services/promotions/promoted_games.h"

namespace puffmere {

REGISTER_COMPONENT(SpotAd_Static);

void SpotAd_Static::onCreate() {
    listen(get<Button>().clicked,
           [this] { press(*this, object(), [this] { OnSpotAdClick(); }, {.delay = 0.7f, .lock = 1}); });
}

void SpotAd_Static::ChangeSpotAd() {
    const PromotedGame* game = drawAnotherGame(currentDisplayedSpotAD);
    // With no game to draw, the button and the remembered name stay as they are.
    if (!game) return;
    currentDisplayedSpotAD = game->name;
    setShown("SpotAdObj", true);
    part<Image>("msg").setSprite(game->iconSprite());
}

void SpotAd_Static::OnSpotAdClick() {
    // A screen that does not open leaves the ad unchanged.
    if (!windows().open(NewMoreGamesScreen::templatePath)) return;
    touchGate().DisableTouchForDelay();
    after(0.2f, [this] { ChangeSpotAd(); });
}

}  // namespace puffmere
