#include "platform/social_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/paths.h"
#include "engine/storage/safe_file.h"
#include "support/folders.h"

namespace puffmere {
namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;

// Another game on the same cloud folder, writing: it holds the folder's lock while it lives.
class OtherGameWriting {
public:
    explicit OtherGameWriting(const fs::path& folder) : folder_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY)) {
        EXPECT_EQ(::flock(folder_, LOCK_EX), 0);
    }
    ~OtherGameWriting() { ::close(folder_); }
    OtherGameWriting(const OtherGameWriting&) = delete;
    OtherGameWriting& operator=(const OtherGameWriting&) = delete;

private:
    int folder_;
};

// What was handed over is read back at once, before the writer has written it, and waits while another game writes.
TEST(SocialFiles, WhatWasHandedOverIsReadBackUntilTheWriterHasWrittenIt) {
    const engine::TemporaryFolder root;
    const fs::path social = root.path() / "social", players = social / "players";
    std::error_code error;
    ASSERT_TRUE(engine::makeFolders(players, error));
    ASSERT_TRUE(engine::replaceFile(players / "1001.json", "Ann"));
    ASSERT_TRUE(engine::replaceFile(players / "1002.json", "Bob"));
    SocialFiles& files = SocialFiles::instance();

    std::shared_ptr<const SocialFiles::Landing> landing;
    {
        const OtherGameWriting other(social);
        SocialFiles::Writes writes(social);
        writes.replace(players / "1003.json", "Cid");
        writes.change(players / "1001.json",
                      [](const std::optional<std::string>& held) { return held.value_or("") + "!"; });
        writes.remove(players / "1002.json");
        landing = files.hand(std::move(writes));
        const SocialFiles::Ticket ticket = files.handed();
        EXPECT_EQ(files.read(players / "1003.json"), "Cid");
        EXPECT_EQ(files.read(players / "1001.json"), "Ann!");
        EXPECT_EQ(files.read(players / "1002.json"), std::nullopt);
        EXPECT_FALSE(files.exists(players / "1002.json"));
        EXPECT_FALSE(files.onDisk(players / "1003.json"));
        EXPECT_THAT(files.names(players), ElementsAre("1001.json", "1003.json"));
        ::usleep(20'000);
        EXPECT_FALSE(files.landed(ticket)) << "written while the other game held the folder";
        EXPECT_EQ(engine::readFile(players / "1001.json"), "Ann");
    }
    EXPECT_TRUE(files.finish());
    EXPECT_FALSE(landing->failed) << landing->failure;
    EXPECT_EQ(engine::readFile(players / "1001.json"), "Ann!");
    EXPECT_EQ(engine::readFile(players / "1003.json"), "Cid");
    EXPECT_FALSE(fs::exists(players / "1002.json"));
    EXPECT_TRUE(files.onDisk(players / "1003.json"));

    // A removal that must find its file fails once another game has removed it, and ends the writes after it.
    SocialFiles::Writes again(social);
    again.remove(players / "1002.json", true);
    again.replace(players / "1004.json", "Dee");
    landing = files.hand(std::move(again));
    EXPECT_FALSE(files.finish());
    EXPECT_TRUE(landing->failed);
    EXPECT_FALSE(files.exists(players / "1004.json"));
}

// Two games on one cloud folder change one player's file at once, each many times: each change is made to the file
// as the other game left it, so that neither loses the other's.
TEST(SocialFiles, TwoGamesChangingOneFileAtOnceLoseNothingOfEachOthers) {
    engine::setFileSyncing(true);
    const engine::TemporaryFolder root;
    const fs::path social = root.path() / "social", file = social / "players" / "1001.json";
    constexpr int changes = 40;
    const auto changeMany = [&] {
        for (int change = 0; change < changes; ++change) {
            SocialFiles::Writes writes(social);
            writes.change(file, [](const std::optional<std::string>& held) {
                return std::to_string((held ? std::stoi(*held) : 0) + 1);
            });
            SocialFiles::instance().hand(std::move(writes));
        }
        return SocialFiles::instance().finish();
    };
    const pid_t other = ::fork();
    ASSERT_GE(other, 0);
    if (other == 0) ::_exit(changeMany() ? 0 : 1);
    EXPECT_TRUE(changeMany());
    int status = 0;
    ASSERT_EQ(::waitpid(other, &status, 0), other);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other game's writes failed";
    EXPECT_EQ(engine::readFile(file), std::to_string(2 * changes));
}

}  // namespace
}  // namespace puffmere
