/*
 * Drives the score event functions against an embedded cloud that is seeded with running events
 * and twelve rivals, and checks both what they answer and what the tables hold afterwards. The
 * usual path is to scan for the running event, enter a slot with it, then add scores, claim, or
 * read and rank the slot; a write needs the row that an earlier entry made. Callbacks are turned
 * into return values by answerOf, while counters that give no answer are polled for. One fixture
 * reaches the tables directly, with forwarding stores put between to force faults or record pages;
 * the other sends the same calls over the proxy and reads the rows back directly.
 */
#include "backend/score_slots.h"

#include "backend/proxy/aws_php.h"
#include "backend/proxy/proxy_table_store.h"
#include "backend/tournament_counters.h"
#include "core/date_time.h"
#include "core/preference_keys.h"
#include "core/profile.h"
#include "engine/core/paths.h"
#include "platform/cloud_fixture.h"
#include "platform/local_device.h"
#include "save/ip_address_manager.h"
#include "support/folders.h"
#include "support/game.h"
#include "tournaments/event_fetch.h"
#include "tournaments/ranking.h"

namespace puffmere {
namespace {

using testing::ElementsAre;
using Outcome = SlotEntryAnswer::Outcome;

// The shipped cloud, seeded with a running event in each league and a slot of rivals.
class ScoreSlots : public testing::Test {
protected:
    // Every test gets a cloud in a temporary folder of its own, so a row or count written by one
    // cannot show up in the next.
    void SetUp() override {
        setCloudFolder(folder_.path());
        prefs::GDPRComply.set(1);
    }

    // Fetches the league's events and applies the game's own choice to them. The result is empty
    // both when the fetch fails and when no event qualifies, so tests check it before using the
    // event.
    std::optional<ScoreEventDetails> running(League league) {
        const auto rows =
            answerOf<std::optional<std::vector<ScoreEventDetails>>>([&](auto done) { fetchScoreEvents(league, done); });
        if (!rows) return std::nullopt;
        return chooseScoreEvent(*rows, utcNow());
    }

    SlotEntryAnswer enter(League league, SlotEntryRequest request) {
        return answerOf<SlotEntryAnswer>(
            [&](auto done) { checkForTournamentSlotEntry(league, std::move(request), done); });
    }

    // Reads past the functions under test, straight from the table. A missing row and a failed
    // read both come back as an empty item, which is why absence is checked with empty().
    Item row(std::string table, Item key) {
        return CloudCalls(tableStore(), objectStore()).get({std::move(table), std::move(key)}).item.value_or(Item{});
    }

    engine::TemporaryFolder folder_;
    // Members are destroyed in reverse order, so this one goes before the temporary folder does.
    // Keep it declared after folder_.
    RestoredFolders restored_;
};

TEST_F(ScoreSlots, TheScanFindsTheOneRunningEventOfEachLeague) {
    const auto blast = running(League::Blast);
    ASSERT_TRUE(blast);
    EXPECT_EQ(blast->Tournament_Id, "101");
    EXPECT_EQ(blast->SloatLimit, 50);
    const auto star = running(League::Star);
    ASSERT_TRUE(star);
    EXPECT_EQ(star->Tournament_Id, "201");
}

TEST_F(ScoreSlots, TheChoiceTakesOnlyOneRunningEventWithRoomAndTime) {
    const UnixTime now = testEpoch;
    // By default the event began a minute ago and holds 3 players of 10, in slots of 50. Each case
    // below changes only the value it is about, so a refusal can be traced to that value.
    const auto event = [&](UnixTime endsIn, int count = 3, int limit = 10, std::string id = "7", int slot = 50) {
        return ScoreEventDetails{id,  isoDateTimeText(now - 60), isoDateTimeText(now + endsIn), "", "", count, limit,
                                 slot};
    };
    // The time left must be more than this: with 7200 seconds to go the event is refused, with
    // 7201 it is joined.
    const UnixTime twoHours = 2 * secondsPerHour;
    struct Case {
        std::string what;
        std::vector<ScoreEventDetails> running;
        bool joined;
    };
    // The cap is compared strictly, so 9 of 10 has room and 10 of 10 has not. A cap that was never
    // given reads as 0, and 0 players are not below 0, so such an event is refused as well. Two
    // running rows give no event at all, not the first of them.
    const std::vector<Case> cases{
        {"two hours and a second left", {event(twoHours + 1)}, true},
        {"exactly two hours left", {event(twoHours)}, false},
        {"full", {event(twoHours * 3, 10, 10)}, false},
        {"one below the cap", {event(twoHours * 3, 9, 10)}, true},
        {"two running rows", {event(twoHours * 3), event(twoHours * 3, 3, 10, "8")}, false},
        {"no running row", {}, false},
        {"an id that is no number", {event(twoHours * 3, 3, 10, "seven")}, false},
        {"slots of no one", {event(twoHours * 3, 3, 10, "7", 0)}, false},
        {"never given a cap", {event(twoHours * 3, 0, 0)}, false},
    };
    for (const Case& each : cases) EXPECT_EQ(chooseScoreEvent(each.running, now).has_value(), each.joined) << each.what;

    // An end that cannot be read as a date counts against the event; the time left is not taken as
    // unlimited.
    ScoreEventDetails garbled = event(twoHours * 3);
    garbled.EndDate = "soon";
    EXPECT_FALSE(chooseScoreEvent({garbled}, now));
}

TEST_F(ScoreSlots, NumbersThatAreNotWholeReadAsTheirDefaultsAndARowComesOnce) {
    // Three ways to lack a number: UserCount is no number, SloatLimit is a fraction, UserLimit is
    // absent. The fraction is not cut to 1 but gives way to the default of 15, and the unknown
    // attribute is ignored.
    const std::array rows{Item{{"Tournament_Id", "5"}, {"UserCount", "x"}, {"SloatLimit", "1.5"}, {"Extra", "y"}}};
    const ScoreEventDetails read = decodeEventRow(rows[0], cloud_fields::blastEvents.fields);
    EXPECT_EQ(read.UserCount, 1);
    EXPECT_EQ(read.SloatLimit, 15);
    EXPECT_EQ(read.UserLimit, 0) << "a row without a cap is never joined";

    CloudCalls calls(tableStore(), objectStore());
    const std::string now = isoDateTimeText(utcNow());
    // Event 102 joins the seeded 101, hence the two rows expected below. Its end is the bare text
    // 9999, which sorts after the ISO text of any date before that year.
    ASSERT_TRUE(calls.put({"pf_Tournament", {{"Tournament_Id", "102"}, {"StartDate", now}, {"EndDate", "9999"}}}).ok());
    const auto found = answerOf<std::optional<std::vector<Item>>>(
        [&](auto done) { scanRunningEvents("pf_Tournament", "Tournament_Id", done); });
    ASSERT_TRUE(found);
    EXPECT_EQ(found->size(), 2u) << "a window that starts this second is running";
}

TEST_F(ScoreSlots, ANewPlayerJoinsTheFirstSlotOnceAndIsCountedOnce) {
    const auto event = running(League::Blast);
    ASSERT_TRUE(event);
    const SlotEntryRequest request{"player-1", 0, event, 40, "Me"};
    // A held id of 0 with a running event asks for a new entry. The 40 points in the request
    // become the score of the new row.
    const SlotEntryAnswer joined = enter(League::Blast, request);
    ASSERT_EQ(joined.outcome, Outcome::Joined);
    EXPECT_EQ(joined.row.SlotNo, 1);
    EXPECT_EQ(joined.row.Score, 40);
    EXPECT_EQ(joined.row.StartTime, event->StartDate);
    // The event's count is written apart from the entry's answer, so it has to be waited for. The
    // seeded 12 become 13.
    ASSERT_TRUE(runUntilAnswered([&] { return row("pf_Tournament", {{"Tournament_Id", "101"}})["UserCount"] == 13; }));

    // A reinstall forgets the held id: the row in the running event is taken up again, not made twice.
    const SlotEntryAnswer again = enter(League::Blast, {"player-1", 0, event, 0, "Me"});
    EXPECT_EQ(again.outcome, Outcome::Resumed);
    EXPECT_EQ(again.row.Score, 40);
    // Gives a wrongly sent second count time to arrive; looking at once could find 13 merely
    // because the write was still under way.
    runFor(0.2f);
    EXPECT_EQ(row("pf_Tournament", {{"Tournament_Id", "101"}})["UserCount"], 13);
}

TEST_F(ScoreSlots, AHeldEventWithoutTheRowIsGoneAndAFailedLoadChangesNothing) {
    // Gone has two causes here: the player holds event 999 but has no row in it, or holds nothing
    // and there is no event to enter.
    EXPECT_EQ(enter(League::Star, {"player-2", 999, std::nullopt, 0, "Me"}).outcome, Outcome::Gone);
    EXPECT_EQ(enter(League::Star, {"player-2", 0, std::nullopt, 0, "Me"}).outcome, Outcome::Gone);
    const auto event = running(League::Star);
    // The next cloud request fails, so the entry cannot know whether a row exists and answers
    // Failed, not Gone. The same request then succeeds with Joined, not Resumed, which shows that
    // the failed try left no row behind.
    EmbeddedCloud::instance().failNext = 1;
    EXPECT_EQ(enter(League::Star, {"player-2", 0, event, 0, "Me"}).outcome, Outcome::Failed);
    EXPECT_EQ(enter(League::Star, {"player-2", 0, event, 0, "Me"}).outcome, Outcome::Joined);
    takeErrors();
}

TEST_F(ScoreSlots, WritesChangeOneAttributeOfARowThatIsThere) {
    const auto event = running(League::Blast);
    ASSERT_EQ(enter(League::Blast, {"player-3", 0, event, 10, "Me"}).outcome, Outcome::Joined);
    const auto write = [](auto call) { return answerOf<SlotWrite>(call); };
    // An addition names the device, that device's running number and the points. The numbers are
    // kept for each device apart, which lets a repeated addition be told from a new one.
    const auto add = [](std::string player, ScoreAddition addition) {
        return answerOf<ScoreWrite>(
            [&](auto done) { UpdateTournamentScore(League::Blast, player, 101, std::move(addition), done); });
    };
    // The total in the answer is that of the stored row: 10 from the entry and 65 added make 75.
    ScoreWrite added = add("player-3", {"phone", 1, 65});
    EXPECT_EQ(added.write, SlotWrite::Done);
    EXPECT_EQ(added.total, 75);
    EXPECT_EQ(write([](auto done) { UpdateTournamentClaimStatus(League::Blast, "player-3", 101, "mark-a", done); }),
              SlotWrite::Done);
    // A late score write leaves the claim as it is. The player's other device adds what it won to the same total,
    // and an addition sent again after its answer was lost is added once.
    EXPECT_EQ(add("player-3", {"tablet", 1, 20}).total, 95);
    // Phone's number 2 adds 5 to 95 on the first pass. On the second pass the number has been
    // used, so the answer is still Done and the total still 100. Tablet's number 1 did count
    // above, although phone had used a 1 of its own.
    for (int sent = 0; sent < 2; ++sent) {
        added = add("player-3", {"phone", 2, 5});
        EXPECT_EQ(added.write, SlotWrite::Done);
        EXPECT_EQ(added.total, 100);
    }
    // A number below the device's latest is ignored too; comparing only with the last number sent
    // would have let these 65 points in again.
    EXPECT_EQ(add("player-3", {"phone", 1, 65}).total, 100) << "nor is an earlier one";
    const Item stored = row("pf_TournamentSlot", {{"Unique_Id", "player-3"}, {"Tournament_Id", "101"}});
    EXPECT_EQ(stored.at("Score"), 100);
    EXPECT_EQ(stored.at("isClaim"), 1);
    EXPECT_EQ(stored.at("ClaimedBy"), "mark-a");
    // The same claim sent again is taken again; another device's, under a mark of its own, finds nothing to take.
    EXPECT_EQ(write([](auto done) { UpdateTournamentClaimStatus(League::Blast, "player-3", 101, "mark-a", done); }),
              SlotWrite::Done);
    EXPECT_EQ(write([](auto done) { UpdateTournamentClaimStatus(League::Blast, "player-3", 101, "mark-b", done); }),
              SlotWrite::Gone);
    EXPECT_EQ(row("pf_TournamentSlot", {{"Unique_Id", "player-3"}, {"Tournament_Id", "101"}}).at("ClaimedBy"),
              "mark-a");

    // An update on a table may create the row it does not find. Here it must not: a player without
    // an entry gets Gone, and no row appears.
    EXPECT_EQ(add("nobody", {"phone", 1, 5}).write, SlotWrite::Gone);
    EXPECT_TRUE(row("pf_TournamentSlot", {{"Unique_Id", "nobody"}, {"Tournament_Id", "101"}}).empty());
    takeErrors();

    // Failed and NotSent are told apart: in the first case a request went out and failed, in the
    // second the device was unreachable and nothing was sent.
    EmbeddedCloud::instance().failNext = 1;
    EXPECT_EQ(write([](auto done) { UpdateTournamentClaimStatus(League::Blast, "player-3", 101, "mark-a", done); }),
              SlotWrite::Failed)
        << "a failed claim is told";
    DevicePort::local().reachable = false;
    EXPECT_EQ(write([](auto done) { UpdateTournamentClaimStatus(League::Blast, "player-3", 101, "mark-a", done); }),
              SlotWrite::NotSent);
    takeErrors();
}

TEST_F(ScoreSlots, TheLeaderboardIsTheSlotOfTheEvent) {
    const auto event = running(League::Blast);
    // The twelve rivals and this player make the 13 rows expected below. With 3650 points the
    // player ties with two of the rivals.
    ASSERT_EQ(enter(League::Blast, {"player-4", 0, event, 3650, "Me"}).outcome, Outcome::Joined);
    const auto slot =
        answerOf<SlotLeaderboard>([&](auto done) { GetTournamentUserList(League::Blast, event->StartDate, 1, done); });
    ASSERT_TRUE(slot.complete);
    EXPECT_EQ(slot.rows.size(), 13u);
    // Players with equal scores share a rank, and the ranks they fill are skipped afterwards: the
    // list runs 1, 2, 2, 2, 5, so the fifth entry, at index 4, has rank 5.
    const std::vector<RankedEntry> ranked = rankSlot(slot.rows);
    EXPECT_EQ(rankOf(ranked, "player-4"), 2) << "three share the second place";
    EXPECT_EQ(ranked[4].rank, 5);

    // A slot that nobody has entered is a complete answer with no rows. Callers must look at
    // complete, not at the number of rows, to notice a failed fetch.
    const auto otherSlot =
        answerOf<SlotLeaderboard>([&](auto done) { GetTournamentUserList(League::Blast, event->StartDate, 2, done); });
    EXPECT_TRUE(otherSlot.complete);
    EXPECT_TRUE(otherSlot.rows.empty());
}

// A slot read a page at a time, whose second page fails: the first page's rows come back, and the fetch says that it
// did not end.
class SecondPageFails : public ForwardingTables {
public:
    using ForwardingTables::ForwardingTables, ForwardingTables::query;
    // A start key is present only when a page continues an earlier one, so it marks the second
    // request. The first is cut to 5 rows, which leaves some of the twelve rivals for a second
    // page. The using declaration keeps the base's other query overloads visible, which this
    // override would otherwise hide.
    void query(QueryRequest request, Reply<PageResult> done) override {
        if (request.exclusiveStartKey) return done({{CloudFault::Network, "dropped"}});
        request.limit = 5;
        inner_.query(std::move(request), std::move(done));
    }
};

TEST_F(ScoreSlots, AFailedPageKeepsTheRowsBeforeItAndEndsTheFetch) {
    const auto event = running(League::Blast);
    ASSERT_TRUE(event);
    SecondPageFails tables(tableStore());
    const auto slot = answerOf<SlotLeaderboard>([&](auto done) {
        // The store given here takes the place of the default one for this call, so the forced
        // fault touches nothing else in the test.
        GetTournamentUserList(League::Blast, event->StartDate, 1, done, {.store = &tables, .proxy = false});
    });
    EXPECT_FALSE(slot.complete);
    EXPECT_EQ(slot.rows.size(), 5u);
}

// Each page the leaderboard reads, by its number of rows.
class PageSizes : public ForwardingTables {
public:
    using ForwardingTables::ForwardingTables, ForwardingTables::query;
    // The answer is wrapped, not the request: the size is noted before the page is moved on to the
    // caller, since afterwards its items may be gone. The callback holds this object's address, so
    // the object must outlive the fetch.
    void query(QueryRequest request, Reply<PageResult> done) override {
        inner_.query(std::move(request), [this, done = std::move(done)](PageResult page) {
            sizes.push_back(page.items.size());
            done(std::move(page));
        });
    }
    // In the order the answers came, so the list also shows how many pages were read.
    std::vector<size_t> sizes;
};

// However many rows a slot holds, no frame takes more than a page of them.
TEST_F(ScoreSlots, ALargeSlotIsReadAPageAtATime) {
    const auto event = running(League::Blast);
    ASSERT_TRUE(event);
    CloudCalls cloud(tableStore(), objectStore());
    // 20 batches of 25 make 500 rows; 25 is the most that DynamoDB takes in one batch write. The
    // rows carry the event's start and slot 7, the two values by which the leaderboard is asked
    // for below, and the seeded rivals are in another slot.
    for (int batch = 0; batch < 20; ++batch) {
        BatchWrites writes;
        for (int player = 0; player < 25; ++player)
            writes["pf_TournamentSlot"].push_back({Item{{"Unique_Id", fmt::format("crowd-{}-{}", batch, player)},
                                                        {"Tournament_Id", event->Tournament_Id},
                                                        {"SlotNo", 7},
                                                        {"StartTime", event->StartDate},
                                                        {"UserName", "Crowd"},
                                                        {"Score", player}}});
        ASSERT_TRUE(cloud.batch(std::move(writes)).ok());
    }
    PageSizes tables(tableStore());
    const auto slot = answerOf<SlotLeaderboard>([&](auto done) {
        GetTournamentUserList(League::Blast, event->StartDate, 7, done, {.store = &tables, .proxy = false});
    });
    EXPECT_TRUE(slot.complete);
    EXPECT_EQ(slot.rows.size(), 500u);
    // 500 rows come as two pages of 200 and a last one of 100, with no empty page after it.
    EXPECT_THAT(tables.sizes, ElementsAre(200, 200, 100));
}

// Tables that refuse every update for its signature, as the service does to a client with the wrong keys.
class RefusesTheSignature : public ForwardingTables {
public:
    using ForwardingTables::ForwardingTables, ForwardingTables::updateItem;
    // Answers without passing the update on, so the table stays as it was. The message matters as
    // much as the fault, because the error hook goes by its words.
    void updateItem(UpdateItemRequest, Reply<WriteResult> done) override {
        done({{CloudFault::Refused, "The request signature we calculated does not match the signature you provided"}});
    }
};

// The star name write hands the cloud's own words to the error hook, which looks at the player's type again when
// they speak of a signature.
TEST_F(ScoreSlots, ANameWriteRefusedForItsSignatureDecidesThePlayerTypeAgain) {
    engine::StringPref{"InternetIPAddress"}.set("198.51.100.1");
    int decisions = 0;
    const Tracked owner;
    IpAddressManager::OnIpAddressReceived.subscribe(&owner, [&] { ++decisions; });
    RefusesTheSignature tables(tableStore());
    // The write itself is still told as failed. One refusal leads to one new decision, which the
    // count below checks.
    EXPECT_EQ(answerOf<SlotWrite>([&](auto done) {
                  UpdateStarTournamentUserName("player-6", 201, "Puff", done, {.store = &tables, .proxy = false});
              }),
              SlotWrite::Failed);
    EXPECT_EQ(decisions, 1);
}

TEST_F(ScoreSlots, CountersAddOnTheEventRowsAndClearTheirFlagOnceCounted) {
    const engine::IntPref completedGifts{"CompletedGifts"};
    const engine::IntPref levelCompleted{"LevelTournamentCompleted"};
    const engine::IntPref retries{"TournamentRetries"};
    for (std::string_view nothing : {"0", "", "x", "-3"}) UpdateGiftButtonClick(nothing);
    UpdateGiftButtonClick("4");
    UpdateGiftButtonClick("4");
    // The value of this preference picks the attribute: 3 gifts are counted in Gifts_3_Completed.
    // It returns to 0 once the count is through, so waiting for 0 also means that the row can be
    // read.
    completedGifts.set(3);
    UpdateGiftEventCompleteUser("4", false);
    ASSERT_TRUE(runUntilAnswered([&] { return completedGifts.get() == 0; }));
    const Item gift = row("pf_gift_tournament_details", {{"Id", 4}});
    EXPECT_EQ(gift.at("GiftButtonClick"), 2);
    EXPECT_EQ(gift.at("Gifts_3_Completed"), 1);
    EXPECT_EQ(gift.size(), 3u) << "a row that was not there holds the key and its counters";

    // The retry totals go to the profile row of this id, which is the row read at the end.
    profile().UniqueId = "player-5";
    levelCompleted.set(1);
    retries.set(4);
    engine::IntPref("Level_5_Repeat_2_Retries").set(2);
    std::vector<EventCounter> fetched;
    // Subscribed before the completion is sent, or the event could pass unheard. The completion is
    // sent with true, and the event is expected once.
    OnCompletionCountedFetchAgain.subscribe(engine::thisRun(), [&](EventCounter c) { fetched.push_back(c); });
    UpdateLevelTournamentCompleteUser("9", true);
    ASSERT_TRUE(runUntilAnswered([&] { return retries.get() == 0; }));
    EXPECT_EQ(levelCompleted.get(), 0);
    EXPECT_THAT(fetched, ElementsAre(EventCounter::LevelTournamentCompleteUser));
    EXPECT_EQ(row("pf_level_tournament", {{"Id", 9}}).at("Total_Completed"), 1);
    // The snapshot set them, and the totals, sent after its answer, added them once.
    const Item profile = row("pf_userprofile", {{"Unique_Id", "player-5"}});
    // The snapshot sets 4 and the totals then add 4, which gives 8; for the repeat, 2 and 2 give
    // 4. In the other order the snapshot would overwrite the sum and leave 4 and 2, so these
    // numbers check the order as well.
    EXPECT_EQ(profile.at("Level_5_Tournament_Retries"), 8);
    EXPECT_EQ(profile.at("Level_5_Reapet_2_Total_Retries"), 4);
}

// The same operations over the maker's table proxy, which the embedded cloud answers from the same tables.
class ScoreSlotsOverTheProxy : public testing::Test {
protected:
    // The identity has to be answered before the id is copied into me, because me is the key of
    // the rows the tests write and read. A fatal failure here keeps the test body from running.
    void SetUp() override {
        bootOnAFreshCloud(Consent::NotAsked);
        std::optional<bool> identified;
        FetchUserCognitoIdForWindows([&](bool ok) { identified = ok; });
        ASSERT_TRUE(runUntilAnswered([&] { return identified.has_value(); }) && *identified);
        prefs::GDPRComply.set(1);
        me = profile().UniqueId;
    }

    // Goes to the tables and not over the proxy, so what a proxied call claims to have written is
    // checked by another way.
    static Item row(std::string table, Item key) {
        return CloudCalls(tableStore(), objectStore()).get({std::move(table), std::move(key)}).item.value_or(Item{});
    }
    // Waits for a counter that is sent and forgotten.
    static bool counted(std::string table, Item key, const std::string& attribute, int value) {
        // Every try reads the row anew. The attribute is looked for before it is read, since a
        // counter that has not arrived yet may have no row at all, and at() would throw on it.
        return runUntilAnswered([&] {
            const Item found = row(table, key);
            return found.contains(attribute) && found.at(attribute) == value;
        });
    }

    // Handed to the calls as their last argument; a call left without it would not be held to the
    // proxy.
    const CloudRoad proxy = proxyRoad();
    std::string me;
};

TEST_F(ScoreSlotsOverTheProxy, BothLeaguesEnterResumeWriteRankAndClaimAsOverTheTables) {
    // Empties the list of requests made while booting, so the check at the end sees only what this
    // test sent.
    EmbeddedCloud::instance().takeRequests();
    for (const League league : leagues) {
        SCOPED_TRACE(tablesOf(league).slotTable);
        const std::string slotTable(tablesOf(league).slotTable);
        const auto events = answerOf<std::optional<std::vector<ScoreEventDetails>>>(
            [&](auto done) { fetchScoreEvents(league, done, proxy); });
        ASSERT_TRUE(events);
        const auto event = chooseScoreEvent(*events, utcNow());
        ASSERT_TRUE(event);
        const int id = *parseInt(event->Tournament_Id);
        // Held is the event id the player remembers: 0 leads to a new entry, the event's own id to
        // the row that is already there.
        const auto enter = [&](int held, int score) {
            return answerOf<SlotEntryAnswer>(
                [&](auto done) { checkForTournamentSlotEntry(league, {me, held, event, score, "Me"}, done, proxy); });
        };
        const SlotEntryAnswer joined = enter(0, 5);
        ASSERT_EQ(joined.outcome, Outcome::Joined);
        EXPECT_EQ(joined.row.SlotNo, 1);
        EXPECT_TRUE(counted(std::string(tablesOf(league).eventTable), {{"Tournament_Id", event->Tournament_Id}},
                            "UserCount", 13));
        // The query on the row's key finds it: the player is taken up again, with the row's total.
        const SlotEntryAnswer resumed = enter(id, 0);
        EXPECT_EQ(resumed.outcome, Outcome::Resumed);
        EXPECT_EQ(resumed.row.Score, 5);

        const auto write = [](auto call) { return answerOf<SlotWrite>(call); };
        const auto add = [&](std::string player, int points) {
            return answerOf<ScoreWrite>(
                       [&](auto done) { UpdateTournamentScore(league, player, id, {"phone", 1, points}, done, proxy); })
                .write;
        };
        // 5 points from the entry and 99994 here make 99999, enough for the first rank among the
        // 13 rows.
        EXPECT_EQ(add(me, 99994), SlotWrite::Done);
        const auto slot = answerOf<SlotLeaderboard>(
            [&](auto done) { GetTournamentUserList(league, event->StartDate, 1, done, proxy); });
        EXPECT_TRUE(slot.complete);
        EXPECT_EQ(slot.rows.size(), 13u);
        EXPECT_EQ(rankOf(rankSlot(slot.rows), me), 1);

        EXPECT_EQ(write([&](auto done) { UpdateTournamentClaimStatus(league, me, id, "mark-a", done, proxy); }),
                  SlotWrite::Done);
        const Item stored = row(slotTable, {{"Unique_Id", me}, {"Tournament_Id", event->Tournament_Id}});
        EXPECT_EQ(stored.at("isClaim"), 1);
        EXPECT_EQ(stored.at("Score"), 99999) << "the claim sets its attribute alone";
        // The same device name and number as before, but for a player without a row: the answer is
        // Gone because the row is missing, not because the number was used.
        EXPECT_EQ(add("nobody", 5), SlotWrite::Gone);
        EXPECT_TRUE(row(slotTable, {{"Unique_Id", "nobody"}, {"Tournament_Id", event->Tournament_Id}}).empty());

        UpdateTournamentButtonClick(league, me, id, proxy);
        EXPECT_TRUE(counted(slotTable, {{"Unique_Id", me}, {"Tournament_Id", event->Tournament_Id}}, "ButtonClick", 1));
    }
    // The body goes as built: an escape in a name stays in the name.
    const std::string name = R"(Puff%22 "+)";
    // If the text were decoded on its way, %22 would turn into a quote and the plus sign into a
    // space; if the quote were not escaped, it would end the JSON string early. Event 201 is the
    // star event entered in the loop above, so the row exists.
    EXPECT_EQ(answerOf<SlotWrite>([&](auto done) { UpdateStarTournamentUserName(me, 201, name, done, proxy); }),
              SlotWrite::Done);
    EXPECT_EQ(row("pf_star_tournamentslot", {{"Unique_Id", me}, {"Tournament_Id", "201"}}).at("UserName"), name);
    // Only the test's own look at the rows went to the tables directly.
    for (const std::string& request : EmbeddedCloud::instance().takeRequests())
        if (!request.starts_with("GetItem")) EXPECT_THAT(request, testing::StartsWith("POST api")) << request;
    takeErrors();
}

TEST_F(ScoreSlotsOverTheProxy, ARefusedTokenIsRenewedAndAFailedReplyAnswersNothingOrAFailure) {
    const auto event = answerOf<std::optional<std::vector<ScoreEventDetails>>>(
        [&](auto done) { fetchScoreEvents(League::Blast, done, proxy); });
    ASSERT_TRUE(event && event->size() == 1);
    ASSERT_EQ(answerOf<SlotEntryAnswer>([&](auto done) {
                  checkForTournamentSlotEntry(League::Blast, {me, 0, event->front(), 0, "Me"}, done, proxy);
              }).outcome,
              Outcome::Joined);
    // The proxy refuses this token; the write must then fetch a new one and send itself again. The
    // stored 70, on an entry made with 0, shows that the points were added once.
    AwsPhp::Instance().AWSUserToken = "expired";
    EXPECT_EQ(answerOf<ScoreWrite>([&](auto done) {
                  UpdateTournamentScore(League::Blast, me, 101, {"phone", 1, 70}, done, proxy);
              }).write,
              SlotWrite::Done);
    EXPECT_NE(AwsPhp::Instance().AWSUserToken, "expired");
    EXPECT_EQ(row("pf_TournamentSlot", {{"Unique_Id", me}, {"Tournament_Id", "101"}}).at("Score"), 70);

    // A dropped reply: the scan and the entry check end with nothing to change, a write is told as failed.
    EmbeddedCloud::instance().failNext = 1;
    EXPECT_FALSE(answerOf<std::optional<std::vector<ScoreEventDetails>>>(
        [&](auto done) { fetchScoreEvents(League::Blast, done, proxy); }));
    EmbeddedCloud::instance().failNext = 1;
    // The player holds event 101 and the row exists, but the reply is lost. Failed keeps that
    // apart from Gone, which would mean that there is no such row.
    EXPECT_EQ(answerOf<SlotEntryAnswer>([&](auto done) {
                  checkForTournamentSlotEntry(League::Blast, {me, 101, std::nullopt, 0, "Me"}, done, proxy);
              }).outcome,
              Outcome::Failed);
    EmbeddedCloud::instance().failNext = 1;
    EXPECT_EQ(answerOf<SlotWrite>(
                  [&](auto done) { UpdateTournamentClaimStatus(League::Blast, me, 101, "mark-a", done, proxy); }),
              SlotWrite::Failed);
    // The entry stored the claim as 0, and the failed claim left it so.
    EXPECT_EQ(row("pf_TournamentSlot", {{"Unique_Id", me}, {"Tournament_Id", "101"}}).at("isClaim"), 0);
    takeErrors();
}

TEST_F(ScoreSlotsOverTheProxy, TheEventCountersAndTheEventFetchesGoOverItToo) {
    // A call that gives no answer, with the place where its count must appear.
    struct Counter {
        std::function<void()> send;
        std::string table;
        Item key;
        std::string attribute;
    };
    // Several calls share row 7 of the level table but count in attributes of their own, so each
    // must read exactly 1. The last one is keyed by the player, not by an event.
    const std::vector<Counter> counters{
        {[&] { UpdateLevelTournamentUserCount(7, proxy); }, "pf_level_tournament", {{"Id", 7}}, "TotalUsers"},
        {[&] { UpdateLevelTournamenrtButtonClick("7", proxy); },
         "pf_level_tournament",
         {{"Id", 7}},
         "TournamentButtonClick"},
        {[&] { UpdateRepeatLevelTournamentCompleteUser("7", 2, proxy); },
         "pf_level_tournament",
         {{"Id", 7}},
         "Repeat_2_Completed"},
        {[&] { UpdateTrophyTournamentUserCount(7, proxy); }, "pf_trophy_tournament", {{"Id", 7}}, "TotalUsers"},
        {[&] { UpdateGiftEventUserCount(7, proxy); }, "pf_gift_tournament_details", {{"Id", 7}}, "TotalUsers"},
        {[&] { UpdateGiftButtonClick("7", proxy); }, "pf_gift_tournament_details", {{"Id", 7}}, "GiftButtonClick"},
        {[&] { UpdateUserTournamentCount("Level_5_Repeat_1", proxy); },
         "pf_userprofile",
         {{"Unique_Id", me}},
         "Level_5_Repeat_1"},
    };
    for (const Counter& counter : counters) {
        counter.send();
        EXPECT_TRUE(counted(counter.table, counter.key, counter.attribute, 1)) << counter.attribute;
    }

    const engine::IntPref completedGifts{"CompletedGifts"};
    const engine::IntPref trophyCompleted{"TrophyTournamentCompleted"};
    const engine::IntPref retries{"TournamentRetries"};
    // With 4 the count goes to Gifts_1_Completed, where 3 went to Gifts_3_Completed: the attribute
    // does not simply repeat the number.
    completedGifts.set(4);
    UpdateGiftEventCompleteUser("7", false, proxy);
    EXPECT_TRUE(counted("pf_gift_tournament_details", {{"Id", 7}}, "Gifts_1_Completed", 1)) << "four boxes count one";
    EXPECT_TRUE(runUntilAnswered([&] { return completedGifts.get() == 0; }));
    trophyCompleted.set(1);
    UpdateTrophyTournamentCompleteUser("7", false, proxy);
    EXPECT_TRUE(counted("pf_trophy_tournament", {{"Id", 7}}, "Total_Completed", 1));
    EXPECT_TRUE(runUntilAnswered([&] { return trophyCompleted.get() == 0; }));
    // The wait below for the preference to reach 0 comes before the profile is read, as the totals
    // are sent last. 3 set by the snapshot and 3 added make 6.
    retries.set(3);
    UpdateLevelTournamentCompleteUser("7", false, proxy);
    EXPECT_TRUE(counted("pf_level_tournament", {{"Id", 7}}, "Total_Completed", 1));
    EXPECT_TRUE(runUntilAnswered([&] { return retries.get() == 0; }));
    EXPECT_EQ(row("pf_userprofile", {{"Unique_Id", me}}).at("Level_5_Tournament_Retries"), 6)
        << "the snapshot, then the totals once";

    // Each fetch finds its one running row and hands it to its manager.
    GetLevelTournamentDetails(proxy);
    GetTrophyTournamentDetails(proxy);
    GetGiftEventRow(proxy);
    for (const std::string_view key : {"LevelTournamentId", "TrophyTournamentId", "GiftEventId"})
        EXPECT_TRUE(runUntilAnswered([&] { return engine::StringPref(std::string(key)).get() == "1"; })) << key;
}

}  // namespace
}  // namespace puffmere
