/*
 * Works out each active object's place, opacity, clip, canvas and mask from those above it, in two
 * ways. stageObjects walks the whole tree afresh, and canvasObjectsFrontToBack builds on that.
 * StagedTree keeps flat lists instead: stage sets the last list aside, takeChildren and take build
 * the new one while copying unchanged subtrees, and place then runs once through entries and parts
 * side by side. Both ways have to place an object alike, so a change to placeOne also belongs in
 * the shortcut inside place.
 */
#include "engine/render/stage.h"

#include "engine/render/camera.h"
#include "engine/render/graphic.h"
#include "engine/render/screen.h"

namespace engine {
namespace {

// What an object takes over from those above it, with its own place and its own groupings.
void placeOne(const Object& object, const Inherited& above, Inherited& own) {
    own = above;
    own.world = above.world * object.localTransform();
    own.opacity *= object.opacity;
    if (object.layer != Placement::parentsLayer) own.layer = object.layer;
    // On a canvas the depth stays as handed down from above, so an object's own z does not move it
    // in the order there.
    if (!above.canvas) own.depth = own.world.origin.z;
}

// An object's step from its parent's place, to the bit as `Object::localTransform` works it out, where the caller has
// the parent at hand: placing asks it of nearly every object in every frame, and a call costs a third of it.
Transform stepFrom(const Object& parent, const Object& object) {
    const Vec2 x = object.rotation == 0 ? Vec2(1, 0) : direction(object.rotation);
    const Vec2 fromParentsPivot =
        object.anchorMin + (object.anchorMax - object.anchorMin) * object.pivot - parent.pivot;
    // The parent's rect is asked for only when it matters. Anchors and parent pivot all at 0.5
    // give zero and skip it; anchors 0 and 1 with pivot 0.5, under a parent of pivot 0 and size
    // 200x100, give (100, 50).
    const Vec2 anchor = fromParentsPivot == Vec2(0) ? fromParentsPivot : fromParentsPivot * parent.rect().size();
    return {x * object.scale.x, Vec2(-x.y, x.x) * object.scale.y, object.position + Vec3(anchor, 0)};
}

// Lists a parent before its children, and passes over an inactive child with all below it. Enabled
// groupings change `own` after it is placed but before it is stored, so what they pass down counts
// for their own object too.
void stageChildren(const Object& parent, const Inherited& above, std::vector<Staged>& staged) {
    for (const auto& child : parent.childList()) {
        if (!child->activeSelf()) continue;
        Inherited own;
        placeOne(*child, above, own);
        if (child->holdsGrouping()) {
            for (const auto& component : child->components()) {
                const Grouping* grouping = component->asGrouping();
                if (grouping && grouping->enabled()) grouping->passDown(own);
            }
        }
        staged.push_back({own, child.get()});
        stageChildren(*child, own, staged);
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
    stageChildren(Object::root(), {}, staged);
}

bool StagedTree::stage() {
    // Only the root is asked, so this relies on a reshape anywhere below marking the root as well.
    const bool retaken = !takenAt_ || Object::root().reshapedAt() > *takenAt_;
    if (retaken) {
        std::swap(entries_, before_);
        std::swap(parts_, partsBefore_);
        entries_.clear();
        parts_.clear();
        if (!takenAt_) before_.clear();
        takeChildren(Object::root(), 0, 0, std::uint32_t(before_.size()), 0);
        // Stamped after the walk, because takeChildren still compares children with the stamp of
        // the taking before.
        takenAt_ = Object::takeShape();
    }
    // Runs even when the shape held, since transforms, opacity and layers are read from the
    // objects anew each time.
    place(retaken);
    return retaken;
}

// Each active child is copied as it was where its shape stayed the same and it was there before; the list before
// holds the children of a parent in their order after the parent's own entry, each followed by those below it.
void StagedTree::takeChildren(const Object& parent, std::uint32_t parentEntry, std::uint32_t from, std::uint32_t end,
                              std::uint32_t part) {
    for (const auto& owned : parent.childList()) {
        Object& child = *owned;
        if (!child.activeSelf()) continue;
        std::optional<Before> before;
        // Hops from sibling to sibling: an entry at 1 with span 3 is followed by its next sibling
        // at 4, and the part index advances alongside. A match moves the start past itself, so
        // children in unchanged order are found at the first try. One that now comes after a
        // former later sibling is not found, and is taken afresh with all below it.
        for (std::uint32_t at = from, atPart = part; at < end;
             atPart += before_[at].partsBelow, at += before_[at].span) {
            if (before_[at].object != &child) continue;
            before = Before{at, atPart};
            from = at + before_[at].span;
            part = atPart + before_[at].partsBelow;
            break;
        }
        // The stamp is read only when an earlier entry was found, which cannot happen on the first
        // taking, when there is no stamp yet.
        if (!before || child.reshapedAt() > *takenAt_) {
            take(child, parentEntry, before);
            continue;
        }
        const auto index = std::uint32_t(entries_.size());
        const Entry& was = before_[before->entry];
        entries_.insert(entries_.end(), before_.begin() + before->entry, before_.begin() + before->entry + was.span);
        parts_.insert(parts_.end(), partsBefore_.begin() + before->part,
                      partsBefore_.begin() + before->part + was.partsBelow);
        // Within the copied block the steps back to parents are relative and still hold; only the
        // topmost entry's can change. With the parent at 2 and the copy starting at 5 it becomes
        // 3.
        entries_[index].up = parent.parent() ? index - parentEntry : 0;
    }
}

void StagedTree::take(Object& object, std::uint32_t parentEntry, std::optional<Before> before) {
    const auto index = std::uint32_t(entries_.size());
    const auto firstPart = std::uint32_t(parts_.size());
    // The zeros are filled in at the end, as the span and the parts below are known only once the
    // children are in. Until then the entry is reached by index, because adding children can move
    // the list.
    entries_.push_back({&object, object.parent()->parent() ? index - parentEntry : 0, 0, 0, 0, 0});
    if (object.holdsGrouping()) {
        for (const auto& component : object.components()) {
            if (component->asGrouping() && component->enabled())
                parts_.push_back({component.get(), Part::Kind::Grouping, false});
        }
    }
    const auto groupings = std::uint16_t(parts_.size() - firstPart);
    for (const auto& component : object.components()) {
        if (!component->enabled()) continue;
        if (const Graphic* graphic = component->asGraphic()) {
            parts_.push_back({component.get(), Part::Kind::Graphic, graphic->cutWhereHidden()});
        } else if (component->asMask()) {
            parts_.push_back({component.get(), Part::Kind::Mask, false});
        }
    }
    // Counted before the children add their own parts behind these.
    const auto drawn = std::uint16_t(parts_.size() - firstPart - groupings);
    if (before) {
        const Entry& was = before_[before->entry];
        // The children's old entries start right after the object's own: entry 4 with span 6
        // leaves 5 up to 10. Their parts start after its own groupings and drawn parts.
        takeChildren(object, index, before->entry + 1, before->entry + was.span,
                     before->part + was.groupings + was.drawn);
    } else {
        takeChildren(object, index, 0, 0, 0);
    }
    Entry& entry = entries_[index];
    entry.span = std::uint32_t(entries_.size()) - index;
    entry.partsBelow = std::uint32_t(parts_.size()) - firstPart;
    entry.groupings = groupings;
    entry.drawn = drawn;
}

// The graphics and masks that the list places follow from its shape alone, so they are listed again only with it.
void StagedTree::place(bool retaken) {
    // Sized once up front, so that references into it hold throughout the loop. Objects skipped
    // below are not written, and their slots mean nothing.
    objects_.resize(entries_.size());
    if (retaken) {
        graphics_.clear();
        masks_.clear();
    }
    clips_.assign(1, {});
    canvases_.assign(1, {});
    maskeds_.assign(1, nullptr);
    static const Placed top{.world = {},
                            .opacity = 1,
                            .depth = 0,
                            .order = 0,
                            .layer = 0,
                            .clip = 0,
                            .canvas = 0,
                            .masked = 0,
                            .still = false};
    const Part* part = parts_.data();
    for (std::uint32_t index = 0; index < entries_.size();) {
        const Entry& entry = entries_[index];
        // With no parts in the whole subtree, `part` needs no moving and stays in step with the
        // entries.
        if (entry.partsBelow == 0) {
            index += entry.span;
            continue;
        }
        const Object& object = *entry.object;
        // The parent lies earlier in the list and has been placed in this same pass, since its
        // count of parts includes this object's.
        const Placed& above = entry.up ? objects_[index - entry.up] : top;
        Placed& own = objects_[index];
        if (entry.groupings == 0) {
            // What most objects do of `placeOne`, without its record of twice the size.
            own = above;
            own.world = above.world * stepFrom(entry.up ? *entries_[index - entry.up].object : Object::root(), object);
            own.opacity *= object.opacity;
            if (object.layer != Placement::parentsLayer) own.layer = object.layer;
            if (!above.canvas) own.depth = own.world.origin.z;
        } else {
            const auto& [canvas, canvasCamera] = canvases_[above.canvas];
            const Inherited from{above.world,
                                 above.opacity,
                                 above.layer,
                                 above.order,
                                 above.depth,
                                 canvas,
                                 canvasCamera,
                                 clip(above) ? std::optional(*clip(above)) : std::nullopt,
                                 maskeds_[above.masked],
                                 above.still};
            Inherited placed;
            placeOne(object, from, placed);
            for (const Part* end = part + entry.groupings; part != end; ++part)
                static_cast<const Grouping*>(part->component)->passDown(placed);
            own = {placed.world, placed.opacity, placed.depth, placed.order, placed.layer,
                   above.clip,   above.canvas,   above.masked, placed.still};
            // A new number is given out only where a grouping changed the value; otherwise the
            // parent's number is shared. With none and one clip in the list, the next clip becomes
            // number 2.
            if (placed.clip != from.clip) {
                own.clip = std::uint32_t(clips_.size());
                clips_.push_back(*placed.clip);
            }
            if (placed.canvas != canvas || placed.canvasCamera != canvasCamera) {
                own.canvas = std::uint32_t(canvases_.size());
                // Adding can move the list that `canvas` and `canvasCamera` refer into, so neither
                // may be read after this.
                canvases_.emplace_back(placed.canvas, placed.canvasCamera);
            }
            if (placed.masked != from.masked) {
                own.masked = std::uint32_t(maskeds_.size());
                maskeds_.push_back(placed.masked);
            }
        }
        if (retaken) {
            for (const Part* end = part + entry.drawn; part != end; ++part) {
                if (part->kind == Part::Kind::Graphic) {
                    graphics_.push_back({static_cast<const Graphic*>(part->component), index, part->cutWhereHidden});
                } else {
                    masks_.push_back({static_cast<const Mask*>(part->component), index});
                }
            }
        } else {
            // The lists from the last taking still fit, but these parts must be stepped over to
            // reach the next entry's.
            part += entry.drawn;
        }
        ++index;
    }
}

Staged StagedTree::staged(std::uint32_t object) const {
    // Holds only for an object that place has written, that is, one with parts of its own or below
    // it.
    const Placed& placed = objects_[object];
    const auto& [canvas, canvasCamera] = canvases_[placed.canvas];
    return {{placed.world, placed.opacity, placed.layer, placed.order, placed.depth, canvas, canvasCamera,
             clip(placed) ? std::optional(*clip(placed)) : std::nullopt, masked(placed), placed.still},
            entries_[object].object};
}

std::vector<CanvasObject> canvasObjectsFrontToBack(bool (*keep)(const Object&)) {
    std::vector<Staged> staged = stageObjects();
    std::erase_if(staged, [&](const Staged& one) { return !one.canvas || (keep && !keep(*one.object)); });
    const std::vector<Camera*> cameras = Camera::all();
    // Sorts back to front, and the loop below reads it in reverse. Depths 5 and 2 sort as -5 and
    // -2, so the object at 2 comes out in front; on a full tie the later one in the tree does. A
    // camera missing from the list sorts last, which puts its objects foremost.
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
    // An empty clip stays empty here and is not sent through the transform.
    return worldClip.empty() ? Rect{} : toScreen.bounds(worldClip).intersection(Screen::rect());
}

Rect screenClip(Target target) {
    Rect clip = Screen::rect();
    // Begins with the object itself, so its own enabled clipper counts too.
    for (Object* at = &*target; at; at = at->parent()) {
        const auto* clipper = at->tryGet<Clipper>();
        if (clipper && clipper->enabled()) clip = clip.intersection(screenRect(*at));
    }
    return clip;
}

}  // namespace engine
