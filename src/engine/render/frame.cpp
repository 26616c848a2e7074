#include "engine/render/frame.h"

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
};

struct Contents {
    std::vector<Item> items;  // back to front
    std::map<std::string, std::vector<Hole>> holes;
};

Hole holeOf(const Mask& mask, const Staged& staged) {
    const Transform toScreen = viewOf(mask).toScreen() * staged.world;
    std::vector<Vec2> outline = mask.outline();
    for (Vec2& point : outline) point = toScreen.point(point);
    return {outline, mask.softness * glm::length(toScreen.xAxis)};
}

Contents gather(const std::vector<Staged>& objects) {
    Contents contents;
    for (const Staged& staged : objects) {
        for (const auto& component : staged.object->components()) {
            if (!component->enabled()) continue;
            if (const Graphic* graphic = component->asGraphic()) {
                if (staged.opacity > 0 && graphic->tint.a > 0) contents.items.push_back({graphic, &staged});
            } else if (const Mask* mask = component->asMask()) {
                contents.holes[mask->group].push_back(holeOf(*mask, staged));
            }
        }
    }
    std::ranges::stable_sort(contents.items, {}, [](const Item& item) {
        return std::pair{item.staged->order + item.graphic->order, -item.staged->depth};
    });
    return contents;
}

bool draws(const Camera* camera, const Staged& staged) {
    if (!camera) return true;
    return staged.canvas ? staged.canvasCamera == camera : camera->sees(staged.layer);
}

void paintThrough(const Camera* camera, Contents& contents, Painter& painter) {
    const Transform toScreen = viewThrough(camera).toScreen();
    for (const auto& [graphic, staged] : contents.items) {
        if (!draws(camera, *staged)) continue;
        Painter::Setting setting{toScreen * staged->world, toScreen,         Screen::rect(), {},
                                 staged->opacity,          graphic->additive};
        if (staged->clip) setting.clip = clipOnScreen(*staged->clip, toScreen);
        if (staged->masked) setting.holes = contents.holes[staged->masked->group];
        painter.begin(setting);
        graphic->paint(painter);
    }
}

void paint(Contents& contents, DrawList& list) {
    list.screenSize = Screen::size();
    list.vertices.clear();
    list.filledPixels = 0;
    Painter painter(list);
    const std::vector<Camera*> cameras = Camera::all();
    if (cameras.empty()) paintThrough(nullptr, contents, painter);
    for (const Camera* camera : cameras) paintThrough(camera, contents, painter);
    painter.finish();
}

}  // namespace

const DrawList& paintFrame() {
    static DrawList list;
    const std::vector<Staged> objects = stageObjects();
    Contents contents = gather(objects);
    paint(contents, list);
    if (GlyphAtlas::instance().full()) {
        GlyphAtlas::instance().clear();
        paint(contents, list);
    }
    return list;
}

}  // namespace engine
