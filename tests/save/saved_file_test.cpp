// A saved file enciphers again only what changed since its last save; what it writes is the whole text enciphered.
#include "save/saved_file.h"

#include "core/data_encryptor.h"
#include "core/xml_parser.h"
#include "engine/core/paths.h"
#include "engine/storage/safe_file.h"
#include "save/level_xml.h"
#include "support/held_write.h"

#include <pugixml.hpp>

namespace puffmere {
namespace {

std::string textOf(size_t length, char fill = 'a') {
    std::string text(length, fill);
    for (size_t i = 0; i < length; i += 7) text[i] = static_cast<char>('A' + i % 23);
    return text;
}

std::string edited(std::string text, size_t at, std::string_view with) {
    text.replace(std::min(at, text.size()), with.size(), with);
    return text;
}

TEST(SavedFile, WritesEachTextWhollyEncipheredWhateverTheLastOneWas) {
    const std::string base = textOf(100'000);
    // Each step saves after the one before, so every change is made against the text last saved.
    const std::vector<std::pair<const char*, std::string>> steps = {
        {"the first save", base},
        {"the same again", base},
        {"a change in the middle", edited(base, 50'000, "<changed/>")},
        {"a change in the first block", edited(base, 3, "x")},
        {"a change in the last byte", edited(base, base.size() - 1, "z")},
        {"grown by a byte", base + "q"},
        {"grown to a whole number of blocks", base + textOf(48 - base.size() % 48, 'g')},
        {"shortened", base.substr(0, 99'950)},
        {"shortened by one", base.substr(0, 99'949)},
        {"shortened to a block boundary", base.substr(0, 99'936)},
        {"cut to the first group", base.substr(0, 48)},
        {"shorter than a block", base.substr(0, 5)},
        {"empty", ""},
        {"back to the start", base},
        {"all different", textOf(100'000, 'b')},
    };
    SavedFile file("Saved.dat", "Xmls/Data_xml/LevelData");
    const auto path = engine::dataFolder() / "Saved.dat";
    for (const auto& [step, text] : steps) {
        ASSERT_TRUE(file.save(text)) << step;
        const std::string bytes = engine::readFile(path).value_or("");
        EXPECT_EQ(bytes, DataEncryptor::Encrypt(text)) << step;
        EXPECT_EQ(DataEncryptor::Decrypt(bytes), text) << step;
    }
}

// A veteran's progress is megabytes: the frame that saves it, also inside a batch, hands the enciphered bytes to the
// writer as they are, for the file, its copy and the journal alike, and enciphers the next save again in their room
// only once nothing else holds them.
TEST(SavedFile, HandsItsBytesToTheWriterWithoutCopyingThem) {
    const std::string base = textOf(3'000'000);
    SavedFile file("Saved.dat", "Xmls/Data_xml/LevelData");
    const auto path = engine::dataFolder() / "Saved.dat";
    ASSERT_TRUE(file.save(base));
    engine::finishWrites();

    const std::uint64_t before = engine::bytesCopiedBySaves();
    const std::string first = edited(base, 10, "first login");
    {
        const engine::FileBatch together;
        ASSERT_TRUE(file.save(first));
    }
    EXPECT_EQ(engine::bytesCopiedBySaves(), before) << "in a batch";
    engine::finishWrites();
    ASSERT_TRUE(file.save(base));
    EXPECT_EQ(engine::bytesCopiedBySaves(), before) << "alone";

    // Bytes that another holds stay as they were handed over.
    std::string held;
    {
        const engine::FileBatch together;
        ASSERT_TRUE(file.save(first));
        const auto handed = engine::notOnTheDiskYet(path);
        ASSERT_TRUE(handed && *handed);
        const std::shared_ptr<const std::string> bytes = *handed;
        ASSERT_TRUE(file.save(edited(base, 20, "again")));
        held = *bytes;
    }
    EXPECT_EQ(held, DataEncryptor::Encrypt(first));
    engine::finishWrites();
    for (const auto& written : {path, engine::copyOf(path)})
        EXPECT_EQ(DataEncryptor::Decrypt(engine::readFile(written).value_or("")), edited(base, 20, "again"))
            << written.filename();
}

// The next save, made while the writer is in the middle of the last one's bytes and nothing else holds them, enciphers
// into memory of its own: the file gets the bytes that were saved, and then the next save's.
TEST(SavedFile, TheNextSaveLeavesTheBytesThatTheWriterIsWritingAsTheyWere) {
    const std::string first = textOf(300'000), second = edited(first, 200'000, "<changed/>");
    SavedFile file("Saved.dat", "Xmls/Data_xml/LevelData");
    const auto path = engine::dataFolder() / "Saved.dat";
    HeldWrite hold(path);
    ASSERT_TRUE(file.save(first));
    hold.untilBegun();
    ASSERT_TRUE(file.save(second));
    EXPECT_EQ(hold.letGo(), DataEncryptor::Encrypt(first)) << "the bytes changed under the writer";
    for (const auto& written : {path, engine::copyOf(path)})
        EXPECT_EQ(engine::readFile(written), DataEncryptor::Encrypt(second)) << written.filename();
}

// What a load read ahead gives is what the file holds at the load: a save between the two, or damage that the copy
// makes up for, takes the road of a load without, and leaves what the thread made of its document unused.
TEST(SavedFile, ALoadReadAheadGivesWhatTheFileHoldsWhenItLoads) {
    const auto levels = [](int best) {
        return fmt::format(R"(<Resources><level id="1" score="{}" ratings="3"/></Resources>)", best);
    };
    const auto path = engine::dataFolder() / "Ahead.dat";
    struct Case {
        const char* name;
        std::function<void(const SavedFile&)> meanwhile;
        int best;
        SavedFile::Found found;
        bool readAhead;
    };
    const std::vector<Case> cases = {
        {"nothing meanwhile", [](const SavedFile&) {}, 100, SavedFile::Found::Intact, true},
        {"saved meanwhile", [&](const SavedFile& file) { ASSERT_TRUE(file.save(levels(200))); }, 200,
         SavedFile::Found::Intact, false},
        {"damaged meanwhile", [&](const SavedFile&) { ASSERT_TRUE(engine::replaceFile(path, "garbage")); }, 100,
         SavedFile::Found::Restored, false},
    };
    for (const Case& each : cases) {
        SavedFile file("Ahead.dat", "Xmls/Data_xml/LevelData");
        ASSERT_TRUE(file.save(levels(100))) << each.name;
        ReadAhead ahead;
        ahead.start("Ahead.dat", [](const pugi::xml_document& document) { return std::any(readLevels(document)); });
        ahead.finish();
        each.meanwhile(file);
        const SavedFile::Contents contents = file.load(&ahead);
        EXPECT_EQ(contents.found, each.found) << each.name;
        const std::deque<LevelData> read = readLevels(*contents.document);
        ASSERT_EQ(read.size(), 1u) << each.name;
        EXPECT_EQ(read.front().LevelScore, each.best) << each.name;
        const auto* digested = std::any_cast<std::deque<LevelData>>(&contents.digest);
        ASSERT_EQ(digested != nullptr, each.readAhead) << each.name;
        if (digested) EXPECT_EQ(*digested, read) << each.name;
    }
}

}  // namespace
}  // namespace puffmere
