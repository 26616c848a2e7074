/*
 * Keeps the tree of objects: makes, finds, moves, clones and destroys them, and works out where
 * they stand in the world. A parent owns its children and each child points back to it; the root
 * alone has no parent. Changes that can switch objects on or off end in Lifecycle, which settles
 * who is active and runs the steps. Two counters serve the caches: shapeClock dates changes of
 * shape, and placeStamps shows whether a stored world transform still fits.
 */
#include "engine/scene/object.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <stdexcept>

#include "engine/core/type_name.h"
#include "engine/routine/calls.h"
#include "engine/scene/lifecycle.h"

namespace engine {
namespace {

int objectCount = 0;
std::uint64_t shapeClock = 0;

// Compares from the end upwards, so the path need not begin at the root. For "ui/menu", an object
// "menu" leaves "ui", which its parent must then match.
bool pathEndsWith(const Object* object, std::string_view path) {
    for (; object; object = object->parent()) {
        if (!path.ends_with(object->name)) return false;
        path.remove_suffix(object->name.size());
        if (path.empty()) return true;
        // The rest must end at a whole name: an object "menu" does not match the path "mainmenu".
        if (!path.ends_with('/')) return false;
        path.remove_suffix(1);
    }
    return false;
}

Object* search(const Object& below, std::string_view path, bool activeOnly) {
    for (const auto& child : below.childList()) {
        // Leaves out everything below as well, as nothing under an inactive object is active.
        if (activeOnly && !child->active()) continue;
        if (pathEndsWith(child.get(), path)) return child.get();
        if (Object* found = search(*child, path, activeOnly)) return found;
    }
    return nullptr;
}

Object* walk(const Object& from, std::string_view path) {
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    for (const auto& child : from.childList()) {
        if (child->name != first) continue;
        // Siblings may share a name. If the first "a" has no "b", the path "a/b" is tried in the
        // next "a".
        if (Object* found = slash == path.npos ? child.get() : walk(*child, path.substr(slash + 1))) return found;
    }
    return nullptr;
}

}  // namespace

Object::Object() : reshapedAt_(shapeClock) { ++objectCount; }

Object::~Object() {
    endLife();
    // Cleared by hand to fix the order, children before the object's own components, however the
    // members are declared.
    children_.clear();
    components_.clear();
    --objectCount;
}

Object& Object::root() {
    static Object* const top = new Object;  // never freed: no order of static destruction can reach the game
    return *top;
}

Object& Object::create(std::string name, Ref<Object> parent) {
    return Lifecycle::addChild(parent ? *parent : root(), std::move(name), true);
}

Ref<Object> Object::findActive(std::string_view nameOrPath) { return search(root(), nameOrPath, true); }
Ref<Object> Object::findDeep(std::string_view nameOrPath) const { return search(*this, nameOrPath, false); }
Ref<Object> Object::find(std::string_view path) const { return walk(*this, path); }

// The root is not counted. Before it has been made the difference would be -1, so 0 is the least.
int Object::count() { return std::max(objectCount - 1, 0); }

std::vector<Ref<Object>> Object::children() const {
    std::vector<Ref<Object>> snapshot;
    snapshot.reserve(children_.size());
    for (const auto& child : children_) snapshot.emplace_back(child.get());
    return snapshot;
}

Object& Object::child(int index) const {
    if (index < 0 || index >= childCount()) throw std::out_of_range(fmt::format("{} has no child {}", path(), index));
    return *children_[index];
}

Object& Object::child(std::string_view childPath) const {
    if (Object* found = walk(*this, childPath)) return *found;
    throw std::out_of_range(fmt::format("{} has no child \"{}\"", path(), childPath));
}

void Object::throwMissing(const std::type_info& type) const {
    throw std::out_of_range(fmt::format("{} has no {}", path(), typeName(type)));
}

// The root's name is left out: a "bar" in a "hud" under the root gives "hud/bar".
std::string Object::path() const { return parent_ && parent_->parent_ ? parent_->path() + "/" + name : name; }

bool Object::isWithin(const Object& ancestor) const {
    return this == &ancestor || (parent_ && parent_->isWithin(ancestor));
}

void Object::setParent(Ref<Object> parent, Keep keep) {
    Object& newParent = parent ? *parent : root();
    if (&newParent == parent_) return;
    // This refuses the root too, as every possible parent lies within it.
    if (newParent.isWithin(*this)) throw std::logic_error(path() + " cannot be moved into itself");

    // Taken before the move, while the old parents still place it.
    const Transform world = keep == Keep::World ? worldTransform() : Transform();
    const auto place = parent_->children_.begin() + siblingIndex();
    // The two parents differ here, so growing the new one's list leaves `place` valid in the old
    // one's.
    newParent.children_.push_back(std::move(*place));
    parent_->children_.erase(place);
    parent_->reshape();
    parent_ = &newParent;
    reshape();

    if (keep == Keep::World) {
        const Transform frame = newParent.worldTransform();
        const Transform local = frame.inverse() * world;
        // localTransform adds the anchor point to the position, so it is taken off here. By now it
        // is that of the new parent.
        position = local.origin - Vec3(anchorPoint(), 0);
        // With a determinant of 0, only the position is carried over, and scale and rotation stay
        // as they were.
        if (local.determinant() != 0) {
            scale = local.scale();
            // The y axis turned back by a quarter gives the direction of the x axis: after a
            // quarter turn y is (-1, 0), which yields (0, 1).
            rotation = angleOf({local.yAxis.y, -local.yAxis.x});
        }
    }
    // The new parent may be active where the old one was not, or the reverse.
    Lifecycle::refreshActive(*this);
}

int Object::siblingIndex() const {
    // Needs a parent: the loop has no bound other than finding the object in its parent's list.
    int index = parent_->childCount() - 1;
    while (parent_->children_[index].get() != this) --index;
    return index;
}

void Object::setSiblingIndex(int index) {
    const auto first = parent_->children_.begin();
    const auto from = first + siblingIndex();
    // An index out of range goes to the nearest end: 99 among four children means 3. Moving B
    // there turns A B C D into A C D B.
    const auto to = first + std::clamp(index, 0, parent_->childCount() - 1);
    if (from != to) parent_->reshape();
    if (from < to)
        std::rotate(from, from + 1, to + 1);
    else
        std::rotate(to, from, from + 1);
}

void Object::moveToFront() { setSiblingIndex(parent_->childCount() - 1); }

void Object::setActive(bool active) {
    if (std::exchange(activeSelf_, active) == active) return;
    reshape();
    Lifecycle::refreshActive(*this);
}

void Object::reshape() {
    // Stops at the first object already marked at this clock, so repeated changes to one object
    // between two takings climb only once.
    for (Object* at = this; at && at->reshapedAt_ != shapeClock; at = at->parent_) at->reshapedAt_ = shapeClock;
}

// Returns the value before the step: if 7 comes back, later changes are marked 8, so a mark above
// 7 means changed since.
std::uint64_t Object::takeShape() { return shapeClock++; }

Rect Object::rect() const {
    Vec2 extent = size;
    // The size comes on top of the span between the anchors. With anchors 0 and 1 in a parent 200
    // wide, a size of -20 gives 180, which a pivot of 0.5 lays from -90 to 90.
    if (parent_ && anchorMin != anchorMax) extent += (anchorMax - anchorMin) * parent_->rect().size();
    return {-pivot * extent, (1.f - pivot) * extent};
}

Vec2 Object::anchorPoint() const {
    if (!parent_) return Vec2(0);
    // Measured from the parent's pivot: anchors at 1 in a parent 200 wide with its pivot at 0.5
    // give 0.5, and so 100. At zero the parent's rectangle, which may have to ask its own parents,
    // is not needed.
    const Vec2 fromParentsPivot = anchorMin + (anchorMax - anchorMin) * pivot - parent_->pivot;
    return fromParentsPivot == Vec2(0) ? fromParentsPivot : fromParentsPivot * parent_->rect().size();
}

Transform Object::localTransform() const {
    const Vec2 x = rotation == 0 ? Vec2(1, 0) : direction(rotation);
    return {x * scale.x, Vec2(-x.y, x.x) * scale.y, position + Vec3(anchorPoint(), 0)};
}

namespace {

// Zero means never placed. Numbers are not shared between objects, so a move to another parent
// shows as a different stamp too.
std::uint64_t placeStamps = 0;

// The fields that an object's place in the world follows from lie first in its placement.
constexpr std::size_t placingBytes = offsetof(Placement, opacity);

constexpr std::size_t placingWords = placingBytes / sizeof(std::uint64_t);
static_assert(placingWords * sizeof(std::uint64_t) == placingBytes);

// Bit for bit, word by word: asked at every step up the tree, where a call to compare would cost more than the rest.
bool samePlacing(const Placement& a, const Placement& b) {
    // Bits and not values: 0 and -0 count as different, which costs only a recalculation, while a
    // NaN with the same bits counts as unchanged.
    std::array<std::uint64_t, placingWords> x, y;
    std::memcpy(x.data(), &a, placingBytes);
    std::memcpy(y.data(), &b, placingBytes);
    std::uint64_t differ = 0;
    for (std::size_t i = 0; i < placingWords; ++i) differ |= x[i] ^ y[i];
    return differ == 0;
}

}  // namespace

// From the top down, as the same products as a recursion would make, without its calls, and only where something
// changed: a particle's emitter asks for its place in every frame, through half a dozen ancestors that mostly stand.
Transform Object::worldTransform() const { return placedInWorld(); }

const Transform& Object::placedInWorld() const {
    constexpr size_t deepest = 64;
    std::array<const Object*, deepest> line;
    size_t depth = 0;
    const Object* top = this;
    for (; top->parent_ && depth < deepest; top = top->parent_) line[depth++] = top;
    const Placed* above = nullptr;
    // The line holds the 64 nearest objects. For a deeper one, a nested call first places the
    // ancestor where the line ended.
    if (top->parent_) {
        top->placedInWorld();
        above = &top->placed_;
    } else {
        // The top of the tree stands at the origin; its rectangle still places its children.
        Placed& placed = top->placed_;
        if (placed.stamp == 0 || !samePlacing(placed.from, *top)) {
            placed.from = *top;
            placed.stamp = ++placeStamps;
        }
        above = &placed;
    }
    while (depth > 0) {
        const Object& at = *line[--depth];
        Placed& placed = at.placed_;
        // A recalculated object gets a new stamp, so the next one down finds its parentsStamp out
        // of date, and so on to the bottom. This covers anchors as well, which depend on the
        // rectangles above.
        if (placed.stamp == 0 || placed.parentsStamp != above->stamp || !samePlacing(placed.from, at)) {
            placed.world = above->world * at.localTransform();
            placed.from = at;
            placed.parentsStamp = above->stamp;
            placed.stamp = ++placeStamps;
        }
        above = &placed;
    }
    return above->world;
}

Vec3 Object::positionAt(Vec3 world) const {
    return parent_->worldTransform().inverse().point(world) - Vec3(anchorPoint(), 0);
}

void Object::setWorldPosition(Vec3 world) { position = positionAt(world); }

// Its own place in the world is its parent's and one step more: the parent's is found once.
void Object::setWorldXY(Vec2 world) { setWorldXY(world, parent_->worldTransform()); }

void Object::setWorldXY(Vec2 world, const Transform& parentsWorld) {
    // The depth that its own step would give, without working out the rest of the step.
    const float depth = parentsWorld.origin.z + (position.z + 0.f);
    position = parentsWorld.inverse().point(Vec3(world, depth)) - Vec3(anchorPoint(), 0);
}

Vec2 Object::worldScale() const { return worldTransform().scale(); }

int Object::effectiveLayer() const {
    // The nearest ancestor with a layer of its own decides; if none has one, it is 0.
    if (layer != parentsLayer) return layer;
    return parent_ ? parent_->effectiveLayer() : 0;
}

// Opacities multiply up the tree: 0.5 under 0.5 gives 0.25.
float Object::effectiveOpacity() const { return parent_ ? opacity * parent_->effectiveOpacity() : opacity; }

void Object::adopt(std::unique_ptr<Component> component, const ComponentType& type) {
    Lifecycle::awaken(Lifecycle::attach(*this, std::move(component), type));
}

Object& Object::clone(Ref<Object> parent) const {
    // Without a parent given, the copy goes beside the original. It is complete before it is
    // awakened, so its steps find the whole tree.
    Object* const copy = &Lifecycle::copyTree(*this, parent ? *parent : *parent_);
    Lifecycle::awaken({&copy, 1});
    return *copy;
}

void Object::destroy(float delay) {
    // Even without a delay the object stands until destroyDoomed runs.
    if (delay <= 0) return Lifecycle::doom(*this);
    scheduleCall({.owner = life(), .object = this, .call = [this] { destroy(); }}, delay);
}

void Object::destroyChildren() {
    // Destroying only queues or schedules, so the list does not change during this walk.
    for (const auto& child : children_) child->destroy();
}

void Object::keepAcrossScenes() {
    setParent({});
    persistent_ = true;
}

}  // namespace engine
