// The countdown behind every timer that the player sees. It runs to a deadline, so a pause, a frozen level or a window
// without the focus neither stops it nor counts twice.
#pragma once

#include "prelude/prelude.h"

namespace puffmere {

// "26:03:09": at least two digits each, and as many hours as there are. Nothing below 0.
std::string countdownText(double seconds);

// Add it to the object of whatever it times:  Ref<Countdown> timer = object().add<Countdown>();
class Countdown : public Component {
public:
    enum class By {
        TrustedClock,
        DeviceClock,  // which the player can set
    };

    // With the text of the time left: at the start and then every second, the last time with zeros.
    Event<const std::string&> ticked;
    Event<> finished;

    explicit Countdown(By clock = By::TrustedClock) : clock_(clock) {}

    // Replaces a running one. Even with no time left it finishes only at its first tick, in the next frame.
    void StartTimer(double seconds);
    // Raises nothing.
    void StopTimer();

    bool running() const { return deadline_.has_value(); }
    // 0 unless it is running.
    double RemainingTime() const;
    std::string text() const { return countdownText(RemainingTime()); }

private:
    double now() const;
    void CalculateTimer();

    By clock_;
    std::optional<double> deadline_;
};

}  // namespace puffmere
