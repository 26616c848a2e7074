// What the game asks of the services outside it, as the driver shows it.
#include "platform/device.h"
#include "support/game.h"

namespace puffmere {
namespace {

// The consent popup's pages, opened as the player's taps ask, each once.
TEST(ServiceCommands, LinksAreTheAddressesThatTheGameAskedToOpen) {
    bootGame(Consent::NotAsked);
    EXPECT_TRUE(drive("links")["links"].empty());
    tapButton("btn-terms");
    tapButton("btn-privacy");
    const Json links = drive("links")["links"];
    ASSERT_EQ(links.size(), 2u) << links.dump();
    EXPECT_THAT(links[0]["url"].get<std::string>(), testing::EndsWith("privacypolicy.html#terms/"));
    EXPECT_THAT(links[1]["url"].get<std::string>(), testing::EndsWith("privacypolicy.html#privacy/"));
    EXPECT_TRUE(links[1]["opened"]);
    EXPECT_TRUE(drive("links")["links"].empty()) << "each is told once";

    EXPECT_FALSE(device().openLink("file:///etc/hosts"));
    EXPECT_EQ(drive("links")["links"], Json::parse(R"([{"url": "file:///etc/hosts", "opened": false}])"))
        << "one that the device refuses is told too";
}

// The booster screen's video: shown for the booster screen's own unit, rewarded and closed.
TEST(ServiceCommands, AdvertsTellEachLoadShowingAndCloseWithItsUnit) {
    drive("pref GDPRComply int 1\ntutorials off\nprogress 20\nwait 3");
    const Json loaded = drive("adverts")["adverts"];
    EXPECT_TRUE(std::ranges::any_of(loaded, [](const Json& advert) {
        return advert["event"] == "loaded" && advert["format"] == "video" && advert["unit"] == "puffmere/video";
    })) << loaded.dump();
    tapButton("btn-play");
    drive("wait 4\nepisode normal\nwait 1\ntap Level-20\nwait 2\nadverts\ntap btn-video\nwait 8");
    std::vector<std::string> seen;
    const Json watched = drive("adverts")["adverts"];
    for (const Json& advert : watched) {
        EXPECT_EQ(advert["unit"], "puffmere/boost-video") << advert.dump();
        seen.push_back(advert["event"]);
    }
    EXPECT_THAT(seen, testing::ElementsAre("shown", "rewarded", "closed"));
}

// The reminders that leaving the game schedules, after those of before are cancelled, and the topics followed.
TEST(ServiceCommands, NotificationsListTheCallsInTheOrderMade) {
    drive("pref GDPRComply int 1\nprogress 5\nwait 3");
    const Json first = drive("notifications")["calls"];
    EXPECT_TRUE(std::ranges::any_of(first, [](const Json& call) {
        return call["call"] == "subscribe" && call["topic"] == "default";
    })) << first.dump();
    drive("lives 2\npause");
    const Json calls = drive("notifications")["calls"];
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0]["call"], "cancel") << calls.dump();
    const Json scheduled = drive("notifications")["scheduled"];
    ASSERT_FALSE(scheduled.empty());
    EXPECT_TRUE(std::ranges::any_of(calls, [&](const Json& call) {
        return call["call"] == "schedule" && call["id"] == scheduled[0]["id"];
    })) << calls.dump();
    drive("resume");
}

}  // namespace
}  // namespace puffmere
