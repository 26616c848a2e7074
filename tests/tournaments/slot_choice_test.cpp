/*
 * Checks how a tournament slot is picked from a table of level bands, with fixed pickers in place
 * of chance so that results are exact. Slots are written as band and slot, so "3_7" is slot 7 of
 * band 3. GetNewLevelSlotId reads the stored history and answers with a key and value, which the
 * caller must store for the rotation to move on. The history decides the path: a first-time slot,
 * an unfinished one, the band's slots in turn, then repeats with shuffled levels. The last test
 * runs the shuffle by itself.
 */
#include "tournaments/slot_choice.h"

namespace puffmere {
namespace {

using testing::ElementsAre;
using testing::Pair;

LevelSlotsDetails slot(int id, TournamentTypes kind, std::vector<LevelDifficultiesData> difficulties = {}) {
    return {.slotId = id, .tournamentType = kind, .lstLevelDifficulties = std::move(difficulties)};
}

// Progress 150 falls in band 3, whose Level_5 slots are 4, 7 and 9. Slot 2 sits between them to
// show that the other kind is skipped.
const std::vector<TournamentLevelSlots> table{
    {1, 1, 100, {slot(1, TournamentTypes::Level_5), slot(1, TournamentTypes::Level_10)}},
    {3,
     101,
     200,
     {slot(4, TournamentTypes::Level_5), slot(7, TournamentTypes::Level_5), slot(2, TournamentTypes::Level_10),
      slot(9, TournamentTypes::Level_5)}},
};

// Pickers get a half-open range, so the highest valid pick is to - 1. Picking the first candidate
// each time leaves a list in its order.
int first(int from, int) { return from; }
int last(int, int to) { return to - 1; }

TEST(LevelSlotChoice, APlayersFirstTournamentOfAKindIsTheFirstSlotWhateverTheBand) {
    const auto choice = GetNewLevelSlotId(table, TournamentTypes::Level_10, 150, 4335, {}, first);
    ASSERT_TRUE(choice);
    EXPECT_EQ(choice->slot, "1_1");
    EXPECT_TRUE(choice->firstTime);
    EXPECT_EQ(choice->rotationKey, "Slot_Level_10_1");
    EXPECT_EQ(choice->rotationValue, "1_1");
    EXPECT_TRUE(choice->RandomlevelDetails.empty());
}

TEST(LevelSlotChoice, TheBandsSlotsComeInTurnThenAgainInARandomOrder) {
    SlotHistory stored{{"firstTimeUser_Level_5", "1"}};
    // Writes the answer back into the history; without this each call would choose the same slot
    // again.
    const auto next = [&] {
        auto choice = GetNewLevelSlotId(table, TournamentTypes::Level_5, 150, 4335, stored, first);
        stored[choice->rotationKey] = choice->rotationValue;
        return *choice;
    };
    EXPECT_EQ(next().slot, "3_4");
    EXPECT_EQ(next().slot, "3_7");
    EXPECT_EQ(stored["Slot_Level_5_3"], "3_4:3_7");
    EXPECT_EQ(next().slot, "3_9");

    // All three slots are now in the Slot_ list, so a second list under usedSlots_ begins. It
    // excludes 3_4 from the following pick, which is why 3_7 comes next.
    const SlotChoice again = next();
    EXPECT_EQ(again.slot, "3_4");
    EXPECT_EQ(again.rotationKey, "usedSlots_Level_5_3");
    EXPECT_EQ(again.randomLevelsText, "1_1 : 2_2 : 3_3 : 4_4 : 5_5");
    EXPECT_EQ(next().slot, "3_7");
    EXPECT_EQ(stored["usedSlots_Level_5_3"], "3_4:3_7");
}

TEST(LevelSlotChoice, AnUnfinishedSlotIsOfferedAgainAndNothingIsStored) {
    // With no rotation stored the turn would fall to 3_4, so getting 3_7 proves that the
    // unfinished slot wins.
    SlotHistory stored{{"firstTimeUser_Level_5", "1"}, {"lastplayed_Level_5", "3_7"}};
    auto choice = GetNewLevelSlotId(table, TournamentTypes::Level_5, 150, 4335, stored, first);
    EXPECT_TRUE(choice->replay);
    EXPECT_EQ(choice->slot, "3_7");
    EXPECT_EQ(choice->rotationKey, "");

    // Band 0 is not in the table, so this value leads to a new choice.
    stored["lastplayed_Level_5"] = "0_7";
    EXPECT_FALSE(GetNewLevelSlotId(table, TournamentTypes::Level_5, 150, 4335, stored, first)->replay);

    // A slot that the table does not hold, as another version or device may have stored it, is chosen anew.
    for (const char* stale : {"3_5", "2_7", "3_2", "3_", "3"}) {
        stored["lastplayed_Level_5"] = stale;
        const auto anew = GetNewLevelSlotId(table, TournamentTypes::Level_5, 150, 4335, stored, first);
        EXPECT_FALSE(anew->replay) << stale;
        EXPECT_EQ(anew->slot, "3_4") << stale;
    }
}

TEST(LevelSlotChoice, AHeldSlotThatTheTableLacksGivesWayToTheFirstOfItsKindInItsBand) {
    const struct {
        TournamentTypes kind;
        const char* held;
        const char* plays;
    } cases[] = {
        {TournamentTypes::Level_5, "3_7", "3_7"},   // the table's own
        {TournamentTypes::Level_5, "3_5", "3_4"},   // no such slot in its band
        {TournamentTypes::Level_10, "3_9", "3_2"},  // a slot of the other kind
        {TournamentTypes::Level_5, "2_3", "3_4"},   // no such band: the band of the player's progress
        {TournamentTypes::Level_10, "x", "3_2"},
    };
    for (const auto& each : cases)
        EXPECT_EQ(slotToPlay(table, each.kind, each.held, 150, 4335), each.plays) << each.held;
}

TEST(LevelSlotChoice, ABandWithOneSlotAlwaysShufflesAndTheTopBandServesEveryoneBeyond) {
    // Progress 4000 lies past the last band's 200, so band 3 serves it. Its only Level_10 slot is
    // already used, which leads straight to the shuffle.
    const SlotHistory stored{{"firstTimeUser_Level_10", "1"}, {"Slot_Level_10_3", "3_2"}};
    const auto choice = GetNewLevelSlotId(table, TournamentTypes::Level_10, 4000, 4335, stored, last);
    EXPECT_EQ(choice->slot, "3_2");
    EXPECT_EQ(choice->RandomlevelDetails.size(), 10u);
}

TEST(LevelSlotChoice, TheRandomOrderIsStoredAndStartsWithAnEasyLevel) {
    // Levels 2 and 4 are easy. The stray space and the "x" in the hard list must not upset the
    // reading of the numbers.
    const std::vector<TournamentLevelSlots> easy{
        {1,
         1,
         100,
         {slot(1, TournamentTypes::Level_5,
               {{"2,4", LevelDifficulty::EasyMedium}, {"1, 3,x", LevelDifficulty::Hard}})}}};
    const SlotHistory stored{{"firstTimeUser_Level_5", "1"}, {"Slot_Level_5_1", "1_1"}};

    // A shuffle that starts with a hard level gets an easy one swapped to the front.
    auto choice = GetNewLevelSlotId(easy, TournamentTypes::Level_5, 10, 4335, stored, first);
    // The untouched order 1, 2, 3, 4, 5 starts with hard level 1, which trades places with easy
    // level 2.
    EXPECT_THAT(choice->RandomlevelDetails, ElementsAre(Pair(1, 2), Pair(2, 1), Pair(3, 3), Pair(4, 4), Pair(5, 5)));

    // One that starts easy is kept.
    choice = GetNewLevelSlotId(easy, TournamentTypes::Level_5, 10, 4335, stored, last);
    EXPECT_EQ(choice->randomLevelsText, "1_2 : 2_3 : 3_4 : 4_5 : 5_1");
}

TEST(LevelSlotChoice, OtherKindsAndBadTablesChooseNothingNew) {
    EXPECT_EQ(GetNewLevelSlotId(table, TournamentTypes::TrophyTournament, 150, 4335, {}, first)->slot, "1_1");
    EXPECT_FALSE(GetNewLevelSlotId({}, TournamentTypes::Level_5, 150, 4335, {}, first));
    // The band covers the player's progress but has no Level_5 slot, and the first-time mark rules
    // out the opening slot.
    const std::vector<TournamentLevelSlots> noSlot{{1, 1, 4335, {slot(1, TournamentTypes::Level_10)}}};
    EXPECT_FALSE(
        GetNewLevelSlotId(noSlot, TournamentTypes::Level_5, 150, 4335, {{"firstTimeUser_Level_5", "1"}}, first));
}

TEST(LevelSlotChoice, TheShuffleReachesEveryOrder) {
    std::set<std::vector<int>> orders;
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 2; ++b) {
            // Draws are taken from the back, so b serves the range of two and a the range of
            // three.
            std::vector<int> list{1, 2, 3};
            std::vector<int> draws{a, b};
            ShuffleGenericList(list, [&](int from, int to) {
                // A range of one has a single answer and must not use up a draw, as there are only
                // two.
                if (to - from == 1) return from;
                const int pick = from + draws.back() % (to - from);
                draws.pop_back();
                return pick;
            });
            orders.insert(list);
        }
    // Three times two draws give six combinations for six possible orders, so no two combinations
    // may end in the same order.
    EXPECT_EQ(orders.size(), 6u);

    // Any list, shuffled where it is.
    std::vector<std::string> names{"a", "b"};
    std::vector<std::string>& shuffled = ShuffleGenericList(names, [](int, int to) { return to - 1; });
    EXPECT_EQ(&shuffled, &names);
    EXPECT_THAT(names, ElementsAre("b", "a"));
}

}  // namespace
}  // namespace puffmere
