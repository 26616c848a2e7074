// Beside its tables, the embedded cloud keeps files: the seeded buckets, the objects uploaded, the social network's
// players, friendships and requests. Each that it has answered for is on the disk: a power cut right after the answer
// leaves the folder as it was answered. The cut is what the syncs of this process have made durable, each file as it
// was at its last sync and each folder holding what it held at its last sync, so the test needs no power to fail.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <map>
#include <mutex>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/paths.h"
#include "engine/storage/safe_file.h"
#include "platform/cloud_fixture.h"
#include "platform/embedded_cloud.h"
#include "platform/local_social_service.h"
#include "support/drive.h"
#include "support/folders.h"
#include "support/game.h"
#include "support/syncs.h"

namespace puffmere {
namespace {

namespace fs = std::filesystem;

// The folder as it stands, or as a cut would leave it: each file by its path below the folder with its bytes, and each
// folder by its path with a "/" after it. The tables' file and its journals are left out: SQLite syncs them itself, and
// their own test cuts them.
using Contents = std::map<std::string, std::string>;

bool isTablesFile(std::string_view name) { return name.starts_with("tables.sqlite"); }

std::optional<std::string> bytesOf(int file) {
    std::string bytes;
    char buffer[1 << 16];
    for (off_t at = 0;;) {
        const ssize_t count = ::pread(file, buffer, sizeof buffer, at);
        if (count < 0) return std::nullopt;
        if (count == 0) return bytes;
        bytes.append(buffer, static_cast<size_t>(count));
        at += count;
    }
}

class PowerCutFolder : public SyncWatch {
public:
    // What the folder holds now counts as on the disk.
    explicit PowerCutFolder(const fs::path& folder) : folder_(folder) {
        note(folder);
        struct stat status{};
        ::stat(folder.c_str(), &status);
        folderInode_ = status.st_ino;
    }

    Contents cut() const {
        const std::lock_guard lock(mutex_);
        Contents contents;
        cutFolder(folderInode_, "", contents);
        return contents;
    }

    static Contents now(const fs::path& folder) {
        Contents contents;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
            const std::string name = entry.path().lexically_relative(folder).generic_string();
            if (isTablesFile(entry.path().filename().string())) continue;
            if (entry.is_directory())
                contents[name + "/"] = "";
            else
                contents[name] = engine::readFile(entry.path()).value_or("(unreadable)");
        }
        return contents;
    }

    void synced(int descriptor, bool succeeded) override {
        struct stat status{};
        if (!succeeded || ::fstat(descriptor, &status) != 0) return;
        const std::lock_guard lock(mutex_);
        if (S_ISDIR(status.st_mode)) {
            listings_[status.st_ino] = listing(descriptor);
        } else if (S_ISREG(status.st_mode)) {
            // The file may be open for writing alone.
            const std::string path = "/proc/self/fd/" + std::to_string(descriptor);
            const int reading = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            if (reading < 0) return;
            if (std::optional<std::string> bytes = bytesOf(reading)) contents_[status.st_ino] = std::move(*bytes);
            ::close(reading);
        }
    }

private:
    struct Entry {
        ino_t inode;
        bool folder;
    };
    using Listing = std::map<std::string, Entry>;

    static Listing listing(int folder) {
        Listing entries;
        const int own = ::dup(folder);
        DIR* reading = ::fdopendir(own);
        if (!reading) {
            ::close(own);
            return entries;
        }
        ::rewinddir(reading);
        while (const dirent* entry = ::readdir(reading)) {
            const std::string name = entry->d_name;
            if (name == "." || name == "..") continue;
            struct stat status{};
            if (::fstatat(::dirfd(reading), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) continue;
            entries[name] = {status.st_ino, S_ISDIR(status.st_mode)};
        }
        ::closedir(reading);
        return entries;
    }

    // Everything below the folder, as it is, counts as synced.
    void note(const fs::path& folder) {
        const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (descriptor < 0) return;
        struct stat status{};
        ::fstat(descriptor, &status);
        listings_[status.st_ino] = listing(descriptor);
        ::close(descriptor);
        for (const auto& [name, entry] : listings_[status.st_ino]) {
            const fs::path path = folder / name;
            if (entry.folder) {
                note(path);
            } else if (const int file = ::open(path.c_str(), O_RDONLY | O_CLOEXEC); file >= 0) {
                contents_[entry.inode] = bytesOf(file).value_or("");
                ::close(file);
            }
        }
    }

    void cutFolder(ino_t inode, const std::string& path, Contents& contents) const {
        const auto found = listings_.find(inode);
        if (found == listings_.end()) return;  // made, and never synced since: whatever it holds may be gone
        for (const auto& [name, entry] : found->second) {
            if (isTablesFile(name)) continue;
            if (entry.folder) {
                contents[path + name + "/"] = "";
                cutFolder(entry.inode, path + name + "/", contents);
            } else if (const auto bytes = contents_.find(entry.inode); bytes != contents_.end()) {
                contents[path + name] = bytes->second;
            } else if (struct stat status{}; ::stat((folder_ / path / name).c_str(), &status) == 0 &&
                                             status.st_ino == entry.inode && status.st_nlink > 1) {
                // A second name of a shipped file, which was on the disk before: the bytes are those of the first.
                contents[path + name] = engine::readFile(folder_ / path / name).value_or("");
            } else {
                contents[path + name] = "(never synced)";
            }
        }
    }

    fs::path folder_;
    ino_t folderInode_ = 0;
    mutable std::mutex mutex_;
    std::map<ino_t, Listing> listings_;
    std::map<ino_t, std::string> contents_;
};

// The cloud's own kinds of file, each written as the game writes it: a cut straight after each answer leaves the
// folder as it stood at the answer, with nothing missing and nothing come back.
void expectEachAnswerKeptThroughACut() {
    engine::setFileSyncing(true);
    const CloudBesideDevice folders("ann");
    EmbeddedTableStore tables;
    EmbeddedObjectStore objects;
    CloudCalls calls{tables, objects};
    LocalSocialService social;
    const PowerCutFolder disk(folders.root());
    std::string request;

    const auto graph = [&](GraphMethod method, std::string path) {
        return answerOf<GraphResult>([&](auto done) { social.graph({method, std::move(path), {}}, std::move(done)); });
    };
    const auto logIn = [&](std::string_view player, SocialAccount account) {
        engine::setDataFolder(folders.root() / player);
        social.answerNextSignIn(std::move(account));
        const SocialLoginResult result = answerOf<SocialLoginResult>(
            [&](auto done) { social.logIn({"public_profile", "user_friends"}, std::move(done)); });
        return result.ok() ? std::string() : result.error.message;
    };
    struct Write {
        const char* name;
        std::function<std::string()> write;
    } writes[] = {
        {"the cloud made and seeded at its first request",
         [&] {
             return calls.scan({"pf_episodeupdate"}).error.message + calls.list({"pf-runtime-episodes"}).error.message;
         }},
        {"a bucket made", [&] { return calls.createBucket("player-saves").error.message; }},
        {"an object uploaded into folders of its own",
         [&] { return calls.upload("player-saves", "okapi/2026/progress.xml", "<Resources/>").error.message; }},
        {"a player's review kept",
         [&] {
             EmbeddedWebEndpoints web;
             return answerOf<WebResult>([&](auto done) { web.feedback({{"Comment", "More levels!"}}, done); })
                 .error.message;
         }},
        {"a player signed in for the first time", [&] { return logIn("ann", {"1001", "Ann"}); }},
        {"a second player, a friend of the first", [&] { return logIn("bob", {"1002", "Bob"}); }},
        {"a request sent",
         [&] {
             const GameRequestResult sent = answerOf<GameRequestResult>([&](auto done) {
                 social.gameRequest({"Lives", "Send me a life!", "ask_life|", {"1001"}}, std::move(done));
             });
             return sent.ok() && !sent.to.empty() ? std::string() : "not sent: " + sent.error.message;
         }},
        {"a gift taken, its request deleted",
         [&] {
             engine::setDataFolder(folders.root() / "ann");
             const GraphResult inbox = graph(GraphMethod::Get, "me/apprequests");
             const nlohmann::json listed = nlohmann::json::parse(inbox.body, nullptr, false);
             if (!inbox.ok() || !listed.is_object() || listed.value("data", nlohmann::json::array()).empty())
                 return "no request came: " + inbox.body;
             request = listed["data"][0].value("id", "");
             const GraphResult deleted = graph(GraphMethod::Delete, request);
             return deleted.ok() ? std::string() : deleted.error.message;
         }},
    };
    for (const Write& each : writes) {
        SCOPED_TRACE(each.name);
        ASSERT_EQ(each.write(), "");
        const Contents now = PowerCutFolder::now(folders.root()), cut = disk.cut();
        std::vector<std::string> lost, back;
        for (const auto& [path, bytes] : now) {
            const auto kept = cut.find(path);
            if (path.starts_with("cloud/") && (kept == cut.end() || kept->second != bytes))
                lost.push_back(path + (kept == cut.end() ? " (gone)" : " (" + kept->second.substr(0, 20) + ")"));
        }
        for (const auto& [path, bytes] : cut)
            if (path.starts_with("cloud/") && !now.contains(path)) back.push_back(path);
        EXPECT_THAT(lost, testing::IsEmpty()) << "lost to a cut";
        EXPECT_THAT(back, testing::IsEmpty()) << "back after a cut";
    }
}

TEST(EmbeddedCloudFolderDurability, APowerCutAfterAnAnswerLeavesTheFolderAsAnswered) {
    expectEachAnswerKeptThroughACut();
}

// On another file system than the game's content, where the seeded objects are copies of the shipped files rather than
// second names of them.
TEST(EmbeddedCloudFolderDurability, APowerCutAlsoKeepsTheSeedCopiedFromAnotherFileSystem) {
    constexpr const char* memory = "/dev/shm";
    struct stat content{}, other{};
    if (::stat(engine::shippedContentFolder().c_str(), &content) != 0 || ::access(memory, W_OK) != 0 ||
        ::stat(memory, &other) != 0 || other.st_dev == content.st_dev)
        GTEST_SKIP() << "no writable file system here beside the content's";
    const char* before = std::getenv("TMPDIR");
    const std::optional<std::string> was = before ? std::optional<std::string>(before) : std::nullopt;
    setenv("TMPDIR", memory, 1);
    expectEachAnswerKeptThroughACut();
    was ? setenv("TMPDIR", was->c_str(), 1) : unsetenv("TMPDIR");
}

// The frames never wait for the disk on the cloud's behalf: a veteran's first sync sends 4,334 level rows up, 25 a
// frame, and a won level its result and the profile; each commit is synced by a thread of the cloud's own, and so are
// an object and a player's review.
TEST(EmbeddedCloudFolderDurability, NoSyncOfTheCloudsFilesRunsOnTheFramesThread) {
    // The tests otherwise leave the syncs of whole files out, and an object or a review would sync nothing anywhere.
    engine::setFileSyncing(true);
    const SyncThreads syncs(cloudFolder());
    drive("progress 4335\nwait 8\nseed 1\ntutorials off\nlevel 30");
    ASSERT_EQ(drive("autoplay")["outcome"], "won");
    drive("settle\nwait 5");
    const Json levels = drive("cloud rows pf_leveldata")["rows"];
    EXPECT_GE(levels.size(), 4334u) << "the sync did not land";
    // Objects and reviews are the cloud's files too.
    EmbeddedObjectStore objects;
    EmbeddedWebEndpoints web;
    EXPECT_TRUE(answerOf<PutObjectResult>([&](auto done) { objects.createBucket("player-saves", done); }).ok());
    EXPECT_TRUE(answerOf<PutObjectResult>([&](auto done) {
                    objects.putObject("player-saves", "okapi/progress.xml", "<Resources/>", done);
                }).ok());
    EXPECT_EQ(answerOf<GetObjectResult>([&](auto done) {
                  objects.getObject("player-saves", "okapi/progress.xml", done);
              }).bytes,
              "<Resources/>");
    EXPECT_TRUE(answerOf<WebResult>([&](auto done) { web.feedback({{"Comment", "More levels!"}}, done); }).ok());
    EXPECT_GT(syncs.away(), 100) << "the commits of the sync, away from the frames";
    EXPECT_THAT(syncs.onTheMainThread(), testing::IsEmpty());
}

// The social network's files are the cloud's too, and the device's sign-in is one of its saves: a sign-in, a life asked
// of a friend, a friend named and a life taken from the messages, a picture made and a logout sync them by threads
// of their own, and each answer still finds them on the disk.
TEST(EmbeddedCloudFolderDurability, NoSyncOfTheSocialNetworksFilesRunsOnTheFramesThread) {
    engine::setFileSyncing(true);
    const std::string cloud = "--cloud-dir " + cloudFolder().string();
    ASSERT_EQ(driveProgram(engine::dataFolder() / "bob", "login 1002 Bob", cloud).back()["id"], "1002");
    const SyncThreads syncs({cloudFolder() / "social", engine::dataFolder() / "social-session.json"});
    drive("pref GDPRComply int 1\nprogress 6\nwait 3");
    tapButton("btn-play");
    drive("wait 4\nclose\nwait 1\nepisode normal\nwait 2\nclose\nwait 1");
    ASSERT_EQ(drive("login 1001 Ann")["loggedIn"], true);
    drive("wait 4");

    // Ann asks Bob, who signed in on this machine before her, for a life.
    tapButton("btn-messages");
    drive("wait 2");
    tapButton("btn-invite");
    drive("wait 2");
    tapButton("FB_FriendsContainer_0");
    tapButton("btn_asklive");
    drive("wait 3\nclose\nwait 1");
    const Json sent = drive("social requests")["requests"];
    ASSERT_EQ(sent.size(), 1u) << sent.dump();
    EXPECT_EQ(sent[0]["to"]["id"], "1002");

    // Cid is named a friend, and Bob's life reaches the messages and is taken.
    drive("social friend 1003 Cid\nlives 3");
    const std::string gift = drive("social request 1002 send_life")["request"];
    tapButton("btn-messages");
    drive("wait 3");
    ASSERT_EQ(drive("social state")["inbox"].size(), 1u);
    tapButton("btn_msg");
    drive("wait 3\nclose\nwait 1");
    EXPECT_EQ(drive("state")["lives"], 4);
    EXPECT_FALSE(fs::exists(cloudFolder() / "social" / "requests" / (gift + ".json"))) << "the gift was taken";
    EXPECT_TRUE(LocalSocialService::pictureFile("1001")) << "Ann's own picture is on the disk";
    EXPECT_EQ(drive("logout")["loggedIn"], false);

    EXPECT_GT(syncs.away(), 10) << "the service's writes, away from the frames";
    EXPECT_THAT(syncs.onTheMainThread(), testing::IsEmpty());
}

}  // namespace
}  // namespace puffmere
