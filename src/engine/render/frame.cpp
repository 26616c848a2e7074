#include "engine/render/frame.h"

#include <ranges>

#include "engine/render/camera.h"
#include "engine/render/glyph_atlas.h"
#include "engine/render/graphic.h"
#include "engine/render/painter.h"
#include "engine/render/screen.h"
#include "engine/render/stage.h"

namespace engine {
namespace {

struct Item {
    const Graphic* graphic;
    const Staged* staged;
    // What it is drawn by: its order, then its depth from far to near, then its place in the tree.
    int order;
    float nearness;
};

// What a frame gathers, kept from frame to frame so that its lists keep their room.
struct Contents {
    std::vector<Staged> objects;
    std::vector<Item> items;  // back to front
    std::map<std::string, std::vector<Hole>> holes;
};

Hole holeOf(const Mask& mask, const Staged& staged) {
    const Transform toScreen = viewOf(mask).toScreen() * staged.world;
    std::vector<Vec2> outline = mask.outline();
    for (Vec2& point : outline) point = toScreen.point(point);
    return {outline, mask.softness * glm::length(toScreen.xAxis)};
}

void gather(Contents& contents) {
    contents.items.clear();
    for (auto& [group, holes] : contents.holes) holes.clear();
    for (const Staged& staged : contents.objects) {
        for (const auto& component : staged.object->components()) {
            if (!component->enabled()) continue;
            if (const Graphic* graphic = component->asGraphic()) {
                if (staged.opacity > 0 && graphic->tint.a > 0)
                    contents.items.push_back({graphic, &staged, staged.order + graphic->order, -staged.depth});
            } else if (const Mask* mask = component->asMask()) {
                contents.holes[mask->group].push_back(holeOf(*mask, staged));
            }
        }
    }
    // Mostly in order already, in runs that a merge sort takes as they are; the keys lie in the items themselves.
    std::ranges::stable_sort(contents.items, {}, [](const Item& item) { return std::pair{item.order, item.nearness}; });
}

bool draws(const Camera* camera, const Staged& staged) {
    if (!camera) return true;
    return staged.canvas ? staged.canvasCamera == camera : camera->sees(staged.layer);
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
        size_t first = 0, count = 0;
    };
    Taken take() {
        if (std::exchange(changed_, false)) {
            taken_ = {kept_.size(), current_.size()};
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

// One graphic as one camera draws it.
struct Stroke {
    const Graphic* graphic;
    Painter::Setting setting;
    Covers::Taken covers;  // those that lie over it
};

// The screen box that a stroke fills with opaque pixels, where it is an upright box.
Rect opaqueBox(const Stroke& stroke, float opacity) {
    const Painter::Setting& setting = stroke.setting;
    if (stroke.graphic->additive || opacity < 1 || !setting.holes.empty()) return {};
    const Transform& toScreen = setting.localToScreen;
    if (toScreen.xAxis.y != 0 || toScreen.yAxis.x != 0) return {};
    const Rect area = stroke.graphic->opaqueArea();
    return area.empty() ? Rect{} : toScreen.bounds(area).intersection(setting.clip);
}

// Everything that painting a frame uses, kept so that a frame after the first seldom allocates.
struct Frame {
    Contents contents;
    std::vector<Stroke> strokes;
    Covers covers;
    Painter painter;
    DrawList list;
};

void paint(Frame& frame, std::vector<GraphicFill>* fills) {
    DrawList& list = frame.list;
    Contents& contents = frame.contents;
    list.screenSize = Screen::size();
    std::vector<Camera*> cameras = Camera::all();
    if (cameras.empty()) cameras.push_back(nullptr);

    std::vector<Stroke>& strokes = frame.strokes;
    strokes.clear();
    for (const Camera* camera : cameras) {
        const Transform toScreen = viewThrough(camera).toScreen();
        for (const auto& [graphic, staged, order, nearness] : contents.items) {
            if (!draws(camera, *staged)) continue;
            Painter::Setting setting{toScreen * staged->world, toScreen,         Screen::rect(), {},
                                     staged->opacity,          graphic->additive};
            if (staged->clip) setting.clip = clipOnScreen(*staged->clip, toScreen);
            if (staged->masked) setting.holes = contents.holes[staged->masked->group];
            strokes.push_back({graphic, setting});
        }
    }
    Covers& covers = frame.covers;
    covers.clear();
    for (Stroke& stroke : std::views::reverse(strokes)) {
        if (stroke.graphic->cutWhereHidden()) stroke.covers = covers.take();
        covers.add(opaqueBox(stroke, stroke.setting.opacity));
    }

    Painter& painter = frame.painter;
    painter.start(list);
    if (fills) fills->clear();
    for (Stroke& stroke : strokes) {
        static const bool noCovers = getenv("NO_COVERS");
        if (!noCovers) stroke.setting.covers = covers.of(stroke.covers);
        painter.begin(stroke.setting);
        const double before = painter.filledPixels();
        stroke.graphic->paint(painter);
        if (fills && painter.filledPixels() > before)
            fills->push_back({stroke.graphic, painter.filledPixels() - before});
    }
    painter.finish();
}

}  // namespace

const DrawList& paintFrame(std::vector<GraphicFill>* fills) {
    static Frame frame;
    GlyphAtlas::instance().startFrame();
    stageObjects(frame.contents.objects);
    gather(frame.contents);
    paint(frame, fills);
    if (GlyphAtlas::instance().full()) {
        GlyphAtlas::instance().clear();
        paint(frame, fills);
    }
    return frame.list;
}

}  // namespace engine
