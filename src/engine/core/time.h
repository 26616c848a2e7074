// The three clocks: game time (scaled), real time, and the wall clock.
#pragma once

#include <cstdint>
#include <ctime>

namespace engine {

enum class Clock { Game, Real };

class Time {
public:
    static constexpr int framesPerSecond = 60;
    static constexpr float step = 1.f / framesPerSecond;

    // How fast game time runs; 0 freezes it. A change takes effect with the next frame.
    static inline float scale = 1;

    static std::int64_t frame() { return frame_; }
    // Seconds since boot.
    static double now(Clock clock = Clock::Game) { return clock == Clock::Game ? game_ : real_; }
    // The length of the current frame.
    static float delta(Clock clock = Clock::Game) { return clock == Clock::Game ? delta_ : step; }
    // Whether a clock has come to `moment`, forgiving the rounding of a float duration.
    static bool reached(double moment, Clock clock) { return now(clock) >= moment - 1e-4; }

    // UTC seconds since 1970.
    static double wall();
    static std::int64_t unixSeconds() { return static_cast<std::int64_t>(wall()); }
    // Detaches the wall clock from the system's: from here on it runs with real time.
    static void setWall(double unixSeconds);

    static void advanceFrame();
    // A stretch in which no frame runs, as while the application is paused: the real clock and the wall clock go on.
    static void passWithoutFrames(double realSeconds);
    // Back to boot, with the wall clock the system's again; for a new process-wide run (run_state.h).
    static void startOver();

private:
    static inline std::int64_t frame_ = 0;
    static inline double game_ = 0;
    static inline double real_ = 0;
    // Real time that passed without frames.
    static inline double unframed_ = 0;
    static inline float delta_ = step;
};

// A moment of the wall clock, in seconds since 1970, as a calendar's fields in UTC.
std::tm utcCalendar(std::int64_t unixSeconds);

}  // namespace engine
