/*
 * Tests the choice of a boss's attack, his rhythm over several moves and the clips he shows. Level
 * settings are put together as text and read by the board as it is built or opened; passMove then
 * counts his interval down, and the joker's current clip tells which state he is in. The same
 * tests run for the first and the second boss where their behaviour should agree.
 */
#include "board/hazards/boss.h"

#include "board/hazards/boss_attack.h"
#include "board/objectives/boss_health.h"
#include "board/outcome.h"
#include "engine/render/animator.h"
#include "engine/render/text.h"
#include "hazard_boards.h"
#include "level/level_document.h"

namespace puffmere {
namespace {

constexpr std::string_view quietBoard = "1 2 1 3 / 3 1 4 5 / 4 5 6 7";
// Jelly changes no piece. Licorice takes a balloon, so that no later attack lands on the same cell; the board keeps
// enough of each colour to have moves left.
constexpr int jelly = 17, licorice = 20;
constexpr std::string_view roomyBoard = "1 2 3 4 / 2 3 4 1 / 3 4 1 2 / 4 1 2 3";

// The seventh objective flag turns on the first boss; he attacks every second move and has 100
// health, so damage reads directly as percent.
std::string firstBossLaying(int attack) {
    return tag("Objectives", "False,False,False,False,False,False,True,False") + tag("bossAttackInterval", "2") +
           tag("bossHealth", "100") + tag("ColorForBossHit", "7") + always("bossSurprise", attack);
}

const std::string firstBoss = firstBossLaying(jelly);

// The dart lists run in parallel: attacks "1,2" with chances "0,100" leave the second as the one
// that can be drawn.
std::string secondBoss(std::string_view attacks, std::string_view chances, int attack = jelly) {
    return tag("Objectives", "False,False,False,False,False,False,False,True") + tag("boss2AttackInterval", "2") +
           tag("boss2Health", "100") + tag("ColorForBoss2Hit", "7") + tag("boss2AttackTNTCount", "4") +
           always("boss2Surprise", attack) + tag("objectToAttackDart", attacks) +
           tag("objectToAttackDartProb", chances);
}

const std::string& clip() { return boss().joker->get<Animator>().current(); }

// Health drops before the dart is thrown, and the 2.3 seconds let the throw play out before a test
// reads the clip or the bar.
void hit(int damage) {
    bossHealth().bossHealthCounter -= damage;
    bossHealth().checkForBossObjComplete();
    bossHealth().throwDart(instantiate("Creatures/ThrownDart", boss().object()), damage);
    runFor(2.3f);
}

TEST(BossAttack, PrefersDartsAndFallsBackWhereThereIsNoRoom) {
    struct Case {
        const char* board;
        std::string settings;
        std::vector<int> ids;
        // Empty where no cell can take the attack: an id is still chosen, but its target is null.
        std::optional<int> column;
    };
    // The third and fourth rows share their settings. Where a 93 has a plain neighbour, 104 lands
    // on it in column 2; where the one 93 has just a "1|" beside it, 103 is chosen instead.
    const Case cases[] = {
        {"93:43 93 1", firstBoss, {101, 102}, 1},
        {"93:43 1| 1", firstBoss, {17}, 2},
        {"93 1| 93 1", secondBoss("1,2", "0,100"), {104}, 2},
        {"93 1| 1", secondBoss("1,2", "0,100"), {103}, 0},
        {"93 1| 1", secondBoss("2", "100"), {17}, 2},
        {"93:43 1|", firstBoss, {17}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.board + c.settings);
        buildBoard(c.board, c.settings);
        const BossAttack attack = chooseAttack(level().boss).value();
        // The ids of a case differ from one another, so a count of one means that the chosen id is
        // among them.
        EXPECT_EQ(std::ranges::count(c.ids, static_cast<int>(attack.caseId)), 1);
        EXPECT_EQ(attack.target, c.column ? cellAt(0, *c.column) : nullptr);
    }
}

TEST(Boss, ChargesAttacksAndMissesHisTurnWhenStunned) {
    for (const std::string& settings : {firstBossLaying(licorice), secondBoss("1,2", "0,100", licorice)}) {
        SCOPED_TRACE(settings);
        openBoard(roomyBoard, settings);
        EXPECT_TRUE(boss().joker->isReady());
        passMove();
        runFor(3);
        EXPECT_EQ(clip(), "Joker_Power_Generate_Loop");
        passMove();
        EXPECT_EQ(countOf(PieceKind::Licorice), 1);

        runFor(3);
        // The hit costs him a turn: the next two moves pass without the attack that was due, and
        // it takes two more before the second licorice comes. The bar reads 100 - 7 = 93.
        hit(7);
        passMove();
        runFor(2);
        EXPECT_EQ(clip(), "Joker_Dizziness_Loop");
        EXPECT_EQ(boss().joker->get<Text>("healthBarCanvas/healthText").text(), "93%");
        passMove();
        EXPECT_EQ(countOf(PieceKind::Licorice), 1);

        passMove();
        passMove();
        EXPECT_EQ(countOf(PieceKind::Licorice), 2);
        EXPECT_FALSE(outcome().decided());
    }
}

TEST(Boss, FeelsHitsAgainAfterAThrowThatWasCutShort) {
    openBoard(quietBoard, firstBoss);
    boss().joker->jokerPowerThrow(false);
    // A hit during the throw leaves the throw's clip running. The stun cuts the throw short, and
    // must also end this deafness to hits, or the last check would still find an old clip.
    boss().joker->jokerHit(true);
    EXPECT_EQ(clip(), "Joker_Power_Throw_Final");
    boss().joker->jokerStunned(true);
    boss().joker->jokerHit(true);
    EXPECT_EQ(clip(), "Joker_Hit_By_Dart_Final");
}

TEST(Boss, DancesUntilARescueAndFallsBeforeTheFinale) {
    for (const std::string& settings : {firstBoss, secondBoss("1,2", "0,100")}) {
        SCOPED_TRACE(settings);
        openBoard(quietBoard, settings);
        boss().joker->gloat();
        runFor(5);
        EXPECT_EQ(clip(), "Joker_Dance_Loop");
        // What resetJoker does hangs on his health: with some left he goes back to flying, and
        // with none, as further down, he leaves the board.
        boss().resetJoker();
        runFor(2);
        EXPECT_EQ(clip(), "Joker_Idle_Flying_New");

        // Beaten by the last move's cascade when the level was already lost, he must still make way for the finale.
        boss().joker->gloat();
        hit(100);
        boss().resetJoker();
        runFor(5);
        EXPECT_FALSE(boss().joker);
    }
}

TEST(Boss, TheBarNeverSaysZeroWhileHeLives) {
    // Both ends are guarded: 0.004 shows as 1 and not 0, and 0.999 as 99 and not 100.
    for (const auto& [share, percent] : {std::pair{0.004f, 1}, {0.f, 0}, {0.999f, 99}, {0.53f, 53}, {1.f, 100}})
        EXPECT_EQ(healthPercent(share), percent);
}

}  // namespace
}  // namespace puffmere
