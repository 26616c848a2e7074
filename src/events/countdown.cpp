#include "events/countdown.h"

#include "core/date_time.h"
#include "platform/device.h"

namespace puffmere {
namespace {

constexpr std::string_view tick = "CalculateTimer";
// Ticks come on frames, a little off the whole second; without this the display would now and then repeat one.
constexpr double tickSlack = 0.1;

}  // namespace

std::string countdownText(double seconds) {
    const auto whole = static_cast<int64_t>(std::max(0.0, std::ceil(seconds - tickSlack)));
    return fmt::format("{:02}:{:02}:{:02}", whole / secondsPerHour, whole % secondsPerHour / secondsPerMinute,
                       whole % secondsPerMinute);
}

double Countdown::now() const { return clock_ == By::TrustedClock ? device().trustedTime() : Time::wall(); }

void Countdown::StartTimer(double seconds) {
    StopTimer();
    deadline_ = now() + seconds;
    every(0, 1, [this] { CalculateTimer(); }, tick, Clock::Real);
}

void Countdown::StopTimer() {
    deadline_.reset();
    cancelCalls(tick);
}

double Countdown::RemainingTime() const { return deadline_ ? std::max(0.0, *deadline_ - now()) : 0; }

void Countdown::CalculateTimer() {
    const bool over = RemainingTime() <= 0;
    if (over) StopTimer();
    ticked.raise(text());
    if (over) finished.raise();
}

}  // namespace puffmere
