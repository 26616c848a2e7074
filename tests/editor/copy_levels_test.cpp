/*
 * Runs CopyLevels against a local HTTP server and checks which level files it replaces in the data
 * folder and what its caption and note say. A download test fills server.pages, sets the range,
 * calls startRun and then steps frames through runUntil until the run is over, because the answers
 * arrive only while the application is stepped. The last test leaves the server alone and covers
 * the launcher's level name, which is static and so is set anew before each step.
 */
#include "editor/copy_levels.h"

#include <unistd.h>

#include <set>

#include "core/profile.h"
#include "drive/level_server.h"
#include "editor/level_editor.h"
#include "engine/core/paths.h"
#include "engine/storage/safe_file.h"
#include "level/level_text.h"
#include "platform/curl_http.h"
#include "platform/local_http.h"
#include "support/drive.h"

namespace puffmere::editor {
namespace {

using testing::HasSubstr;

class EditorDownloads : public testing::Test {
protected:
    void SetUp() override {
        // Has curl connect straight to the local server even where the environment names a proxy.
        setenv("no_proxy", "*", 1);
        HttpPort::install(makeCurlHttp());
        drive("wait 2");
        tool = &Object::create("CopyLevels").add<CopyLevels>();
        Application::run(0.1f);
        tool->remoteLocation = server.address();
    }

    // The answers take real time, which the game's clock does not wait for.
    static bool runUntil(const std::function<bool()>& done) {
        // Sleeps at least 10 seconds in all (20000 times 500 microseconds) before giving up. The
        // condition is asked once more at the end, so a timeout returns false and fails the
        // caller's ASSERT.
        for (int frame = 0; frame < 20000 && !done(); ++frame) {
            usleep(500);
            Application::step();
        }
        return done();
    }

    // Built anew with the fixture for each test, so requestCount starts from zero.
    LevelServer server;
    CopyLevels* tool = nullptr;
};

TEST_F(EditorDownloads, ReplaceOnlyWithLevelDocumentsAndSayWhatFailed) {
    server.pages = {{"/BetaTesting/Level-5.xml", levelText("")},
                    {"/BetaTesting/Level-5_SPL.xml", levelText("")},
                    {"/BetaTesting/Level-5_1.xml", "<html><body>Sign in</body></html>"},
                    {"/BetaTesting/Level-6.xml", ""}};
    // Earlier contents make a refused answer visible: a web page or an empty body must leave them
    // as they are.
    ASSERT_TRUE(engine::replaceFile(engine::dataFolder() / "Level-5_1.xml", "old"));
    ASSERT_TRUE(engine::replaceFile(engine::dataFolder() / "Level-6.xml", "older"));
    tool->inputFrom = "5";
    tool->inputTo = "6";
    tool->startRun();
    tool->startRun();  // a second press during the run is ignored
    EXPECT_EQ(tool->caption(), "REPLACING...");
    ASSERT_TRUE(runUntil([this] { return !tool->isRunning(); }));

    // Levels 5 and 6 take 20 requests together, an average of ten a level, so the second startRun
    // added none.
    EXPECT_EQ(server.requestCount(), 20u);
    EXPECT_EQ(*engine::readFile(engine::dataFolder() / "Level-5.xml"), levelText(""));
    EXPECT_EQ(*engine::readFile(engine::dataFolder() / "Level-5_SPL.xml"), levelText(""));
    EXPECT_EQ(*engine::readFile(engine::dataFolder() / "Level-5_1.xml"), "old");
    EXPECT_EQ(*engine::readFile(engine::dataFolder() / "Level-6.xml"), "older");
    EXPECT_FALSE(std::filesystem::exists(engine::dataFolder() / "Level-5_H.xml"));
    // The two files are Level-5 and Level-5_SPL. Level 5 is still listed as an error for its web
    // page in place of Level-5_1, and level 6 for its empty document.
    EXPECT_THAT(tool->note, HasSubstr("2 FILES, ERRORS AT 5,6")) << "beside the launcher, once the window has gone";
    EXPECT_EQ(tool->caption(), "REPLACE LEVELS");
    EXPECT_TRUE(tool->toggle) << "the end of a run turns the window over: one closed during the run opens";
}

// A level that the disk refuses is no level replaced, though the writer learns of it only after its save.
TEST_F(EditorDownloads, ALevelThatTheDiskRefusesIsAnError) {
    server.pages = {{"/BetaTesting/Level-5.xml", levelText("")}, {"/BetaTesting/Level-6.xml", levelText("")}};
    // A directory of this name blocks the write of Level-6.xml while Level-5.xml goes through,
    // hence one file and an error at 6.
    const std::filesystem::path obstacle = engine::dataFolder() / "Level-6.xml.new";
    std::filesystem::create_directory(obstacle);
    tool->inputFrom = "5";
    tool->inputTo = "6";
    tool->startRun();
    ASSERT_TRUE(runUntil([this] { return !tool->isRunning(); }));
    EXPECT_THAT(tool->note, HasSubstr("1 FILES, ERRORS AT 6"));
    // Left in place, it would go on blocking writes of Level-6.xml in this folder.
    std::filesystem::remove(obstacle);
}

// A variant that the server lacks shows as an error while it is asked for; the level's other files are written.
TEST_F(EditorDownloads, AVariantThatTheServerLacksShowsAsAnErrorAsItIsAsked) {
    server.pages = {{"/BetaTesting/Level-5.xml", levelText("")}};
    tool->inputFrom = "5";
    tool->inputTo = "5";
    tool->startRun();
    std::set<std::string> captions;
    ASSERT_TRUE(runUntil([&] {
        // Sampled at every check, since the error caption shows only in passing and is gone when
        // the run ends.
        captions.insert(tool->caption());
        return !tool->isRunning();
    }));
    EXPECT_TRUE(captions.contains("REPLACING : 5"));
    EXPECT_TRUE(captions.contains("ERROR : 5")) << "the caption of a file that could not be fetched";
    EXPECT_EQ(*engine::readFile(engine::dataFolder() / "Level-5.xml"), levelText(""));
    EXPECT_THAT(tool->note, HasSubstr("REPLACE DONE : 1 FILES")) << "an absent variant is no failure of the run";
}

TEST_F(EditorDownloads, StopEndsTheRunAndNumbersMustBeNumbers) {
    tool->inputFrom = "x";
    tool->startRun();
    EXPECT_FALSE(tool->isRunning());
    EXPECT_THAT(tool->caption(), HasSubstr("NUMBERS"));

    tool->inputFrom = "1";
    // A range this long is still running when the third request arrives, so stopRun has something
    // to stop.
    tool->inputTo = "4000";
    tool->startRun();
    ASSERT_TRUE(runUntil([this] { return server.requestCount() >= 3; }));
    tool->stopRun();
    const std::size_t asked = server.requestCount();
    Application::run(0.5f);
    EXPECT_FALSE(tool->isRunning());
    // One request may already be on its way when the run stops; more than that would mean it went
    // on.
    EXPECT_LE(server.requestCount(), asked + 1);
    EXPECT_EQ(tool->caption(), "REPLACE LEVELS");
}

TEST_F(EditorDownloads, TheLauncherStepsThroughLevelNumbersAndSaysWhatItCannotOpen) {
    LevelEditor::levelName = "12_SPL";
    tool->stepLevel(1);
    // Stepping goes from the number alone and drops the variant: 12_SPL plus 1 is 13. Level 1 is
    // the lowest, and a name without a number stays as it is.
    EXPECT_EQ(LevelEditor::levelName, "13");
    EXPECT_EQ(session().LevelNo, 13);
    LevelEditor::levelName = "1";
    tool->stepLevel(-1);
    EXPECT_EQ(LevelEditor::levelName, "1");
    LevelEditor::levelName = "abc";
    tool->stepLevel(1);
    EXPECT_EQ(LevelEditor::levelName, "abc");
    EXPECT_THAT(tool->note, HasSubstr("no level number"));
    LevelEditor::levelName = "a/b";
    tool->edit();
    Application::run(0.2f);
    EXPECT_THAT(tool->note, HasSubstr("cannot name a file"));
    EXPECT_EQ(LevelEditor::current(), nullptr) << "no editor was opened";
}

}  // namespace
}  // namespace puffmere::editor
