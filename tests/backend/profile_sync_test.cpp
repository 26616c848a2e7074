#include "backend/records/profile_sync.h"

#include <sqlite3.h>
#include "backend/common_loading.h"
#include "backend/proxy/aws_php.h"
#include "backend/records/account_link.h"
#include "backend/records/purchase_records.h"
#include "backend/records/support_request.h"

#include "backend/cloud_player.h"
#include "backend/coins/coins.h"
#include "backend/data_base_manager.h"
#include "backend/profile_merge.h"
#include "backend/sync_indicator.h"
#include "core/date_time.h"
#include "core/level_track.h"
#include "core/preference_keys.h"
#include "core/profile.h"
#include "core/wallet.h"
#include "engine/core/paths.h"
#include "events/offers.h"
#include "events/personal_offer.h"
#include "platform/cloud_fixture.h"
#include "platform/embedded_cloud.h"
#include "platform/local_device.h"
#include "save/game_data_manager.h"
#include "support/game.h"
#include "tournaments/countdowns.h"
#include "tournaments/score_tournament.h"

namespace puffmere {
namespace {

using testing::ElementsAre;

Json rowOf(const std::string& id) {
    const Json rows = drive("cloud rows pf_userprofile Unique_Id=" + id)["rows"];
    return rows.empty() ? Json() : rows[0];
}

// A consenting player whose row the first load has made.
std::string playerWithARow() {
    bootOnAFreshCloud(Consent::Given);
    EXPECT_TRUE(runUntil([] { return prefs::NewAWSCoinsUpdate.get() == 1; }, 10));
    runFor(2.5f);
    return profile().UniqueId;
}

// Fails the request that follows the first `sent` requests of the operation that `start` begins.
void failRequestAfter(int sent, const std::function<void()>& start) {
    EmbeddedCloud& cloud = EmbeddedCloud::instance();
    cloud.takeRequests();
    int seen = 0;
    const auto count = [&] {
        seen += static_cast<int>(cloud.takeRequests().size());
        if (seen == sent) cloud.failNext = 1;
        return seen > sent;
    };
    if (sent == 0) cloud.failNext = 1;
    start();
    ASSERT_TRUE(count() || runUntil(count, 5));
    runFor(1);
    cloud.failNext = 0;
}

// How many of the requests that the cloud was asked since the last look begin so; the look takes them all.
int requestsStartingWith(std::string_view kind) {
    return static_cast<int>(
        std::ranges::count_if(EmbeddedCloud::instance().takeRequests(),
                              [&](const std::string& request) { return request.starts_with(kind); }));
}

TEST(ProfileSync, AfterConsentANewPlayerGetsARowAndTheSyncCloudSaysSo) {
    bootOnAFreshCloud(Consent::NotAsked);
    drive("tap btn-agree");
    ASSERT_TRUE(runUntil([] { return std::string_view(shownSyncIcon()) == "sync"; }, 10));
    ASSERT_TRUE(runUntil([] { return std::string_view(shownSyncIcon()) == "success"; }, 10));
    runFor(2.2f);
    EXPECT_STREQ(shownSyncIcon(), "") << "success shows for 2 s";

    const Json row = rowOf(profile().UniqueId);
    ASSERT_TRUE(row.is_object());
    EXPECT_EQ(row["XmlName"], "NA");
    EXPECT_EQ(row["CoinsToAdd"], 0);
    EXPECT_EQ(row["UserOfferId"], 0);
    EXPECT_EQ(row["UserOfferStartDate"], "NA");
    EXPECT_EQ(row["FB_Id"], "1111111");
    EXPECT_EQ(row["Gold"], wallet().coins());
    EXPECT_EQ(row["UserName"], DataBaseManager::GetShortUniqueId()) << "the short id stands in for no name";
    EXPECT_FALSE(row.contains("OneSignalId") || row.contains("IpAddress"));
    EXPECT_EQ(prefs::NewAWSCoinsUpdate.get(), 1);
}

TEST(ProfileSync, AnAnsweredFailureShowsTheFailedCloudOnlyWhenItsTimeIsUp) {
    const std::string id = playerWithARow();
    drive("cloud fail 100");
    ProfileSync::GetUserData(id);
    ASSERT_TRUE(runUntil([] { return std::string_view(shownSyncIcon()) == "sync"; }, 10)) << "the load is out";
    runFor(12);
    EXPECT_STREQ(shownSyncIcon(), "sync");
    ASSERT_TRUE(runUntil([] { return std::string_view(shownSyncIcon()) == "failure"; }, 5));
}

// The row is ahead: its coins win, and the operators' 50 come on top, once, whichever step of the merge fails.
TEST(ProfileSync, GrantedCoinsArriveOnceWhateverStepFails) {
    const std::string id = playerWithARow();
    drive("coins 200");
    drive(fmt::format(
        R"(cloud put pf_userprofile {{"Unique_Id": "{}", "LastUnlockedLevel": 40, "Gold": 900, "CoinsToAdd": 50, "PurchasedCoins": 300, "UserName": "Ann", "Tournament_Counter": 3}})",
        id));
    const int purchasesBefore = gameData().purchases.GetTotalPurchase();
    // The row, the purchase log, the save.
    for (const int step : {0, 1, 2}) {
        failRequestAfter(step, [&] { ProfileSync::GetUserData(id); });
        EXPECT_EQ(rowOf(id)["CoinsToAdd"], 50) << "failing request " << step;
        EXPECT_EQ(wallet().coins(), step < 2 ? 200 : 900) << "no grant without its save";
    }
    EXPECT_EQ(gameData().purchases.GetTotalPurchase(), purchasesBefore);

    for (int load = 0; load < 2; ++load) {
        ProfileSync::GetUserData(id);
        runFor(1.5f);
        // The save that takes the grant counts it among the coins bought, in the row as on the device.
        if (rowOf(id)["CoinsToAdd"] == 0) EXPECT_EQ(rowOf(id)["PurchasedCoins"], 350) << "load " << load;
    }
    EXPECT_EQ(wallet().coins(), 950) << "the coin rule first, then the grant";
    EXPECT_EQ(profile().LastUnlockedLevel, 40);
    const Json row = rowOf(id);
    EXPECT_EQ(row["CoinsToAdd"], 0);
    EXPECT_EQ(row["Gold"], 950);
    EXPECT_EQ(row["UserName"], "Ann");
    EXPECT_EQ(row["Tournament_Counter"], 3) << "what other operations keep on the row stays";
    EXPECT_EQ(prefs::PurcahseedCoinStatus.get(), 350);
    ASSERT_EQ(gameData().purchases.GetTotalPurchase(), purchasesBefore + 1);
    EXPECT_EQ(gameData().purchases.all().back().Sku, "OrderFromAWS");
    EXPECT_EQ(gameData().purchases.all().back().Reason, reasonCloudCoins);
}

TEST(ProfileSync, ASaveNeverLowersTheLevelAndKeepsWhatTheOperatorsSet) {
    const std::string id = playerWithARow();
    drive("coins 321");
    drive(fmt::format(
        R"(cloud put pf_userprofile {{"Unique_Id": "{}", "LastUnlockedLevel": 40, "Gold": 5, "XmlName": "Level-95.xml, Level- 96.xml,", "IsAdEnabledFromServer": 1, "IpAddress": "x", "UserName": "Ann"}})",
        id));
    std::vector<std::string> files;
    ProfileSync::OnPayingUserLevelFiles.subscribe(engine::thisRun(),
                                                  [&](const std::vector<std::string>& named) { files = named; });
    ProfileSync::UpdateUserData();
    runFor(1.5f);
    const Json row = rowOf(id);
    EXPECT_EQ(row["LastUnlockedLevel"], 40) << "the device is behind";
    EXPECT_EQ(row["Gold"], 321) << "the device's balance is written as it stands";
    EXPECT_EQ(row["XmlName"], "Level-95.xml, Level- 96.xml,");
    EXPECT_EQ(row["IsAdEnabledFromServer"], 1);
    EXPECT_EQ(row["IpAddress"], "x");
    EXPECT_EQ(row["UserName"], "Ann");
    EXPECT_EQ(row["OneSignalId"], "NA");
    EXPECT_THAT(files, ElementsAre("Level-95.xml", "Level- 96.xml")) << "trimmed, without the empty part";
}

// What the new row and a save do with each attribute of the profile: the new row holds all but two, and a save writes
// the device's value or keeps the row's.
enum class OnSave { Key, Device, Kept };
struct ProfileAttribute {
    const char* name;
    bool inNewRow;
    OnSave save;
};
constexpr ProfileAttribute profileAttributes[] = {
    {"Unique_Id", true, OnSave::Key},
    {"LastUnlockedLevel", true, OnSave::Device},
    {"Gold", true, OnSave::Device},
    {"FB_Id", true, OnSave::Device},
    {"WrapPower", true, OnSave::Device},
    {"SwapPower", true, OnSave::Device},
    {"ScissorPower", true, OnSave::Device},
    {"DartPower", true, OnSave::Device},
    {"PlusPower", true, OnSave::Device},
    {"ShopOpenCount", true, OnSave::Device},
    {"UserName", true, OnSave::Kept},
    {"GAID", true, OnSave::Device},
    {"IDFA", true, OnSave::Device},
    {"TotalInAppCount", true, OnSave::Device},
    {"Version", true, OnSave::Device},
    {"Platform", true, OnSave::Device},
    {"LastLevelRetry", true, OnSave::Device},
    {"LastPlayedDate", true, OnSave::Device},
    {"DeviceInfo", true, OnSave::Device},
    {"LastLevelStartDate", true, OnSave::Device},
    {"XmlName", true, OnSave::Kept},
    {"ShowAds", true, OnSave::Device},
    {"IsAdEnabledFromServer", true, OnSave::Kept},
    {"PlayingDay", true, OnSave::Device},
    {"CoinsToAdd", true, OnSave::Kept},
    {"FirstPlayingDay", true, OnSave::Device},
    {"UpdatedDate", true, OnSave::Device},
    {"UpdatedDateTime", true, OnSave::Device},
    {"OneSignalId", false, OnSave::Device},
    {"IpAddress", false, OnSave::Kept},
    {"PurchasedCoins", true, OnSave::Device},
    {"SpentCoins", true, OnSave::Device},
    {"FreeCoins", true, OnSave::Device},
    {"TotalAdSeen", true, OnSave::Device},
    {"InstalledVersion", true, OnSave::Kept},
    {"UserOfferId", true, OnSave::Device},
    {"UserOfferStartDate", true, OnSave::Device},
    {"DeviceModel", true, OnSave::Device},
    {"DeviceOS", true, OnSave::Device},
};

// Every attribute of the profile reaches the row: the new row holds each that the device sets in it, and a save over a
// row whose every attribute is out of date writes each that the device owns and leaves each that the row keeps.
TEST(ProfileSync, EveryAttributeOfTheProfileReachesTheRow) {
    const std::string id = playerWithARow();
    const Json made = rowOf(id);
    for (const ProfileAttribute& attribute : profileAttributes)
        EXPECT_EQ(made.contains(attribute.name), attribute.inNewRow) << attribute.name << " in " << made.dump();

    Json outOfDate = {{"Unique_Id", id}};
    for (const auto& [name, inNewRow, save] : profileAttributes) {
        if (save == OnSave::Key) continue;
        outOfDate[name] = made.value(name, Json("")).is_string() ? Json("old") : Json(9999);
    }
    outOfDate["LastUnlockedLevel"] = 1;
    outOfDate["CoinsToAdd"] = 0;
    drive("progress 30\ncoins 321");
    PersonalOfferCloud::Instance().UserOfferId = 7;
    PersonalOfferCloud::Instance().DateForOfferTableRangeKey = "2026-03-01";
    drive("cloud put pf_userprofile " + outOfDate.dump());
    ProfileSync::UpdateUserData();
    runFor(1.5f);
    const Json saved = rowOf(id);
    for (const auto& [name, inNewRow, save] : profileAttributes) {
        if (save == OnSave::Device)
            EXPECT_NE(saved.value(name, Json()), outOfDate[name]) << name << " " << saved.dump();
        if (save == OnSave::Kept) EXPECT_EQ(saved.value(name, Json()), outOfDate[name]) << name << " " << saved.dump();
    }
    EXPECT_EQ(saved["LastUnlockedLevel"], 30);
    EXPECT_EQ(saved["Gold"], 321);
    EXPECT_EQ(saved["OneSignalId"], "NA");
}

TEST(ProfileSync, AGarbledRowEndsQuietlyWithNothingLost) {
    const std::string id = playerWithARow();
    for (const char* gold : {R"("lots")", "12.5", "null", "[1]"}) {
        SCOPED_TRACE(gold);
        drive("coins 77");
        drive(fmt::format(
            R"(cloud put pf_userprofile {{"Unique_Id": "{}", "LastUnlockedLevel": 99999999, "Gold": {}, "CoinsToAdd": "x", "PurchasedCoins": "y"}})",
            id, gold));
        prefs::PurcahseedCoinStatus.set(5);
        ProfileSync::GetUserData(id);
        runFor(1.5f);
        EXPECT_EQ(profile().LastUnlockedLevel, levelWorld().TOTAL_LEVELS) << "the player stops at the last level";
        EXPECT_EQ(wallet().coins(), 77) << "the row is ahead, but its coins cannot be read: the device's stand";
        EXPECT_EQ(prefs::PurcahseedCoinStatus.get(), 5);
        const Json row = rowOf(id);
        EXPECT_EQ(row["LastUnlockedLevel"], levelWorld().TOTAL_LEVELS);
        EXPECT_EQ(row["Gold"], 77);
    }
}

// A number longer than the cloud can hold, planted in the stored row, costs that attribute alone.
TEST(ProfileSync, ARowWithANumberTooLongToHoldIsStillSaved) {
    const std::string id = playerWithARow();
    drive("coins 321");
    drive(fmt::format(
        R"(cloud put pf_userprofile {{"Unique_Id": "{}", "LastUnlockedLevel": 20, "Blast_Tournament": 4}})", id));
    // As an editor of the file would, behind the store's back.
    sqlite3* file = nullptr;
    ASSERT_EQ(sqlite3_open((engine::dataFolder() / "cloud" / "tables.sqlite").c_str(), &file), SQLITE_OK);
    sqlite3_busy_timeout(file, 5000);
    EXPECT_EQ(sqlite3_exec(file,
                           R"(UPDATE items SET item = replace(item, '"Blast_Tournament":{"N":"4"}',)"
                           R"( '"Blast_Tournament":{"N":"123456789012345678901234567890123456789"}'))"
                           R"( WHERE tbl = 'pf_userprofile')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    EXPECT_EQ(sqlite3_changes(file), 1);
    sqlite3_close(file);
    profile().LastUnlockedLevel = 25;
    ProfileSync::UpdateUserData();
    runFor(1.5f);
    const Json row = rowOf(id);
    EXPECT_EQ(row["LastUnlockedLevel"], 25) << row.dump();
    EXPECT_EQ(row["Gold"], 321);
    EXPECT_FALSE(row.contains("Blast_Tournament")) << "what cannot be held is left out";
}

// A row grown to what a row may hold: the cloud refuses every save that adds to it, which the log tells and the sync
// icon shows as it shows any failure, and a save that an insert found owed to the row is not sent again and again.
TEST(ProfileSync, ASaveThatTheCloudRefusesForTheRowsSizeIsToldAndNotSentAgain) {
    const std::string id = playerWithARow();
    drive(fmt::format(R"(cloud put pf_userprofile {{"Unique_Id": "{}", "LastUnlockedLevel": 1, "Notes": "{}"}})", id,
                      std::string(400 * 1024 - 100, 'x')));
    profile().LastUnlockedLevel = 25;
    testing::internal::CaptureStderr();
    ProfileSync::UpdateUserData();
    const bool failed = runUntil([] { return std::string_view(shownSyncIcon()) == "failure"; }, 20);
    const std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(failed);
    EXPECT_THAT(logged, testing::HasSubstr("the cloud refused the profile's save as written: Item size has exceeded"));
    EXPECT_EQ(rowOf(id)["LastUnlockedLevel"], 1);

    // An insert that finds the row refreshes it as a save does, and owes that save to it when it does not land.
    requestsStartingWith("");
    ProfileSync::InsertUserData({});
    ASSERT_TRUE(runUntil([] { return requestsStartingWith("UpdateItem pf_userprofile") > 0; }, 10));
    for (int read = 0; read < 3; ++read) drive("cloud rows pf_userprofile"), runFor(1);
    EXPECT_EQ(requestsStartingWith("UpdateItem pf_userprofile"), 0) << "the refused save went again";
}

TEST(ProfileSync, TheRowsOfferDecidesTheNextChoiceAndAnEndedOneIsSavedAsFinished) {
    const std::string id = playerWithARow();
    PersonalOfferCloud& offer = PersonalOfferCloud::Instance();
    for (const auto& [daysAgo, checks] : {std::pair{20, true}, std::pair{10, false}}) {
        drive(fmt::format(
            R"(cloud put pf_userprofile {{"Unique_Id": "{}", "UserOfferId": 105, "UserOfferStartDate": "{}"}})", id,
            isoDateText(utcNow() - daysAgo * 86400)));
        ProfileSync::GetUserData(id);
        runFor(1.5f);
        EXPECT_EQ(offer.doCheckForOffer, checks) << daysAgo << " days after the last offer began";
    }

    // Once the level sync that followed has saved the row too.
    runFor(5);
    offer.UserOfferId = 7;
    offer.isFetchingOfferData = false;
    offer.DateForOfferTableRangeKey = "2026-03-01";
    drive(fmt::format(R"(cloud put pf_userprofile {{"Unique_Id": "{}", "UserOfferId": 7}})", id));
    ProfileSync::UpdateUserData();
    runFor(1.5f);
    EXPECT_EQ(rowOf(id)["UserOfferId"], 107) << "an offer that has ended";
    EXPECT_EQ(rowOf(id)["UserOfferStartDate"], "2026-03-01");
}

TEST(ProfileSync, TheCoinSaveWritesTheBalanceAndItsStatistics) {
    const std::string id = playerWithARow();
    drive("coins 640");
    prefs::SpentCoinStatus.set(12);
    prefs::FreeCoinStatus.set(9);
    prefs::PurcahseedCoinStatus.set(300);
    std::optional<RequestStatus> answered;
    prefs::NewAWSCoinsUpdate.set(0);
    DataBaseManager::Instance().UpdateUserCoins([&](RequestStatus status) { answered = status; });
    ASSERT_TRUE(runUntil([&] { return answered.has_value(); }, 5));
    EXPECT_EQ(*answered, RequestStatus::Success);
    EXPECT_EQ(rowOf(id)["Gold"], 640);
    for (const auto& [statistic, coins] : {std::pair{"SpentCoins", 12}, {"FreeCoins", 9}, {"PurchasedCoins", 300}})
        EXPECT_EQ(rowOf(id)[statistic], coins) << statistic;
    EXPECT_EQ(prefs::NewAWSCoinsUpdate.get(), 1) << "the row holds this device's coins";
    EXPECT_FALSE(isCommonLoadingShown());

    answered.reset();
    prefs::NewAWSCoinsUpdate.set(0);
    drive("cloud fail 1");
    DataBaseManager::Instance().UpdateUserCoins([&](RequestStatus status) { answered = status; });
    ASSERT_TRUE(runUntil([&] { return answered.has_value(); }, 5));
    EXPECT_EQ(*answered, RequestStatus::Exception);
    EXPECT_EQ(prefs::NewAWSCoinsUpdate.get(), 0) << "a failed save leaves the mark";
    EXPECT_FALSE(isCommonLoadingShown());

    // Without consent nothing is sent and no cover comes up.
    answered.reset();
    prefs::GDPRComply.set(0);
    DataBaseManager::Instance().UpdateUserCoins([&](RequestStatus status) { answered = status; });
    runFor(0.5f);
    EXPECT_FALSE(isCommonLoadingShown());
    EXPECT_FALSE(answered);
    prefs::GDPRComply.set(1);

    cloudSync().AWSSync = false;
    answered.reset();
    DataBaseManager::Instance().UpdateUserCoins([&](RequestStatus status) { answered = status; });
    runFor(1);
    EXPECT_FALSE(answered) << "with the sync off nothing answers";
}

// Tables whose reads of a row each change the device just after their answer has come, before the caller hears it: the
// network or the sync goes between a read and the write that follows it.
class ChangedAfterTheRead : public ForwardingTables {
public:
    ChangedAfterTheRead(TableStore& inner, std::function<void()> change)
        : ForwardingTables(inner), change_(std::move(change)) {}
    using TableStore::getItem;

    void getItem(GetItemRequest request, Reply<GetItemResult> done) override {
        inner_.getItem(std::move(request), [this, done = std::move(done)](GetItemResult read) {
            change_();
            done(std::move(read));
        });
    }

private:
    std::function<void()> change_;
};

// The purchase that waits for the coin save hears of the failure once, the cover goes, and the row is made by the next
// coin save once the network is back.
TEST(ProfileSync, ACoinSaveWhoseNetworkGoesBeforeItsInsertAnswersOnce) {
    const std::string id = playerWithARow();
    bool deleted = false;
    tableStore().deleteItem({.table = std::string(UsersProfileData::table), .key = {{"Unique_Id", id}}},
                            [&](WriteResult) { deleted = true; });
    ASSERT_TRUE(runUntil([&] { return deleted; }, 5));
    drive("coins 480");
    ChangedAfterTheRead offline(tableStore(), [] { DevicePort::local().reachable = false; });
    std::vector<RequestStatus> answers;
    ProfileSync::UpdateUserCoins([&](RequestStatus status) { answers.push_back(status); },
                                 {.store = &offline, .proxy = false});
    ASSERT_TRUE(runUntil([&] { return !answers.empty(); }, 5)) << "the purchase hears nothing";
    EXPECT_THAT(answers, ElementsAre(RequestStatus::Exception));
    EXPECT_FALSE(isCommonLoadingShown());

    DevicePort::local().reachable = true;
    runFor(3);
    EXPECT_FALSE(rowOf(id).is_object());
    EXPECT_EQ(answers.size(), 1u) << "answered once, also when the network is back";
    std::optional<RequestStatus> again;
    ProfileSync::UpdateUserCoins([&](RequestStatus status) { again = status; });
    ASSERT_TRUE(runUntil([&] { return again.has_value(); }, 5));
    EXPECT_EQ(*again, RequestStatus::Success);
    EXPECT_EQ(rowOf(id)["Gold"], 480);
    EXPECT_EQ(wallet().coins(), 480);
    EXPECT_FALSE(isCommonLoadingShown());
}

// The sync switched off between the row's read and its save, as the remote settings may: a load or a save keeps its
// merge on the device and sends nothing; the next save once the sync is on again brings it to the row.
TEST(ProfileSync, AMergeWhoseSyncWentOffSinceTheReadIsNotSent) {
    const std::string id = playerWithARow();
    const std::vector<std::pair<const char*, std::function<void(CloudRoad)>>> syncs{
        {"the load", [&](CloudRoad road) { ProfileSync::GetUserData(id, road); }},
        {"the save", [](CloudRoad road) { ProfileSync::UpdateUserData(road); }}};
    int balance = 480;
    for (const auto& [name, start] : syncs) {
        SCOPED_TRACE(name);
        drive(fmt::format("coins {}", balance));
        runFor(1);
        EmbeddedCloud::instance().takeRequests();
        ChangedAfterTheRead switchedOff(tableStore(), [] { cloudSync().AWSSync = false; });
        start({.store = &switchedOff, .proxy = false});
        runFor(3);
        EXPECT_EQ(requestsStartingWith("UpdateItem pf_userprofile"), 0);
        EXPECT_NE(rowOf(id)["Gold"], balance);
        EXPECT_EQ(wallet().coins(), balance);

        cloudSync().AWSSync = true;
        ProfileSync::UpdateUserData();
        ASSERT_TRUE(runUntil([&] { return rowOf(id)["Gold"] == balance; }, 5));
        balance += 20;
    }
}

// Another device takes a grant between the coin save's read and its write: the write is refused, the row read again,
// and the balance saved holds that grant, once.
TEST(ProfileSync, ACoinSaveThatFindsAGrantTakenMeanwhileReadsTheRowAgain) {
    const std::string id = playerWithARow();
    drive("coins 300");
    EmbeddedCloud& cloud = EmbeddedCloud::instance();
    cloud.latency = 0.3f;
    cloud.takeRequests();
    std::optional<RequestStatus> answered;
    DataBaseManager::Instance().UpdateUserCoins([&](RequestStatus status) { answered = status; });
    int reads = 0;
    const auto writeSent = [&] {
        bool sent = false;
        for (const std::string& request : cloud.takeRequests()) {
            reads += request.starts_with("GetItem pf_userprofile");
            sent |= request.starts_with("UpdateItem pf_userprofile");
        }
        return sent;
    };
    ASSERT_TRUE(runUntil(writeSent, 5));
    const std::string receipt = "grant-0123456789abcdef0123456789abcdef-0-50";
    UpdateItemRequest taken{
        "pf_userprofile", {{"Unique_Id", id}}, "SET GrantReceipt = :receipt, Gold = :gold, CoinCredits = :credits"};
    taken.values = {{":receipt", receipt}, {":gold", 700}, {":credits", Item{{receipt, 50}}}};
    ASSERT_TRUE(cloud.tables().updateItem(taken).ok());
    ASSERT_TRUE(runUntil([&] { return answered.has_value(); }, 5));
    EmbeddedCloud::instance().latency = 0;
    writeSent();

    EXPECT_EQ(*answered, RequestStatus::Success);
    EXPECT_EQ(reads, 2) << "read again once";
    EXPECT_EQ(wallet().coins(), 350) << "the device's balance, with the other's grant";
    const Json row = rowOf(id);
    EXPECT_EQ(row["Gold"], 350);
    EXPECT_EQ(row["CoinCredits"][receipt], 50);
    EXPECT_EQ(row["GrantReceipt"], receipt);
    EXPECT_FALSE(isCommonLoadingShown());
}

// The save that takes a grant is refused because another device took that grant meanwhile: its coins come to this
// device as another device's do, and nothing here records them as a payment of its own.
TEST(ProfileSync, AGrantThatAnotherDeviceTookWhileThisOnesSaveWasOnItsWayIsNotRecordedHere) {
    const std::string id = playerWithARow();
    drive("coins 200");
    drive(fmt::format("cloud grant 50 {}", id));
    ASSERT_FALSE(gameData().purchases.contains(OrderFromAWS));
    EmbeddedCloud& cloud = EmbeddedCloud::instance();
    cloud.latency = 0.3f;
    cloud.takeRequests();
    ProfileSync::GetUserData(id);
    const auto saveSent = [] { return requestsStartingWith("UpdateItem pf_userprofile") > 0; };
    ASSERT_TRUE(runUntil(saveSent, 5));
    // The other device's save, which took the same places of the same series.
    const std::string receipt = grantReceiptFor(id, "", 0, 50);
    UpdateItemRequest taken{"pf_userprofile",
                            {{"Unique_Id", id}},
                            "SET GrantReceipt = :receipt, CoinsToAdd = :nothing, Gold = :gold, CoinCredits = :credits"};
    taken.values = {{":receipt", receipt}, {":nothing", 0}, {":gold", 700}, {":credits", Item{{receipt, 50}}}};
    ASSERT_TRUE(cloud.tables().updateItem(taken).ok());
    runFor(3);
    cloud.latency = 0;

    EXPECT_EQ(wallet().coins(), 250) << "the other device's grant, once";
    EXPECT_FALSE(gameData().purchases.contains(OrderFromAWS)) << "paid on the other device";
    EXPECT_TRUE(drive("pref GrantUnderWay")["value"].is_null());
    EXPECT_EQ(rowOf(id)["Gold"], 250);
}

// The operators add to a grant that they set by hand, which lists no placements, while the save that takes it is on
// its way: that save is refused, and the grant is taken whole from a new read, so that the coins added are paid too
// and not wiped from the row with the grant the save had read.
TEST(ProfileSync, CoinsAddedToAGrantWhileItsSaveIsOnItsWayArePaidWithIt) {
    const std::string id = playerWithARow();
    drive("coins 200");
    drive(fmt::format(R"(cloud put pf_userprofile {{"Unique_Id": "{}", "CoinsToAdd": 50}})", id));
    EmbeddedCloud& cloud = EmbeddedCloud::instance();
    cloud.latency = 0.3f;
    cloud.takeRequests();
    ProfileSync::GetUserData(id);
    const auto saveSent = [] { return requestsStartingWith("UpdateItem pf_userprofile") > 0; };
    ASSERT_TRUE(runUntil(saveSent, 5));
    // As an operator who read the row meanwhile adds to its grant.
    ASSERT_TRUE(cloud.tables().updateItem(coins::grantPlacement(id, 50, "", 30, "by-hand")).ok());
    runFor(3);
    cloud.latency = 0;

    EXPECT_EQ(wallet().coins(), 280) << "the grant, with what was added to it";
    EXPECT_EQ(rowOf(id)["CoinsToAdd"], 0);
    EXPECT_EQ(rowOf(id)["Gold"], 280);
    ProfileSync::GetUserData(id);
    runFor(1.5f);
    EXPECT_EQ(wallet().coins(), 280) << "paid once";
}

// The store pays coins while the save that takes a grant is on its way: what the balance includes keeps that
// purchase once the grant is paid, so no later merge, which finds it in the account's log, pays it again.
TEST(ProfileSync, CoinsBoughtWhileAGrantIsTakenArePaidOnce) {
    const std::string id = playerWithARow();
    drive("coins 200");
    drive(fmt::format("cloud grant 50 {}", id));
    EmbeddedCloud& cloud = EmbeddedCloud::instance();
    cloud.latency = 4;
    cloud.takeRequests();
    ProfileSync::GetUserData(id);
    const auto saveSent = [] { return requestsStartingWith("UpdateItem pf_userprofile") > 0; };
    ASSERT_TRUE(runUntil(saveSent, 10));
    drive("popup ShopScreen\nwait 1\ntap Row-1/btn-buy\nwait 0.5\ntap btn-store-buy");
    ASSERT_TRUE(runUntil([] { return wallet().coins() > 200; }, 3)) << "the store pays before the save's answer";
    const int bought = wallet().coins() - 200;
    ASSERT_TRUE(runUntil([&] { return wallet().coins() == 250 + bought; }, 10)) << "then the grant";
    cloud.latency = 0;
    runFor(2);

    for (int load = 0; load < 2; ++load) {
        ProfileSync::GetUserData(id);
        runFor(1.5f);
        EXPECT_EQ(wallet().coins(), 250 + bought) << "load " << load;
    }
    EXPECT_EQ(rowOf(id)["Gold"], 250 + bought);
}

// The store pays coins while a fresh device's first row reads the account's purchase log, which that purchase
// reaches only after the read: the row and the device's balance include it, so that no later merge, which finds it in
// the log, pays it again.
TEST(ProfileSync, CoinsBoughtWhileTheFirstRowReadsThePurchaseLogArePaidOnce) {
    bootOnAFreshCloud(Consent::NotAsked);
    const int before = wallet().coins();
    EmbeddedCloud& cloud = EmbeddedCloud::instance();
    cloud.latency = 3;
    cloud.takeRequests();
    drive("tap btn-agree");
    const auto logRead = [] { return requestsStartingWith("Query pf_purchasedetails_new") > 0; };
    ASSERT_TRUE(runUntil(logRead, 15));
    drive("popup ShopScreen\nwait 1\ntap Row-1/btn-buy\nwait 0.5\ntap btn-store-buy");
    ASSERT_TRUE(runUntil([&] { return wallet().coins() > before; }, 2)) << "the store pays before the read's answer";
    const int bought = wallet().coins() - before;
    ASSERT_TRUE(runUntil([] { return prefs::NewAWSCoinsUpdate.get() == 1; }, 10)) << "the row is made";
    cloud.latency = 0;
    runFor(2);

    const std::string id = profile().UniqueId;
    for (int load = 0; load < 2; ++load) {
        ProfileSync::GetUserData(id);
        runFor(1.5f);
        EXPECT_EQ(wallet().coins(), before + bought) << "load " << load;
    }
    EXPECT_EQ(rowOf(id)["Gold"], before + bought);
}

// A device ahead of the account's profile that it loads (a guest who logs in) goes over to that row with its further
// level, and the row keeps its name and its coins, with the device's on top and the row's grant paid, once; the
// device's own row is left as it was.
TEST(ProfileSync, ADeviceAheadOfTheProfileItLoadsSavesTheMergeInTheRowRead) {
    const std::string id = playerWithARow();
    drive("progress 40\ncoins 100");
    const Json own = rowOf(id);
    drive(
        R"(cloud put pf_userprofile {"Unique_Id": "account-row", "LastUnlockedLevel": 10, "Gold": 900, "CoinsToAdd": 50, "UserName": "Ann"})");
    ProfileSync::GetUserData("account-row");
    runFor(3);
    EXPECT_EQ(profile().UniqueId, "account-row");
    EXPECT_EQ(wallet().coins(), 1050) << "the account's coins, the device's and the grant";
    const Json row = rowOf("account-row");
    EXPECT_EQ(row["LastUnlockedLevel"], 40);
    EXPECT_EQ(row["UserName"], "Ann");
    EXPECT_EQ(row["Gold"], 1050);
    EXPECT_EQ(row["CoinsToAdd"], 0);
    EXPECT_EQ(rowOf(id)["Gold"], own["Gold"]);
    EXPECT_EQ(rowOf(id)["FB_Id"], own["FB_Id"]);
    ProfileSync::GetUserData("account-row");
    runFor(3);
    EXPECT_EQ(wallet().coins(), 1050) << "a load of the row once joined adds nothing";
    EXPECT_EQ(rowOf("account-row")["Gold"], 1050);
}

// The guest's coins given and spent come with its balance: the account's row counts them on top of its own.
TEST(ProfileSync, AGuestThatJoinsAnAccountBringsTheCoinsItWasGivenAndSpentToTheRowsStatistics) {
    playerWithARow();
    drive("progress 40\ncoins 100\npref FreeCoinStatus int 35\npref SpentCoinStatus int 5");
    drive(
        R"(cloud put pf_userprofile {"Unique_Id": "account-row", "LastUnlockedLevel": 10, "Gold": 900, "FreeCoins": 30, "SpentCoins": 12})");
    ProfileSync::GetUserData("account-row");
    runFor(3);
    ASSERT_EQ(profile().UniqueId, "account-row");
    EXPECT_EQ(rowOf("account-row")["FreeCoins"], 65);
    EXPECT_EQ(rowOf("account-row")["SpentCoins"], 17);
    EXPECT_EQ(prefs::FreeCoinStatus.get(), 65);
    ProfileSync::UpdateUserData();
    runFor(3);
    EXPECT_EQ(rowOf("account-row")["FreeCoins"], 65) << "counted once";
}

// A guest with 100 coins and a row of its own logs in to an account whose row holds 900, through a slow cloud.
struct Joining {
    std::string id;
    Json own;

    // Until the login's load of the account's row has read it, and its answer is on its way.
    void start() {
        id = playerWithARow();
        drive("progress 40\ncoins 100");
        own = rowOf(id);
        drive(
            R"(cloud put pf_userprofile {"Unique_Id": "account-row", "LastUnlockedLevel": 10, "Gold": 900, "UserName": "Ann"})");
        EmbeddedCloud& cloud = EmbeddedCloud::instance();
        cloud.latency = 0.3f;
        cloud.takeRequests();
        ProfileSync::GetUserData("account-row");
        ASSERT_TRUE(runUntil([&] { return !cloud.takeRequests().empty(); }, 5)) << "the login's load has read";
    }

    // Once it has come: the joined balance stands on the device and in the account's row, once, also after another
    // load of that row, and the guest's row keeps what it held.
    void expectJoinedOnce() const {
        EXPECT_EQ(profile().UniqueId, "account-row");
        EXPECT_EQ(wallet().coins(), 1000);
        EXPECT_EQ(rowOf("account-row")["Gold"], 1000);
        EXPECT_EQ(rowOf(id)["Gold"], own["Gold"]) << "the guest's row";
        ProfileSync::GetUserData("account-row");
        runFor(3);
        EXPECT_EQ(wallet().coins(), 1000) << "nothing joined twice";
        EXPECT_EQ(rowOf("account-row")["Gold"], 1000);
    }
};

// A coin save that read the guest's own row while the guest's load of the account's row was on its way, and whose
// merge comes once the device has joined the account, is left: the joined balance stands on the device and in the
// account's row, once, and the guest's row keeps what it held.
TEST(ProfileSync, ACoinSaveThatReadTheGuestsRowBeforeItJoinedTheAccountIsLeft) {
    Joining joining;
    ASSERT_NO_FATAL_FAILURE(joining.start());
    std::optional<RequestStatus> answered;
    DataBaseManager::Instance().UpdateUserCoins([&](RequestStatus status) { answered = status; });
    ASSERT_TRUE(runUntil([&] { return answered.has_value(); }, 5));
    EmbeddedCloud::instance().latency = 0;
    runFor(2);
    joining.expectJoinedOnce();
}

// The guest's own session load, asked while its login's load of the account's row was on its way and answered once the
// device has joined the account, is left: it neither takes the device back to the guest's row nor joins the account's
// balance to that row.
TEST(ProfileSync, ASessionLoadOfTheGuestsRowAnsweredAfterItJoinedTheAccountIsLeft) {
    Joining joining;
    ASSERT_NO_FATAL_FAILURE(joining.start());
    ProfileSync::GetUserData(joining.id);
    runFor(3);
    EmbeddedCloud::instance().latency = 0;
    runFor(2);
    joining.expectJoinedOnce();
    EXPECT_EQ(profile().UniqueId, "account-row");
}

// The 15 coins of a first login to an account that no profile carries count as given, on the device and in the profile
// made for the account, and are reported once as coins earned.
TEST(AccountLink, AFirstLoginsBonusCountsAsCoinsGiven) {
    const std::vector<Json> answers = driveProgram(
        engine::dataFolder() / "one",
        "progress 30\ncoins 500\npref FreeCoinStatus int 7\nwait 3\nanalytics\nlogin ann Ann\nwait 5\nstate\n"
        "pref FreeCoinStatus\nanalytics\ncloud rows pf_userprofile",
        "--cloud-dir " + (engine::dataFolder() / "cloud").string());
    ASSERT_GE(answers.size(), 4u);
    const Json& state = answers[answers.size() - 4];
    EXPECT_EQ(state["coins"], 515);
    EXPECT_EQ(answers[answers.size() - 3]["value"], 22) << "the bonus among the coins given";
    int earned = 0;
    for (const Json& report : answers[answers.size() - 2]["reports"])
        if (report["name"] == "earn_virtual_currency") earned += 1;
    EXPECT_EQ(earned, 1) << answers[answers.size() - 2].dump();
    const Json& rows = answers.back()["rows"];
    ASSERT_EQ(rows.size(), 1u) << rows.dump();
    EXPECT_EQ(rows[0]["FreeCoins"], 22);
    EXPECT_EQ(rows[0]["Gold"], 515);
}

// Two data folders on one cloud folder are two devices of the same players.
TEST(AccountLink, TheProgressOfOneDeviceReturnsOnTheOtherAfterTheLogin) {
    const std::string options = "--cloud-dir " + (engine::dataFolder() / "cloud").string();
    const Json first = driveProgram(engine::dataFolder() / "one",
                                    "progress 30\ncoins 500\nwait 3\nlogin ann Ann\nwait 5\nstate", options)
                           .back();
    EXPECT_EQ(first["coins"], 515) << "a new account's 15 coins";
    ASSERT_FALSE(first["player"].get<std::string>().empty());

    const Json second =
        driveProgram(engine::dataFolder() / "two", "progress 2\nwait 3\nlogin ann Ann\nwait 5\nstate", options).back();
    EXPECT_EQ(second["coins"], 515) << "no second bonus, and the cloud's coins";
    EXPECT_EQ(second["unlocked"], 30);
    EXPECT_EQ(second["player"], first["player"]);

    // Another account, whose profile another device made, takes this one's place whole.
    driveProgram(engine::dataFolder() / "three", "progress 12\ncoins 77\nwait 3\nlogin bob Bob\nwait 5", options);
    const Json swapped = driveProgram(engine::dataFolder() / "two", "login bob Bob\nwait 8\nstate", options).back();
    EXPECT_EQ(swapped["coins"], 92);
    EXPECT_EQ(swapped["unlocked"], 12);
    EXPECT_NE(swapped["player"], first["player"]);
}

// Another account that no profile carries starts afresh: the device's progress is wiped under a new identity, and a
// profile is made for that account. The one before keeps its own.
TEST(AccountLink, AnotherAccountWithoutAProfileStartsAfresh) {
    const std::string options = "--cloud-dir " + (engine::dataFolder() / "cloud").string();
    const std::vector<Json> answers = driveProgram(
        engine::dataFolder() / "one",
        "progress 9\ncoins 40\nwait 3\nlogin cat Cat\nwait 5\nstate\nlogout\nlogin dan Dan\nwait 8\nstate\n"
        "cloud rows pf_userprofile FB_Id=dan\ncloud rows pf_userprofile FB_Id=cat",
        options);
    ASSERT_EQ(answers.size(), 12u);
    const Json& before = answers[5];
    const Json& after = answers[9];
    EXPECT_EQ(before["coins"], 55);
    EXPECT_NE(after["player"], before["player"]);
    EXPECT_EQ(after["unlocked"], 1);
    EXPECT_LT(after["coins"].get<int>(), 55);
    ASSERT_EQ(answers[10]["rows"].size(), 1u);
    EXPECT_EQ(answers[10]["rows"][0]["Unique_Id"], after["player"]);
    ASSERT_EQ(answers[11]["rows"].size(), 1u);
    EXPECT_EQ(answers[11]["rows"][0]["Gold"], 55) << "the account before keeps its own";
    EXPECT_EQ(answers[11]["rows"][0]["LastUnlockedLevel"], 9);
}

// Another device that makes the player's row, at level 1, after this device's load found none and before its insert
// lands; `saveFails` also refuses the save that follows, once, as a cloud that stops answering for a moment.
class AnotherDeviceMakesTheRow : public ForwardingTables {
public:
    using ForwardingTables::ForwardingTables;
    using TableStore::putItem, TableStore::updateItem;

    bool saveFails = false;

    void putItem(PutItemRequest request, Reply<WriteResult> done) override {
        if (request.table != UsersProfileData::table || !request.condition || std::exchange(raced_, true))
            return inner_.putItem(std::move(request), std::move(done));
        PutItemRequest theirs{request.table, request.item};
        theirs.item["LastUnlockedLevel"] = 1;
        inner_.putItem(std::move(theirs),
                       [this, request = std::move(request), done = std::move(done)](WriteResult) mutable {
                           inner_.putItem(std::move(request), std::move(done));
                       });
    }
    void updateItem(UpdateItemRequest request, Reply<WriteResult> done) override {
        if (request.table == UsersProfileData::table && std::exchange(saveFails, false))
            return done({.error = {CloudFault::Network, "no answer"}});
        inner_.updateItem(std::move(request), std::move(done));
    }

private:
    bool raced_ = false;
};

// The insert then refreshes that row rather than replace it, and the level sync follows as after any insert. Whoever
// waits for the insert hears of its success only once the refresh has landed; a refresh that the cloud does not take
// is answered as a failure, and goes again when the cloud answers again.
TEST(ProfileSync, ARowThatAnotherDeviceMadeBeforeTheInsertIsRefreshedAndTheLevelsFollow) {
    const std::string id = playerWithARow();
    for (const bool saveFails : {true, false}) {
        SCOPED_TRACE(saveFails ? "the refresh fails once" : "the refresh lands");
        const int level = saveFails ? 15 : 12;
        profile().LastUnlockedLevel = level;
        bool deleted = false;
        tableStore().deleteItem({.table = std::string(UsersProfileData::table), .key = {{"Unique_Id", id}}},
                                [&](WriteResult) { deleted = true; });
        ASSERT_TRUE(runUntil([&] { return deleted; }, 5));
        AnotherDeviceMakesTheRow raced(tableStore());
        raced.saveFails = saveFails;
        int levelSyncs = 0;
        const engine::Tracked listener;
        ProfileSync::OnProfileSaved.subscribe(&listener, [&] { ++levelSyncs; });
        std::optional<RequestStatus> answer;
        ProfileSync::InsertUserData([&](RequestStatus status) { answer = status; }, {.store = &raced, .proxy = false});
        ASSERT_TRUE(runUntil([&] { return answer.has_value(); }, 5));
        if (saveFails) {
            EXPECT_EQ(*answer, RequestStatus::Exception);
            EXPECT_EQ(levelSyncs, 0);
            EXPECT_EQ(rowOf(id)["LastUnlockedLevel"], 1);
            // Any answer of the cloud's tells that it is back.
            drive("cloud rows pf_userprofile Unique_Id=" + id);
            runFor(3);
        } else {
            EXPECT_EQ(*answer, RequestStatus::Success);
        }
        EXPECT_EQ(levelSyncs, 1);
        EXPECT_EQ(rowOf(id)["LastUnlockedLevel"], level);
        runFor(3);
    }
}

// While an account switch waits for the other account's profile, the row that another device made meanwhile is that
// account's: the insert is followed by the load that completes the switch, and whoever waits hears once it has landed.
TEST(ProfileSync, ARowMadeMeanwhileWhileASwitchIsPendingIsLoaded) {
    const std::string id = playerWithARow();
    bool deleted = false;
    tableStore().deleteItem({.table = std::string(UsersProfileData::table), .key = {{"Unique_Id", id}}},
                            [&](WriteResult) { deleted = true; });
    ASSERT_TRUE(runUntil([&] { return deleted; }, 5));
    profile().LastUnlockedLevel = 15;
    prefs::AccountChangePending.set(1);
    AnotherDeviceMakesTheRow raced(tableStore());
    int levelSyncs = 0;
    const engine::Tracked listener;
    ProfileSync::OnProfileSaved.subscribe(&listener, [&] { ++levelSyncs; });
    std::optional<RequestStatus> answer;
    ProfileSync::InsertUserData([&](RequestStatus status) { answer = status; }, {.store = &raced, .proxy = false});
    ASSERT_TRUE(runUntil([&] { return answer.has_value(); }, 5));
    EXPECT_EQ(*answer, RequestStatus::Success);
    EXPECT_EQ(prefs::AccountChangePending.get(), 0) << "the switch is complete";
    EXPECT_EQ(levelSyncs, 1);
    EXPECT_EQ(rowOf(id)["LastUnlockedLevel"], 15) << "the merge was saved";
}

// The first login to an account that no profile carries writes the account into the player's own row, which the
// session's start has already made; the level sync follows that save as it follows every made or merged profile.
TEST(AccountLink, AFirstLoginToANewAccountIsFollowedByTheLevelSync) {
    const std::string id = playerWithARow();
    drive("cloud requests");
    drive("login ann Ann");
    runFor(12);
    const std::vector<std::string> sent = drive("cloud requests")["requests"];
    EXPECT_TRUE(std::ranges::any_of(sent, [](const std::string& each) {
        return each.starts_with("Query pf_leveldata");
    })) << fmt::format("{}", fmt::join(sent, "\n"));
    EXPECT_EQ(rowOf(id)["FB_Id"], "ann");
    EXPECT_EQ(profile().UniqueId, id);
}

// Another account's profile must be in hand before anything of the device goes: a look-up or a read that fails at
// any step switches nothing.
TEST(AccountLink, AFailureAtAnyStepOfTheCheckSwitchesNothing) {
    const std::string id = playerWithARow();
    drive("coins 321");
    drive(
        R"(cloud put pf_userprofile {"Unique_Id": "local:other", "FB_Id": "bob", "LastUnlockedLevel": 50, "Gold": 9})");
    int switches = 0;
    AccountLink::OnAccountSwitch.subscribe(engine::thisRun(), [&](const StoredProfile&) { ++switches; });
    for (const int step : {0, 1}) {
        failRequestAfter(step, [] { AccountLink::CheckIfUserProfileExist("bob", "ann"); });
        runFor(16);
        EXPECT_EQ(switches, 0) << "failing request " << step;
        EXPECT_EQ(wallet().coins(), 321);
        EXPECT_EQ(profile().UniqueId, id);
        EXPECT_FALSE(isCommonLoadingShown()) << "the cover goes by itself";
    }
    AccountLink::CheckIfUserProfileExist("bob", "ann");
    ASSERT_TRUE(runUntil([&] { return switches == 1; }, 5));
}

// The index answers from a copy of the table, so it can name Bob's profile after the profile itself has gone: no
// switch to a profile that is not there, the device as it was, and the login told that the check has not answered,
// so that it asks again; asked again, it finds the profile that is back.
TEST(AccountLink, AProfileThatTheIndexNamesButThatHasGoneSwitchesNothing) {
    const std::string id = playerWithARow();
    drive("coins 321");
    const std::string bob =
        R"(cloud put pf_userprofile {"Unique_Id": "local:other", "FB_Id": "bob", "LastUnlockedLevel": 50, "Gold": 9})";
    drive(bob);
    int switches = 0;
    AccountLink::OnAccountSwitch.subscribe(engine::thisRun(), [&](const StoredProfile&) { ++switches; });
    EmbeddedCloud& cloud = EmbeddedCloud::instance();
    cloud.takeRequests();
    std::optional<bool> answered;
    AccountLink::check({"bob", "ann", [&](bool checked) { answered = checked; }});
    // Gone once the index has answered, before the profile is read.
    ASSERT_TRUE(runUntil(
        [&] {
            const std::vector<std::string> sent = cloud.takeRequests();
            if (std::ranges::none_of(sent, [](const std::string& each) { return each.starts_with("GetItem"); }))
                return false;
            cloud.tables().deleteItem({"pf_userprofile", {{"Unique_Id", "local:other"}}});
            return true;
        },
        5));
    ASSERT_TRUE(runUntil([&] { return answered.has_value(); }, 5));
    EXPECT_FALSE(*answered);
    runFor(1);
    EXPECT_EQ(switches, 0);
    EXPECT_EQ(wallet().coins(), 321);
    EXPECT_EQ(profile().UniqueId, id);
    EXPECT_FALSE(isCommonLoadingShown());

    drive(bob);
    AccountLink::check({"bob", "ann", [&](bool checked) { answered = checked; }});
    ASSERT_TRUE(runUntil([&] { return switches == 1; }, 5));
    EXPECT_TRUE(*answered);
}

TEST(SupportRequest, OneRowIsKeptAsTypedOrTheFailureIsAnswered) {
    const std::string id = playerWithARow();
    std::optional<RequestStatus> answered;
    InsertSupportData("ann@example.com", "Payment", "  my coins +50%  ",
                      [&](RequestStatus status) { answered = status; });
    EXPECT_TRUE(isCommonLoadingShown());
    ASSERT_TRUE(runUntil([&] { return answered.has_value(); }, 5));
    EXPECT_EQ(*answered, RequestStatus::Success);
    EXPECT_FALSE(isCommonLoadingShown());
    const Json rows = drive("cloud rows pf_supportdata Unique_Id=" + id)["rows"];
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["Comment"], "  my coins +50%  ") << "the message as typed, nothing decoded";
    EXPECT_EQ(rows[0]["Email"], "ann@example.com");
    EXPECT_EQ(rows[0]["IsPaying"], "0");
    EXPECT_EQ(rows[0]["QueryType"], "Payment");

    answered.reset();
    drive("cloud fail 1");
    InsertSupportData("ann@example.com", "Payment", "again", [&](RequestStatus status) { answered = status; });
    ASSERT_TRUE(runUntil([&] { return answered.has_value(); }, 5));
    EXPECT_EQ(*answered, RequestStatus::Exception);

    answered.reset();
    drive("online off");
    InsertSupportData("ann@example.com", "Payment", "offline", [&](RequestStatus status) { answered = status; });
    runFor(2);
    EXPECT_FALSE(answered) << "dropped, for the form's own time-out";
}

// A guest signs in to an account whose look-up fails, and buys coins and writes to support before it has answered:
// the purchase's row and the request carry the guest's account, not the one signed in, which may have progress of its
// own elsewhere.
TEST(SupportRequest, AGuestsRequestAndPurchaseCarryTheGuestUntilTheAccountCheckHasAnswered) {
    const std::string id = playerWithARow();
    drive("cloud fail 1000 Query pf_userprofile\nlogin acct Bob\nwait 3");
    drive("popup ShopScreen\nwait 1\ntap Row-1/btn-buy\nwait 0.5\ntap btn-store-buy\nwait 3");
    std::optional<RequestStatus> answered;
    InsertSupportData("bob@example.com", "Payment", "where are my coins",
                      [&](RequestStatus status) { answered = status; });
    ASSERT_TRUE(runUntil([&] { return answered.has_value(); }, 5));
    ASSERT_EQ(*answered, RequestStatus::Success);
    runFor(2);

    const Json requests = drive("cloud rows pf_supportdata Unique_Id=" + id)["rows"];
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0]["FacebookId"], "1111111") << requests[0].dump();
    const Json purchases = drive("cloud rows pf_purchasedetails_new Unique_Id=" + id)["rows"];
    ASSERT_EQ(purchases.size(), 1u) << "bought as a guest";
    EXPECT_EQ(purchases[0]["FB_Id"], "1111111") << purchases[0].dump();
    EXPECT_EQ(rowOf(id)["FB_Id"], "1111111");
}

// A purchase is recorded under the score tournament that runs: the blast league before the star one, each only while
// its time lasts.
TEST(PurchaseRecords, APurchaseIsRecordedUnderTheScoreTournamentThatRuns) {
    bootGame();
    endShippedEvents();
    struct Case {
        bool blast;
        double blastTime;
        bool star;
        double starTime;
        std::string_view name;
    };
    constexpr Case cases[] = {
        {false, 0, false, 0, "Regular"},  {true, 100, true, 100, "Blast"},     {true, 0, true, 100, "Star"},
        {false, 100, true, 0, "Regular"}, {false, 100, false, 100, "Regular"},
    };
    for (const Case& c : cases) {
        blastTournament().isTournamentStarted = c.blast;
        tournamentTimer().TournamentRemainingTime = c.blastTime;
        starTournament().isTournamentStarted = c.star;
        starTournamentTimer().TournamentRemainingTime = c.starTime;
        EXPECT_EQ(GetCurrentEventName(), c.name) << c.blast << c.blastTime << c.star << c.starTime;
    }
}

// A purchase history that has been read chooses a personal offer only while the offer waits for one.
TEST(PurchaseRecords, AReadHistoryChoosesAnOfferOnlyWhileOneWaits) {
    playerWithARow();
    gameData().purchases.CreatePurchaseDetailsNode("com.wendlow.puffmere.coins1", "0.99", 100, reasonStorePurchase);
    runFor(2);
    int chosen = 0;
    const engine::Tracked listener;
    PurchaseRecords::OnPurchaseHistoryForOffer.subscribe(&listener, [&] { ++chosen; });
    for (const bool waits : {false, true}) {
        PersonalOfferCloud::Instance().doCheckForOffer = waits;
        PurchaseRecords::Instance().GetCurrentUserInapp();
        runFor(1);
    }
    EXPECT_EQ(chosen, 1);
}

// A purchase adds one row to the log, under a number that no other purchase of the player has.
TEST(PurchaseRecords, APurchaseAddsOneLogRowAndNeverOverwritesOne) {
    const std::string id = playerWithARow();
    drive(fmt::format(
        R"(cloud put pf_purchasedetails_new {{"Unique_Id": "{}", "Id": 1, "Sku": "from-another-device"}})", id));
    EmbeddedCloud::instance().takeRequests();
    gameData().purchases.CreatePurchaseDetailsNode("com.wendlow.puffmere.coins1", "0.99", 100, reasonStorePurchase);
    runFor(2);
    // The paying record goes at once, not only with the profile's next save.
    const std::vector<std::string> sent = EmbeddedCloud::instance().takeRequests();
    const auto sending = [&](std::string_view request) {
        return std::ranges::find_if(sent, [&](const std::string& each) { return each.starts_with(request); });
    };
    EXPECT_LT(sending("PutItem pf_payinguserdetails"), sending("UpdateItem pf_userprofile"));
    const Json rows = drive("cloud rows pf_purchasedetails_new Unique_Id=" + id)["rows"];
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]["Sku"], "from-another-device");
    EXPECT_EQ(rows[1]["Id"], 2);
    EXPECT_EQ(rows[1]["EventName"], "Regular");
    EXPECT_EQ(rows[1]["OrderId"], "NA");

    PurchaseRecords::Instance().GetCurrentUserInapp();
    PurchaseRecords::Instance().GetCurrentUserInapp();
    runFor(1);
    EXPECT_EQ(PurchaseRecords::Instance().lstUserIAPHistory.size(), 2u) << "each reading starts from nothing";
    EXPECT_EQ(PurchaseRecords::Instance().lstUserIAPHistory.front().Id, 2) << "newest first";
    EXPECT_EQ(PurchaseRecords::Instance().lstUserInAppTypes.size(), 2u);
}

TEST(PurchaseRecords, ThePurchaseFileIsSentWholeOnceInBatchesOfTwentyFive) {
    const std::string id = playerWithARow();
    for (int purchase = 1; purchase <= 60; ++purchase)
        gameData().purchases.CreatePurchaseNodeFromOldData({.Sku = fmt::format("sku-{}", purchase), .Price = "0.99"});
    // The second batch is lost: the upload is not done, and goes again whole.
    failRequestAfter(1, [] { PurchaseRecords::Instance().CheckForPurcahseDetailsXml(); });
    runFor(2);
    EXPECT_EQ(prefs::PurcahseDataSubmitted.get(), 0);

    PurchaseRecords::Instance().CheckForPurcahseDetailsXml();
    runFor(3);
    EXPECT_EQ(requestsStartingWith("BatchWriteItem"), 3) << "25, 25 and 10";
    EXPECT_EQ(prefs::PurcahseDataSubmitted.get(), 1);
    const Json rows = drive("cloud rows pf_purchasedetails_new Unique_Id=" + id)["rows"];
    ASSERT_EQ(rows.size(), 60u);
    EXPECT_FALSE(rows[0].contains("InAppType") || rows[0].contains("PurchaseToken") || rows[0].contains("EventName"));

    PurchaseRecords::Instance().CheckForPurcahseDetailsXml();
    runFor(3);
    EXPECT_EQ(requestsStartingWith("BatchWriteItem"), 0) << "once per installation";
}

TEST(PurchaseRecords, OnlyAPayingPlayerHasAPayingRecord) {
    const std::string id = playerWithARow();
    drive("cloud requests");
    PurchaseRecords::Instance().UpdatePayingUserData();
    runFor(1);
    EXPECT_THAT(drive("cloud requests")["requests"], testing::IsEmpty());

    gameData().purchases.PayingUserType = PayingType::Whale;
    for (int send = 0; send < 2; ++send) {
        PurchaseRecords::Instance().UpdatePayingUserData();
        runFor(1);
    }
    const Json rows = drive("cloud rows pf_payinguserdetails Unique_Id=" + id)["rows"];
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["UserType"], "Whale");
    EXPECT_EQ(rows[0]["GAID"], rows[0]["IDFA"]);
    EXPECT_EQ(rows[0]["LastLevelRetry"], 0);
}

// A player who consents after a launch that did not ask, so that no road has made their row yet.
void consentWithNoRowYet() {
    bootOnAFreshCloud(Consent::NotAsked);
    prefs::GDPRComply.set(1);
}

// Such a player whose row the proxy's road has made: their id.
std::string playerWithARowByTheProxy() {
    consentWithNoRowYet();
    ProfileSync::InsertUserData({}, proxyRoad());
    EXPECT_TRUE(runUntil([] { return prefs::NewAWSCoinsUpdate.get() == 1; }, 10));
    return profile().UniqueId;
}

// The profile's operations are the same over the proxy.
TEST(ProxyRoad, TheProfileIsMadeLoadedAndSavedThroughTheProxy) {
    const std::string id = playerWithARowByTheProxy();
    EXPECT_EQ(rowOf(id)["XmlName"], "NA");
    drive(fmt::format(
        R"(cloud put pf_userprofile {{"Unique_Id": "{}", "LastUnlockedLevel": 9, "Gold": 40, "CoinsToAdd": 10, "XmlName": "Level-9.xml"}})",
        id));
    ProfileSync::GetUserData(id, proxyRoad());
    runFor(2);
    EXPECT_EQ(wallet().coins(), 50);
    EXPECT_EQ(rowOf(id)["XmlName"], "Level-9.xml") << "a proxy save keeps what the operators set";
    EXPECT_EQ(rowOf(id)["CoinsToAdd"], 0);
}

// An account check by the proxy marks that it had its answer, also when no profile carries the account; the tables'
// road leaves that mark alone, as does a proxy check that had none.
TEST(ProxyRoad, AnAnsweredAccountCheckIsMarked) {
    struct Case {
        const char* name;
        bool proxy, fails;
        int marked;
    } cases[] = {{"by the proxy", true, false, 1}, {"unanswered", true, true, 0}, {"by the tables", false, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        playerWithARowByTheProxy();
        prefs::NewAWSFacebookUpdate.erase();
        const auto ask = [&] {
            AccountLink::CheckIfUserProfileExist("ann", std::string(GuestFacebookId),
                                                 c.proxy ? proxyRoad() : tablesRoad());
        };
        if (c.fails)
            failRequestAfter(0, ask);
        else
            ask();
        runFor(6);
        EXPECT_EQ(prefs::FacebookProcessComplete.get(), c.fails ? 0 : 1);
        EXPECT_EQ(prefs::NewAWSFacebookUpdate.get(), c.marked);
    }
}

TEST(ProxyRoad, AnInsertThatCannotBeSentReportsItsFailure) {
    consentWithNoRowYet();
    // The proxy's identity has been tried as often as a run allows, so no row can be made.
    AwsPhp::Instance().FetchUserCognitoIdForWindowsCounter = 3;
    ASSERT_TRUE(profile().UniqueId.empty());
    std::optional<RequestStatus> status;
    ProfileSync::InsertUserData([&](RequestStatus answer) { status = answer; }, proxyRoad());
    EXPECT_TRUE(runUntil([&] { return status.has_value(); }, 5));
    EXPECT_EQ(status, RequestStatus::Exception);
}

TEST(ProxyRoad, ACoinSaveWithNoIdTakesItsCoverAwayAndReportsItsFailure) {
    consentWithNoRowYet();
    AwsPhp::Instance().FetchUserCognitoIdForWindowsCounter = 3;
    std::optional<RequestStatus> status;
    ProfileSync::UpdateUserCoins([&](RequestStatus answer) { status = answer; }, proxyRoad());
    EXPECT_TRUE(runUntil([&] { return status.has_value(); }, 5));
    EXPECT_EQ(status, RequestStatus::Exception);
    EXPECT_FALSE(isCommonLoadingShown());
}

// What a balance includes comes through the proxy as the table service gives it, so a save by that road takes what
// another device put in the row, and leaves it there.
TEST(ProxyRoad, ACoinSaveThroughTheProxyKeepsWhatAnotherDeviceTook) {
    const std::string id = playerWithARowByTheProxy();
    drive("coins 100");
    const std::string receipt = "grant-0123456789abcdef0123456789abcdef-0-50";
    drive(fmt::format(
        R"(cloud put pf_userprofile {{"Unique_Id": "{}", "Gold": 180, "GrantReceipt": "{}", "CoinCredits": {{"{}": 50, "order-elsewhere": 30}}}})",
        id, receipt, receipt));
    std::optional<RequestStatus> status;
    ProfileSync::UpdateUserCoins([&](RequestStatus answer) { status = answer; }, proxyRoad());
    ASSERT_TRUE(runUntil([&] { return status.has_value(); }, 5));
    EXPECT_EQ(status, RequestStatus::Success);
    EXPECT_EQ(wallet().coins(), 180);
    const Json row = rowOf(id);
    EXPECT_EQ(row["Gold"], 180);
    EXPECT_EQ(row["CoinCredits"][receipt], 50);
    EXPECT_EQ(row["CoinCredits"]["order-elsewhere"], 30);
    EXPECT_FALSE(isCommonLoadingShown());
}

// Another device of the account saves the row between this device's read and its write, as two devices that sync at
// once do: it spent 10 coins, stands at level 20 and moved the row's revision on. Every save of the row, by either
// road, is refused, reads the row again and merges anew: the row and the device hold both balances' changes, and the
// row's level is not lowered.
struct OvertakenSave {
    const char* name;
    bool proxy;
    void (*save)(CloudRoad road);
};
class ProfileSaveOvertaken : public testing::TestWithParam<OvertakenSave> {};

TEST_P(ProfileSaveOvertaken, MergesAgainAndKeepsBoth) {
    const OvertakenSave& c = GetParam();
    const std::string id = c.proxy ? playerWithARowByTheProxy() : playerWithARow();
    drive("coins 300");
    EmbeddedCloud& cloud = EmbeddedCloud::instance();
    cloud.latency = 0.3f;
    cloud.takeRequests();
    c.save(c.proxy ? proxyRoad() : tablesRoad());
    ASSERT_TRUE(runUntil([] { return requestsStartingWith("UpdateItem pf_userprofile") > 0; }, 5));
    // The row as the other device read it, before this one's save is carried out.
    const Item read = *cloud.tables().getItem({"pf_userprofile", {{"Unique_Id", id}}}).item;
    const auto number = [&](const char* name) { return read.contains(name) ? *read.at(name).integer() : 0; };
    const std::string spent = seriesCredit(spentCoinsPrefix, "elsewhere", 0, 10);
    UpdateItemRequest other{"pf_userprofile",
                            {{"Unique_Id", id}},
                            "SET Gold = :gold, CoinDebits.#spent = :ten, LastUnlockedLevel = :level ADD Revision :one"};
    other.names = {{"#spent", spent}};
    other.values = {{":gold", number("Gold") - 10}, {":ten", 10}, {":level", 20}, {":one", 1}};
    if (!read.contains("CoinDebits")) {
        other.update = "SET Gold = :gold, CoinDebits = :debits, LastUnlockedLevel = :level ADD Revision :one";
        other.names.clear();
        other.values.erase(":ten");
        other.values.emplace(":debits", Item{{spent, 10}});
    }
    ASSERT_TRUE(cloud.tables().updateItem(other).ok());
    const std::int64_t revision = number("Revision") + 2;
    runFor(4);
    cloud.latency = 0;
    runFor(1);

    EXPECT_EQ(wallet().coins(), 290) << "this device's balance, less what the other spent";
    const Json row = rowOf(id);
    EXPECT_EQ(row["Gold"], 290);
    EXPECT_EQ(row["CoinDebits"][spent], 10);
    EXPECT_EQ(row["LastUnlockedLevel"], 20) << "the other device's level stands";
    EXPECT_EQ(row["Revision"], revision) << "moved on by the other device's save and this one's";
}

INSTANTIATE_TEST_SUITE_P(
    ProfileSync, ProfileSaveOvertaken,
    testing::Values(
        OvertakenSave{"Load", false, [](CloudRoad road) { ProfileSync::GetUserData("", road); }},
        OvertakenSave{"SaveAfterALevel", false, [](CloudRoad road) { ProfileSync::UpdateUserData(road); }},
        OvertakenSave{"BalanceAlone", false, [](CloudRoad road) { ProfileSync::UpdateUserCoins({}, road); }},
        OvertakenSave{"LoadByTheProxy", true, [](CloudRoad road) { ProfileSync::GetUserData("", road); }},
        OvertakenSave{"SaveByTheProxy", true, [](CloudRoad road) { ProfileSync::UpdateUserData(road); }},
        OvertakenSave{"BalanceAloneByTheProxy", true, [](CloudRoad road) { ProfileSync::UpdateUserCoins({}, road); }}),
    [](const testing::TestParamInfo<OvertakenSave>& info) { return std::string(info.param.name); });

// A row that moves under every one of this device's saves: it gives up after as many tries as devices that save at
// once could take, answers a failure, and its next save, which nothing overtakes, brings the balance.
TEST(ProfileSync, ASaveOvertakenAtEveryTryEndsAsAFailureAndTheNextSaveBringsTheBalance) {
    const std::string id = playerWithARow();
    drive("coins 300");
    EmbeddedCloud& cloud = EmbeddedCloud::instance();
    cloud.latency = 0.2f;
    cloud.takeRequests();
    std::optional<RequestStatus> answered;
    ProfileSync::UpdateUserCoins([&](RequestStatus status) { answered = status; });
    int writes = 0;
    UpdateItemRequest moved{"pf_userprofile", {{"Unique_Id", id}}, "ADD Revision :one"};
    moved.values = {{":one", 1}};
    while (!answered && writes < 20) {
        if (!runUntil([&] { return answered || requestsStartingWith("UpdateItem pf_userprofile") > 0; }, 5)) break;
        if (answered) break;
        ++writes;
        ASSERT_TRUE(cloud.tables().updateItem(moved).ok());
    }
    ASSERT_TRUE(runUntil([&] { return answered.has_value(); }, 5));
    EXPECT_EQ(writes, 8) << "tried within its bound";
    EXPECT_EQ(*answered, RequestStatus::Exception);
    EXPECT_FALSE(isCommonLoadingShown());
    EXPECT_NE(rowOf(id)["Gold"], 300);

    cloud.latency = 0;
    answered.reset();
    ProfileSync::UpdateUserCoins([&](RequestStatus status) { answered = status; });
    ASSERT_TRUE(runUntil([&] { return answered.has_value(); }, 5));
    EXPECT_EQ(*answered, RequestStatus::Success);
    EXPECT_EQ(rowOf(id)["Gold"], 300);
    EXPECT_EQ(rowOf(id)["Revision"], 9);
}

TEST(ProxyRoad, ThePayingRecordTellsTheLastPlayOnTheClockOfItsRoad) {
    const std::string id = playerWithARow();
    gameData().purchases.PayingUserType = PayingType::Whale;
    // Nine hours east, so that the wall clock and UTC tell different times.
    const std::string zone = getenv("TZ") ? getenv("TZ") : "";
    setenv("TZ", "JST-9", 1);
    tzset();
    for (const auto& [road, wallClock] : {std::pair{tablesRoad(), true}, std::pair{proxyRoad(), false}}) {
        PurchaseRecords::Instance().InsertPayingUserData(road);
        runFor(1);
        const Json rows = drive("cloud rows pf_payinguserdetails Unique_Id=" + id)["rows"];
        ASSERT_EQ(rows.size(), 1u);
        const std::optional<UnixTime> played = parseDateTime(rows[0]["LastPlayedDate"].get<std::string>());
        ASSERT_TRUE(played);
        const UnixTime expected = wallClock ? toLocal(utcNow()) : utcNow();
        EXPECT_NEAR(static_cast<double>(*played), static_cast<double>(expected), 120)
            << (wallClock ? "tables" : "proxy");
    }
    if (zone.empty())
        unsetenv("TZ");
    else
        setenv("TZ", zone.c_str(), 1);
    tzset();
}

}  // namespace
}  // namespace puffmere
