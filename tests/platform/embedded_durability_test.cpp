// A write that the embedded cloud has answered is on the disk: a power cut right after the answer leaves it in the
// tables. The cut is a disk that keeps of each file only what was synced, so the test needs no power to fail.
#include <sqlite3.h>

#include <fstream>
#include <map>

#include "engine/core/paths.h"
#include "platform/attribute_json.h"
#include "platform/cloud_fixture.h"
#include "platform/embedded_cloud.h"
#include "platform/embedded_tables.h"
#include "support/folders.h"
#include "support/test.h"

namespace puffmere {
namespace {

namespace fs = std::filesystem;

// Becomes the process's default file system for SQLite while it lives: every file that SQLite opens goes to the real
// one, and each time a file is synced its contents are noted. A cut is the folder as a power failure could leave it:
// each file as it was at its last sync, and those never synced gone.
class PowerCutDisk {
public:
    PowerCutDisk() : real_(sqlite3_vfs_find(nullptr)) {
        vfs_ = *real_;
        vfs_.zName = "power-cut";
        vfs_.pAppData = this;
        vfs_.szOsFile = static_cast<int>(sizeof(File)) + real_->szOsFile;
        vfs_.pNext = nullptr;
        vfs_.xOpen = open;
        vfs_.xDelete = remove;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~PowerCutDisk() {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(real_, 1);
    }
    PowerCutDisk(const PowerCutDisk&) = delete;
    PowerCutDisk& operator=(const PowerCutDisk&) = delete;

    // Called as a file is about to be synced, when a cut would leave what was synced before.
    std::function<void()> beforeSync;
    // While set, every sync fails, as on a disk that has gone.
    bool syncsFail = false;

    // Writes into `into` what a cut now would leave of the files of `folder`.
    void cut(const fs::path& folder, const fs::path& into) const {
        for (const auto& [path, bytes] : synced_) {
            if (path.parent_path() != folder) continue;
            std::ofstream(into / path.filename(), std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
        }
    }

private:
    // SQLite's handle, followed in the same allocation by the real file system's.
    struct File {
        sqlite3_file base;
        PowerCutDisk* disk;
        sqlite3_file* real;
        const char* path;
    };

    static PowerCutDisk& of(sqlite3_vfs* vfs) { return *static_cast<PowerCutDisk*>(vfs->pAppData); }
    static sqlite3_file* real(sqlite3_file* file) { return reinterpret_cast<File*>(file)->real; }

    static int open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        PowerCutDisk& disk = of(vfs);
        File& own = *reinterpret_cast<File*>(file);
        own.disk = &disk;
        own.real = reinterpret_cast<sqlite3_file*>(&own + 1);
        own.path = name;
        const int result = disk.real_->xOpen(disk.real_, name, own.real, flags, outFlags);
        own.base.pMethods = result == SQLITE_OK && own.real->pMethods ? &methods : nullptr;
        return result;
    }
    static int remove(sqlite3_vfs* vfs, const char* name, int syncFolder) {
        PowerCutDisk& disk = of(vfs);
        disk.synced_.erase(name);
        return disk.real_->xDelete(disk.real_, name, syncFolder);
    }

    static int sync(sqlite3_file* file, int flags) {
        if (const auto& before = reinterpret_cast<File*>(file)->disk->beforeSync) before();
        if (reinterpret_cast<File*>(file)->disk->syncsFail) return SQLITE_IOERR_FSYNC;
        const int result = real(file)->pMethods->xSync(real(file), flags);
        File& own = *reinterpret_cast<File*>(file);
        if (result != SQLITE_OK || !own.path) return result;
        sqlite3_int64 size = 0;
        if (real(file)->pMethods->xFileSize(real(file), &size) != SQLITE_OK) return result;
        std::string bytes(static_cast<size_t>(size), '\0');
        if (size > 0) real(file)->pMethods->xRead(real(file), bytes.data(), static_cast<int>(size), 0);
        own.disk->synced_[own.path] = std::move(bytes);
        return result;
    }
    static int close(sqlite3_file* file) { return real(file)->pMethods->xClose(real(file)); }
    static int read(sqlite3_file* file, void* into, int amount, sqlite3_int64 offset) {
        return real(file)->pMethods->xRead(real(file), into, amount, offset);
    }
    static int write(sqlite3_file* file, const void* from, int amount, sqlite3_int64 offset) {
        return real(file)->pMethods->xWrite(real(file), from, amount, offset);
    }
    static int truncate(sqlite3_file* file, sqlite3_int64 size) {
        return real(file)->pMethods->xTruncate(real(file), size);
    }
    static int fileSize(sqlite3_file* file, sqlite3_int64* size) {
        return real(file)->pMethods->xFileSize(real(file), size);
    }
    static int lock(sqlite3_file* file, int level) { return real(file)->pMethods->xLock(real(file), level); }
    static int unlock(sqlite3_file* file, int level) { return real(file)->pMethods->xUnlock(real(file), level); }
    static int reserved(sqlite3_file* file, int* held) {
        return real(file)->pMethods->xCheckReservedLock(real(file), held);
    }
    static int control(sqlite3_file* file, int operation, void* argument) {
        return real(file)->pMethods->xFileControl(real(file), operation, argument);
    }
    static int sectorSize(sqlite3_file* file) { return real(file)->pMethods->xSectorSize(real(file)); }
    static int characteristics(sqlite3_file* file) { return real(file)->pMethods->xDeviceCharacteristics(real(file)); }
    // The write-ahead log's index lives in shared memory, which no power cut keeps; SQLite rebuilds it from the log.
    static int shmMap(sqlite3_file* file, int page, int size, int extend, void volatile** at) {
        return real(file)->pMethods->xShmMap(real(file), page, size, extend, at);
    }
    static int shmLock(sqlite3_file* file, int offset, int count, int flags) {
        return real(file)->pMethods->xShmLock(real(file), offset, count, flags);
    }
    static void shmBarrier(sqlite3_file* file) { real(file)->pMethods->xShmBarrier(real(file)); }
    static int shmUnmap(sqlite3_file* file, int deleteIt) {
        return real(file)->pMethods->xShmUnmap(real(file), deleteIt);
    }

    // Version 2: without memory-mapped reads, so that every page goes through these.
    static constexpr sqlite3_io_methods methods{
        2,          close,           read,   write,   truncate,   sync,     fileSize, lock,   unlock, reserved, control,
        sectorSize, characteristics, shmMap, shmLock, shmBarrier, shmUnmap, nullptr,  nullptr};

    sqlite3_vfs* real_;
    sqlite3_vfs vfs_{};
    std::map<fs::path, std::string> synced_;
};

Item profileKey(std::string_view id) { return {{"Unique_Id", std::string(id)}}; }
Item levelKey(int level) { return {{"Unique_Id", "okapi"}, {"LevelNo", level}}; }

// The game's own kinds of write, one after another, on one connection and on a second one, as another game on the
// same cloud folder writes: a cut straight after each answer leaves every write answered so far.
TEST(EmbeddedTablesDurability, APowerCutAfterAnAnswerLeavesEveryWriteAnswered) {
    const PowerCutDisk disk;
    const engine::TemporaryFolder cloud, cuts;
    const fs::path file = cloud.path() / "tables.sqlite";
    EmbeddedTables tables(file);
    std::optional<EmbeddedTables> otherGame;

    // What the tables hold once each write is answered: a row by its table and key, or none.
    struct Row {
        std::string table;
        Item key;
        std::optional<Item> held;
    };
    std::map<std::string, Row> expected;
    const auto expect = [&](std::string table, Item key, std::optional<Item> held) {
        const std::string where = table + " " + toJsonText(key);
        expected.insert_or_assign(where, Row{std::move(table), std::move(key), std::move(held)});
    };
    const auto answered = [](const CloudError& error) { return error ? error.message : std::string(); };
    struct Write {
        const char* name;
        std::function<std::string()> write;
    } writes[] = {
        {"the tables made",
         [&] {
             return answered(tables.createTable({"pf_userprofile", {"Unique_Id"}}).error) +
                    answered(
                        tables.createTable({"pf_leveldata", {"Unique_Id"}, {{"LevelNo", AttributeValue::Type::Number}}})
                            .error);
         }},
        {"a profile put",
         [&] {
             const Item row{{"Unique_Id", "okapi"}, {"Gold", 15}, {"CoinsToAdd", 40}};
             expect("pf_userprofile", profileKey("okapi"), row);
             return answered(tables.putItem({"pf_userprofile", row}).error);
         }},
        {"a grant cleared under its condition",
         [&] {
             expect("pf_userprofile", profileKey("okapi"),
                    Item{{"Unique_Id", "okapi"}, {"Gold", 55}, {"CoinsToAdd", 0}});
             return answered(tables
                                 .updateItem({.table = "pf_userprofile",
                                              .key = profileKey("okapi"),
                                              .update = "SET Gold = :gold, CoinsToAdd = :zero",
                                              .condition = "CoinsToAdd = :granted",
                                              .values = {{":gold", 55}, {":zero", 0}, {":granted", 40}}})
                                 .error);
         }},
        {"a batch of 25 level rows",
         [&] {
             BatchWrites batch;
             for (int level = 1; level <= 25; ++level) {
                 Item row = levelKey(level);
                 row["LevelScore"] = 1000 + level;
                 expect("pf_leveldata", levelKey(level), row);
                 batch["pf_leveldata"].push_back({.put = row});
             }
             const BatchWriteResult result = tables.batchWrite(batch);
             return answered(result.error) + (result.unprocessed.empty() ? "" : "some were left unprocessed");
         }},
        {"a level row deleted",
         [&] {
             expect("pf_leveldata", levelKey(7), std::nullopt);
             return answered(tables.deleteItem({"pf_leveldata", levelKey(7)}).error);
         }},
        {"a row put by another game on the same folder",
         [&] {
             otherGame.emplace(file);
             const Item row{{"Unique_Id", "wren"}, {"Gold", 100}};
             expect("pf_userprofile", profileKey("wren"), row);
             return answered(otherGame->putItem({"pf_userprofile", row}).error);
         }},
        // More than the log holds before its pages go into the file: the checkpoint writes the file, and the next
        // commit writes the log from its start again.
        {"a batch that fills the log past its checkpoint",
         [&] {
             BatchWrites batch;
             for (int level = 101; level <= 125; ++level) {
                 Item row = levelKey(level);
                 row["Replay"] = std::string(200 * 1024, static_cast<char>('a' + level % 26));
                 expect("pf_leveldata", levelKey(level), row);
                 batch["pf_leveldata"].push_back({.put = row});
             }
             const BatchWriteResult result = tables.batchWrite(batch);
             const bool checkpointed = fs::file_size(file) > 4 * 1024 * 1024;
             return answered(result.error) + (checkpointed ? "" : "the log's pages did not go into the file");
         }},
        {"a grant paid after the checkpoint, at the log's start",
         [&] {
             expect("pf_userprofile", profileKey("okapi"),
                    Item{{"Unique_Id", "okapi"}, {"Gold", 95}, {"CoinsToAdd", 0}});
             return answered(tables
                                 .updateItem({.table = "pf_userprofile",
                                              .key = profileKey("okapi"),
                                              .update = "SET Gold = :gold",
                                              .values = {{":gold", 95}}})
                                 .error);
         }},
        {"a level row deleted after it",
         [&] {
             expect("pf_leveldata", levelKey(8), std::nullopt);
             return answered(tables.deleteItem({"pf_leveldata", levelKey(8)}).error);
         }},
    };
    int cut = 0;
    for (const Write& each : writes) {
        SCOPED_TRACE(each.name);
        ASSERT_EQ(each.write(), "");
        const fs::path left = cuts.path() / fmt::format("cut-{}", cut++);
        fs::create_directory(left);
        disk.cut(cloud.path(), left);
        EmbeddedTables after(left / "tables.sqlite");
        for (const auto& [where, row] : expected) {
            const GetItemResult read = after.getItem({row.table, row.key});
            ASSERT_TRUE(read.ok()) << where << ": " << read.error.message;
            EXPECT_EQ(read.item, row.held) << where;
        }
    }
}

// The writes asked in one frame, as the level sync asks 25 puts at a time, land together: a cut before their common
// sync finds none of them answered and none of them in the tables, and a cut after the answers finds all. One whose
// condition fails among them leaves the others' writes whole, and each is answered in the order asked. When their
// commit cannot be synced, each is answered with that failure.
TEST(EmbeddedTablesDurability, TheWritesOfOneFrameAreSyncedTogetherBeforeAnyIsAnswered) {
    PowerCutDisk disk;
    const CloudBesideDevice folders;
    EmbeddedTableStore store;
    // The seeded cloud has the level table.
    const auto row = [](int level, int score) {
        Item item = levelKey(level);
        item["LevelScore"] = score;
        return item;
    };
    ASSERT_TRUE(waitFor<WriteResult>([&](auto done) { store.putItem({"pf_leveldata", row(2, 9000)}, done); }).ok());

    std::vector<std::string> answers;
    std::vector<fs::path> cutsBeforeSyncs;
    disk.beforeSync = [&] {
        EXPECT_THAT(answers, testing::IsEmpty()) << "answered before the sync";
        const fs::path left = folders.root() / fmt::format("cut-{}", cutsBeforeSyncs.size());
        fs::create_directory(left);
        disk.cut(folders.cloud(), left);
        cutsBeforeSyncs.push_back(left);
    };
    const auto putInOneFrame = [&](int first, int last) {
        for (int level = first; level <= last; ++level)
            store.putItem({.table = "pf_leveldata",
                           .item = row(level, 100 * level),
                           .condition = "attribute_not_exists(LevelNo)"},
                          [&answers, level](WriteResult result) {
                              answers.push_back(fmt::format("{} {}", level, faultName(result.error.fault)));
                          });
        return runUntilAnswered([&] { return answers.size() == size_t(last - first + 1); });
    };
    ASSERT_TRUE(putInOneFrame(1, 4));
    disk.beforeSync = nullptr;
    EXPECT_THAT(answers, testing::ElementsAre("1 none", "2 ConditionalCheckFailedException", "3 none", "4 none"));
    EXPECT_EQ(cutsBeforeSyncs.size(), 1u) << "one sync for the frame's writes";

    // What a cut leaves of the three that landed, and of the row that was there before them.
    const auto heldAfter = [&](const fs::path& left) {
        EmbeddedTables after(left / "tables.sqlite");
        std::vector<int> held;
        for (int level = 1; level <= 6; ++level) {
            const GetItemResult read = after.getItem({"pf_leveldata", levelKey(level)});
            EXPECT_TRUE(read.ok()) << read.error.message;
            if (read.item) held.push_back(static_cast<int>(read.item->at("LevelScore").integer().value_or(-1)));
        }
        return held;
    };
    for (const fs::path& left : cutsBeforeSyncs) EXPECT_THAT(heldAfter(left), testing::ElementsAre(9000)) << left;
    const fs::path afterAnswers = folders.root() / "cut-after";
    fs::create_directory(afterAnswers);
    disk.cut(folders.cloud(), afterAnswers);
    EXPECT_THAT(heldAfter(afterAnswers), testing::ElementsAre(100, 9000, 300, 400));

    answers.clear();
    disk.syncsFail = true;
    ASSERT_TRUE(putInOneFrame(5, 6));
    disk.syncsFail = false;
    EXPECT_THAT(answers, testing::ElementsAre("5 service", "6 service"));
    const fs::path afterFailure = folders.root() / "cut-after-failure";
    fs::create_directory(afterFailure);
    disk.cut(folders.cloud(), afterFailure);
    EXPECT_THAT(heldAfter(afterFailure), testing::ElementsAre(100, 9000, 300, 400));
}

// In the window, a frame carries out the requests that it asked as it ends, so that their commit is synced by the
// cloud's thread while the picture is drawn; they are answered, in order, in a later frame, only once it is synced.
TEST(EmbeddedTablesDurability, AFrameAtADisplaysPaceCarriesOutWhatItAskedAsItEndsAndAnswersOnceSynced) {
    PowerCutDisk disk;
    const CloudBesideDevice folders;
    EmbeddedTableStore store;
    ASSERT_TRUE(waitFor<WriteResult>([&](auto done) { store.putItem({"pf_leveldata", levelKey(1)}, done); }).ok());

    Application::paced = true;
    std::vector<int> answers;
    int syncs = 0;
    disk.beforeSync = [&] {
        ++syncs;
        EXPECT_THAT(answers, testing::IsEmpty()) << "answered before the sync";
    };
    const Tracked asker;
    Application::frameBegan.subscribe(&asker, [&] {
        Application::frameBegan.unsubscribe(&asker);
        for (int level = 2; level <= 4; ++level)
            store.putItem({"pf_leveldata", levelKey(level)}, [&answers, level](const WriteResult& result) {
                answers.push_back(result.ok() ? level : -level);
            });
    });
    Application::step();
    // Carried out as the frame ended: the rows are there for a read, which waits for their commit.
    EXPECT_TRUE(EmbeddedCloud::instance().tables().getItem({"pf_leveldata", levelKey(4)}).item.has_value());
    EXPECT_THAT(answers, testing::IsEmpty()) << "answered in the frame that asked";
    const bool answered = runUntilAnswered([&] { return answers.size() == 3; });
    Application::paced = false;
    disk.beforeSync = nullptr;
    ASSERT_TRUE(answered);
    EXPECT_THAT(answers, testing::ElementsAre(2, 3, 4));
    EXPECT_EQ(syncs, 1) << "one sync for the frame's writes";
}

}  // namespace
}  // namespace puffmere
