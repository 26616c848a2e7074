// How the embedded tables keep a row: its key in columns that compare as the service compares keys, its attributes as
// stored text, parsed once for the pages that read it again, and its entries in the secondary indexes.
#include "platform/embedded_tables.h"

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "platform/attribute_json.h"
#include "platform/decimal_numbers.h"
#include "platform/embedded_tables_sql.h"

namespace puffmere {

std::string embedded_sql::keyBlob(const AttributeValue& value) {
    switch (value.type()) {
        case AttributeValue::Type::String: return "S" + value.text();
        case AttributeValue::Type::Number: return "N" + decimal::sortKey(value.text());
        default: return "B" + value.text();
    }
}

namespace {

using embedded_sql::keyBlob;
using nlohmann::json;

std::string rangeBlob(const TableSchema& schema, const Item& item) {
    return schema.range ? keyBlob(item.at(schema.range->name)) : std::string();
}

// A row holds what the service could hold. One that was changed behind the store's back keeps every attribute that
// can still be read, so that its next write saves them, and each one that cannot is left out with a line in the log.
Item parseStored(std::string_view form) {
    // Most rows hold only plain texts and numbers, which a veteran's session start reads by the thousand.
    if (std::optional<Item> plain = plainItemFromJsonText(form)) return std::move(*plain);
    const json stored = json::parse(form);
    if (auto item = itemFromJson(stored)) return std::move(*item);
    if (!stored.is_object()) throw std::runtime_error("a stored row cannot be read");
    Item item;
    for (const auto& [name, value] : stored.items()) {
        std::string why;
        if (auto attribute = valueFromJson(value, &why))
            item.emplace(name, std::move(*attribute));
        else
            engine::logWarning("a stored row's {} cannot be held ({}) and is left out of it", name, why);
    }
    return item;
}

}  // namespace

const Item& EmbeddedTables::parsedRow(std::string_view text) {
    if (const auto known = parsedRows_.find(text); known != parsedRows_.end()) return known->second;
    Item item = parseStored(text);
    if (parsedRowsBytes_ + text.size() > parsedRowsLimit) {
        parsedRows_.clear();
        parsedRowsBytes_ = 0;
    }
    parsedRowsBytes_ += text.size();
    return parsedRows_.emplace(std::string(text), std::move(item)).first->second;
}

std::optional<Item> EmbeddedTables::load(const TableSchema& schema, const Item& key) {
    Statement statement = prepare("SELECT item FROM items WHERE tbl = ? AND hash = ? AND range = ?");
    statement.text(schema.name).bind(keyBlob(key.at(schema.hash.name))).bind(rangeBlob(schema, key));
    if (!statement.step()) return std::nullopt;
    return parsedRow(statement.columnText(0));
}

void EmbeddedTables::remove(const TableSchema& schema, const Item& key) {
    const std::string hash = keyBlob(key.at(schema.hash.name)), range = rangeBlob(schema, key);
    prepare("DELETE FROM items WHERE tbl = ? AND hash = ? AND range = ?")
        .text(schema.name)
        .bind(hash)
        .bind(range)
        .step();
    prepare("DELETE FROM index_items WHERE tbl = ? AND thash = ? AND trange = ?")
        .text(schema.name)
        .bind(hash)
        .bind(range)
        .step();
}

void EmbeddedTables::store(const TableSchema& schema, const Item& item, bool replaces) {
    if (replaces) remove(schema, item);
    const std::string hash = keyBlob(item.at(schema.hash.name)), range = rangeBlob(schema, item);
    prepare("INSERT INTO items(tbl, hash, range, item) VALUES(?, ?, ?, ?)")
        .text(schema.name)
        .bind(hash)
        .bind(range)
        .text(toJsonText(item))
        .step();
    for (const IndexSchema& index : schema.indexes) {
        // An index holds only the rows that have its keys.
        const auto indexHash = item.find(index.hash.name);
        if (indexHash == item.end()) continue;
        std::string indexRange;
        if (index.range) {
            const auto found = item.find(index.range->name);
            if (found == item.end()) continue;
            indexRange = keyBlob(found->second);
        }
        prepare("INSERT INTO index_items(tbl, idx, hash, range, thash, trange) VALUES(?, ?, ?, ?, ?, ?)")
            .text(schema.name)
            .text(index.name)
            .bind(keyBlob(indexHash->second))
            .bind(indexRange)
            .bind(hash)
            .bind(range)
            .step();
    }
}

}  // namespace puffmere
