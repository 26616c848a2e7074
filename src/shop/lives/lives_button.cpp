/*
 * Switches one button between two displays: the ordinary count with the time to the next life, and
 * the time left of infinite lives. The ordinary one follows the ticks of s_Energy, while the
 * infinite one has a countdown of its own, which is set from lives() on enabling and on return
 * from a pause, and stopped on disabling. A press picks its answer from the same state.
 */
#include "shop/lives/lives_button.h"

#include "core/lives.h"
#include "core/screen_roles.h"
#include "engine/scene/application.h"
#include "engine/ui/button.h"
#include "events/countdown.h"
#include "locale/locale_manager.h"
#include "shop/lives/energy.h"
#include "shop/lives/lives_popups.h"

namespace puffmere {
namespace {

constexpr float fullNoteLock = 1.2f;

void showFullNote() {
    if (const Ref<MapScreen> map = controller().map)
        instantiate("Particles/Prefabs/new updates-2018/lives_full_text", map->object());
}

}  // namespace

REGISTER_COMPONENT(s_EnergyButton);

void s_EnergyButton::onCreate() {
    CallInfinteEnergyTimer = object().add<Countdown>(Countdown::By::DeviceClock);
    listen(CallInfinteEnergyTimer->ticked, [this](const std::string&) { showInfiniteTime(); });
    // The ordinary display comes back by itself when the infinite time runs out.
    listen(CallInfinteEnergyTimer->finished, [this] { showInfinite(false); });

    listen(get<Button>().clicked, [this] { OnLifeButtonPressed(); });
    listenWhileLive(lives().OnEnergyUpdated, [this] { UpdateEnergy(); });
    listenWhileLive(s_Energy::Instance().ticked, [this] { UpdateEnergyTimer(); });
    listenWhileLive(localeManager().OnLocaleChangedEvent, [this](Locales) { UpdateEnergy(); });
    listenWhileLive(Application::pauseChanged, [this](bool paused) {
        if (!paused) CheckForInfinteEnergy();
    });
}

void s_EnergyButton::onEnable() {
    UpdateEnergy();
    CheckForInfinteEnergy();
}

void s_EnergyButton::onDisable() { CallInfinteEnergyTimer->StopTimer(); }

void s_EnergyButton::CheckForInfinteEnergy() {
    // Used as the seconds left, whatever the name says; 0 or less shows the ordinary display.
    const int left = lives().CheckForInfiniteEnergy() ? lives().GetInfinteEnergyEndTime() : 0;
    showInfinite(left > 0);
    if (left <= 0) return CallInfinteEnergyTimer->StopTimer();
    CallInfinteEnergyTimer->StartTimer(left);
    // Fills in the text now instead of at the first tick.
    showInfiniteTime();
}

void s_EnergyButton::showInfinite(bool infinite) const {
    for (const std::string_view name : {"InfiteEnergy", "infinteEnergyIcon"}) setShown(name, infinite);
    for (const std::string_view name : {"NormalEnergy", "txt-Energy"}) setShown(name, !infinite);
}

void s_EnergyButton::showInfiniteTime() const {
    const std::string text = CallInfinteEnergyTimer->text();
    // Drops one leading zero: "01:30:00" becomes "1:30:00", while "12:00:00" stays.
    setString("txt-infinite", text.substr(text.starts_with('0') ? 1 : 0));
}

void s_EnergyButton::UpdateEnergy() const {
    // Lives beyond a full set are shown as a full set.
    const int count = std::min(lives().Energy(), Lives::Full_Energy);
    const bool full = count == Lives::Full_Energy;
    setString("txt-Energy", std::to_string(count));
    // The word for a full set fits only in English.
    setShown("energy_bg", !full || localeManager().currentLocale() == Locales::EN);
    setShown("Plus", !full);
    if (full)
        setText("txt-timer", "txt_full");
    else
        UpdateEnergyTimer();
}

void s_EnergyButton::UpdateEnergyTimer() const {
    // The ticks also come here, and must not write over the word for a full set.
    if (lives().Energy() < Lives::Full_Energy) setString("txt-timer", s_Energy::Instance().txtDisplayTime());
}

void s_EnergyButton::OnLifeButtonPressed() {
    // Infinite lives come first: with them the press does nothing, whatever the count.
    if (lives().CheckForInfiniteEnergy()) return;
    if (lives().Energy() >= Lives::Full_Energy)
        press(*this, object(), showFullNote, {.delay = 0, .lock = fullNoteLock});
    else
        press(*this, object(), lives().Energy() > 0 ? openWantMoreEnergy : openNoLifeLeft);
}

}  // namespace puffmere
