#include "engine/render/stage.h"

#include "engine/render/camera.h"
#include "engine/render/graphic.h"
#include "engine/render/screen.h"

namespace engine {
namespace {

void stageChildren(const Object& parent, const Inherited& above, std::vector<Staged>& staged,
                   std::vector<StagedPart>* parts) {
    for (const auto& child : parent.childList()) {
        if (!child->activeSelf()) continue;
        Inherited own = above;
        own.world = above.world * child->localTransform();
        own.opacity *= child->opacity;
        if (child->layer != Placement::parentsLayer) own.layer = child->layer;
        if (!above.canvas) own.depth = own.world.origin.z;
        if (child->holdsGrouping()) {
            for (const auto& component : child->components()) {
                const Grouping* grouping = component->asGrouping();
                if (grouping && grouping->enabled()) grouping->passDown(own);
            }
        }
        if (parts) {
            for (const auto& component : child->components()) {
                if (!component->enabled()) continue;
                if (const Graphic* graphic = component->asGraphic()) {
                    parts->push_back({graphic, nullptr, staged.size()});
                } else if (const Mask* mask = component->asMask()) {
                    parts->push_back({nullptr, mask, staged.size()});
                }
            }
        }
        staged.push_back({own, child.get()});
        stageChildren(*child, own, staged, parts);
    }
}

}  // namespace

std::vector<Staged> stageObjects() {
    // About as many as last time, so that staging seldom grows its list.
    static size_t lastCount = 0;
    std::vector<Staged> staged;
    staged.reserve(lastCount);
    stageObjects(staged);
    lastCount = staged.size();
    return staged;
}

void stageObjects(std::vector<Staged>& staged) {
    staged.clear();
    stageChildren(Object::root(), {}, staged, nullptr);
}

void stageObjects(std::vector<Staged>& staged, std::vector<StagedPart>& parts) {
    staged.clear();
    parts.clear();
    stageChildren(Object::root(), {}, staged, &parts);
}

std::vector<CanvasObject> canvasObjectsFrontToBack(bool (*keep)(const Object&)) {
    std::vector<Staged> staged = stageObjects();
    std::erase_if(staged, [&](const Staged& one) { return !one.canvas || (keep && !keep(*one.object)); });
    const std::vector<Camera*> cameras = Camera::all();
    std::ranges::stable_sort(staged, {}, [&](const Staged& one) {
        return std::tuple{std::ranges::find(cameras, one.canvasCamera), one.order, -one.depth};
    });

    std::vector<CanvasObject> objects;
    for (auto one = staged.rbegin(); one != staged.rend(); ++one) {
        const Transform toScreen = viewThrough(one->canvasCamera).toScreen();
        const Rect clip = one->clip ? clipOnScreen(*one->clip, toScreen) : Screen::rect();
        objects.push_back({one->object, toScreen * one->world, clip, one->opacity});
    }
    return objects;
}

Rect clipOnScreen(const Rect& worldClip, const Transform& toScreen) {
    return worldClip.empty() ? Rect{} : toScreen.bounds(worldClip).intersection(Screen::rect());
}

Rect screenClip(Target target) {
    Rect clip = Screen::rect();
    for (Object* at = &*target; at; at = at->parent()) {
        const auto* clipper = at->tryGet<Clipper>();
        if (clipper && clipper->enabled()) clip = clip.intersection(screenRect(*at));
    }
    return clip;
}

}  // namespace engine
