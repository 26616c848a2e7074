// The small things around the balance and the shop that any template may carry.
#include "core/popup.h"
#include "core/preference_keys.h"
#include "core/wallet.h"
#include "engine/render/text.h"
#include "locale/locale_manager.h"
#include "save/game_data_manager.h"
#include "services/firebase_controller.h"

namespace puffmere {
namespace {

// The balance on a "Shop/CoinButton". Its screen wires the press.
class s_CoinButton : public Component {
    void onCreate() override {
        listenWhileLive(wallet().OnCurrencyUpdated, [this](int) { OnCurrancyUpdate(); });
    }
    void onEnable() override { OnCurrancyUpdate(); }
    void OnCurrancyUpdate() const { get<Text>("Amount").setText(groupDigits(wallet().coins())); }
};
REGISTER_COMPONENT(s_CoinButton);

// For support: the balance as the sum of its sources.
class s_CoinStatus : public Popup {
    void onCreate() override {
        closeOn("btn-close", {.lock = Press::untilReopened});
        setString(
            "txt-main-msg",
            fmt::format("({} + {} + {}) - {}", prefs::LastVersionCoinStatus.getOr(wallet().coins()),
                        prefs::PurcahseedCoinStatus.get(), prefs::FreeCoinStatus.get(), prefs::SpentCoinStatus.get()));
    }
};
REGISTER_COMPONENT(s_CoinStatus);

// Draws the eye to the parts that `shopButton` lists by pulsing them in turn, over and over.
class shopButtonHighlight : public Panel {
    void configure(const Markup& markup) override { markup.read("shopButton", shopButton); }

    void onEnable() override {
        for (const std::string& name : shopButton) part(name).scale = Vec2(1);
        start(StartButtonAnimation());
    }

    void onDisable() override { stopAllRoutines(); }

    Routine StartButtonAnimation() {
        for (;;) {
            co_await seconds(2);
            for (const std::string& name : shopButton) {
                punchScale(part(name), {-0.15f, 0.2f}, 0.8f);
                // However the punch has left it, it ends at its own size.
                scaleTo(part(name), 1, 0.1f).delay(0.8f);
                co_await seconds(0.2f);
            }
            co_await seconds(4);
        }
    }

    std::vector<std::string> shopButton;
};
REGISTER_COMPONENT(shopButtonHighlight);

// On a text: the moves that the combo power grants.
class SetMovesCountFromRemote : public Component {
    void onEnable() override {
        after(0.1f, [this] { SetMovesCounter(); });
    }

    void SetMovesCounter() const {
        if (FirebaseController::exists()) get<Text>().setText(fmt::format("+{}", gameData().ComboPowerRewardedMoves));
    }
};
REGISTER_COMPONENT(SetMovesCountFromRemote);

}  // namespace
}  // namespace puffmere
