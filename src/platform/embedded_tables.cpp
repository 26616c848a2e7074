// The embedded tables' file: opening it in WAL mode with synced commits, checking it, the transaction that holds a
// frame's operations, prepared statements, and the notes kept beside the tables. The operations themselves are in the
// files beside this one.
#include "platform/embedded_tables.h"

#include "engine/engine.h"
#include "engine/storage/safe_file.h"
#include "platform/embedded_tables_sql.h"

namespace puffmere {
namespace {

using embedded_sql::fail;

constexpr int busyTimeoutMilliseconds = 5000;

}  // namespace

namespace embedded_sql {

[[noreturn]] void fail(int result, const std::string& why) {
    switch (result & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED: throw Busy{};
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB: throw TablesFault(TablesFault::Kind::Damaged, why);
        case SQLITE_READONLY:
        case SQLITE_CANTOPEN:
        case SQLITE_FULL:
        case SQLITE_IOERR:
        case SQLITE_PERM: throw TablesFault(TablesFault::Kind::Unusable, why);
        default: throw std::runtime_error(why);
    }
}

}  // namespace embedded_sql

void EmbeddedTables::transact(const std::function<void()>& work) {
    Transaction transaction(*this, true);
    work();
    transaction.commit();
}

bool EmbeddedTables::hold() {
    if (depth_ > 0) throw std::logic_error("the tables are in a transaction already");
    try {
        held_ = std::make_unique<Transaction>(*this, true);
    } catch (const embedded_sql::Busy&) {
        return false;
    }
    changesWhenHeld_ = sqlite3_total_changes(db_);
    return true;
}

bool EmbeddedTables::holdsChanges() const { return held_ && sqlite3_total_changes(db_) != changesWhenHeld_; }

void EmbeddedTables::commitHeld() {
    // Gone either way: a commit that fails takes back all that was held.
    const std::unique_ptr<Transaction> held = std::move(held_);
    if (!held) return;
    try {
        held->commit();
    } catch (const embedded_sql::Busy&) {
        throw std::runtime_error("the store is busy");
    }
}

EmbeddedTables::EmbeddedTables(const std::filesystem::path& file) {
    std::error_code folderError;
    engine::makeFolders(file.parent_path(), folderError);
    if (folderError)
        throw TablesFault(TablesFault::Kind::Unusable,
                          fmt::format("cannot make {}: {}", file.parent_path().string(), folderError.message()));
    if (const int result = sqlite3_open_v2(file.c_str(), &db_,
                                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        result != SQLITE_OK) {
        const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        fail(result, fmt::format("cannot open {}: {}", file.string(), why));
    }
    sqlite3_busy_timeout(db_, busyTimeoutMilliseconds);
    try {
        prepareFile();
    } catch (...) {
        sqlite3_close(db_);
        throw;
    }
}

void EmbeddedTables::prepareFile() {
    execute("PRAGMA journal_mode=WAL");
    // Every commit is synced before it is answered: a device that was told a write landed (a grant paid, a level won)
    // acts on it, and a power cut must not take it back. The setting is the connection's own, so each opening sets it.
    execute("PRAGMA synchronous=FULL");
    // In one transaction, so that a new file is made with one commit rather than one for each of its tables.
    execute(
        "BEGIN IMMEDIATE;"
        "CREATE TABLE IF NOT EXISTS schemas(name TEXT PRIMARY KEY, schema TEXT NOT NULL);"
        "CREATE TABLE IF NOT EXISTS items(tbl TEXT, hash BLOB, range BLOB, item TEXT NOT NULL,"
        " PRIMARY KEY(tbl, hash, range)) WITHOUT ROWID;"
        "CREATE TABLE IF NOT EXISTS index_items(tbl TEXT, idx TEXT, hash BLOB, range BLOB, thash BLOB, trange BLOB,"
        " PRIMARY KEY(tbl, idx, hash, range, thash, trange)) WITHOUT ROWID;"
        "CREATE INDEX IF NOT EXISTS index_items_of_row ON index_items(tbl, thash, trange);"
        "CREATE TABLE IF NOT EXISTS notes(name TEXT PRIMARY KEY, value TEXT NOT NULL);"
        "COMMIT");
}

void EmbeddedTables::checkIntact() {
    std::string verdict;
    char* message = nullptr;
    const auto firstRow = [](void* into, int columns, char** values, char**) {
        if (columns > 0 && values[0]) *static_cast<std::string*>(into) = values[0];
        return 1;  // one row is enough: "ok", or the first fault found
    };
    const int result = sqlite3_exec(db_, "PRAGMA quick_check", firstRow, &verdict, &message);
    const std::string why = message ? message : "";
    sqlite3_free(message);
    if (result != SQLITE_OK && result != SQLITE_ABORT) fail(result, why);
    if (verdict != "ok") throw TablesFault(TablesFault::Kind::Damaged, "the check found " + verdict);
}

EmbeddedTables::~EmbeddedTables() {
    held_.reset();
    for (const auto& [sql, prepared] : prepared_) sqlite3_finalize(prepared.handle);
    sqlite3_close(db_);
}

EmbeddedTables::Statement EmbeddedTables::prepare(std::string_view sql) {
    auto found = prepared_.find(sql);
    if (found == prepared_.end()) {
        Statement made(db_, sql);
        found = prepared_.emplace(std::string(sql), Prepared{std::exchange(made.handle, nullptr)}).first;
    }
    if (found->second.inUse) return Statement(db_, sql);
    return Statement(found->second.handle, found->second.inUse);
}

void EmbeddedTables::execute(std::string_view sql) {
    char* message = nullptr;
    const int result = sqlite3_exec(db_, std::string(sql).c_str(), nullptr, nullptr, &message);
    const std::string why = message ? message : "";
    sqlite3_free(message);
    if (result != SQLITE_OK) fail(result, why);
}

std::optional<std::string> EmbeddedTables::note(std::string_view name) {
    Statement statement = prepare("SELECT value FROM notes WHERE name = ?");
    if (!statement.text(name).step()) return std::nullopt;
    return statement.column(0);
}

void EmbeddedTables::setNote(std::string_view name, std::string_view value) {
    prepare("INSERT OR REPLACE INTO notes(name, value) VALUES(?, ?)").text(name).text(value).step();
}

}  // namespace puffmere
