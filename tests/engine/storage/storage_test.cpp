#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <map>
#include <set>

#include "engine/core/paths.h"
#include "engine/scene/application.h"
#include "engine/storage/cipher.h"
#include "engine/storage/content_pack.h"
#include "engine/storage/preferences.h"
#include "engine/storage/safe_file.h"
#include "support/folders.h"
#include "support/test.h"

namespace puffmere {
namespace {

namespace fs = std::filesystem;
using Value = PreferenceStore::Value;

fs::path preferenceFile() { return dataFolder() / "preferences.xml"; }

// What the next launch would find if this one were killed now.
std::optional<Value> onDisk(std::string_view key) {
    const PreferenceStore reopened(preferenceFile());
    const Value* value = reopened.find(key);
    return value ? std::optional(*value) : std::nullopt;
}

TEST(SafeFile, AWriteThatFailsHalfWayLeavesTheOldContent) {
    setFileSyncing(true);
    const fs::path path = dataFolder() / "folder" / "file";
    ASSERT_TRUE(replaceFile(path, "old"));
    finishWrites();

    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    const rlimit fullDisk{1000, limit.rlim_max};
    setrlimit(RLIMIT_FSIZE, &fullDisk);
    ASSERT_TRUE(replaceFile(path, std::string(5000, 'x')));
    finishWrites();
    setrlimit(RLIMIT_FSIZE, &limit);

    EXPECT_TRUE(savingHasFailed());
    EXPECT_TRUE(waitsToBeSaved(path));
    EXPECT_EQ(bytesOnDisk(path), "old");
    EXPECT_EQ(readFile(path), std::string(5000, 'x')) << "it reads as it was last saved";
    EXPECT_EQ(std::distance(fs::directory_iterator(path.parent_path()), {}), 1);
}

// Saving often writes what a file holds already, and syncing it again would keep a frame waiting for the disk.
TEST(SafeFile, WritingWhatAFileHoldsLeavesItAlone) {
    setFileSyncing(true);
    const fs::path path = dataFolder() / "file";
    Tracked watcher;
    int changes = 0;
    diskChanged.subscribe(&watcher, [&] { ++changes; });
    const auto inode = [&] {
        struct stat status{};
        stat(path.c_str(), &status);
        return status.st_ino;
    };

    ASSERT_TRUE(replaceFile(path, "same"));
    const auto first = inode();
    EXPECT_TRUE(replaceFile(path, "same"));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(inode(), first);

    // Other bytes of the same size are written, and so are those that a batch has gathered.
    EXPECT_TRUE(replaceFile(path, "sane"));
    EXPECT_EQ(readFile(path), "sane");
    for (int round = 0; round < 2; ++round) {
        FileBatch batch;
        ASSERT_TRUE(replaceFile(path, "other"));
    }
    EXPECT_EQ(readFile(path), "other");
    // Each batch writes its journal and removes it; only the first writes the file.
    EXPECT_EQ(changes, 2 + 3 + 2);

    // A file of many parts is compared whole: a change in its last, its first or a middle part is written.
    std::string large(200'000, 'a');
    ASSERT_TRUE(replaceFile(path, large));
    for (const size_t changed : {large.size() - 1, size_t{0}, size_t{100'000}}) {
        changes = 0;
        EXPECT_TRUE(replaceFile(path, large));
        EXPECT_EQ(changes, 0);
        large[changed] = 'b';
        EXPECT_TRUE(replaceFile(path, large));
        EXPECT_EQ(changes, 1) << changed;
        EXPECT_EQ(readFile(path), large);
    }
}

// A file written away from the frame reads as it was handed over until the writer has put it on the disk, file and
// copy; a write at once of the same file waits for the writer, so the newer stands; and a failure is learnt afterwards
// and made up for as the failures of writes at once are.
TEST(SafeFile, AFileWrittenAwayFromTheFrameIsReadAsHandedOverAndItsFailureIsMadeUpFor) {
    setFileSyncing(true);
    const fs::path path = dataFolder() / "progress";
    for (int round = 0; round < 20; ++round) ASSERT_TRUE(replaceKeptFile(path, std::to_string(round)));
    EXPECT_EQ(readFile(path), "19");
    finishWrites();
    EXPECT_EQ(readFile(path), "19");
    EXPECT_EQ(readFile(copyOf(path)), "19");

    ASSERT_TRUE(replaceKeptFile(path, "away"));
    ASSERT_TRUE(replaceFile(path, "at once"));
    finishWrites();
    EXPECT_EQ(readFile(path), "at once");

    const fs::path obstacle = path.string() + ".new";
    fs::create_directory(obstacle);
    ASSERT_TRUE(replaceKeptFile(path, "blocked"));
    finishWrites();
    EXPECT_TRUE(savingHasFailed());
    EXPECT_EQ(bytesOnDisk(path), "at once") << "the old content stays";
    EXPECT_EQ(readFile(path), "blocked");
    fs::remove(obstacle);
    EXPECT_TRUE(saveUnsaved());
    EXPECT_EQ(readFile(path), "blocked");
    EXPECT_EQ(readFile(copyOf(path)), "blocked");
}

// A batch written soon waits for no disk in its frame: it reads as gathered until the writer has put its journal, its
// files and their copies on the disk and removed the journal; what is handed over after it stands over it; and a batch
// that the writer failed to write still reads as gathered, keeps its journal and is made up for whole.
TEST(SafeFile, ABatchWrittenSoonIsReadAsGatheredAndItsFailureIsMadeUpFor) {
    setFileSyncing(true);
    const fs::path coins = dataFolder() / "coins", mark = dataFolder() / "mark";
    const DiskWrites before = diskWrites();
    {
        const FileBatch together;
        ASSERT_TRUE(replaceKeptFile(coins, "35"));
        ASSERT_TRUE(replaceKeptFile(mark, "given"));
    }
    EXPECT_EQ(diskWrites().atOnce, before.atOnce) << "the frame waited for the disk";
    EXPECT_EQ(readFile(coins), "35");
    EXPECT_EQ(readFile(copyOf(mark)), "given");
    ASSERT_TRUE(replaceKeptFile(coins, "40"));
    finishWrites();
    EXPECT_EQ(diskWrites().atOnce, before.atOnce);
    EXPECT_EQ(diskWrites().away - before.away, 6) << "the journal is not counted, the second coins are";
    EXPECT_EQ(bytesOnDisk(coins), "40");
    EXPECT_EQ(bytesOnDisk(copyOf(coins)), "40");
    EXPECT_EQ(bytesOnDisk(mark), "given");
    EXPECT_EQ(bytesOnDisk(copyOf(mark)), "given");
    EXPECT_FALSE(fs::exists(dataFolder() / "unfinished-save"));

    const fs::path obstacle = mark.string() + ".new";
    fs::create_directory(obstacle);
    {
        const FileBatch together;
        ASSERT_TRUE(replaceKeptFile(coins, "60"));
        ASSERT_TRUE(replaceKeptFile(mark, "given twice"));
    }
    finishWrites();
    EXPECT_TRUE(savingHasFailed());
    EXPECT_EQ(bytesOnDisk(mark), "given") << "the old content stays";
    EXPECT_EQ(readFile(mark), "given twice");
    EXPECT_TRUE(waitsToBeSaved(mark));
    EXPECT_TRUE(fs::exists(dataFolder() / "unfinished-save"));
    fs::remove(obstacle);
    EXPECT_TRUE(saveUnsaved());
    finishWrites();
    EXPECT_FALSE(fs::exists(dataFolder() / "unfinished-save"));
    EXPECT_EQ(readFile(coins), "60");
    EXPECT_EQ(readFile(mark), "given twice");
    EXPECT_EQ(readFile(copyOf(mark)), "given twice");
}

// The disk takes the data folder's files in the order in which they were saved, so that a kill never leaves a later
// save on it without an earlier one: what the writer finds waiting after a long write, it writes as it was handed
// over, a batch with its journal first and gone last, and a save of a file takes the place only of one of the same
// file handed over straight before it.
TEST(SafeFile, TheWriterLandsTheFilesInTheOrderInWhichTheyWereSaved) {
    setFileSyncing(true);
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(inotify_add_watch(watch, dataFolder().c_str(), IN_MOVED_TO | IN_DELETE), 0);
    // All that follows waits together while this is written.
    ASSERT_TRUE(replaceFile(dataFolder() / "large", std::string(32 << 20, 'x')));
    int save = 0;
    const auto replace = [&](const char* name) {
        ASSERT_TRUE(replaceFile(dataFolder() / name, std::to_string(++save)));
    };
    for (const char* name : {"m", "c", "x"}) replace(name);
    ASSERT_TRUE(replaceKeptFile(dataFolder() / "k", "kept"));
    replace("a");
    ASSERT_TRUE(removeFile(dataFolder() / "x"));
    replace("m");
    {
        const FileBatch together;
        replace("c");
        replace("b");
    }
    for (const char* name : {"c", "c", "z"}) replace(name);
    finishWrites();

    std::vector<std::string> landed;
    alignas(inotify_event) char buffer[1 << 16];
    for (ssize_t count; (count = read(watch, buffer, sizeof buffer)) > 0;) {
        for (char* at = buffer; at < buffer + count;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            const std::string name = event->len > 0 ? event->name : "";
            if (name != "large") landed.push_back((event->mask & IN_DELETE ? "-" : "") + name);
            at += sizeof(inotify_event) + event->len;
        }
    }
    close(watch);
    EXPECT_THAT(landed, testing::ElementsAre("m", "c", "x", "k", "k.copy", "a", "-x", "m", "unfinished-save", "b", "c",
                                             "-unfinished-save", "c", "z"));
    EXPECT_EQ(bytesOnDisk(dataFolder() / "c"), "9");
}

// Killed at any moment, the game leaves the disk as its saves left it up to one of them: never a later save without an
// earlier one, nor a part of a batch, whatever the writer was doing. The saves are killed before the writer's first
// change of the disk and after each of its changes in turn (a file replaced or removed, a journal written or removed),
// so that every state in which a kill can leave the disk is seen, on every machine alike.
TEST(SafeFile, AKillAtAnyMomentLeavesTheDiskAsTheSavesLeftItUpToOneOfThem) {
    setFileSyncing(true);
    using State = std::map<std::string, std::string>;
    // Each save: the files it writes, all with its number.
    const std::vector<std::vector<std::string>> saves{{"a"},      {"b"}, {"a", "c"}, {"c"},      {"b"},
                                                      {"a", "b"}, {"c"}, {"a"},      {"b", "c"}, {"a"}};
    std::vector<State> states{{{"a", ""}, {"b", ""}, {"c", ""}}};
    for (size_t save = 0; save < saves.size(); ++save) {
        State next = states.back();
        for (const std::string& name : saves[save]) next[name] = std::to_string(save);
        states.push_back(std::move(next));
    }
    // Each run of the saves has a folder of its own, so that each starts from no files.
    const auto saveAll = [&](const fs::path& folder) {
        for (size_t save = 0; save < saves.size(); ++save) {
            const FileBatch together;
            for (const std::string& name : saves[save]) std::ignore = replaceFile(folder / name, std::to_string(save));
        }
    };
    int changes = 0;
    {
        const Tracked watcher;
        diskChanged.subscribe(&watcher, [&] { ++changes; });
        saveAll(dataFolder() / "counted");
        diskChanged.unsubscribe(&watcher);
    }
    ASSERT_GE(changes, static_cast<int>(saves.size()));

    size_t reached = 0;
    for (int kill = 0; kill <= changes; ++kill) {
        const fs::path folder = dataFolder() / fmt::format("killed after {}", kill);
        const pid_t child = fork();
        if (child == 0) {
            if (kill == 0) raise(SIGKILL);
            const Tracked watcher;
            int made = 0;
            diskChanged.subscribe(&watcher, [&] {
                if (++made == kill) raise(SIGKILL);
            });
            saveAll(folder);
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the saves ended before their change " << kill;
        FileBatch::recover();
        finishWrites();
        State found;
        for (const auto& [name, _] : states.front()) found[name] = bytesOnDisk(folder / name);
        const auto state = std::ranges::find(states, found);
        const auto shown = [&] { return fmt::format("{}, {}, {}", found["a"], found["b"], found["c"]); };
        ASSERT_NE(state, states.end()) << "killed after change " << kill << " of " << changes << ": " << shown();
        const auto save = static_cast<size_t>(state - states.begin());
        EXPECT_GE(save, reached) << "killed after change " << kill << ", an earlier save is back: " << shown();
        reached = std::max(reached, save);
    }
    EXPECT_EQ(reached, saves.size()) << "killed after the last change, the last save is on the disk";
}

// Paused or quitting, the game runs no frames and may be stopped at any moment: each save made then, by whichever
// handler, is on the disk when its call returns.
TEST(SafeFile, WhilePausedEachSaveIsOnTheDiskWhenItsCallReturns) {
    setFileSyncing(true);
    preferences();
    const std::string large(4 << 20, 'l');
    const Tracked watcher;
    Application::pauseChanged.subscribe(&watcher, [&](bool paused) {
        if (paused) ASSERT_TRUE(replaceKeptFile(dataFolder() / "lives", large));
    });
    Application::setPaused(true);
    EXPECT_EQ(bytesOnDisk(copyOf(dataFolder() / "lives")), large);
    {
        const FileBatch together;
        ASSERT_TRUE(replaceFile(dataFolder() / "coins", "30"));
        ASSERT_TRUE(replaceFile(dataFolder() / "spent", large));
    }
    EXPECT_EQ(bytesOnDisk(dataFolder() / "spent"), large);
    Application::setPaused(false);
    Application::pauseChanged.unsubscribe(&watcher);
}

// What waits for the disk, such as the store's confirmation of a purchase, hears that the saves before it failed also
// when the failure was learnt before it asked, and that they stand once they have been made up for.
TEST(SafeFile, WhatWaitsForTheDiskHearsOfAFailureLearntBeforeItAsked) {
    setFileSyncing(true);
    const fs::path grant = dataFolder() / "grant", obstacle = grant.string() + ".new";
    fs::create_directory(obstacle);
    ASSERT_TRUE(replaceKeptFile(grant, "coins"));
    finishWrites();
    ASSERT_TRUE(waitsToBeSaved(grant));
    const auto told = [] {
        std::optional<bool> written;
        afterWrites([&](bool kept) { written = kept; });
        finishWrites();
        checkWrites();
        return written;
    };
    EXPECT_EQ(told(), false) << "the grant is not on the disk";
    fs::remove(obstacle);
    EXPECT_TRUE(saveUnsaved());
    EXPECT_EQ(told(), true);
    EXPECT_EQ(bytesOnDisk(grant), "coins");
}

// A half-written batch is completed from its journal in the data folder, which can restore nothing outside it: a file
// elsewhere that is written during a batch is written at once, and the journal never names it.
TEST(SafeFile, ABatchGathersOnlyTheDataFoldersFiles) {
    const TemporaryFolder elsewhere;
    const fs::path outside = elsewhere.path() / "shared.json";
    {
        FileBatch batch;
        ASSERT_TRUE(replaceFile(dataFolder() / "inside", "new"));
        ASSERT_TRUE(replaceFile(outside, "written"));
        EXPECT_TRUE(fs::exists(outside)) << "written while the batch is open";
        EXPECT_FALSE(fs::exists(dataFolder() / "inside")) << "gathered until the batch is committed";
        EXPECT_TRUE(removeFile(outside));
        EXPECT_FALSE(fs::exists(outside));
    }
    EXPECT_EQ(readFile(dataFolder() / "inside"), "new");
    EXPECT_FALSE(fs::exists(dataFolder() / "unfinished-save"));
}

// A disk that fails at any one write of a batch, its journal's or a file's, and a game killed after it, leave the next
// start all of the batch or none of it: a gift's coins never land without the mark that they were given, nor the mark
// without them. So also when a newer save of one of its files follows while the disk still fails, and once the disk
// takes writes again the batch and what was saved after it land, in that order.
TEST(SafeFile, ABatchLandsWholeOrNotAtAllOnADiskThatFailsPartWay) {
    setFileSyncing(true);
    const fs::path coins = dataFolder() / "coins", mark = dataFolder() / "mark",
                   journal = dataFolder() / "unfinished-save";
    // The batch's writes in their order: its journal, then each file before its copy, in the order of the names.
    const std::vector<fs::path> writes{journal, coins, copyOf(coins), mark, copyOf(mark)};
    using State = std::array<std::string, 2>;
    const State before{"10", "none"}, batch{"25", "given"}, newer{"30", "given"};
    const struct {
        const char* then;
        std::vector<State> allowed;
    } afterwards[] = {
        {"killed", {before, batch}},
        {"a newer save of the coins while the disk fails, then killed", {before, batch, newer}},
        {"a newer save of the coins, then the disk mended and the game quit", {newer}},
    };
    for (size_t failing = 0; failing < writes.size(); ++failing) {
        for (const auto& [then, allowed] : afterwards) {
            SCOPED_TRACE(fmt::format("write {} fails, {}", writes[failing].filename().string(), then));
            ASSERT_TRUE(replaceKeptFile(coins, before[0]));
            ASSERT_TRUE(replaceKeptFile(mark, before[1]));
            const fs::path obstacle = writes[failing].string() + ".new";
            const pid_t child = fork();
            if (child == 0) {
                fs::create_directory(obstacle);
                {
                    const FileBatch together;
                    std::ignore = replaceKeptFile(coins, batch[0]);
                    std::ignore = replaceKeptFile(mark, batch[1]);
                }
                const std::string_view road = then;
                if (road.starts_with("a newer save")) std::ignore = replaceKeptFile(coins, newer[0]);
                finishWrites();
                if (road.ends_with("quit")) {
                    fs::remove(obstacle);
                    std::ignore = saveUnsaved();
                    finishWrites();
                }
                _exit(0);
            }
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
            fs::remove(obstacle);

            FileBatch::recover();
            finishWrites();
            const State found{bytesOnDisk(coins), bytesOnDisk(mark)};
            EXPECT_EQ(bytesOnDisk(copyOf(coins)), found[0]);
            EXPECT_EQ(bytesOnDisk(copyOf(mark)), found[1]);
            EXPECT_NE(std::ranges::find(allowed, found), allowed.end()) << found[0] << " coins, " << found[1];
            EXPECT_FALSE(fs::exists(journal));
        }
    }
}

TEST(SafeFile, FilesSetAsideDoNotReplaceOneAnother) {
    for (const char* content : {"first", "second"}) {
        ASSERT_TRUE(replaceFile(dataFolder() / "file", content));
        ASSERT_TRUE(setFileAside(dataFolder() / "file"));
    }
    EXPECT_EQ(readFile(dataFolder() / "file"), std::nullopt);
    EXPECT_EQ(readFile(dataFolder() / "file.damaged"), "first");
    EXPECT_EQ(readFile(dataFolder() / "file.damaged-2"), "second");
}

TEST(SafeFile, AHalfWrittenBatchIsCompletedAndAGarbledOneSetAside) {
    const fs::path journal = dataFolder() / "unfinished-save";
    ASSERT_TRUE(replaceFile(dataFolder() / "c", "old"));
    ASSERT_TRUE(replaceFile(journal, "3 a\nnew2 b\nhi- c\n- d\n"));
    FileBatch::recover();
    EXPECT_EQ(readFile(dataFolder() / "a"), "new");
    EXPECT_EQ(readFile(dataFolder() / "b"), "hi");
    EXPECT_EQ(readFile(dataFolder() / "c"), std::nullopt) << "a file that the batch removed goes with it";
    EXPECT_EQ(readFile(journal), std::nullopt);

    // A size that is missing, is no number or is too large for one is no reason to write an empty file.
    for (const char* garbled : {" a\n", "x a\n", "-1 a\n", "99999999999999999999999 a\n", "3 a"}) {
        ASSERT_TRUE(replaceFile(dataFolder() / "a", "new"));
        ASSERT_TRUE(replaceFile(journal, garbled));
        FileBatch::recover();
        EXPECT_EQ(readFile(dataFolder() / "a"), "new") << garbled;
        EXPECT_EQ(readFile(journal), std::nullopt) << garbled;
    }
}

// A journal cut short, whose last file claims more bytes than follow it, tells of a batch that was never whole: none
// of its files is written, also those that stand whole before the cut, and it is set aside.
TEST(SafeFile, AJournalCutShortWritesNoneOfItsFiles) {
    const fs::path journal = dataFolder() / "unfinished-save";
    for (const char* cut : {"3 a\nnew9 b\nhi", "3 a\nnew2 b\n", "4 a\nnew", "1 a\nx- b\n3000000000 b\n"}) {
        ASSERT_TRUE(replaceFile(dataFolder() / "a", "old"));
        ASSERT_TRUE(replaceFile(dataFolder() / "b", "old"));
        ASSERT_TRUE(replaceFile(journal, cut));
        FileBatch::recover();
        EXPECT_EQ(readFile(dataFolder() / "a"), "old") << cut;
        EXPECT_EQ(readFile(dataFolder() / "b"), "old") << cut;
        EXPECT_EQ(readFile(journal), std::nullopt) << cut;
        EXPECT_TRUE(fs::exists(dataFolder() / "unfinished-save.damaged")) << cut;
        fs::remove(dataFolder() / "unfinished-save.damaged");
    }
}

TEST(SafeFile, NoNameLeadsOutOfItsFolder) {
    for (const char* name : {"", "..", "../x", "a/../../x", "/etc/passwd"})
        EXPECT_FALSE(pathInside("/data", name)) << name;
    EXPECT_EQ(pathInside("/data", "a/../b..c"), "/data/b..c");
}

TEST(ContentPack, ServesItsOwnAssetsAndNoOthers) {
    const fs::path folder = contentFolder() / "packs" / "storage-test";
    ASSERT_TRUE(replaceFile(folder / "Level-1.xml", "<Level/>"));
    const auto pack = ContentPack::open("storage-test");
    ASSERT_TRUE(pack);
    EXPECT_TRUE(pack->contains("Level-1.xml"));
    EXPECT_EQ(pack->read("Level-1.xml"), "<Level/>");
    EXPECT_FALSE(pack->read("Level-2.xml"));
    EXPECT_FALSE(pack->read("../storage-test/Level-1.xml"));
    fs::remove_all(folder);
    EXPECT_FALSE(ContentPack::open("storage-test"));
}

TEST(Preferences, ValuesComeBackExactly) {
    const Value values[] = {-2147483647 - 1, 0.1f, 1e-30f, "", " <a b=\"&\">\r\n\t\x01 風船 "};
    for (const Value& value : values) {
        preferences().set("a \"key\"", value);
        ASSERT_TRUE(preferences().save());
        EXPECT_EQ(onDisk("a \"key\""), value);
    }
}

TEST(Preferences, AKeyFallsBackWhenAbsentOrOfAnotherType) {
    const IntPref lives{"Lives", 5};
    EXPECT_FALSE(lives.exists());
    EXPECT_EQ(lives.add(-1), 4);
    EXPECT_EQ(lives.add(std::numeric_limits<int>::max()), std::numeric_limits<int>::max());
    StringPref{"Lives"}.set("3");
    EXPECT_EQ(lives.get(), 5);
    lives.erase();
    EXPECT_FALSE(lives.exists());
}

TEST(Preferences, AKeyWrittenEveryFrameReachesTheDiskTwiceASecond) {
    const IntPref ticks{"Ticks"};
    std::set<Value> seen;
    for (int frame = 0; frame < 2 * Time::framesPerSecond; ++frame) {
        ticks.add();
        runFrames(1);
        seen.insert(onDisk("Ticks").value());
    }
    EXPECT_EQ(seen.size(), 4u);
    runFor(0.6f);
    EXPECT_EQ(onDisk("Ticks"), Value(ticks.get()));
}

TEST(Preferences, WhatHandlersStoreOnPauseAndQuitIsNotLost) {
    const IntPref stamp{"Stamp"};
    stamp.set(1);
    runFrames(1);
    Application::pauseChanged.subscribe(forever(), [stamp](bool) { stamp.add(); });
    Application::setPaused(true);
    EXPECT_EQ(onDisk("Stamp"), Value(2));

    Application::setPaused(false);
    Application::quitting.subscribe(forever(), [stamp] { stamp.set(9); });
    Application::quitting.raise();
    EXPECT_EQ(onDisk("Stamp"), Value(9));
}

// A change saved soon inside a batch is one of its files, on the disk as the batch ends with the others, as lives are
// with the coins that paid for them; outside a batch it is written as the frame ends.
TEST(Preferences, WhatIsSavedSoonInsideABatchReachesTheDiskWithTheBatch) {
    const IntPref bought{"Bought"}, seen{"Seen"};
    // The disk's own bytes, not those that the writer has yet to write.
    const auto onTheDisk = [](std::string_view key) {
        return bytesOnDisk(preferenceFile()).find(fmt::format("\"{}\"", key)) != std::string::npos;
    };
    const Tracked watcher;
    bool done = false;
    Application::frameBegan.subscribe(&watcher, [&] {
        if (std::exchange(done, true)) return;
        seen.set(1);
        preferences().saveSoon();
        FileBatch together;
        ASSERT_TRUE(replaceFile(dataFolder() / "coins", "spent"));
        bought.set(1);
        preferences().saveSoon();
        ASSERT_TRUE(together.commit());
        EXPECT_EQ(readFile(dataFolder() / "unfinished-save"), std::nullopt) << "the batch is handed over whole";
    });
    runFrames(1);
    Application::frameBegan.unsubscribe(&watcher);
    finishWrites();
    EXPECT_TRUE(onTheDisk("Bought"));
    EXPECT_TRUE(onTheDisk("Seen"));
}

// What is told outside only once it is kept is told after the disk has it, without a frame that writes it itself; and
// not at all, but as unsaved, where the disk refused it.
TEST(Preferences, WhatIsToldOnceSavedWaitsForTheDiskAndNoFrameWritesIt) {
    const IntPref sent{"Sent"};
    // The disk's own file, not what waits to be written again.
    const auto sentOnTheDisk = [] {
        const std::string text = bytesOnDisk(preferenceFile()), key = R"(name="Sent" value=")";
        const size_t at = text.find(key);
        return at == text.npos ? std::nullopt : std::optional(Value(std::stoi(text.substr(at + key.size()))));
    };
    std::vector<std::pair<bool, std::optional<Value>>> told;
    const auto tell = [&](bool saved) { told.emplace_back(saved, sentOnTheDisk()); };
    const Tracked watcher;
    int next = 1;
    Application::frameBegan.subscribe(&watcher, [&] {
        if (next == 0) return;
        sent.set(std::exchange(next, 0));
        preferences().saveThen(tell);
    });
    const int atOnce = diskWrites().atOnce;
    runFrames(3);
    EXPECT_EQ(diskWrites().atOnce, atOnce) << "the writer wrote it";
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(told[0].first);
    EXPECT_EQ(told[0].second, Value(1)) << "on the disk when told";

    const fs::path obstacle = dataFolder() / "preferences.xml.new";
    fs::create_directory(obstacle);
    next = 2;
    runFrames(3);
    Application::frameBegan.unsubscribe(&watcher);
    ASSERT_EQ(told.size(), 2u);
    EXPECT_FALSE(told[1].first) << "refused by the disk";
    EXPECT_EQ(told[1].second, Value(1));
    fs::remove(obstacle);
}

TEST(Preferences, ADamagedFileIsKeptAndAGarbledEntryCostsOnlyItself) {
    ASSERT_TRUE(replaceFile(preferenceFile(), "<preferences><int name="));
    EXPECT_FALSE(onDisk("a"));
    EXPECT_EQ(readFile(dataFolder() / "preferences.xml.damaged"), "<preferences><int name=");

    ASSERT_TRUE(replaceFile(preferenceFile(),
                            R"(<preferences><int name="a" value="1x"/><int name="b" value="2"/></preferences>)"));
    EXPECT_FALSE(onDisk("a"));
    EXPECT_EQ(onDisk("b"), Value(2));
}

TEST(Preferences, AFailedSaveIsMadeUpFor) {
    const fs::path obstacle = dataFolder() / "preferences.xml.new";
    fs::create_directory(obstacle);
    preferences().set("a", 1);
    EXPECT_TRUE(preferences().save()) << "handed to the writer";
    finishWrites();
    EXPECT_TRUE(waitsToBeSaved(preferenceFile()));
    fs::remove(obstacle);
    EXPECT_TRUE(preferences().save());
    finishWrites();
    EXPECT_FALSE(waitsToBeSaved(preferenceFile()));
    EXPECT_EQ(onDisk("a"), Value(1));
}

TEST(Cipher, DigestsMatchThePublishedVectors) {
    using namespace cipher;
    EXPECT_EQ(toHex(md5("abc")), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(toHex(sha256("abc")), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(toHex(hmacSha256("Jefe", "what do ya want for nothing?")),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
}

TEST(Cipher, Base64TakesOnlyBase64) {
    const std::pair<std::string, std::string> pairs[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}};
    for (const auto& [bytes, text] : pairs) {
        EXPECT_EQ(cipher::toBase64(bytes), text);
        EXPECT_EQ(cipher::fromBase64(text), bytes);
    }
    EXPECT_EQ(cipher::fromBase64("Zm9v\nYmFy\n"), "foobar");
    EXPECT_EQ(cipher::fromBase64("Zm\r\n9vYm Fy"), "foobar");
    for (const char* text : {"<a/>", "Zm9", "Zg==Zg==", "Zm9v-Zm9v", "Zg=", "Zg=a", "Z===", "Zm9v="}) {
        EXPECT_FALSE(cipher::fromBase64(text)) << text;
    }
    std::string everyByte;
    for (int i = 0; i < 3 * 256; ++i) everyByte += static_cast<char>(i * 7);
    for (const size_t size : {767, 768}) {
        const std::string bytes = everyByte.substr(0, size);
        EXPECT_EQ(cipher::fromBase64(cipher::toBase64(bytes)), bytes) << size;
    }
}

}  // namespace
}  // namespace puffmere
