// The cloud's tables in one SQLite file, with the table service's semantics: key schemas and global secondary
// indexes, whole-row puts, updates and conditions in its expression language, paged queries and scans, batches.
// Each operation is one transaction, or a savepoint of one that holds several, and the file is in WAL mode with a busy
// timeout, so several game processes can share one file. Calls answer at once; the embedded cloud hands the answers
// over in a later frame.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <unordered_map>

#include "platform/table_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace puffmere {

// The file itself is at fault, rather than a request: it is damaged, or it lies where nothing can be written. Every
// operation throws it, unlike a refusal, which is its answer.
class TablesFault : public std::runtime_error {
public:
    enum class Kind { Damaged, Unusable };
    TablesFault(Kind kind, const std::string& message) : std::runtime_error(message), kind(kind) {}
    Kind kind;
};

class EmbeddedTables {
public:
    // Throws a TablesFault when the file cannot be opened or is damaged.
    explicit EmbeddedTables(const std::filesystem::path& file);
    EmbeddedTables(const EmbeddedTables&) = delete;
    EmbeddedTables& operator=(const EmbeddedTables&) = delete;
    ~EmbeddedTables();

    // Reads every page of the file, as a request might meet any of them: throws a TablesFault when one is damaged.
    void checkIntact();

    CreateTableResult createTable(const TableSchema& schema);
    std::optional<TableSchema> schema(std::string_view table);
    std::vector<std::string> tableNames();

    GetItemResult getItem(const GetItemRequest& request);
    WriteResult putItem(const PutItemRequest& request);
    WriteResult updateItem(const UpdateItemRequest& request);
    WriteResult deleteItem(const DeleteItemRequest& request);
    PageResult query(const QueryRequest& request);
    PageResult scan(const ScanRequest& request);
    BatchWriteResult batchWrite(const BatchWrites& writes);

    // Runs the work as one transaction: the operations in it all happen or, when it throws, none.
    void transact(const std::function<void()>& work);

    // Holds the operations that follow in one transaction until `commitHeld`, each a savepoint of it, so that one that
    // is refused or fails leaves the others, and all are synced with one commit. False, holding nothing, when the
    // store stays busy: each operation then takes its turn on its own. Throws a TablesFault as every operation does.
    bool hold();
    bool holding() const { return held_ != nullptr; }
    // Whether what is held has written anything, which its commit then syncs; one that only read syncs nothing.
    bool holdsChanges() const;
    // Commits what is held. When that fails, none of it is in the tables, and the failure is thrown. The thread that
    // commits may be another than the one that held, as long as no other uses the tables meanwhile.
    void commitHeld();

    // The stored rows that queries and scans have read so far, answered or not: what their reads cost.
    std::uint64_t rowsRead() const { return rowsRead_; }

    // A value kept beside the tables, such as when the cloud was first opened.
    std::optional<std::string> note(std::string_view name);
    void setNote(std::string_view name, std::string_view value);

private:
    struct Statement;
    class Transaction;

    void prepareFile();
    Statement prepare(std::string_view sql);
    void execute(std::string_view sql);
    std::optional<Item> load(const TableSchema& schema, const Item& key);
    // A row known to be new has nothing of its own to remove first.
    void store(const TableSchema& schema, const Item& item, bool replaces = true);
    void remove(const TableSchema& schema, const Item& key);
    BatchWriteResult writeBatch(const BatchWrites& writes);
    // A write under the request's condition, in one transaction: the write's own expressions parsed ahead of the
    // condition, its key checked, and the condition held against the row as it stands, which `write` is handed.
    template <class Request, class ParseOwn, class Write>
    WriteResult writeUnderCondition(const Request& request, ParseOwn parseOwn, Write write);
    // A page of a query or a scan.
    template <class Request>
    PageResult page(const Request& request);

    // Prepared once and kept, since preparing costs more than running most of these; one in use is not handed out
    // again until it is done.
    struct Prepared {
        sqlite3_stmt* handle = nullptr;
        bool inUse = false;
    };

    // A table's schema as last read, with the stored text it was read from: a schema is read by every operation, and
    // only a text that differs (another process made the table anew) is parsed again.
    struct KnownSchema {
        std::string text;
        TableSchema schema;
    };

    // Rows as last parsed, by their stored text: pages of the same rows are read again and again (a tournament's
    // slots at each look), and only a text not seen before is parsed. Let go whole once it holds this much text.
    const Item& parsedRow(std::string_view text);
    struct TextHash {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    static constexpr size_t parsedRowsLimit = 4 << 20;
    std::unordered_map<std::string, Item, TextHash, std::equal_to<>> parsedRows_;
    size_t parsedRowsBytes_ = 0;

    sqlite3* db_ = nullptr;
    // How deep in transactions the operation under way is: the outermost begins and commits, the others are savepoints.
    int depth_ = 0;
    std::unique_ptr<Transaction> held_;
    int changesWhenHeld_ = 0;
    std::uint64_t rowsRead_ = 0;
    std::map<std::string, Prepared, std::less<>> prepared_;
    std::map<std::string, KnownSchema, std::less<>> schemas_;
};

}  // namespace puffmere
