/*
 * Runs the steps of the build side by side, skipping those with nothing to do. A step compares the
 * fingerprint of its source folder with the one in its record; if they differ or an output file is
 * gone, it makes its products, removes those it no longer makes, installs the rest and saves a new
 * record. The steps share only the cache.
 */
#include "pack/steps.h"

#include <algorithm>

#include "pack/text.h"

namespace pack {
namespace {

// The products are the source files themselves, under the same relative paths.
Products copyFiles(const fs::path& folder, const Cache&) {
    Products products;
    for (const fs::path& file : filesUnder(folder)) products[file.lexically_relative(folder)] = file;
    return products;
}

struct Step {
    const char* source;
    const char* output;
    Products (*make)(const fs::path&, const Cache&);
};

// The source name also names the record file, so no two rows may share one.
constexpr Step steps[] = {
    {"art", "atlases", packAtlases},       {"sound", "sound", renderSounds}, {"locales", "Locales", mergeTexts},
    {"templates", "templates", copyFiles}, {"clips", "clips", copyFiles},    {"data", "data", copyFiles},
};

// Changes when a source or this program does, and costs no reading.
std::string fingerprintOf(const fs::path& folder) {
    std::vector<fs::path> files = filesUnder(folder);
    // On Linux this is the running program, so a rebuilt tool repeats every step.
    files.emplace_back("/proc/self/exe");
    std::string listing;
    for (const fs::path& file : files) {
        listing += fmt::format("{} {} {}\n", file.string(), fs::file_size(file),
                               fs::last_write_time(file).time_since_epoch().count());
    }
    return hashOf(listing);
}

// What a step last did: the fingerprint of its sources, then the files it wrote, one to a line.
struct Record {
    static Record load(const fs::path& file) {
        if (!fs::exists(file)) return {};
        // Trimming matters for a step that wrote no files: its record ends in a newline, which
        // would otherwise be read as one file with an empty name.
        const auto lines = split(trimmed(readFile(file)), "\n");
        return {lines.front(), {lines.begin() + 1, lines.end()}};
    }

    void save(const fs::path& file) const {
        writeFile(file, fmt::format("{}\n{}", fingerprint, fmt::join(files, "\n")));
    }

    std::string fingerprint;
    std::vector<std::string> files;
};

void install(const fs::path& product, const fs::path& target) {
    const std::string bytes = readFile(product);
    // A file with the same bytes is not rewritten, so its modification time stays.
    if (!fs::exists(target) || readFile(target) != bytes) writeFile(target, bytes);
}

void runStep(const Step& step, const fs::path& source, const fs::path& output, const fs::path& recordFile,
             const Cache& cache) {
    const Record last = Record::load(recordFile);
    // Taken before the work starts, so a source edited during the step differs from the record
    // next time.
    Record now{fingerprintOf(source), {}};
    const auto present = [&](const std::string& file) { return fs::exists(output / file); };
    if (now.fingerprint == last.fingerprint && std::ranges::all_of(last.files, present)) return;

    const Products products = step.make(source, cache);
    // Only what this step wrote is removed: other tools may add to the same folder.
    for (const std::string& file : last.files) {
        if (!products.contains(file)) fs::remove(output / file);
    }
    for (const auto& [file, product] : products) {
        install(product, output / file);
        now.files.push_back(file);
    }
    // Saved last: if anything above throws, the old record remains and the step runs again.
    now.save(recordFile);
}

}  // namespace

void buildAssets(const fs::path& sources, const fs::path& output, const fs::path& state, const Cache& cache) {
    inParallel(std::size(steps), [&](size_t i) {
        const Step& step = steps[i];
        runStep(step, sources / step.source, output / step.output, state / step.source, cache);
    });
}

}  // namespace pack
