// The state of the game as a whole, and shortcuts for setting a scene.
#include "backend/coins/coins.h"
#include "backend/common_loading.h"
#include "core/constants.h"
#include "core/game_controller.h"
#include "core/level_track.h"
#include "core/lives.h"
#include "core/preference_keys.h"
#include "core/profile.h"
#include "core/screen_stack.h"
#include "core/wallet.h"
#include "drive/commands.h"
#include "engine/render/screen.h"
#include "events/reward.h"
#include "locale/locale_manager.h"
#include "map/gifts/free_gift.h"
#include "save/game_data_manager.h"

namespace puffmere::driver {
namespace {

// Only gathers values into the answer and takes no arguments. Each power's stock goes under its id
// written as text, the same key that "powers" answers with; the locks are left to that command.
void state(const Arguments&, Json& answer) {
    answer["screens"] = screens().names();
    answer["popups"] = windows().names();
    for (const PowerInfo& power : powerTable)
        answer["powers"][std::to_string(power.id())] = gameData().game.getPowerCount(power.type);
    answer["coins"] = wallet().coins();
    answer["lives"] = lives().Energy();
    answer["unlocked"] = profile().LastUnlockedLevel;
    answer["player"] = profile().UniqueId;
    answer["language"] = languageOf(localeManager().currentLocale()).code;
    answer["orientation"] = Screen::landscape() ? "landscape" : "portrait";
    answer["timeScale"] = Time::scale;
    answer["seconds"] = Time::now(Clock::Real);
    answer["objects"] = Object::count();
    answer["errors"] = errorCount();
    answer["covered"] = isCommonLoadingShown();
}

// The code is looked up before anything changes, so an unknown one fails with the current locale
// still chosen.
void language(const Arguments& arguments, Json&) {
    const auto locale = localeWithCode(arguments.word(0));
    if (!locale) fail("{} is not a language code", arguments.word(0));
    localeManager().chooseLocale(*locale);
}

// Sets the balance outright and adds nothing to it: "coins 50" leaves 50 whatever was there. Zero
// is accepted.
void coins(const Arguments& arguments, Json&) {
    const int balance = arguments.integer(0);
    if (balance < 0) fail("a balance cannot be negative");
    // Called for its loading alone. Were the first load to come after setBalance, it would replace
    // the balance given here.
    gameData();  // loading it sets the balance
    coins::setBalance(balance);
}

// The floor for a filled-in score. Being above zero, it also makes a later "progress" see the
// level as played and skip it.
constexpr int leastScore = 1000;

// Makes every level below the given one look played and opens that one: "progress 5" fills in
// scores and stars for 1 to 4, and creates 5 without giving it a score.
void progress(const Arguments& arguments, Json&) {
    const int reached = arguments.integer(0);
    if (reached < 1 || reached > levelWorld().TOTAL_LEVELS) fail("there is no level {}", reached);
    prefs::GDPRComply.set(1);
    windows().dismiss(Object::findActive("Personalize"));

    LevelProgress& levels = gameData().levels;
    // Going back starts from nothing: from 50 to 10, the records are dropped and the loop makes 1
    // to 9 anew, so scores earned there are lost. Going forward, or to the same level, keeps them.
    if (levels.highestLevel() > reached) levels.Delete_All_Level_Data();
    for (int level = 1; level < reached; ++level) {
        LevelData& record = *levels.CreateNode(level, 1, false);
        // A level that already has a score keeps it, along with its stars.
        if (record.LevelScore > 0) continue;
        record.LevelScore = std::max(gameData().stars.Reset_Server_Score(level), leastScore);
        // Rated from the score just stored, so the score has to be set first.
        record.LevelStar = gameData().stars.CalculateRatings(level, record.LevelScore);
    }
    levels.CreateNode(reached, 1, false);
    levels.GetLevelDetails();
    // Committed once, after the loop and the opened level, so that all the records go together.
    levels.Commit();
    gameData().game.Update_Power_Status();
    if (reached > 1) {  // the map has welcomed them before
        prefs::FirstLevelOnLaunch.set(2);
        IntPref("FreeBoost_Intro").set(1);
    }
    constexpr int collected = 2;
    // Strictly above: reaching LevelToCheck itself leaves the preference as it was.
    if (reached > FreeCoinsGift_Box::LevelToCheck) prefs::FreeCoinsGiven.set(collected);
    constexpr int bossAttackLesson = 47;
    // The same holds here: "progress 47" leaves this alone and "progress 48" sets it.
    if (reached > bossAttackLesson) prefs::shownBossAttack.set(1);
}

// "powers" answers each power's stock and lock; "powers ID N" sets a stock and keeps the lock as it is, since a stock
// of a locked power waits for its unlock; "powers ID N locked|unlocked" sets both.
void powers(const Arguments& arguments, Json& answer) {
    GameData& game = gameData().game;
    if (arguments.count() > 0) {
        const std::optional<GameRewardType> power = powerWithId(arguments.integer(0));
        if (!power) fail("there is no power {}", arguments.word(0));
        const int count = arguments.integer(1);
        if (count < 0) fail("a stock cannot be negative");
        // setPowerCount takes the stock and the lock together, so the present lock is read first
        // and handed back unless a third word replaces it.
        bool unlocked = game.getPowerStatus(*power);
        if (arguments.count() > 2) {
            const std::string lock = arguments.word(2);
            // Checked before anything is stored, so a misspelt word changes neither stock nor
            // lock.
            if (lock != "locked" && lock != "unlocked") fail("a power is locked or unlocked, not {}", lock);
            unlocked = lock == "unlocked";
        }
        game.setPowerCount(*power, count, unlocked);
    }
    // Runs with or without arguments and after any change, so the answer lists the whole table
    // with the new values.
    for (const PowerInfo& power : powerTable) {
        const std::string id = std::to_string(power.id());
        answer["powers"][id] = game.getPowerCount(power.type);
        answer["locks"][id] = game.getPowerStatus(power.type) ? "unlocked" : "locked";
    }
}

// The whole rest of the line is one reward text. If it cannot be read as a list, nothing is
// granted.
void grant(const Arguments& arguments, Json&) {
    const std::optional<RewardList> rewards = GetRewardsList(arguments.rest(0));
    if (!rewards) fail("{} is no reward", arguments.rest(0));
    grantRewards(*rewards);
}

// A full set is used up as a player uses it, which starts the refill; a count above it is stored as it is.
void setLives(const Arguments& arguments, Json&) {
    const int count = arguments.integer(0);
    if (count < 0) fail("a count of lives cannot be negative");
    // With a full set of 5, say, "lives 3" stores 5 and the loop deducts twice, while "lives 8"
    // stores 8 and the loop never runs.
    lives().setEnergy(std::max(count, Lives::Full_Energy));
    for (int left = Lives::Full_Energy; left > count; --left) lives().DeductEnergy();
    // Raised after the last deduction, so listeners read the final count.
    lives().OnEnergyUpdated.raise();
}

// Takes the popup's path below Prefabs/Popups, and needs the main scene's canvas to exist first.
void popup(const Arguments& arguments, Json&) {
    if (!controller().UICanvas) fail("the main scene is not up yet");
    if (!windows().open("Prefabs/Popups/" + arguments.rest(0))) fail("{} did not open", arguments.rest(0));
}

// The quoted word is what a command is called by; the handler's name may differ, as "lives" and
// setLives do.
const Commands commands{
    {"state", state}, {"language", language}, {"coins", coins}, {"progress", progress},
    {"popup", popup}, {"powers", powers},     {"grant", grant}, {"lives", setLives},
};

}  // namespace
}  // namespace puffmere::driver
