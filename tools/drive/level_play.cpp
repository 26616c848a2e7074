#include "drive/level_play.h"

#include "board/flow/end_of_move.h"
#include "board/game_play.h"
#include "board/game_process.h"
#include "board/input_gate.h"
#include "board/model/cascade.h"
#include "board/model/grid.h"
#include "board/model/shuffle.h"
#include "board/move_state.h"
#include "board/outcome.h"
#include "board/powers/booster_choice.h"
#include "board/setup/document_choice.h"
#include "bot/lesson.h"
#include "core/constants.h"
#include "core/game_controller.h"
#include "core/game_editor.h"
#include "core/level_track.h"
#include "core/loading_bar.h"
#include "core/preference_keys.h"
#include "core/profile.h"
#include "core/screen_stack.h"
#include "core/touch_gate.h"
#include "core/window_transition.h"
#include "drive/commands.h"
#include "drive/finger.h"
#include "editor/level_editor.h"
#include "engine/render/camera.h"
#include "level/level_document.h"
#include "map/episode_screen_manager.h"
#include "map/event_track.h"
#include "platform/local_ad_network.h"
#include "screens/boost/loading_boost.h"
#include "services/adverts/ad_controller.h"
#include "tournaments/tournament_manager.h"

namespace puffmere::driver {
namespace {

constexpr float longestWait = 180;
constexpr float longestLoad = 10;
// The input comes back while the last pieces are still landing.
constexpr float landingTime = 0.6f;
// A map that keeps offering something has more to it than a driver can close.
constexpr int mostArrivalPopups = 10;

bool hasBoard() { return GamePlay::instance && gamePlay().isBoardBuilt() && !gamePlay().object().doomed(); }

bool isLoading() { return screens().names().empty() || (screens().overlay && screens().overlay->live()); }

void clearScreen() {
    while (!windows().empty()) windows().PopWindow()->destroy();
    for (const Ref<Object>& screen : screens().UIPool->children()) screens().DespawnUIScreen(screen);
    if (GamePlay::instance) screens().DespawnUIScreen(gamePlay().object());
    // A tournament's result screen stands on the canvas itself, outside the pool of screens.
    while (screens().names().size() > 1) {
        const std::string name = screens().PopScreeen();
        if (const Ref<Object> left = controller().UICanvas ? controller().UICanvas->find(name) : nullptr)
            left->destroy();
    }
    Time::scale = 1;
    Application::step();
}

bool boardTakesInput() {
    return inputGate().canBeSwiped() && !controller().isGamePaused && !boardShuffle().isShuffling() &&
           !outcome().gameOver && !outcome().askedOnce;
}

// A lesson may show its button while the move that it asked for is still resolving. While game time is frozen nothing
// can resolve, and whatever is shown waits for the player.
bool isMoveUnderway() {
    return hasBoard() && Time::scale > 0 &&
           (moveState().isUnderway() || cascade().isUnderway() || endOfMove().isWorldActing());
}

constexpr std::array fullScreenAdverts{AdFormat::Interstitial, AdFormat::Video};

// An advert ends by itself, and a video's reward comes a moment after that.
bool isAdvertRunning() {
    const bool shows = std::ranges::any_of(fullScreenAdverts, [](AdFormat f) { return AdPort::local().isShowing(f); });
    return shows || (AdMobController::exists() && ads().isVideoUnderWay());
}

// One that would outlast any wait waits for the player's close button.
bool isAdvertWaiting() {
    return std::ranges::any_of(fullScreenAdverts, [](AdFormat format) {
        return AdPort::local().isShowing(format) && AdPort::local().secondsLeft(format) > longestWait;
    });
}

std::optional<Rest> presentRest() {
    if (isAdvertWaiting()) return Rest::Advert;
    if (isLoading() || isAdvertRunning()) return std::nullopt;
    const bool takesTouch = touchGate().isTouchAvailable();
    const std::optional<bot::Lesson> lesson = hasBoard() ? bot::currentLesson() : std::nullopt;
    // A popup that a tutorial leads through keeps the gate closed, for all but its one button.
    const bool isInPopup =
        lesson && lesson->button && !windows().empty() && lesson->button->isWithin(*windows().PeekWindow());
    if (lesson && (lesson->button || lesson->back || !lesson->call.empty())) {
        const bool waits = (takesTouch || isInPopup) && (isInPopup || !isMoveUnderway());
        return waits ? std::optional(Rest::Lesson) : std::nullopt;
    }
    if (const Ref<Object> popup = windows().PeekWindow()) {
        const auto* transition = popup->tryGet<WindowTransition>();
        return takesTouch && !(transition && transition->isOpening()) ? std::optional(Rest::Popup) : std::nullopt;
    }
    if (!GamePlay::instance) return takesTouch ? std::optional(Rest::Screen) : std::nullopt;
    if (!hasBoard() || !boardTakesInput() || isMoveUnderway() || (lesson && lesson->busy)) return std::nullopt;
    return lesson && lesson->move ? Rest::Lesson : Rest::Board;
}

bool isMapAtRest() {
    const Ref<EpisodeScreenManager> map = EpisodeScreenManager::instance;
    return map && map->live() && !map->isNormalFlowRunning && screens().PeekScreenName() == screenNames::map;
}

// Why the game gave the level up, in the reader's words.
std::string refusal() {
    try {
        chooseLevelDocument().parse();
    } catch (const LevelError& error) {
        return error.what();
    }
    return "the level never opened";
}

}  // namespace

// What the last showing of the map closed on arrival, bottom first.
std::vector<std::string> closedOnArrival;

// As the title screen's play button shows it, unless it is shown already. Whatever it offers on arrival is closed,
// as a player closes it to go on.
void showMap() {
    closedOnArrival.clear();
    if (!Application::runUntil(std::not_fn(isLoading), longestLoad)) fail("the game is still loading");
    // A press that is still under way (a popup's button on its way out) finishes first, as it would for a player.
    settle();
    if (!isMapAtRest()) {
        clearScreen();
        // A creator build's map opens the editor's level by itself, unless it is reached on the way back from a
        // level; the driver's way to the map is such a way back, and the level it then enters is the one asked for.
        if (GameEditor::withCreator) GameEditor::isReturnedToEpisode = true;
        screens().SpawnUIScreen(screenNames::map);
        screens().PushScreen(screenNames::map);
    }
    for (int popups = 0; popups < mostArrivalPopups; ++popups) {
        settle([] { return isMapAtRest() && !isLoading() && !windows().empty(); });
        if (windows().empty()) break;
        const std::vector<std::string> shown = windows().names();
        closedOnArrival.insert(closedOnArrival.end(), shown.begin(), shown.end());
        while (!windows().empty()) windows().close(windows().PeekWindow());
    }
    if (!isMapAtRest()) fail("the map did not come to rest");
    settle();
}

const std::vector<std::string>& closedOnArrivalAtTheMap() { return closedOnArrival; }

std::string_view nameOf(Rest rest) {
    constexpr std::array names{"board", "lesson", "popup", "screen", "advert"};
    return names.at(static_cast<size_t>(rest));
}

void showEpisode(LevelTrack track) {
    if (track == LevelTrack::Event) fail("an event's track is shown by its tournament");
    showMap();
    if (EpisodeScreenManager::instance->track() == track) return;
    // The buttons that switch between the two. The theme's own opens it only from the ordinary map, and sets the
    // session's switch itself.
    if (track == LevelTrack::Special) {
        EpisodeScreenManager::instance->ChristmasThemeStart();
    } else {
        session().isSpecialEpisodeOpen = false;
        EpisodeScreenManager::instance->runStateManager();
    }
    std::vector<std::string> closed = std::move(closedOnArrival);
    showMap();
    closed.insert(closed.end(), closedOnArrival.begin(), closedOnArrival.end());
    closedOnArrival = std::move(closed);
}

void enterLevel(int number, std::optional<LevelFile> document) {
    if (const editor::LevelEditor* open = editor::LevelEditor::current(); open && open->live())
        fail("the level editor is open: its Play leads to the game");
    if (!Application::runUntil(std::not_fn(isLoading), longestLoad)) fail("the game is still loading");
    const LevelTrack track = currentLevelTrack();
    if (number < 1 || number > levelCount(track)) fail("there is no level {}", number);
    document ? substituteLevelDocument(number, document->name, std::move(document->text)) : clearLevelSubstitute();
    showMap();

    // What the level's button on the map does, past its locks and the lives.
    currentLevel(track) = number;
    if (track != LevelTrack::Special) session().levelName = number;
    session().isRescueUsed = 0;
    chosenBoosters = {};
    windows().open(track == LevelTrack::Event ? levelTournamentPopup("Boost")
                                              : std::string(LoadingBoost::templatePath));
    Application::step();
    if (!LoadingBoost::instance) fail("the booster screen did not open");
    LoadingBoost::instance->OnPlayButtonPressed();

    bool opened = false;
    const auto decided = [&] {
        opened |= static_cast<bool>(GamePlay::instance);
        return hasBoard() || (opened && !GamePlay::instance);
    };
    if (!Application::runUntil(decided, longestLoad) || !hasBoard()) fail("{}", refusal());
}

Vec2 screenPointOf(CellPos pos) {
    if (!hasBoard()) fail("no level is open");
    const BlockManager* cell = grid().find(pos);
    if (!cell) fail("the board has no cell {} {}", pos.row, pos.column);
    return viewOf(gameProcess().gameBoard).worldToScreen(cell->worldPosition());
}

void tapCell(CellPos cell) { touch(screenPointOf(cell)); }

// On to the far side of the other cell: the least drag is set when the level opens, and may exceed a cell of a window
// that has shrunk since.
void swipeOver(CellPos from, CellPos to) {
    const Vec2 start = screenPointOf(from);
    const Vec2 goal = screenPointOf(to);
    const float cells = std::max(glm::length(Vec2(to.row - from.row, to.column - from.column)), 1.f);
    drag(start, goal + (goal - start) / cells * 0.4f, Time::step);
}

std::optional<CellPos> cellUnder(Vec2 point) {
    if (!hasBoard()) return std::nullopt;
    const Vec2 onBoard = gameProcess()._BlockRoot->worldTransform().inverse().point(
        viewOf(gameProcess().gameBoard).screenToWorld(point));
    for (const BlockManager* cell : grid().cells())
        if (Rect::around(cell->position(), Vec2(ObjectBaseScale)).contains(onBoard)) return cell->pos();
    return std::nullopt;
}

void swipe(CellPos from, CellPos to) {
    if (const std::string taker = widgetAt(screenPointOf(from)); !taker.empty())
        fail("cell {} {} is covered by {}", from.row, from.column, taker);
    swipeOver(from, to);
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
