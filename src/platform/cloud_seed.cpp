#include "platform/cloud_seed.h"

#include <fmt/chrono.h>

#include <charconv>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/paths.h"
#include "engine/engine.h"
#include "engine/storage/safe_file.h"
#include "platform/attribute_json.h"
#include "platform/embedded_cloud.h"

namespace puffmere {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr std::string_view openedNote = "opened";

std::string formatMoment(std::int64_t seconds, bool dateOnly) {
    const std::tm moment = engine::utcCalendar(seconds);
    return dateOnly ? fmt::format("{:%Y-%m-%d}", moment) : fmt::format("{:%Y-%m-%d %H:%M:%S}", moment);
}

// "opening", "opening+3d", "date:opening-12h"; nothing for anything else.
std::optional<std::string> fill(std::string_view placeholder, std::int64_t opening) {
    if (placeholder == "version") return PUFFMERE_VERSION;
    const bool dateOnly = placeholder.starts_with("date:");
    if (dateOnly) placeholder.remove_prefix(5);
    if (!placeholder.starts_with("opening")) return std::nullopt;
    placeholder.remove_prefix(7);
    std::int64_t offset = 0;
    if (!placeholder.empty()) {
        if (placeholder.size() < 3 || (placeholder[0] != '+' && placeholder[0] != '-')) return std::nullopt;
        const char unit = placeholder.back();
        const std::string_view amount = placeholder.substr(1, placeholder.size() - 2);
        std::int64_t count = 0;
        const auto [end, error] = std::from_chars(amount.data(), amount.data() + amount.size(), count);
        if (error != std::errc() || end != amount.data() + amount.size()) return std::nullopt;
        const std::int64_t unitSeconds = unit == 'd' ? 86400 : unit == 'h' ? 3600 : unit == 'm' ? 60 : 0;
        if (unitSeconds == 0) return std::nullopt;
        offset = (placeholder[0] == '-' ? -count : count) * unitSeconds;
    }
    return formatMoment(opening + offset, dateOnly);
}

void fillTexts(json& value, std::int64_t opening) {
    if (value.is_string()) {
        value = fillSeedText(value.get<std::string>(), opening);
    } else if (value.is_structured()) {
        for (auto& element : value) fillTexts(element, opening);
    }
}

// A shipped file becomes an object as a second name of the file where the file system allows one, which costs no
// copy; the object store replaces an object by renaming a new file over it, so the shipped file is never written.
// Elsewhere (another file system, a file the player does not own) it is copied, and the copy synced before its folder
// is. A link is followed to its file first, so that the object is never a link that could lead somewhere else from the
// bucket's folder.
void placeObject(const fs::path& file, const fs::path& target) {
    const fs::path shipped = fs::canonical(file);
    std::error_code error;
    fs::remove(target, error);
    fs::create_hard_link(shipped, target, error);
    if (!error) return;
    fs::copy_file(shipped, target, fs::copy_options::overwrite_existing);
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
    if (!engine::syncFile(target))
        throw std::runtime_error("the cloud's seed object " + target.string() +
                                 " cannot be kept: " + std::strerror(errno));
}

// Deep enough for any content; a folder linked into itself ends here rather than at the longest path.
constexpr int deepestSeedFolder = 16;

KeyAttribute keyFromSeed(const json& key) {
    const std::string type = key.at("type").get<std::string>();
    return {key.at("name").get<std::string>(), type == "N"   ? AttributeValue::Type::Number
                                               : type == "B" ? AttributeValue::Type::Binary
                                                             : AttributeValue::Type::String};
}

std::optional<std::string> readShipped(const fs::path& file) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    if (stream.bad()) return std::nullopt;
    return text;
}

}  // namespace

std::string fillSeedText(std::string_view text, std::int64_t opening) {
    std::string result;
    for (size_t at = 0; at < text.size();) {
        const size_t open = text.find("{{", at);
        const size_t close = open == std::string_view::npos ? open : text.find("}}", open);
        if (close == std::string_view::npos) {
            result += text.substr(at);
            break;
        }
        result += text.substr(at, open - at);
        const std::string_view placeholder = text.substr(open + 2, close - open - 2);
        result += fill(placeholder, opening).value_or(std::string(text.substr(open, close + 2 - open)));
        at = close + 2;
    }
    return result;
}

TableSchema schemaFromSeed(const json& table) {
    TableSchema schema{table.at("name").get<std::string>(), keyFromSeed(table.at("hash"))};
    if (table.contains("range")) schema.range = keyFromSeed(table["range"]);
    for (const json& index : table.value("indexes", json::array())) {
        IndexSchema entry{index.at("name").get<std::string>(), keyFromSeed(index.at("hash"))};
        if (index.contains("range")) entry.range = keyFromSeed(index["range"]);
        schema.indexes.push_back(std::move(entry));
    }
    return schema;
}

std::vector<SeedObject> seedObjects(const json& seed, const fs::path& dataFolder) {
    std::vector<SeedObject> objects;
    for (const json& entry : seed.value("objects", json::array())) {
        const fs::path from = dataFolder / entry.at("from").get<std::string>();
        std::error_code error;
        // Keys are the files' names below the folder as it lists them, whatever links the content is laid out with.
        for (fs::recursive_directory_iterator file(from, fs::directory_options::follow_directory_symlink, error), end;
             !error && file != end; file.increment(error)) {
            if (file.depth() >= deepestSeedFolder) file.disable_recursion_pending();
            if (!file->is_regular_file()) continue;
            objects.push_back({entry.at("bucket").get<std::string>(),
                               file->path().lexically_relative(from).generic_string(), file->path()});
        }
    }
    std::ranges::sort(objects, {}, &SeedObject::key);
    return objects;
}

fs::path shippedSeed() { return engine::shippedContentFolder() / "data/live_operations.json"; }

void seedCloud(EmbeddedTables& tables, const fs::path& cloudFolder) { seedCloud(tables, cloudFolder, shippedSeed()); }

void seedCloud(EmbeddedTables& tables, const fs::path& cloudFolder, const fs::path& seedFile) {
    seedCloud(tables, cloudFolder, seedFile, engine::Time::unixSeconds());
}

void seedCloud(EmbeddedTables& tables, const fs::path& cloudFolder, const fs::path& seedFile, std::int64_t opening) {
    if (tables.note(openedNote)) return;
    // Read as it stands, since it may be read on a thread of its own, away from the game's writes.
    const auto text = readShipped(seedFile);
    if (!text) {
        engine::logWarning("the cloud starts empty: {} cannot be read", seedFile.string());
        return;
    }
    const json seed = json::parse(*text);
    // All of it or nothing, so that a cloud killed while it was seeded is seeded again at the next opening.
    tables.transact([&] {
        // Another process may have seeded it while this one waited for the write lock.
        if (tables.note(openedNote)) return;
        for (const json& table : seed.value("tables", json::array())) {
            const auto created = tables.createTable(schemaFromSeed(table));
            if (created.error && created.error.fault != CloudFault::TableExists)
                throw std::runtime_error("the cloud's table cannot be made: " + created.error.message);
        }
        // Every folder from the cloud's down to each that the seed makes or fills, synced once all are placed.
        std::set<fs::path> placed;
        const auto makeFolder = [&](const fs::path& folder) {
            fs::create_directories(folder);
            for (fs::path at = folder; placed.insert(at).second && at != cloudFolder && at.has_relative_path();)
                at = at.parent_path();
        };
        for (const json& bucket : seed.value("buckets", json::array())) {
            if (const auto folder = bucketPath(cloudFolder, bucket.get<std::string>()))
                makeFolder(*folder);
            else
                engine::logWarning("the cloud's seed leaves out the bucket {}: it cannot be one", bucket.dump());
        }
        std::set<fs::path> folders;
        for (const SeedObject& object : seedObjects(seed, seedFile.parent_path())) {
            // Placed as an upload would be, or not at all.
            const auto target = objectPath(cloudFolder, object.bucket, object.key);
            if (!target) {
                engine::logWarning("the cloud's seed leaves out {} of {}: it has no place in the bucket", object.key,
                                   object.bucket);
                continue;
            }
            if (folders.insert(target->parent_path()).second) makeFolder(target->parent_path());
            placeObject(object.file, *target);
        }
        // The note below says that the cloud is seeded, and no later opening places these again: they are on the disk
        // before it is. Synced one after another once all are made, the disk commits them together.
        for (const fs::path& folder : placed) engine::syncFolder(folder);
        const json rowsByTable = seed.value("rows", json::object());
        for (const auto& [table, rows] : rowsByTable.items()) {
            const auto schema = tables.schema(table);
            if (!schema) throw std::runtime_error("the cloud's seed has rows for a table it lacks: " + table);
            for (json row : rows) {
                fillTexts(row, opening);
                auto item = itemFromJson(row);
                if (!item) throw std::runtime_error("the cloud's seed has a row that is not one: " + row.dump());
                // A second process that opened the cloud at the same time has put it already.
                const auto put =
                    tables.putItem({table, *item, "attribute_not_exists(#key)", {{"#key", schema->hash.name}}});
                if (put.error && put.error.fault != CloudFault::ConditionFailed)
                    throw std::runtime_error("the cloud's seed row cannot be put: " + put.error.message);
            }
        }
        tables.setNote(openedNote, std::to_string(opening));
    });
}

}  // namespace puffmere
