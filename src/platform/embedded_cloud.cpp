#include "platform/embedded_cloud.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <random>
#include <system_error>

#include <sqlite3.h>

#include <nlohmann/json.hpp>

#include "engine/core/paths.h"
#include "engine/core/thread_lag.h"
#include "engine/engine.h"
#include "engine/storage/disk_files.h"
#include "engine/storage/safe_file.h"
#include "platform/after_device_writes.h"
#include "platform/attribute_json.h"
#include "platform/cloud_seed.h"
#include "platform/device.h"

namespace puffmere {
namespace {

namespace fs = std::filesystem;

std::optional<fs::path> chosenCloudFolder;
// The process's cloud, once it is made.
EmbeddedCloud* made = nullptr;
const engine::StartsOver cloudFolderStartsOver{[] { chosenCloudFolder.reset(); }, engine::Reach::Process};

constexpr std::string_view draftSuffix = ".new";
constexpr std::string_view tablesFile = "tables.sqlite";

// Which file a path names now: another game may have put a new one in its place.
std::optional<std::pair<std::uintmax_t, std::uintmax_t>> fileIdentity(const fs::path& file) {
    struct stat status{};
    if (stat(file.c_str(), &status) != 0) return std::nullopt;
    return std::pair<std::uintmax_t, std::uintmax_t>(status.st_dev, status.st_ino);
}

// The damaged file goes aside whole, with its journal, which would otherwise be played into the new file.
void setTablesAside(const fs::path& file) {
    std::error_code ignored;
    if (!engine::setFileAside(file)) fs::remove(file, ignored);
    for (const char* companion : {"-wal", "-journal"}) {
        const fs::path path = file.string() + companion;
        if (fs::exists(path, ignored) && !engine::setFileAside(path)) fs::remove(path, ignored);
    }
    fs::remove(file.string() + "-shm", ignored);
}

// SQLite's connections may pass from one thread to another as long as no two use one at once.
bool connectionsCanMove() {
    static const bool can = sqlite3_threadsafe() != 0;
    return can;
}

std::string describe(std::string_view operation, std::string_view table, const nlohmann::json& detail) {
    return fmt::format("{} {} {}", operation, table,
                       detail.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

std::string describeRow(std::string_view operation, std::string_view table, const Item& row) {
    return fmt::format("{} {} {}", operation, table, describe(row));
}

// A bucket's name as the storage service allows it, so that it is also a plain folder name.
bool isBucketName(std::string_view name) {
    return name.size() >= 3 && name.size() <= 63 &&
           std::ranges::all_of(
               name, [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.'; }) &&
           name.find("..") == std::string_view::npos;
}

// Whether the path, with every link on its way followed, lies inside the folder so followed.
bool liesIn(const fs::path& path, const fs::path& folder) {
    std::error_code error, folderError;
    const fs::path relative =
        fs::weakly_canonical(path, error).lexically_relative(fs::weakly_canonical(folder, folderError));
    return !error && !folderError && !relative.empty() && *relative.begin() != "..";
}

template <class Result>
Result failure(CloudFault fault, std::string message) {
    return Result{{fault, std::move(message)}};
}

// The cloud holds every local player's rows, purchases included: like the data folder's files, it is the user's alone.
// The tables' journals are made with the file's own permissions, so the file is made private before it is opened; one
// that an older game made readable to all is closed to them again.
void keepPrivate(const fs::path& folder) {
    std::error_code error;
    engine::makeFolders(folder, error);
    if (error) return;  // the tables' own opening says why
    const auto restrict = [](const fs::path& path, fs::perms allowed) {
        std::error_code missing;
        const fs::perms now = fs::status(path, missing).permissions();
        if (!missing && (now & ~allowed) != fs::perms::none)
            fs::permissions(path, now & allowed, fs::perm_options::replace, missing);
    };
    restrict(folder, fs::perms::owner_all);
    const fs::path file = folder / "tables.sqlite";
    if (!fs::exists(file, error)) {
        const int made = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (made >= 0) ::close(made);
    }
    for (const char* suffix : {"", "-wal", "-shm"})
        restrict(file.string() + suffix, fs::perms::owner_read | fs::perms::owner_write);
}

}  // namespace

std::optional<fs::path> bucketPath(const fs::path& cloud, std::string_view bucket) {
    if (!isBucketName(bucket)) return std::nullopt;
    fs::path folder = cloud / "buckets" / bucket;
    if (!liesIn(folder, cloud)) return std::nullopt;
    return folder;
}

std::optional<fs::path> objectPath(const fs::path& cloud, std::string_view bucket, std::string_view key) {
    if (key.empty() || key.size() > 1024 || key.ends_with(draftSuffix)) return std::nullopt;
    for (const auto part : std::views::split(key, '/')) {
        const std::string_view piece(part.begin(), part.end());
        if (piece.empty() || piece == "." || piece == "..") return std::nullopt;
    }
    const auto folder = bucketPath(cloud, bucket);
    if (!folder) return std::nullopt;
    auto path = engine::pathInside(*folder, key);
    if (!path || !liesIn(*path, *folder)) return std::nullopt;
    return path;
}

bool keepCloudFile(const fs::path& path, std::string_view bytes) {
    bool changed = false;
    const std::optional<int> cause = engine::writeReplacement(path, bytes, changed);
    if (cause) engine::logWarning("cannot write {}: {}", path.string(), std::strerror(*cause));
    return !cause;
}

fs::path cloudFolder() {
    if (chosenCloudFolder) return *chosenCloudFolder;
    fs::path data = engine::dataFolder();
    if (data.filename().empty()) data = data.parent_path();
    return data.parent_path() / (data.filename().string() + "-cloud");
}

void setCloudFolder(const fs::path& folder) {
    EmbeddedCloud::instance().close();
    chosenCloudFolder = folder;
}

EmbeddedCloud& EmbeddedCloud::instance() {
    // A new process-wide run, such as the next test, has a data folder of its own and the cloud beside it.
    static engine::PerRun<EmbeddedCloud> cloud(engine::Reach::Process);
    return *cloud;
}

void EmbeddedCloud::failNextOf(int count, std::string operation, std::string table) {
    std::erase_if(failRules_, [&](const FailRule& rule) { return rule.operation == operation && rule.table == table; });
    if (count > 0) failRules_.push_back({count, std::move(operation), std::move(table)});
}

void EmbeddedCloud::damageNextOf(std::string operation, std::string table) {
    std::erase_if(failRules_, [&](const FailRule& rule) { return rule.operation == operation && rule.table == table; });
    failRules_.push_back({1, std::move(operation), std::move(table), Mishap::Damaged});
}

void EmbeddedCloud::loseAnswersOf(int count, std::string operation, std::string table) {
    std::erase_if(failRules_, [&](const FailRule& rule) { return rule.operation == operation && rule.table == table; });
    if (count > 0) failRules_.push_back({count, std::move(operation), std::move(table), Mishap::Unanswered});
}

EmbeddedCloud::Mishap EmbeddedCloud::mishapOf(std::string_view description) {
    if (failNext > 0) {
        --failNext;
        return Mishap::Dropped;
    }
    if (failRules_.empty()) return Mishap::None;
    // "UpdateItem table {...}", or a web request "POST api4.php?game=PF UpdateItem table {...}".
    std::vector<std::string_view> words;
    for (const auto word : std::views::split(description, ' ')) {
        if (words.size() == 4) break;
        words.emplace_back(word.begin(), word.end());
    }
    const auto matches = [&](const FailRule& rule) {
        for (size_t at = 0; at < words.size() && at <= 2; at += 2)
            if (words[at] == rule.operation &&
                (rule.table.empty() || (at + 1 < words.size() && words[at + 1] == rule.table)))
                return true;
        return false;
    };
    const auto rule = std::ranges::find_if(failRules_, matches);
    if (rule == failRules_.end()) return Mishap::None;
    const Mishap mishap = rule->mishap;
    if (--rule->count == 0) failRules_.erase(rule);
    return mishap;
}

EmbeddedTables& EmbeddedCloud::tables() {
    {
        const engine::Application::UnpacedWait waiting;
        awaitCommit();
        takeOpened();
    }
    if (!tables_) adopt(open(cloudFolder(), shippedSeed(), engine::Time::unixSeconds(), true));
    if (carryingOut_) {
        touched_ = true;
        // A store that another game keeps busy is written one operation at a time, as it was before holding.
        if (holdsWrites_ && !tables_->holding() && !tables_->hold()) holdsWrites_ = false;
    }
    return *tables_;
}

EmbeddedCloud::EmbeddedCloud() {
    made = this;
    // The requests that fall due are carried out as a frame begins, and their answers given as soon as their commit is
    // done, at the latest as a later frame begins. A frame that takes no time of its own, as the driver's and the
    // tests' do, waits for the commit there, so that a run meets the same frames every time. One at a display's pace
    // spends most of its time drawing and waiting for the display after its end, and carries out the requests that it
    // asked as it ends, so that their commit is synced meanwhile and the next frame answers them as it begins.
    engine::Application::frameBegan.subscribe(this, [this] {
        answerCommitted();
        if (carryOutBacklog()) answerCommitted();
    });
    engine::Application::frameEnded.subscribe(this, [this] {
        if (engine::Application::paced) carryOutDueNow();
    });
}

EmbeddedCloud::~EmbeddedCloud() {
    if (committing_.valid()) committing_.wait();
    if (made == this) made = nullptr;
}

void EmbeddedCloud::finishCommits() {
    if (!made) return;
    if (made->opening_.valid()) made->opening_.wait();
    made->awaitCommit();
}

void EmbeddedCloud::carryOut(std::vector<std::function<void()>> due) {
    std::ranges::move(due, std::back_inserter(backlog_));
    carryOutBacklog();
}

namespace {

// Also when it was left to run where it is awaited, as a commit is when no thread can be had for it.
template <class Work>
bool isDone(const std::future<Work>& work) {
    return work.wait_for(std::chrono::seconds(0)) != std::future_status::timeout;
}

}  // namespace

void EmbeddedCloud::answerCommitted() {
    if (committing_.valid()) {
        if (engine::Application::paced && !isDone(committing_)) return;
        const engine::Application::UnpacedWait waiting;
        awaitCommit();
    }
    for (Answer& answer : std::exchange(committed_, {}))
        run([&answer] { answer.give(answer.lost ? &*answer.lost : nullptr); });
}

bool EmbeddedCloud::carryOutBacklog() {
    if (backlog_.empty() || committing_.valid() ||
        (engine::Application::paced && opening_.valid() && !isDone(opening_)))
        return false;
    // One synced commit for the frame's writes, where each of its requests would sync its own: a veteran's first sync
    // sends 25 puts a frame. No answer goes before the commit, so a power cut takes back only writes not yet answered.
    carryingOut_ = holdsWrites_ = true;
    for (const auto& call : std::exchange(backlog_, {})) run(call);
    carryingOut_ = holdsWrites_ = false;
    EmbeddedTables* const committer =
        tables_ && tables_->holdsChanges() && connectionsCanMove() ? tables_.get() : nullptr;
    // What only read has nothing to sync.
    if (!committer) commitHeld();
    std::ranges::move(answers_, std::back_inserter(committed_));
    answers_.clear();
    if (!committer && filesWork_.empty()) return true;
    // The disk's time, which the frames need not wait for.
    auto commit = [committer, files = std::exchange(filesWork_, {})] {
        engine::lagBeforeJob();
        for (const auto& work : files) work();
        if (committer) committer->commitHeld();
    };
    try {
        committing_ = std::async(std::launch::async, commit);
    } catch (const std::system_error&) {
        committing_ = std::async(std::launch::deferred, std::move(commit));
    }
    return true;
}

void EmbeddedCloud::commitHeld(bool weathers) {
    if (tables_ && tables_->holding()) settle([this] { tables_->commitHeld(); }, answers_, weathers);
}

void EmbeddedCloud::awaitCommit(bool weathers) {
    if (committing_.valid()) settle([this] { std::exchange(committing_, {}).get(); }, committed_, weathers);
}

void EmbeddedCloud::settle(const std::function<void()>& commit, std::vector<Answer>& answers, bool weathers) {
    try {
        commit();
        for (Answer& answer : answers) answer.awaitsCommit = false;
    } catch (const std::exception& error) {
        for (Answer& answer : answers)
            if (std::exchange(answer.awaitsCommit, false)) answer.lost = CloudError{CloudFault::Service, error.what()};
        if (weathers) weather(error);
    }
}

void EmbeddedCloud::close() {
    awaitCommit(false);
    commitHeld(false);
    // A thread still opening the old folder's tables is done before they go.
    if (opening_.valid()) opening_.wait();
    opening_ = {};
    tables_.reset();
}

EmbeddedCloud::Opened EmbeddedCloud::open(const fs::path& folder, const fs::path& seed, std::int64_t opening,
                                          bool replacesDamage) {
    const fs::path file = folder / tablesFile;
    Opened opened{.folder = folder};
    const auto openSeeded = [&] {
        keepPrivate(folder);
        opened.tables = std::make_unique<EmbeddedTables>(file);
        // Damage in the middle of the file is otherwise met only by the request that reads it, which then fails.
        opened.tables->checkIntact();
        seedCloud(*opened.tables, folder, seed, opening);
        opened.file = fileIdentity(file);
    };
    try {
        openSeeded();
    } catch (const TablesFault& fault) {
        if (fault.kind != TablesFault::Kind::Damaged || !replacesDamage) throw;
        engine::logWarning("the cloud's tables in {} are damaged ({}): seeding new ones", folder.string(),
                           fault.what());
        opened.tables.reset();
        setTablesAside(file);
        openSeeded();
        opened.setUpAgain = true;
    }
    return opened;
}

void EmbeddedCloud::openAhead() {
    if (tables_ || opening_.valid() || failing || !device().isReachable()) return;
    // This connection is used by the thread alone until the frame takes it.
    if (!connectionsCanMove()) return;
    // Damaged tables, or a folder that cannot be used, are left to the frame, which opens the tables once more as it
    // did before there was a thread: it sets damaged ones aside knowing what the game writes, and tells of the rest.
    opening_ = std::async(std::launch::async,
                          [folder = cloudFolder(), seed = shippedSeed(), opening = engine::Time::unixSeconds()] {
                              engine::lagBeforeJob();
                              return open(folder, seed, opening, false);
                          });
}

void EmbeddedCloud::takeOpened() {
    if (!opening_.valid()) return;
    try {
        adopt(opening_.get());
    } catch (...) {
        // The request that needs the tables opens them itself, and meets the fault.
    }
}

void EmbeddedCloud::adopt(Opened opened) {
    tables_ = std::move(opened.tables);
    openedFile_ = opened.file;
    if (opened.setUpAgain) cloudSetUpAgain.raise(opened.folder, false);
}

void EmbeddedCloud::weather(const std::exception& error) {
    const auto* fault = dynamic_cast<const TablesFault*>(&error);
    if (!fault) return;
    // What the frame's earlier requests wrote is kept if it still can be, as it was before the tables go.
    commitHeld(false);
    if (fault->kind == TablesFault::Kind::Unusable) {
        close();
        cloudStopped.raise(cloudFolder(), fault->what());
        return;
    }
    // Damaged while open: unless another game on this folder has replaced the file already, it goes aside, and the
    // next request seeds a new one.
    const fs::path file = cloudFolder() / tablesFile;
    tables_.reset();
    if (openedFile_ && fileIdentity(file) == openedFile_) {
        engine::logWarning("the cloud's tables in {} are damaged ({}): seeding new ones", cloudFolder().string(),
                           fault->what());
        setTablesAside(file);
        cloudSetUpAgain.raise(cloudFolder(), true);
    }
    openedFile_.reset();
}

void EmbeddedCloud::logFailure(std::string_view request, std::string_view cause) {
    // The operation and its table, without the rows: they are the player's.
    const auto words = request.substr(0, request.find(' ', request.find(' ') + 1));
    engine::logWarning("the cloud failed at {}: {}", words, cause);
}

fs::path EmbeddedCloud::bucketFolder(std::string_view bucket) const { return cloudFolder() / "buckets" / bucket; }

namespace {

// Hands a request to the tables in a later frame, under the description that the log and the failure rules read.
template <class Result, class Request>
void serveTables(Result (EmbeddedTables::*operation)(const Request&), std::string description, Request& request,
                 Reply<Result> done) {
    auto& cloud = EmbeddedCloud::instance();
    cloud.serve<Result>(
        std::move(description),
        [&cloud, operation, request = std::move(request)] { return (cloud.tables().*operation)(request); },
        std::move(done));
}

}  // namespace

void EmbeddedTableStore::createTable(TableSchema schema, Reply<CreateTableResult> done) {
    serveTables(&EmbeddedTables::createTable, describe("CreateTable", schema.name, {}), schema, std::move(done));
}

void EmbeddedTableStore::getItem(GetItemRequest request, Reply<GetItemResult> done) {
    serveTables(&EmbeddedTables::getItem, describeRow("GetItem", request.table, request.key), request, std::move(done));
}

void EmbeddedTableStore::putItem(PutItemRequest request, Reply<WriteResult> done) {
    serveTables(&EmbeddedTables::putItem, describeRow("PutItem", request.table, request.item), request,
                std::move(done));
}

void EmbeddedTableStore::updateItem(UpdateItemRequest request, Reply<WriteResult> done) {
    serveTables(
        &EmbeddedTables::updateItem,
        describe("UpdateItem", request.table, {{"Key", toJson(request.key)}, {"UpdateExpression", request.update}}),
        request, std::move(done));
}

void EmbeddedTableStore::deleteItem(DeleteItemRequest request, Reply<WriteResult> done) {
    serveTables(&EmbeddedTables::deleteItem, describeRow("DeleteItem", request.table, request.key), request,
                std::move(done));
}

void EmbeddedTableStore::query(QueryRequest request, Reply<PageResult> done) {
    serveTables(&EmbeddedTables::query,
                describe("Query", request.table,
                         {{"IndexName", request.index.value_or("")}, {"KeyConditionExpression", request.keyCondition}}),
                request, std::move(done));
}

void EmbeddedTableStore::scan(ScanRequest request, Reply<PageResult> done) {
    serveTables(&EmbeddedTables::scan,
                describe("Scan", request.table, {{"FilterExpression", request.filter.value_or("")}}), request,
                std::move(done));
}

void EmbeddedTableStore::batchWrite(BatchWrites writes, Reply<BatchWriteResult> done) {
    nlohmann::json counts = nlohmann::json::object();
    for (const auto& [table, requests] : writes) counts[table] = requests.size();
    serveTables(&EmbeddedTables::batchWrite, describe("BatchWriteItem", "", counts), writes, std::move(done));
}

void EmbeddedObjectStore::createBucket(std::string bucket, Reply<PutObjectResult> done) {
    EmbeddedCloud::instance().serveFiles<PutObjectResult>(
        describe("CreateBucket", bucket, {}),
        [bucket](const fs::path& cloud) {
            const auto folder = bucketPath(cloud, bucket);
            if (!folder) return failure<PutObjectResult>(CloudFault::Validation, "InvalidBucketName");
            std::error_code error;
            engine::makeFolders(*folder, error);
            return error ? failure<PutObjectResult>(CloudFault::Service, error.message()) : PutObjectResult{};
        },
        std::move(done));
}

void EmbeddedObjectStore::listObjects(ListObjectsRequest request, Reply<ListObjectsResult> done) {
    EmbeddedCloud::instance().serveFiles<ListObjectsResult>(
        describe("ListObjectsV2", request.bucket, {{"prefix", request.prefix}}),
        [request](const fs::path& cloud) {
            const auto folder = bucketPath(cloud, request.bucket);
            std::error_code error;
            if (!folder || !fs::is_directory(*folder, error))
                return failure<ListObjectsResult>(CloudFault::NoBucket, "NoSuchBucket");
            if (request.maxKeys < 1 || request.maxKeys > 1000)
                return failure<ListObjectsResult>(CloudFault::Validation, "max-keys must be from 1 to 1000");
            std::vector<ObjectSummary> all;
            for (auto entry = fs::recursive_directory_iterator(*folder, error); !error && entry != fs::end(entry);
                 entry.increment(error)) {
                if (!entry->is_regular_file()) continue;
                // The key as the bucket's folder names the file. Folders are not followed into, so only a file that is
                // itself a link may lead elsewhere.
                std::string key = entry->path().lexically_relative(*folder).generic_string();
                if (key.ends_with(draftSuffix) || !key.starts_with(request.prefix) ||
                    (entry->is_symlink() && !objectPath(cloud, request.bucket, key)))
                    continue;
                all.push_back({std::move(key), static_cast<std::int64_t>(entry->file_size())});
            }
            std::ranges::sort(all, {}, &ObjectSummary::key);
            ListObjectsResult result;
            for (ObjectSummary& object : all) {
                if (request.continuationToken && object.key <= *request.continuationToken) continue;
                if (result.objects.size() == size_t(request.maxKeys)) {
                    result.nextContinuationToken = result.objects.back().key;
                    break;
                }
                result.objects.push_back(std::move(object));
            }
            return result;
        },
        std::move(done));
}

void EmbeddedObjectStore::getObject(std::string bucket, std::string key, Reply<GetObjectResult> done) {
    EmbeddedCloud::instance().serveFiles<GetObjectResult>(
        describe("GetObject", bucket, key),
        [bucket, key](const fs::path& cloud) {
            const auto folder = bucketPath(cloud, bucket);
            if (!folder || !fs::is_directory(*folder))
                return failure<GetObjectResult>(CloudFault::NoBucket, "NoSuchBucket");
            const auto path = objectPath(cloud, bucket, key);
            auto bytes = path ? engine::readDisk(*path) : std::nullopt;
            if (!bytes) return failure<GetObjectResult>(CloudFault::NoObject, "NoSuchKey");
            return GetObjectResult{{}, std::move(*bytes)};
        },
        std::move(done));
}

void EmbeddedObjectStore::putObject(std::string bucket, std::string key, std::string bytes,
                                    Reply<PutObjectResult> done) {
    EmbeddedCloud::instance().serveFiles<PutObjectResult>(
        describe("PutObject", bucket, key),
        [bucket, key, bytes = std::move(bytes)](const fs::path& cloud) {
            const auto folder = bucketPath(cloud, bucket);
            if (!folder || !fs::is_directory(*folder))
                return failure<PutObjectResult>(CloudFault::NoBucket, "NoSuchBucket");
            const auto path = objectPath(cloud, bucket, key);
            if (!path) return failure<PutObjectResult>(CloudFault::Validation, "the key has no place in a folder");
            if (!keepCloudFile(*path, bytes))
                return failure<PutObjectResult>(CloudFault::Service, "the object cannot be written");
            return PutObjectResult{};
        },
        std::move(done));
}

namespace {

// "local:" and a version-4 form of sixteen random bytes, as the identity service's ids look.
std::string newIdentityId() {
    std::random_device device;
    std::array<unsigned char, 16> bytes{};
    for (auto& byte : bytes) byte = static_cast<unsigned char>(device());
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
    std::string id = "local:";
    for (size_t at = 0; at < bytes.size(); ++at) {
        if (at == 4 || at == 6 || at == 8 || at == 10) id += '-';
        id += fmt::format("{:02x}", bytes[at]);
    }
    return id;
}

constexpr std::string_view identityNote = "identity ";
// The id that the next new identity takes, where one is set.
constexpr std::string_view nextIdentityNote = "next identity";
constexpr std::int64_t credentialLifetime = 3600;

}  // namespace

std::string makeEmbeddedIdentity(EmbeddedTables& tables) {
    std::string id = tables.note(nextIdentityNote).value_or("");
    if (id.empty())
        id = newIdentityId();
    else
        tables.setNote(nextIdentityNote, "");
    tables.setNote(std::string(identityNote) + id, std::to_string(engine::Time::unixSeconds()));
    return id;
}

void setNextEmbeddedIdentity(EmbeddedTables& tables, std::string_view id) { tables.setNote(nextIdentityNote, id); }

bool isEmbeddedIdentity(EmbeddedTables& tables, std::string_view id) {
    return tables.note(std::string(identityNote) + std::string(id)).has_value();
}

void EmbeddedIdentity::getId(Reply<IdentityResult> done) {
    auto& cloud = EmbeddedCloud::instance();
    cloud.serve<IdentityResult>(
        "GetId", [&cloud] { return IdentityResult{{}, makeEmbeddedIdentity(cloud.tables())}; }, std::move(done));
}

void EmbeddedIdentity::getCredentials(std::string identityId, Reply<CredentialsResult> done) {
    auto& cloud = EmbeddedCloud::instance();
    cloud.serve<CredentialsResult>(
        "GetCredentialsForIdentity " + identityId,
        [&cloud, identityId] {
            if (!isEmbeddedIdentity(cloud.tables(), identityId))
                return CredentialsResult{{CloudFault::Refused, "ResourceNotFoundException: no such identity"}};
            const std::string secret = newIdentityId();
            return CredentialsResult{
                {},
                {"LOCAL" + identityId.substr(identityId.size() - 12), secret.substr(6), "local-session"},
                engine::Time::unixSeconds() + credentialLifetime};
        },
        std::move(done));
}

Identity& identity() { return IdentityPort::get(); }
TableStore& tableStore() {
    static AfterDeviceWrites afterTheDevicesWrites(&TableStorePort::get);
    return afterTheDevicesWrites;
}
ObjectStore& objectStore() { return ObjectStorePort::get(); }

std::string_view faultName(CloudFault fault) {
    switch (fault) {
        case CloudFault::None: return "none";
        case CloudFault::Network: return "network";
        case CloudFault::ConditionFailed: return "ConditionalCheckFailedException";
        case CloudFault::Validation: return "ValidationException";
        case CloudFault::NoTable: return "ResourceNotFoundException";
        case CloudFault::TableExists: return "ResourceInUseException";
        case CloudFault::Throttled: return "ProvisionedThroughputExceededException";
        case CloudFault::Refused: return "refused";
        case CloudFault::NoBucket: return "NoSuchBucket";
        case CloudFault::NoObject: return "NoSuchKey";
        case CloudFault::Service: return "service";
    }
    return "";
}

}  // namespace puffmere
