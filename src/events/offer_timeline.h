// The course of a personal offer in time: a countdown that announces it, then the offer itself for a number of hours,
// then its end, by time or by the last purchase allowed. A plain machine over a clock that it is given; the timer
// that ticks it, the events that the screens hear and the cloud rows that start it live elsewhere.
#pragma once

#include <functional>
#include <optional>

namespace puffmere {

enum class OfferPhase { Idle, Countdown, Offer };

enum class OfferStep { CountDownStarted, CountDownCompleted, OfferStarted, OfferCompleted };

class OfferTimeline {
public:
    using Clock = std::function<double()>;
    using Hear = std::function<void(OfferStep)>;

    // Between the countdown's end and the offer's start, so that the screens of the one close before the other's open.
    static constexpr double handOver = 0.5;

    OfferTimeline(Clock now, Hear hear) : now_(std::move(now)), hear_(std::move(hear)) {}

    // A countdown of that many seconds, then an offer of `offerSeconds`. With no countdown left the offer begins at
    // once, with no countdown heard of.
    void countDown(double seconds, double offerSeconds);
    // The offer for that many seconds from now; with none left it ends.
    void runOffer(double seconds);
    // Ends whatever runs: a countdown hands over to its offer, an offer is over. Nothing more is heard of the timer.
    void end();
    // Moves the course on to the present; the timer calls it every second.
    void update();

    OfferPhase phase() const { return phase_; }
    bool running() const { return deadline_.has_value() || pendingOffer_.has_value(); }
    // Seconds left in the phase, 0 when none runs.
    double remaining() const;

private:
    void finish();

    Clock now_;
    Hear hear_;
    OfferPhase phase_ = OfferPhase::Idle;
    std::optional<double> deadline_;
    // When the offer takes over from the countdown, and for how long it runs.
    std::optional<double> pendingOffer_;
    double offerSeconds_ = 0;
};

}  // namespace puffmere
