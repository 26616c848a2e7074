/*
 * Checks how a finished level hands its result to what comes next: a result screen, a rescue
 * offer, or the map during a run of five. The HandOver fixture replaces the prefabs of those
 * screens with bare objects that carry a ScoreTaker, then builds a board, so that a test can call
 * gamePlayController() directly and read which screen received which score. The last two tests
 * stand apart from the fixture: one covers the stored trophy streak, the other the star and score
 * animations of a result.
 */
#include "board/flow/flow_boards.h"
#include "board/flow/game_play_controller.h"
#include "board/flow/result_animations.h"
#include "board/flow/result_roles.h"
#include "board/game_play.h"
#include "core/constants.h"
#include "core/game_controller.h"
#include "core/lives.h"
#include "core/preference_keys.h"
#include "core/profile.h"
#include "core/screen_stack.h"
#include "save/game_data_manager.h"
#include "support/game.h"
#include "tournaments/countdowns.h"
#include "tournaments/level_tournament_manager.h"
#include "tournaments/tournament_manager.h"
#include "tournaments/trophy/trophy_streak.h"
#include "tournaments/trophy_tournament_manager.h"

namespace puffmere {
namespace {

using testing::ElementsAre;

// Stands in for every screen that can follow a level, and notes the scores that it is given.
class ScoreTaker : public Component,
                   public ResultScreen<LevelCompleteData>,
                   public ResultScreen<LevelFailedData>,
                   public RescueOffer {
public:
    // Static because the controller creates the screens itself, and a test holds no pointer to
    // them. The list is emptied through startsOver, so scores do not carry over.
    static inline std::vector<std::string> taken;
    static inline const StartsOver startsOver{[] { taken.clear(); }, Reach::Process};

private:
    // The object's name is part of the entry, so "Rescue 40" tells both which prefab was opened
    // and what it was given.
    void take(int score) const { taken.push_back(fmt::format("{} {}", object().name, score)); }
    void SetDataToXml(const LevelCompleteData& result) override { take(result.score); }
    void SetDataToXml(const LevelFailedData& result) override { take(result.score); }
    void setRescueData(const LevelRescueData& offer) override { take(offer.score); }
};
REGISTER_COMPONENT(ScoreTaker);

class HandOver : public testing::Test {
protected:
    void SetUp() override {
        // Defined before any result is reported, so that the controller finds these in place of
        // the real screens.
        for (const char* path :
             {"Screens/LevelComplete", "Screens/LevelFailed", "Screens/EpisodeScreen", "Popups/Rescue",
              "Screens/LevelTournament_10_LevelComplete", "Popups/LevelTournament_10_Rescue"})
            defineTemplate(fmt::format("Prefabs/{}", path), "<Object><ScoreTaker/></Object>");
        buildBoard(quietBoard);
        outcome().doShowRescueVideo = true;
    }

    // Sets the three places that describe a running tournament together: the flag, the list of
    // active types and the details with the number of levels.
    static void joinTournament(TournamentTypes type, int totalLevels) {
        TournamentManager::Instance().IsTournamentLevelRunning = true;
        TournamentManager::Instance().CurrentActiveTournaments = {type};
        LevelTournamentManager::Instance().CurrentTournamentDetails = {type, totalLevels};
    }
};

TEST_F(HandOver, AResultOpensItsScreenOnceAndRemovesTheLevel) {
    gamePlayController().OnLevelCompleted({.levelNo = testLevelNo, .score = 70});
    // A second result for the same level is dropped, so 80 appears nowhere.
    gamePlayController().OnLevelCompleted({.levelNo = testLevelNo, .score = 80});
    EXPECT_THAT(ScoreTaker::taken, ElementsAre("LevelComplete 70"));
    EXPECT_EQ(screens().PeekScreenName(), "LevelComplete");
    // The level outlives the opening of the screen for a moment and is gone within 0.4 seconds.
    runFor(0.4f);
    EXPECT_FALSE(GamePlay::instance);
}

TEST_F(HandOver, AnOfferKeepsTheLevelAndCanBeRepeatedWithoutItsRecord) {
    // Removes the offer as a player's closing it would, and lets a frame pass before the next one
    // opens.
    const auto closeOffer = [] {
        windows().PopWindow()->destroy();
        runFrames(1);
    };
    gamePlayController().OnLevelRescue(LevelRescueData{.score = 40, .objectives = {{"ObjJelly", 3}}});
    closeOffer();
    // Without an argument the offer reuses the record given first, so the score is 40 again. The
    // same holds after joining the tournament, where only the window differs.
    gamePlayController().OnLevelRescue();
    closeOffer();
    joinTournament(TournamentTypes::Level_10, 10);
    gamePlayController().OnLevelRescue();
    EXPECT_THAT(ScoreTaker::taken, ElementsAre("Rescue 40", "Rescue 40", "LevelTournament_10_Rescue 40"));
    // The one objective of the first offer is kept once and not added again by the repeats.
    EXPECT_EQ(controller().objList.size(), 1u);
    runFor(1);
    EXPECT_TRUE(GamePlay::instance);
}

TEST_F(HandOver, AWinInARunOfFiveIsSavedAndLeadsStraightToTheMap) {
    joinTournament(TournamentTypes::Level_5, 5);
    lives().setEnergy(3);
    gamePlayController().OnLevelCompleted({.levelNo = 1, .score = 900, .ratings = 2});
    // No result screen is given a score, since a win in such a run skips it.
    EXPECT_THAT(ScoreTaker::taken, testing::IsEmpty());
    // The win adds a life, from 3 to 4.
    EXPECT_EQ(lives().Energy(), 4);
    EXPECT_EQ(gameData().eventLevels.GetLevelData(1)->LevelScore, 900);
    EXPECT_EQ(gameData().eventLevels.GetLevelData(1)->LevelStar, 2);
    // Winning level 1 also creates the record of level 2, which becomes the current one.
    EXPECT_TRUE(gameData().eventLevels.GetLevelData(2));
    EXPECT_EQ(session().CurrentEventLevelNo, 2);
    runFor(1);
    EXPECT_FALSE(GamePlay::instance);
    EXPECT_TRUE(isShown("EpisodeScreen"));
}

// The status is text of the form count_level, so "4_120" is a streak of four that last grew at
// level 120.
TEST(TrophyStreak, GrowsWithNewLevelsOnlyAndEndsWithALoss) {
    struct Case {
        std::string before;
        int startedAsStreak;
        int won;
        std::string after;
    };
    trophyTimer().TrophyTime = 60;
    profile().LastUnlockedLevel = 121;
    // In order: a first win starts a streak at 1; a win on a level begun as part of a streak adds
    // one; the count stops at 5; a level not begun as part of a streak changes nothing, nor does a
    // replay of 110 when 121 is the last unlocked; and text that cannot be read goes on from one,
    // giving 2.
    for (const Case& row : std::vector<Case>{{"", 0, 121, "1_121"},
                                             {"4_120", 121, 121, "5_121"},
                                             {"5_120", 121, 121, "5_121"},
                                             {"4_120", 0, 121, "4_120"},
                                             {"4_100", 110, 110, "4_100"},
                                             {"garbled", 121, 121, "2_121"}}) {
        // An empty entry stands for a preference that does not exist, not for one that holds empty
        // text.
        row.before.empty() ? prefs::TrophyStatus.erase() : prefs::TrophyStatus.set(row.before);
        prefs::TrophyLevelStatus.set(row.startedAsStreak);
        SetTrophyLevelSatus(row.won);
        EXPECT_EQ(prefs::TrophyStatus.get(), row.after) << row.before;
    }

    TrophyTournamentManager::Instance().TrophyStatusCount = 2;
    // The last row has left "2_121" stored. Losing the old level 110 keeps it, while losing 122
    // erases it and records the loss.
    ResetTrophyLevelSatus(110);
    EXPECT_TRUE(prefs::TrophyStatus.exists());
    ResetTrophyLevelSatus(122);
    EXPECT_FALSE(prefs::TrophyStatus.exists());
    EXPECT_TRUE(TrophyTournamentManager::Instance().isLossTrophy);
}

TEST(ResultAnimations, EndOnTheResultAndStartAfreshNextTime) {
    // The first star is given a rotation of 20 so that a return to its own starting angle can be
    // told from a reset to 0.
    defineTemplate("Result", R"(<Object><s_StarAnimation/>
        <Text name="score"><s_ScoreAnimation/></Text>
        <Image name="img-star-1" active="false"/><Image name="star1" active="false" rotation="20"/>
        <Image name="img-star-2" active="false"/><Image name="star2" active="false"/>
        <Image name="img-star-3" active="false"/><Image name="star3" active="false"/></Object>)");
    Object& result = instantiate("Result");
    auto& stars = result.get<s_StarAnimation>();
    stars.start(stars.StartStarAnimation(2));
    result.get<s_ScoreAnimation>("score").Score = 12345;
    result.get<s_ScoreAnimation>("score").DoAnimation();
    runFor(1.5f);
    EXPECT_EQ(textOf("score"), "12,345");
    // The number may change size while it counts up, but must end at its normal scale.
    EXPECT_EQ(result.child("score").scale, Vec2(1));
    EXPECT_TRUE(isShown("star1") && isShown("star2"));
    EXPECT_FALSE(isShown("star3") || isShown("img-star-2"));

    // Hiding and showing again must restore the start, with the stars hidden and the rotation as
    // the template has it; otherwise the next result would open with old stars.
    result.hide();
    result.show();
    EXPECT_FALSE(isShown("star1"));
    EXPECT_EQ(result.child("star1").rotation, 20);
}

}  // namespace
}  // namespace puffmere
