// The level tournaments' documents as they ship: one for every level of every slot of every band, and for its repeat,
// each a byte-for-byte copy of a campaign level that the bot has been measured to win, from the band's own range.
#include <fmt/format.h>

#include <map>

#include "engine/core/paths.h"
#include "engine/storage/safe_file.h"
#include "levels/campaign.h"
#include "support/game.h"
#include "support/test.h"
#include "tournaments/slot_table.h"

namespace puffmere::levels {
namespace {

TEST(EventLevels, EverySlotOfEveryBandHasMeasuredDocumentsForEachLevelAndItsRepeat) {
    const Campaign campaign(LEVEL_SOURCES);
    const std::vector<TournamentLevelSlots> bands =
        parseSlotTable(*engine::readFile(engine::contentFolder() / "data/TournamentSlots.xml"));
    ASSERT_FALSE(bands.empty());
    const std::filesystem::path pack = engine::contentFolder() / "packs/levels";

    std::set<std::string> made;
    for (const EventLevel& event : campaign.eventLevelsOf()) {
        made.insert(event.fileName);
        const Row& source = campaign.row(event.source);
        EXPECT_TRUE(source.attempts > 0 && source.winningSeed != 0) << event.fileName << " from an unmeasured level";
        const std::optional<std::string> document = engine::readFile(pack / event.fileName);
        ASSERT_TRUE(document) << event.fileName;
        EXPECT_EQ(*document, engine::readFile(pack / event.source.fileName())) << event.fileName;
        const size_t objectives = document->find("<Objectives>");
        ASSERT_NE(objectives, std::string::npos) << event.fileName;
        const std::string flags = document->substr(objectives, document->find('<', objectives + 1) - objectives);
        EXPECT_GE(std::ranges::count(flags, ','), 2) << event.fileName << " has fewer than three objective flags";
    }

    bool firstSlots[2] = {false, false};
    for (const TournamentLevelSlots& band : bands) {
        for (const LevelSlotsDetails& slot : band.lstSlotDetails) {
            const int levels = slot.tournamentType == TournamentTypes::Level_5 ? 5 : 10;
            if (band.seqId == 1 && slot.slotId == 1) firstSlots[levels == 5 ? 0 : 1] = true;
            for (int level = 1; level <= levels; ++level)
                for (const char* repeat : {"", "-upper"}) {
                    const std::string name =
                        fmt::format("Level-{}_{}-p{}-s{}{}.xml", level, levels, slot.slotId, band.seqId, repeat);
                    EXPECT_TRUE(made.contains(name)) << name;
                }
        }
    }
    EXPECT_TRUE(firstSlots[0] && firstSlots[1]) << "a player's first run of each kind plays band 1, slot 1";
}

// A slot that the table does not hold, stored by another version of the game or brought from another device, is not
// played again: the run takes a slot of the table, whose documents ship, and its first level plays.
TEST(EventLevels, AStoredSlotThatTheTableLacksGivesWayToOneThatShips) {
    bootGame();
    drive("pref lastplayed_Level_10 string 2_3\nprogress 400\ntutorials off\ntournament level 10");
    const std::string slot = drive("tournament state")["slot"];
    EXPECT_NE(slot, "2_3");
    EXPECT_TRUE(driver::run("level 1")["ok"]) << slot;
}

// The same for a running tournament whose held details name such a slot: restored at the next launch, it plays the
// first slot of its kind in the same band, with its progress and its time as they were.
TEST(EventLevels, ARestoredRunOnASlotThatTheTableLacksPlaysOneThatShips) {
    const std::filesystem::path data = engine::dataFolder() / "device";
    const std::string cloud = "--cloud-dir " + (engine::dataFolder() / "cloud").string();
    const std::vector<Json> first =
        driveProgram(data, "progress 400\ntutorials off\ntournament level 10\npref LevelTournamentDetails", cloud);
    std::string held = first.back()["value"];
    const size_t slot = held.find(":1_1:");
    ASSERT_NE(slot, std::string::npos) << held;
    held.replace(slot, 5, ":2_3:");
    const std::vector<Json> restored = driveProgram(
        data,
        fmt::format("pref LevelTournamentDetails string {}\nwait 5\ntournament state\ntournament track\nlevel 1", held),
        cloud);
    ASSERT_EQ(restored.size(), 5u);
    EXPECT_EQ(restored[2]["state"], "running");
    EXPECT_EQ(restored[2]["slot"], "2_1");
    EXPECT_TRUE(restored[4]["ok"]) << restored[4].dump();
}

// Played as a player meets them, on the tournament's own track after its booster screen: the first run of a kind is
// won by the bot level by level, each from the winning seed of the campaign level that it copies.
void winFirstRun(int levels) {
    const Campaign campaign(LEVEL_SOURCES);
    std::map<std::string, std::uint64_t> seeds;
    for (const EventLevel& event : campaign.eventLevelsOf())
        seeds[event.fileName] = campaign.row(event.source).winningSeed;
    bootGame();
    drive(fmt::format("progress 40\ntutorials off\ntournament level {}", levels));
    for (int level = 1; level <= levels; ++level) {
        const std::string name = fmt::format("Level-{}_{}-p1-s1.xml", level, levels);
        SCOPED_TRACE(fmt::format("{} from seed {}", name, seeds.at(name)));
        drive(fmt::format("close\nseed {}\nlevel {}\nsettle\nautoplay\nsettle", seeds.at(name), level));
        ASSERT_EQ(drive("board")["outcome"], "won") << name;
        if (level == levels) break;
        EXPECT_EQ(drive("tournament state")["progress"], level + 1) << name;
        // A run of ten shows each win on a result screen of its own, whose next button leads on.
        if (levels == 10) drive("wait 3\ntap btn-next\nwait 1");
    }
    // The last win goes straight to the run's completion, past the result screen of a single win.
    EXPECT_TRUE(runUntil([levels] { return isShown(fmt::format("LevelTournament_{}_Complete", levels)); }, 15));
    EXPECT_FALSE(isShown("LevelTournament_10_LevelComplete"));
}

TEST(EventLevels, TheFirstRunOfFiveIsWonOnTheTournamentsOwnTrack) { winFirstRun(5); }
TEST(EventLevels, TheFirstRunOfTenIsWonOnTheTournamentsOwnTrack) { winFirstRun(10); }

}  // namespace
}  // namespace puffmere::levels
