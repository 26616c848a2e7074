// The steps of the asset build. Each turns one source folder into the files of one output folder.
#pragma once

#include <map>

#include "pack/cache.h"

namespace pack {

// A path in the output folder, to the finished file (in the cache or among the sources) that belongs there.
using Products = std::map<fs::path, fs::path>;

Products packAtlases(const fs::path& artFolder, const Cache& cache);
Products renderSounds(const fs::path& soundFolder, const Cache& cache);
Products mergeTexts(const fs::path& localesFolder, const Cache& cache);

// Runs the steps whose sources changed since the last time; `state` is where that is remembered.
void buildAssets(const fs::path& sources, const fs::path& output, const fs::path& state, const Cache& cache);

}  // namespace pack
