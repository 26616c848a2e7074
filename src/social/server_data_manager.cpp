/*
 * Holds the progress document in memory and writes it back after a change. Lookups go through
 * user() and powers(), which give an empty node for an unknown id or when there is no document, so
 * their callers test the node before they edit. The add and raise helpers change only the tree and
 * report whether they did; the public methods then save, at once or, for a won level, by the
 * writer. A win and a merged legacy reply also update the lists in FacebookHelper, so that both
 * copies agree. The legacy requests post forms, limit the wait for a reply, and hand the full-data
 * answer to UpdateUserCurrentlyResult.
 */
#include "social/server_data_manager.h"

#include <fmt/ranges.h>

#include <pugixml.hpp>

#include "core/constants.h"
#include "core/game_controller.h"
#include "core/game_editor.h"
#include "core/level_track.h"
#include "core/messages.h"
#include "core/profile.h"
#include "core/xml_parser.h"
#include "engine/storage/preferences.h"
#include "engine/storage/xml_text.h"
#include "platform/web_endpoints.h"
#include "prelude/parse.h"
#include "save/game_data_manager.h"
#include "save/saved_file.h"
#include "services/analytics.h"
#include "social/facebook_helper.h"

namespace puffmere {
namespace {

// The spelling of this file name, and of the element and attribute names below, is part of the
// saved format: with another spelling, progress already on the disk would not be found.
SavedFile storeFile{"ServerDeatils.dat", "Xmls/Data_xml/ServerDeatils"};
// The attributes that addUser gives a new power block, each at "0". Set_Power_Count writes only to
// an attribute that exists, so a new counter has to be named here, and a block that is already in
// a store does not gain it by that alone.
constexpr std::array powerCounters{"Coin", "ScissorPower", "TriggerPower", "SwapPower", "WrapPower"};

using prefs::isUserLoggedin;
using prefs::ServerUserId;
// Holds a level number and not a time: the last level whose start the legacy server has
// acknowledged.
const IntPref LastUpdatedLevelTime{"LastUpdatedLevelTime"};
// A flag and not a sum: 0 until the first legacy full-data reply has been merged, then 1.
const IntPref FBGivenCoins{"FBGivenCoins"};

// The first element of that name, at any depth, whose attribute has that text.
pugi::xml_node findElement(const pugi::xml_document* document, const char* name, const char* attribute,
                           std::string_view value) {
    // With no document or no match the result is an empty pugixml node. It tests false, and
    // reading its attributes gives empty text, so lookups can be chained without a check at each
    // step.
    if (!document) return {};
    return document->find_node([&](const pugi::xml_node node) {
        return std::string_view(node.name()) == name && std::string_view(node.attribute(attribute).value()) == value;
    });
}

int levelLimited(const pugi::xml_node user) {
    // The cap applies to what is read and leaves the stored value alone: with 500 levels in the
    // game, a stored 620 is reported as 500.
    return std::min(TryParseInt(user.attribute("userLastLevel").value()), levelWorld().TOTAL_LEVELS);
}

// These two lists belong to FacebookHelper and are shared with the rest of the social core; a
// change made through them here is seen there at once.
FriendDirectory& friends() { return FacebookHelper::Instance().lstServerFriendData; }
LevelScores& friendScores() { return FacebookHelper::Instance().lstPlayingFriendLevelData; }

// A list as the legacy scripts take it, with commas between its values.
template <class Value>
std::string joined(std::span<const Value> values) {
    // The levels 12, 13 and 14 become "12,13,14"; an empty span gives an empty text.
    return fmt::format("{}", fmt::join(values, ","));
}

// The legacy friend-data server's requests. The game as configured sends none of them; they stand ready for a
// server that serves them, and the tests reach them.
constexpr float legacyPatience = 10;

void postLegacy(std::string script, FormFields fields, Reply<WebResult> done) {
    webEndpoints().friendData(std::move(script), std::move(fields), std::move(done));
}

// Whichever comes first: the reply, or the end of the server's time.
Routine friendScoreRequest(std::string script, FormFields fields, bool withLevels, StoreUserDataHandler done) {
    // Shared with the reply's handler, because a reply may come after the deadline, when this
    // routine has already ended. It then fills a value that nobody reads, instead of a dead local.
    auto answered = std::make_shared<std::optional<WebResult>>();
    postLegacy(std::move(script), std::move(fields), [answered](WebResult result) { *answered = std::move(result); });
    // Measured on the real clock, so the limit does not depend on how game time runs.
    const double deadline = Time::now(Clock::Real) + legacyPatience;
    while (!*answered && Time::now(Clock::Real) < deadline) co_await nextFrame();
    // Tests the reply and not the clock, so an answer that lands in the last frame still counts.
    // The login is read after the wait, since the player may have logged out meanwhile; the
    // handler then gets nothing, as it does after a failure.
    if (!*answered || !(*answered)->ok() || isUserLoggedin.get() != 1) {
        done(std::nullopt);
        co_return;
    }
    done(readStoreUserData((*answered)->body, withLevels));
}

}  // namespace

std::optional<std::vector<StoreUserData>> readStoreUserData(std::string_view reply, bool withLevels) {
    pugi::xml_document document;
    // No XML gives nothing, while valid XML without LevelData elements gives an empty list;
    // callers can tell a failed reply from one without results.
    if (!engine::loadXml(document, reply)) return std::nullopt;
    std::vector<StoreUserData> results;
    // A value may come as an attribute or as a child element.
    const auto valueOf = [](const pugi::xml_node node, const char* name) -> std::string {
        // The attribute wins when both forms are present, even if its text is empty. A child that
        // is missing gives an empty text.
        if (const pugi::xml_attribute attribute = node.attribute(name)) return attribute.value();
        return node.child(name).text().get();
    };
    for (const pugi::xpath_node found : document.select_nodes("//LevelData")) {
        const pugi::xml_node node = found.node();
        results.push_back({valueOf(node, "userId"), valueOf(node, "LastLevel"), valueOf(node, "score"),
                           withLevels ? TryParseInt(valueOf(node, "level")) : -1});
    }
    return results;
}

ServerDataManager::ServerDataManager() { Parse_DataFiles(); }
ServerDataManager::~ServerDataManager() = default;

void ServerDataManager::Parse_DataFiles() {
    // The loaded tree moves into document_, which is the only owner from here on; nodes taken from
    // it are valid only as long as it lives.
    SavedFile::Contents contents = storeFile.load();
    document_ = std::move(contents.document);
    // A newcomer who goes from the title straight into level 1 first needs the store in the frame of that win, in
    // which the result screen opens: the seed goes to the disk by the writer, as the win's own changes do.
    if (contents.seeded()) commitSoon();
}

void ServerDataManager::commitSoon() const {
    // Needs document_ to be set, which SetUserLevelDataToXML checks before it edits. The tree is
    // turned into text right here, so later edits cannot mix into a save that is still on its way.
    if (const std::optional<std::string> text = XMLParser::toText(*document_)) storeFile.save(*text);
}

bool ServerDataManager::CommitServerData() const { return document_ && storeFile.save(*document_); }

bool ServerDataManager::isInternetAvailable() { return puffmere::isInternetAvailable(); }

pugi::xml_node ServerDataManager::user(std::string_view userId) const {
    return findElement(document_.get(), "UserDeatils", "userId", userId);
}

pugi::xml_node ServerDataManager::powers(std::string_view userId) const {
    return findElement(document_.get(), "PowerDeatils", "userId", userId);
}

void ServerDataManager::Check_ServerUserId(const std::string& userId, const std::string& userName) {
    if (addUser(userId, userName)) CommitServerData();
}

bool ServerDataManager::addUser(const std::string& userId, const std::string& userName) {
    // Checked here because the root is read from document_ directly; the lookups cope without a
    // document by themselves.
    if (!document_) return false;
    pugi::xml_node root = document_->document_element();
    bool added = false;
    // The progress row and the power block are looked up separately, so a store that has only one
    // of them gets the other, and what is there keeps its values. A second call for the same id
    // changes nothing and returns false, which spares the caller a save.
    if (!user(userId)) {
        pugi::xml_node entry = root.append_child("UserDeatils");
        entry.append_attribute("userId") = userId.c_str();
        // The guest is called "Me" whatever name is passed, and so is a user without a name, such
        // as the one that SetUserLevelDataToXML adds.
        entry.append_attribute("userName") = userId == guestId || userName.empty() ? "Me" : userName.c_str();
        entry.append_attribute("userLastLevel") = "1";
        added = true;
    }
    if (!powers(userId)) {
        pugi::xml_node entry = root.append_child("PowerDeatils");
        entry.append_attribute("userId") = userId.c_str();
        for (const char* counter : powerCounters) entry.append_attribute(counter) = "0";
        added = true;
    }
    return added;
}

void ServerDataManager::Update_ServerUserId(const std::string& userId, const std::string& userName) {
    // Turns the guest's records into the account's by changing their id in place, so the levels,
    // scores and counters earned before the login stay with the player. Both nodes are looked up
    // before the first edit, and a store without guest records is not saved.
    pugi::xml_node guest = user(guestId);
    pugi::xml_node guestPowers = powers(guestId);
    if (guest) {
        guest.attribute("userId") = userId.c_str();
        guest.attribute("userName") = userName.c_str();
    }
    if (guestPowers) guestPowers.attribute("userId") = userId.c_str();
    if (guest || guestPowers) CommitServerData();
}

void ServerDataManager::Update_LastUnlockLevel(const std::string& userId, int level) {
    if (raiseLastLevel(userId, level)) CommitServerData();
}

bool ServerDataManager::raiseLastLevel(const std::string& userId, int level) {
    pugi::xml_node entry = user(userId);
    // Keeps the last level from ever falling: with 12 stored, 12 or 9 returns false and leaves the
    // store alone, while 13 is written. An unknown id is refused, not added.
    if (!entry || TryParseInt(entry.attribute("userLastLevel").value()) >= level) return false;
    entry.attribute("userLastLevel") = std::to_string(level).c_str();
    return true;
}

void ServerDataManager::Check_ServerUserLevel(const std::string& userId, int level, int score) {
    if (raiseLevelScore(userId, level, score)) CommitServerData();
}

bool ServerDataManager::raiseLevelScore(const std::string& userId, int level, int score) {
    pugi::xml_node entry = user(userId);
    // A score below 1 is never stored, so a Level element made here always stands for a real
    // result.
    if (!entry || score < 1) return false;
    const std::string number = std::to_string(level);
    // The search covers only this user's own children and compares text, so level 7 matches "7"
    // but not "07".
    pugi::xml_node stored = entry.find_child_by_attribute("Level", "LevelNo", number.c_str());
    if (stored) {
        // Only a better score is written: over a stored 4200, another 4200 is refused and 4300
        // replaces it.
        if (TryParseInt(stored.attribute("Score").value()) >= score) return false;
        stored.attribute("Score") = std::to_string(score).c_str();
    } else {
        stored = entry.append_child("Level");
        stored.append_attribute("LevelNo") = number.c_str();
        stored.append_attribute("Score") = std::to_string(score).c_str();
    }
    return true;
}

int ServerDataManager::Fetch_LastUnlockLevel(const std::string& userId) const {
    const pugi::xml_node entry = user(userId);
    // An id without a row counts as standing on level 1, the same value that a new row starts
    // with.
    return entry ? levelLimited(entry) : 1;
}

void ServerDataManager::SetUserLevelDataToXML(int level, int score) {
    if (!document_) return;
    // Before any login the win is credited to the guest; Update_ServerUserId can later hand that
    // row over to the account.
    const std::string id = ServerUserId.get().empty() ? std::string(guestId) : ServerUserId.get();
    // Only a win of level 1 may create the row. On a later level, an id that is missing from the
    // store stays missing, and both raises below return false.
    bool changed = level == 1 && addUser(id, {});
    // The |= always runs its right side, so the score is recorded even when the last level has
    // already changed the store. With || the second raise would be skipped.
    changed |= raiseLastLevel(id, profile().LastUnlockedLevel);
    changed |= raiseLevelScore(id, level, score);
    // Saved once, and by the writer away from the frame: the result screen opens in it, and the level's own progress
    // is on its way to the disk the same way.
    if (changed) commitSoon();

    // Read back from the store after the raise, so the row in the social core shows the same
    // capped level. A player who has no row there yet is passed over.
    if (ServerFriendsData* own = friends().find(id)) own->LastUnlockLevel = Fetch_LastUnlockLevel(id);
    friendScores().raise(id, level, score);
}

void ServerDataManager::GetUserFriendDataFromLocal(std::span<const std::string> facebookIds) {
    if (!document_) return;
    for (const std::string& id : facebookIds) {
        const pugi::xml_node entry = user(id);
        // An id that the store does not know gets neither a row nor scores, and the others are
        // still filled.
        if (!entry) continue;
        friends().add({entry.attribute("userId").value(), entry.attribute("userName").value()}).LastUnlockLevel =
            levelLimited(entry);
        for (const pugi::xml_node stored : entry.children("Level"))
            friendScores().set(id, TryParseInt(stored.attribute("LevelNo").value()),
                               TryParseInt(stored.attribute("Score").value()));
    }
}

void ServerDataManager::Update_ServerUserLevel(const std::string& userId, std::span<const int> levels,
                                               std::span<const int> scores) {
    pugi::xml_node entry = user(userId);
    if (!entry) return;
    // The two spans are paired by index, and a surplus in the longer one is ignored. Scores are
    // overwritten without a comparison, so the caller has to pass only those that should win, as
    // UpdateUserCurrentlyResult does.
    for (size_t at = 0; at < levels.size() && at < scores.size(); ++at) {
        const std::string number = std::to_string(levels[at]);
        pugi::xml_node stored = entry.find_child_by_attribute("Level", "LevelNo", number.c_str());
        if (!stored) {
            stored = entry.append_child("Level");
            stored.append_attribute("LevelNo") = number.c_str();
            // Created empty so that the assignment below finds an attribute; pugixml ignores an
            // assignment to a missing one.
            stored.append_attribute("Score");
        }
        stored.attribute("Score") = std::to_string(scores[at]).c_str();
    }
    CommitServerData();
}

int ServerDataManager::Get_Power_Count(std::string_view power) const {
    const pugi::xml_node entry = powers(ServerUserId.get());
    return entry ? TryParseInt(entry.attribute(std::string(power).c_str()).value()) : 0;
}

void ServerDataManager::Set_Power_Count(std::string_view power, int count, bool /*flag*/) {
    // Changes the tree in memory only; the new count reaches the disk with the next save of the
    // whole document.
    if (pugi::xml_node entry = powers(ServerUserId.get()))
        entry.attribute(std::string(power).c_str()) = std::to_string(count).c_str();
}

std::vector<int> ServerDataManager::Fetch_FriendData(std::span<const std::string> userIds) const {
    std::vector<int> levels;
    // Unknown ids are left out, so the result can be shorter than the input and must not be
    // matched to it by index: of three ids with the middle one unknown, two levels come back.
    for (const std::string& id : userIds)
        if (const pugi::xml_node entry = user(id)) levels.push_back(levelLimited(entry));
    return levels;
}

std::vector<int> ServerDataManager::Fetch_LevelWiseFriendData(std::span<const std::string> userIds,
                                                              int /*level*/) const {
    return Fetch_FriendData(userIds);
}

// The legacy server is taken to be in use, and its requests are left unsent: a handler is kept and never called.
void ServerDataManager::GetLevelData(std::span<const std::string> /*facebookIds*/,
                                     std::span<const std::string> /*levels*/, StoreUserDataHandler done) {
    // An empty handler does not clear the one kept from an earlier call.
    if (done) FriendLastUnlockLevelCallBack = std::move(done);
    // With the server flag off, or with the creator, the kept handler runs before this call
    // returns and gets an empty list, which means no results and not a failure.
    if ((!isServerAvaiable || GameEditor::withCreator) && FriendLastUnlockLevelCallBack)
        FriendLastUnlockLevelCallBack(std::vector<StoreUserData>{});
}

void ServerDataManager::GetLevelData(std::span<const std::string> facebookIds, int /*level*/,
                                     StoreUserDataHandler done) {
    GetLevelData(facebookIds, std::span<const std::string>{}, std::move(done));
}

void ServerDataManager::UpdateLevelData(const std::string& /*userId*/, int /*level*/, int /*score*/) const {}

void ServerDataManager::UpdateUserCurrentTime(int /*level*/) const { static_cast<void>(ServerUserId.get()); }

void ServerDataManager::UpdateCoins(const std::string& /*userId*/, int /*coins*/) const {}

void ServerDataManager::UpdateAllLevelData(const std::string& /*userId*/, std::span<const int> /*levels*/,
                                           std::span<const int> /*scores*/, int /*coins*/) const {}

void ServerDataManager::GetUserAllLevelData(const std::string& /*userId*/) const {}

void ServerDataManager::StartLevelTimer(int /*level*/) const {
    const std::string id = ServerUserId.get();
    if (isInternetAvailable() && id != guestId && id.size() >= 6) static_cast<void>(LastUpdatedLevelTime.get());
}

void ServerDataManager::UpdateUserCurrentlyResult(const std::optional<std::string>& reply, const std::string& userId) {
    bool merged = false;
    pugi::xml_document document;
    // Without a reply, a login or readable XML nothing is touched, and only the event at the end
    // is raised, with false.
    if (reply && isUserLoggedin.get() == 1 && engine::loadXml(document, *reply)) {
        const pugi::xml_node player = findElement(&document, "LevelData", "userId", userId);
        std::vector<std::pair<int, int>> results;
        for (const pugi::xpath_node found : document.select_nodes("//Level"))
            results.emplace_back(TryParseInt(found.node().attribute("no").value()),
                                 TryParseInt(found.node().attribute("score").value()));
        // Has to be read before the flag is set below. The flag is set even when the reply holds
        // no levels, so this block can run only on the first merge.
        if (!results.empty() && FBGivenCoins.get() == 0) {
            IntPref{"LastVersionCoinStatus"}.set(10);
            IntPref{"PurcahseedCoinStatus"}.set(0);
            IntPref{"SpentCoinStatus"}.set(0);
            IntPref{"FreeCoinStatus"}.set(10);
            IntPref{"FBAccountChange"}.set(1);
            analytics().LogVirtualCurrencyEarn(VirtualCurrency::Coin, 10);
        }
        FBGivenCoins.set(1);

        ServerFriendsData& entry =
            friends().add({player.attribute("userId").value(), player.attribute("userName").value()});
        // The server may move the player forward but never back, and the store is saved only when
        // its own level rises too.
        if (const int lastLevel = TryParseInt(player.attribute("LastLevel").value());
            entry.LastUnlockLevel < lastLevel) {
            entry.LastUnlockLevel = lastLevel;
            Update_LastUnlockLevel(userId, lastLevel);
        }
        // Starts with every level that the player has a score for here; the loop below takes out
        // those where the server knows better. Say the player has 500 on level 3 and 200 on level
        // 4, and the server says 400 and 900: level 3 stays to be sent, while level 4 takes the
        // 900 and goes into fromServer.
        std::vector<int> toSend;
        for (const PlayingFriendsLevelData& score : friendScores())
            if (score.id == userId) toSend.push_back(score.level);
        std::vector<int> fromServer;
        for (const auto& [level, score] : results) {
            const PlayingFriendsLevelData* known = friendScores().find(userId, level);
            if (known && known->score >= score) continue;
            friendScores().set(userId, level, score);
            fromServer.push_back(level);
            if (const auto sent = std::ranges::find(toSend, level); known && sent != toSend.end()) toSend.erase(sent);
        }
        const auto scoresOf = [&](const std::vector<int>& levels) {
            std::vector<int> scores;
            scores.reserve(levels.size());
            // Each level comes from the score list or was just put into it, so find cannot come
            // back empty here. Called after the loop, it reads the merged scores.
            for (const int level : levels) scores.push_back(friendScores().find(userId, level)->score);
            return scores;
        };
        if (!fromServer.empty()) Update_ServerUserLevel(userId, fromServer, scoresOf(fromServer));
        if (profile().Coins >= 0) gameData().game.setGameDataField(GameField::Coin, profile().Coins);
        isAllDataFetch = true;
        if (!toSend.empty()) UpdateAllLevelData(userId, toSend, scoresOf(toSend), profile().Coins);
        merged = true;
    }
    // Raised on every path, so a listener that waits for the reply also hears of a failure.
    OnChangeServerDatails.raise(merged);
}

// The requests themselves, by script: what each posts and what becomes of its reply.
namespace legacy {

void sendLevelScore(const std::string& userId, int level, int score) {
    postLegacy("level-data-save.php",
               {{"fbId", userId}, {"levelno", std::to_string(level)}, {"score", std::to_string(score)}},
               [](const WebResult&) {});
}

void sendCoins(const std::string& userId, int coins) {
    postLegacy("gold-save.php", {{"fbId", userId}, {"gold", std::to_string(coins)}}, [](const WebResult&) {});
}

void sendLevelScores(const std::string& userId, std::span<const int> levels, std::span<const int> scores, int coins) {
    postLegacy(
        "level-data-save-multi.php",
        {{"fbId", userId}, {"levelno", joined(levels)}, {"score", joined(scores)}, {"gold", std::to_string(coins)}},
        [](const WebResult&) {});
}

void sendLevelTime(const std::string& userId, int level) {
    postLegacy("level-store-time.php", {{"fbId", userId}, {"levelno", std::to_string(level)}}, [](const WebResult&) {});
}

void sendLevelStartTime(int level) {
    postLegacy("level-start-store-time.php",
               {{"levelno", std::to_string(level)}, {"fbId", FacebookHelper::Instance().MeId}},
               [level](const WebResult& answer) {
                   // Recorded only after a good answer, so a failed post leaves the previous level
                   // in place.
                   if (answer.ok()) LastUpdatedLevelTime.set(level);
               });
}

void askFriendScores(std::span<const std::string> facebookIds, int level, StoreUserDataHandler done) {
    // The ids are joined into text before the routine starts, so the caller's span need not
    // outlive this call. The reply is read without levels, as just one was asked for, and each
    // result has -1.
    controller().start(friendScoreRequest("level-data-friends.php",
                                          {{"fbId", joined(facebookIds)}, {"levelno", std::to_string(level)}}, false,
                                          std::move(done)));
}

void askFriendScores(std::span<const std::string> facebookIds, std::span<const int> levels, StoreUserDataHandler done) {
    // Several levels are asked for at once, so each result has to carry its own.
    controller().start(friendScoreRequest("level-data-friends3.php",
                                          {{"fbId", joined(facebookIds)}, {"levelno", joined(levels)}}, true,
                                          std::move(done)));
}

void askAllLevelData(const std::string& userId) {
    auto answered = std::make_shared<bool>(false);
    postLegacy("level-data.php", {{"fbId", userId}}, [userId, answered](WebResult answer) {
        // The reply and the timer below share one flag, and whichever comes first sets it. The
        // later one finds it set and does nothing, so the result is handled exactly once.
        if (std::exchange(*answered, true)) return;
        if (answer.ok())
            ServerDataManager::Instance().UpdateUserCurrentlyResult(answer.body, userId);
        else
            ServerDataManager::Instance().UpdateUserCurrentlyResult(std::nullopt, "11");
    });
    controller().afterReal(legacyPatience, [answered] {
        if (!std::exchange(*answered, true))
            ServerDataManager::Instance().UpdateUserCurrentlyResult(std::nullopt, "11");
    });
}

}  // namespace legacy

}  // namespace puffmere
