// The campaign as it ships: what its documents hold, in which order, and that the bot gets through them.
#include "levels/campaign.h"

#include <fmt/ranges.h>

#include <cstdlib>
#include <map>
#include <set>
#include <sstream>

#include "board/flow/hud.h"
#include "campaign/run_jobs.h"
#include "core/constants.h"
#include "engine/storage/safe_file.h"
#include "level/level_document.h"
#include "level/level_pack.h"
#include "level/level_parser.h"
#include "level/objective_targets.h"
#include "levels/mechanics.h"
#include "levels/plan.h"
#include "save/game_data_manager.h"
#include "support/test.h"

namespace puffmere::levels {
namespace {

using Names = std::set<std::string_view>;

const Campaign& campaign() {
    // Built on the first call and then shared, so the tests read the sources once and none of them
    // can change what the next one sees.
    static const Campaign sources(LEVEL_SOURCES);
    return sources;
}

LevelDocument shipped(LevelId id) { return parseLevel(LoadNormalLevel("Level-" + id.name()).value(), id.fileName()); }

// Kind and variant are looked up apart, so one piece can add two names, and a piece in neither
// table adds none. Key and Lock share the name "locks", so whichever comes first counts as the
// debut. The names are views of string literals, which outlive the sets and maps that hold them.
void addMechanicOf(const PieceSpec& piece, Names& names) {
    using enum PieceKind;
    static const std::map<PieceKind, std::string_view> byKind{{Gift, "gifts"},
                                                              {ColourBlast, "lanterns"},
                                                              {DiscoBall, "disco"},
                                                              {Ingredient, "fish"},
                                                              {Licorice, "shells"},
                                                              {Lock, "locks"},
                                                              {ExtraMoves, "extramoves"},
                                                              {ExtraTime, "clock"},
                                                              {Teddy, "teddies"},
                                                              {Rainbow, "rainbows"},
                                                              {TimerBomb, "bombs"},
                                                              {Frog, "frogs"},
                                                              {Rocket, "rockets"},
                                                              {ObjB, "wobblers"},
                                                              {Star, "stars"},
                                                              {CounterObject, "dynamite"},
                                                              {CandyBag, "bags"},
                                                              {NettedButterfly, "nets"},
                                                              {BubbleFish, "puffers"},
                                                              {Robot, "robots"},
                                                              {Mystery, "spinners"},
                                                              {ColourGenerator, "sprays"},
                                                              {PowerCharger, "chargers"},
                                                              {PowerBreaker, "crystals"},
                                                              {Mine, "mines"},
                                                              {Jumper, "beetles"},
                                                              {BeeInJar, "bees"},
                                                              {DoubleCounterBox, "planes"},
                                                              {ShellGenerator, "clams"},
                                                              {Locker, "cakes"},
                                                              {BalloonEater, "eaters"},
                                                              {Rock, "rocks"},
                                                              {Key, "locks"}};
    static const std::map<PieceVariant, std::string_view> byVariant{{PieceVariant::Positive, "angels"},
                                                                    {PieceVariant::Negative, "devils"},
                                                                    {PieceVariant::Spider, "spiders"},
                                                                    {PieceVariant::PlusCell, "pluses"}};
    if (byKind.contains(piece.kind)) names.insert(byKind.at(piece.kind));
    if (byVariant.contains(piece.variant)) names.insert(byVariant.at(piece.variant));
}

void addMechanicOf(Cover cover, Names& names) {
    static const std::map<Cover, std::string_view> byCover{{Cover::Stone, "stone"},     {Cover::Wire, "wire"},
                                                           {Cover::Layered, "bunches"}, {Cover::Cloud, "clouds"},
                                                           {Cover::Jam, "jam"},         {Cover::JamSource, "jam"}};
    if (byCover.contains(cover)) names.insert(byCover.at(cover));
}

template <class Surprise>
void addMechanicsOf(const WeightedList<Surprise>& surprises, Names& names) {
    for (const auto& entry : surprises.entries) {
        if (const auto piece = pieceOf(entry.id)) addMechanicOf(*piece, names);
        // Only negative surprises can be cells. The test is made at compile time, so cellCodeOf
        // need not accept the other surprise types.
        if constexpr (std::is_same_v<Surprise, NegativeSurprise>) {
            if (const auto code = cellCodeOf(entry.id)) addMechanicOf(layersOf(*code).cover, names);
        }
    }
}

// Read from the document and not from its recipe, so that hand-made levels are held to the same order.
Names mechanicsIn(const LevelDocument& level) {
    Names names;
    for (const CellSetup& cell : level.board.cells) {
        addMechanicOf(cell.layers().cover, names);
        addMechanicOf(pieceOf(cell.piece), names);
    }
    for (const FromTopEntry& entry : level.fromTop.entries) addMechanicOf(pieceOf(entry.id), names);
    const SurpriseSettings& surprises = level.surprises;
    for (const auto* good : {&surprises.posBugSurprise, &surprises.posMysterySurprise}) addMechanicsOf(*good, names);
    for (const auto* bad : {&surprises.negBugSurprise, &surprises.negMysterySurprise, &surprises.counterSurprise,
                            &level.boss.bossSurprise})
        addMechanicsOf(*bad, names);
    // These are read from settings of the level, not from its cells. Some names, such as "clock",
    // "spiders" and "robots", can also come from a piece above; the set merges them.
    for (const auto& [name, isThere] : std::initializer_list<std::pair<std::string_view, bool>>{
             {"jelly", level.goals.totalJelly > 0},
             {"birds", !level.cages.birds.empty()},
             {"rings", !level.cages.rings.empty()},
             {"clown", level.boss.mode == BossMode::First},
             {"jester", level.boss.mode == BossMode::Second},
             {"clock", level.general.mode == LevelMode::Time},
             {"conveyors", !level.conveyors.lines.empty()},
             {"party", level.party.onFireCondition != OnFireCondition::Never},
             {"sucker", level.creatures.suckingObjectInterval > 0},
             {"spiders", level.creatures.topSpider.count > 0},
             {"robots", level.creatures.isMovingObjectLevel},
             {"teleports", !level.board.teleports.empty()},
             {"walls", !level.board.walls.empty()},
             {"oasis", !level.board.positiveAreas.empty()},
             {"gummies", !level.board.gummies.empty()}}) {
        if (isThere) names.insert(name);
    }
    return names;
}

// Without the colours, in which the same layout would still be the same.
std::string layoutOf(const LevelDocument& level) {
    // Walls, teleports and conveyors enter only by their number, so moving a wall alone does not
    // make a fresh layout. Rows are not written, since the columns and the count of cells already
    // give them.
    std::string layout = fmt::format("{} {} {} {}", level.board.columns, level.board.walls.size(),
                                     level.board.teleports.size(), level.conveyors.lines.size());
    for (const CellSetup& cell : level.board.cells)
        layout += fmt::format(" {}:{}", number(cell.code), number(pieceOf(cell.piece).kind));
    return layout;
}

TEST(Campaign, EveryLevelIsSoundAndEveryCodeIsUsed) {
    std::set<int> cellCodes{number(CellCode::Web), number(CellCode::Web2)}, pieceCodes{89};  // no level can use these
    ObjectiveFlags objectives;
    std::map<Edition, int> editions;
    for (const Row& row : campaign().table()) {
        SCOPED_TRACE(row.id.name());
        const LevelDocument level = shipped(row.id);
        ++editions[row.id.edition];
        EXPECT_LE(std::max(level.board.rows, level.board.columns), 9);
        EXPECT_TRUE(level.goals.objectives.any());
        // The markers must stand in rising order as well as apart: shares of 0.5, 0.6 and 0.9 pass
        // with a smallest gap of 0.1, while 0.5 and 0.57 are too close, and a falling pair gives a
        // negative gap.
        const auto [first, second, third] = starMarkerShares(level.general.starTarget);
        EXPECT_GT(std::min(second - first, third - second), 0.08f) << "two stars overlap on the bar";
        EXPECT_LE(level.goals.orders.size(), objectiveSlotCount);
        for (const OrderSetup& order : level.goals.orders) EXPECT_GT(order.count, 0);
        for (const CellSetup& cell : level.board.cells) {
            if (cell.occupant == CellOccupant::None) cellCodes.insert(number(cell.code));
            pieceCodes.insert(static_cast<int>(cell.piece));
        }
        // Flags are joined over the whole campaign, so in the end each objective must have been
        // asked for by at least one level.
        for (size_t kind = 0; kind < objectiveCount; ++kind)
            objectives.flags[kind] |= level.goals.objectives.flags[kind];
    }
    EXPECT_EQ(editions[Edition::Regular], Constants::InGameLevels);
    EXPECT_EQ(editions[Edition::Theme1], Constants::TotalLevelsInSpecialEpisode);
    for (int code = 0; code < cellCodeLimit; ++code) EXPECT_TRUE(cellCodes.contains(code)) << "cell code " << code;
    for (int code = 0; code <= 142; ++code) EXPECT_TRUE(pieceCodes.contains(code)) << "piece code " << code;
    EXPECT_THAT(objectives.flags, testing::Each(true));
}

TEST(Campaign, MechanicsComeWhenTaughtAndKeepReturningInFreshLayouts) {
    constexpr int longestAbsence = 500;
    std::map<std::string_view, int> lastSeen;
    std::map<std::string, int> lastLayout;
    for (int number = 1; number <= levelCount; ++number) {
        SCOPED_TRACE(fmt::format("level {}", number));
        const LevelDocument level = shipped({Edition::Regular, number});
        for (const std::string_view name : mechanicsIn(level)) {
            // Checked at first sight only, which catches a mechanic that comes too early as well
            // as one that comes too late. One that never appears is not noticed here.
            if (!lastSeen.contains(name)) EXPECT_EQ(number, mechanic(name).debut) << name;
            lastSeen[name] = number;
        }
        for (auto& [name, last] : lastSeen) {
            // Something last seen on level 100 is reported on level 601, the first with a gap
            // above 500. The exchange prints 100 and restarts the count at 601, so a long absence
            // gives one failure for each 501 levels and not one for each level.
            if (number - last > longestAbsence)
                ADD_FAILURE() << name << " was last seen on " << std::exchange(last, number);
        }
        // A new layout gets a 0 from operator[], which ends the check, as levels count from 1 and
        // 0 can mean nothing else. Otherwise the distance is to the latest use of the layout, not
        // to its first.
        if (const int last = std::exchange(lastLayout[layoutOf(level)], number))
            EXPECT_GT(number - last, repeatDistance);
    }
}

TEST(Campaign, TheStarTableAgreesWithTheDocuments) {
    for (const int number : {1, 30, 31, levelCount}) {
        // One point below the third star must give 2 stars and one point above it 3, so a table
        // that is off from the document by several points fails in either direction. The score
        // exactly on the mark is left open.
        const int third = shipped({Edition::Regular, number}).general.starTarget[2];
        EXPECT_EQ(gameData().stars.CalculateRatings(number, third - 1), 2) << number;
        EXPECT_EQ(gameData().stars.CalculateRatings(number, third + 1), 3) << number;
    }
}

TEST(Campaign, EveryLevelHasBeenMeasuredAsItStands) {
    for (const Row& row : campaign().table()) {
        SCOPED_TRACE("build/release/bin/puffmere-campaign calibrate --again " + row.id.name());
        const bool isInFirstEpisode = row.id.edition == Edition::Regular && row.id.number <= levelsInEpisode;
        EXPECT_GE(row.attempts, 10);
        EXPECT_GE(row.winPercent, isInFirstEpisode ? 80 : 20);
        EXPECT_NE(row.winningSeed, 0u);
        // A hand-made document carries its own allowance next to the one in the table, and the two
        // must not drift apart.
        if (campaign().isHandMade(row.id))
            EXPECT_EQ(termsOf(campaign().documentOf(row)).allowance, row.terms.allowance);
    }
}

// For each mechanic the last level whose recipe has it, and one level of every other edition.
std::vector<LevelId> spread() {
    // Later levels overwrite earlier ones under the same key, so the table's order decides which
    // is last. Other editions use their number as the key, whose digits keep them apart from the
    // mechanics' names.
    std::map<std::string, LevelId> chosen;
    for (const Row& row : campaign().table()) {
        if (row.id.edition != Edition::Regular) {
            chosen[std::to_string(static_cast<int>(row.id.edition))] = row.id;
        } else if (!campaign().isHandMade(row.id)) {
            for (const Mechanic* part : parseRecipe(row.design.recipe)) chosen[std::string(part->name)] = row.id;
        }
    }
    // A level can be chosen for several mechanics; the set keeps it once. It also sorts the
    // levels, so every share of the replays sees the same order and the shares fit together
    // without gaps.
    std::set<LevelId> levels;
    for (const auto& [reason, id] : chosen) levels.insert(id);
    return {levels.begin(), levels.end()};
}

TEST(Campaign, TheSpreadMeetsEveryMechanic) {
    // Only the recipes of regular levels count, so a mechanic found just in hand-made levels fails
    // here instead of going unplayed in the replays.
    std::set<std::string_view> met;
    for (const LevelId id : spread()) {
        if (id.edition == Edition::Regular) {
            for (const Mechanic* part : parseRecipe(campaign().row(id).design.recipe)) met.insert(part->name);
        }
    }
    for (const Mechanic& each : mechanics()) EXPECT_TRUE(met.contains(each.name)) << each.name;
}

// For each level of the spread, its winning seed and what the score and the board were at the end of each move:
// a change that alters any game on the way shows here, at the move where it does, even if the level is still won.
struct Traced {
    // Tells which game the trace belongs to; a trace is compared only when the seed played is the
    // same.
    std::uint64_t seed = 0;
    std::vector<std::string> trace;
};
using Traces = std::map<std::string, Traced>;

constexpr std::string_view recordSwitch = "PUFFMERE_RECORD_TRACES";
constexpr std::string_view recordAdvice =
    "After a change that alters games on purpose, or new seeds, record the traces again with\n"
    "    PUFFMERE_RECORD_TRACES=1 build/release/bin/puffmere-tests --gtest_filter='Campaign/Spread.*'";

Traces readTraces() {
    Traces traces;
    // A missing file reads as empty, so there are no traces, and outside recording each replay
    // then complains that none is recorded.
    std::istringstream lines(readFile(REPLAY_TRACES).value_or(""));
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line.starts_with('#')) continue;
        std::istringstream words(line);
        std::string name;
        Traced traced;
        // A line is a name, a seed and one word for each move, so an entry must not hold a space.
        // A later line for the same name replaces the earlier.
        words >> name >> traced.seed;
        for (std::string entry; words >> entry;) traced.trace.push_back(entry);
        traces[name] = std::move(traced);
    }
    return traces;
}

void writeTraces(const Traces& traces) {
    // The file is written whole, in the map's order of names, so recording the same games again
    // gives the same text.
    std::string text =
        "# The replays' traces: a level, its seed, and the score and board fingerprint after each move.\n";
    for (const auto& [name, traced] : traces)
        text += fmt::format("{} {} {}\n", name, traced.seed, fmt::join(traced.trace, " "));
    ASSERT_TRUE(replaceFile(REPLAY_TRACES, text));
}

std::string divergence(const std::vector<std::string>& played, const Traced* recorded, std::uint64_t seed) {
    if (!recorded || recorded->seed != seed) return fmt::format("no trace is recorded for seed {}", seed);
    const std::vector<std::string>& expected = recorded->trace;
    // Runs to the longer of the two, so a game that ends early or late also differs: with two
    // moves played and three recorded, the answer is "after move 3", with "nothing" read. An empty
    // string means that the games agree.
    for (std::size_t move = 0; move < std::max(played.size(), expected.size()); ++move) {
        const std::string now = move < played.size() ? played[move] : "nothing";
        const std::string then = move < expected.size() ? expected[move] : "nothing";
        if (now != then)
            return fmt::format("after move {} the score and board read {}, recorded as {}", move + 1, now, then);
    }
    return {};
}

// Plays the recorded seed, which must win, the same game as when its trace was recorded.
class TracedReplay : public Job {
public:
    TracedReplay(const Campaign& campaign, const Row& row, const Traced* recorded, bool records)
        : Job(campaign, row), recorded_(recorded), records_(records) {
        // A row without a winning seed has 0 there, so seed 1 is played in its place and the job
        // still has a game to judge.
        playNext(std::max<std::uint64_t>(row.winningSeed, 1));
    }

    std::vector<std::string> played;
    std::uint64_t seed() const { return seed_; }

private:
    void judge(const bot::Verdict& verdict) override {
        // Kept before the judgement, so that the trace can be read after the job has ended,
        // whatever the verdict.
        played = verdict.trace;
        if (!verdict.won || !verdict.startedAtRest)
            return finish(verdict.won ? "it does not start at rest" : "the recorded seed loses");
        // Recording leaves out the comparison, which new traces would fail, but still asks for a
        // win from rest.
        finish(records_ ? "" : divergence(played, recorded_, seed_));
    }

    // Points into the test's map of traces and may be null. The map must outlive the job and keep
    // this entry in place while it runs.
    const Traced* recorded_;
    bool records_;
};

// Each share is a test of its own, so that they run side by side.
constexpr size_t shares = 4;
using Spread = testing::TestWithParam<size_t>;

TEST_P(Spread, IsWonFromTheRecordedSeedsMoveForMoveAsRecorded) {
    const std::vector<LevelId> all = spread();
    std::vector<LevelId> levels;
    // With 4 shares and 10 levels, share 1 takes the levels at 1, 5 and 9. The step must equal the
    // number of shares, or levels would be played twice or not at all.
    for (size_t index = GetParam(); index < all.size(); index += shares) levels.push_back(all[index]);
    // Only the presence of the variable counts, so a value of 0 records as well. getenv needs a
    // terminated string, which data() gives here because the view covers a whole literal.
    const bool records = std::getenv(recordSwitch.data()) != nullptr;
    Traces traces = readTraces();

    const auto start = [&](LevelId id) -> std::unique_ptr<Job> {
        const auto found = traces.find(id.name());
        return std::make_unique<TracedReplay>(campaign(), campaign().row(id),
                                              found == traces.end() ? nullptr : &found->second, records);
    };
    Traces played;
    const auto ended = [&](const Job& job) {
        EXPECT_EQ(job.failure, "") << "After a change of the rules or the bot, find new seeds with\n"
                                      "    build/release/bin/puffmere-campaign reseed\n"
                                   << recordAdvice;
        const auto& replay = dynamic_cast<const TracedReplay&>(job);
        played[job.row.id.name()] = {replay.seed(), replay.played};
    };
    runJobs(levels, 1, {start, ended});
    if (!records) return;
    // Only the levels of this share are replaced; the other traces go back as they were read. This
    // comes after runJobs, since the jobs point into the map.
    for (auto& [name, traced] : played) traces[name] = std::move(traced);
    writeTraces(traces);
}

INSTANTIATE_TEST_SUITE_P(Campaign, Spread, testing::Range<size_t>(0, shares));

}  // namespace
}  // namespace puffmere::levels
