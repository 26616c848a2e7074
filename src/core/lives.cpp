/*
 * Keeps the number of lives, and a period of infinite lives, in preferences. The period is a state
 * ("not_started", "started" or "ended") with a start and an end stamp. No timer ends it:
 * CheckForInfiniteEnergy and GetInfinteEnergyEndTime compare the stamps with the clock and write
 * "ended" themselves, so a query can change what is stored. DeductEnergy asks the first of them
 * before it takes a life.
 */
#include "core/lives.h"

#include "core/creator_switch.h"
#include "core/date_time.h"
#include "core/preference_keys.h"
#include "core/screen_roles.h"
#include "prelude/parse.h"

namespace puffmere {
namespace {

const StringPref periodState{"InfiniteEnergyStarted", "not_started"};
const StringPref periodStart{"InfiniteEnergyStartTime"};
const StringPref periodEnd{"InfiniteEnergyEndTime"};

// An empty or unreadable stamp counts as 0, so a missing end reads as long past.
UnixTime stampOf(const StringPref& key) { return parseInt64(key.get()).value_or(0); }

void startPeriod() {
    periodState.set("started");
    periodStart.set(std::to_string(utcNow()));
}

void endPeriod() {
    periodState.set("ended");
    periodStart.set("");
    periodEnd.set("");
}

Ref<MapScreen> mapOnScreen() {
    const Ref<MapScreen> map = controller().map;
    return map && map->live() ? map : nullptr;
}

}  // namespace

Lives& lives() {
    static PerRun<Lives> instance;
    return *instance;
}

int Lives::Energy() const { return std::max(prefs::Energy.get(), 0); }

void Lives::setEnergy(int count) {
    prefs::Energy.set(std::max(count, 0));
    preferences().saveSoon();
}

void Lives::DeductEnergy() {
    if (withCreator) return;
    // Raised before the count changes: listeners still see the full 5, and 4 is stored afterwards.
    if (Energy() >= Full_Energy) OnRefillDue.raise();
    if (!CheckForInfiniteEnergy()) setEnergy(Energy() - EnergyDecuctionSlot);
    OnEnergyUpdated.raise();
}

void Lives::EnergyPlus(int count) {
    // Adds in 64 bits, so a huge count cannot overflow before the cap: 3 + 4 gives 7 and stores 5.
    setEnergy(static_cast<int>(std::min<int64_t>(int64_t{Energy()} + count, Full_Energy)));
    OnEnergyUpdated.raise();
}

void Lives::callEnergyRefilledPopUp() {
    controller().after(0.15f, [] {
        // Looks for the map only after the delay, as it may have gone by then.
        if (const auto map = mapOnScreen()) map->addThreeMoves();
    });
}

bool Lives::CheckForInfiniteEnergy() {
    if (periodState.get() != "started") return false;
    if (periodStart.get().empty()) {
        startPeriod();
        return true;
    }
    const UnixTime now = utcNow(), start = stampOf(periodStart), end = stampOf(periodEnd);
    // A start later than now ends the period, since a clock moved back would otherwise prolong it.
    const bool clockWasSetBack = start == -1 || start > now;
    if (clockWasSetBack || end < now) endPeriod();
    return !clockWasSetBack && now < end;
}

int Lives::GetInfinteEnergyEndTime() {
    if (periodState.get() != "started" || periodStart.get().empty()) return 0;
    const UnixTime left = std::max<UnixTime>(stampOf(periodEnd), 0) - utcNow();
    if (left < 0) endPeriod();
    using Limits = std::numeric_limits<int>;
    return static_cast<int>(std::clamp<UnixTime>(left, Limits::min(), Limits::max()));
}

void Lives::SetInfiteLife(float seconds) {
    // The time left must be read before startPeriod and the new end overwrite the stamps. With 600
    // seconds left, adding 1800 puts the end 2400 seconds from now; a negative rest counts as 0.
    const UnixTime end = utcNow() + static_cast<UnixTime>(seconds) + std::max(GetInfinteEnergyEndTime(), 0);
    startPeriod();
    periodEnd.set(std::to_string(end));
    preferences().save();
    if (const auto map = mapOnScreen()) map->OnClaimButtonPressed();
}

void Lives::SetInfiniteEnergyTime() {
    if (periodState.get() == "not_started") startPeriod();
}

}  // namespace puffmere
