#include "backend/records/account_link.h"

#include "backend/cloud_player.h"
#include "backend/cloud_records.h"
#include "backend/coins/coins.h"
#include "backend/common_loading.h"
#include "backend/data_base_manager.h"
#include "backend/event_side.h"
#include "backend/event_state.h"
#include "backend/level_sync.h"
#include "backend/profile_merge.h"
#include "backend/records/profile_sync.h"
#include "backend/records/purchase_records.h"
#include "backend/table_requests.h"
#include "backend/tournament_side.h"
#include "core/game_controller.h"
#include "core/level_track.h"
#include "core/messages.h"
#include "core/preference_keys.h"
#include "core/profile.h"
#include "core/screen_stack.h"
#include "core/social_side.h"
#include "core/wallet.h"
#include "engine/core/run_state.h"
#include "engine/storage/safe_file.h"
#include "platform/kill_point.h"
#include "save/game_data_manager.h"
#include "services/analytics.h"

namespace puffmere {
namespace {

bool mayGoOn() { return cloudSync().AWSSync && isInternetAvailable(); }

// A guest's first login with a known account hands the device to the account once the merge with its profile is
// saved: a game that ends before then checks again, and merges again, at its next launch. Meanwhile the device's
// records carry the account only once they are its profile's: a merge that did not come leaves them the guest's.
std::optional<std::string> joinedAccount() {
    if (!prefs::JoiningAccount.exists() || profile().UniqueId != prefs::JoiningProfile.get()) return std::nullopt;
    return prefs::JoiningAccount.get();
}

void forgetJoining() {
    prefs::JoiningAccount.erase();
    prefs::JoiningProfile.erase();
}

const engine::BeginsEveryRun settlesAfterTheMerge{[] {
    ProfileSync::OnProfileSaved.subscribe(engine::thisRun(), [] {
        if (std::optional<std::string> account = joinedAccount()) {
            prefs::AccountOfProgress.set(*account);
            forgetJoining();
        }
    });
}};

ProfileRow accountView(const Item& item) {
    const UsersProfileData row = decodeRecord(item, cloud_fields::profile);
    ProfileRow view;
    view.Unique_Id = row.Unique_Id.value_or("");
    view.LastUnlockedLevel = row.LastUnlockedLevel;
    view.Gold = row.Gold;
    return view;
}

void grantFirstLoginBonus() {
    wallet().give(FirstLoginBonus);
    gameData().statistics.UpdateFreeCoinsInLevel(FirstLoginBonus);
    analytics().LogVirtualCurrencyEarn(VirtualCurrency::Coin, FirstLoginBonus);
}

// The device's progress is the account's from now on.
void settle(const std::string& meId) {
    forgetJoining();
    prefs::AccountOfProgress.set(meId);
}

// The cloud keeps no stock of powers: the player who leaves the device keeps theirs on this computer, and the one who
// arrives has theirs back, if they left any here.
void handOverPowerStock(StoredProfile& next, const std::string& leaving, const std::string& arriving) {
    const auto stockOf = [](const std::string& account) { return "PowerStockOf." + account; };
    const std::string& returning = prefs::ReturningPowerStock.key();
    next.preferences.insert_or_assign(stockOf(leaving), gameData().game.powerStock());
    next.preferences.erase(returning);
    if (const auto kept = next.preferences.find(stockOf(arriving)); kept != next.preferences.end()) {
        next.preferences.insert_or_assign(returning, kept->second);
        next.preferences.erase(kept);
    }
}

// The level and balance that the other account's row holds go with the wiped progress, so that its run shows the
// account it went over to from its first frame, also when the cloud refuses the row's merge for a while. A balance
// that cannot be read counts as none on the device, and the row keeps it until a merge can read it; what the player
// earns and spends meanwhile goes on top of the account's balance (backend/coins/coins.h).
void carryArrivingProgress(StoredProfile& next, const Item& row) {
    std::vector<std::string> unreadable;
    const UsersProfileData read = decodeRecord(row, cloud_fields::profile, UsersProfileData{}, &unreadable);
    const auto readable = [&](std::string_view name) {
        return std::ranges::find(unreadable, name) == unreadable.end();
    };
    if (readable("LastUnlockedLevel"))
        next.preferences.insert_or_assign(std::string(prefs::ArrivingLevel.key()), std::max(read.LastUnlockedLevel, 1));
    const int balance = readable("Gold") ? std::max(read.Gold, 0) : 0;
    next.preferences.insert_or_assign(std::string(prefs::ArrivingCoins.key()), balance);
    coins::arrive(next.preferences);
}

// Until the merge with the account's row, the device stands where that row stood when the switch began; the merge then
// takes the row as it is by then, with the purchases made meanwhile and what the player earned and spent on top.
void takeArrivingProgress() {
    if (!prefs::ArrivingLevel.exists() && !prefs::ArrivingCoins.exists()) return;
    const engine::FileBatch together;
    if (prefs::AccountChangePending.get() == 1) {
        if (prefs::ArrivingLevel.exists())
            gameData().levels.UnlockTemporaryLevels(std::min(prefs::ArrivingLevel.get(), levelWorld().TOTAL_LEVELS));
        if (prefs::ArrivingCoins.exists()) wallet().setCoins(prefs::ArrivingCoins.get());
        gameData().game.Update_Power_Status();
    } else {
        // The device made its row from its own progress meanwhile: its balance is the account's.
        coins::settleArrival();
    }
    prefs::ArrivingLevel.erase();
    prefs::ArrivingCoins.erase();
    engine::preferences().save();
}

const engine::BeginsEveryRun showsTheArrivingAccount{
    [] { GameDataManager::OnGameDataLoaded.subscribe(engine::thisRun(), takeArrivingProgress); }};

// `arriving` is the other account's row, none for an account without a profile.
void switchTo(const std::string& meId, const std::string& uniqueId, const Item* arriving) {
    eventSide().endGiftEvent();
    StoredProfile next = wipedProgressFor(uniqueId);
    if (arriving) carryArrivingProgress(next, *arriving);
    // Stored with the other account's progress, in one piece with it.
    next.preferences.insert_or_assign(prefs::AccountOfProgress.key(), meId);
    handOverPowerStock(next, prefs::AccountOfProgress.get(), meId);
    handOverLeagues(next, prefs::AccountOfProgress.get(), meId);
    killPoint("account-switching");
    AccountLink::OnAccountSwitch.raise(next);
}

// The account's profiles, every page of them, by the index that carries the account.
Answer<AllPagesResult> profilesOf(const std::string& meId, const CloudRoad& road) {
    QueryRequest request{std::string(UsersProfileData::table)};
    request.index = std::string(UsersProfileData::facebookIndex);
    request.keyCondition = "FB_Id = :v_id";
    request.values = {{":v_id", meId}};
    request.scanForward = false;
    return Answer<AllPagesResult>([request = std::move(request), road](Reply<AllPagesResult> done) {
        readAllPages(road.tables(), request, std::move(done));
        killPoint("account-asked");
    });
}

// The profile that the index named, as it stands now, or none when it cannot be read: an index answers from a copy of
// the table, which still names a row that has gone.
Answer<std::optional<Item>> profileInHand(std::string uniqueId, CloudRoad road) {
    return Answer<std::optional<Item>>([uniqueId = std::move(uniqueId), road](Reply<std::optional<Item>> done) {
        road.tables().getItem({std::string(UsersProfileData::table), {{"Unique_Id", uniqueId}}, {}, {}, true},
                              [done = std::move(done)](GetItemResult row) {
                                  if (!row.ok()) DebugLogs("CHECKIF USERPROFILE Exception: ", row.error.message);
                                  done(row.ok() ? std::move(row.item) : std::nullopt);
                              });
    });
}

void actOn(const AccountDecision& decision, const std::string& meId, const CloudRoad& road,
           const std::optional<Item>& arriving) {
    switch (decision.course) {
        case AccountCase::FirstLoginKnownAccount: break;
        case AccountCase::SameAccountAgain:
            settle(meId);
            ProfileSync::GetUserData(profile().UniqueId, road);
            break;
        case AccountCase::FirstLoginNewAccount: {
            // The bonus and the account's hold on the device are stored together: a game killed between the two
            // would pay the bonus again at the next check, or never.
            {
                const engine::FileBatch together;
                settle(meId);
                grantFirstLoginBonus();
                engine::preferences().save();
            }
            killPoint("account-linked");
            // The device's profile, now with the account: saved as a save does, made only when there is none.
            ProfileSync::SaveMadeProfile(road);
            break;
        }
        case AccountCase::ChangedAccountKnown: switchTo(meId, decision.profileId, &*arriving); break;
        case AccountCase::ChangedAccountNew: switchTo(meId, {}, nullptr); break;
        case AccountCase::Nothing: settle(meId); break;
    }
}

// A guest's first login to a known account: the guest's progress merges with the account's profile, and the answer
// says whether the row took the merge.
Answer<bool> joinKnownAccount(const AccountDecision& decision, const std::string& meId, const CloudRoad& road) {
    // Until the account's progress is on the device; its level sync lifts the cover.
    EnableCommonLoadingUntilLevels();
    // The guest's league rows are under an id that the account replaces: both leagues start over.
    if (decision.resetTournaments) tournamentSide().resetScoreTournaments();
    eventSide().endGiftEvent();
    prefs::JoiningAccount.set(meId);
    prefs::JoiningProfile.set(decision.profileId);
    prefs::PurchaseLogToTakeOver.set(decision.profileId);
    return ProfileSync::LoadProfile(decision.profileId, road);
}

// What the leaving player's row is to hold, as the device stands: a change made while it was on its way is saved again.
struct LeavingState {
    int coins, bought, spent, free, level;
    bool operator==(const LeavingState&) const = default;
};
LeavingState leavingState() {
    return {wallet().coins(), prefs::PurcahseedCoinStatus.get(), prefs::SpentCoinStatus.get(),
            prefs::FreeCoinStatus.get(), profile().LastUnlockedLevel};
}

// A device that keeps changing while its player's state is on its way is sent this often at most; then the switch waits
// for the next check.
constexpr int leavingTries = 3;

// The player who leaves the device has what they did on it in their own row and level results, before the device is
// wiped for another: their balance and coin counters with the rest of the profile, and the results that the cloud
// lacks or holds lower. Their purchases on the way to the log stay on the device under their id.
Routine putLeavingPlayerAway(CloudRoad road, std::shared_ptr<bool> done) {
    for (int tries = 0; tries < leavingTries; ++tries) {
        const LeavingState saving = leavingState();
        killPoint("leaving-saving");
        if (!co_await ProfileSync::SaveLeavingProfile(road)) co_return;
        killPoint("leaving-saved");
        if (!co_await SendLevelsAhead(road)) co_return;
        killPoint("leaving-levels-sent");
        if (leavingState() == saving) {
            *done = true;
            co_return;
        }
    }
}

Routine checkAccount(AccountLink::Check check, CloudRoad road) {
    // Until the check has answered, the device is the player it was: a check that does not answer says so.
    const auto unanswered = [&check] {
        if (check.covered) DisableCommonLoading();
        if (check.answered) check.answered(false);
    };
    if (check.covered) EnableCommonLoading();
    const bool askedInALevel = screens().playsALevel();
    if (!co_await roadReady(road, {.id = false})) co_return unanswered();
    prefs::FacebookProcessComplete.set(0);
    const AllPagesResult found = co_await profilesOf(check.meId, road);
    if (!found.ok()) {
        DebugLogs("CHECKIF USERPROFILE ", found.error.message);
        co_return unanswered();
    }
    prefs::FacebookProcessComplete.set(1);
    if (road.proxy) prefs::NewAWSFacebookUpdate.set(1);
    std::vector<ProfileRow> profiles;
    profiles.reserve(found.items.size());
    for (const Item& item : found.items) profiles.push_back(accountView(item));
    const AccountDecision decision = decideAccount(profiles, check.meId, check.previousFacebookId, profile().UniqueId);
    killPoint("account-found");

    // The other account's profile must be in hand before anything of the device is wiped.
    std::optional<Item> arriving;
    if (decision.course == AccountCase::ChangedAccountKnown) {
        arriving = co_await profileInHand(decision.profileId, road);
        if (!arriving) co_return unanswered();
    }
    // Nor before the player who leaves it has all of theirs in the cloud: until then the switch waits, as for an
    // answer of the check.
    if (decision.course == AccountCase::ChangedAccountKnown || decision.course == AccountCase::ChangedAccountNew) {
        const auto putAway = std::make_shared<bool>(false);
        co_await inlined(putLeavingPlayerAway(road, putAway));
        if (!*putAway) {
            engine::logWarning(
                "the device goes over to another account once the cloud has taken the progress of the "
                "player who leaves it, which it has not yet");
            co_return unanswered();
        }
    }
    // A guest that joins a known account leaves its own row, which keeps the rest of its balance where the account is
    // ahead, with what it did since its last save, and none of the purchases that the account takes: that save goes
    // just before the join's load, which waits for its answer, landed or not, so that a game stopped after the join
    // never leaves them in both rows.
    if (decision.course == AccountCase::FirstLoginKnownAccount && prefs::NewAWSCoinsUpdate.get() == 1 &&
        decision.profileId != profile().UniqueId)
        (void)co_await ProfileSync::SaveLeavingProfile(road, decision.profileId);
    // Nor in a level that was started while the check was on its way, nor does a guest's progress merge with the
    // account's there: the level is played on the progress it began with to the end. Back on the map, the check counts
    // as unanswered and is asked again, with what the level changed. A player who asked for the login from a level
    // has it there.
    const bool movesTheProgress = decision.course == AccountCase::ChangedAccountKnown ||
                                  decision.course == AccountCase::ChangedAccountNew ||
                                  decision.course == AccountCase::FirstLoginKnownAccount;
    if (movesTheProgress && !askedInALevel && screens().playsALevel()) {
        engine::logInfo("the login to the account waits for the end of the level");
        co_await until([] { return !screens().playsALevel(); });
        co_return unanswered();
    }
    if (check.covered) DisableCommonLoading();
    // A guest's login has its answer once the device has taken the account's profile: a load that does not land
    // leaves the login to be asked again, as a look-up that fails does.
    if (decision.course == AccountCase::FirstLoginKnownAccount) {
        const bool joined = co_await joinKnownAccount(decision, check.meId, road);
        // No levels come after a load that did not land: the cover goes with it.
        if (!joined) levelsHaveCome();
        if (check.answered) check.answered(joined);
        co_return;
    }
    if (check.answered) check.answered(true);
    actOn(decision, check.meId, road, arriving);
}

}  // namespace

std::string AccountLink::heldAccount(const std::string& lastAccount) {
    // A device from before the account was kept holds the last login's progress; kept now, with the login's own
    // keys, so that a check that never answers is not taken for one that settled.
    if (!prefs::AccountOfProgress.exists()) prefs::AccountOfProgress.set(lastAccount);
    return prefs::AccountOfProgress.get();
}

bool AccountLink::changesPlayer(const std::string& meId, const std::string& lastAccount) {
    const std::string held = heldAccount(lastAccount);
    return held != GuestFacebookId && held != meId;
}

void AccountLink::AfterLogin(const std::string& meId, const std::string& lastAccount, bool accountChanged,
                             std::function<void(bool answered)> answered) {
    const std::string held = heldAccount(lastAccount);
    if (accountChanged || held != meId || prefs::FacebookProcessComplete.get() == 0)
        return check({meId, held, std::move(answered)});
    ProfileSync::GetUserData(profile().UniqueId);
    if (answered) answered(true);
}

std::string AccountLink::filedUnder() {
    const std::string held = prefs::AccountOfProgress.get();
    if (held.empty()) {
        // A device from before the account was kept: its records go with the last login until a login keeps it.
        const std::string me = socialSide().meId();
        return me.empty() ? std::string(GuestFacebookId) : me;
    }
    if (held != GuestFacebookId) return held;
    // A guest's progress goes with the account that a check has handed it to, once it has: not with whoever has
    // signed in, so that a look-up that failed files nothing of the guest's under an account that may have its own.
    if (std::optional<std::string> account = joinedAccount()) return *account;
    return std::string(GuestFacebookId);
}

void AccountLink::CheckIfUserProfileExist(std::string meId, std::string previousFacebookId, CloudRoad road) {
    check({std::move(meId), std::move(previousFacebookId)}, road);
}

void AccountLink::check(Check check, CloudRoad road) {
    if (mayGoOn())
        controller().start(checkAccount(std::move(check), road));
    else if (check.answered)
        check.answered(false);
}

void AccountLink::reachCloud(std::function<void()> answered, CloudRoad road) {
    // A device without an id yet asks for a row that nobody has, which is answered all the same.
    const std::string key = profile().UniqueId.empty() ? std::string(GuestFacebookId) : profile().UniqueId;
    road.tables().getItem({std::string(UsersProfileData::table), {{"Unique_Id", key}}, "Unique_Id"},
                          [answered = std::move(answered)](const GetItemResult&) { answered(); });
}

StoredProfile wipedProgressFor(const std::string& uniqueId) {
    StoredProfile next = storedProfile();
    next.files.clear();
    // Nothing of the tournaments and events held passes to the other player.
    forgetEventState(next);
    for (const auto& statistic : {prefs::PurcahseedCoinStatus, prefs::SpentCoinStatus, prefs::FreeCoinStatus})
        next.preferences.insert_or_assign(std::string(statistic.key()), 0);
    // The level progress is back to its seed, which the device notes as any reset of it does.
    next.preferences.insert_or_assign(std::string(prefs::AllDataDeleted.key()), 1);
    // The identity kept is that of the id played under, and of no other backend's.
    for (const std::string_view identity : identityKeys) next.preferences.erase(std::string(identity));
    // The other account's balance comes with what it includes.
    coins::leaveBehind(profile().UniqueId, next.preferences);
    // The account's purchases are in its log, which the device reads once it plays under the account's id.
    if (uniqueId.empty())
        next.preferences.erase(std::string(prefs::PurchaseLogToTakeOver.key()));
    else
        next.preferences.insert_or_assign(std::string(prefs::PurchaseLogToTakeOver.key()), uniqueId);
    if (uniqueId.empty()) {
        next.preferences.erase("UserUniqueId");
        next.preferences.erase(std::string(prefs::NewAWSCoinsUpdate.key()));
        next.preferences.erase(std::string(prefs::AccountChangePending.key()));
    } else {
        next.preferences.insert_or_assign("UserUniqueId", uniqueId);
        next.preferences.insert_or_assign(identityKey(), uniqueId);
        next.preferences.insert_or_assign(std::string(prefs::NewAWSCoinsUpdate.key()), 1);
        next.preferences.insert_or_assign(std::string(prefs::AccountChangePending.key()), 1);
    }
    return next;
}

void DataBaseManager::CheckIfUserProfileExist(std::string meId, std::string previousFacebookId) {
    AccountLink::CheckIfUserProfileExist(std::move(meId), std::move(previousFacebookId));
}

}  // namespace puffmere
