// Opens the shipped levels and follows their tutorials with real touches.
#pragma once

#include "bot/bot.h"
#include "bot/lesson.h"
#include "drive/level_play.h"
#include "engine/render/screen.h"
#include "support/board_fixture.h"
#include "support/game.h"
#include "tutorials/attachable/attachable.h"
#include "tutorials/overlay/help_box.h"
#include "tutorials/overlay/help_overlay.h"
#include "tutorials/runner/step_view.h"
#include "tutorials/runner/tutorial.h"

namespace puffmere {

inline int seedCount() {
    const char* wanted = std::getenv("TUTORIAL_SEEDS");
    return wanted ? std::atoi(wanted) : 4;
}

inline void enterShippedLevel(int number, int seed = 1) {
    drive(fmt::format("progress {}\nseed {}\nlevel {}", number, seed, number));
    ASSERT_TRUE(runUntil([] { return bool(Tutorial::running()); }));
}

// A script that no level starts is attached on the board that suits it.
inline void enterLesson(const Script& script, int seed = 1) {
    if (script.level != 0) return enterShippedLevel(script.level, seed);
    drive(fmt::format("progress {}\nseed {}\nattach {}", attachedLevel, seed, script.name));
    ASSERT_TRUE(runUntil([] { return bool(Tutorial::running()); }));
}

// Every tutorial of the registry that the runner plays.
inline std::vector<Script> attachedScripts() {
    std::vector<Script> scripts;
    for (const Attachable* row : attachables()) {
        if (row->script) scripts.push_back(row->script());
    }
    return scripts;
}

// Runs until the tutorial wants something of the player, and the box has arrived. False once it is over.
inline bool awaitLesson() {
    while (Tutorial::running()) {
        if (driver::settle([] { return !Tutorial::running(); }) == driver::Rest::Lesson) break;
        // It lets the player play until there is something to show.
        if (Tutorial::running() && Tutorial::running()->letsPlay()) {
            if (!runUntil([] { return !Tutorial::running() || !Tutorial::running()->letsPlay(); }, 2))
                bot::play({.moves = 1});
        }
    }
    return bool(Tutorial::running());
}

// Runs until the tutorial shows its next step, and tells since when the board has been at rest: none if it is not.
inline std::optional<double> restBeforeNextStep(std::size_t stage) {
    std::optional<double> restSince;
    const bool shown = runUntil(
        [&] {
            if (!boardIsAtRest()) restSince.reset();
            if (boardIsAtRest() && !restSince) restSince = Time::now();
            return Tutorial::running() && Tutorial::running()->stage() == stage && Tutorial::running()->shownStep();
        },
        15);
    return shown ? restSince : std::nullopt;
}

inline void followLesson() { bot::follow(bot::currentLesson().value()); }

// Follows the steps that the tutorial only plays, and stops at the next that it shows: none once it is over. Every
// step followed is a touch, and a tutorial that wants 30 of them fails the test.
inline Ref<Tutorial> nextShownStep(int& touches) {
    constexpr int mostTouches = 30;
    for (; awaitLesson(); ++touches) {
        if (touches >= mostTouches) {
            ADD_FAILURE() << "the tutorial still wants touches after " << mostTouches;
            return {};
        }
        if (Tutorial::running()->shownStep()) return Tutorial::running();
        followLesson();
    }
    return {};
}

inline void reachStep(std::size_t stage) {
    while (awaitLesson() && !(Tutorial::running()->stage() >= stage && Tutorial::running()->shownStep()))
        followLesson();
    ASSERT_TRUE(Tutorial::running());
}

// Where a step's box stands, and at what size, once it has come.
struct BoxAt {
    int level;  // the shipped level whose lesson it is, or 0 for the attached lesson `name`
    std::size_t stage;
    bool landscape;
    std::optional<Vec2> place;  // in world units from the middle of the screen; none where what is lit is in the way
    float scale;
    std::string_view name = {};
};

// Each box stands where its row puts it, and never over what is lit or the hand's swipe.
inline void expectBoxesStandAt(std::span<const BoxAt> rows) {
    for (const BoxAt& row : rows) {
        drive(row.landscape ? "resize 1088 720" : "resize 640 960");
        if (row.level != 0)
            enterShippedLevel(row.level);
        else
            enterLesson(findAttachable(row.name)->script());
        reachStep(row.stage);
        runFor(0.5f);
        HelpOverlay& overlay = Tutorial::running()->overlay();
        const std::string where = fmt::format("{}{} step {} {}", row.level, row.name, row.stage + 1,
                                              row.landscape ? "landscape" : "portrait");
        ASSERT_TRUE(overlay.box()) << where;
        const Rect box = Spot{overlay.box()->object()}.seenBy(overlay.object());
        if (row.place) {
            EXPECT_NEAR(box.centre().x / designPixelsPerUnit, row.place->x, 0.01f) << where;
            EXPECT_NEAR(box.centre().y / designPixelsPerUnit, row.place->y, 0.01f) << where;
        }
        for (const Rect& subject : overlay.subjects()) EXPECT_FALSE(box.overlaps(subject)) << where;
        EXPECT_FLOAT_EQ(overlay.box()->object().parent()->scale.x, row.scale) << where;
    }
}

}  // namespace puffmere
