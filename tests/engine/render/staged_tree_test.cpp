/*
 * Applies random changes to a tree of objects and checks what the engine derives from it against a
 * slower, plain answer. In the first test a kept StagedTree is staged after each change, and its
 * content must match a fresh walk through stageObjects. Both sides are turned into text by the
 * same function, one line for each graphic or mask, so order, placement and identity are compared
 * together. The second test sorts the shown sprites itself and expects paintFrame to report them
 * in that order. Fixed seeds repeat the same changes on each run.
 */
#include "engine/render/frame.h"
#include "engine/render/sprite.h"
#include "engine/render/stage.h"
#include "support/test.h"

namespace puffmere {
namespace {

// A graphic or mask with its object's place.
std::string line(const void* part, const Staged& staged) {
    const Transform& world = staged.world;
    // Addresses stand for the part, its canvas and what masks it, so equal lines mean the very
    // same components and not just similar ones. Of the clip only its presence is written: a clip
    // of another extent gives the same line.
    return fmt::format(
        "{} {} at {} {} {} axes {} {} {} {}, opacity {}, layer {}, order {}, depth {}, "
        "canvas {}, clip {}, masked {}, still {}",
        staged.object->path(), fmt::ptr(part), world.origin.x, world.origin.y, world.origin.z, world.xAxis.x,
        world.xAxis.y, world.yAxis.x, world.yAxis.y, staged.opacity, staged.layer, staged.order, staged.depth,
        fmt::ptr(staged.canvas), staged.clip.has_value(), fmt::ptr(staged.masked), staged.still);
}

// Each graphic and mask that a kept list places, in tree order, an object's graphics before its masks.
std::vector<std::string> described(const StagedTree& tree) {
    std::vector<std::string> lines;
    const auto& graphics = tree.graphics();
    const auto& masks = tree.masks();
    size_t graphic = 0, mask = 0;
    while (graphic < graphics.size() || mask < masks.size()) {
        // Merges two lists that must each ascend by object index. On a tie the graphic goes first,
        // as in walked(). Graphics at objects 0 and 2 with masks at 0 and 1 come out as graphic 0,
        // mask 0, mask 1, graphic 2. Once the masks run out, the loop's condition guarantees that
        // a graphic is left.
        const bool takeGraphic =
            mask == masks.size() || (graphic < graphics.size() && graphics[graphic].object <= masks[mask].object);
        if (takeGraphic) {
            lines.push_back(line(graphics[graphic].part, tree.staged(graphics[graphic].object)));
            ++graphic;
        } else {
            lines.push_back(line(masks[mask].part, tree.staged(masks[mask].object)));
            ++mask;
        }
    }
    return lines;
}

// The same, from a walk of the whole tree as it stands.
std::vector<std::string> walked() {
    std::vector<std::string> lines;
    for (const Staged& staged : stageObjects()) {
        // Two passes over the components, so that an object's graphics precede its masks even
        // where they were added in another order.
        for (const auto& component : staged.object->components())
            if (component->enabled() && component->asGraphic()) lines.push_back(line(component->asGraphic(), staged));
        for (const auto& component : staged.object->components())
            if (component->enabled() && component->asMask()) lines.push_back(line(component->asMask(), staged));
    }
    return lines;
}

// Breadth first, with the top itself at the front, so the result is never empty and a random index
// into it is valid.
std::vector<Object*> everyObjectBelow(Object& top) {
    std::vector<Object*> found{&top};
    // The vector grows while it is gone through, so it is read by index: push_back may move its
    // storage, which would break an iterator.
    for (size_t i = 0; i < found.size(); ++i)
        for (const auto& child : found[i]->childList()) found.push_back(child.get());
    return found;
}

// The range leaves out its upper bound, so 0 to 5 come up and the default case stands for 5 alone.
// Mask and Masked draw from the same two names, so that they often agree.
void addSomething(Object& object, Random& chance) {
    switch (chance.range(0, 6)) {
        case 0: object.add<Sprite>(); break;
        case 1: object.add<Mask>(chance.chance(0.5f) ? "a" : "b"); break;
        case 2: object.add<DrawOrder>(chance.range(-2, 3)); break;
        case 3: object.add<Masked>(chance.chance(0.5f) ? "a" : "b"); break;
        case 4: object.add<Still>(); break;
        default: object.add<Clipper>(); break;
    }
}

// Adding, destroying, cloning, moving, reordering, showing, hiding, enabling and disabling in any order: the kept list
// stays what a walk of the tree finds, also for a second list that keeps its own.
TEST(StagedTree, FollowsEveryChangeOfTheTreeAsAWalkWouldFindIt) {
    Random chance(7);
    Object& top = Object::create("Top");
    StagedTree kept, later;
    for (int step = 0; step < 400; ++step) {
        // Gathered anew at each step, since the step before may have destroyed objects whose
        // pointers an older list would still hold.
        const std::vector<Object*> objects = everyObjectBelow(top);
        Object& one = *objects[size_t(chance.range(0, int(objects.size())))];
        // The top must outlive all the steps, so it is never destroyed, cloned, hidden or moved to
        // a parent. Its components and its own placement do change.
        const bool below = &one != &top;
        std::string what;
        switch (chance.range(0, 12)) {
            case 0:
            case 1: {
                Object& child = Object::create(fmt::format("O{}", step), &one);
                child.add<Sprite>();
                for (int parts = chance.range(0, 3); parts > 0; --parts) addSomething(child, chance);
                what = "an object added";
                break;
            }
            case 2:
                // Destroying waits until there are more than 8 objects, so that the tree does not
                // keep shrinking back to its top.
                if (below && objects.size() > 8) one.destroy();
                what = "an object destroyed";
                break;
            case 3:
                if (below) one.clone();
                what = "an object cloned";
                break;
            case 4:
                // Mostly shown, so that most changes befall what is drawn.
                if (below) one.setActive(!one.activeSelf() || chance.chance(0.3f));
                what = "an object shown or hidden";
                break;
            case 5:
                if (below) one.setSiblingIndex(chance.range(0, one.parent()->childCount()));
                what = "an object reordered";
                break;
            case 6: {
                Object& parent = *objects[size_t(chance.range(0, int(objects.size())))];
                // An object put under one of its own descendants would form a ring cut off from
                // the top.
                if (below && !parent.isWithin(one)) one.setParent(&parent);
                what = "an object moved to another parent";
                break;
            }
            case 7:
                if (!one.components().empty()) {
                    Component& component = *one.components()[size_t(chance.range(0, int(one.components().size())))];
                    component.setEnabled(!component.enabled());
                }
                what = "a component enabled or disabled";
                break;
            case 8:
                addSomething(one, chance);
                what = "a component added";
                break;
            case 9:
                if (!one.components().empty()) one.components().back()->remove();
                what = "a component removed";
                break;
            case 10: {
                // Turned, scaled, and laid out in its parent's rectangle, stretched between its anchors or not.
                one.rotation = chance.chance(0.5f) ? 0.f : chance.range(-180.f, 180.f);
                one.scale = {chance.range(0.5f, 2.f), chance.range(0.5f, 2.f)};
                one.size = {chance.range(0.f, 4.f), chance.range(0.f, 4.f)};
                one.pivot = {chance.range(0.f, 1.f), chance.range(0.f, 1.f)};
                one.anchorMin = {chance.range(0.f, 1.f), chance.range(0.f, 1.f)};
                one.anchorMax = chance.chance(0.5f) ? one.anchorMin : Vec2(chance.range(0.f, 1.f), 1.f);
                what = "an object turned, scaled and laid out";
                break;
            }
            default:
                one.position = {chance.range(-3.f, 3.f), chance.range(-3.f, 3.f), chance.range(-1.f, 1.f)};
                one.opacity = chance.range(0.f, 1.f);
                one.layer = chance.chance(0.3f) ? chance.range(0, 3) : Placement::parentsLayer;
                what = "an object moved and faded";
                break;
        }
        // Frames run after only about half of the changes, so the list must be right with and
        // without one between a change and its staging.
        if (chance.chance(0.5f)) runFrames(1);
        kept.stage();
        ASSERT_EQ(described(kept), walked()) << "at step " << step << ", after " << what;
        // The second list is first staged on a tree that 200 steps have already shaped, then
        // follows it beside the first, so neither may use up changes that the other still needs.
        if (step >= 200) {
            later.stage();
            ASSERT_EQ(described(later), described(kept)) << "at step " << step;
        }
    }
}

// Sprites side by side, none over another, so that each fills its pixels in its turn: from frame to frame, their order
// and depth change and some come and go, and they are drawn by order, then from far to near, then in tree order.
TEST(Drawing, DrawsInOrderOfTheirKeysWhateverOrderTheFrameBeforeLeft) {
    Random chance(3);
    Object& top = Object::create("Top");
    std::vector<Sprite*> sprites;
    for (int i = 0; i < 60; ++i) {
        Object& one = Object::create(fmt::format("S{}", i), &top);
        one.size = Vec2(0.3f);
        // Ten to a row, 0.5 apart for a size of 0.3. The row comes from an integer division:
        // sprite 37 is in column 7 of row 3, at (1, 0).
        one.position = {float(i % 10) * 0.5f - 2.5f, float(i / 10) * 0.5f - 1.5f, 0};
        sprites.push_back(&one.add<Sprite>());
    }
    for (int frame = 0; frame < 60; ++frame) {
        // Every seventh frame makes up to 59 changes, the others at most 3, so the order is
        // sometimes shuffled widely and sometimes nearly what it was.
        for (int changes = chance.range(0, frame % 7 == 0 ? 60 : 4); changes > 0; --changes) {
            Sprite& one = *chance.pick(sprites);
            if (chance.chance(0.5f)) {
                one.order = chance.range(-1, 2);
            } else {
                one.object().position.z = float(chance.range(-2, 3));
            }
            if (chance.chance(0.1f)) one.object().setActive(!one.object().activeSelf());
        }
        std::vector<const Graphic*> expected;
        for (const Sprite* one : sprites)
            if (one->object().activeSelf()) expected.push_back(one);
        // Depth is negated so that a greater z sorts first: order 0 at z 2 gives (0, -2), ahead of
        // z -1 with (0, 1). Ties are common, and the stable sort leaves them in order of creation,
        // which is the tree's order here.
        std::ranges::stable_sort(expected, {},
                                 [](const Graphic* one) { return std::pair{one->order, -one->object().position.z}; });
        std::vector<GraphicFill> fills;
        paintFrame(&fills);
        std::vector<const Graphic*> drawn;
        for (const auto& [graphic, pixels] : fills) drawn.push_back(graphic);
        ASSERT_EQ(drawn, expected) << "in frame " << frame;
    }
}

}  // namespace
}  // namespace puffmere
