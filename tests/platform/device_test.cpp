#include <sys/wait.h>

#include <fstream>
#include <set>

#include "engine/core/paths.h"
#include "platform/desktop_device.h"
#include "platform/local_device.h"
#include "platform/network_watch.h"
#include "platform/stand_in.h"
#include "platform/system_locale.h"
#include "platform/trusted_clock.h"
#include "support/test.h"

namespace puffmere {
namespace {

// The processes that this one started and has not reaped yet.
std::set<pid_t> children() {
    std::set<pid_t> found;
    for (const auto& thread : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream listed(thread.path() / "children");
        for (pid_t child = 0; listed >> child;) found.insert(child);
    }
    return found;
}

struct LocalEcho : StandIn {
    std::vector<bool> answers;
    void ask() {
        answer([this](bool succeeded) { answers.push_back(succeeded); });
    }
};

TEST(StandIn, AnswersInALaterFrameAndFailsWhenToldOrOffline) {
    Time::scale = 0;
    LocalEcho echo;
    echo.ask();
    echo.failing = true;
    echo.ask();
    echo.failing = false;
    DevicePort::local().reachable = false;
    echo.latency = 1;
    echo.ask();
    EXPECT_TRUE(echo.answers.empty());

    runFrames(1);
    EXPECT_THAT(echo.answers, testing::ElementsAre(true, false));
    runFor(1);
    EXPECT_THAT(echo.answers, testing::ElementsAre(true, false, false));
    EXPECT_EQ(StandIn::totalRequestCount(), 3);
}

struct LocalCall : StandIn {
    void ask(std::function<void()> reply) {
        answer([reply = std::move(reply)](bool) { reply(); });
    }
};

// Answers due in one frame come in the order in which their stand-ins were made, whoever asked first; one that goes
// in another's answer gives no more answers, and one made in an answer answers in a later frame.
TEST(StandIn, AnswersInTheOrderTheStandInsWereMadeAndNotOnceGone) {
    std::vector<std::string> heard;
    LocalCall first;
    auto second = std::make_unique<LocalCall>();
    auto third = std::make_unique<LocalCall>();
    std::unique_ptr<LocalCall> late;
    third->ask([&] { heard.push_back("third"); });
    second->ask([&] {
        heard.push_back("second");
        third.reset();
        late = std::make_unique<LocalCall>();
        late->ask([&] { heard.push_back("late"); });
    });
    first.ask([&] { heard.push_back("first"); });
    runFrames(1);
    EXPECT_THAT(heard, testing::ElementsAre("first", "second"));
    second.reset();
    runFrames(1);
    EXPECT_THAT(heard, testing::ElementsAre("first", "second", "late"));
}

// The watch calls a waiter once, at the first look that finds the network after it was found without one, as the wait
// began or at a look since; a network that does not go calls nothing, a second wait of one owner replaces its first,
// and one whose owner has gone is not called.
TEST(NetworkWatch, TellsEachWaiterOnceOfTheNetworkBack) {
    struct Owner : engine::Tracked {};
    Owner online, offline, replaced;
    auto gone = std::make_unique<Owner>();
    std::vector<std::string> told;
    const auto tell = [&](std::string who) { return [&told, who] { told.push_back(who); }; };
    networkWatch().whenBack(&online, tell("online"), false);
    DevicePort::local().reachable = false;
    networkWatch().whenBack(&offline, tell("offline"), true);
    networkWatch().whenBack(&replaced, tell("first"), true);
    networkWatch().whenBack(&replaced, tell("second"), true);
    networkWatch().whenBack(gone.get(), tell("gone"), true);
    gone.reset();
    runFor(2.5);
    EXPECT_TRUE(told.empty());

    DevicePort::local().reachable = true;
    runFor(1.1f);
    EXPECT_THAT(told, testing::ElementsAre("online", "offline", "second"));
    DevicePort::local().reachable = false;
    runFor(1.1f);
    DevicePort::local().reachable = true;
    runFor(1.1f);
    EXPECT_EQ(told.size(), 3u) << "each was told once";

    networkWatch().whenBack(&online, tell("never"), false);
    runFor(3);
    EXPECT_EQ(told.size(), 3u) << "the network did not go";
}

TEST(Device, ReadsLocaleNames) {
    const std::array<const char*, 3> cases[] = {
        {"pt_BR.UTF-8", "Portuguese", "BR"},
        {"de_DE@euro", "German", "DE"},
        {"nb_NO", "Norwegian", "NO"},
        {"zh_CN", "ChineseSimplified", "CN"},
        {"zh_HK.UTF-8", "ChineseTraditional", "HK"},
        {"ms", "Malay", ""},
        {"C.UTF-8", "English", ""},
        {"fil_PH", "Unknown", "PH"},
    };
    for (const auto& [locale, language, country] : cases) {
        EXPECT_EQ(languageOfLocale(locale), language);
        EXPECT_EQ(countryOfLocale(locale), country);
    }
    setenv("LANGUAGE", "sv:en", 1);
    EXPECT_EQ(DesktopDevice().language(), "Swedish");
}

TEST(Device, OpensOnlyWebAndMailLinksAndTheGamesOwnPages) {
    const std::string elsewhere = "file://" + (dataFolder().parent_path() / "page.html").string();
    for (const std::string& link :
         {std::string(), std::string("file:///etc/passwd"), std::string("/usr/bin/game.desktop"), std::string("--help"),
          elsewhere, dataFolderPageLink("game.desktop"), dataFolderPageLink("../page.html")}) {
        EXPECT_FALSE(DesktopDevice().openLink(link)) << link;
    }
    EXPECT_TRUE(device().openLink("https://puffmere.example"));
    EXPECT_TRUE(device().openLink(dataFolderPageLink("privacypolicy.html", "#terms/")));
}

// xdg-open hands a link on and ends; where no browser is installed it ends in failure, which is all that tells of it.
// Where xdg-open itself is missing, nothing is handed over, and that is told alike.
TEST(Device, ALinkThatNoProgramOpensIsToldOfInALaterFrame) {
    const TemporaryFolder programs;
    for (const auto& [name, status] : {std::pair{"opens", 0}, std::pair{"fails", 3}}) {
        std::filesystem::create_directory(programs.path() / name);
        std::ofstream(programs.path() / name / "xdg-open") << "#!/bin/sh\nexit " << status << "\n";
        std::filesystem::permissions(programs.path() / name / "xdg-open", std::filesystem::perms::owner_all);
    }
    std::filesystem::create_directory(programs.path() / "none");
    const std::string path = std::getenv("PATH");
    const std::tuple<const char*, bool, bool> cases[] = {
        {"opens", true, false}, {"fails", true, true}, {"none", false, true}};
    for (const auto& [name, handed, fails] : cases) {
        setenv("PATH", (programs.path() / name).c_str(), 1);
        DesktopDevice desktop;
        bool failed = false;
        const std::set<pid_t> before = children();
        EXPECT_EQ(desktop.openLink("https://puffmere.example", [&] { failed = true; }), handed) << name;
        EXPECT_FALSE(failed) << "not inside the call";
        // Once the opener has ended, the next frame tells of it and reaps it.
        for (const pid_t opener : children()) {
            siginfo_t ended{};
            if (!before.contains(opener)) waitid(P_PID, id_t(opener), &ended, WEXITED | WNOWAIT);
        }
        Application::frameBegan.raise();
        EXPECT_EQ(failed, fails) << name;
        EXPECT_EQ(children(), before) << name;
    }
    setenv("PATH", path.c_str(), 1);
}

TEST(Device, TheTrustedClockIgnoresTheWallClockUntilTheMachineRestarts) {
    EXPECT_EQ(trustedTimeAt({.bootId = "a", .uptime = 100, .wall = 50'000}), 50'000);
    EXPECT_EQ(trustedTimeAt({.bootId = "a", .uptime = 160, .wall = 999'999}), 50'060);
    EXPECT_EQ(trustedTimeAt({.bootId = "b", .uptime = 10, .wall = 60'000}), 60'000);

    DesktopDevice desktop;
    const double before = desktop.trustedTime();
    Time::setWall(Time::wall() + 86'400);
    EXPECT_NEAR(desktop.trustedTime(), before, 60);
}

}  // namespace
}  // namespace puffmere
