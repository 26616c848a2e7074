// The embedded tables' schemas: a table made with its keys and secondary indexes, each schema kept as text beside the
// rows and read again only when another process has made the table anew.
#include "platform/embedded_tables.h"

#include <nlohmann/json.hpp>

#include "platform/embedded_tables_sql.h"

namespace puffmere {
namespace {

using nlohmann::json;
using Type = AttributeValue::Type;
using embedded_sql::guardedRun;
using table_checks::refuse;

// Takes the letters that toJson writes through typeName; any other text gives nothing, and the
// caller chooses what that means.
std::optional<Type> keyType(std::string_view name) {
    if (name == "S") return Type::String;
    if (name == "N") return Type::Number;
    if (name == "B") return Type::Binary;
    return std::nullopt;
}

json toJson(const KeyAttribute& key) { return {{"name", key.name}, {"type", std::string(typeName(key.type))}}; }

KeyAttribute keyFromJson(const json& key) {
    return {key.at("name").get<std::string>(), keyType(key.at("type").get<std::string>()).value_or(Type::String)};
}

// The written form has to stay in step with schemaFromJson, which reads it back from the schemas
// table. A range key is written only where there is one, and its absence is what tells the reader
// so.
json schemaToJson(const TableSchema& schema) {
    json indexes = json::array();
    for (const IndexSchema& index : schema.indexes) {
        json entry{{"name", index.name}, {"hash", toJson(index.hash)}};
        if (index.range) entry["range"] = toJson(*index.range);
        indexes.push_back(std::move(entry));
    }
    json result{{"name", schema.name}, {"hash", toJson(schema.hash)}, {"indexes", std::move(indexes)}};
    if (schema.range) result["range"] = toJson(*schema.range);
    return result;
}

TableSchema schemaFromJson(const json& text) {
    TableSchema schema{text.at("name").get<std::string>(), keyFromJson(text.at("hash"))};
    if (text.contains("range")) schema.range = keyFromJson(text["range"]);
    // The list of indexes must be present even when it is empty, as at() throws without it;
    // schemaToJson writes an empty array for a table with none.
    for (const json& entry : text.at("indexes")) {
        IndexSchema index{entry.at("name").get<std::string>(), keyFromJson(entry.at("hash"))};
        if (entry.contains("range")) index.range = keyFromJson(entry["range"]);
        schema.indexes.push_back(std::move(index));
    }
    return schema;
}

}  // namespace

CreateTableResult EmbeddedTables::createTable(const TableSchema& schema) {
    return guardedRun<CreateTableResult>([&] {
        if (schema.name.size() < 3) refuse("TableName must be at least 3 characters long");
        // The look for an existing table and the insert share one write transaction, so two
        // processes cannot both find the name free.
        Transaction transaction(*this, true);
        Statement existing = prepare("SELECT 1 FROM schemas WHERE name = ?");
        if (existing.text(schema.name).step()) refuse("Table already exists: " + schema.name, CloudFault::TableExists);
        prepare("INSERT INTO schemas(name, schema) VALUES(?, ?)")
            .text(schema.name)
            .text(schemaToJson(schema).dump())
            .step();
        transaction.commit();
        return CreateTableResult{};
    });
}

// The stored text is read on every call, but it is parsed only when it differs from the text kept
// with the known schema. That comparison is how a table made anew by another process is noticed.
std::optional<TableSchema> EmbeddedTables::schema(std::string_view table) {
    Statement statement = prepare("SELECT schema FROM schemas WHERE name = ?");
    if (!statement.text(table).step()) return std::nullopt;
    std::string text = statement.column(0);
    auto known = schemas_.find(table);
    if (known == schemas_.end() || known->second.text != text) {
        // Parsed before the map is touched, so a text that cannot be read throws and leaves the
        // known entry as it was.
        TableSchema parsed = schemaFromJson(json::parse(text));
        known = schemas_.insert_or_assign(std::string(table), KnownSchema{std::move(text), std::move(parsed)}).first;
    }
    // The caller gets a copy, which a later replacement of the known entry does not change.
    return known->second.schema;
}

std::vector<std::string> EmbeddedTables::tableNames() {
    std::vector<std::string> names;
    for (Statement statement = prepare("SELECT name FROM schemas ORDER BY name"); statement.step();)
        names.push_back(statement.column(0));
    return names;
}

}  // namespace puffmere
