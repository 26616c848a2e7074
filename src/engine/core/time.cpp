/*
 * Derives real time from the number of frames plus the stretches without frames, and adds up game
 * time frame by frame at the current scale. The wall clock is the system's until setWall ties it
 * to real time.
 */
#include "engine/core/time.h"

#include <algorithm>
#include <chrono>
#include <optional>

#include "engine/core/run_state.h"

namespace engine {
namespace {

// The wall time at which real_ was zero; empty while the system's clock is used.
std::optional<double> wallAtBoot;

const StartsOver clocksStartOver{Time::startOver, Reach::Process};

}  // namespace

void Time::startOver() {
    scale = 1;
    frame_ = 0;
    game_ = 0;
    real_ = 0;
    unframed_ = 0;
    delta_ = step;
    wallAtBoot.reset();
}

std::tm utcCalendar(std::int64_t unixSeconds) {
    const std::time_t moment = unixSeconds;
    std::tm fields{};
    gmtime_r(&moment, &fields);
    return fields;
}

double Time::wall() {
    if (wallAtBoot) return *wallAtBoot + real_;
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// With real_ at 40, setting 1000 stores about 960, so sixty frames later wall() gives about 1001.
void Time::setWall(double unixSeconds) {
    // The hair keeps a whole second from rounding down to the one before.
    wallAtBoot = unixSeconds - real_ + 1e-5;
}

void Time::advanceFrame() {
    // A negative scale counts as 0, so game time never runs backwards.
    const double pace = std::max(scale, 0.f);
    ++frame_;
    // Worked out afresh from the frame count, so that rounding does not pile up.
    real_ = static_cast<double>(frame_) / framesPerSecond + unframed_;
    game_ += pace / framesPerSecond;
    delta_ = static_cast<float>(pace / framesPerSecond);
}

void Time::passWithoutFrames(double realSeconds) {
    unframed_ += std::max(realSeconds, 0.0);
    real_ = static_cast<double>(frame_) / framesPerSecond + unframed_;
}

}  // namespace engine
