/*
 * Builds boards and XML-defined objects, moves the simulated clock forward and then looks at what
 * was started, enabled or moved in that time. Sound checks go through one helper that reads the
 * audio log for a window, so time spent before it does not count. Within a test the waits add up,
 * so changing one shifts the moments that the later expectations describe.
 */
#include "board/creatures/frog_look.h"
#include "board/creatures/walkers.h"
#include "board/game_play.h"
#include "board/model/piece_factory.h"
#include "engine/audio/audio.h"
#include "engine/render/animator.h"
#include "support/board_fixture.h"

namespace puffmere {
namespace {

using testing::ElementsAre;

std::vector<std::string> soundsOfNext(float time, std::string_view stem) {
    // Taking the log also empties it, so sounds started while the board was being built stay out
    // of the window.
    audio::takeStarted();
    runFor(time);
    std::vector<std::string> sounds = audio::takeStarted();
    std::erase_if(sounds, [stem](const std::string& sound) { return !sound.starts_with(stem); });
    return sounds;
}

Object& decoration(std::string_view xml) {
    defineTemplate("Test/Decoration", xml);
    return instantiate("Test/Decoration");
}

TEST(CreatureLooks, FishShareOneRoundOfSongs) {
    buildBoard("49 49/1 2");
    std::vector<std::string> songs = soundsOfNext(60, "Fish_Love");
    // A list shorter than six would be padded with empty strings here and then fail the match
    // below.
    songs.resize(6);
    EXPECT_THAT(songs, ElementsAre("Fish_Love1", "Fish_Love2", "Fish_Love3", "Fish_Love4", "Fish_Love0", "Fish_Love1"));
}

TEST(CreatureLooks, FrogsHopOneAtATimeAndNoLongerOnceGone) {
    buildBoard("12 12");
    // Three hops in nine seconds is the total for both frogs, not for each of them.
    EXPECT_EQ(soundsOfNext(9, "catSpringSound").size(), 3u);
    clearCells({{0, 0}, {0, 1}});
    runFor(1);
    EXPECT_EQ(soundsOfNext(9, "catSpringSound").size(), 0u);
}

TEST(CreatureLooks, AFishStaysStillAtFirstAndAFrogLandsHalfASecondAfterItsLeap) {
    buildBoard("1 12 2 3");
    pieceFactory().Generate(cellAt(0, 0), {PieceKind::Ingredient, Colour::Blue});
    const Animator& fish = pieceAt(0, 0)->look()->get<Animator>();
    runFor(0.1f);
    EXPECT_FALSE(fish.enabled());
    runFor(0.5f);
    EXPECT_TRUE(fish.enabled());

    const Ref<Piece> frog = pieceAt(0, 1);
    frog->values.direction = 4;  // right
    const s_frogAnimation& look = frog->look()->get<s_frogAnimation>();
    gamePlay().start(walkers().MoveRock());
    // The leap is still running 1.2 seconds after the start and is over at 1.4.
    runFor(1.2f);
    EXPECT_TRUE(look.JumpAnimationRunning);
    runFor(0.2f);
    EXPECT_FALSE(look.JumpAnimationRunning);
}

TEST(Decorations, ATimedEffectRearmsItself) {
    Object& effect = decoration("<Object><bugparticle/></Object>");
    // The second pass shows that the timer runs anew: shown again, the object is still active at 3
    // seconds and gone at 3.2.
    for (int use = 0; use < 2; ++use) {
        effect.show();
        runFor(3);
        EXPECT_TRUE(effect.activeSelf());
        runFor(0.2f);
        EXPECT_FALSE(effect.activeSelf());
    }
}

TEST(Decorations, FiguresMoveByThemselves) {
    Object& scene = decoration(R"(<Object>
        <Object name="a" pos="1 0"/> <Object name="b" pos="2 1"/>
        <Object name="bee"><s_bee points="a b" startPosition="-1 0"/><AudioSource sound="buzz"/></Object>
        <Object name="butterfly"><s_butterfly><point at="25 0"/></s_butterfly></Object>
        <WingsAnim name="fairy">
            <Object name="wing1l"/><Object name="wing1r"/><Object name="wing2l"/><Object name="wing2r"/>
        </WingsAnim>
        <Object name="CannonParticle" active="false"/>
        <Object name="cannon">
            <s_cannon/>
            <Animator><clip name="fire" length="2"><event time="1.5" name="ActiveParticle"/></clip></Animator>
        </Object>
    </Object>)");
    // Counted before the clock runs, because one more child is present at 6 seconds and has gone
    // again at 7.5.
    const int children = scene.childCount();
    EXPECT_EQ(soundsOfNext(6, "buzz").size(), 2u);
    EXPECT_EQ(Vec2(scene.child("bee").position), Vec2(2, 1));
    EXPECT_NEAR(scene.child("butterfly").position.x, 6, 0.1f);
    EXPECT_NEAR(scene.child("fairy/wing1l").rotation, -21.6f, 0.5f);
    EXPECT_EQ(scene.childCount(), children + 1);
    runFor(1.5f);
    EXPECT_EQ(Vec2(scene.child("bee").position), Vec2(-1, 0));
    EXPECT_EQ(scene.childCount(), children);
}

}  // namespace
}  // namespace puffmere
