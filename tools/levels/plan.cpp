/*
 * Plans the campaign as one table: the regular levels, then easier editions of the hard ones, then
 * three grades of theme levels. For a regular level the planner composes a recipe of mechanics and
 * tries shapes until the generator can build a board from the two; if no shape will do, it
 * composes afresh. Its histories of mechanics, shapes and pairs steer later choices, so one
 * planner must take the levels in rising order. Theme recipes are fixed and go straight to the
 * search for a shape.
 */
#include "levels/plan.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/core/random.h"
#include "levels/generator.h"
#include "levels/mechanics.h"

namespace puffmere::levels {
namespace {

constexpr int lastLevelWithEasierEdition = 150;
constexpr int hardWinPercent = 60;
constexpr int timedSeconds = 90;

constexpr std::array<int, levelsInEpisode> sawtooth{90, 90, 80, 80, 60, 90, 80, 70, 70, 50, 80, 70, 60, 60, 50};
constexpr std::array<int, levelsInEpisode> firstSawtooth{100, 100, 100, 100, 100, 100, 100, 100,
                                                         100, 100, 90,  100, 100, 100, 90};

// Lessons in the powers and the bosses, which bring no mechanic of their own.
constexpr std::array otherLessons{13, 20, 24, 47, 50};
constexpr std::array extraBossLevels{47, 50, 1008, 1069};

// After its debut a mechanic leads these levels: the first alone, the next with one other, the rest in company.
constexpr std::array practiceOffsets{1, 2, 5, 8, 11, 13};
constexpr int lastGentleOffset = 2;

// Each leads with the subject of the loading tip that the game shows for it.
constexpr std::array themeRecipes{"chargers+colours",
                                  "pluses+jelly",
                                  "oasis+stone",
                                  "birds",
                                  "mines",
                                  "angels+colours",
                                  "pluses+stone",
                                  "rings",
                                  "chargers+jelly",
                                  "oasis+jelly+wire",
                                  "mines+jelly",
                                  "birds+colours",
                                  "oasis+shells",
                                  "rings+jelly",
                                  "pluses+birds",
                                  "oasis+fish",
                                  "chargers+stone",
                                  "rings+wire",
                                  "gifts+jelly",
                                  "locks",
                                  "oasis+lanterns",
                                  "angels+jelly",
                                  "pluses+fish",
                                  "rings+stone",
                                  "locks+jelly",
                                  "chargers+birds",
                                  "pluses+jelly+stone",
                                  "oasis+stone+jelly",
                                  "angels+stone+wire",
                                  "mines+jelly+stone"};

// Null when no mechanic starts at this level. The result points at the element itself, because the
// planner compares mechanics by address and keys its histories with them.
const Mechanic* debutAt(int level) {
    const auto found = std::ranges::find(mechanics(), level, &Mechanic::debut);
    return found == mechanics().end() ? nullptr : &*found;
}

bool isLesson(int level) { return debutAt(level) || std::ranges::count(otherLessons, level); }

// Past the jester's debut, odd episodes end with the jester and even ones with the clown: 1005 /
// 15 = 67 is odd, 1020 / 15 = 68 is even. The debut itself can be left out here because compose
// looks for debuts before bosses.
const Mechanic* bossAt(int level) {
    const Mechanic &clown = mechanic("clown"), &jester = mechanic("jester");
    if (std::ranges::count(extraBossLevels, level)) return &clown;
    if (level < clown.debut || level % levelsInEpisode != 0) return nullptr;
    return level > jester.debut && level / levelsInEpisode % 2 == 1 ? &jester : &clown;
}

std::string toText(const Recipe& recipe) {
    std::string text;
    for (const Mechanic* part : recipe) text += fmt::format("{}{}", text.empty() ? "" : "+", part->name);
    return text;
}

Terms estimatedTerms(const Design& design) {
    const bool timed = std::ranges::count(parseRecipe(design.recipe), &mechanic("clock"));
    return {timed ? timedSeconds : 20 + 2 * design.pressure, {1000, 30000, 90000}};
}

class Planner {
public:
    explicit Planner(const Shapes& shapes) : shapes_(shapes) {}

    Row plan(int level) {
        level_ = level;
        if (level % levelsInEpisode == 1) featured_ = draw([](const Mechanic& m) { return m.weight > 2; });
        for (;;) {
            const Recipe recipe = compose();
            const int pressure = level <= 3 * levelsInEpisode ? 4 : recipe.size() > 2 ? 5 : 6;
            const std::optional<Row> row = fit({Edition::Regular, level}, toText(recipe), pressure);
            // Another round can draw a recipe that some shape can hold. The histories of mechanics
            // are written only below, so a failed recipe leaves no trace in them.
            if (!row) continue;
            for (const Mechanic* part : recipe) lastUse_[part] = level;
            lastLead_ = recipe.front();
            return *row;
        }
    }

    // Finds the recipe a shape that has rested for long, and that none of its like has had lately.
    std::optional<Row> fit(LevelId id, const std::string& recipe, int pressure) {
        std::vector<std::string> names;
        for (const auto& [name, shape] : shapes_) names.push_back(name);
        random_.shuffle(names);
        // False sorts before true, so rested shapes come first, and the stable sort keeps the
        // shuffled order within both groups. Shapes used lately remain as a last resort. A shape
        // never used has 0 here and counts as rested, since turn_ starts at 150.
        std::ranges::stable_sort(names, {}, [&](auto& name) { return turn_ - shapeUse_[name] < shapeRest; });
        for (const std::string& name : names) {
            int& lastTogether = pairUse_[{name, parseRecipe(recipe).front()}];
            // 0 stands for never; without that test the first search would bar every pair, as 150
            // - 0 <= 150. Turns count successful searches, and a pair used at turn 151 is free
            // again from turn 302.
            if (lastTogether != 0 && turn_ - lastTogether <= repeatDistance) continue;
            const Design design{recipe, name, 1, pressure};
            if (!generate(id, design, shapes_)) continue;
            lastTogether = shapeUse_[name] = ++turn_;
            return Row{id, design, estimatedTerms(design)};
        }
        return std::nullopt;
    }

private:
    static constexpr int shapeRest = 45;

    // The longer a mechanic has been away, the likelier it is.
    template <class Test>
    const Mechanic* draw(Test suits) {
        // Running totals form a ladder in which each step is as wide as the weight squared times
        // the absence. At level 100 a mechanic of weight 3 last used at 90 adds 9 * 10 = 90, and
        // one never used adds 9 * 100 = 900. The first rung above the random number wins.
        std::vector<std::pair<int, const Mechanic*>> ladder;
        int total = 0;
        for (const Mechanic& candidate : mechanics()) {
            if (candidate.debut > level_ || candidate.weight == 0 || !suits(candidate)) continue;
            const int away = std::max(1, level_ - lastUse_[&candidate]);
            total += candidate.weight * candidate.weight * away;
            ladder.emplace_back(total, &candidate);
        }
        if (ladder.empty()) return nullptr;
        return std::ranges::upper_bound(ladder, random_.range(0, total), {}, [](auto& rung) { return rung.first; })
            ->second;
    }

    // The newest mechanic that wants this level for practice, and how far its debut lies back.
    std::pair<const Mechanic*, int> practised() const {
        for (const int offset : practiceOffsets) {
            const Mechanic* recent = debutAt(level_ - offset);
            if (recent && recent->weight > 2) return {recent, offset};
        }
        return {};
    }

    // Adds one mechanic, or none when no candidate suits, so a recipe can stay shorter than
    // compose wanted. With mustBeGoal an obstacle will do as well, and only extras are refused. No
    // goal joins a boss that leads, or two goals already there.
    void addCompany(Recipe& recipe, bool mustBeGoal) {
        const auto goals = std::ranges::count(recipe, Role::Goal, &Mechanic::role);
        const Mechanic* company = draw([&](const Mechanic& candidate) {
            const bool fitsRole = candidate.role == Role::Goal ? goals < 2 && !recipe.front()->isBoss()
                                                               : !mustBeGoal || candidate.role == Role::Obstacle;
            // A score has no row on the panel, so beside other objectives it would be a hidden one.
            const bool hidesScore = candidate.name == "score" ? !mustBeGoal
                                                              : candidate.role != Role::Extra &&
                                                                    std::ranges::count(recipe, &mechanic("score"));
            return fitsRole && !hidesScore &&
                   std::ranges::all_of(recipe, [&](auto* part) { return part->goesWith(candidate); });
        });
        if (company) recipe.push_back(company);
    }

    // The lead goes by precedence: a debut, a boss, a mechanic in practice, the episode's featured
    // one on every fourth level, a weighted draw, and colours when none of these gives anything.
    Recipe compose() {
        const auto [recent, offset] = practised();
        const Mechanic* lead = debutAt(level_) ? debutAt(level_) : bossAt(level_) ? bossAt(level_) : recent;
        const bool isAlone = debutAt(level_) || (recent && lead == recent && offset == 1);
        if (!lead && featured_ != lastLead_ && level_ % 4 == 0) lead = featured_;
        if (!lead) lead = draw([&](const Mechanic& m) { return &m != lastLead_ && m.role != Role::Extra; });
        if (!lead) lead = &mechanic("colours");

        Recipe recipe{lead};
        // An extra is no goal, so it gets a partner even on a level of its own: jelly on odd
        // levels from jelly's debut onwards, otherwise colours.
        if (lead->role == Role::Extra && isAlone) {
            recipe.push_back(&mechanic(level_ >= mechanic("jelly").debut && level_ % 2 ? "jelly" : "colours"));
        } else if (lead->role == Role::Extra) {
            addCompany(recipe, true);
        }
        if (isAlone) return recipe;

        const bool isGentle = level_ <= 4 * levelsInEpisode || (lead == recent && offset <= lastGentleOffset);
        const bool isHard = intendedWinPercent({Edition::Regular, level_}) <= hardWinPercent;
        // The size counts the lead. A hard level gets one more in half the cases, but never more
        // than four in all.
        const int size = isGentle ? 2 : std::min(4, random_.range(2, 4) + (isHard && random_.chance(0.5f)));
        for (auto missing = size - std::ssize(recipe); missing > 0; --missing) addCompany(recipe, false);
        return recipe;
    }

    const Shapes& shapes_;
    engine::Random random_;
    int level_ = 0;
    int turn_ = repeatDistance;
    const Mechanic* featured_ = nullptr;  // it leads every fourth level of the episode
    const Mechanic* lastLead_ = nullptr;
    std::map<const Mechanic*, int> lastUse_;
    std::map<std::string, int> shapeUse_;
    std::map<std::pair<std::string, const Mechanic*>, int> pairUse_;
};

}  // namespace

// The order of the tests matters: the first episode keeps its own curve even at its lessons,
// because it returns before they are looked up. Themes add 20, 10 or 0 to the common curve by
// grade, so level 10 of the first grade aims at 50 + 20 = 70.
int intendedWinPercent(LevelId id) {
    constexpr int easy = 90, earlyEpisodes = 3, step = 10;
    const auto slot = static_cast<size_t>((id.number - 1) % levelsInEpisode);
    if (id.edition == Edition::Easier) return easy;
    if (id.isTheme())
        return std::min(easy,
                        sawtooth[slot] + step * (static_cast<int>(Edition::Theme3) - static_cast<int>(id.edition)));
    if (id.number <= levelsInEpisode) return firstSawtooth[slot];
    if (isLesson(id.number)) return 100;
    if (debutAt(id.number - 1)) return easy;
    return std::min(easy, sawtooth[slot] + (id.number <= earlyEpisodes * levelsInEpisode ? step : 0));
}

Table planCampaign(const Shapes& shapes) {
    Planner planner(shapes);
    Table table;
    for (int level = 1; level <= levelCount; ++level) table.push_back(planner.plan(level));
    for (int level = 1; level <= lastLevelWithEasierEdition; ++level) {
        // A copy, because the push_back below may move the rows and leave a reference dangling.
        // The index holds because the regular rows went in first, in order of level.
        const Row regular = table[static_cast<size_t>(level - 1)];
        if (intendedWinPercent(regular.id) > hardWinPercent) continue;
        Terms terms = regular.terms;
        terms.allowance += terms.allowance / 4;
        // The dashes keep the columns in place: parseTable splits at white space, so an empty
        // recipe would shift every field after it.
        table.push_back({{Edition::Easier, level}, {"-", "-", 0, 0}, terms});
    }
    int pressure = 3;
    for (const Edition grade : {Edition::Theme1, Edition::Theme2, Edition::Theme3}) {
        // A fresh planner has no history, so shapes used by the campaign or by another grade do
        // not count against this one. With a fixed recipe there is no second try, and value()
        // throws when no shape can hold it.
        Planner themePlanner(shapes);
        for (int level = 1; level <= std::ssize(themeRecipes); ++level)
            table.push_back(themePlanner.fit({grade, level}, themeRecipes[level - 1], pressure).value());
        ++pressure;
    }
    return table;
}

int tipFor(const Row& row) {
    // What the specials do is worth a reminder on any level.
    constexpr std::array generalTips{1, 2, 5, 9, 13};
    for (const Mechanic* part : parseRecipe(row.design.recipe)) {
        if (part->tip != 0) return part->tip;
    }
    // Level 7 gets 7 % 5 = 2 and so tip 5.
    return generalTips[static_cast<size_t>(row.id.number) % generalTips.size()];
}

}  // namespace puffmere::levels
