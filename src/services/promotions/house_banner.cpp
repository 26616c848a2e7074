/*
 * Runs the house banner: it gathers the games that take part, wires the buttons, and follows the
 * locale and the screen's shape. Hiding works on two separate objects. DisableBannerAd switches
 * off the outer panel, and nothing here switches it on again, while the Temporary pair only scales
 * the content between 0 and 1. followAspect uses that pair whenever the aspect changes.
 */
#include "services/promotions/house_banner.h"

#include "core/screen_stack.h"
#include "engine/render/screen.h"
#include "locale/locale_manager.h"

namespace puffmere {
namespace {

// The English row must stay first in the table, since OnLocaleChanged falls back to the first row
// for a locale without one of its own.
struct Captions {
    Locales locale;
    const char* play;
    const char* removeAds;
};

// The banner is shared with the studio's other games, so it brings its own translations.
constexpr Captions captions[] = {
    {Locales::EN, "PLAY NOW", "Remove Ads"},
    {Locales::DA, "SPIL NU", "Fjern reklamer"},
    {Locales::NL, "NU SPELEN", "Reclame verwijderen"},
    {Locales::FI, "PELAA NYT", "Poista mainokset"},
    {Locales::FR, "JOUER", "Supprimer les pubs"},
    {Locales::DE, "JETZT SPIELEN", "Werbung entfernen"},
    {Locales::IT, "GIOCA ORA", "Rimuovi pubblicità"},
    {Locales::JA, "今すぐプレイ", "広告を削除"},
    {Locales::KO, "지금 플레이", "광고 삭제"},
    {Locales::NO, "SPILL NÅ", "Fjerne Reklame"},
    {Locales::PT, "JOGUE AGORA", "Remova Anúncios"},
    {Locales::RU, "ИГРАТЬ", "Без рекламы"},
    {Locales::ZHsi, "马上游戏", "去除广告"},
    {Locales::ZHtr, "立即遊戲 ", "去除廣告"},
    {Locales::ES, "JUGAR AHORA", "Elimina anuncios"},
    {Locales::SV, "SPELA NU", "Slipp annonser"},
    {Locales::CS, "HRAJTE NYNÍ", "Odebrat reklamy"},
    {Locales::IN, "MAIN SEKARANG", "Hapus Iklan"},
    {Locales::VI, "CHƠI NGAY", "Gỡ Quảng cáo"},
    {Locales::HU, "JÁTSSZ MOST", "Hirdetések eltávolítása"},
    {Locales::RO, "JUCAȚI ACUM", "Eliminați reclamele"},
    {Locales::PL, "GRAJ TERAZ", "Usuń reklamy"},
    {Locales::EL, "ΠΑΊΞΕ ΤΏΡΑ", "Αφαίρεση διαφημίσεων"},
    {Locales::TR, "ŞIMDI OYNA", "Reklamsız"},
    {Locales::MS, "MAIN SEKARANG", "Buang Iklan"},
};

constexpr float tooWide = 2.3f;
constexpr float lock = 0.7f;
constexpr std::string_view removeAdsPopup = "Prefabs/Popups/p_removeAdsPopup";

}  // namespace

REGISTER_COMPONENT(StaticBannerAdsController);

void StaticBannerAdsController::configure(const Markup& markup) {
    markup.read("DisableBannerAdAspect", DisableBannerAdAspect);
}

void StaticBannerAdsController::onCreate() {
    Instance = this;
    std::ranges::copy_if(promotedGames(), std::back_inserter(_lstBannerAdsData), &PromotedGame::IsEnableForAd);
    // The sort works on copies, so the shared list keeps its order. It is stable: games of equal
    // priority stay in the order of the data file, and priorities 2, 1, 1 give the second, the
    // third, then the first.
    std::ranges::stable_sort(_lstBannerAdsData, {}, &PromotedGame::setPriority);

    for (const std::string_view button : {"Picture", "btnPlay"})
        onPress(button, [this] { currentDisplayedBannerAd.openStorePage(); }, {.lock = lock});
    onPress("btnRemoveAds", [this] { OnRemoveAdClicked(); }, {.delay = 0, .lock = lock});
    listenWhileLive(localeManager().OnLocaleChangedEvent, [this](Locales) { OnLocaleChanged(); });
    listenWhileLive(Screen::resized, [this] { followAspect(); });
}

void StaticBannerAdsController::DisableBannerAd() { setShown("AdViewPanel", false); }

// Scaling leaves the object active, and lets TemporaryEnableAds bring the content back without
// undoing DisableBannerAd.
void StaticBannerAdsController::TemporaryDisableAds() { child("MainContent").scale = Vec2(0); }

void StaticBannerAdsController::TemporaryEnableAds() {
    // The object is looked up only when the level screen is on top. If either condition refuses,
    // the content keeps the scale it has.
    const bool overPowerInfo = screens().PeekScreenName() == screenNames::level && Object::findActive("L-powerInfo");
    if (Time::scale > 0 && !overPowerInfo) child("MainContent").scale = Vec2(1);
}

void StaticBannerAdsController::followAspect() {
    const float aspect = Screen::aspect();
    // Only a change of aspect acts. Otherwise a resize that keeps the proportions could bring back
    // content that a caller has hidden with TemporaryDisableAds.
    if (std::exchange(oldAspect, aspect) == aspect) return;
    // Both limits are inclusive. With the default lower limit of 1, a 16:9 screen (about 1.78) has
    // room, while 2400 by 1000 (2.4) is too wide.
    if (aspect >= tooWide || aspect <= DisableBannerAdAspect)
        TemporaryDisableAds();
    else
        TemporaryEnableAds();
}

void StaticBannerAdsController::OnLocaleChanged() {
    const Captions* row = std::ranges::find(captions, localeManager().currentLocale(), &Captions::locale);
    if (row == std::end(captions)) row = captions;
    setString("btnPlay/Text", row->play);
    setString("btnRemoveAds/Text", row->removeAds);
}

void StaticBannerAdsController::OnRemoveAdClicked() { windows().open(removeAdsPopup); }

}  // namespace puffmere
