/*
 * Counts the failed loads of one advert unit and schedules the owner's request again after each of
 * them. load() tests nothing itself, so the owner asks mayLoad() first, which stays false until
 * EnableAdMob() has run.
 */
#include "services/adverts/ad_slot.h"

#include "core/constants.h"
#include "core/settings.h"
#include "platform/device.h"
#include "save/ip_address_manager.h"

namespace puffmere {

AdSlot::AdSlot(Component& owner, AdFormat format, std::string_view unit, float retryDelay, Callback request)
    : owner_(owner), format_(format), unit_(unit), retryDelay_(retryDelay), request_(std::move(request)) {}

void AdSlot::EnableAdMob(bool live, std::function<void(AdNotice)> onNotice) {
    const AdUnitIds ids = settings().adUnit(unit_);
    adUnitId = live ? ids.live : ids.test;
    // A second call still changes the id but adds no second listener, which would count each
    // failure twice.
    if (std::exchange(initialized_, true)) return;

    owner_.listen(adNetwork().notified, [this, onNotice = std::move(onNotice)](AdFormat format, AdNotice notice) {
        if (format != format_) return;
        if (notice == AdNotice::FailedToLoad) {
            // The fifth failure still schedules a request, but mayLoad() then finds 5 < 5 false,
            // until the owner resets the count.
            ++RequestCount;
            requestIn(retryDelay_);
        }
        onNotice(notice);
    });
}

bool AdSlot::mayLoad() const { return initialized_ && RequestCount < mostFailures && device().isReachable(); }

void AdSlot::load(AdRequest request) {
    request.unitId = adUnitId;
    adNetwork().load(format_, std::move(request));
}

void AdSlot::requestIn(float seconds) { owner_.after(seconds, request_); }

bool isLivePlayerOfRelease() {
    return IpAddressManager::Instance().gameUserType == GameUser::Live && !Constants::isDebugBuild;
}

}  // namespace puffmere
