/*
 * Settles who the player is to the cloud before anything is sent, and starts the cloud's work for
 * the run. whenCloudReady fills in whatever an operation lacks, the type through IpAddressManager
 * and the id through FetchUserCognitoId, then runs its checks again. An id is kept in the profile
 * and in two preferences, one of them chosen by the player's type, so the type has to be decided
 * first. startCloudManager ties each decision of the type to InitAWSClient, which selects the
 * backend and then schedules the reads of constants and episodes.
 */
#include "backend/cloud_player.h"

#include <algorithm>
#include <vector>

#include "backend/content_downloads.h"
#include "backend/data_base_manager.h"
#include "backend/level_sync.h"
#include "backend/records/cloud_road.h"
#include "backend/records/profile_sync.h"
#include "backend/server_constants.h"
#include "backend/update_manager.h"
#include "core/game_controller.h"
#include "core/messages.h"
#include "core/preference_keys.h"
#include "core/profile.h"
#include "engine/core/run_state.h"
#include "engine/core/text.h"
#include "platform/ad_network.h"
#include "platform/cloud_settings.h"
#include "platform/identity.h"
#include "platform/table_store.h"
#include "save/ip_address_manager.h"

namespace puffmere {
namespace {

// After the player's type is decided, the server's constants are read again and the new episodes looked for.
constexpr float constantsDelay = 1;
// Both delays count from the same moment, so the constants are asked for half a second before the
// episodes; the check does not wait for their answer.
constexpr float episodeCheckDelay = 1.5f;

// A fetch still out when a run ends is never answered in the next, which asks anew.
std::vector<Reply<AWSRespose>>& identityWaiters() {
    // A list that is not empty means that a fetch is out, so no separate flag is kept.
    static engine::PerRun<std::vector<Reply<AWSRespose>>> waiters;
    return *waiters;
}

void answerIdentityWaiters(AWSRespose answer) {
    // The list is emptied before anyone is called: a waiter that asks again at once joins a fresh
    // list and starts a new fetch, instead of growing the list being walked.
    for (const Reply<AWSRespose>& waiter : std::exchange(identityWaiters(), {})) waiter(answer);
}

// Only the text is lowered, so the part must be given in lower case.
bool containsLower(std::string_view text, std::string_view part) {
    return engine::lowerCase(text).find(part) != std::string::npos;
}

// The row's presence is the whole answer: one found stores 1, none stores 0. A failed query stores
// nothing, so the preference stays at -1 and a later isTestDevice asks again.
void getLocalTestDeviceStatus(const std::string& advertisingId) {
    tableStore().query({.table = "DevicesInfo",
                        .keyCondition = "AdvertiseId = :v_UniqueId",
                        .values = {{":v_UniqueId", advertisingId}}},
                       [](PageResult page) {
                           if (!page.ok()) return DebugLogs("getLocalTestDeviceStatus Exception: ", page.error.message);
                           const int status = page.items.empty() ? 0 : 1;
                           prefs::isLocalTestDevice.set(status);
                       });
}

Routine profileAfter(float delay) {
    co_await seconds(delay);
    // The id comes by the road of the player's records: over the maker's proxy, from the proxy's own new-player call.
    const CloudRoad road = gameRoad();
    // The sync switch and the type are still required; only the id is waived on the proxy road,
    // where roadReady sees to it next.
    if (!co_await cloudReady({.id = !road.proxy})) co_return;
    if (road.proxy && !co_await roadReady(road)) co_return;
    GetAllConstantsValues();
    // The id is read only here, after the waits, since it may have been empty when the routine
    // began.
    ProfileSync::GetUserData(profile().UniqueId);
}

}  // namespace

CloudSync& cloudSync() {
    static engine::PerRun<CloudSync> sync;
    return *sync;
}

// Each missing piece is fetched and the whole check then starts over, so a connection lost or a
// sync switch turned off meanwhile still drops the operation. With type and id both unknown, the
// first pass asks for the type, the second for the id, and the third answers true. When nothing is
// missing, the answer comes before this returns.
void whenCloudReady(CloudNeeds needs, Reply<bool> done) {
    if ((needs.sync && !cloudSync().AWSSync) || !isInternetAvailable() || prefs::GDPRComply.get() != 1)
        return done(false);
    if (needs.type && IpAddressManager::Instance().gameUserType == GameUser::NotDefined) {
        return IpAddressManager::Instance().CheckForLocalUser([needs, done](GameUser type) {
            // An undecided answer has to end here, or the next pass would ask for the type again
            // without end.
            if (type == GameUser::NotDefined) return done(false);
            whenCloudReady(needs, done);
        });
    }
    if (needs.id && profile().UniqueId.empty()) {
        return FetchUserCognitoId([needs, done](AWSRespose answer) {
            if (answer != AWSRespose::Success) return done(false);
            whenCloudReady(needs, done);
        });
    }
    done(true);
}

void FetchUserCognitoId(Reply<AWSRespose> done) {
    if (!isInternetAvailable()) return done(AWSRespose::Exception);
    // identityKey treats an undecided type as live, so the type must be known before a stored
    // identity is looked up.
    if (IpAddressManager::Instance().gameUserType == GameUser::NotDefined) {
        return IpAddressManager::Instance().CheckForLocalUser([done](GameUser type) {
            if (type != GameUser::NotDefined) FetchUserCognitoId(done);
        });
    }
    if (!profile().UniqueId.empty()) return done(AWSRespose::Success);
    const engine::StringPref cached{identityKey()};
    if (const std::string id = cached.get(); !id.empty()) {
        UpdateUniqueId(id);
        return done(AWSRespose::Success);
    }
    identityWaiters().push_back(std::move(done));
    // The caller is already in the list: the first finds a size of 1 and starts the fetch, the
    // second finds 2 and only waits.
    if (identityWaiters().size() > 1) return;
    identity().getId([](IdentityResult result) {
        if (!result.ok() || result.identityId.empty()) {
            DebugLogs("GetIdentityIdAsync Exception: ", result.error.message);
            return answerIdentityWaiters(AWSRespose::Exception);
        }
        // Set before the waiters are answered, because whenCloudReady checks the profile's id
        // again and would fetch once more if it were still empty.
        UpdateUniqueId(result.identityId);
        answerIdentityWaiters(AWSRespose::Success);
    });
}

// The identity goes under the key of the type in force at this call, so the type must be decided
// by now.
void UpdateUniqueId(std::string_view uniqueId) {
    profile().UniqueId = uniqueId;
    prefs::UserUniqueId.set(std::string(uniqueId));
    engine::StringPref{identityKey()}.set(std::string(uniqueId));
}

std::string identityKey() {
    return std::string(identityKeys[IpAddressManager::Instance().gameUserType == GameUser::Local ? 1 : 0]);
}

// "region:aa-bb-cc-dd" gives "cc-dd": the number is what follows the colon, up to a second colon
// if there is one, and the cut falls at the last hyphen but one. A number with a single hyphen
// comes back whole; one with none gives nothing, as does an id under 15 characters.
std::string shortUniqueId(std::string_view uniqueId) {
    if (uniqueId.size() < 15) return {};
    const std::size_t colon = uniqueId.find(':');
    if (colon == std::string_view::npos) return {};
    std::string_view number = uniqueId.substr(colon + 1);
    number = number.substr(0, number.find(':'));
    const std::size_t last = number.rfind('-');
    if (last == std::string_view::npos) return {};
    // A hyphen at position 0 has nothing before it, and last - 1 would wrap round to a search from
    // the end.
    const std::size_t before = last == 0 ? std::string_view::npos : number.rfind('-', last - 1);
    return std::string(before == std::string_view::npos ? number : number.substr(before + 1));
}

bool isTestDevice() {
    // -1 stands for not yet known; 0 and 1 are final and spare the query.
    if (const int stored = prefs::isLocalTestDevice.get(); stored != -1) return stored == 1;
    switch (IpAddressManager::Instance().gameUserType) {
        case GameUser::Local: prefs::isLocalTestDevice.set(1); return true;
        case GameUser::Live:
            // The answer reaches only the preference, for a later call to find. Without an
            // advertising id no query is made.
            adNetwork().requestAdvertisingId([](std::optional<std::string> id) {
                if (id) getLocalTestDeviceStatus(*id);
            });
            return false;
        case GameUser::NotDefined: return false;
    }
    return false;
}

// Nothing is printed. Callers must have "exception" in the name they pass, in any case, or a
// signature failure goes unnoticed.
void DebugLogs(std::string_view functionName, std::string_view message) {
    if (message.empty() || !cloudSync().AWSSync || !containsLower(functionName, "exception")) return;
    if (containsLower(message, "signature")) IpAddressManager::Instance().CheckForLocalUser();
}

void InitAWSClient() { DataBaseManager::Instance().InitAWSClient(); }

void DataBaseManager::InitAWSClient() {
    // The backend is selected before the session's calls are scheduled and the test-device query
    // may go out.
    IdentityPoolId = selectCloudEnvironment(IpAddressManager::Instance().gameUserType == GameUser::Local);
    CallOnSessionUpdate();
    isTestDevice();
}

void DataBaseManager::CallOnSessionUpdate() {
    if (!cloudSync().AWSSync || !isInternetAvailable()) return;
    controller().after(constantsDelay, [] { GetAllConstantsValues(); }, "GetAllConstantsValues");
    controller().after(
        episodeCheckDelay, [] { CheckForUnlockedLevelAndEpsiodeSync(); }, "CheckForUnlockedLevelAndEpsiodeSync");
}

// The qualified name reaches the free function; unqualified, this member would call itself.
bool DataBaseManager::isInternetAvailable() { return puffmere::isInternetAvailable(); }

void startCloudManager() {
    profile().UniqueId = prefs::UserUniqueId.get();
    // A type decided before now, from the stored address, has its backend too.
    if (IpAddressManager::Instance().gameUserType != GameUser::NotDefined) DataBaseManager::Instance().InitAWSClient();
    // Listening covers the decisions still to come; the call above makes up for one whose event
    // has already passed.
    controller().listen(IpAddressManager::OnIpAddressReceived, InitAWSClient);
    // One frame on, a player who has consented gets the session's calls.
    controller().after(
        0,
        [] {
            if (prefs::GDPRComply.get() == 1) DataBaseManager::Instance().CallOnSessionUpdate();
        },
        "CallOnSessionUpdate");
    UpdateManager::Instance().start();
    controller().listen(ProfileSync::OnProfileSaved, [] { GetUserLevelsData(); });
    controller().listen(ProfileSync::OnPayingUserLevelFiles, [](const std::vector<std::string>& files) {
        for (const std::string& file : files) DownloadPayingUserLevelXML(file);
    });
}

void GetProfileInAWS(float delay) { controller().start(profileAfter(delay)); }

std::string DataBaseManager::GetShortUniqueId() { return shortUniqueId(profile().UniqueId); }

}  // namespace puffmere
