/*
 * Opens and closes the level screen and passes the level's stages on to its records. Creation
 * claims the single instance, reads the session and creates the records; later setUpLevel hands
 * them the document, and boardBuilt tells them that the board stands. The static instance decides
 * which object may touch the shared controller, sound and orientation state.
 */
#include "board/game_play.h"

#include "board/events.h"
#include "board/online_play.h"
#include "core/constants.h"
#include "core/game_controller.h"
#include "core/level_track.h"
#include "core/preference_keys.h"
#include "core/profile.h"
#include "core/sound_switches.h"
#include "core/touch_gate.h"
#include "layout/orientation_detector.h"
#include "level/level_document.h"
#include "services/analytics.h"

namespace puffmere {
namespace {

constexpr float openingTouchLock = 3;

ScreenName screenName() {
    if (!tournamentTrack().isRunning()) return ScreenName::gameplay;
    return onlinePlay().isActive(TournamentTypes::Level_10) ? ScreenName::level_10_gameplay
                                                            : ScreenName::level_5_gameplay;
}

}  // namespace

REGISTER_COMPONENT(GamePlay);

void GamePlay::onCreate() {
    // A second screen gives way to a living one. If the old one is already doomed, the new one
    // takes its place instead.
    if (instance && !instance->object().doomed()) {
        object().destroy();
        return;
    }
    // A level on its way out must be still before its records are replaced.
    if (instance) instance->object().hide();
    // Set before the records are created, because gamePlay() dereferences it and a record may ask
    // for it from then on.
    instance = this;

    const int episode = GetEpisodeNumberFromLevelNumber(session().LevelNo);
    episodeNo = episode > levelWorld().TotalEpisodes ? 0 : episode;
    isSpecialEpisode = session().isSpecialEpisodeOpen;
    touchGate().DisableTouchForDelay(openingTouchLock);
    records_.createAll(object());
    BoardEvents::levelOpened.raise();
}

void GamePlay::onEnable() {
    // A duplicate that onCreate has turned away must not log a screen or change the global state.
    if (!isOpenLevel()) return;
    analytics().LogScreenName(screenName());
    controller().isGamePlay = true;
    sounds().ChangeBGSound(!isSpecialEpisode);
    // The intro lifts this lock.
    orientation().LockOrientation(true);
    prefs::HasWatchedPartyModeVideo.set(0);
}

void GamePlay::onDisable() {
    // A screen that has been replaced leaves the flag alone, since it now belongs to its
    // successor.
    if (isOpenLevel()) controller().isGamePlay = false;
}

void GamePlay::setUpLevel(LevelDocument document) {
    document_ = std::make_shared<const LevelDocument>(std::move(document));
    records_.call(&Record::setUp, *document_);
}

void GamePlay::boardBuilt() {
    // Set before the records are called, so that one which asks isBoardBuilt() in its handler gets
    // true.
    boardBuilt_ = true;
    records_.call(&Record::onBoardBuilt);
}

const LevelDocument& GamePlay::document() const {
    if (!document_) throw std::logic_error("the level has not been read yet");
    return *document_;
}

const LevelDocument& level() { return gamePlay().document(); }

// Works without an open level too, and is then empty.
std::string_view seasonSuffix() { return GamePlay::instance && gamePlay().isSpecialEpisode ? "C" : ""; }

}  // namespace puffmere
