// The cloud on this machine, the default: tables in SQLite and buckets as folders, in a cloud folder of its own. Two
// games on one cloud folder are two devices of one cloud. Like a service on the network it answers in a later frame,
// fails while the device is offline, and can be told to fail or to be slow.
#pragma once

#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <utility>

#include "engine/core/event.h"
#include "engine/core/paths.h"
#include "platform/cloud_heard.h"
#include "platform/embedded_tables.h"
#include "platform/identity.h"
#include "platform/latest_requests.h"
#include "platform/object_store.h"
#include "platform/port.h"
#include "platform/stand_in.h"
#include "platform/table_store.h"
#include "platform/web_endpoints.h"

namespace puffmere {

// Beside the data folder unless another was chosen. Choosing one closes the cloud that was open.
std::filesystem::path cloudFolder();
void setCloudFolder(const std::filesystem::path& folder);

// A bucket's folder in a cloud folder: nothing when the name is not one that the storage service allows, or when the
// folder would lead out of the cloud folder through a link.
std::optional<std::filesystem::path> bucketPath(const std::filesystem::path& cloud, std::string_view bucket);
// An object's file: each "/" of its key is a folder. Nothing when the bucket has no place, the key has an empty or
// dotted part, or the file would lead out of its bucket's folder through a link.
std::optional<std::filesystem::path> objectPath(const std::filesystem::path& cloud, std::string_view bucket,
                                                std::string_view key);

// Replaces a file of the cloud folder whole and synced, as the cloud's own thread does: false, with a line in the log,
// when it cannot be written.
bool keepCloudFile(const std::filesystem::path& path, std::string_view bytes);

// Raised when the cloud folder cannot be used (the folder, and why), for whoever tells the player; at every failing
// request until it can be used again.
inline engine::Event<std::filesystem::path, std::string> cloudStopped;

// Raised when the tables were found damaged and new ones were seeded in their place (the folder, and whether a request
// met the damage, which then failed, rather than the check made when they open), for whoever tells the player and
// whoever fills them again.
inline engine::Event<std::filesystem::path, bool> cloudSetUpAgain;

class EmbeddedCloud : public StandIn {
public:
    EmbeddedCloud();
    // Waits for a commit on its way.
    ~EmbeddedCloud() override;

    // The one cloud of this process, opened at first use.
    static EmbeddedCloud& instance();
    // Waits for what is on its way to the cloud's files (the tables being opened, a frame's commit), if the cloud was
    // made: for what must find them as the frames left them, whatever the speed of the cloud's thread (the driver's
    // answer, a kill). The answers still come in the frame that would have given them.
    static void finishCommits();

    // The tables, opened, checked and seeded at first use. A damaged file is set aside and a new one seeded in its
    // place.
    // Throws a TablesFault when the cloud folder cannot be used.
    EmbeddedTables& tables();
    std::filesystem::path bucketFolder(std::string_view bucket) const;

    // The next this many requests fail as if the network had dropped them.
    int failNext = 0;
    // The next `count` requests of one operation ("UpdateItem", "GetId", "POST"), and of one table or bucket when it
    // is given, fail as if the network had dropped them; the others go through. A proxy request is of its endpoint's
    // method and of the table operation that the proxy runs for it. Told again for the same kind, the count is
    // replaced; 0 ends it.
    void failNextOf(int count, std::string operation, std::string table = {});
    // The next request of one operation, and of one table when it is given, finds the tables damaged, as a request
    // meets a file that is damaged while the game runs: it fails, and the tables are set aside for new ones.
    void damageNextOf(std::string operation, std::string table = {});
    // The next `count` requests of one operation, and of one table when it is given, reach the cloud and are carried
    // out, but their answers are lost on the way back, as when the network drops after a request has arrived.
    void loseAnswersOf(int count, std::string operation, std::string table = {});
    // Ends every failure still to come.
    void failNothing() {
        failNext = 0;
        failRules_.clear();
    }
    // What the address lookup answers: the device's public address as the network sees it.
    std::string publicAddress = "127.0.0.1";
    // What was asked since the last call, one line a request, the latest only; `dropped` learns how many older ones
    // were not kept.
    static constexpr size_t keptRequests = LatestRequests<>::kept;
    std::vector<std::string> takeRequests(size_t* dropped = nullptr) { return requests_.take(dropped); }

    // The proxy's replies since the last call, each with the request that it answers, the latest likewise.
    std::vector<std::pair<std::string, std::string>> takeReplies(size_t* dropped = nullptr) {
        return replies_.take(dropped);
    }
    void noteReply(std::string request, std::string reply) { replies_.note({std::move(request), std::move(reply)}); }

    // Runs the work when the answer is due, or fails it; the reply comes in a later frame either way. Tables that
    // are being opened are waited for by the answer's frame. The requests that fall due together are carried out
    // together, and their writes committed and synced once, by a thread of the cloud's own while the frames go on;
    // each is answered, in order, only once they are on the disk. Requests that fall due while a commit is on its way
    // wait for it.
    template <class Result>
    void serve(std::string description, std::function<Result()> work, Reply<Result> done) {
        serveAs<Result>(
            std::move(description), [work = std::move(work)](const std::filesystem::path&) { return work(); },
            std::move(done), false);
    }
    // The same for work on the cloud folder's own files alone (the buckets' objects, the players' reviews), which the
    // cloud's thread does beside the frame's commit, in the order asked: it is handed the cloud folder, and touches
    // nothing else of the game's.
    template <class Result>
    void serveFiles(std::string description, std::function<Result(const std::filesystem::path& cloud)> work,
                    Reply<Result> done) {
        serveAs<Result>(std::move(description), std::move(work), std::move(done), true);
    }

    // Starts opening, checking and seeding the tables on a thread of their own, unless they are open or being
    // opened, or the device is offline: a new cloud is made and seeded in tens of milliseconds, most of them the
    // disk's, and a large one is read through, which a frame would otherwise wait for. The game asks for it at its
    // start, well before its first request; a request asks for it too.
    void openAhead();

private:
    friend void setCloudFolder(const std::filesystem::path& folder);
    void close();

    // An answer of this frame's requests, given once their writes are committed; one that held writes in a commit
    // that failed answers that failure in place of its own result.
    struct Answer {
        std::function<void(const CloudError* lost)> give;
        bool awaitsCommit = false;
        std::optional<CloudError> lost;
    };
    void carryOut(std::vector<std::function<void()>> due) override;
    template <class Result>
    void serveAs(std::string description, std::function<Result(const std::filesystem::path&)> work, Reply<Result> done,
                 bool onFiles) {
        const Mishap mishap = mishapOf(description);
        requests_.note(description);
        if (mishap != Mishap::Dropped) openAhead();
        answer([this, mishap, onFiles, description = std::move(description), work = std::move(work),
                done = std::move(done)](bool reached) {
            const auto noConnection = [] { return Result{{CloudFault::Network, "no connection"}}; };
            const auto answerLost = [] { return Result{{CloudFault::Network, "no connection", true}}; };
            const auto result = std::make_shared<Result>();
            const auto answerWith = [&](Result given, bool mayBeLost) {
                *result = std::move(given);
                answerLater(done, result, description, mayBeLost);
            };
            if (!reached || mishap == Mishap::Dropped) return answerWith(noConnection(), false);
            // What the cloud holds is there for every request, that of a bucket too.
            takeOpened();
            touched_ = false;
            const bool unanswered = mishap == Mishap::Unanswered;
            if (onFiles && mishap != Mishap::Damaged) {
                // The thread fills in the result before the answer is given.
                filesWork_.push_back([work, result, unanswered, answerLost, cloud = cloudFolder()] {
                    try {
                        *result = work(cloud);
                    } catch (const std::exception& error) {
                        *result = Result{{CloudFault::Service, error.what()}};
                    }
                    if (unanswered) *result = answerLost();
                });
                return answerLater(done, result, description, false);
            }
            if (unanswered) {
                try {
                    work(cloudFolder());
                } catch (const std::exception& error) {
                    weather(error);
                }
                return answerWith(answerLost(), false);
            }
            try {
                if (mishap == Mishap::Damaged) {
                    tables();
                    throw TablesFault(TablesFault::Kind::Damaged, "database disk image is malformed");
                }
                *result = work(cloudFolder());
            } catch (const std::exception& error) {
                *result = Result{{CloudFault::Service, error.what()}};
                weather(error);
            }
            answerLater(done, result, description, true);
        });
    }
    template <class Result>
    void answerLater(const Reply<Result>& done, std::shared_ptr<Result> result, const std::string& description,
                     bool mayBeLost) {
        Answer answer{.awaitsCommit = touched_ && tables_ && tables_->holding()};
        answer.give = [done, result = std::move(result), description, mayBeLost](const CloudError* lost) {
            Result given = std::move(*result);
            if (lost && mayBeLost) given = Result{{lost->fault, lost->message}};
            if (given.error.fault == CloudFault::Service) logFailure(description, given.error.message);
            const bool succeeded = !given.error;
            done(std::move(given));
            if (succeeded) cloudRequestSucceeded.raise();
        };
        answers_.push_back(std::move(answer));
    }
    // Commits the writes that this frame's requests hold so far, if any; a failure is marked on their answers, and
    // weathered when `weathers` is set.
    void commitHeld(bool weathers = true);
    // Waits for the commit on its way, if there is one, and marks its answers in the same way.
    void awaitCommit(bool weathers = true);
    // What a commit came to, marked on the answers that waited for it.
    void settle(const std::function<void()>& commit, std::vector<Answer>& answers, bool weathers);
    // Gives the answers whose commit is done; a frame without a display's pace waits for it.
    void answerCommitted();
    // Carries out the requests that have fallen due unless a commit is still on its way, or the tables are still
    // being opened for a frame at a display's pace. False when none were.
    bool carryOutBacklog();

    // The tables of a folder, opened, checked and seeded, with what the game is to hear of it; made on a thread of
    // their own, they touch nothing of the game's, and the connection is handed over whole once the thread is done.
    struct Opened {
        std::unique_ptr<EmbeddedTables> tables;
        std::filesystem::path folder;
        std::optional<std::pair<std::uintmax_t, std::uintmax_t>> file;
        bool setUpAgain = false;
    };
    // Damaged tables are set aside and new ones seeded when `replacesDamage` is set; otherwise they are a fault.
    static Opened open(const std::filesystem::path& folder, const std::filesystem::path& seed,
                       std::int64_t openingSeconds, bool replacesDamage);
    // Takes the tables from the thread, waiting for it if it is not done; nothing if it failed.
    void takeOpened();
    void adopt(Opened opened);
    // What a failure says of the cloud: a damaged file is replaced before the next request, one that cannot be
    // written is told of.
    void weather(const std::exception& error);
    static void logFailure(std::string_view request, std::string_view cause);

    // What befalls the request that this describes, counting it off.
    enum class Mishap { None, Dropped, Damaged, Unanswered };
    Mishap mishapOf(std::string_view description);

    struct FailRule {
        int count;
        std::string operation, table;
        Mishap mishap = Mishap::Dropped;
    };

    std::unique_ptr<EmbeddedTables> tables_;
    // The tables being opened on their thread.
    std::future<Opened> opening_;
    // The file that the open tables were read from, so that a damaged one is set aside only if no other game on
    // this folder has done so already.
    std::optional<std::pair<std::uintmax_t, std::uintmax_t>> openedFile_;
    LatestRequests<> requests_;
    LatestRequests<std::pair<std::string, std::string>> replies_;
    std::vector<FailRule> failRules_;
    // While a frame's requests are carried out, their writes are held in one transaction and their answers here.
    bool carryingOut_ = false;
    bool holdsWrites_ = false;
    // Whether the request being carried out has used the tables.
    bool touched_ = false;
    std::vector<Answer> answers_;
    // The commit of a frame's writes, by a thread of the cloud's own, with the answers that wait for it: until it is
    // done the tables are that thread's, and nothing else touches them.
    std::future<void> committing_;
    std::vector<Answer> committed_;
    // The requests that fell due while a commit was on its way, in the order asked.
    std::vector<std::function<void()>> backlog_;
    // This frame's work on the cloud folder's files, which the thread does before the commit.
    std::vector<std::function<void()>> filesWork_;
    // Every temporary folder waits for the tables' opening and commit on their way before it goes.
    engine::WritesIntoFolders awaited_{[this] {
        if (opening_.valid()) opening_.wait();
        if (committing_.valid()) committing_.wait();
    }};
};

class EmbeddedTableStore : public TableStore {
public:
    TABLE_STORE_OVERRIDES;
};

class EmbeddedObjectStore : public ObjectStore {
public:
    OBJECT_STORE_OVERRIDES;
};

// Identities made and kept in the cloud folder, with keys that only the embedded cloud knows.
class EmbeddedIdentity : public Identity {
public:
    IDENTITY_OVERRIDES;
};

// The maker's web services, answered from the embedded cloud's own tables.
class EmbeddedWebEndpoints : public WebEndpoints {
public:
    // When set, a proof must be made with it.
    std::string proofText;

    WEB_ENDPOINTS_OVERRIDES;
};

// The proxy's answers, worked out on the spot from the tables: for the embedded services, and for a stand-in of the
// maker's hosts that a test runs on a thread of its own with tables of its own over the same folder.
namespace proxy_answers {
// A new player's id and token, for a proof of the server time (checked when `proofText` is set).
PlayerTokenResult newPlayer(EmbeddedTables& tables, std::string_view proofText, std::string_view serverTime,
                            std::string_view proof);
PlayerTokenResult playerToken(EmbeddedTables& tables, std::string_view playerId);
// The reply's JSON text to one table request ({"data": ..., "uid": ..., "env": ...}) with a bearer token.
std::string tableRequest(EmbeddedTables& tables, ProxyOperation operation, std::string_view token,
                         std::string_view request);
}  // namespace proxy_answers

// "local:" and a version-4 form of sixteen random bytes, as the identity service's ids look; kept in the cloud.
std::string makeEmbeddedIdentity(EmbeddedTables& tables);
// The next identity made takes this id in place of a new one, once.
void setNextEmbeddedIdentity(EmbeddedTables& tables, std::string_view id);
bool isEmbeddedIdentity(EmbeddedTables& tables, std::string_view id);

using TableStorePort = Port<TableStore, EmbeddedTableStore>;
using WebEndpointsPort = Port<WebEndpoints, EmbeddedWebEndpoints>;
using IdentityPort = Port<Identity, EmbeddedIdentity>;
using ObjectStorePort = Port<ObjectStore, EmbeddedObjectStore>;

}  // namespace puffmere
