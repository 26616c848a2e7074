/*
 * Checks the encryption of saved files and the reading and writing of XML documents around it. A
 * save is handed to a writer that works in the background, so the tests call finishWrites before
 * another program or a check depends on the disk. Reading through ParseXML needs no such wait,
 * since it also sees a save that is still waiting. Documents that are too deep, too large or
 * outside their folder must be refused without harm to what was saved before.
 */
#include "core/xml_parser.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <fstream>

#include "core/data_encryptor.h"
#include "core/settings.h"
#include "engine/core/paths.h"
#include "engine/storage/cipher.h"
#include "engine/storage/safe_file.h"
#include "engine/storage/xml_text.h"
#include "support/test.h"

namespace puffmere {
namespace {

using namespace XMLParser;
constexpr FileLocation saved = FileLocation::PersistantResource;

TEST(DataEncryptor, TellsPlainTextFromAForeignCipher) {
    using namespace DataEncryptor;
    // The second text is exactly 16 bytes, one whole cipher block, and the empty one has none,
    // which are the edge cases of the padding.
    for (const char* text : {"", "sixteen bytes...", "Ballons 風船"}) EXPECT_EQ(Decrypt(Encrypt(text)), text);
    EXPECT_EQ(Decrypt("<Resources/>"), "<Resources/>");
    EXPECT_FALSE(Decrypt(cipher::toBase64(cipher::aes256EcbEncrypt(std::string(32, 'k'), "<Resources/>"))));
    // The cipher is 32 bytes or 44 characters of base64. The first 24 characters give 18 bytes,
    // which is no whole number of blocks.
    EXPECT_FALSE(Decrypt(Encrypt("a text of more than one block").substr(0, 24)));
    for (int level = 1; level < 50; ++level) {
        // Encrypted names are used as file names, where a slash would be taken for a folder.
        EXPECT_THAT(GetEncryptedString(fmt::format("Level-{}.xml", level)), testing::Not(testing::HasSubstr("/")));
    }
}

TEST(DataEncryptor, LongTextsHaveNoSeams) {
    std::string text;
    // Running numbers keep the text from repeating itself. Equal blocks encrypt equally in this
    // mode, so a swapped or lost piece of a uniform text would not show.
    for (int number = 0; text.size() < 3'000'000; ++number) text += std::to_string(number);
    // Megabytes are shared among threads.
    for (const size_t size : {49'151, 49'152, 49'153, 98'304, 100'000, 1'048'576, 1'097'728, 2'999'999}) {
        const std::string_view part(text.data(), size);
        // The reference is made in one go. 49,152 is a multiple of both the 16 bytes of a cipher
        // block and the 3 bytes of a base64 group, and the sizes lie on, beside and well past it.
        const std::string whole = cipher::toBase64(cipher::aes256EcbEncrypt(settings().cipherKey, part));
        // Compared inside EXPECT_TRUE, so that a failure prints the size and not megabytes of
        // text.
        EXPECT_TRUE(DataEncryptor::Encrypt(part) == whole) << size;
        // EncryptInto has to append, so the text already there must survive.
        std::string after = "kept";
        DataEncryptor::EncryptInto(after, part, settings().cipherKey);
        EXPECT_TRUE(after == "kept" + whole) << size;
    }
}

TEST(XmlParser, TheOpensslCommandReadsASavedFile) {
    const XmlDocument document = parseText(R"(<Resources><Coin value="15"/></Resources>)");
    ASSERT_TRUE(SaveXML(*document, "a.dat", true));
    // Another program reads the disk, which has the save once the writer is done with it.
    finishWrites();
    const std::string command = fmt::format("cd '{}' && openssl enc -d -aes-256-ecb -a -A -K {} -in a.dat -out a.xml",
                                            dataFolder().string(), cipher::toHex(settings().cipherKey));
    ASSERT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(readFile(dataFolder() / "a.xml"), toText(*document).value());

    EXPECT_EQ(toText(*ParseXML("a.dat", saved, true)), toText(*document).value());
    // Asked for as plain text, the encrypted file gives no document. The other way round works,
    // because decryption passes plain XML through.
    EXPECT_FALSE(ParseXML("a.dat", saved, false));
    EXPECT_TRUE(ParseXML("a.xml", saved, true));
}

TEST(XmlParser, DownloadsStayInTheirFolderAndFailuresAreReported) {
    const XmlDocument document = parseText("<Level/>");
    EXPECT_FALSE(fileExistsInDirectory("level"));
    ASSERT_TRUE(SaveXMLToPath(*document, "level", episodeDirectoryName(), true));
    EXPECT_TRUE(ParseXML("level", saved, true, true));
    EXPECT_FALSE(ParseXML("level", saved, true, false));

    // A name that climbs out of the download folder is refused at once.
    EXPECT_FALSE(SaveXMLToPath(*document, "../GameData.dat", episodeDirectoryName(), true));
    // A plain file stands where the folder would have to be, so the writer cannot finish. The save
    // still reports true, as it was only handed over, and the document goes on waiting.
    ASSERT_TRUE(replaceFile(dataFolder() / "taken", ""));
    EXPECT_TRUE(SaveXMLToPath(*document, "level", "taken", true)) << "handed to the writer";
    finishWrites();
    EXPECT_TRUE(waitsToBeSaved(dataFolder() / "taken" / "level"));
    EXPECT_FALSE(ParseXML("no/such/resource", FileLocation::ApplicationResource));
}

// Written out indented, 20,000 levels of nesting were a gigabyte on the disk, and read back as much in memory.
TEST(XmlParser, ADeeplyNestedDocumentIsNeitherReadNorWritten) {
    std::string deep = "<Level>";
    for (int depth = 0; depth < 20'000; ++depth) deep += "<a>";
    for (int depth = 0; depth < 20'000; ++depth) deep += "</a>";
    deep += "</Level>";
    EXPECT_FALSE(parseText(deep));

    const XmlDocument good = parseText("<Level/>");
    ASSERT_TRUE(SaveXML(*good, "a.dat", true));
    const std::optional<std::string> before = readFile(dataFolder() / "a.dat");
    // Built in memory, the document never passes the parser, so the save itself has to refuse it.
    pugi::xml_document built;
    pugi::xml_node at = built.append_child("Level");
    for (int depth = 0; depth < 20'000; ++depth) at = at.append_child("a");
    EXPECT_FALSE(SaveXML(built, "a.dat", true));
    EXPECT_FALSE(SaveXMLToPath(built, "b.dat", episodeDirectoryName(), true));
    // The refusal comes before the file is touched, so the earlier save is still there byte for
    // byte.
    EXPECT_EQ(readFile(dataFolder() / "a.dat"), before);
    EXPECT_FALSE(std::filesystem::exists(dataFolder() / episodeDirectoryName() / "b.dat"));

    // One that an older game did write is taken for damaged, not read.
    ASSERT_TRUE(replaceFile(dataFolder() / "c.dat", DataEncryptor::Encrypt(deep)));
    EXPECT_FALSE(ParseXML("c.dat", saved, true));
}

// A file saved again reads as saved, also while the disk still holds what it held before, too large to be read.
TEST(XmlParser, AFileSavedOverOneTooLargeReadsAsSavedBeforeTheDiskHasIt) {
    const std::string name = "d.dat";
    std::ofstream(dataFolder() / name).close();
    std::filesystem::resize_file(dataFolder() / name, 3 * engine::xmlBounds.bytes);
    ASSERT_FALSE(ParseXML(name, saved, true));
    // The writer waits at a file of its own until its pipe is opened, and the save waits behind it.
    const std::string pipe = (dataFolder() / "gate.new").string();
    // Opening a pipe for writing blocks until someone opens it for reading, which holds the writer
    // at this file.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    ASSERT_TRUE(replaceFile(dataFolder() / "gate", "x"));
    ASSERT_TRUE(SaveXML(*parseText("<Level/>"), name, true));
    // The disk still has the oversized file, so this document can only come from the save that is
    // waiting.
    EXPECT_TRUE(ParseXML(name, saved, true));
    // Opening the reading end lets the writer go on, and O_NONBLOCK keeps this call from waiting
    // in its turn.
    const int end = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    finishWrites();
    // Closed only after the writes are done, since a writer whose pipe has lost its reader fails.
    if (end >= 0) ::close(end);
    EXPECT_TRUE(ParseXML(name, saved, true));
}

}  // namespace
}  // namespace puffmere
