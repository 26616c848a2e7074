#include "engine/render/painter.h"

#include <cstring>
#include <limits>
#include <optional>
#include <ranges>

#include "engine/render/graphic.h"

namespace engine {
namespace {

// Rounds halves up, as the library's rounding does for these numbers; but that is a call, and it cost an eighth of
// painting a busy frame.
std::uint8_t toByte(float channel) {
    const float scaled = std::clamp(channel, 0.f, 1.f) * 255;
    const int whole = static_cast<int>(scaled);
    return static_cast<std::uint8_t>(scaled - static_cast<float>(whole) >= 0.5f ? whole + 1 : whole);
}

// Below this, a corner's alpha makes no pixel change, however it blends.
constexpr float clear = 0.5f / 255;
// Cutting costs more than filling a small polygon does, so only large ones are cut where they are hidden.
constexpr float smallestHidden = 96 * 96;

// Two points' x and y, worked on at once.
using Pair = float __attribute__((vector_size(16)));

bool isLarge(const Rect& bounds) { return bounds.size().x * bounds.size().y >= smallestHidden; }

Vec2 positionOf(const DrawList::Vertex& vertex) { return vertex.position; }
Vec2 positionOf(Vec2 point) { return point; }

// Twice the area within the corners, from the last corner round to the first.
template <class Points>
double twiceAreaOf(const Points& corners, std::size_t count) {
    double twiceArea = 0;
    Vec2 previous = positionOf(corners[count - 1]);
    for (std::size_t i = 0; i < count; ++i) {
        const Vec2 position = positionOf(corners[i]);
        twiceArea += double(previous.x) * position.y - double(position.x) * previous.y;
        previous = position;
    }
    return twiceArea;
}

// What is kept of a drawn polygon holds its texels as the page has them, whichever size it is sampled from.
Painter::Drawn unmarked(Painter::Drawn drawn) {
    for (DrawList::Vertex& corner : drawn.corners) corner.texel.x = std::abs(corner.texel.x);
    return drawn;
}

}  // namespace

bool Painter::mayCut(const Rect& bounds) const {
    const auto overlaps = [&](const Rect& other) { return other.overlaps(bounds); };
    return std::ranges::any_of(setting_.holes, overlaps, &Hole::reach) ||
           (isLarge(bounds) && std::ranges::any_of(setting_.covers, overlaps));
}

void Painter::start(DrawList& list) {
    list_ = &list;
    used_ = 0;
    vertices_ = list.vertices.data();
    room_ = list.vertices.size();
    list.filledPixels = 0;
    counted_ = {};
    batcher_.begin(list.screenSize);
}

void Painter::finish(Counting counting) {
    batcher_.writeTo(*list_);
    if (counting == Counting::Now) filledPixels();
    list_->vertices.resize(used_);
    room_ = used_;
}

double Painter::filledPixels() {
    const DrawList::Vertex* const vertices = list_->vertices.data();
    double& filled = list_->filledPixels;
    batcher_.walk(counted_, [&](int first, int count, bool band) {
        const DrawList::Vertex* const out = vertices + first;
        if (!band) {
            filled += std::abs(twiceAreaOf(out, size_t(count))) / 2;
            return;
        }
        const int row = count / 2;
        for (int i = 0; i + 1 < row; ++i) {
            const std::array quad{out[i].position, out[i + 1].position, out[row + i + 1].position,
                                  out[row + i].position};
            filled += std::abs(twiceAreaOf(quad, quad.size())) / 2;
        }
    });
    return filled;
}

float Painter::pixelsPerUnit() const {
    return std::max(glm::length(setting_.localToScreen.xAxis), glm::length(setting_.localToScreen.yAxis));
}

// The list keeps the room that the busiest frame took, and grows by doubling, so that most polygons only move the mark
// of the vertices in use. It takes its whole room at once: a frame that needs a little more than the last would
// otherwise move every vertex into new memory, as each frame of a growing cascade does.
void Painter::makeRoom(std::size_t count) {
    std::vector<DrawList::Vertex>& vertices = list_->vertices;
    if (used_ + count > vertices.size()) {
        const std::size_t room = vertices.capacity();
        vertices.resize(used_ + count <= room ? room : std::max(used_ + count, 2 * room));
    }
    vertices_ = vertices.data();
    room_ = vertices.size();
}

// Most polygons lie wholly on the screen, within their clip and over nothing that hides them: their corners go
// straight into the list as they are placed, and only the others are copied to be cut.
void Painter::draw(TextureId texture, std::span<const Corner> polygon) {
    const std::size_t count = polygon.size();
    if (count < 3) return;
    // Copies, which stay in registers while the vertices are written.
    const Transform toScreen = setting_.localToScreen;
    const float opacity = setting_.opacity;
    const auto first = static_cast<int>(used_);
    DrawList::Vertex* const out = grow(count);
    bool seen = false;
    Vec2 low = toScreen.point(polygon[0].position), high = low;
    for (std::size_t i = 0; i < count; ++i) {
        const Corner& c = polygon[i];
        const Vec2 at = toScreen.point(c.position);
        low = glm::min(low, at);
        high = glm::max(high, at);
        const float alpha = c.colour.a * opacity;
        seen |= !(alpha < clear);
        out[i] = {at, c.texel, toByte(c.colour.r), toByte(c.colour.g), toByte(c.colour.b), toByte(alpha)};
    }
    const Rect bounds{low, high};
    const Rect& clip = setting_.clip;
    const bool shows = seen && bounds.overlaps(clip);
    if (!shows || bounds.intersection(clip) != bounds || mayCut(bounds)) {
        used_ = size_t(first);
        if (shows || recording_) cutAndEmit(texture, polygon, bounds);
        return;
    }
    add(texture, first, count, bounds);
}

void Painter::draw(Prepared& shape) {
    const std::size_t count = shape.corners.size();
    if (count < 3) return;
    const float opacity = setting_.opacity;
    if (shape.opacity != opacity) {
        shape.opacity = opacity;
        shape.seen = false;
        shape.bytes.clear();
        for (const Corner& c : shape.corners) {
            const float alpha = c.colour.a * opacity;
            shape.seen |= !(alpha < clear);
            shape.bytes.push_back({toByte(c.colour.r), toByte(c.colour.g), toByte(c.colour.b), toByte(alpha)});
        }
    }
    const Transform toScreen = setting_.localToScreen;
    const auto first = static_cast<int>(used_);
    DrawList::Vertex* const out = grow(count);
    Vec2 low = toScreen.point(shape.corners[0].position), high = low;
    for (std::size_t i = 0; i < count; ++i) {
        const Vec2 at = toScreen.point(shape.corners[i].position);
        low = glm::min(low, at);
        high = glm::max(high, at);
        const auto [r, g, b, a] = shape.bytes[i];
        out[i] = {at, shape.corners[i].texel, r, g, b, a};
    }
    const Rect bounds{low, high};
    const Rect& clip = setting_.clip;
    const bool shows = shape.seen && bounds.overlaps(clip);
    if (!shows || bounds.intersection(clip) != bounds || mayCut(bounds)) {
        used_ = size_t(first);
        if (shows || recording_) cutAndEmit(shape.texture, shape.corners, bounds);
        return;
    }
    add(shape.texture, first, count, bounds);
}

void Painter::drawBand(TextureId texture, std::span<const Corner> outer, std::span<const Corner> inner) {
    const std::size_t row = std::min(outer.size(), inner.size());
    if (row < 2) return;
    const Transform toScreen = setting_.localToScreen;
    const float opacity = setting_.opacity;
    const auto first = static_cast<int>(used_);
    DrawList::Vertex* const out = grow(2 * row);
    bool everySeen = true;
    Vec2 low = toScreen.point(outer[0].position), high = low;
    const auto put = [&](const Corner& c, DrawList::Vertex& vertex) {
        const Vec2 at = toScreen.point(c.position);
        low = glm::min(low, at);
        high = glm::max(high, at);
        const float alpha = c.colour.a * opacity;
        everySeen &= !(alpha < clear);
        vertex = {at, c.texel, toByte(c.colour.r), toByte(c.colour.g), toByte(c.colour.b), toByte(alpha)};
    };
    for (std::size_t i = 0; i < row; ++i) put(outer[i], out[i]);
    for (std::size_t i = 0; i < row; ++i) put(inner[i], out[row + i]);
    const Rect bounds{low, high};
    const Rect& clip = setting_.clip;
    // Where a quad may be clear, clipped or cut, each is drawn as itself.
    if (!everySeen || !bounds.overlaps(clip) || bounds.intersection(clip) != bounds || mayCut(bounds)) {
        used_ = size_t(first);
        for (std::size_t i = 0; i + 1 < row; ++i)
            draw(texture, std::array{outer[i], outer[i + 1], inner[i + 1], inner[i]});
        return;
    }
    addBand(texture, first, row, bounds);
}

void Painter::drawPlaced(std::span<const Placed> shapes) {
    // Copies, which stay in registers while the vertices are written.
    const float opacity = setting_.opacity;
    const Rect clip = setting_.clip;
    const bool additive = setting_.additive;
    const bool mayBeCut = !setting_.holes.empty() || !setting_.covers.empty();
    // Two corners at a time, each lane doing what placing one corner's x or y does.
    const auto twice = [](Vec2 v) { return Pair{v.x, v.y, v.x, v.y}; };
    const Transform& toScreen = setting_.localToScreen;
    const Pair clipSides{clip.min.x, clip.min.y, -clip.max.x, -clip.max.y};
    const Pair screenX = twice(toScreen.xAxis), screenY = twice(toScreen.yAxis),
               screenAt = twice(Vec2(toScreen.origin));
    for (const Placed& shape : shapes) {
        std::size_t count = std::min(shape.points.size(), shape.texels.size());
        if (shape.band) count -= count % 2;
        if (count < (shape.band ? 4u : 3u)) continue;
        const float alpha = shape.colour.a * opacity;
        if (alpha < clear) {
            if (recording_) drawCornersOf(shape, count);
            continue;
        }
        const Transform& place = shape.place;
        const Vec2* const points = shape.points.data();
        const Vec2* const texels = shape.texels.data();
        const auto first = static_cast<int>(used_);
        DrawList::Vertex* const out = grow(count);
        const std::uint8_t r = toByte(shape.colour.r), g = toByte(shape.colour.g), b = toByte(shape.colour.b);
        const std::uint8_t a = toByte(alpha);
        const Pair by = twice(shape.scale), placeX = twice(place.xAxis), placeY = twice(place.yAxis),
                   placeAt = twice(Vec2(place.origin));
        const auto onScreen = [&](Pair v) {
            v = v * by;
            const Pair placed = placeAt + (placeX * __builtin_shufflevector(v, v, 0, 0, 2, 2) +
                                           placeY * __builtin_shufflevector(v, v, 1, 1, 3, 3));
            return screenAt + (screenX * __builtin_shufflevector(placed, placed, 0, 0, 2, 2) +
                               screenY * __builtin_shufflevector(placed, placed, 1, 1, 3, 3));
        };
        constexpr float far = std::numeric_limits<float>::infinity();
        Pair low{far, far, far, far}, high = -low;
        const auto put = [&](std::size_t i, Pair at, int lane) {
            out[i] = {{at[lane], at[lane + 1]}, texels[i], r, g, b, a};
        };
        std::size_t i = 0;
        for (; i + 1 < count; i += 2) {
            Pair two;
            std::memcpy(&two, points + i, sizeof two);
            const Pair at = onScreen(two);
            low = at < low ? at : low;
            high = high < at ? at : high;
            put(i, at, 0);
            put(i + 1, at, 2);
        }
        if (i < count) {
            const Pair at = onScreen(twice(points[i]));
            low = at < low ? at : low;
            high = high < at ? at : high;
            put(i, at, 0);
        }
        const auto least = [](float x, float y) { return y < x ? y : x; };
        const auto most = [](float x, float y) { return x < y ? y : x; };
        const Rect bounds{{least(low[0], low[2]), least(low[1], low[3])},
                          {most(high[0], high[2]), most(high[1], high[3])}};
        // Most lie within the clip, which one comparison of all four sides tells; they overlap it unless they are
        // flat.
        const Pair sides{bounds.min.x, bounds.min.y, -bounds.max.x, -bounds.max.y};
        const bool within = __builtin_reduce_and(sides >= clipSides) != 0;
        if (within ? bounds.empty() : !bounds.overlaps(clip)) {
            used_ = size_t(first);
            continue;
        }
        if (!within || (mayBeCut && mayCut(bounds))) {
            cutPlaced(shape, count, first, bounds);
            continue;
        }
        if (shape.band) {
            addBand(shape.texture, first, count / 2, bounds);
        } else if (fingerprint_ == 0 && !drawn_) {
            // As `add` does, without a call for each.
            addSized({shape.texture, additive}, first, count, bounds);
        } else {
            addWatched(shape.texture, first, count, bounds);
        }
    }
}

// Clipped or cut, its corners are cut where they lie on the screen already, a band's quad by quad.
void Painter::cutPlaced(const Placed& shape, std::size_t count, int first, const Rect& bounds) {
    used_ = size_t(first);
    if (recording_) return drawCornersOf(shape, count);
    const TextureId texture = shape.texture;
    const DrawList::Vertex* const out = list_->vertices.data() + first;
    const Vec2* const texels = shape.texels.data();
    if (!shape.band) {
        onScreen_.clear();
        for (std::size_t i = 0; i < count; ++i) onScreen_.push_back({out[i].position, texels[i], shape.colour});
        return clipAndCut(texture, bounds, &shape.colour);
    }
    const std::uint8_t r = toByte(shape.colour.r), g = toByte(shape.colour.g), b = toByte(shape.colour.b);
    const std::uint8_t a = toByte(shape.colour.a * setting_.opacity);
    const Rect& clip = setting_.clip;
    placed_.clear();
    for (std::size_t i = 0; i < count; ++i) placed_.push_back({out[i].position, texels[i], shape.colour});
    const std::size_t row = count / 2;
    for (std::size_t i = 0; i + 1 < row; ++i) {
        const std::array<const Corner*, 4> corners{&placed_[i], &placed_[i + 1], &placed_[row + i + 1],
                                                   &placed_[row + i]};
        Vec2 least = corners[0]->position, most = least;
        for (const Corner* corner : corners) {
            least = glm::min(least, corner->position);
            most = glm::max(most, corner->position);
        }
        const Rect quadBounds{least, most};
        if (!quadBounds.overlaps(clip)) continue;
        if (quadBounds.intersection(clip) == quadBounds && !mayCut(quadBounds)) {
            const auto quadFirst = static_cast<int>(used_);
            DrawList::Vertex* const quad = grow(corners.size());
            for (std::size_t k = 0; k < corners.size(); ++k)
                quad[k] = {corners[k]->position, corners[k]->texel, r, g, b, a};
            add(texture, quadFirst, corners.size(), quadBounds);
        } else {
            onScreen_.clear();
            for (const Corner* corner : corners) onScreen_.push_back(*corner);
            clipAndCut(texture, quadBounds, &shape.colour);
        }
    }
}

void Painter::draw(TextureId texture, Quads& shape) {
    if (shape.quads.empty()) return;
    const Transform toScreen = setting_.localToScreen;
    // A pixel beyond the box around them all, which holds each quad's corners as they are placed one by one.
    const Rect around = toScreen.bounds(shape.reach);
    if (recording_ || mayCut({around.min - Vec2(1), around.max + Vec2(1)})) {
        shape.whole = false;
        for (const Quad& q : shape.quads) draw(texture, quad(q.area, q.texels, q.bottom, q.top));
        return;
    }
    const float opacity = setting_.opacity;
    const Rect& clip = setting_.clip;
    const auto samePlacing = [&] {
        const Transform& last = shape.placing;
        return last.xAxis == toScreen.xAxis && last.yAxis == toScreen.yAxis &&
               Vec2(last.origin) == Vec2(toScreen.origin);
    };
    if (!shape.changed && shape.whole && shape.opacity == opacity && shape.clip == clip && samePlacing()) {
        for (std::size_t i = 0; i < shape.vertices.size(); i += 4) {
            const DrawList::Vertex* const kept = shape.vertices.data() + i;
            const auto first = static_cast<int>(used_);
            std::memcpy(static_cast<void*>(grow(4)), kept, 4 * sizeof *kept);
            const Rect bounds{
                glm::min(glm::min(kept[0].position, kept[1].position), glm::min(kept[2].position, kept[3].position)),
                glm::max(glm::max(kept[0].position, kept[1].position), glm::max(kept[2].position, kept[3].position))};
            add(texture, first, 4, bounds);
        }
        return;
    }

    shape.changed = false;
    shape.placing = toScreen;
    shape.clip = clip;
    shape.opacity = opacity;
    shape.whole = true;
    // Room for every quad, each written where it is kept and copied into the list from there.
    shape.vertices.resize(4 * shape.quads.size());
    DrawList::Vertex* kept = shape.vertices.data();
    // Neighbouring quads mostly share their colours, and so their bytes.
    struct Shade {
        std::optional<Rgba> colour;
        std::array<std::uint8_t, 4> bytes{};
        bool seen = false;
    } bottom, top;
    const auto shade = [&](Shade& shade, const Rgba& colour) {
        if (shade.colour == colour) return;
        const float alpha = colour.a * opacity;
        shade = {colour, {toByte(colour.r), toByte(colour.g), toByte(colour.b), toByte(alpha)}, !(alpha < clear)};
    };
    for (const Quad& q : shape.quads) {
        shade(bottom, q.bottom);
        shade(top, q.top);
        if (!bottom.seen && !top.seen) continue;
        const std::array<Vec2, 4> at{toScreen.point(q.area.min), toScreen.point({q.area.max.x, q.area.min.y}),
                                     toScreen.point(q.area.max), toScreen.point({q.area.min.x, q.area.max.y})};
        const Rect bounds{glm::min(glm::min(at[0], at[1]), glm::min(at[2], at[3])),
                          glm::max(glm::max(at[0], at[1]), glm::max(at[2], at[3]))};
        if (!bounds.overlaps(clip)) continue;
        if (bounds.intersection(clip) != bounds) {
            shape.whole = false;
            draw(texture, quad(q.area, q.texels, q.bottom, q.top));
            continue;
        }
        const auto put = [&](DrawList::Vertex& vertex, Vec2 position, Vec2 texel, const Shade& shade) {
            const auto [r, g, b, a] = shade.bytes;
            vertex = {position, texel, r, g, b, a};
        };
        put(kept[0], at[0], q.texels.min, bottom);
        put(kept[1], at[1], {q.texels.max.x, q.texels.min.y}, bottom);
        put(kept[2], at[2], q.texels.max, top);
        put(kept[3], at[3], {q.texels.min.x, q.texels.max.y}, top);
        const auto first = static_cast<int>(used_);
        std::memcpy(static_cast<void*>(grow(4)), kept, 4 * sizeof *kept);
        kept += 4;
        add(texture, first, 4, bounds);
    }
    shape.vertices.resize(std::size_t(kept - shape.vertices.data()));
}

void Painter::drawCornersOf(const Placed& shape, std::size_t count) {
    thread_local Polygon corners;
    corners.clear();
    for (std::size_t i = 0; i < count; ++i)
        corners.push_back({shape.place.point(shape.points[i] * shape.scale), shape.texels[i], shape.colour});
    if (!shape.band) return draw(shape.texture, corners);
    const std::span all(corners);
    drawBand(shape.texture, all.first(count / 2), all.subspan(count / 2, count / 2));
}

// Painted without any opacity, every polygon takes the way of those that show nothing, where it is kept instead: the
// way that polygons which show go costs nothing more for it.
void Painter::record(const Graphic& graphic, std::vector<Shape>& shapes, const Transform& axes) {
    Painter recorder;
    DrawList scratch;
    recorder.start(scratch);
    recorder.setting_.localToScreen = {axes.xAxis, axes.yAxis};
    constexpr float far = 1e9f;
    recorder.setting_.clip = {Vec2(-far), Vec2(far)};
    recorder.setting_.opacity = 0;
    recorder.recording_ = &shapes;
    graphic.paint(recorder);
}

void Painter::cutAndEmit(TextureId texture, std::span<const Corner> polygon, const Rect& bounds) {
    if (recording_) {
        recording_->push_back({texture, Polygon(polygon.begin(), polygon.end())});
        return;
    }
    onScreen_.assign(polygon.begin(), polygon.end());
    for (Corner& corner : onScreen_) corner.position = setting_.localToScreen.point(corner.position);
    clipAndCut(texture, bounds);
}

void Painter::clipAndCut(TextureId texture, const Rect& bounds, const Rgba* colour) {
    if (bounds.intersection(setting_.clip) != bounds) keepWithin(onScreen_, setting_.clip, bounds);

    if (!mayCut(bounds)) return emit(texture, onScreen_, colour);
    const auto reaches = [&](const Hole& hole) { return hole.reach().overlaps(bounds); };
    // A corner that a cut makes between two of one colour has that colour exactly; only a hole's rim fades them.
    if (std::ranges::any_of(setting_.holes, [&](const Hole& hole) { return hole.fades() && reaches(hole); }))
        colour = nullptr;
    const bool large = isLarge(bounds);
    const auto under = [&](const Rect& cover) { return large && cover.overlaps(bounds); };
    pieces_.clear();
    pieces_.take(onScreen_);
    for (const Hole& hole : setting_.holes) {
        if (!reaches(hole)) continue;
        cut_.clear();
        for (Polygon& piece : pieces_.all()) hole.appendOutside(piece, cut_);
        pieces_.swap(cut_);
    }
    for (const Rect& cover : setting_.covers) {
        if (!under(cover)) continue;
        cut_.clear();
        for (Polygon& piece : pieces_.all()) appendOutside(cover, piece, cut_);
        pieces_.swap(cut_);
    }
    for (const Polygon& piece : pieces_.all()) emit(texture, piece, colour);
}

void Painter::addWatched(TextureId texture, int first, std::size_t count, const Rect& bounds) {
    if (!keep(texture, first, count)) return;
    if (drawn_) {
        const auto corners = list_->vertices.begin() + first;
        drawn_->push_back(unmarked({texture, {corners, corners + std::ptrdiff_t(count)}}));
    }
    addSized({texture, setting_.additive}, first, count, bounds);
}

void Painter::addBand(TextureId texture, int first, std::size_t row, const Rect& bounds) {
    if (texture >= 0) {
        DrawList::Vertex* const corners = vertices_ + first;
        mark(corners, 2 * row, spansManyTexels(corners[0], corners[1], corners[row]));
    }
    if (!keep(texture, first, 2 * row, true)) return;
    batcher_.addBand({texture, setting_.additive}, first, static_cast<int>(row), bounds);
    if (drawn_) {
        const DrawList::Vertex* const out = list_->vertices.data() + first;
        for (std::size_t i = 0; i + 1 < row; ++i)
            drawn_->push_back(unmarked({texture, {out[i], out[i + 1], out[row + i + 1], out[row + i]}}));
    }
}

bool Painter::keep(TextureId texture, int first, std::size_t count, bool band) {
    if (fingerprint_ == 0) return true;
    // Each word of what the polygon draws with, by the FNV-1a rule.
    const auto mix = [&](std::span<const std::uint32_t> words) {
        for (const std::uint32_t word : words) fingerprint_ = (fingerprint_ ^ word) * 1099511628211u;
    };
    const std::array<std::uint32_t, 4> material{static_cast<std::uint32_t>(texture), setting_.additive,
                                                static_cast<std::uint32_t>(count), band};
    mix(material);
    static_assert(sizeof(DrawList::Vertex) % sizeof(std::uint32_t) == 0);
    const std::span vertices = std::span(list_->vertices).subspan(size_t(first), count);
    mix({reinterpret_cast<const std::uint32_t*>(vertices.data()), vertices.size_bytes() / sizeof(std::uint32_t)});
    if (drawing_) return true;
    used_ = size_t(first);
    return false;
}

void Painter::emit(TextureId texture, const Polygon& polygon, const Rgba* colour) {
    const std::size_t count = polygon.size();
    if (count < 3) return;
    const auto first = static_cast<int>(used_);
    DrawList::Vertex* const out = grow(count);
    Rect bounds{polygon.front().position, polygon.front().position};
    if (colour) {
        const std::uint8_t r = toByte(colour->r), g = toByte(colour->g), b = toByte(colour->b);
        const std::uint8_t a = toByte(colour->a * setting_.opacity);
        for (std::size_t i = 0; i < count; ++i) {
            const Vec2 position = polygon[i].position;
            out[i] = {position, polygon[i].texel, r, g, b, a};
            bounds = {glm::min(bounds.min, position), glm::max(bounds.max, position)};
        }
        return add(texture, first, count, bounds);
    }
    for (std::size_t i = 0; i < count; ++i) {
        const auto& [position, texel, c] = polygon[i];
        out[i] = {position, texel, toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a * setting_.opacity)};
        bounds = {glm::min(bounds.min, position), glm::max(bounds.max, position)};
    }
    add(texture, first, count, bounds);
}

void Painter::addTriangles(const Material& material, int first, std::size_t count, const Rect& bounds) {
    // The polygon is the last written: its fan of triangles takes its place, each of them from the last on written
    // where no corner that is yet to be read lies.
    const std::size_t triangles = count - 2;
    grow(3 * triangles - count);
    DrawList::Vertex* const corners = vertices_ + first;
    const DrawList::Vertex origin = corners[0];
    for (std::size_t t = triangles; t-- > 0;) {
        DrawList::Vertex* const triangle = corners + 3 * t;
        const DrawList::Vertex b = corners[t + 1], c = corners[t + 2];
        triangle[0] = origin;
        triangle[1] = b;
        triangle[2] = c;
        mark(triangle, 3, spansManyTexels(origin, b, c));
    }
    for (std::size_t t = 0; t < triangles; ++t) batcher_.add(material, first + 3 * int(t), 3, bounds);
}

bool spansManyTexels(const DrawList::Vertex& origin, const DrawList::Vertex& across, const DrawList::Vertex& along) {
    const auto texelOf = [](const DrawList::Vertex& corner) { return Vec2(std::abs(corner.texel.x), corner.texel.y); };
    const Vec2 e1 = across.position - origin.position, e2 = along.position - origin.position;
    const Vec2 f1 = texelOf(across) - texelOf(origin), f2 = texelOf(along) - texelOf(origin);
    const float det = e1.x * e2.y - e1.y * e2.x;
    if (det == 0) return false;
    // The texels that one pixel to the right and one down move across, times the determinant. The larger span,
    // squared, is held against 7.2: where software OpenGL, whose mipmapping took the reduced level with a bias of
    // -0.9 and an approximate logarithm of that square, took it, so the pictures stay those that players know.
    const Vec2 perX = f1 * e2.y - f2 * e1.y, perY = f2 * e1.x - f1 * e2.x;
    constexpr float least = 7.2f;
    return std::max(glm::dot(perX, perX), glm::dot(perY, perY)) > least * det * det;
}

std::array<Corner, 4> quad(const Rect& area, const Rect& texels, const Rgba& bottom, const Rgba& top) {
    return {{{area.min, texels.min, bottom},
             {{area.max.x, area.min.y}, {texels.max.x, texels.min.y}, bottom},
             {area.max, texels.max, top},
             {{area.min.x, area.max.y}, {texels.min.x, texels.max.y}, top}}};
}

}  // namespace engine
