// The general settings, the objectives, the boss and the party mode.
#include <algorithm>

#include "level/board_tally.h"
#include "level/parse/chances.h"
#include "level/parse/readers.h"

namespace puffmere::parse {
namespace {

constexpr std::size_t fewestObjectiveFlags = 3;

// For values where 0 would make no sense, such as moves, seconds and boss health. The error names
// the element itself.
int atLeastOne(const Element& element) {
    const int value = element.integer();
    if (value < 1) element.fail("must be at least 1");
    return value;
}

// The two bosses' elements differ only in their names.
struct BossElements {
    BossMode mode;
    const char *interval, *health, *surprise, *surprisePercents, *lockFamily, *hitColours;
};

constexpr BossElements firstBoss{BossMode::First,    "bossAttackInterval", "bossHealth",     "bossSurprise",
                                 "bossSurpriseProb", "LockCountFromBoss",  "ColorForBossHit"};
constexpr BossElements secondBoss{BossMode::Second,    "boss2AttackInterval", "boss2Health",     "boss2Surprise",
                                  "boss2SurpriseProb", "LockCountFromBoss2",  "ColorForBoss2Hit"};

BossSettings readBossElements(const Element& root, const BossElements& names) {
    BossSettings boss;
    boss.mode = names.mode;
    boss.attackInterval = root[names.interval].integer();
    boss.health = atLeastOne(root[names.health]);
    boss.bossSurprise = readWeightedList<NegativeSurprise>(root[names.surprise], root[names.surprisePercents]);
    // The lock counts matter only to a boss with surprises, so for any other boss they are not
    // read.
    if (!boss.bossSurprise.empty()) boss.lockCountFromBoss = readLockCounts(root, names.lockFamily);
    if (const Element colours = root[names.hitColours]) {
        for (const int value : colours.integers()) {
            // Numbers that are no colour are skipped here, where other readers would fail the
            // level.
            if (isColourNumber(value)) boss.ColorForBossHit.push_back(static_cast<Colour>(value));
        }
    }
    return boss;
}

// The document counts these attacks from 1; they follow the two sticky surprises.
WeightedList<NegativeSurprise> readDartAttacks(const Element& root) {
    auto attacks = readWeightedList<NegativeSurprise>(root["objectToAttackDart"], root["objectToAttackDartProb"]);
    for (auto& attack : attacks.entries) {
        // Attack 1 becomes the value right after DoubleSticky. The sum is made in long long so
        // that an id near the limit of int cannot overflow it.
        const long long id = static_cast<long long>(attack.id) + static_cast<int>(NegativeSurprise::DoubleSticky);
        attack.id = static_cast<NegativeSurprise>(id);
    }
    return attacks;
}

std::vector<OrderSetup> readOrders(const Element& group, const BoardLayout& board) {
    // The ids set the length: Counts must have at least as many items, and any beyond that are
    // checked for being below 0 but otherwise ignored.
    const std::vector<int> ids = group["No"].integers();
    const std::vector<int> counts = group["Counts"].integers(ids.size());
    // Nothing left to collect would win the level at its first move.
    if (std::ranges::any_of(counts, [](int count) { return count < 0; })) group["Counts"].fail("holds a count below 0");
    // The values are thrown away, but a Prob that holds something other than numbers still fails
    // the level.
    if (const Element unused = group["Prob"]) unused.decimals();

    std::vector<OrderSetup> orders;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        const auto id = static_cast<OrderId>(ids[i]);
        // A count of 0 stands for as many as the board holds: with 12 such things on the board,
        // the order is for 12. The board must therefore have its cells and pieces by now.
        orders.push_back({id, counts[i] == 0 ? countOnBoard(board, id).value_or(0) : counts[i]});
    }
    return orders;
}

}  // namespace

GeneralSettings readGeneral(const Element& root) {
    GeneralSettings general;
    root["NoOfColors"].integer();  // required, though only ColorToDisplay decides the colours

    const std::vector<int> stars = root["Star"].integers(general.starTarget.size());
    for (std::size_t i = 0; i < general.starTarget.size(); ++i) {
        // A 0 keeps the default target of that star: "0,500,0" changes the second one alone.
        if (stars[i] != 0) general.starTarget[i] = stars[i];
    }

    // The comparison is exact, so any other text, even "moves", makes a timed level. A missing
    // Mode fails in text(). Only the limit that belongs to the mode is required.
    if (root["Mode"].text() == "Moves") {
        general.moves = atLeastOne(root["NoOfMoves"]);
    } else {
        general.mode = LevelMode::Time;
        general.seconds = atLeastOne(root["TotalTime"]);
    }

    // A missing or unreadable value keeps the default already in `general`, unlike the limits
    // above, which fail.
    general.extraTime = root["TimeAddValue"].integerIfAny().value_or(general.extraTime);
    general.extraMove = root["MoveAddValue"].integerIfAny().value_or(general.extraMove);
    return general;
}

ObjectiveFlags readObjectiveFlags(const Element& root) {
    const std::vector<bool> items = root["Objectives"].booleans(fewestObjectiveFlags);
    ObjectiveFlags written;
    // Copies no more than both sides hold: surplus flags in the document are ignored, and flags it
    // leaves out keep their initial value.
    std::copy_n(items.begin(), std::min(items.size(), objectiveCount), written.flags.begin());

    // A boss replaces the other objectives, except that Birds is kept. Boss1 is tried first, so a
    // document with Score, Boss1, Boss2 and Birds gives Boss1 and Birds.
    for (const Objective boss : {Objective::Boss1, Objective::Boss2}) {
        if (!written[boss]) continue;
        ObjectiveFlags bossLevel;
        bossLevel[boss] = true;
        bossLevel[Objective::Birds] = written[Objective::Birds];
        return bossLevel;
    }
    return written;
}

BossSettings readBoss(const Element& root, const ObjectiveFlags& objectives) {
    if (objectives[Objective::Boss1]) return readBossElements(root, firstBoss);
    // Without a boss objective the boss elements are not looked at, so mistakes in them do not
    // fail the level.
    if (!objectives[Objective::Boss2]) return {};

    BossSettings boss = readBossElements(root, secondBoss);
    boss.boss2AttackTNTCount = root["boss2AttackTNTCount"].integer();
    boss.objectToAttackDart = readDartAttacks(root);
    return boss;
}

ObjectiveSettings readGoals(const Element& root, const ObjectiveFlags& objectives, const BoardLayout& board) {
    ObjectiveSettings goals;
    goals.objectives = objectives;
    // These totals are counted from the board, so the grids must be read before the goals.
    goals.totalJelly = jellyLayers(board);
    goals.totalStone = stoneLayers(board);
    // Each of these elements is required only when its objective is set.
    if (objectives[Objective::Score]) goals.targetScore = root["TargetScore"].integer();
    if (objectives[Objective::Ingredients]) goals.totalIng = root["Ingredient"].integer();
    if (objectives[Objective::Orders]) goals.orders = readOrders(root["Orders"], board);
    return goals;
}

PartySettings readParty(const Element& root) {
    PartySettings party;
    const Element condition = root["onfireCondition"];
    if (!condition) return party;
    party.onFireCondition = static_cast<OnFireCondition>(condition.integer());
    // Once onfireCondition is there, this element must be too, because text() fails on a missing
    // one. It may be empty, which keeps the default.
    if (const Element matches = root["totalMatchForOnFire"]; !matches.text().empty()) {
        party.totalMatchForOnFire = matches.integer();
    }
    return party;
}

}  // namespace puffmere::parse
