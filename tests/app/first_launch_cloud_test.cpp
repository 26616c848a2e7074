// What a new player's first launch asks of the disk for the cloud on this computer, away from the frames.
#include <chrono>
#include <thread>

#include "engine/core/paths.h"
#include "platform/embedded_cloud.h"
#include "support/game.h"

namespace puffmere {
namespace {

// Whether the condition holds within the time, asked again and again in real time, without running a frame.
bool holdsWithin(const std::function<bool()>& condition, std::chrono::seconds patience) {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Making and seeding a new cloud takes tens of milliseconds, most of them the disk's: it starts with the game, on a
// thread of its own, while the splash and the welcome show, so that no frame of the player's waits for it; the first
// request finds it done.
TEST(FirstLaunch, TheCloudIsMadeAndSeededBeforeItIsFirstAsked) {
    const std::filesystem::path cloud = dataFolder() / "cloud";
    setCloudFolder(cloud);
    bootGame(Consent::NotAsked);
    EmbeddedCloud::instance().takeRequests();
    ASSERT_TRUE(holdsWithin([&] { return std::filesystem::exists(cloud / "tables.sqlite"); }, std::chrono::seconds(10)))
        << "the cloud is made only when it is first asked";
    ASSERT_TRUE(holdsWithin([&] { return EmbeddedTables(cloud / "tables.sqlite").note("opened").has_value(); },
                            std::chrono::seconds(10)));
    EXPECT_TRUE(EmbeddedCloud::instance().takeRequests().empty()) << "no request was made meanwhile";

    const auto opened = EmbeddedTables(cloud / "tables.sqlite").note("opened");

    // The player agrees, and the game's first requests are answered from it, seeded once.
    drive("tap btn-agree\nwait 5");
    EXPECT_FALSE(EmbeddedCloud::instance().takeRequests().empty());
    EXPECT_FALSE(cloudRows(cloud, "pf_episodeupdate").empty());
    EXPECT_EQ(EmbeddedTables(cloud / "tables.sqlite").note("opened"), opened);
}

}  // namespace
}  // namespace puffmere
