/*
 * Puts the local network's adverts on the interface canvas and takes them off again. One
 * subscription to showingChanged drives it all: the object for that format goes, and a new card or
 * strip is made if the format is now showing. A card reads its remaining time from the port and
 * only asks the port to close; it never removes itself.
 */
#include "services/promotions/house_adverts.h"

#include "core/back_routing.h"
#include "core/panel.h"
#include "core/screen_stack.h"
#include "engine/render/image.h"
#include "platform/local_ad_network.h"
#include "services/promotions/promoted_games.h"

namespace puffmere {
namespace {

const PromotedGame* nextGame() {
    // Cards and strips share this name, so a card also avoids the game that the last banner
    // showed.
    static PerRun<std::string> last;
    const PromotedGame* game = drawAnotherGame(*last);
    if (game) *last = game->name;
    return game;
}

// A phone pauses the game beneath a full-screen advert. This card freezes it, and keeps touches and the back key away.
class HouseCard : public Panel {
public:
    // Called on a card that is already built. The time left at this moment becomes the full length
    // against which progress is measured.
    void play(AdFormat format) {
        format_ = format;
        length_ = AdPort::local().secondsLeft(format);
        update();
    }

private:
    void onCreate() override {
        if (const PromotedGame* game = nextGame()) part<Image>("Picture").setSprite(game->bannerSprite());
        onClick("btn-close-advert", [this] { AdPort::local().close(format_); });
        listenWhileLive(OnDeviceBackPressed, [this] {
            touchGate().DisableTouchForDelay();
            AdPort::local().close(format_);
        });
    }

    void onEnable() override { timeScaleBeneath_ = std::exchange(Time::scale, 0); }

    void onDisable() override {
        // A scale that something else has set in the meantime is kept. A game already frozen
        // beneath the card gets its 0 back.
        if (Time::scale == 0) Time::scale = timeScaleBeneath_;
    }

    void update() override {
        const float left = AdPort::local().secondsLeft(format_);
        // With 7.5 of 30 seconds left the bar stands at 0.75. Without a length it is full, which
        // avoids a division by zero.
        part<Image>("Progress/Fill").fill = length_ > 0 ? 1 - left / length_ : 1;
        // 7.5 seconds show as 8, and the last value is 1, never 0. As secondsShown_ starts at 0,
        // the first update always writes the text.
        const int whole = std::max(1, static_cast<int>(std::ceil(left)));
        if (std::exchange(secondsShown_, whole) != whole)
            setText("Countdown", format_ == AdFormat::Video ? "txt_advertRewardIn" : "txt_advertClosesIn", whole);
    }

    AdFormat format_ = AdFormat::Video;
    float length_ = 0;
    int secondsShown_ = 0;
    float timeScaleBeneath_ = 1;
};
REGISTER_COMPONENT(HouseCard);

class BannerStrip : public Panel {
    void onCreate() override {
        const PromotedGame* game = nextGame();
        if (!game) return;
        part<Image>("Picture").setSprite(game->iconSprite());
        setString("Name", game->name);
        onPress("btn-banner", [game] {
            adNetwork().notified.raise(AdFormat::Banner, AdNotice::LeavingApplication);
            game->openStorePage();
        });
    }
};
REGISTER_COMPONENT(BannerStrip);

// The banner stands over the screens and under every popup, so that a popup's backdrop dims it with the screen,
// whichever of the two came first.
Object& makeBanner() {
    Object& strip = instantiate("Adverts/BannerStrip", controller().UICanvas);
    // Sibling indices compare only under one parent. With the pool at 3, the strip goes to 4.
    if (const Ref<Object> pool = screens().UIPool; pool && pool->parent() == strip.parent())
        strip.setSiblingIndex(pool->siblingIndex() + 1);
    return strip;
}

Object& makeAdvert(AdFormat format) {
    if (format == AdFormat::Banner) return makeBanner();
    Object& card = instantiate("Adverts/HouseCard", controller().UICanvas);
    card.get<HouseCard>().play(format);
    return card;
}

}  // namespace

void presentLocalAdverts() {
    static PerRun<std::map<AdFormat, Ref<Object>>> shown;
    AdPort::local().showingChanged.subscribe(thisRun(), [](AdFormat format, bool showing) {
        // The old object goes first: a card enabled while another held time at 0 would save that 0
        // as the scale to restore.
        if (const Ref<Object> old = std::exchange((*shown)[format], nullptr)) {
            old->hide();
            old->destroy();
        }
        if (showing && controller().UICanvas) (*shown)[format] = makeAdvert(format);
    });
}

}  // namespace puffmere
