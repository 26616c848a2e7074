/*
 * Plays adverts by timer: a load is answered later, a full-screen advert runs for its set length,
 * and then its reward, if it is a video, comes before its closing. State is kept for each format,
 * and the counters of discards and showings let a delayed callback see that the advert it was made
 * for is gone.
 */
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
    note("load", format);
    // The count is taken when the load is asked: if discard() raises it from 0 to 1 before the
    // answer, the answer still holds 0 and is dropped without a notice.
    answer([this, format, discards = advert(format).discards](bool succeeded) {
        if (advert(format).discards != discards) return;
        if (succeeded) advert(format).loaded = true;
        note(succeeded ? "loaded" : "failed", format);
        notified.raise(format, succeeded ? AdNotice::Loaded : AdNotice::FailedToLoad);
    });
}

void LocalAdNetwork::show(AdFormat format) {
    if (!isLoaded(format) || isShowing(format)) return;
    if (format == AdFormat::Banner) {
        setShowing(format, true);
        note("shown", format);
    } else
        playFullScreen(format);
}

void LocalAdNetwork::playFullScreen(AdFormat format) {
    const float length = format == AdFormat::Video ? videoSeconds : interstitialSeconds;
    // Showing uses a full-screen advert up, so the next show() needs another load(); a banner
    // stays loaded.
    advert(format).loaded = false;
    advert(format).endsAt = engine::Time::now(engine::Clock::Real) + length;
    // When an advert is closed early and another is shown, the first timer still holds 1 while the
    // count is 2, so it cannot end the second.
    later(length, [this, format, showing = ++advert(format).showings] {
        if (!isShowing(format) || advert(format).showings != showing) return;
        if (format == AdFormat::Video) {
            note("rewarded", format);
            notified.raise(format, AdNotice::Rewarded);
        }
        // If a listener closed the advert on its reward, close() finds it gone and raises no
        // second Closed.
        close(format);
    });
    // Set before the Opening notice, so that a listener who asks isShowing() gets true.
    setShowing(format, true);
    note("shown", format);
    notified.raise(format, AdNotice::Opening);
}

float LocalAdNetwork::secondsLeft(AdFormat format) const {
    return std::max(0.f, static_cast<float>(advert(format).endsAt - engine::Time::now(engine::Clock::Real)));
}

void LocalAdNetwork::close(AdFormat format) {
    if (!isShowing(format)) return;
    setShowing(format, false);
    note("closed", format);
    notified.raise(format, AdNotice::Closed);
}

void LocalAdNetwork::discard(AdFormat format) {
    advert(format).loaded = false;
    ++advert(format).discards;
    note("discarded", format);
    // Only a banner is taken down; a full-screen advert already on the screen runs to its own end.
    if (format == AdFormat::Banner) hideBanner();
}

void LocalAdNetwork::hideBanner() {
    if (!isShowing(AdFormat::Banner)) return;
    setShowing(AdFormat::Banner, false);
    note("closed", AdFormat::Banner);
}

void LocalAdNetwork::note(std::string_view what, AdFormat format) {
    if (happenings_.size() == keptHappenings) happenings_.erase(happenings_.begin());
    happenings_.push_back(
        {std::string(what), format, advert(format).request.unitId, engine::Time::now(engine::Clock::Real)});
}

void LocalAdNetwork::setShowing(AdFormat format, bool showing) {
    if (std::exchange(advert(format).showing, showing) != showing) showingChanged.raise(format, showing);
}

}  // namespace puffmere
