/*
 * Gives the editor a content folder of its own, whose settings name ten designers and a loopback
 * level server, then checks what it offers and loads. The fixture links to the real content,
 * writes its own settings.xml and switches the content folder over. The test checks the captions,
 * places and widths of the source entries, then chooses one and loads level 7 over real HTTP,
 * stepping frames by hand until the answer shows in the draft.
 */
#include <unistd.h>

#include "core/game_editor.h"
#include "core/settings.h"
#include "drive/level_server.h"
#include "editor/level_editor.h"
#include "engine/core/paths.h"
#include "engine/storage/safe_file.h"
#include "level/level_text.h"
#include "platform/curl_http.h"
#include "platform/local_http.h"
#include "support/drive.h"
#include "support/folders.h"

namespace puffmere::editor {
namespace {

namespace fs = std::filesystem;

using testing::ElementsAre;
using testing::Field;

// The game's content, but settings that name these designers and this level server.
class EditorSources : public testing::Test {
protected:
    EditorSources() {
        const fs::path real = fs::path(contentFolder());  // a copy: the content folder is replaced below
        for (const fs::directory_entry& entry : fs::directory_iterator(real)) {
            // The data folder is made as a real one below, because through a link to it the new
            // settings.xml would land in the real content.
            if (entry.path().filename() != "data")
                fs::create_symlink(entry.path(), content_.path() / entry.path().filename());
        }
        fs::create_directory(content_.path() / "data");
        for (const fs::directory_entry& entry : fs::directory_iterator(real / "data")) {
            if (entry.path().filename() != "settings.xml")
                fs::create_symlink(entry.path(), content_.path() / "data" / entry.path().filename());
        }
        std::string text = *engine::readFile(real / "data/settings.xml");
        const auto replace = [&text](std::string_view from, const std::string& to) {
            const std::size_t at = text.find(from);
            // A failed ASSERT leaves only this lambda; the constructor goes on, with the text
            // unchanged by this call.
            ASSERT_NE(at, text.npos) << from;
            text.replace(at, from.size(), to);
        };
        // Ten designers, one of them without a folder: nine could be offered, and the limit of
        // eight drops Ninth. The entry bo has no label and is shown by its folder.
        replace(R"(<editor unlockCode=""/>)",
                R"(<editor unlockCode="">)"
                R"(<designer label="Ann" folder="ann"/>)"
                R"(<designer folder="bo"/>)"
                R"(<designer label="No folder"/>)"
                R"(<designer label="Cleo Long" folder="cleo/levels two"/>)"
                R"(<designer label="D" folder="d"/><designer label="E" folder="e"/>)"
                R"(<designer label="F" folder="f"/><designer label="G" folder="g"/>)"
                R"(<designer label="Hildegard of the Levels" folder="h"/><designer label="Ninth" folder="i"/>)"
                R"(</editor>)");
        replace("https://levels.puffmere.example", server_.address());
        EXPECT_TRUE(engine::replaceFile(content_.path() / "data/settings.xml", text));
        setContentFolder(content_.path());
    }

    // Members are destroyed from the last to the first: the server stops, then restored_ goes, and
    // the temporary folder last. The server is also up before the constructor's body asks for its
    // address.
    engine::TemporaryFolder content_;
    RestoredFolders restored_;
    LevelServer server_;
};

TEST_F(EditorSources, OffersTheFirstEightDesignersOfTheSettingsAndLoadsFromTheChosenFolder) {
    const std::vector<SourceEntry> entries = sourceEntries();
    ASSERT_EQ(entries.size(), 11u) << "eight designers, then Other, Resource and Local";
    EXPECT_THAT(entries,
                ElementsAre(Field(&SourceEntry::caption, "Ann"), Field(&SourceEntry::caption, "bo"),
                            Field(&SourceEntry::caption, "Cleo Long"), Field(&SourceEntry::caption, "D"),
                            Field(&SourceEntry::caption, "E"), Field(&SourceEntry::caption, "F"),
                            Field(&SourceEntry::caption, "G"), Field(&SourceEntry::caption, "Hildegard of the Levels"),
                            Field(&SourceEntry::caption, "Other"), Field(&SourceEntry::caption, "Resource"),
                            Field(&SourceEntry::caption, "Local")));
    for (std::size_t index = 0; index < entries.size(); ++index) {
        // The entries stand in a column, 20 apart: the first at 30, the eighth designer at 170 and
        // Local at 230.
        EXPECT_EQ(entries[index].area.y, 30 + 20 * float(index)) << entries[index].caption;
        const float width = index == 2 ? 140 : 100;
        if (index == 7)
            EXPECT_GT(entries[index].area.width, width) << "as wide as its label";
        else
            EXPECT_EQ(entries[index].area.width, width) << entries[index].caption;
    }
    for (const char* size : {"720 480", "640 960"}) {
        const Json state = drive(fmt::format("resize {}\neditor 7\neditor-open Person\neditor-state", size));
        // A control that carries no cut mark counts as not cut.
        for (const Json& control : state["windows"][0]["controls"])
            EXPECT_FALSE(control.value("cut", false)) << control["caption"] << " in a window of " << size;
    }

    // The server answers in real time, which the game's clock does not wait for; it sees the path decoded.
    setenv("no_proxy", "*", 1);
    HttpPort::install(makeCurlHttp());
    server_.pages["/cleo/levels two/Levels/Level-7.xml"] = levelText("", "46,46/46,46");
    drive("editor 7");
    const SourceEntry& cleo = entries[2];
    LevelEditor::choose(cleo);
    EXPECT_TRUE(LevelEditor::isChosen(cleo));
    EXPECT_FALSE(GameEditor::localPath);
    LevelEditor::choose(cleo);
    EXPECT_TRUE(LevelEditor::isChosen(cleo)) << "choosing the chosen entry again changes nothing";
    drive("editor-press Load\nwait 0.1");
    // Each round sleeps half a millisecond and steps one frame, so the wait gives up after some
    // ten seconds of sleep; a draft of two rows is the sign that the served page has arrived.
    for (int frame = 0; frame < 20000 && LevelEditor::current()->draft().cells.rows != 2; ++frame) {
        usleep(500);
        Application::step();
    }
    EXPECT_THAT(server_.requests, ElementsAre("/cleo/levels two/Levels/Level-7.xml"));
    EXPECT_EQ(LevelEditor::current()->draft().cells.rows, 2);

    // The last entry is Local, and choosing it turns localPath on.
    LevelEditor::choose(entries.back());
    EXPECT_FALSE(LevelEditor::isChosen(cleo));
    EXPECT_TRUE(GameEditor::localPath);
}

}  // namespace
}  // namespace puffmere::editor
