#include "support/drive.h"

#include <sys/wait.h>

#include <fstream>
#include <thread>

#include "drive/frame_profile.h"
#include "engine/core/paths.h"
#include "engine/routine/calls.h"
#include "engine/storage/safe_file.h"
#include "platform/local_ad_network.h"
#include "platform/table_store.h"
#include "services/adverts/ad_controller.h"
#include "support/kills.h"

namespace puffmere {
namespace {

TEST(Driver, AnswersEveryCommandAndFailsIfOneDid) {
    const TemporaryFolder data;
    const auto first =
        driveProgram(data.path(), "# a comment\n\npref Name string two words\nwait 0.5\nstate\n", "--size 960x640");
    ASSERT_EQ(first.size(), 3);
    EXPECT_EQ(first[2]["orientation"], "landscape");

    const auto second = driveProgram(data.path(), "pref Name\npref Other\nfly\nwait soon\ntap Nothing\n", "", 1);
    ASSERT_EQ(second.size(), 5);
    EXPECT_EQ(second[0]["value"], "two words");
    EXPECT_TRUE(second[1]["value"].is_null());
    for (size_t i = 2; i < second.size(); ++i) EXPECT_EQ(second[i]["ok"], false) << i;
}

// A data folder that cannot be made is said to be so, on every answer, and the program ends as a failed script does.
TEST(Driver, ADataFolderThatCannotBeMadeIsRefusedByName) {
    const TemporaryFolder scratch;
    std::filesystem::create_directory_symlink("loop", scratch.path() / "loop");
    const std::pair<std::filesystem::path, std::string> cases[] = {
        {scratch.path() / "loop/data", "Too many levels of symbolic links"},
        {scratch.path() / std::string(5000, 'a'), "File name too long"},
    };
    for (const auto& [folder, why] : cases) {
        const std::vector<Json> answers = driveProgram(folder, "state\nwait 1\n", "", 1);
        ASSERT_EQ(answers.size(), 2u) << why;
        for (const Json& answer : answers) {
            EXPECT_EQ(answer["ok"], false);
            EXPECT_THAT(answer["error"].get<std::string>(), testing::StartsWith("cannot use " + folder.string()));
            EXPECT_THAT(answer["error"].get<std::string>(), testing::EndsWith(why));
        }
    }
}

TEST(Driver, NumbersKeepTheirDigits) {
    EXPECT_EQ(drive("pref Volume float 0.1\npref Volume")["value"], 0.1);
    drive("clock 100000001");
    EXPECT_EQ(Time::unixSeconds(), testEpoch + 100000001);
}

// A level's thresholds in an overlay decide its stars; the cloud is still seeded from the shipped content.
TEST(Driver, AContentOverlayIsReadInPlaceOfTheShippedFilesAndNeverSeedsTheCloud) {
    const std::filesystem::path shippedLevel = contentFolder() / "packs/levels/Level-5.xml";
    const std::string level = readFile(shippedLevel).value();
    const size_t stars = level.find("<Star>");
    ASSERT_NE(stars, level.npos);
    const TemporaryFolder overlay;
    std::filesystem::create_directories(overlay.path() / "packs/levels");
    std::filesystem::create_directories(overlay.path() / "data");
    // Any win is three stars.
    std::ofstream(overlay.path() / "packs/levels/Level-5.xml")
        << level.substr(0, stars) << "<Star>1,2,3</Star>" << level.substr(level.find("</Star>", stars) + 7);
    std::ofstream(overlay.path() / "data/live_operations.json") << "{}";

    const std::string script = "progress 5\ntutorials off\nlevel 5\nautoplay\nboard\ncloud rows pf_constants_data";
    const auto play = [&](std::string_view options) {
        const TemporaryFolder data;
        return driveProgram(data.path(), script, fmt::format("--now {} {}", testEpoch, options));
    };
    const std::vector<Json> shipped = play("");
    const std::vector<Json> overlaid = play("--content-overlay '" + overlay.path().string() + "'");
    ASSERT_EQ(overlaid.size(), 6);
    EXPECT_EQ(shipped[3]["outcome"], "won");
    EXPECT_EQ(overlaid[3]["outcome"], "won");
    EXPECT_LT(shipped[4]["stars"], 3);
    EXPECT_EQ(overlaid[4]["stars"], 3);
    EXPECT_FALSE(overlaid[5]["rows"].empty());
    EXPECT_EQ(overlaid[5]["rows"], shipped[5]["rows"]);
    EXPECT_EQ(readFile(shippedLevel), level);
}

// The second run goes on from a clock that the first moved a day ahead: the lives used up in it have not refilled.
TEST(Driver, ARunGoesOnFromTheClockOfTheLastRunOnItsDataFolderUnlessItIsGivenOne) {
    const TemporaryFolder data;
    const auto first = driveProgram(data.path(), "progress 30\nclock 86400\nlives 0\nwait 1\nclock 0",
                                    fmt::format("--now {}", testEpoch));
    const double end = first.back()["now"];
    EXPECT_NEAR(end, testEpoch + 86401, 0.1);
    const auto second = driveProgram(data.path(), "clock 0\nwait 2\nstate");
    EXPECT_NEAR(second[0]["now"].get<double>(), end, 0.1);
    EXPECT_EQ(second[2]["lives"], 0);
    const auto third = driveProgram(data.path(), "clock 0", fmt::format("--now {}", testEpoch + 100));
    EXPECT_NEAR(third[0]["now"].get<double>(), testEpoch + 100, 0.1);
}

// A paused game runs no frames, yet finds on its return that the world's time and its own have gone on.
// A run killed after a frame has ended answers every command whose frames end by then, and none that needs one more:
// one frame less than a `wait` takes kills it in its last frame, its last frame itself lets it answer.
TEST(Driver, AKillAfterAFrameLetsThatFrameEndAndNoFrameAfterIt) {
    const std::vector<std::string> script{"tutorials off", "state", "wait 0.05", "state", "wait 0.05", "state"};
    // The frames that have ended at each `state`, which runs none of its own, from the real time since the boot.
    std::vector<std::int64_t> ended;
    {
        const TemporaryFolder data;
        DriveLaunch run(data.path(), {});
        for (const std::string& line : script) {
            const std::optional<Json> answer = run.say(line);
            ASSERT_TRUE(answer) << line;
            if (line == "state")
                ended.push_back(std::llround((*answer)["seconds"].get<double>() * Time::framesPerSecond));
        }
    }
    ASSERT_EQ(ended.size(), 3u);
    ASSERT_TRUE(ended[0] < ended[1] && ended[1] < ended[2]) << "each wait runs frames";
    for (const size_t wait : {1u, 2u})
        for (const bool afterItsLastFrame : {false, true}) {
            const std::int64_t frame = ended[wait] - (afterItsLastFrame ? 0 : 1);
            const TemporaryFolder data;
            DriveLaunch run(data.path(), {}, Kill{.frame = frame});
            size_t answered = 0;
            while (answered < script.size() && run.say(script[answered])) ++answered;
            // The wait is line 2 * wait; the `state` after it runs no frame.
            EXPECT_EQ(answered, afterItsLastFrame ? 2 * wait + 2 : 2 * wait) << "killed after frame " << frame;
        }
}

// The lags are milliseconds: each frame waits that long before it begins, and each job of the game's threads, such as
// the writer's save of the balance that a command's answer waits for, likewise. Only the least that they must take is
// asked, since a busy machine takes longer; each lag is many times what its commands take without it, so that a lag
// that is not taken, or taken as a tenth of itself, fails here also on a busy machine.
TEST(Driver, TheLagsHoldEachFrameAndEachJobOfTheGamesThreadsForTheirMilliseconds) {
    using namespace std::chrono;
    const auto took = [](const std::vector<std::string>& options, const std::vector<std::string>& timed) {
        const TemporaryFolder data;
        DriveLaunch run(data.path(), options);
        // The first save of the balance, outside the time taken, opens what those after it use.
        EXPECT_TRUE(run.say("tutorials off"));
        EXPECT_TRUE(run.say("coins 10"));
        const auto start = steady_clock::now();
        for (const std::string& line : timed) EXPECT_TRUE(run.say(line)) << line;
        return duration_cast<milliseconds>(steady_clock::now() - start);
    };
    // Without the options, the environment gives them, to every driver started under it.
    const auto lagged = [&](const char* variable, const char* lag, const std::vector<std::string>& timed) {
        const char* const before = std::getenv(variable);
        const std::optional<std::string> kept = before ? std::optional<std::string>(before) : std::nullopt;
        setenv(variable, lag, 1);
        const milliseconds taken = took({}, timed);
        kept ? setenv(variable, kept->c_str(), 1) : unsetenv(variable);
        return taken;
    };
    const std::vector<std::string> frames{"wait 1"}, saves{"coins 20", "coins 30"};
    EXPECT_GE(took({"--frame-lag", "25"}, frames), milliseconds(60 * 25)) << "60 frames of 25 ms";
    EXPECT_GE(lagged("PUFFMERE_FRAME_LAG", "25", frames), milliseconds(60 * 25));
    EXPECT_GE(took({"--thread-lag", "150"}, saves), milliseconds(2 * 150)) << "two saves of the balance";
    EXPECT_GE(lagged("PUFFMERE_THREAD_LAG", "150", saves), milliseconds(2 * 150));
}

// A lag that is no number of milliseconds is refused, by the variable's name, by the test program and every driver
// alike, rather than taken as none: a run that was asked to be slow and is not would pass where it should fail.
TEST(Driver, ALagThatIsNoNumberOfMillisecondsIsRefusedByTheVariablesNameByEveryProgram) {
    const TemporaryFolder scratch;
    const std::filesystem::path said = scratch.path() / "said";
    // Each with what it does at once when the lags are sound.
    for (const auto& [program, options] :
         {std::pair{"puffmere-drive", ""}, std::pair{"puffmere-tests", "--gtest_list_tests"}})
        for (const char* variable : {"PUFFMERE_THREAD_LAG", "PUFFMERE_FRAME_LAG"})
            for (const char* value : {"abc", "-5", "15ms"}) {
                const int status =
                    std::system(fmt::format("{}={} '{}' {} < /dev/null > /dev/null 2> '{}'", variable, value,
                                            (programFolder() / program).string(), options, said.string())
                                    .c_str());
                const std::string why = fmt::format("{} under {}={}", program, variable, value);
                ASSERT_TRUE(WIFEXITED(status)) << why;
                EXPECT_EQ(WEXITSTATUS(status), 2) << why;
                EXPECT_EQ(readFile(said),
                          fmt::format("{} is \"{}\", which is no number of milliseconds\n", variable, value))
                    << why;
            }
}

TEST(Driver, WaitingWhilePausedMovesTheClocksWithoutFrames) {
    const Json before = drive("wait 0.5\nstate");
    const std::int64_t frame = Time::frame();
    const double wall = Time::wall();
    const Json paused = drive("pause\nwait 100\nstate");
    EXPECT_EQ(Time::frame(), frame);
    EXPECT_NEAR(paused["seconds"].get<double>(), before["seconds"].get<double>() + 100, 0.01);
    EXPECT_NEAR(Time::wall(), wall + 100, 0.01);
    drive("resume\nwait 1");
    EXPECT_NEAR(Time::frame(), frame + 60, 1) << "no frames are made up for";
}

TEST(Driver, SettlingSitsOutAVideo) {
    drive("progress 30\nlevel 30\nsettle");
    int rewards = 0;
    AdMobController::OnAdVideoCompleted.subscribe(forever(), [&](AdPlacement) { ++rewards; });
    ASSERT_TRUE(ads().ShowRewardedVideo(AdPlacement::Other));
    drive("settle");
    EXPECT_FALSE(AdPort::local().isShowing(AdFormat::Video));
    EXPECT_EQ(rewards, 1);
}

TEST(Driver, TheSeedDecidesTheGameWhetherOrNotItIsDrawn) {
    const auto play = [](std::string_view first, int seed) {
        const TemporaryFolder data;
        const std::string script = fmt::format("{}\nprogress 30\nlevel 30\nautoplay 5\nboard", first);
        const auto answers = driveProgram(data.path(), script, fmt::format("--now {} --seed {}", testEpoch, seed));
        return Json(std::vector(answers.begin() + 1, answers.end()));
    };
    const Json undrawn = play("state", 7);
    EXPECT_EQ(play("profile start", 7), undrawn);  // a profile paints every frame
    EXPECT_NE(play("state", 8), undrawn);
}

TEST(Driver, TellsWhereTheCostliestFramesSpentTheirTime) {
    defineTemplate(
        "Scenes/Plain",
        R"(<Object><Object name="Scene"><Canvas/><Image name="Red" size="100" tint="#ff0000"/></Object></Object>)");
    loadScene("Plain");
    Application::step();
    // Timed by a clock that only the delayed calls below move, a frame costs what they say on any machine at any load.
    static double worked = 0;
    struct OwnClock {
        OwnClock() {
            driver::timeFramesBy([] { return worked; });
        }
        ~OwnClock() { driver::timeFramesBy(nullptr); }
    } clock;
    const auto work = [](double ms, float at) {
        scheduleCall({forever()->life(), nullptr, [ms] { worked += ms; }, "work"}, at);
    };
    work(5, 0.1f);
    work(0.3, 0.15f);
    work(0.05, 0.2f);  // a step under a tenth of a millisecond is not told
    const Json answer = drive("profile start\nwait 0.3\nprofile stop 3");
    const Json& costliest = answer["costliest"];
    ASSERT_EQ(costliest.size(), 3);
    EXPECT_EQ(costliest[0]["ms"], 5);
    EXPECT_EQ(costliest[0]["steps"], Json({{"calls", 5}}));
    EXPECT_EQ(costliest[0]["paintMs"], 0);
    EXPECT_EQ(costliest[1]["ms"], 0.3);
    EXPECT_EQ(costliest[1]["steps"], Json({{"calls", 0.3}}));
    EXPECT_EQ(costliest[2]["ms"], 0.05);
    EXPECT_FALSE(costliest[2].contains("steps"));
    EXPECT_LT(costliest[0]["frame"], costliest[1]["frame"]);
    EXPECT_LT(costliest[1]["frame"], costliest[2]["frame"]);
    EXPECT_LT(costliest[2]["frame"], answer["frames"]);
    EXPECT_EQ(answer["medianMs"], 0);
    EXPECT_EQ(answer["worstMs"], 5);
    EXPECT_EQ(drive("profile start\nwait 0.1\nprofile stop")["costliest"].size(), 6);
}

// The driver's frames wait for the game's threads where the window's go on: a frame's time as a player meets it leaves
// out those waits, and keeps what the frame itself waits for.
TEST(Driver, TellsAFramesTimeAsAPlayerMeetsItWithoutWaitingForTheGamesThreads) {
    static constexpr auto lag = std::chrono::milliseconds(200);
    drive("cloud rows pf_userprofile");  // the cloud opened and seeded, outside the frames timed
    // The answer, and the frame that waited longest.
    const auto frameThat = [](std::function<void()> does) {
        const ThreadsLagged slow(lag);
        scheduleCall({forever()->life(), nullptr, std::move(does), "work"}, 0.1f);
        const Json answer = drive("profile start\nwait 0.3\nprofile stop 100");
        Json waitedMost{{"waitedMs", 0.0}, {"clockMs", 0.0}};
        for (const Json& frame : answer["costliest"])
            if (frame["waitedMs"] > waitedMost["waitedMs"]) waitedMost = frame;
        return std::pair{answer, waitedMost};
    };
    const std::pair<const char*, std::function<void()>> waitsForThreads[] = {
        {"the writer, which the frame that hands it a save waits for as it ends",
         [] {
             EXPECT_TRUE(replaceFile(dataFolder() / "lagged.txt", "bytes"));
             afterWrites([](bool) {});
         }},
        {"the cloud's commit, which the frame that answers waits for as it begins",
         [] { tableStore().putItem({"pf_userprofile", {{"Unique_Id", "lagged"}}}, [](const WriteResult&) {}); }},
    };
    // The job is handed over, and waited for, inside one frame's time, and takes the lag at least: that frame's time on
    // the clock holds the whole lag however soon the frame comes to wait, and its time as a player meets it only what
    // the frame did itself.
    for (const auto& [what, does] : waitsForThreads) {
        const auto [answer, waitedMost] = frameThat(does);
        EXPECT_GE(waitedMost["clockMs"], 200) << what;
        EXPECT_LT(waitedMost["clockMs"].get<double>() - waitedMost["waitedMs"].get<double>(), 100) << what;
        EXPECT_LT(answer["worstPlayerClockMs"], 100) << what;
    }
    const auto [answer, waitedMost] = frameThat([] { std::this_thread::sleep_for(lag); });
    EXPECT_GE(answer["worstPlayerClockMs"], 200) << "a frame that waits itself";
    EXPECT_LT(waitedMost["waitedMs"], 100);
}

TEST(Driver, CountsThePixelsThatEachFrameFillsWithinTheScreenAndItsClippers) {
    defineTemplate("Scenes/Filled", R"(<Object><Object name="Scene"><Canvas/>
        <Image name="Whole" size="100 50" tint="#ff0000"/>
        <Image name="Over" size="100 50" tint="#00ff0080"/>
        <Image name="HalfOff" size="100" pos="-320 200" tint="#0000ff"/>
        <Object name="Window" size="100 50" pos="0 -200"><Clipper/><Image name="Inside" size="400" tint="#ffffff"/></Object>
        <Image name="Unseen" size="100" tint="#ffffff00"/>
    </Object></Object>)");
    loadScene("Filled");  // in place of the game's
    Application::step();
    const auto profile = [] { return drive("profile start\nwait 0.2\nprofile stop"); };
    Json answer = profile();
    EXPECT_EQ(answer["medianPixels"], 4 * 5000);
    EXPECT_EQ(answer["mostPixels"], 4 * 5000);

    // The frame as it stands, object by object.
    const Json fill = drive("profile fill");
    EXPECT_EQ(fill["pixels"], 4 * 5000);
    std::set<std::string> paths;
    for (const Json& each : fill["largest"]) {
        EXPECT_EQ(each["pixels"], 5000) << each["path"];
        paths.insert(each["path"]);
    }
    EXPECT_THAT(paths, testing::ElementsAre("Scene/HalfOff", "Scene/Over", "Scene/Whole", "Scene/Window/Inside"));
    EXPECT_GT(drive("profile paint 3")["fastestUs"], 0);

    Object::root().child("Scene/HalfOff").position.x = -500;  // wholly off the screen
    answer = profile();
    EXPECT_EQ(answer["medianPixels"], 3 * 5000);
    EXPECT_EQ(answer["mostScreens"], 0.02);  // of 640 by 960

    // Screens are of the window's size, whatever it is.
    for (const auto& [width, height] : {std::pair{320, 480}, std::pair{200, 200}}) {
        drive("resize " + std::to_string(width) + " " + std::to_string(height));
        answer = profile();
        const double screens = answer["medianPixels"].get<double>() / (width * height);
        EXPECT_NEAR(answer["medianScreens"], screens, 0.005) << width;
        EXPECT_NEAR(answer["mostScreens"], answer["mostPixels"].get<double>() / (width * height), 0.005) << width;
    }
}

}  // namespace
}  // namespace puffmere
