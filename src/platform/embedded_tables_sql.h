// What the embedded tables' own files share of SQLite: how a failed call is told apart (the file's fault, a busy
// store, the request's), a key's stored form, a statement to bind and step, the rule of transactions, and how a
// request's failure becomes its answer.
#pragma once

#include <fmt/format.h>
#include <sqlite3.h>

#include <string>
#include <utility>

#include "platform/embedded_tables.h"
#include "platform/table_checks.h"

namespace puffmere {
namespace embedded_sql {

// The store is busy beyond its timeout: the request may be sent again.
struct Busy {};

// What SQLite's result says of the file: a damaged one can be replaced, one that cannot be written stops the cloud
// until its folder is mended; any other failure belongs to the request.
[[noreturn]] void fail(int result, const std::string& why);

// A key attribute as its columns hold it: the type's letter, then a form that compares as its bytes do, as the
// service compares keys.
std::string keyBlob(const AttributeValue& value);

// Runs a request, answering its refusal or any other failure of its own; the file's faults are the cloud's and go on.
template <class Result, class Work>
Result guardedRun(Work work) {
    try {
        return work();
    } catch (const table_checks::Refusal& refusal) {
        return Result{{refusal.fault, refusal.message}};
    } catch (const TablesFault&) {
        throw;  // the cloud's, not this request's
    } catch (const Busy&) {
        return Result{{CloudFault::Throttled, "the store is busy"}};
    } catch (const std::exception& error) {
        return Result{{CloudFault::Service, error.what()}};
    }
}

}  // namespace embedded_sql

struct EmbeddedTables::Statement {
    sqlite3_stmt* handle = nullptr;
    int parameter = 0;
    bool* kept = nullptr;  // the kept statement's mark of use; null for one of its own

    Statement(sqlite3* db, std::string_view sql) {
        if (const int result = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &handle, nullptr);
            result != SQLITE_OK)
            embedded_sql::fail(result, sqlite3_errmsg(db));
    }
    Statement(sqlite3_stmt* handle, bool& inUse) : handle(handle), kept(&inUse) { inUse = true; }
    Statement(Statement&& other) noexcept
        : handle(std::exchange(other.handle, nullptr)),
          parameter(other.parameter),
          kept(std::exchange(other.kept, nullptr)) {}
    ~Statement() {
        if (!kept) {
            sqlite3_finalize(handle);
            return;
        }
        sqlite3_reset(handle);
        sqlite3_clear_bindings(handle);
        *kept = false;
    }

    Statement& bind(std::string_view bytes, bool blob = true) {
        ++parameter;
        if (blob)
            sqlite3_bind_blob(handle, parameter, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        else
            sqlite3_bind_text(handle, parameter, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& text(std::string_view text) { return bind(text, false); }

    // True while there is a row.
    bool step() {
        const int result = sqlite3_step(handle);
        if (result == SQLITE_ROW) return true;
        if (result == SQLITE_DONE) return false;
        embedded_sql::fail(result, sqlite3_errmsg(sqlite3_db_handle(handle)));
    }
    std::string column(int index) const {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(handle, index));
        return bytes ? std::string(bytes, size_t(sqlite3_column_bytes(handle, index))) : std::string();
    }
    std::string_view columnText(int index) const {
        const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(handle, index));
        return bytes ? std::string_view(bytes, size_t(sqlite3_column_bytes(handle, index))) : std::string_view();
    }
};

// The tables' one rule of transactions, for an operation and for the transaction that holds a frame's operations alike:
// the outermost begins and commits, a written one taking the write lock at once, so that two processes never both read
// a row and then both write it; one inside another is a savepoint of it, so that a refused operation leaves the others.
// One that ends without its commit, or whose commit fails, takes back what it holds.
class EmbeddedTables::Transaction {
public:
    Transaction(EmbeddedTables& tables, bool writes) : tables_(tables), depth_(tables.depth_) {
        tables_.prepare(depth_ > 0 ? savepoint("SAVEPOINT") : writes ? "BEGIN IMMEDIATE" : "BEGIN").step();
        ++tables_.depth_;
    }
    Transaction(const Transaction&) = delete;
    ~Transaction() {
        if (done_) return;
        // A commit that failed may have ended the transaction already, and then the undoing has nothing to do.
        const std::string undo = depth_ > 0 ? savepoint("ROLLBACK TO") + ";" + savepoint("RELEASE") : "ROLLBACK";
        if (depth_ > 0 || !sqlite3_get_autocommit(tables_.db_))
            sqlite3_exec(tables_.db_, undo.c_str(), nullptr, nullptr, nullptr);
        --tables_.depth_;
    }
    void commit() {
        tables_.prepare(depth_ > 0 ? savepoint("RELEASE") : "COMMIT").step();
        done_ = true;
        --tables_.depth_;
    }

private:
    std::string savepoint(std::string_view verb) const { return fmt::format("{} step{}", verb, depth_); }

    EmbeddedTables& tables_;
    int depth_;
    bool done_ = false;
};

}  // namespace puffmere
