/*
 * Moves an offer through its phases by comparing stored deadlines with the clock at each update().
 * One update takes at most one step, and the offer's full length counts from its actual start, not
 * from the countdown's deadline.
 */
#include "events/offer_timeline.h"

#include <algorithm>

namespace puffmere {

void OfferTimeline::countDown(double seconds, double offerSeconds) {
    offerSeconds_ = offerSeconds;
    pendingOffer_.reset();
    if (seconds <= 0) return runOffer(offerSeconds);
    deadline_ = now_() + seconds;
    // A countdown already running only has its deadline moved; its start is not announced twice.
    if (phase_ != OfferPhase::Countdown) {
        phase_ = OfferPhase::Countdown;
        hear_(OfferStep::CountDownStarted);
    }
}

void OfferTimeline::runOffer(double seconds) {
    pendingOffer_.reset();
    if (phase_ == OfferPhase::Countdown) {
        phase_ = OfferPhase::Idle;
        hear_(OfferStep::CountDownCompleted);
    }
    if (seconds <= 0) {
        deadline_.reset();
        return finish();
    }
    deadline_ = now_() + seconds;
    if (phase_ != OfferPhase::Offer) {
        phase_ = OfferPhase::Offer;
        hear_(OfferStep::OfferStarted);
    }
}

void OfferTimeline::end() {
    deadline_.reset();
    if (phase_ == OfferPhase::Countdown) {
        phase_ = OfferPhase::Idle;
        // Set before the step is heard, so running() stays true through the gap and the listener
        // keeps the timer whose update() starts the offer.
        pendingOffer_ = now_() + handOver;
        return hear_(OfferStep::CountDownCompleted);
    }
    pendingOffer_.reset();
    finish();
}

void OfferTimeline::finish() {
    // Ending an offer that already ended, or never began, is heard all the same: the cloud clears its flags on it.
    phase_ = OfferPhase::Idle;
    hear_(OfferStep::OfferCompleted);
}

void OfferTimeline::update() {
    const double now = now_();
    if (pendingOffer_ && now >= *pendingOffer_) {
        pendingOffer_.reset();
        return runOffer(offerSeconds_);
    }
    if (deadline_ && now >= *deadline_) end();
}

double OfferTimeline::remaining() const { return deadline_ ? std::max(0.0, *deadline_ - now_()) : 0; }

}  // namespace puffmere
