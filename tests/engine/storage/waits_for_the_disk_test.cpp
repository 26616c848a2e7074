// What waits for the disk, and what reads a file, while the writer is held in the middle of a file: each wait is
// answered only once the disk has what was saved before it, and each read gives the newest bytes.
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/paths.h"
#include "engine/storage/file_writer.h"
#include "engine/storage/safe_file.h"
#include "support/folders.h"
#include "support/held_write.h"
#include "support/test.h"

namespace puffmere {
namespace {

namespace fs = std::filesystem;

// More than the hold's pipe takes at once.
std::string large(char fill) { return std::string(256 << 10, fill); }

// The store's confirmation of a purchase, a cloud request: told once the disk has every file saved before it, kept file
// and copy, and a whole batch where it was asked for inside it, and not while the writer is in the middle of any.
TEST(SafeFile, WhatWaitsForTheDiskIsAnsweredOnlyOnceTheDiskHasWhatWasSavedBeforeIt) {
    const fs::path coins = dataFolder() / "coins", mark = dataFolder() / "mark";
    const struct {
        const char* saves;
        fs::path held;
        std::function<void(const std::function<void()>& ask)> save;
    } cases[] = {
        {"a kept file, held at its copy", copyOf(coins),
         [&](const auto& ask) {
             ASSERT_TRUE(replaceKeptFile(coins, large('c')));
             ask();
         }},
        {"a batch asked inside it, held at a file in its middle", copyOf(coins),
         [&](const auto& ask) {
             const FileBatch together;
             ASSERT_TRUE(replaceKeptFile(coins, large('c')));
             ask();
             ASSERT_TRUE(replaceKeptFile(mark, large('m')));
         }},
    };
    for (const auto& [saves, held, save] : cases) {
        SCOPED_TRACE(saves);
        ASSERT_TRUE(replaceKeptFile(coins, "before"));
        ASSERT_TRUE(replaceKeptFile(mark, "before"));
        finishWrites();
        checkWrites();

        HeldWrite hold(held);
        std::optional<bool> told;
        std::vector<std::string> onTheDiskWhenTold;
        save([&] {
            afterWrites([&](bool written) {
                told = written;
                for (const fs::path& file : {coins, copyOf(coins), mark, copyOf(mark)})
                    onTheDiskWhenTold.push_back(bytesOnDisk(file).substr(0, 1));
            });
        });
        hold.untilBegun();
        checkWrites();
        EXPECT_EQ(told, std::nullopt) << "told while the writer was in the middle of what came before";

        hold.letGo();
        checkWrites();
        EXPECT_EQ(told, true);
        const bool batch = std::string_view(saves).starts_with("a batch");
        EXPECT_THAT(onTheDiskWhenTold, testing::ElementsAre("c", "c", batch ? "m" : "b", batch ? "m" : "b"));
    }
}

// A save of a file that the writer is in the middle of writing is written after it, never folded into it: the disk
// ends with the newer bytes.
TEST(SafeFile, ASaveOfAFileThatTheWriterHasBegunLandsAfterIt) {
    const fs::path progress = dataFolder() / "progress";
    HeldWrite hold(progress);
    ASSERT_TRUE(replaceFile(progress, large('1')));
    hold.untilBegun();
    ASSERT_TRUE(replaceFile(progress, large('2')));
    EXPECT_EQ(readFile(progress), large('2'));
    EXPECT_EQ(hold.letGo(), large('1')) << "the older bytes changed under the writer";
    EXPECT_EQ(bytesOnDisk(progress), large('2')) << "the newer save is lost";
    EXPECT_FALSE(waitsToBeSaved(progress));
}

// A plain save of a file handed over straight after a save of it with its copy, both waiting for the writer, does not
// take the place of that save: the copy gets the bytes that were saved with it, never older ones beside a newer file.
TEST(SafeFile, APlainSaveOfAFileLeavesTheWaitingSaveOfItWithItsCopyInPlace) {
    const fs::path progress = dataFolder() / "progress", gate = dataFolder() / "gate";
    ASSERT_TRUE(replaceKeptFile(progress, "older"));
    finishWrites();
    HeldWrite hold(gate);
    ASSERT_TRUE(replaceFile(gate, large('g')));
    hold.untilBegun();
    ASSERT_TRUE(replaceKeptFile(progress, "newer"));
    ASSERT_TRUE(replaceFile(progress, "newest"));
    EXPECT_EQ(readFile(progress), "newest");
    hold.letGo();
    EXPECT_EQ(bytesOnDisk(progress), "newest");
    EXPECT_EQ(bytesOnDisk(copyOf(progress)), "newer") << "the copy kept the bytes from before the save with it";
}

// Inside a batch, a file reads as the batch has it, also while an older save or removal of it waits for the writer.
TEST(SafeFile, AFileReadsAsItsBatchHasItWhileAnOlderSaveWaitsForTheWriter) {
    const fs::path lives = dataFolder() / "lives";
    const struct {
        const char* older;
        std::function<bool()> save;
    } cases[] = {
        {"a save", [&] { return replaceFile(lives, "older"); }},
        {"a removal", [&] { return removeFile(lives); }},
    };
    for (const auto& [older, save] : cases) {
        SCOPED_TRACE(older);
        ASSERT_TRUE(replaceFile(lives, "before"));
        finishWrites();
        HeldWrite hold(dataFolder() / "gate");
        ASSERT_TRUE(replaceFile(dataFolder() / "gate", large(older[2])));
        ASSERT_TRUE(save());
        {
            const FileBatch together;
            ASSERT_TRUE(replaceFile(lives, "newer"));
            EXPECT_EQ(readFile(lives), "newer");
            EXPECT_TRUE(fileExists(lives));
            const auto handed = notOnTheDiskYet(lives);
            ASSERT_TRUE(handed && *handed);
            EXPECT_EQ(**handed, "newer");
        }
        EXPECT_EQ(readFile(lives), "newer");
        hold.letGo();
        EXPECT_EQ(bytesOnDisk(lives), "newer");
    }
}

// A start finishes the batch that a killed run left; where the disk refuses it again, and a newer save of one of its
// files is handed over before the frame has heard of that, looking for the batch again does not bring its older bytes
// back over the newer save.
TEST(SafeFile, AnUnfinishedBatchThatTheDiskRefusesAgainIsNotPlayedOverANewerSave) {
    const fs::path journal = dataFolder() / "unfinished-save", gift = dataFolder() / "gift",
                   mark = dataFolder() / "mark", obstacle = mark.string() + ".new";
    ASSERT_TRUE(replaceFile(journal, "5 gift\ngiven5 mark\ngiven"));
    finishWrites();
    fs::create_directory(obstacle);
    FileBatch::recover();
    // As a save hands it over while the writer has yet to refuse the batch.
    writer().hand(mark, std::make_shared<const std::string>("given twice"), false);
    writer().waitFor(nullptr);
    FileBatch::recover();
    fs::remove(obstacle);
    EXPECT_TRUE(saveUnsaved());
    finishWrites();
    EXPECT_EQ(bytesOnDisk(mark), "given twice") << "the batch's older bytes came back over the newer save";
    EXPECT_EQ(bytesOnDisk(gift), "given");
    EXPECT_FALSE(fs::exists(journal));
}

// Where the disk refuses a kept file, its copy keeps the state last saved whole as well: the disk never holds the newer
// copy beside the older file, and both take the newer bytes once the disk takes them.
TEST(SafeFile, AKeptFileThatTheDiskRefusesLeavesItsCopyAsItWas) {
    const fs::path grant = dataFolder() / "grant", obstacle = grant.string() + ".new";
    ASSERT_TRUE(replaceKeptFile(grant, "older"));
    finishWrites();
    fs::create_directory(obstacle);
    ASSERT_TRUE(replaceKeptFile(grant, "newer"));
    finishWrites();
    EXPECT_TRUE(waitsToBeSaved(grant));
    EXPECT_EQ(bytesOnDisk(grant), "older");
    EXPECT_EQ(bytesOnDisk(copyOf(grant)), "older") << "the copy landed without its file";
    fs::remove(obstacle);
    EXPECT_TRUE(saveUnsaved());
    finishWrites();
    EXPECT_EQ(bytesOnDisk(grant), "newer");
    EXPECT_EQ(bytesOnDisk(copyOf(grant)), "newer");
}

// A file that the disk refused, and one handed over behind it, read as they were last saved also before the frame has
// heard of the refusal: the writer has let them go by then, and the disk holds their older bytes.
TEST(SafeFile, AFileThatTheDiskRefusedReadsAsLastSavedBeforeTheFrameHearsOfIt) {
    const fs::path coins = dataFolder() / "coins", level = dataFolder() / "level", obstacle = coins.string() + ".new";
    ASSERT_TRUE(replaceKeptFile(coins, "older"));
    ASSERT_TRUE(replaceFile(level, "older"));
    finishWrites();
    fs::create_directory(obstacle);
    ASSERT_TRUE(replaceKeptFile(coins, "newer"));
    ASSERT_TRUE(replaceFile(level, "newer"));
    writer().waitFor(nullptr);
    ASSERT_EQ(bytesOnDisk(coins), "older");
    for (const fs::path& file : {coins, copyOf(coins), level}) EXPECT_EQ(readFile(file), "newer") << file.filename();
    EXPECT_EQ(readKeptFile(coins, [](std::string_view) { return true; }).bytes, "newer");
    fs::remove(obstacle);
    EXPECT_TRUE(saveUnsaved());
    finishWrites();
    EXPECT_EQ(bytesOnDisk(coins), "newer");
    EXPECT_EQ(bytesOnDisk(level), "newer");
}

// A refusal that the frame learns of while a batch is open leaves the newer bytes that the batch holds of the same
// file: the file reads as the batch has it, and that is what the disk takes once it takes writes again, not the save
// that it refused before them.
TEST(SafeFile, ARefusalLearntInsideABatchLeavesTheBatchsNewerBytes) {
    const fs::path gate = dataFolder() / "gate", lives = dataFolder() / "lives", obstacle = lives.string() + ".new";
    HeldWrite hold(gate);
    ASSERT_TRUE(replaceFile(gate, large('g')));
    fs::create_directory(obstacle);
    ASSERT_TRUE(replaceFile(lives, "older"));
    {
        const FileBatch together;
        ASSERT_TRUE(replaceFile(lives, "newer"));
        // The writer refuses the older save only now, and the frame hears of it with the batch still open.
        hold.letGo();
        EXPECT_TRUE(savingHasFailed());
        EXPECT_EQ(readFile(lives), "newer");
    }
    EXPECT_EQ(readFile(lives), "newer");
    fs::remove(obstacle);
    EXPECT_TRUE(saveUnsaved());
    finishWrites();
    EXPECT_EQ(bytesOnDisk(lives), "newer") << "the refused older save came back over the batch's";
    EXPECT_FALSE(waitsToBeSaved(lives));
}

// What the disk refused and no journal holds, a single file or a batch whose own journal it refused, is tried again as
// a batch in the frame that learns of the refusal, and before a quit returns: once the disk takes writes again, it is
// on the disk then, with no later save to take it along, and a kill right after loses nothing.
TEST(SafeFile, ASaveRefusedOutsideAJournalIsTriedAgainAtOnceAndBeforeAQuitReturns) {
    const fs::path coins = dataFolder() / "coins", mark = dataFolder() / "mark",
                   journal = dataFolder() / "unfinished-save";
    const struct {
        const char* refused;
        fs::path obstacle;
        std::function<void()> save;
        std::string mark;
    } refusals[] = {
        {"a single file", coins.string() + ".new", [&] { ASSERT_TRUE(replaceKeptFile(coins, "25")); }, "none"},
        {"a batch whose journal the disk refused", journal,
         [&] {
             const FileBatch together;
             ASSERT_TRUE(replaceKeptFile(coins, "25"));
             ASSERT_TRUE(replaceKeptFile(mark, "given"));
         },
         "given"},
    };
    const struct {
        const char* then;
        std::function<void()> wait;
    } afterwards[] = {
        {"the frame that hears of it",
         [] {
             checkWrites();
             writer().waitFor(nullptr);
         }},
        {"a quit", [] { finishWrites(); }},
    };
    for (const auto& [refused, obstacle, save, given] : refusals) {
        for (const auto& [then, wait] : afterwards) {
            SCOPED_TRACE(fmt::format("{}, then {}", refused, then));
            ASSERT_TRUE(replaceKeptFile(coins, "10"));
            ASSERT_TRUE(replaceKeptFile(mark, "none"));
            finishWrites();
            checkWrites();
            fs::create_directory(obstacle);
            save();
            // Refused by the writer, which the frame has yet to hear of; then the disk takes writes again.
            writer().waitFor(nullptr);
            ASSERT_EQ(bytesOnDisk(coins), "10");
            fs::remove(obstacle);
            wait();
            EXPECT_EQ(bytesOnDisk(coins), "25");
            EXPECT_EQ(bytesOnDisk(copyOf(coins)), "25");
            EXPECT_EQ(bytesOnDisk(mark), given);
            EXPECT_FALSE(fs::exists(journal));
            finishWrites();
            EXPECT_FALSE(waitsToBeSaved(coins));
        }
    }
}

// A batch handed over behind one that the disk refused is let go by the writer untouched, and so stands in no journal,
// though the refused one's journal stands: the frame that hears of the refusal writes both into one at once, so that a
// kill from then on, with the disk still refusing, leaves the next start all of both.
TEST(SafeFile, ABatchHandedOverBehindARefusedOneIsJournaledAtOnce) {
    const fs::path gate = dataFolder() / "gate", coins = dataFolder() / "coins", mark = dataFolder() / "mark",
                   lives = dataFolder() / "lives", obstacle = coins.string() + ".new";
    for (const fs::path& file : {coins, mark, lives}) ASSERT_TRUE(replaceFile(file, "before"));
    finishWrites();
    const pid_t child = fork();
    if (child == 0) {
        // The coins are the first file that the batches write, and the disk refuses them every time.
        fs::create_directory(obstacle);
        HeldWrite hold(gate);
        std::ignore = replaceFile(gate, large('g'));
        {
            const FileBatch together;
            std::ignore = replaceFile(coins, "25");
            std::ignore = replaceFile(mark, "given");
        }
        {
            const FileBatch behind;
            std::ignore = replaceFile(lives, "5");
        }
        // The frame hears of the refusal; then the game is killed.
        hold.letGo();
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_EQ(bytesOnDisk(lives), "before");
    fs::remove(obstacle);

    FileBatch::recover();
    finishWrites();
    EXPECT_EQ(bytesOnDisk(coins), "25");
    EXPECT_EQ(bytesOnDisk(mark), "given");
    EXPECT_EQ(bytesOnDisk(lives), "5") << "the batch behind the refused one was in no journal";
    EXPECT_FALSE(fs::exists(dataFolder() / "unfinished-save"));
}

// On a disk that keeps refusing, what it refused is tried again at once only once, not again in every frame, nor over
// and over before a pause returns: each later save, pause or half a minute tries it once more.
TEST(SafeFile, WhatADiskKeepsRefusingIsNotTriedAgainAndAgainAtOnce) {
    const fs::path coins = dataFolder() / "coins", journal = dataFolder() / "unfinished-save";
    // A single file, and then every batch at its journal.
    fs::create_directory(coins.string() + ".new");
    fs::create_directory(journal);
    ASSERT_TRUE(replaceFile(coins, "25"));
    writer().waitFor(nullptr);
    const std::uint64_t handed = writer().handed();
    for (int frame = 0; frame < 3; ++frame) {
        checkWrites();
        writer().waitFor(nullptr);
    }
    EXPECT_EQ(writer().handed(), handed + 1) << "tried in every frame";
    waitForEachSave(true);
    ASSERT_TRUE(replaceFile(coins, "30"));
    waitForEachSave(false);
    EXPECT_EQ(writer().handed(), handed + 2) << "the save, which tries it again, and nothing more";
    EXPECT_TRUE(waitsToBeSaved(coins));
    fs::remove(coins.string() + ".new");
    fs::remove(journal);
    EXPECT_TRUE(saveUnsaved());
    finishWrites();
    EXPECT_EQ(bytesOnDisk(coins), "30");
}

// What was handed over behind a refusal is refused with it, without touching the disk, and is done with once the frame
// hears of the refusal: what waits for the writer behind it is answered then, not only after a later save.
TEST(SafeFile, WhatWasHandedOverBehindARefusalIsDoneWithOnceTheFrameHearsOfIt) {
    const fs::path coins = dataFolder() / "coins", level = dataFolder() / "level", obstacle = coins.string() + ".new";
    fs::create_directory(obstacle);
    writer().hand(coins, std::make_shared<const std::string>("25"), false);
    writer().waitFor(nullptr);
    // Handed over before the frame has heard of the refusal.
    writer().hand(level, std::make_shared<const std::string>("6"), false);
    const Writer::Refusals refusals = writer().takeRefusals();
    EXPECT_EQ(writer().finished(), writer().handed());
    EXPECT_EQ(refusals.first, coins);
    EXPECT_TRUE(refusals.files.contains(level));
    EXPECT_FALSE(fs::exists(level)) << "written behind a refusal";
    fs::remove(obstacle);
}

}  // namespace
}  // namespace puffmere
