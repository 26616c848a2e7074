// One damaged file costs only itself: whatever becomes of one saved file or of the preference file, the game starts
// and every other file keeps what it held.
#include "engine/storage/preferences.h"
#include "save/saved_files.h"
#include "support/drive.h"

namespace puffmere {
namespace {

namespace fs = std::filesystem;

constexpr const char* gameFiles[] = {"LevelData.dat",       "GameData.dat",          "FacebookData.dat",
                                     "PurchaseDetails.dat", "SpecialModeLevels.dat", "EventLevels.dat",
                                     "SpotAdData.xml"};
constexpr const char* preferenceFile = "preferences.xml";

std::string contentOf(const fs::path& folder, const char* name) {
    // An unreadable file stands as the word missing, and bytes that do not decrypt are returned as
    // they are. Either way the comparison with the held text fails instead of the helper.
    const std::string bytes = readFile(folder / name).value_or("missing");
    return DataEncryptor::Decrypt(bytes).value_or(bytes);
}

struct Damage {
    const char* name;
    std::string (*applied)(const std::string& bytes, const std::string& otherFile);
};

const Damage damages[] = {
    {"cut short", [](const std::string& bytes, const std::string&) { return bytes.substr(0, bytes.size() / 2); }},
    {"garbled",
     [](const std::string& bytes, const std::string&) {
         std::string garbled = bytes;
         // Flips bits in every seventh byte from a third of the way in, so the length and the
         // beginning stay intact. In 30 bytes, those at 10, 17 and 24 change.
         for (size_t at = garbled.size() / 3; at < garbled.size(); at += 7) garbled[at] ^= 0x5a;
         return garbled;
     }},
    {"emptied", [](const std::string&, const std::string&) { return std::string(); }},
    // Sound in every byte, but of another file's shape.
    {"of the wrong shape", [](const std::string&, const std::string& otherFile) { return otherFile; }},
};

TEST(DamagedFiles, EachCostsOnlyItself) {
    fillEveryFile();
    // Starting once settles whatever the first start adds, so that what follows compares like with like.
    driveProgram(dataFolder(), "wait 2\nstate\n");
    // These decrypted contents are the reference for all the runs below, so they must be taken
    // after the settling start.
    std::map<std::string, std::string> held;
    for (const char* name : gameFiles) held[name] = contentOf(dataFolder(), name);

    std::vector<const char*> victims(std::begin(gameFiles), std::end(gameFiles));
    victims.push_back(preferenceFile);
    for (const char* victim : victims) {
        for (const Damage& damage : damages) {
            SCOPED_TRACE(fmt::format("{} {}", victim, damage.name));
            const TemporaryFolder copy;
            // Pending saves must reach the disk first, or the copy could catch the folder halfway
            // through a write.
            finishWrites();
            fs::copy(dataFolder(), copy.path(), fs::copy_options::recursive);
            // The first file lends its content to the others and borrows from the second, so a
            // victim never receives its own bytes.
            const char* other = victim == std::string_view(gameFiles[0]) ? gameFiles[1] : gameFiles[0];
            // The preference file gets decrypted text, so the wrong content is readable there too.
            // The other victims get the bytes as stored, still encrypted.
            const std::string otherBytes =
                victim == std::string_view(preferenceFile) ? held[other] : readFile(copy.path() / other).value();
            ASSERT_TRUE(
                replaceFile(copy.path() / victim, damage.applied(readFile(copy.path() / victim).value(), otherBytes)));

            // Each command line gives one reply: the state is at index 1 and the preference at
            // index 2.
            const std::vector<Json> said = driveProgram(copy.path(), "wait 2\nstate\npref Probe\n");
            ASSERT_EQ(said.size(), 3u);
            // The names are compared as string views, by their characters. Two plain char pointers
            // would be compared by address.
            for (const char* name : gameFiles)
                if (name != std::string_view(victim)) EXPECT_EQ(contentOf(copy.path(), name), held[name]) << name;
            // The probe value may be lost only with the preference file, and the coins only with
            // GameData.dat, so each is checked for every other victim.
            if (victim != std::string_view(preferenceFile)) EXPECT_EQ(said[2]["value"], 7);
            if (victim != std::string_view("GameData.dat")) EXPECT_EQ(said[1]["coins"], 120);
        }
    }
}

}  // namespace
}  // namespace puffmere
