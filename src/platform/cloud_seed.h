// What a new embedded cloud starts with: the tables, buckets and live-operations rows of the file that ships with
// the game (data/live_operations.json), with their time windows counted from this first opening.
//
//     {"tables": [{"name": "pf_leveldata", "hash": {"name": "Unique_Id", "type": "S"},
//                  "range": {"name": "LevelNo", "type": "N"}, "indexes": []}],
//      "buckets": ["pflevels"],
//      "objects": [{"bucket": "pf-runtime-episodes", "from": "Episodes"}],
//      "rows": {"pf_episodeupdate": [{"AppVersion": {"S": "{{version}}"}, "StartDate": {"S": "{{opening+7d}}"}}]}}
//
// Each entry of "objects" puts every file below a folder beside the seed file into the bucket, keyed by its path below
// that folder. In a text, "{{version}}" is the game's version, "{{opening}}" the moment of the first opening as
// "yyyy-MM-dd HH:mm:ss" (UTC), "{{opening+3d}}" or "{{opening-12h}}" a moment counted from it, and "{{date:...}}" the
// same moment as "yyyy-MM-dd".
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/embedded_tables.h"

namespace puffmere {

// Once per cloud folder; a second opening finds it done. Rows that an operator has changed since stay as they are.
void seedCloud(EmbeddedTables& tables, const std::filesystem::path& cloudFolder);
// Seeds from another file, for tests.
void seedCloud(EmbeddedTables& tables, const std::filesystem::path& cloudFolder, const std::filesystem::path& seed);
// The same with the moment of the opening (Unix seconds) given, so that it touches nothing but the tables and the
// folders: it may run on a thread of its own.
void seedCloud(EmbeddedTables& tables, const std::filesystem::path& cloudFolder, const std::filesystem::path& seed,
               std::int64_t openingSeconds);
// The file that ships with the game.
std::filesystem::path shippedSeed();

// The placeholders of one text, filled in.
std::string fillSeedText(std::string_view text, std::int64_t openingSeconds);

TableSchema schemaFromSeed(const nlohmann::json& table);

// The files that the seed puts into buckets, by key.
struct SeedObject {
    std::string bucket;
    std::string key;
    std::filesystem::path file;
};
std::vector<SeedObject> seedObjects(const nlohmann::json& seed, const std::filesystem::path& dataFolder);

}  // namespace puffmere
