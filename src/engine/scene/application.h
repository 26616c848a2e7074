// The frame, and the life of the application as the window or the driver reports it.
#pragma once

#include <chrono>
#include <functional>

#include "engine/core/event.h"

namespace engine {

class Application {
public:
    // Runs one frame of 1/60 s, without drawing.
    static void step();
    static void run(float realSeconds);
    // Runs frames until the condition holds, and says whether it did before that much real time had passed. Real
    // time also passes while the game is frozen.
    static bool runUntil(const std::function<bool()>& condition, float realSeconds);

    // Raised as a frame begins, after input; for services that are polled.
    static inline Event<> frameBegan;
    // Raised when a frame's objects have been destroyed; for work that is gathered over a frame.
    static inline Event<> frameEnded;
    // Told as each step of a frame ends, by the step's name, and with none as a frame begins, before anything of it
    // has run; for a profile that asks where a frame's time goes. Nothing is told without one.
    using StepWatch = void (*)(const char* step);
    static void watchSteps(StepWatch watch);

    // Whether frames keep the pace of a display, as a window's do. Frames without one (the driver's, the tests') take
    // no time of their own, which a thread of the game would have used: so before each of them, outside it, what such
    // threads do for the frames to come is waited for, and a run meets the same frames every time.
    static inline bool paced = false;
    // What an unpaced frame first waits for; told once for the process.
    static void waitBeforeUnpacedFrames(std::function<void()> wait);
    // Milliseconds on the clock that unpaced frames have spent so far waiting for such threads, before them or inside
    // them, where a frame at a display's pace would have gone on without them: a profile leaves them out of the time
    // of a frame as a player meets it.
    static double unpacedWaitMs();
    // Counts the time of its life into those, where frames keep no display's pace.
    class UnpacedWait {
    public:
        UnpacedWait();
        ~UnpacedWait();
        UnpacedWait(const UnpacedWait&) = delete;
        UnpacedWait& operator=(const UnpacedWait&) = delete;

    private:
        std::chrono::steady_clock::time_point began_;
    };

    static inline Event<bool> pauseChanged;
    static inline Event<bool> focusChanged;
    static inline Event<> quitting;

    // Each raises its event if the state changes. No frames should run while the application is paused.
    static void setPaused(bool paused);
    static void setFocused(bool focused);
    static bool paused();
    static bool focused();
    // From a frame's start to the end of its last step.
    static bool inFrame();

    static void requestQuit();
    static bool quitRequested();
    // Raises `quitting`, ends the frame's gathered work, then frees every object without its disable and destroy steps.
    static void shutDown();
    // Shuts down, and puts every class-wide state back as a new process has it (run_state.h), so that this process
    // can start another run from nothing: the next test.
    static void reset();
    // At the end of this frame, or at once between frames: stops every routine, call and tween, frees every object,
    // has the game's state start over, and calls `next`, which begins the new run. The clocks, the screen, the sound
    // and the preferences go on; for the same game going on with another player's progress.
    static void startAnotherRun(std::function<void()> next);
};

}  // namespace engine
