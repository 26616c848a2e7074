// The cloud hears of a step only once the device's own saves before it are on the disk, so that a kill never leaves the
// cloud knowing of a claim that the device forgot; the requests then go in the order they were asked.
#include <fstream>

#include "engine/core/paths.h"
#include "engine/storage/safe_file.h"
#include "forwarding_tables.h"
#include "platform/embedded_cloud.h"
#include "support/held_write.h"
#include "support/test.h"

namespace puffmere {
namespace {

namespace fs = std::filesystem;

// Each request's table as it goes, with what the disk itself held of the coins then; answered at once.
class SentRequests final : public ForwardingTables {
public:
    using ForwardingTables::putItem, ForwardingTables::updateItem;

    SentRequests(std::vector<std::string>& sent, fs::path watched)
        : ForwardingTables(TableStorePort::local()), sent_(sent), watched_(std::move(watched)) {}

    void putItem(PutItemRequest request, Reply<WriteResult> done) override {
        note(request.table);
        done({});
    }
    void updateItem(UpdateItemRequest request, Reply<WriteResult> done) override {
        note(request.table);
        done({});
    }

private:
    void note(const std::string& table) {
        std::ifstream file(watched_, std::ios::binary);
        sent_.push_back(table + " with " + std::string(1, static_cast<char>(file.get())));
    }

    std::vector<std::string>& sent_;
    fs::path watched_;
};

TEST(CloudRequests, GoOnceTheDiskHasTheSavesBeforeThemInTheOrderTheyWereAsked) {
    const fs::path coins = dataFolder() / "coins";
    std::vector<std::string> sent;
    TableStorePort::install(std::make_unique<SentRequests>(sent, copyOf(coins)));
    const auto answered = [](int& count) { return [&count](const WriteResult&) { ++count; }; };
    int answers = 0;

    // At a display's pace, in which the writer takes its time; frames without one wait for it.
    Application::paced = true;
    HeldWrite hold(copyOf(coins));
    ASSERT_TRUE(replaceKeptFile(coins, std::string(256 << 10, 'c')));
    hold.untilBegun();
    tableStore().updateItem({.table = "claim"}, answered(answers));
    tableStore().putItem({.table = "addition"}, answered(answers));
    checkWrites();
    EXPECT_THAT(sent, testing::IsEmpty()) << "sent while the writer was in the middle of the coins";

    hold.letGo();
    // The disk has all of it now, but the two still wait for the frame to hear so: one asked meanwhile goes behind
    // them.
    tableStore().putItem({.table = "behind"}, answered(answers));
    checkWrites();
    EXPECT_THAT(sent, testing::ElementsAre("claim with c", "addition with c", "behind with c"));
    EXPECT_EQ(answers, 3);

    // With nothing left to write, a request goes at once.
    tableStore().putItem({.table = "later"}, answered(answers));
    EXPECT_THAT(sent, testing::ElementsAre("claim with c", "addition with c", "behind with c", "later with c"));
    Application::paced = false;
    TableStorePort::install(nullptr);
}

// A run that ends sends what still waits for the disk, once the disk has what came before it; where the disk refused
// that, a change does not go, and hears that the cloud was not reached, as it would from a lost connection.
TEST(CloudRequests, AChangeWaitingAsTheRunEndsDoesNotGoWhereTheDiskRefusedTheSavesBeforeIt) {
    const fs::path coins = dataFolder() / "coins", obstacle = coins.string() + ".new";
    std::vector<std::string> sent;
    TableStorePort::install(std::make_unique<SentRequests>(sent, copyOf(coins)));
    std::vector<CloudFault> answers;
    Application::paced = true;
    fs::create_directory(obstacle);
    ASSERT_TRUE(replaceKeptFile(coins, "c"));
    tableStore().updateItem({.table = "claim"},
                            [&](const WriteResult& result) { answers.push_back(result.error.fault); });
    engine::startNewRun();
    EXPECT_THAT(sent, testing::IsEmpty()) << "the cloud heard of a claim that the device's disk does not hold";
    EXPECT_THAT(answers, testing::ElementsAre(CloudFault::Network));
    Application::paced = false;
    TableStorePort::install(nullptr);
    fs::remove(obstacle);
}

}  // namespace
}  // namespace puffmere
