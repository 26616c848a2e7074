#include "engine/render/frame.h"

#include <numeric>
#include <ranges>

#include "engine/render/camera.h"
#include "engine/render/glyph_atlas.h"
#include "engine/render/graphic.h"
#include "engine/render/painter.h"
#include "engine/render/screen.h"
#include "engine/render/stage.h"

namespace engine {
namespace {

using Placed = StagedTree::Placed;

// What painting asks of a graphic and its object for every camera, read once in tree order while both lie in memory
// as the sort's keys found them, rather than again in drawing order and for each camera.
struct Seen {
    std::uint32_t canvas;  // among the tree's, 0 for none
    std::int16_t layer;
    bool additive;
    bool shows;
};

// What a graphic is drawn by: its order, then its depth from far to near, then its place in the tree.
using DrawingKey = std::pair<int, float>;

// What a frame gathers, kept from frame to frame so that its lists keep their room.
struct Contents {
    StagedTree tree;
    std::vector<DrawingKey> keys;        // of the tree's graphics, by their place among them
    std::vector<Seen> seen;              // likewise
    std::vector<std::uint32_t> drawing;  // the tree's graphics in drawing order, as the frame before left them
    std::map<std::string, std::vector<Hole>> holes;
};

Hole holeOf(const Mask& mask, const Placed& staged) {
    const Transform toScreen = viewOf(mask).toScreen() * staged.world;
    std::vector<Vec2> outline = mask.outline();
    for (Vec2& point : outline) point = toScreen.point(point);
    return {outline, mask.softness * glm::length(toScreen.xAxis)};
}

// The graphics by their keys, and those of the same keys in tree order. The order that the frame before left is
// mostly that of this one, so each graphic is moved back only past those that it now comes before; where too many
// move, as when the tree has been taken again, they are sorted anew.
void sortForDrawing(std::vector<std::uint32_t>& drawing, const std::vector<DrawingKey>& keys, bool anew) {
    const auto before = [&](std::uint32_t a, std::uint32_t b) {
        return keys[a] < keys[b] || (!(keys[b] < keys[a]) && a < b);
    };
    if (anew || drawing.size() != keys.size()) {
        drawing.resize(keys.size());
        std::iota(drawing.begin(), drawing.end(), 0);
        std::ranges::sort(drawing, before);
        return;
    }
    const size_t mostMoves = 4 * drawing.size();
    size_t moves = 0;
    for (size_t i = 1; i < drawing.size(); ++i) {
        const std::uint32_t one = drawing[i];
        size_t at = i;
        for (; at > 0 && before(one, drawing[at - 1]); --at) drawing[at] = drawing[at - 1];
        drawing[at] = one;
        if ((moves += i - at) > mostMoves) {
            std::ranges::sort(drawing, before);
            return;
        }
    }
}

void gather(Contents& contents, bool retaken) {
    const std::vector<Placed>& objects = contents.tree.objects();
    for (auto& [group, holes] : contents.holes) holes.clear();
    for (const auto& [mask, object] : contents.tree.masks())
        contents.holes[mask->group].push_back(holeOf(*mask, objects[object]));

    const auto& graphics = contents.tree.graphics();
    std::vector<DrawingKey>& keys = contents.keys;
    std::vector<Seen>& seen = contents.seen;
    keys.resize(graphics.size());
    seen.resize(graphics.size());
    for (size_t i = 0; i < graphics.size(); ++i) {
        const Graphic& graphic = *graphics[i].part;
        const Placed& staged = objects[graphics[i].object];
        keys[i] = {staged.order + graphic.order, -staged.depth};
        seen[i] = {staged.canvas, std::int16_t(staged.layer), graphic.additive,
                   staged.opacity > 0 && graphic.tint.a > 0};
    }
    sortForDrawing(contents.drawing, keys, retaken);
}

bool draws(const Camera* camera, const StagedTree& tree, const Seen& seen) {
    if (!camera) return true;
    return seen.canvas ? tree.canvasCamera(seen.canvas) == camera : camera->sees(seen.layer);
}

// The boxes that opaque graphics fill, gathered from the front. Boxes side by side of the same height or width join
// into one, so that a board of cells hides the backdrop as a few boxes rather than as each of its cells. A stroke is
// cut by the boxes gathered before its turn, which are those drawn over it; strokes in a row share them until another
// box comes.
class Covers {
public:
    void add(Rect box) {
        constexpr float smallestArea = 4096;
        if (box.empty() || box.size().x * box.size().y < smallestArea) return;
        for (auto other = current_.begin(); other != current_.end();) {
            if (const std::optional<Rect> joined = join(box, *other)) {
                box = *joined;
                current_.erase(other);
                other = current_.begin();
            } else {
                ++other;
            }
        }
        current_.push_back(box);
        changed_ = true;
    }
    void clear() {
        current_.clear();
        kept_.clear();
        taken_ = {};
        changed_ = false;
    }
    // Where the boxes gathered so far are kept, valid until painting begins.
    struct Taken {
        std::uint32_t first = 0, count = 0;
    };
    Taken take() {
        if (std::exchange(changed_, false)) {
            taken_ = {std::uint32_t(kept_.size()), std::uint32_t(current_.size())};
            kept_.insert(kept_.end(), current_.begin(), current_.end());
        }
        return taken_;
    }
    std::span<const Rect> of(const Taken& taken) const { return std::span(kept_).subspan(taken.first, taken.count); }

private:
    // Two boxes that meet along a whole side, or one within the other, as the one box that they fill together.
    static std::optional<Rect> join(const Rect& a, const Rect& b) {
        constexpr float slack = 1e-3f;
        const auto same = [&](float x, float y) { return std::abs(x - y) <= slack; };
        const auto meet = [&](int axis) {
            return a.min[axis] <= b.max[axis] + slack && b.min[axis] <= a.max[axis] + slack;
        };
        // Most boxes lie apart, which neither joining nor holding the other can be.
        if (!meet(0) || !meet(1)) return std::nullopt;
        if (a.intersection(b) == b) return a;
        if (a.intersection(b) == a) return b;
        for (int axis = 0; axis < 2; ++axis) {
            const int across = 1 - axis;
            if (!same(a.min[across], b.min[across]) || !same(a.max[across], b.max[across]) || !meet(axis)) continue;
            Rect joined;
            joined.min[axis] = std::min(a.min[axis], b.min[axis]);
            joined.max[axis] = std::max(a.max[axis], b.max[axis]);
            joined.min[across] = std::max(a.min[across], b.min[across]);
            joined.max[across] = std::min(a.max[across], b.max[across]);
            return joined;
        }
        return std::nullopt;
    }

    std::vector<Rect> current_;
    std::vector<Rect> kept_;
    Taken taken_;
    bool changed_ = false;
};

// One graphic as one camera draws it: what painting it needs, in one record that each pass over the frame's strokes
// reads in order. What many share (a camera's placing, a clip, the holes of a group) lies once in `Shared`.
struct Stroke {
    const Graphic* graphic;
    Transform localToScreen;
    float opacity;
    Covers::Taken covers;  // those that lie over it
    // By their places among the shared.
    std::uint32_t clip;
    std::uint32_t holes;
    std::uint32_t soft;  // its soft shapes, where it has any
    std::uint16_t view;
    bool additive : 1;
    bool still : 1;
    bool cutWhereHidden : 1;
    static constexpr std::uint32_t notSoft = ~std::uint32_t{0};
    bool isSoft() const { return soft != notSoft; }
};

// What strokes share, each once a frame.
struct Shared {
    std::vector<Transform> views;              // each camera's from the world to the screen
    std::vector<Rect> clips;                   // the first is the screen
    std::vector<std::span<const Hole>> holes;  // the first is none
    std::vector<const Masked*> holesOf;        // by whom each is masked
    std::vector<Graphic::SoftShapes> softs;

    void clear() {
        views.clear();
        clips.assign(1, Screen::rect());
        holes.assign(1, {});
        holesOf.assign(1, nullptr);
        softs.clear();
    }
    Painter::Setting settingOf(const Stroke& stroke) const {
        return {stroke.localToScreen, views[stroke.view], clips[stroke.clip],
                holes[stroke.holes],  stroke.opacity,     stroke.additive};
    }
    const Graphic::SoftShapes& softOf(const Stroke& stroke) const { return softs[stroke.soft]; }
};

// The screen box that a stroke fills with opaque pixels, where it is an upright box.
Rect opaqueBox(const Stroke& stroke, const Shared& shared) {
    if (stroke.additive || stroke.opacity < 1 || stroke.holes != 0) return {};
    const Transform& toScreen = stroke.localToScreen;
    if (toScreen.xAxis.y != 0 || toScreen.yAxis.x != 0) return {};
    const Rect area = stroke.graphic->opaqueArea();
    return area.empty() ? Rect{} : toScreen.bounds(area).intersection(shared.clips[stroke.clip]);
}

// While a frame is measured stroke by stroke, where each is written down.
std::vector<DrawnStroke>* measured = nullptr;

// Draws through the frame's own painter, which alone keeps what it draws while a frame is measured, and writes down
// what it drew as one stroke.
template <class Draw>
void noted(Painter& painter, const Stroke& stroke, Draw draw) {
    std::vector<Painter::Drawn>* const kept = painter.keptDrawn();
    if (!measured || !kept) return draw();
    DrawnStroke& drawn =
        measured->emplace_back(DrawnStroke{stroke.graphic, stroke.additive, stroke.isSoft(), stroke.still, {}});
    painter.keepDrawn(&drawn.polygons);
    draw();
    painter.keepDrawn(kept);
}

void paintStroke(Painter& painter, const Stroke& stroke, const Painter::Setting& setting,
                 std::vector<GraphicFill>* fills) {
    painter.begin(setting);
    const double before = fills ? painter.filledPixels() : 0;
    noted(painter, stroke, [&] { stroke.graphic->paint(painter); });
    if (fills && painter.filledPixels() > before) fills->push_back({stroke.graphic, painter.filledPixels() - before});
}

// What painting has found of each run of still graphics, by the run's place among them.
struct StillRun {
    std::uint64_t seen = 0;        // the fingerprint of its last painting
    std::uint64_t drawn = 0;       // that of the picture as it was last drawn
    std::uint64_t notWorthIt = 0;  // that of contents which fill less when drawn directly than their picture would
    double filledDirectly = 0;     // at its last painting without its picture
    bool steady = false;           // whether it stayed the same at its last painting
    std::vector<Rect> boxes;       // those that cover its picture
};

// What painting still graphics uses, kept from frame to frame.
struct Stills {
    std::vector<StillRun> runs;
    Painter painter;
    DrawList probe;                     // where a run is painted to see whether it has changed
    std::vector<std::uint8_t> covered;  // bytes rather than bits, which rows fill and search many at a time
    std::vector<Rect> boxes;
    std::vector<std::pair<int, int>> open, row;
    std::vector<size_t> growing, nowGrowing;
};

// The boxes that cover what a picture holds, on a grid of tiles of a few pixels, as few as rows allow.
const std::vector<Rect>& coveredBoxes(const DrawList& picture, Stills& scratch, float tile) {
    const glm::ivec2 tiles = glm::ceil(picture.screenSize / tile);
    std::vector<Rect>& boxes = scratch.boxes;
    boxes.clear();
    if (tiles.x <= 0 || tiles.y <= 0) return boxes;
    std::vector<std::uint8_t>& covered = scratch.covered;
    covered.assign(size_t(tiles.x) * size_t(tiles.y), 0);
    const auto tileAt = [&](Vec2 point) { return glm::clamp(glm::ivec2(point / tile), glm::ivec2(0), tiles - 1); };
    for (const DrawList::Batch& batch : picture.batches) {
        const DrawList::Vertex* const vertices = picture.vertices.data() + batch.firstVertex;
        const DrawList::Index* const indices = picture.indices.data() + batch.firstIndex;
        for (int i = 0; i + 2 < batch.indexCount; i += 3) {
            const auto at = [&](int corner) { return vertices[indices[i + corner]].position; };
            const glm::ivec2 low = tileAt(glm::min(at(0), glm::min(at(1), at(2))));
            const glm::ivec2 high = tileAt(glm::max(at(0), glm::max(at(1), at(2))));
            for (int y = low.y; y <= high.y; ++y)
                std::fill_n(covered.begin() + y * tiles.x + low.x, high.x - low.x + 1, std::uint8_t{1});
        }
    }
    // Runs of covered tiles along each row, and the box that each grows: a run that the next row repeats.
    auto [open, row, growing, nowGrowing] = std::tie(scratch.open, scratch.row, scratch.growing, scratch.nowGrowing);
    open.clear();
    growing.clear();
    for (int y = 0; y <= tiles.y; ++y) {
        row.clear();
        nowGrowing.clear();
        const auto rowStart = covered.begin() + std::ptrdiff_t(y < tiles.y ? y : 0) * tiles.x;
        for (auto at = rowStart, end = rowStart + (y < tiles.y ? tiles.x : 0); at != end;) {
            at = std::find(at, end, std::uint8_t{1});
            if (at == end) break;
            const auto from = at;
            at = std::find(at, end, std::uint8_t{0});
            row.emplace_back(int(from - rowStart), int(at - rowStart));
        }
        for (const auto& run : row) {
            const auto same = std::ranges::find(open, run);
            if (same != open.end()) {
                const size_t box = growing[size_t(same - open.begin())];
                boxes[box].max.y += tile;
                nowGrowing.push_back(box);
            } else {
                boxes.push_back(
                    {Vec2(float(run.first), float(y)) * tile, Vec2(float(run.second), float(y + 1)) * tile});
                nowGrowing.push_back(boxes.size() - 1);
            }
        }
        std::swap(open, row);
        std::swap(growing, nowGrowing);
    }
    for (Rect& box : boxes) box = box.intersection({Vec2(0), picture.screenSize});
    return boxes;
}

// A run of still graphics: drawn as they are while they change, and from their picture once they stay the same.
void paintStill(int index, std::span<const Stroke> run, const Shared& shared, std::span<const Rect> over,
                Stills& stills, Painter& painter, DrawList& list, std::vector<GraphicFill>* fills) {
    if (std::ssize(stills.runs) <= index) stills.runs.resize(size_t(index) + 1);
    if (std::ssize(list.stills) <= index) list.stills.resize(size_t(index) + 1);
    StillRun& known = stills.runs[size_t(index)];
    DrawList::Still& still = list.stills[size_t(index)];
    const auto paintRun = [&](Painter& into, std::vector<GraphicFill>* filled) {
        for (const Stroke& stroke : run) paintStroke(into, stroke, shared.settingOf(stroke), filled);
    };

    const auto paintDirectly = [&] {
        const double before = painter.filledPixels();
        painter.startFingerprint();
        paintRun(painter, fills);
        const std::uint64_t seen = painter.takeFingerprint();
        known.filledDirectly = painter.filledPixels() - before;
        known.steady = std::exchange(known.seen, seen) == seen && seen != known.notWorthIt;
    };
    if (!known.steady) return paintDirectly();
    // Most frames find the run as it was, which its fingerprint alone tells, without batching it or finding its
    // boxes again.
    Painter& own = stills.painter;
    stills.probe.screenSize = list.screenSize;
    own.start(stills.probe);
    own.startFingerprint(Painter::Fingerprinting::Only);
    paintRun(own, nullptr);
    const std::uint64_t contents = own.takeFingerprint();
    // One that changed since the last frame, as a board's cells do all through a cascade, is drawn as it is until
    // it stays the same again, rather than into a picture that the next frame may need anew.
    if (contents != known.seen) return paintDirectly();
    if (!still.picture || contents != still.contents) {
        if (!still.picture) still.picture = std::make_unique<DrawList>();
        DrawList& picture = *still.picture;
        picture.screenSize = list.screenSize;
        own.start(picture);
        paintRun(own, nullptr);
        own.finish();
        still.contents = contents;
        constexpr float tile = 8;
        known.boxes = coveredBoxes(picture, stills, tile);
    }
    const DrawList& picture = *still.picture;
    known.steady = std::exchange(known.seen, still.contents) == still.contents;

    const std::vector<Rect>& boxes = known.boxes;
    // Small graphics apart from one another can fill less than the boxes around them; those stay as they are.
    const double boxesArea = std::accumulate(boxes.begin(), boxes.end(), 0.0, [](double sum, const Rect& box) {
        return sum + double(box.size().x) * box.size().y;
    });
    if (boxesArea >= known.filledDirectly) {
        known.notWorthIt = still.contents;
        known.steady = false;
    }
    const double before = fills ? painter.filledPixels() : 0;
    if (std::exchange(known.drawn, still.contents) != still.contents) list.filledPixels += picture.filledPixels;
    painter.begin({.clip = Screen::rect(), .covers = over});
    noted(painter, run.front(), [&] {
        for (const Rect& box : boxes) painter.draw(stillTexture(index), quad(box, box, Rgba{}, Rgba{}));
    });
    if (fills) fills->push_back({run.front().graphic, painter.filledPixels() - before});
}

// What painting soft graphics uses, kept from frame to frame.
struct Softs {
    Painter painter;
    std::vector<GraphicFill> fills;
};

// Whether soft shapes lie over one another enough to fill fewer pixels from a picture at a share of the resolution
// than drawn directly, as far as the box around them tells: a shape alone never does, since the picture must cover
// it. The tiles that they touch decide, once they are drawn into the picture.
bool mayPayAtHalfResolution(const Graphic::SoftShapes& shapes, Vec2 screenSize) {
    constexpr float scale = DrawList::softScale;
    const Rect box = shapes.bounds.intersection({Vec2(0), screenSize});
    if (shapes.count < 2 || box.empty()) return false;
    return shapes.pixels * (1 - scale * scale) > (1 + scale * scale) * box.size().x * box.size().y;
}

// A run of soft graphics, drawn into a picture at a share of the screen's resolution and laid over the tiles that
// they touch, where that fills fewer pixels than drawing them directly: where they lie over one another.
void paintSoft(int index, std::span<const Stroke> run, const Shared& shared, std::span<const Rect> over, Softs& softs,
               Stills& scratch, Painter& painter, DrawList& list, std::vector<GraphicFill>* fills) {
    if (std::ssize(list.softs) <= index) list.softs.resize(size_t(index) + 1);
    DrawList::Soft& soft = list.softs[size_t(index)];
    if (!soft.picture) soft.picture = std::make_unique<DrawList>();
    DrawList& picture = *soft.picture;
    constexpr float scale = DrawList::softScale;
    picture.screenSize = list.screenSize * scale;
    const Transform shrink{{scale, 0}, {0, scale}, {}};
    Painter& own = softs.painter;
    own.start(picture);
    softs.fills.clear();
    for (const Stroke& stroke : run) {
        Painter::Setting setting = shared.settingOf(stroke);
        setting.localToScreen = shrink * setting.localToScreen;
        setting.worldToScreen = shrink * setting.worldToScreen;
        // A pixel wider, so that filtering at the clip's edge reads what lies within it; laying the picture cuts
        // it exactly.
        setting.clip = {glm::floor(setting.clip.min * scale) - 1.f, glm::ceil(setting.clip.max * scale) + 1.f};
        paintStroke(own, stroke, setting, fills ? &softs.fills : nullptr);
    }
    own.finish();
    // On tiles of 16 screen pixels: soft effects are large, and fewer tiles are fewer to mark.
    constexpr float tile = 16;
    std::vector<Rect>& boxes = soft.boxes;
    boxes = coveredBoxes(picture, scratch, tile * scale);
    double area = 0;
    for (Rect& box : boxes) {
        box = Rect{box.min / scale, box.max / scale}.intersection({Vec2(0), list.screenSize});
        area += double(box.size().x) * box.size().y;
    }
    // Clearing the tiles in the picture, drawing into it and laying it over them, against drawing them directly.
    const double cleared = area * scale * scale;
    if (picture.filledPixels + cleared + area >= picture.filledPixels / (scale * scale)) {
        boxes.clear();
        for (const Stroke& stroke : run) paintStroke(painter, stroke, shared.settingOf(stroke), fills);
        return;
    }
    if (fills) fills->insert(fills->end(), softs.fills.begin(), softs.fills.end());
    list.filledPixels += picture.filledPixels + cleared;
    const double before = fills ? painter.filledPixels() : 0;
    painter.begin({.clip = shared.clips[run.front().clip], .covers = over});
    for (const Rect& box : boxes) painter.draw(softTexture(index), quad(box, box, Rgba{}, Rgba{}));
    if (fills) fills->push_back({run.front().graphic, painter.filledPixels() - before + cleared});
}

// Everything that painting a frame uses, kept so that a frame after the first seldom allocates.
struct Frame {
    Contents contents;
    Shared shared;
    std::vector<Stroke> strokes;
    Covers covers;
    Painter painter;
    Stills stills;
    Softs softs;
    DrawList list;
};

void paint(Frame& frame, std::vector<GraphicFill>* fills) {
    DrawList& list = frame.list;
    Contents& contents = frame.contents;
    list.screenSize = Screen::size();
    std::vector<Camera*> cameras = Camera::all();
    if (cameras.empty()) cameras.push_back(nullptr);

    Shared& shared = frame.shared;
    shared.clear();
    std::vector<Stroke>& strokes = frame.strokes;
    strokes.clear();
    for (const Camera* camera : cameras) {
        const Transform toScreen = viewThrough(camera).toScreen();
        const auto view = std::uint16_t(shared.views.size());
        shared.views.push_back(toScreen);
        // The graphics of an object, and those of the objects under one clipper, share their clip on the screen.
        std::optional<Rect> lastClip;
        const StagedTree& tree = contents.tree;
        const auto& graphics = tree.graphics();
        for (const std::uint32_t index : contents.drawing) {
            const Seen& seen = contents.seen[index];
            if (!seen.shows || !draws(camera, tree, seen)) continue;
            const auto& [graphic, object, cutWhereHidden] = graphics[index];
            const Placed* const staged = &tree.objects()[object];
            std::uint32_t clip = 0;
            if (const Rect* const worldClip = tree.clip(*staged)) {
                if (lastClip != *worldClip) {
                    lastClip = *worldClip;
                    shared.clips.push_back(clipOnScreen(*worldClip, toScreen));
                }
                clip = std::uint32_t(shared.clips.size() - 1);
            }
            std::uint32_t holes = 0;
            if (const Masked* const masked = tree.masked(*staged)) {
                const auto known = std::ranges::find(shared.holesOf, masked);
                holes = std::uint32_t(known - shared.holesOf.begin());
                if (known == shared.holesOf.end()) {
                    shared.holesOf.push_back(masked);
                    shared.holes.push_back(contents.holes[masked->group]);
                }
                if (shared.holes[holes].empty()) holes = 0;
            }
            const Transform localToScreen = toScreen * staged->world;
            std::uint32_t soft = Stroke::notSoft;
            if (!staged->still && holes == 0) {
                const Graphic::SoftShapes shapes = graphic->softShapes(localToScreen, toScreen, staged->opacity);
                if (shapes.count > 0) {
                    soft = std::uint32_t(shared.softs.size());
                    shared.softs.push_back(shapes);
                }
            }
            strokes.push_back({graphic,
                               localToScreen,
                               staged->opacity,
                               {},
                               clip,
                               holes,
                               soft,
                               view,
                               seen.additive,
                               staged->still,
                               cutWhereHidden});
        }
    }
    Covers& covers = frame.covers;
    covers.clear();
    for (Stroke& stroke : std::views::reverse(strokes)) {
        if (stroke.cutWhereHidden || stroke.still || stroke.isSoft()) stroke.covers = covers.take();
        covers.add(opaqueBox(stroke, shared));
    }

    Painter& painter = frame.painter;
    painter.start(list);
    if (fills) fills->clear();
    if (measured) measured->clear();
    int stills = 0, softs = 0;
    for (size_t first = 0; first < strokes.size();) {
        size_t end = first + 1;
        if (strokes[first].still) {
            while (end < strokes.size() && strokes[end].still) ++end;
            // The last of the run is the one that lies under all that lies over the run.
            const std::span<const Stroke> run = std::span(strokes).subspan(first, end - first);
            paintStill(stills++, run, shared, covers.of(run.back().covers), frame.stills, painter, list, fills);
        } else if (strokes[first].isSoft()) {
            // Of one way of blending, since the screen's channels saturate between adding and laying over where the
            // picture's do not, and of one clip, which cuts the picture as it is laid.
            const Stroke& opening = strokes[first];
            const auto joins = [&](const Stroke& next) {
                return next.isSoft() && next.additive == opening.additive &&
                       shared.clips[next.clip] == shared.clips[opening.clip];
            };
            Graphic::SoftShapes shapes = shared.softOf(opening);
            for (; end < strokes.size() && joins(strokes[end]); ++end) {
                const Graphic::SoftShapes& more = shared.softOf(strokes[end]);
                shapes = {shapes.count + more.count,
                          shapes.pixels + more.pixels,
                          {glm::min(shapes.bounds.min, more.bounds.min), glm::max(shapes.bounds.max, more.bounds.max)}};
            }
            const std::span<const Stroke> run = std::span(strokes).subspan(first, end - first);
            if (!measured && mayPayAtHalfResolution(shapes, list.screenSize)) {
                paintSoft(softs++, run, shared, covers.of(run.back().covers), frame.softs, frame.stills, painter, list,
                          fills);
            } else {
                for (const Stroke& stroke : run) paintStroke(painter, stroke, shared.settingOf(stroke), fills);
            }
        } else {
            const Stroke& stroke = strokes[first];
            Painter::Setting setting = shared.settingOf(stroke);
            setting.covers = covers.of(stroke.covers);
            paintStroke(painter, stroke, setting, fills);
        }
        first = end;
    }
    painter.finish(Painter::Counting::WhenAsked);
    // What later frames drew from is not drawn from in this one.
    for (DrawList::Soft& soft : std::span(list.softs).subspan(size_t(softs))) soft.boxes.clear();
}

Frame& theFrame() {
    static Frame frame;
    return frame;
}

}  // namespace

std::size_t drawCallsOf(const DrawList& list) {
    std::size_t calls = list.batches.size();
    for (const DrawList::Soft& soft : list.softs) {
        // The clearing of its tiles is one more.
        if (!soft.boxes.empty()) calls += soft.picture->batches.size() + 1;
    }
    return calls;
}

const DrawList& paintFrame(std::vector<GraphicFill>* fills) {
    Frame& frame = theFrame();
    GlyphAtlas::instance().startFrame();
    gather(frame.contents, frame.contents.tree.stage());
    paint(frame, fills);
    if (GlyphAtlas::instance().full()) {
        GlyphAtlas::instance().clear();
        paint(frame, fills);
    }
    return frame.list;
}

const DrawList& paintStrokes(std::vector<DrawnStroke>& strokes) {
    Painter& painter = theFrame().painter;
    std::vector<Painter::Drawn> unmeasured;
    measured = &strokes;
    painter.keepDrawn(&unmeasured);
    const DrawList& list = paintFrame();
    painter.keepDrawn(nullptr);
    measured = nullptr;
    return list;
}

double filledPixelsOfFrame() { return theFrame().painter.filledPixels(); }

}  // namespace engine
