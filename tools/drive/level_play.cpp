#include "drive/level_play.h"

#include "app/core/constants.h"
#include "app/core/game_controller.h"
#include "app/core/loading_bar.h"
#include "app/core/preference_keys.h"
#include "app/core/profile.h"
#include "app/core/screen_stack.h"
#include "app/core/touch_gate.h"
#include "app/core/window_transition.h"
#include "board/game_play.h"
#include "board/game_process.h"
#include "board/input_gate.h"
#include "board/model/grid.h"
#include "board/model/shuffle.h"
#include "board/outcome.h"
#include "board/powers/booster_choice.h"
#include "bot/lesson.h"
#include "drive/commands.h"
#include "drive/finger.h"
#include "engine/render/camera.h"
#include "level/document_choice.h"
#include "platform/local_ad_network.h"
#include "screens/boost/level_attempt.h"
#include "services/adverts/ad_controller.h"
#include "tournaments/tournament_manager.h"

namespace puffmere::driver {
namespace {

constexpr float longestWait = 180;
constexpr float longestLoad = 10;
// The input comes back while the last pieces are still landing.
constexpr float landingTime = 0.6f;

bool hasBoard() { return GamePlay::instance && gamePlay().isBoardBuilt() && !gamePlay().object().doomed(); }

bool isLoading() { return screens().names().empty() || (screens().overlay && screens().overlay->live()); }

void clearScreen() {
    while (!windows().empty()) windows().PopWindow()->destroy();
    for (const Ref<Object>& screen : screens().UIPool->children()) screens().DespawnUIScreen(screen);
    if (GamePlay::instance) screens().DespawnUIScreen(gamePlay().object());
    while (screens().names().size() > 1) screens().PopScreeen();
    Time::scale = 1;
    Application::step();
}

Vec2 screenPointOf(CellPos pos) {
    if (!hasBoard()) fail("no level is open");
    const BlockManager* cell = grid().find(pos);
    if (!cell) fail("the board has no cell {} {}", pos.row, pos.column);
    return viewOf(gameProcess().gameBoard).worldToScreen(cell->worldPosition());
}

bool boardTakesInput() {
    return inputGate().canBeSwiped() && !controller().isGamePaused && !boardShuffle().isShuffling() &&
           !outcome().gameOver && !outcome().askedOnce;
}

// An advert ends by itself, and a video's reward comes a moment after that.
bool isAdvertRunning() {
    return AdPort::local().isShowing(AdFormat::Interstitial) || (AdMobController::exists() && ads().isVideoUnderWay());
}

std::optional<Rest> presentRest() {
    if (isLoading() || isAdvertRunning()) return std::nullopt;
    const bool takesTouch = touchGate().isTouchAvailable();
    const std::optional<bot::Lesson> lesson = hasBoard() ? bot::currentLesson() : std::nullopt;
    // A popup that a tutorial leads through keeps the gate closed, for all but its one button.
    const bool isInPopup =
        lesson && lesson->button && !windows().empty() && lesson->button->isWithin(*windows().PeekWindow());
    if (lesson && (lesson->button || lesson->back))
        return takesTouch || isInPopup ? std::optional(Rest::Lesson) : std::nullopt;
    if (const Ref<Object> popup = windows().PeekWindow()) {
        const auto* transition = popup->tryGet<WindowTransition>();
        return takesTouch && !(transition && transition->isOpening()) ? std::optional(Rest::Popup) : std::nullopt;
    }
    if (!GamePlay::instance) return takesTouch ? std::optional(Rest::Screen) : std::nullopt;
    if (!hasBoard() || !boardTakesInput() || (lesson && lesson->busy)) return std::nullopt;
    return lesson && lesson->move ? Rest::Lesson : Rest::Board;
}

}  // namespace

void enterLevel(int number, std::optional<LevelFile> document) {
    if (number < 1 || number > session().TOTAL_LEVELS) fail("there is no level {}", number);
    if (!Application::runUntil(std::not_fn(isLoading), longestLoad)) fail("the game is still loading");
    clearScreen();
    document ? substituteLevelDocument(number, document->name, std::move(document->text)) : clearLevelSubstitute();

    session().isSpecialEpisodeOpen = TournamentManager::Instance().IsTournamentLevelRunning = false;
    session().LevelNo = session().levelName = number;
    session().isRescueUsed = 0;
    chosenBoosters = {};
    // Only level 1 is played before the map's first run, which forgets what a result screen has asked for.
    if (number > 1) prefs::FirstLevelOnLaunch.set(2);
    payForPlay();
    screens().PushScreen(screenNames::map);
    screens().SpawnUIScreen(screenNames::level);
    screens().PushScreen(screenNames::level);
    if (!Application::runUntil([] { return hasBoard() || !GamePlay::instance; }, longestLoad))
        fail("the level never opened");
}

void tapCell(CellPos cell) { touch(screenPointOf(cell)); }

// On to the far side of the other cell: the least drag is set when the level opens, and may exceed a cell of a window
// that has shrunk since.
void swipe(CellPos from, CellPos to) {
    const Vec2 start = screenPointOf(from);
    const Vec2 goal = screenPointOf(to);
    const float cells = std::max(glm::length(Vec2(to.row - from.row, to.column - from.column)), 1.f);
    drag(start, goal + (goal - start) / cells * 0.4f, Time::step);
}

bool takesMove() { return presentRest() == Rest::Board; }

Rest settle(const std::function<bool()>& enough) {
    std::optional<Rest> rest;
    double since = 0;
    const auto hasLasted = [&] {
        const std::optional<Rest> present = presentRest();
        if (std::exchange(rest, present) != present) since = Time::now(Clock::Real);
        return (rest && Time::reached(since + landingTime, Clock::Real)) || (enough && enough());
    };
    if (!Application::runUntil(hasLasted, longestWait)) fail("nothing has waited for the player for {} s", longestWait);
    return rest.value_or(Rest::Screen);
}

}  // namespace puffmere::driver
