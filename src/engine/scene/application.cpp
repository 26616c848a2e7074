/*
 * Drives the application frame by frame, and ends it or starts it over. Application::step runs the
 * phases of a frame in a fixed order, and run and runUntil repeat it. A request for another scene
 * is only stored, and is carried out near the end of a step; one for another run waits for the end
 * of the frame, or is met at once between frames. The variables at the top hold this state for the
 * whole process.
 */
#include "engine/scene/application.h"

#include <cmath>
#include <optional>
#include <vector>

#include "engine/core/run_state.h"
#include "engine/input/input.h"
#include "engine/routine/calls.h"
#include "engine/routine/routines.h"
#include "engine/scene/blueprint.h"
#include "engine/scene/lifecycle.h"
#include "engine/scene/templates.h"
#include "engine/tween/tween_state.h"

namespace engine {
namespace {

bool isPaused = false;
bool isFocused = true;
bool wantsQuit = false;
std::string scene;
std::optional<std::string> nextScene;
std::function<void()> nextRun;
bool insideFrame = false;
Application::StepWatch stepWatch = nullptr;
std::vector<std::function<void()>> unpacedWaits;
double unpacedWaited = 0;

void stepEnded(const char* step) {
    if (stepWatch) stepWatch(step);
}

// The waits before unpaced frames and their total are left alone, as they belong to the process
// and not to a run.
const StartsOver applicationStartsOver{[] {
                                           isPaused = false;
                                           isFocused = true;
                                           wantsQuit = false;
                                           scene.clear();
                                           nextScene.reset();
                                           nextRun = nullptr;
                                           stepWatch = nullptr;
                                           Application::paced = false;
                                       },
                                       Reach::Process};

// Routines, calls and tweens go before the objects, so that none of them is left to act on an
// object already freed.
void endObjects() {
    Routines::stopAll();
    dropAllCalls();
    runningTweens().clear();
    Lifecycle::freeEverything();
}

void beginAnotherRun() {
    // Taken out first, so that `next` may ask for yet another run without replacing the function
    // that is being executed.
    const auto next = std::exchange(nextRun, nullptr);
    endObjects();
    scene.clear();
    nextScene.reset();
    startNewRun(Reach::Run);
    next();
}

void changeScene() {
    // The request is cleared before anything is built, so a loadScene made while the new objects
    // awaken stands for the next frame.
    scene = *std::exchange(nextScene, std::nullopt);
    Lifecycle::doomScene();
    Lifecycle::destroyDoomed();
    std::vector<Object*> trees;
    const auto blueprint = Blueprint::of("Scenes/" + scene, {});
    for (const Blueprint& child : blueprint->children) trees.push_back(&child.build(Object::root()));
    // Awakened only when every tree is built, so that an object can find those of the other trees.
    // Whatever is doomed meanwhile is destroyed right after.
    Lifecycle::awaken(trees);
    Lifecycle::destroyDoomed();
}

}  // namespace

void loadScene(std::string_view name) { nextScene = name; }
const std::string& currentScene() { return scene; }

void Application::step() {
    if (!paced) {
        // Its scope ends before the frame begins, so this time is added to the total before the
        // step watch hears of a new frame.
        const UnpacedWait waiting;
        for (const auto& wait : unpacedWaits) wait();
    }
    stepEnded(nullptr);
    insideFrame = true;
    Time::advanceFrame();
    Input::dispatch();
    frameBegan.raise();
    stepEnded("input");
    Lifecycle::runStarts();
    stepEnded("starts");
    Lifecycle::runUpdates();
    stepEnded("updates");
    runDueCalls();
    stepEnded("calls");
    Routines::resumeDue();
    stepEnded("routines");
    advanceTweens();
    stepEnded("tweens");
    Lifecycle::runAnimation();
    stepEnded("animation");
    Lifecycle::runLateUpdates();
    stepEnded("lateUpdates");
    Routines::resumeAtEndOfFrame();
    stepEnded("endOfFrameRoutines");
    trimPools();
    Lifecycle::destroyDoomed();
    stepEnded("destruction");
    if (nextScene) changeScene();
    stepEnded("scene");
    frameEnded.raise();
    insideFrame = false;
    // Comes after insideFrame is cleared, so that `next` runs as code between frames does.
    if (nextRun) beginAnotherRun();
}

void Application::run(float realSeconds) {
    // Rounds to whole frames: at 60 a second, 0.26 s is 15.6 and runs 16. Zero or less runs none.
    for (auto frames = std::lround(realSeconds * Time::framesPerSecond); frames > 0; --frames) step();
}

bool Application::runUntil(const std::function<bool()>& condition, float realSeconds) {
    const double deadline = Time::now(Clock::Real) + realSeconds;
    // The condition is tested before the deadline, so one that already holds runs no frame, and
    // one met by the last frame still counts.
    while (!condition()) {
        if (Time::reached(deadline, Clock::Real)) return false;
        step();
    }
    return true;
}

void Application::watchSteps(StepWatch watch) { stepWatch = watch; }

void Application::waitBeforeUnpacedFrames(std::function<void()> wait) { unpacedWaits.push_back(std::move(wait)); }

double Application::unpacedWaitMs() { return unpacedWaited; }

Application::UnpacedWait::UnpacedWait() : began_(std::chrono::steady_clock::now()) {}

Application::UnpacedWait::~UnpacedWait() {
    if (!paced)
        unpacedWaited += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began_).count();
}

void Application::setPaused(bool paused) {
    // The new value is stored before the event is raised, so that handlers that call paused() see
    // it.
    if (std::exchange(isPaused, paused) != paused) pauseChanged.raise(paused);
}

void Application::setFocused(bool focused) {
    if (std::exchange(isFocused, focused) != focused) focusChanged.raise(focused);
}

bool Application::paused() { return isPaused; }
bool Application::inFrame() { return insideFrame; }
bool Application::focused() { return isFocused; }
void Application::requestQuit() { wantsQuit = true; }
bool Application::quitRequested() { return wantsQuit; }

void Application::shutDown() {
    quitting.raise();
    frameEnded.raise();
    endObjects();
}

void Application::reset() {
    shutDown();
    startNewRun(Reach::Process);
}

void Application::startAnotherRun(std::function<void()> next) {
    // A second call in the same frame replaces the first.
    nextRun = std::move(next);
    if (!insideFrame) beginAnotherRun();
}

}  // namespace engine
