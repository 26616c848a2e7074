// Every saved file is kept twice. Whatever happens to one of the two, the game starts with all that the player had,
// and tells them what was put back.
#include "core/settings.h"
#include "engine/storage/cipher.h"
#include "save/saved_files.h"
#include "support/drive.h"

namespace puffmere {
namespace {

namespace fs = std::filesystem;

constexpr const char* keptFiles[] = {"LevelData.dat",       "GameData.dat",          "FacebookData.dat",
                                     "PurchaseDetails.dat", "SpecialModeLevels.dat", "EventLevels.dat",
                                     "SpotAdData.xml",      "preferences.xml"};

// Only the last part of the path counts, so a bare name and a full path give the same answer.
bool isEnciphered(const fs::path& file) { return file.filename() != "preferences.xml"; }

std::string plainTextOf(const fs::path& file) {
    // Text that does not decrypt is returned raw, so a damaged file compares as different and
    // raises no error here.
    const std::string bytes = readFile(file).value_or("missing");
    return isEnciphered(file) ? DataEncryptor::Decrypt(bytes).value_or(bytes) : bytes;
}

// The reverse of plainTextOf: takes plain text and stores it in the form that the file's name
// calls for. It returns void because the ASSERT macros can only be used in functions that do.
void enciphered(const fs::path& file, const std::string& plain) {
    ASSERT_TRUE(replaceFile(file, isEnciphered(file) ? DataEncryptor::Encrypt(plain) : plain));
}

struct Damage {
    const char* name;
    // Changes the file in place. A failed ASSERT inside leaves only this function, and the test
    // that called it goes on.
    void (*done)(const fs::path& file);
};

// Later tests pick the garbled entry as damages[1], so the order of the first two entries matters.
const Damage damages[] = {
    {"cut short",
     [](const fs::path& file) {
         const std::string bytes = readFile(file).value();
         ASSERT_TRUE(replaceFile(file, bytes.substr(0, bytes.size() / 2)));
     }},
    {"garbled",
     [](const fs::path& file) {
         std::string bytes = readFile(file).value();
         for (size_t at = bytes.size() / 3; at < bytes.size(); at += 7) bytes[at] ^= 0x5a;
         ASSERT_TRUE(replaceFile(file, bytes));
     }},
    {"under another key",
     [](const fs::path& file) {
         // The result is well-formed ciphertext that the game's own key cannot open. The check
         // below makes sure that the two keys really differ. The preference file, normally plain,
         // becomes ciphertext as well.
         const std::string otherKey(engine::cipher::aes256KeySize, '7');
         ASSERT_NE(otherKey, settings().cipherKey);
         ASSERT_TRUE(replaceFile(
             file, engine::cipher::toBase64(engine::cipher::aes256EcbEncrypt(otherKey, plainTextOf(file)))));
     }},
    {"emptied", [](const fs::path& file) { ASSERT_TRUE(replaceFile(file, "")); }},
    {"a folder",
     [](const fs::path& file) {
         // The file has to go first, since a directory cannot be created where a file stands. The
         // inner folder keeps the new one from being empty, so a simple remove cannot clear it
         // away.
         fs::remove(file);
         fs::create_directories(file / "inside");
     }},
    {"no longer XML",
     [](const fs::path& file) {
         // The tag goes in before the last tag of the document, so <a></a> becomes
         // <a><unclosed></a>. The file still decrypts, and the fault appears only when the XML is
         // parsed.
         std::string plain = plainTextOf(file);
         enciphered(file, plain.insert(plain.rfind('<'), "<unclosed>"));
     }},
    {"with a run of NUL bytes",
     [](const fs::path& file) {
         std::string bytes = readFile(file).value();
         // Blanks the middle third and keeps the length: of 30 bytes, those from 10 to 19 become
         // zero.
         std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 3),
                   bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() * 2 / 3), '\0');
         ASSERT_TRUE(replaceFile(file, bytes));
     }},
};

// A player in German who has agreed, reached level 31 with stars on the way, has 321 coins and something in every file.
void fillEveryFileAndSettle() {
    fillEveryFile();
    // The second, idle start lets the program write whatever a start adds after these changes, so
    // the contents taken next are stable.
    driveProgram(dataFolder(), "progress 31\ncoins 321\nlanguage DE\nwait 2\n");
    driveProgram(dataFolder(), "wait 2\n");
}

std::map<std::string, std::string> gameFilesIn(const fs::path& folder) {
    std::map<std::string, std::string> contents;
    // The preferences are left out of this comparison. Tests judge them by their effect, through
    // the language and the consent that startOn reports.
    for (const char* name : keptFiles)
        if (isEnciphered(name)) contents[name] = plainTextOf(folder / name);
    return contents;
}

// What the player sees after a start on the folder: the state, the consent, and the texts on screen.
struct Start {
    Json state;
    Json consent;
    std::string texts;
};

Start startOn(const fs::path& folder) {
    // The replies come in the order of the commands, with the one to wait at index 0. Reading them
    // with at() makes a run that stopped early throw instead of reading past the end.
    const std::vector<Json> said = driveProgram(folder, "wait 3\nstate\npref GDPRComply\nui\n");
    Start start{said.at(1), said.at(2)["value"], ""};
    // Every text ends in a newline, so a search for a text with a newline on both sides matches a
    // whole text and not a part of a longer one.
    for (const Json& text : said.at(3)["texts"]) start.texts += text["text"].get<std::string>() + "\n";
    return start;
}

// Both notices are in German because the player's language is DE. Finding one therefore also
// depends on the language setting having survived the damage.
constexpr std::string_view restoredNotice = "aus seiner Kopie wiederhergestellt";
constexpr std::string_view lostNotice = "konnte nicht wiederhergestellt werden";

TEST(KeptCopies, AnyDamageToFilesAloneOrTogetherIsMadeGoodFromTheirCopiesAndThePlayerIsTold) {
    fillEveryFileAndSettle();
    const std::map<std::string, std::string> held = gameFilesIn(dataFolder());

    // Eight files alone and then all eight together make nine sets. With seven kinds of damage
    // that is 63 starts, each on a fresh copy of the folder.
    std::vector<std::vector<const char*>> victims;
    for (const char* name : keptFiles) victims.push_back({name});
    victims.emplace_back(std::begin(keptFiles), std::end(keptFiles));
    for (const std::vector<const char*>& damaged : victims) {
        for (const Damage& damage : damages) {
            SCOPED_TRACE(fmt::format("{} {}", damaged.size() == 1 ? damaged[0] : "every file", damage.name));
            const TemporaryFolder copy;
            finishWrites();
            fs::copy(dataFolder(), copy.path(), fs::copy_options::recursive);
            // Only the files themselves are damaged here. Their .copy twins stay whole and are
            // what the start has to restore from.
            for (const char* name : damaged) damage.done(copy.path() / name);

            const Start start = startOn(copy.path());
            EXPECT_EQ(start.state["coins"], 321);
            EXPECT_EQ(start.state["unlocked"], 31);
            EXPECT_EQ(start.state["language"], "DE");
            EXPECT_EQ(start.consent, 1);
            // Comparing inside EXPECT_TRUE keeps a failure message down to the file's name, where
            // EXPECT_EQ would print both contents in full.
            for (const auto& [name, content] : gameFilesIn(copy.path()))
                EXPECT_TRUE(content == held.at(name)) << name << " differs";
            // Nothing in the advert file is the player's to miss.
            const bool told = damaged.size() > 1 || damaged[0] != std::string_view("SpotAdData.xml");
            // This checks both directions: the notice must appear for every set except the advert
            // file alone, and must be absent for that one.
            EXPECT_EQ(start.texts.find(restoredNotice) != std::string::npos, told) << start.texts;
            EXPECT_EQ(start.texts.find(lostNotice), std::string::npos);
            // The damaged file is not thrown away but set aside under its name plus .damaged, and
            // this holds for the folder that replaced a file too.
            for (const char* name : damaged) EXPECT_TRUE(fs::exists(copy.path() / (std::string(name) + ".damaged")));
        }
    }
}

// The copy is written by the save itself: a run that saved and was never started again leaves it as new as its file.
TEST(KeptCopies, WhatTheLastRunSavedComesBackWhenItsFilesAreDamagedBeforeTheNextStart) {
    // fillEveryFileAndSettle would not do here: its extra start could bring the copies up to date
    // and hide a save that had failed to write them.
    fillEveryFile();
    driveProgram(dataFolder(), "progress 31\ncoins 321\nlanguage DE\nwait 2\n");
    const std::map<std::string, std::string> held = gameFilesIn(dataFolder());

    std::vector<std::vector<const char*>> victims;
    for (const char* name : keptFiles) victims.push_back({name});
    victims.emplace_back(std::begin(keptFiles), std::end(keptFiles));
    for (const std::vector<const char*>& damaged : victims) {
        SCOPED_TRACE(damaged.size() == 1 ? damaged[0] : "every file");
        const TemporaryFolder copy;
        finishWrites();
        fs::copy(dataFolder(), copy.path(), fs::copy_options::recursive);
        // One kind of damage, the garbling, is enough here, because the question is how recent the
        // copies are.
        for (const char* name : damaged) damages[1].done(copy.path() / name);

        const Start start = startOn(copy.path());
        EXPECT_EQ(start.state["coins"], 321);
        EXPECT_EQ(start.state["unlocked"], 31);
        EXPECT_EQ(start.state["language"], "DE");
        for (const auto& [name, content] : gameFilesIn(copy.path()))
            EXPECT_TRUE(content == held.at(name)) << name << " differs";
    }
}

TEST(KeptCopies, ADamagedCopyIsMadeAgainInSilenceAndBothDamagedAreToldAsLostOrGivenBackByTheCloud) {
    fillEveryFileAndSettle();
    // With only the copy damaged, the file itself still serves. The start must rewrite the copy
    // byte for byte and say nothing.
    damages[1].done(dataFolder() / "GameData.dat.copy");
    Start start = startOn(dataFolder());
    EXPECT_EQ(start.state["coins"], 321);
    EXPECT_EQ(start.texts.find(restoredNotice), std::string::npos) << start.texts;
    EXPECT_EQ(readFile(dataFolder() / "GameData.dat.copy"), readFile(dataFolder() / "GameData.dat"));

    // The cloud holds the balance: the coins come back from there, and only the powers are lost.
    const TemporaryFolder offline;
    // The second folder is cloned before the damage and before the next start, so both folders
    // begin from the same state and differ only in whether the cloud can be reached.
    fs::copy(dataFolder(), offline.path(), fs::copy_options::recursive);
    for (const fs::path& folder : {dataFolder(), offline.path()}) {
        // With the file and its copy both garbled, nothing on disk can restore it, and the lost
        // notice is due.
        damages[1].done(folder / "GameData.dat");
        damages[1].done(folder / "GameData.dat.copy");
    }
    start = startOn(dataFolder());
    // The level reached survives because it does not depend on GameData.dat, the only file damaged
    // here.
    EXPECT_EQ(start.state["unlocked"], 31);
    EXPECT_EQ(start.state["coins"], 321);
    EXPECT_THAT(start.texts, testing::HasSubstr(lostNotice));
    EXPECT_THAT(start.texts, testing::HasSubstr("\nExtras (deine Münzen kamen aus der Cloud zurück)\n"));

    // Where the cloud cannot be reached, the player learns that the coins wait there.
    const std::string cloud = (dataFolder().parent_path() / (dataFolder().filename().string() + "-cloud")).string();
    // The path is passed explicitly so that this run is pointed at the cloud folder beside
    // dataFolder(), not at one beside the offline folder.
    const std::vector<Json> said =
        driveProgram(offline.path(), "wait 25\nui\n", fmt::format("--offline --cloud-dir '{}'", cloud));
    EXPECT_THAT(shownTexts(said.at(1)),
                testing::HasSubstr("\nExtras (deine Münzen sind in der Cloud aufbewahrt und kommen zurück, sobald das "
                                   "Spiel sie erreicht)\n"));
}

}  // namespace
}  // namespace puffmere
