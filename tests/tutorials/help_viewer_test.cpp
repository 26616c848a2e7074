// The map's help viewer, and the demonstrations that it and the level's popups play.
#include "tutorials/help_viewer/help_viewer.h"
#include "board/game_play.h"
#include "core/window_stack.h"
#include "drive/finger.h"
#include "engine/render/sprite.h"
#include "layout/orientation_detector.h"
#include "locale/locale_manager.h"
#include "map/map_fixture.h"
#include "tutorials/attachable/attachable.h"
#include "tutorials/demos/demos.h"
#include "tutorials/lessons.h"
#include "tutorials/scripts.h"

namespace puffmere {
namespace {

constexpr float turn = 2 * HelpAll::turnTime;
constexpr float frameTime = 1.f / 60;

int countBelow(const Object& object) {
    int count = 1;
    for (const Ref<Object>& child : object.children()) count += countBelow(*child);
    return count;
}

// Where a demonstration plays on its own, at the size of the viewer's.
Object& demoFrame() {
    Object& frame = Object::create("Frame", Object::findActive("UICanvas"));
    frame.size = {480, 400};
    return frame;
}

class HelpViewer : public MapTest {
protected:
    static Ref<HelpAll> openViewer() {
        openMap(5);
        tapButton("btn-slider");
        tapButton("btn-help");
        const Ref<Object> top = windows().PeekWindow();
        EXPECT_TRUE(top && top->name == "HelpAll");
        return top ? top->tryGet<HelpAll>() : nullptr;
    }

    static bool shown(std::string_view button) {
        const Ref<Object> found = Object::findActive(button);
        return found && found->scale.x > 0;
    }
};

TEST_F(HelpViewer, TheMapsHelpButtonOpensItOnItsFirstPageAndTheButtonsStopAtTheEnds) {
    const Ref<HelpAll> viewer = openViewer();
    ASSERT_TRUE(viewer);
    runFor(1.5f);
    ASSERT_TRUE(viewer->player());
    EXPECT_FALSE(shown("btnHelpNext"));
    EXPECT_FALSE(textOf("HelpBox4/HelpText").empty());
    runFor(2.5f);
    EXPECT_TRUE(shown("btnHelpNext"));
    EXPECT_FALSE(shown("btnHelpPrevious"));

    for (int page = 1; page <= 10; ++page) {
        tapButton("btnHelpNext");
        runFor(turn);
        EXPECT_EQ(viewer->page(), page);
        EXPECT_TRUE(viewer->player()) << page;
        EXPECT_TRUE(shown("btnHelpPrevious")) << page;
    }
    EXPECT_FALSE(shown("btnHelpNext"));
    tapButton("btnHelpPrevious");
    runFor(turn);
    EXPECT_EQ(viewer->page(), 9);
    EXPECT_TRUE(shown("btnHelpNext"));
}

TEST_F(HelpViewer, APressDuringATurnStartsItAgainAndTurnsOnePage) {
    const Ref<HelpAll> viewer = openViewer();
    runFor(4);
    tapButton("btnHelpNext");
    runFor(HelpAll::turnTime);
    tapButton("btnHelpNext");
    runFor(turn + 0.1f);
    EXPECT_EQ(viewer->page(), 2);
}

// A real second tap, once the first one's lock has lifted and before the page has come, starts the turn over: the
// page comes a whole turn after that tap, and moves on by one.
TEST_F(HelpViewer, ASecondTapWhileThePageTurnsStartsTheTurnOver) {
    const Ref<HelpAll> viewer = openViewer();
    runFor(4);
    drive("tap btnHelpNext");
    runFor(0.7f);
    drive("tap btnHelpNext");
    runFor(0.3f);
    EXPECT_EQ(viewer->page(), 0) << "the first turn went on";
    runFor(turn - 0.3f + 2 * frameTime);
    EXPECT_EQ(viewer->page(), 1);
    runFor(turn);
    EXPECT_EQ(viewer->page(), 1);
}

// The demonstration area opens before the first page begins; later a page turns behind the curtain, which the coming
// page opens as the number changes.
TEST_F(HelpViewer, TheAreaOpensForTheFirstPageAndPagesTurnBehindTheCurtain) {
    const Ref<HelpAll> viewer = openViewer();
    ASSERT_TRUE(runUntil([&] { return bool(viewer->player()); }, 3));
    const auto propsOf = [](const DemoPlayer& player) { return player.object().findDeep("Props")->childCount(); };
    const auto curtainOf = [](const DemoPlayer& player) { return player.object().child("Window/FrontBox").opacity; };
    const Object& area = *viewer->player()->object().parent();
    runFor(0.1f);
    EXPECT_LT(area.scale.x, 0.9f);
    EXPECT_EQ(propsOf(*viewer->player()), 0);
    runFor(0.4f);
    EXPECT_FLOAT_EQ(area.scale.x, 1);
    EXPECT_GT(propsOf(*viewer->player()), 0);

    runFor(3);
    const Ref<DemoPlayer> leaving = viewer->player();
    ASSERT_LT(curtainOf(*leaving), 0.5f);
    drive("tap btnHelpNext");
    runFor(0.15f);
    EXPECT_FLOAT_EQ(curtainOf(*leaving), 1);
    runFor(0.35f);
    const Ref<DemoPlayer> coming = viewer->player();
    ASSERT_TRUE(coming && coming != leaving);
    EXPECT_EQ(viewer->page(), 0);
    EXPECT_EQ(propsOf(*coming), 0);
    EXPECT_FLOAT_EQ(curtainOf(*coming), 1);
    runFor(0.4f);
    EXPECT_EQ(viewer->page(), 1);
    EXPECT_GT(propsOf(*coming), 0);
    EXPECT_LT(curtainOf(*coming), 1);
}

// Whatever a page has made is gone with it, at any moment of its pass, in either shape of the window.
TEST_F(HelpViewer, TurningAPageOrClosingLeavesNothingBehind) {
    openMap(5);
    for (const auto& [size, byBackKey] : {std::pair{"640 960", false}, std::pair{"1280 720", true}}) {
        SCOPED_TRACE(size);
        drive(fmt::format("resize {}", size));
        runFor(1);
        tapButton("btn-slider");
        const int before = Object::count();
        tapButton("btn-help");
        runFor(4);
        const Ref<HelpAll> viewer = windows().PeekWindow()->tryGet<HelpAll>();
        ASSERT_TRUE(viewer);
        // Through every page, leaving each at a different moment of its pass.
        for (int page = 1; page <= 10; ++page) {
            runFor(0.37f * page);
            tapButton("btnHelpNext");
        }
        runFor(turn);
        for (int page = 9; page >= 0; --page) {
            runFor(0.53f * page);
            tapButton("btnHelpPrevious");
        }
        runFor(turn + 2.7f);
        // In the middle of a turn.
        tapButton("btnHelpNext");
        if (byBackKey) {
            pressBack();
        } else {
            tapButton("HelpAll/PopupBox/background/btn-close");
        }
        runFor(2);
        EXPECT_FALSE(Object::findActive("HelpAll"));
        EXPECT_FALSE(controller().isHelpOnScreen);
        EXPECT_FALSE(orientation().isHardLocked());
        EXPECT_FALSE(Object::findActive("Help_BlackBG"));
        EXPECT_EQ(Object::count(), before);
    }
}

// The objects of the scene, less the screens kept for later, which leave their pool on a clock of their own.
int countInScene() {
    const Ref<Object> pool = Object::root().find("Pool");
    return Object::count() - (pool ? countBelow(*pool) : 0);
}

// Closed at some moment of every page, and while it opens, by its button or by the back key, in either shape, the
// viewer takes all that it made with it and gives the map back.
TEST_F(HelpViewer, ClosingAtAnyMomentOfAnyPageLeavesNothingBehind) {
    openMap(5);
    int closing = 0;
    for (const char* size : {"640 960", "1280 720"}) {
        SCOPED_TRACE(size);
        drive(fmt::format("resize {}", size));
        runFor(1);
        // Page -1 closes it while it opens, before the first page has begun.
        for (int page = -1; page <= 10; ++page, ++closing) {
            SCOPED_TRACE(page);
            tapButton("btn-slider");
            const int before = countInScene();
            tapButton("btn-help");
            runFor(page < 0 ? 0.05f + 0.3f * static_cast<float>(closing % 4) : 4.f);
            const Ref<HelpAll> viewer = windows().PeekWindow()->tryGet<HelpAll>();
            ASSERT_TRUE(viewer);
            for (int turned = 0; turned < page; ++turned) {
                tapButton("btnHelpNext");
                runFor(turn);
            }
            // A moment that falls at another step of each page's pass.
            runFor(0.61f * static_cast<float>(closing % 11));
            if (closing % 2)
                pressBack();
            else
                tapButton("HelpAll/PopupBox/background/btn-close");
            runFor(2.5f);
            EXPECT_FALSE(Object::findActive("HelpAll"));
            EXPECT_FALSE(controller().isHelpOnScreen);
            EXPECT_FALSE(orientation().isHardLocked());
            EXPECT_FALSE(Object::findActive("Help_BlackBG"));
            EXPECT_EQ(countInScene(), before);
        }
    }
}

// Object counts, taken as each pass begins, stay as they were in the first, over ten minutes of each page.
TEST_F(HelpViewer, EveryPageLoopsWithoutPilingUp) {
    const Ref<HelpAll> viewer = openViewer();
    runFor(4);
    for (int page = 0; page <= 10; ++page) {
        SCOPED_TRACE(page);
        ASSERT_TRUE(viewer->player());
        const Ref<DemoPlayer> player = viewer->player();
        constexpr float span = 600;
        std::vector<int> counts;
        int pass = player->passes();
        for (float elapsed = 0; elapsed < span; elapsed += frameTime) {
            runFor(frameTime);
            if (player->passes() != pass) {
                pass = player->passes();
                counts.push_back(Object::count());
            }
        }
        ASSERT_GE(counts.size(), 3U);
        EXPECT_EQ(std::ranges::max(counts), counts.front());
        if (page < 10) {
            tapButton("btnHelpNext");
            runFor(turn);
        }
    }
}

TEST_F(HelpViewer, EachPageShowsTheHandPopsAndSaysItsTextsInTheirOrder) {
    const std::vector<std::vector<std::string_view>> texts{
        {"txt_videoHelp1"},
        {"txt_videoHelpMatch41", "txt_videoHelpMatch42"},
        {"txt_videoHelpLT1", "txt_videoHelpLT2"},
        {"txt_videoHelpLT1", "txt_videoHelpLT2"},
        {"txt_videoHelpColor1", "txt_videoHelpColor2", "txt_videoHelpColor3"},
        {"helpVideo1"},
        {"helpVideo3"},
        {"helpVideo5"},
        {"helpVideo2"},
        {"txt_posBugHelpVideo1"},
        {"txt_negBugHelpVideo1"},
    };
    const Ref<HelpAll> viewer = openViewer();
    runFor(4);
    for (int page = 0; page <= 10; ++page) {
        SCOPED_TRACE(page);
        const Ref<DemoPlayer> player = viewer->player();
        ASSERT_TRUE(player);
        // A pass begins in the frame in which the one before it ends.
        std::vector<std::pair<int, std::string>> said;
        const auto shows = player->say;
        player->say = [&said, shows, player](std::string_view id) {
            said.emplace_back(player->passes(), id);
            shows(id);
        };
        // Every page swaps by the hand and pops what it lines up.
        bool handShown = false, burst = false;
        const Object& props = *player->object().findDeep("Props");
        const int whole = player->passes() + 1;
        ASSERT_TRUE(runUntil(
            [&] {
                if (player->passes() == whole) {
                    handShown = handShown || player->object().child("Front/Hand").active();
                    for (const Ref<Object>& prop : props.children()) burst = burst || prop->name == "Burst";
                }
                return player->passes() > whole;
            },
            20));
        EXPECT_TRUE(handShown);
        EXPECT_TRUE(burst);
        std::vector<std::string> inOnePass;
        for (const auto& [pass, id] : said) {
            if (pass == whole) inOnePass.push_back(id);
        }
        EXPECT_THAT(inOnePass, testing::ElementsAreArray(texts.at(page)));
        EXPECT_EQ(textOf("HelpBox4/HelpText"), GetLocaleString(texts.at(page).front()));
        if (page < 10) {
            tapButton("btnHelpNext");
            runFor(turn);
        }
    }
}

void collectSprites(const Object& object, std::set<std::string>& sprites) {
    if (const auto* sprite = object.tryGet<Sprite>()) sprites.insert(std::string(sprite->sprite()));
    for (const Ref<Object>& child : object.children()) collectSprites(*child, sprites);
}

// The jelly page wears the special episode's jelly while the map shows that episode, and the plain one otherwise.
TEST_F(HelpViewer, TheJellyPageWearsTheJellyOfTheEpisodeOnTheMap) {
    openMap(5);
    for (const bool special : {false, true}) {
        SCOPED_TRACE(special ? "special" : "normal");
        drive(special ? "episode special" : "episode normal");
        runFor(1);
        tapButton("btn-slider");
        tapButton("btn-help");
        runFor(4);
        const Ref<HelpAll> viewer = windows().PeekWindow()->tryGet<HelpAll>();
        ASSERT_TRUE(viewer);
        while (viewer->page() != 8) {
            tapButton("btnHelpNext");
            runFor(turn);
        }
        std::set<std::string> sprites;
        collectSprites(viewer->player()->object(), sprites);
        EXPECT_EQ(sprites.contains("DoubleJellyC"), special);
        EXPECT_EQ(sprites.contains("DoubleJelly"), !special);
        pressBack();
        runFor(2);
    }
}

// The caught bug flies off the stage, and goes with the viewer when it closes during the flight.
TEST_F(HelpViewer, ClosingWhileTheBugFliesTakesItAway) {
    openMap(5);
    tapButton("btn-slider");
    const int before = Object::count();
    tapButton("btn-help");
    runFor(4);
    const Ref<HelpAll> viewer = windows().PeekWindow()->tryGet<HelpAll>();
    for (int page = 1; page <= 9; ++page) {
        tapButton("btnHelpNext");
        runFor(turn);
    }
    ASSERT_EQ(viewer->page(), 9);
    ASSERT_TRUE(runUntil([] { return isShown("AngleSmall"); }, 20));
    pressBack();
    runFor(2);
    EXPECT_FALSE(isShown("AngleSmall"));
    EXPECT_EQ(Object::count(), before);
}

// The conveyor of five cells across, which no page shows, and the three of the popup.
TEST(ConveyorDemo, LoopsWithoutPilingUpOnEitherSize) {
    bootGame();
    for (const int side : {5, 3}) {
        SCOPED_TRACE(side);
        Object& frame = demoFrame();
        const DemoPlayer& player = DemoPlayer::open(frame, demos::conveyor(side));
        std::vector<int> counts;
        while (counts.size() < 4) {
            const int pass = player.passes();
            ASSERT_TRUE(runUntil([&] { return player.passes() > pass; }, 20));
            counts.push_back(countBelow(frame));
        }
        EXPECT_EQ(std::ranges::max(counts), counts.front());
        frame.destroy();
        runFrames(1);
    }
}

// The air puffs on both sides of the two balloons beside the crossing as the column moves, and above and below the
// two after it as the row moves: on the light page and in the popup's three cells alike.
TEST(ConveyorDemo, PuffsAirBesideTheBalloonsThatMove) {
    const auto puffedCells = [](int side) {
        std::vector<CellPos> cells;
        for (const DemoStep& step : demos::conveyor(side).steps) {
            const auto* effect = std::get_if<demo::Effect>(&step);
            if (!effect || effect->path != "Effects/MachineAir") continue;
            for (const Actor& actor : effect->at.actors) cells.push_back(actor.cell);
        }
        return cells;
    };
    EXPECT_EQ(puffedCells(5), (std::vector<CellPos>{{1, 1}, {3, 1}, {1, 1}, {3, 1}, {2, 2}, {2, 3}, {2, 2}, {2, 3}}));
    EXPECT_EQ(puffedCells(3), (std::vector<CellPos>{{0, 0}, {2, 0}, {0, 0}, {2, 0}, {1, 1}, {1, 2}, {1, 1}, {1, 2}}));
}

// In the level's popup, five seconds after it comes, the column has just moved: four puffs, beside its top and its
// bottom balloon.
TEST(ConveyorDemo, ThePopupPuffsFourTimesAsItsColumnMoves) {
    bootGame();
    openBoard("1 2 1 3 4 / 2 1 3 4 1 / 4 3 2 1 3 / 1 4 1 3 2 / 3 1 4 2 1 / 2 3 1 4 2 / 4 1 3 1 3 / 1 3 2 4 1");
    findAttachable("HelpVideo4")->attach();
    const Ref<Tutorial> tutorial = Tutorial::running();
    ASSERT_TRUE(tutorial);
    runFor(5.0f);
    const Object& props = *tutorial->overlay().object().findDeep("Props");
    std::vector<float> puffs;
    for (const Ref<Object>& child : props.children()) {
        if (child->name.find("MachineAir") != std::string::npos) puffs.push_back(child->position.y);
    }
    EXPECT_EQ(puffs.size(), 4u);
    std::ranges::sort(puffs);
    EXPECT_EQ(std::ranges::unique(puffs).begin() - puffs.begin(), 2) << "two rows of puffs, one a balloon";
}

// A blast's balloons stay for a moment under their bursts, and a pass that ends meanwhile takes them all the same.
TEST(DemoPop, CanLeaveTheBalloonsUnderTheirBurstsForAMoment) {
    bootGame();
    for (const float pass : {0.5f, 0.1f}) {
        SCOPED_TRACE(pass);
        Object& frame = demoFrame();
        DemoScript script{.rows = 1,
                          .columns = 3,
                          .grid = "1 2 3",
                          .steps = {demo::Pop{Cast::all(), 0.2f}, demo::Wait{pass}},
                          .firstDelay = 0};
        const DemoPlayer& player = DemoPlayer::open(frame, std::move(script));
        const Object& props = *player.object().findDeep("Props");
        const auto balloons = [&] {
            return std::ranges::count_if(props.children(),
                                         [](const Ref<Object>& prop) { return prop->name != "Burst"; });
        };
        runFor(0.05f);
        EXPECT_EQ(balloons(), 3);
        runFor(0.25f);
        if (pass > 0.2f) EXPECT_EQ(balloons(), 0);
        for (int frames = 0; frames < 60; ++frames) {
            runFrames(1);
            EXPECT_LE(balloons(), 3);
        }
        frame.destroy();
        runFrames(1);
    }
}

// The hand stays where the second swap left it while the butterflies fly, and goes as the curtain closes.
TEST(ColourDemo, KeepsTheHandUntilTheCurtainCloses) {
    bootGame();
    Object& frame = demoFrame();
    DemoScript script = demos::colourBalloon();
    script.firstDelay = 0;
    const DemoPlayer& player = DemoPlayer::open(frame, std::move(script));
    const Object& hand = player.object().child("Front/Hand");
    runFor(6);
    EXPECT_TRUE(hand.active());
    runFor(2.8f);
    EXPECT_TRUE(hand.active());
    runFor(0.3f);
    EXPECT_FALSE(hand.active());
    frame.destroy();
    runFrames(1);
}

TEST(BlastDemo, LoopsWithoutPilingUp) {
    bootGame();
    const Ref<Object> card = windows().SpawnPrefabFromResources("Prefabs/temp/BlastDemo");
    ASSERT_TRUE(card);
    const DemoPlayer& player = *card->findDeep("Props")->inParents<DemoPlayer>();
    std::vector<int> counts;
    while (counts.size() < 6) {
        const int pass = player.passes();
        ASSERT_TRUE(runUntil([&] { return player.passes() > pass; }, 20));
        counts.push_back(countBelow(*card));
    }
    EXPECT_EQ(std::ranges::max(counts), counts.front());
    EXPECT_EQ(std::ranges::min(counts), counts.front());
}

struct Handover {
    Script (*popup)();
    std::string_view next;  // empty: the help ends with the popup
    float okShown;          // from the attach: the box comes after a second, its OK grows in two or three later
};

void PrintTo(const Handover& row, std::ostream* out) { *out << row.popup().name; }

class EarlierDemoPopup : public testing::TestWithParam<Handover> {};

TEST_P(EarlierDemoPopup, LoopsUntilOkAndLeadsOn) {
    const std::string_view next = GetParam().next;
    const auto exists = [](std::string_view name) {
        return findAttachable(name) || std::ranges::find(levelScripts(), name, &Script::name) != levelScripts().end();
    };
    if (!next.empty() && !exists(next)) {
        GTEST_SKIP() << next << " is not built yet";
    }
    openBoard("1 2 1 3 4 / 2 1 3 4 1 / 4 3 2 1 3 / 1 4 1 3 2 / 3 1 4 2 1 / 2 3 1 4 2 / 4 1 3 1 3 / 1 3 2 4 1");
    findAttachable(GetParam().popup().name)->attach();
    const Ref<Tutorial> tutorial = Tutorial::running();
    ASSERT_TRUE(tutorial);
    runFor(GetParam().okShown - 0.15f);
    EXPECT_FALSE(tutorial->awaitedButton());
    runFor(0.25f);
    ASSERT_TRUE(tutorial->awaitedButton());
    const Object& props = *tutorial->overlay().object().findDeep("Props");
    const DemoPlayer& player = *tutorial->overlay().object().findDeep("Props")->inParents<DemoPlayer>();
    const auto countAtNextPass = [&] {
        const int pass = player.passes();
        EXPECT_TRUE(runUntil([&] { return player.passes() > pass; }, 20));
        return std::pair{countBelow(player.object()), props.childCount()};
    };
    const auto first = countAtNextPass();
    for (int pass = 0; pass < 5; ++pass) EXPECT_EQ(countAtNextPass(), first);

    followLesson();
    runFor(1);
    if (next.empty()) {
        EXPECT_FALSE(Tutorial::running());
        EXPECT_FALSE(help().helpIsOn);
    } else {
        ASSERT_TRUE(Tutorial::running());
        EXPECT_EQ(Tutorial::running()->script().name, next);
        EXPECT_TRUE(help().helpIsOn);
    }
}

INSTANTIATE_TEST_SUITE_P(Unnumbered, EarlierDemoPopup,
                         testing::Values(Handover{HelpVideoWallNut, "HelpMatchStripeWrap", 4.4f},
                                         Handover{HelpVideo4, "", 5.9f}, Handover{HelpVideo5, "HelpPowerSwap", 4.4f}),
                         [](const auto& row) { return std::string(row.param.popup().name); });

}  // namespace
}  // namespace puffmere
