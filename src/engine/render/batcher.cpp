#include "engine/render/batcher.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <span>
#include <utility>

namespace engine {
namespace {

using Index = DrawList::Index;

// A fan's triangles from its first corner, corner after corner: (0, 1, 2), (0, 2, 3) and so on. A polygon of n corners
// takes the first 3 (n - 2) of them, so that one table serves every polygon that has no more corners than it.
constexpr int mostFannedCorners = 1024;
const std::vector<Index>& fanPattern() {
    static const std::vector<Index> pattern = [] {
        std::vector<Index> made;
        for (int i = 2; i < mostFannedCorners; ++i) made.insert(made.end(), {0, Index(i - 1), Index(i)});
        // What a stamp reads past its end.
        made.resize(made.size() + 8);
        return made;
    }();
    return pattern;
}

// The pattern's indices moved on by `from`, eight at a time: up to seven more than its length are written, and as
// many read.
void stamp(Index* at, const Index* pattern, int length, Index from) {
    using Eight = Index __attribute__((vector_size(16)));
    const Eight by = from - Eight{};
    for (int j = 0; j < length; j += 8) {
        Eight some;
        std::memcpy(&some, pattern + j, sizeof some);
        some += by;
        std::memcpy(at + j, &some, sizeof some);
    }
}

}  // namespace

void Batcher::begin(Vec2 screenSize) {
    tileSize_ = screenSize / float(tilesAcross);
    calls_.clear();
    fans_.clear();
    runs_.clear();
    openFans_ = 0;
    isOpen_ = false;
    lastCall_ = {};
}

void Batcher::startFans(int firstVertex, int vertexCount, bool band) {
    fans_.push_back({firstVertex, std::uint16_t(vertexCount), 1, band});
}

void Batcher::openAnew(const Material& material, const Rect& bounds, int indexCount, int firstVertex, int vertexCount,
                       bool band) {
    // Nothing draws one polygon of more corners than one call can count.
    if (vertexCount >= DrawList::mostVerticesPerBatch) return;
    close();
    isOpen_ = true;
    openMaterial_ = material;
    openBounds_ = bounds;
    openFirst_ = firstVertex;
    openEnd_ = firstVertex + vertexCount;
    openIndices_ = indexCount;
    fans_.push_back({firstVertex, std::uint16_t(vertexCount), 1, band});
}

void Batcher::close() {
    if (isOpen_) place();
}

// A band's quads between its two rows, each as two triangles: quad i has the corners i and i + 1 of the first row and
// then i + 1 and i of the second.
const std::vector<Index>& Batcher::bandPattern(int row) {
    if (std::ssize(bandPatterns_) <= row) bandPatterns_.resize(size_t(row) + 1);
    std::vector<Index>& pattern = bandPatterns_[size_t(row)];
    if (pattern.empty()) {
        for (int i = 0; i + 1 < row; ++i) {
            pattern.insert(pattern.end(),
                           {Index(i), Index(i + 1), Index(i + 1 + row), Index(i), Index(i + 1 + row), Index(i + row)});
        }
        // What a stamp reads past its end.
        pattern.resize(pattern.size() + 8);
    }
    return pattern;
}

void Batcher::place() {
    const auto tileAt = [this](Vec2 point) {
        return glm::ivec2(glm::clamp(point / tileSize_, 0.f, float(tilesAcross - 1)));
    };
    const glm::ivec2 low = tileAt(openBounds_.min), high = tileAt(openBounds_.max);

    // Whole rows are read and written, through a mask of the columns that the polygons span.
    Row columns;
    for (int part = 0; part < std::ssize(columns); ++part) {
        Lanes column;
        for (int lane = 0; lane < lanes; ++lane) column[lane] = static_cast<std::int16_t>(part * lanes + lane);
        columns[part] = column >= static_cast<std::int16_t>(low.x) & column <= static_cast<std::int16_t>(high.x);
    }
    const auto count = static_cast<int>(calls_.size());
    // A tile's number stops at the largest that it holds, which then stands for that call and all those after it:
    // only the last call is sure to lie past them.
    constexpr int mostCalls = std::numeric_limits<std::int16_t>::max();
    // No tile holds a later call than the last, so the search ends at a row that holds it.
    const Lanes last = static_cast<std::int16_t>(std::min(count - 1, mostCalls)) - Lanes{};
    Lanes latest{};
    for (int row = low.y; row <= high.y; ++row) {
        for (int part = 0; part < std::ssize(columns); ++part) {
            const Lanes tiles = lastCall_[row][part] & columns[part];
            latest = tiles > latest ? tiles : latest;
        }
        if (__builtin_reduce_or(latest == last) != 0) break;
    }
    // The largest of the eight, halving the lanes to look at three times.
    static_assert(lanes == 8);
    const auto larger = [](Lanes a, Lanes b) { return a > b ? a : b; };
    latest = larger(latest, __builtin_shufflevector(latest, latest, 4, 5, 6, 7, 0, 1, 2, 3));
    latest = larger(latest, __builtin_shufflevector(latest, latest, 2, 3, 0, 1, 6, 7, 4, 5));
    latest = larger(latest, __builtin_shufflevector(latest, latest, 1, 0, 3, 2, 5, 4, 7, 6));
    const int chosen = latest[0];

    int call = chosen == mostCalls ? count - 1 : chosen;
    // A later call serves as well as the first that may be joined: nothing in between lies under the polygons.
    const auto joins = [&](const Call& candidate) {
        return candidate.material == openMaterial_ &&
               openEnd_ - candidate.firstVertex <= DrawList::mostVerticesPerBatch;
    };
    while (call < count && !joins(calls_[call])) ++call;
    if (call == count) calls_.push_back({openMaterial_, openFirst_});
    const auto number = static_cast<std::int16_t>(std::min(call, mostCalls));
    for (int row = low.y; row <= high.y; ++row) {
        for (int part = 0; part < std::ssize(columns); ++part) {
            Lanes& tiles = lastCall_[row][part];
            tiles = (tiles & ~columns[part]) | (number & columns[part]);
        }
    }

    Call& joined = calls_[size_t(call)];
    joined.indexCount += std::exchange(openIndices_, 0);
    const int run = static_cast<int>(runs_.size());
    runs_.push_back({openFans_, fans_.size()});
    (joined.lastRun < 0 ? joined.firstRun : runs_[size_t(joined.lastRun)].next) = run;
    joined.lastRun = run;
    openFans_ = fans_.size();
    isOpen_ = false;
}

void Batcher::writeTo(DrawList& list) {
    close();
    list.batches.clear();
    int total = 0;
    for (const Call& call : calls_) {
        list.batches.push_back({call.material, total, call.indexCount, call.firstVertex});
        total += call.indexCount;
    }
    // Call after call, so that what a pattern writes past a polygon's end the next polygon writes over; the last has
    // room for it.
    constexpr int overrun = 8;
    list.indices.resize(size_t(total + overrun));
    Index* at = list.indices.data();
    const std::vector<Index>& fan = fanPattern();
    for (const Call& call : calls_) {
        for (int run = call.firstRun; run >= 0; run = runs_[size_t(run)].next) {
            const Run& placed = runs_[size_t(run)];
            for (const Fans& fans : std::span(fans_).subspan(placed.firstFans, placed.endFans - placed.firstFans)) {
                const int count = fans.vertexCount, repeat = fans.repeat;
                // Counted from the call's first vertex, which lies at most a call's reach before any of its own.
                auto from = Index(fans.firstVertex - call.firstVertex);
                if (!fans.band && count > mostFannedCorners) {
                    for (int i = 0; i < repeat; ++i, from = Index(from + count)) {
                        for (int corner = 2; corner < count; ++corner, at += 3) {
                            at[0] = from;
                            at[1] = Index(from + corner - 1);
                            at[2] = Index(from + corner);
                        }
                    }
                    continue;
                }
                const std::vector<Index>& pattern = fans.band ? bandPattern(count / 2) : fan;
                const int length = fans.band ? (count / 2 - 1) * 6 : 3 * (count - 2);
                for (int i = 0; i < repeat; ++i, from = Index(from + count), at += length)
                    stamp(at, pattern.data(), length, from);
            }
        }
    }
    list.indices.resize(size_t(total));
}

}  // namespace engine
