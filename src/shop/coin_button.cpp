// The player's balance on a "Shop/CoinButton". Its screen wires the press.
#include "app/core/prelude.h"
#include "app/core/wallet.h"
#include "engine/render/text.h"
#include "locale/locale_manager.h"

namespace puffmere {
namespace {

class s_CoinButton : public Component {
    void onCreate() override {
        listenWhileLive(wallet().OnCurrencyUpdated, [this](int) { OnCurrancyUpdate(); });
    }
    void onEnable() override { OnCurrancyUpdate(); }
    void OnCurrancyUpdate() const { get<Text>("Amount").setText(groupDigits(wallet().coins())); }
};
REGISTER_COMPONENT(s_CoinButton);

}  // namespace
}  // namespace puffmere
