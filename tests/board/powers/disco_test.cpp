/*
 * Drives the dragon bar and the disco that a tap on the full bar sets off. The bar's preference
 * holds what is left to fill, so 1 is empty and 0 is full. startDisco begins a run without the
 * bar, and the polling helpers follow it by onFireOn and the dancer's counter.
 * expectEverythingRestored compares the screen with the toolbar's place, which has to be read
 * before the run.
 */
#include "board/powers/disco.h"

#include "board/flow/hud.h"
#include "board/flow/praise.h"
#include "board/game_play.h"
#include "board/input_gate.h"
#include "board/powers/dragon_bar.h"
#include "core/preference_keys.h"
#include "engine/audio/audio.h"
#include "layout/orientation_detector.h"
#include "powers_fixture.h"

namespace puffmere {
namespace {

void startDisco(bool fromBoost) { disco().start(disco().StartOnFire(fromBoost)); }

bool discoEnds() {
    return runUntil([] { return !disco().onFireOn; });
}

bool countdownShows() {
    return runUntil([] { return bool(Object::findActive("dancer/counter")); });
}

void expectEverythingRestored(Vec3 toolbarPlace) {
    runFor(3);
    for (const auto* leftover : {"Disco_Ball", "DiscoLights", "DinoAnim", "BlackBg"})
        EXPECT_FALSE(Object::findActive(leftover)) << leftover;
    EXPECT_EQ(hud().powerButtons().worldPosition(), toolbarPlace);
    EXPECT_EQ(audio::currentMusic(), "music-level");
    EXPECT_FALSE(praise().satOnScreen);
    EXPECT_FALSE(controller().isPowerInUse);
    EXPECT_FALSE(orientation().isHardLocked());
}

TEST(DragonBar, BallsFillItByTheEpisode) {
    buildBoard(calmBoard);
    struct Case {
        int episode, bought, balls;
    };
    // Episode, purchase and balls needed. In these cases the need grows with the episode, and the
    // purchase lowers it, as from 10 to 7 in episode 1.
    for (const Case& bar : {Case{1, 0, 10}, Case{2, 0, 20}, Case{8, 0, 31}, Case{9, 0, 35}, Case{1, 1, 7},
                            Case{3, 1, 21}, Case{40, 1, 24}}) {
        gamePlay().episodeNo = bar.episode;
        gameData().game.setGameDataField(GameField::DoubleBalloonsInApp, bar.bought);
        dragonBar().resetDragonBar();
        int balls = 0;
        // No frame runs between the balls, so the bar must count each one as soon as its routine
        // starts.
        for (; !dragonBar().onFireBarFull(); ++balls) dragonBar().start(dragonBar().DragonCollected(nullptr));
        EXPECT_EQ(balls, bar.balls) << "episode " << bar.episode;
        EXPECT_EQ(prefs::dragonBar.get(), 0);
    }
}

TEST(DragonBar, ItIsLockedBeforeLevelNineButFillsAllTheSame) {
    // Only 0.05 is left, less than one ball brings, so the value has to stop at 0 instead of
    // passing below it.
    prefs::dragonBar.set(0.05f);
    openLevel(boardText(calmBoard), 8);
    finish(dragonBar().DragonCollected(nullptr));
    runFor(8);
    EXPECT_EQ(prefs::dragonBar.get(), 0);
    EXPECT_FALSE(dragonBar().takesTaps());
    EXPECT_FALSE(Object::findActive("EnableBG"));
}

TEST(DragonBar, AFullBarAlwaysLightsUpAndTakesTaps) {
    // Three ways to a full bar: stored as full, one ball short, and half full with barFillCall
    // making up the rest.
    const std::vector<std::pair<float, Callback>> ways{
        {0.f, [] {}},
        {0.01f, [] { dragonBar().start(dragonBar().DragonCollected(nullptr)); }},
        {0.5f, [] { dragonBar().barFillCall(false); }},
    };
    for (const auto& [stored, fill] : ways) {
        prefs::dragonBar.set(stored);
        openBoard(calmBoard);
        fill();
        // A bar filled just now does not take taps at once; one stored as full may already do so.
        EXPECT_TRUE(stored == 0 || !dragonBar().takesTaps());
        ASSERT_TRUE(runUntil([] { return dragonBar().takesTaps(); }, 6));
        EXPECT_TRUE(Object::findActive("EnableBG"));
        EXPECT_EQ(textOf("valueText"), "100%");
    }
}

TEST(Disco, ATapOnTheFullBarGivesTheWholeShowAndRestoresEverything) {
    prefs::dragonBar.set(0);
    openBoard(calmBoard);
    runFor(3);
    const Vec3 toolbarPlace = hud().powerButtons().worldPosition();

    tapButton("BottomUI/Dragon");
    EXPECT_TRUE(disco().onFireOn);
    // The tap has used the bar up, so the whole of it is left to fill again.
    EXPECT_EQ(prefs::dragonBar.get(), 1);
    EXPECT_FALSE(Object::findActive("EnableBG"));
    ASSERT_TRUE(countdownShows());
    EXPECT_EQ(textOf("dancer/counter"), "8");
    EXPECT_EQ(score().levelScore, 25000);
    EXPECT_EQ(audio::currentMusic(), "music-disco");

    // With the input held, 12 seconds go by, more than the 8 of the countdown, and still the disco
    // may not end.
    inputGate().DisableGameInput();
    runFor(12);
    EXPECT_TRUE(disco().onFireOn) << "it waits for the move that is under way";
    inputGate().EnableGameInput();
    ASSERT_TRUE(discoEnds());
    expectEverythingRestored(toolbarPlace);
}

TEST(Disco, ASecondStartGetsAWholeRunAndLeavesAFullBarLit) {
    prefs::dragonBar.set(0);
    openBoard(calmBoard);
    gameData().game.setGameDataField(GameField::ExtraTimeInApp, 1);
    startDisco(false);
    startDisco(true);
    // With the extra time the first run counts from 13, where the tap test sees 8, and the boost's
    // run from 11. Ten seconds into each the disco must still be on, so the second start neither
    // cuts the first short nor gets lost.
    for (const auto* seconds : {"13", "11"}) {
        ASSERT_TRUE(countdownShows());
        EXPECT_EQ(textOf("dancer/counter"), seconds);
        runFor(10);
        EXPECT_TRUE(disco().onFireOn);
        ASSERT_TRUE(runUntil([] { return !Object::findActive("dancer/counter"); }));
    }
    EXPECT_TRUE(dragonBar().takesTaps());
    EXPECT_TRUE(Object::findActive("EnableBG"));
}

TEST(Disco, AnEarlyEndUndoesOnlyWhatHasBeenDone) {
    openBoard(calmBoard);
    runFor(3);
    const Vec3 toolbarPlace = hud().powerButtons().worldPosition();
    const Object& character = hud().gamePlayUI().child("TopUI/img-ballonBack");
    const Vec3 characterPlace = character.position;
    // The cuts fall from just after the start to well into the run. One board serves all four, so
    // anything a round leaves behind spoils the next.
    for (const float endAfter : {0.05f, 1.f, 2.5f, 5.f}) {
        SCOPED_TRACE(endAfter);
        startDisco(true);
        runFor(endAfter);
        disco().stopOnFireInBetween();
        // The second stop has nothing left to undo and must not move anything again.
        disco().stopOnFireInBetween();
        EXPECT_FALSE(disco().onFireOn);
        expectEverythingRestored(toolbarPlace);
        EXPECT_EQ(character.position, characterPlace);
    }
}

}  // namespace
}  // namespace puffmere
