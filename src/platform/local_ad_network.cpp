#include "platform/local_ad_network.h"

#include "engine/engine.h"

namespace puffmere {

AdNetwork& adNetwork() { return AdPort::get(); }

void LocalAdNetwork::requestAdvertisingId(std::function<void(std::optional<std::string>)> done) {
    answer([this, done = std::move(done)](bool) { done(advertisingId); });
}

void LocalAdNetwork::initialize(std::function<void()> done) {
    // Trouble shows only when adverts are loaded.
    answer([done = std::move(done)](bool) { done(); });
}

void LocalAdNetwork::load(AdFormat format, AdRequest request) {
    advert(format).request = std::move(request);
    ++advert(format).loads;
    answer([this, format, discards = advert(format).discards](bool succeeded) {
        if (advert(format).discards != discards) return;
        if (succeeded) advert(format).loaded = true;
        notified.raise(format, succeeded ? AdNotice::Loaded : AdNotice::FailedToLoad);
    });
}

void LocalAdNetwork::show(AdFormat format) {
    if (!isLoaded(format) || isShowing(format)) return;
    if (format == AdFormat::Banner)
        setShowing(format, true);
    else
        playFullScreen(format);
}

void LocalAdNetwork::playFullScreen(AdFormat format) {
    const float length = format == AdFormat::Video ? videoSeconds : interstitialSeconds;
    advert(format).loaded = false;
    advert(format).endsAt = engine::Time::now(engine::Clock::Real) + length;
    later(length, [this, format, showing = ++advert(format).showings] {
        if (!isShowing(format) || advert(format).showings != showing) return;
        if (format == AdFormat::Video) notified.raise(format, AdNotice::Rewarded);
        close(format);
    });
    setShowing(format, true);
    notified.raise(format, AdNotice::Opening);
}

float LocalAdNetwork::secondsLeft(AdFormat format) const {
    return std::max(0.f, static_cast<float>(advert(format).endsAt - engine::Time::now(engine::Clock::Real)));
}

void LocalAdNetwork::close(AdFormat format) {
    if (!isShowing(format)) return;
    setShowing(format, false);
    notified.raise(format, AdNotice::Closed);
}

void LocalAdNetwork::discard(AdFormat format) {
    advert(format).loaded = false;
    ++advert(format).discards;
    if (format == AdFormat::Banner) hideBanner();
}

void LocalAdNetwork::setShowing(AdFormat format, bool showing) {
    if (std::exchange(advert(format).showing, showing) != showing) showingChanged.raise(format, showing);
}

}  // namespace puffmere
