/*
 * Takes objects and components from being put together, through creation, enabling, start and the
 * passes of each frame, to destruction. Awakening a tree runs every onCreate and then lets
 * refreshLive find who is live; a component that becomes live for the first time waits in
 * awaitingStart until runStarts puts it in the passes' lists. A pass walks its list and sweeps it
 * afterwards if something left. What is doomed is only queued, and destroyDoomed runs the last
 * steps and frees it. The lists, the queues and the state of the running walk are shared by all of
 * these methods.
 */
#include "engine/scene/lifecycle.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

namespace engine {
namespace {

// Components are freed only between passes, but may be by the time a list is walked again.
using ComponentList = std::vector<Ref<Component>>;
// A pass's list is in the order in which its components were added to it.
struct Listed {
    Ref<Component> component;
    std::uint64_t at;
};
using PassList = std::vector<Listed>;

ComponentList awaitingStart;
std::array<PassList, 3> passLists;
// Those asleep that a pass's list would hold if they were awake; some may have woken or left it since.
std::array<ComponentList, 3> sleepers;
// Whether a list may hold a component that has left it: one that stopped being live, dropped out of the pass or fell
// asleep. Walking a list to find none took a tenth of a quiet frame.
std::array<bool, 3> mayHoldLeavers{};
// Grows with each listing in whichever pass, so no two entries share a place and each list stays
// sorted by `at`, which the binary searches in sleep and wake rely on.
std::uint64_t lastListed = 0;
// The pass that is running: where it is, where it stops, and the last component listed when it began.
struct Walk {
    // Zero while no pass runs. That equals no pass's bit, so sleep and wake then leave the walk
    // alone.
    unsigned pass = 0;
    size_t at = 0, end = 0;
    std::uint64_t lastListed = 0;
} walk;
std::vector<Ref<Object>> doomedObjects;
ComponentList doomedComponents;

// A pass is a single bit: 1, 2 and 4 give the slots 0, 1 and 2.
size_t slotOf(unsigned pass) { return std::countr_zero(pass); }
PassList& listOf(unsigned pass) { return passLists[slotOf(pass)]; }
bool& leaversIn(unsigned pass) { return mayHoldLeavers[slotOf(pass)]; }

// Fills both orders in one descent. For a parent P with a child C, the first list gets P's
// components and then C's, the second C's and then P's.
void gather(const Object& object, std::vector<Component*>& parentsFirst, std::vector<Component*>& childrenFirst) {
    for (const auto& component : object.components()) parentsFirst.push_back(component.get());
    for (const auto& child : object.childList()) gather(*child, parentsFirst, childrenFirst);
    for (const auto& component : object.components()) childrenFirst.push_back(component.get());
}

// Unlinks first, so that a destructor never meets a half-changed list.
template <class T>
void eraseOwned(std::vector<std::unique_ptr<T>>& owners, const T* owned) {
    // The owned one must be in the list: the place found is used as it is.
    const auto found = std::ranges::find(owners, owned, &std::unique_ptr<T>::get);
    const auto last = std::move(*found);
    owners.erase(found);
}

}  // namespace

void reportExceptionAt(const Object* object) { reportException(object ? object->path() : "a callback"); }

Object& Lifecycle::addChild(Object& parent, std::string name, bool active) {
    Object& object = *parent.children_.emplace_back(new Object);
    object.name = std::move(name);
    object.parent_ = &parent;
    object.activeSelf_ = active;
    // Worked out here, as no refresh follows: a child added as active under an inactive parent
    // begins inactive.
    object.active_ = active && parent.active_;
    parent.reshape();
    return object;
}

Component& Lifecycle::attach(Object& object, std::unique_ptr<Component> component, const ComponentType& type) {
    component->object_ = &object;
    component->type_ = &type;
    // destroyDoomed takes this back when it removes a component from an object.
    if (component->asGrouping()) ++object.groupings_;
    object.reshape();
    return *object.components_.emplace_back(std::move(component));
}

void Lifecycle::configure(Component& component, std::shared_ptr<const Markup> markup) {
    // After an exception, whatever was read before it stays set. The markup is kept all the same,
    // so a clone can be configured from it later.
    try {
        markup->read("enabled", component.enabled_);
        if (component.object_) component.object_->reshape();
        component.configure(*markup);
        markup->complainOfUnread();
    } catch (...) {
        reportException(markup->origin);
    }
    component.markup_ = std::move(markup);
}

std::unique_ptr<Component> Lifecycle::configured(const ComponentType& type, std::shared_ptr<const Markup> markup) {
    std::unique_ptr<Component> component = type.make();
    component->type_ = &type;
    configure(*component, std::move(markup));
    return component;
}

Component& Lifecycle::attachCopy(Object& object, const Component& original) {
    const ComponentType& type = *original.type_;
    std::unique_ptr<Component> copy = type.copy(original);
    // Set by hand, because Component's copy constructor leaves the markup out.
    copy->markup_ = original.markup_;
    return attach(object, std::move(copy), type);
}

Object& Lifecycle::copyTree(const Object& original, Object& parent) {
    const auto children = original.children();  // first, as the copy may become one of them
    Object& copy = addChild(parent, original.name, original.activeSelf_);
    static_cast<Placement&>(copy) = original;
    for (const auto& component : original.components_) {
        const ComponentType& type = *component->type_;
        // A type that can be neither copied nor made by default is left out of the clone.
        if (!type.copy && !type.make) continue;
        Component& twin = attach(copy, type.copy ? type.copy(*component) : type.make(), type);
        if (!type.copy && component->markup_) configure(twin, component->markup_);
        // The markup tells only how the original began. This takes over whether it is enabled now.
        twin.enabled_ = component->enabled_;
    }
    for (const auto& child : children) copyTree(*child, copy);
    return copy;
}

void Lifecycle::renew(Object& object, const std::string& name, const Placement& placement, bool active) {
    object.renewLife();
    object.name = name;
    static_cast<Placement&>(object) = placement;
    object.activeSelf_ = active;
}

void Lifecycle::renew(Component& component, const Component* original) {
    component.stopAllRoutines();
    // Its entries in the passes' lists, its subscriptions and its delayed calls are those of one that is gone.
    component.renewLife();
    if (original) component.type_->assign(component, *original);
    component.passes_ = Component::updatePass | Component::animatePass | Component::lateUpdatePass;
    // If an old bit stayed in listedIn_, enlist would take the component for listed already and
    // not put it in that pass's list.
    component.listedIn_ = component.asleepIn_ = component.presentIn_ = component.parkedIn_ = 0;
    component.listedAt_ = {};
    component.live_ = component.created_ = component.started_ = component.ended_ = false;
}

void Lifecycle::awaken(std::span<Object* const> trees) {
    std::vector<Component*> parentsFirst;
    std::vector<Component*> childrenFirst;
    // Both orders are fixed before the first onCreate runs, so components that a step adds are not
    // visited here; Object::adopt awakens those that it attaches.
    for (const Object* tree : trees) gather(*tree, parentsFirst, childrenFirst);
    for (Component* component : childrenFirst) create(*component);
    for (Component* component : parentsFirst) refreshLive(*component);
}

void Lifecycle::awaken(Component& component) {
    create(component);
    refreshLive(component);
}

void Lifecycle::create(Component& component) {
    guarded(component.object_, [&] { component.onCreate(); });
    // Set only after onCreate, so that enabling or activating something within that step cannot
    // bring onEnable early: refreshLive takes a component that is not created for one that is not
    // live. An onCreate that throws still counts as done.
    component.created_ = true;
}

// Works in three rounds. First active_ is settled in the whole tree, then the routines of
// everything that became inactive are stopped, and only then do onEnable and onDisable run, so
// that each step meets the tree in its new state.
void Lifecycle::refreshActive(Object& object) {
    std::vector<Component*> affected;
    spreadActive(object, affected);
    for (Component* component : affected)
        if (!component->object_->active_) component->stopAllRoutines();
    for (Component* component : affected) refreshLive(*component);
}

void Lifecycle::spreadActive(Object& object, std::vector<Component*>& affected) {
    const bool active = object.activeSelf_ && (!object.parent_ || object.parent_->active_);
    // Where active_ stays the same, nothing below can change either, so the descent ends. Setting
    // activeSelf_ under an inactive parent, for example, stops right here.
    if (active == object.active_) return;
    object.active_ = active;
    for (const auto& component : object.components_) affected.push_back(component.get());
    for (const auto& child : object.children_) spreadActive(*child, affected);
}

void Lifecycle::refreshLive(Component& component) {
    const bool live = component.created_ && !component.ended_ && component.enabled_ && component.object_->active_;
    if (live == component.live_) return;
    // Set before the step runs: an onEnable that disables its own component leads to a nested
    // call, which sees the change and runs onDisable.
    component.live_ = live;
    // Takes the set bits one by one, lowest first: a listedIn_ of 5 flags slot 0, becomes 4, flags
    // slot 2 and ends.
    for (unsigned listed = live ? 0 : component.listedIn_; listed; listed &= listed - 1)
        mayHoldLeavers[std::countr_zero(listed)] = true;
    if (live && component.started_) enlist(component);
    // A component switched off and on before its start is queued twice. runStarts passes over the
    // second entry, as it has started by then.
    if (live && !component.started_) awaitingStart.emplace_back(component);
    guarded(component.object_, [&] { live ? component.onEnable() : component.onDisable(); });
}

void Lifecycle::enlist(Component& component) {
    for (const unsigned pass : {Component::updatePass, Component::animatePass, Component::lateUpdatePass}) {
        // Picks the passes that it still takes part in and is not listed for: with passes_ 7 and
        // listedIn_ 2, those are 1 and 4. One that was disabled and enabled again before a sweep
        // still has its bit, and so keeps its old place and gets no second entry.
        if (!(component.passes_ & pass & ~component.listedIn_)) continue;
        component.listedIn_ |= pass;
        component.listedAt_[slotOf(pass)] = ++lastListed;
        if (component.asleepIn_ & pass) {
            // A woken component's entry stays among the sleepers until a sweep. The parked bit
            // keeps it from being added again.
            if (!(component.parkedIn_ & pass)) sleepers[slotOf(pass)].emplace_back(component);
            component.parkedIn_ |= pass;
        } else {
            listOf(pass).push_back({component, lastListed});
            component.presentIn_ |= pass;
        }
    }
}

void Lifecycle::sleep(Component& component, unsigned pass) {
    if (!(component.passes_ & pass) || component.asleepIn_ & pass) return;
    component.asleepIn_ |= pass;
    // Not listed yet, as before its start: enlist will see the sleeping bit and park it.
    if (!(component.listedIn_ & pass)) return;
    if (!(component.parkedIn_ & pass)) sleepers[slotOf(pass)].emplace_back(component);
    component.parkedIn_ |= pass;
    if (!(component.presentIn_ & pass)) return;
    // Out of the list at once: sweeping it took longer.
    PassList& list = listOf(pass);
    // Places are unique and the present bit says that it is in the list, so this finds its own
    // entry.
    const auto place = std::ranges::lower_bound(list, component.listedAt_[slotOf(pass)], {}, &Listed::at);
    const auto index = static_cast<size_t>(place - list.begin());
    list.erase(place);
    component.presentIn_ &= ~pass;
    if (walk.pass != pass || index >= walk.end) return;
    // With the walk at 3 and its end at 6, removing entry 3 gives 2 and 5. The loop's increment
    // then leads to 3, where the former entry 4 now lies. At 0 the index wraps round, and the
    // increment brings it back to 0.
    --walk.end;
    // The running pass goes on with the one after it.
    if (index <= walk.at) --walk.at;
}

void Lifecycle::wake(Component& component, unsigned pass) {
    if (!(component.asleepIn_ & pass)) return;
    component.asleepIn_ &= ~pass;
    if (!(component.listedIn_ & pass) || component.presentIn_ & pass) return;
    PassList& list = listOf(pass);
    const std::uint64_t at = component.listedAt_[slotOf(pass)];
    const auto place = std::ranges::upper_bound(list, at, {}, &Listed::at);
    const auto index = static_cast<size_t>(place - list.begin());
    list.insert(place, {component, at});
    component.presentIn_ |= pass;
    // A place given since the pass began lies beyond the walk's end, so the component waits for
    // the next run of the pass.
    if (walk.pass != pass || at > walk.lastListed) return;
    // It was in the list when the pass began, and runs in it if its place is ahead.
    ++walk.end;
    // An insertion at or before the walk's index pushes the entry there one on. The walk moves
    // with it, or that entry would run twice.
    if (index <= walk.at) ++walk.at;
}

void Lifecycle::runStarts() {
    // By index and against the current size, since onStart may make more components live: they
    // join the queue and start in this same run.
    for (size_t i = 0; i < awaitingStart.size(); ++i) {
        Component* component = awaitingStart[i].get();
        if (!component || !component->live_ || component->started_) continue;
        component->started_ = true;
        // Listed before onStart runs, so that a sleep called within that step already has a place
        // to leave and return to.
        enlist(*component);
        guarded(component->object_, [&] { component->onStart(); });
    }
    awaitingStart.clear();
}

void Lifecycle::runPass(unsigned pass, void (Component::*step)()) {
    PassList& list = listOf(pass);
    bool& leavers = leaversIn(pass);
    // The end is fixed at the beginning, so a component first listed during the pass has its turn
    // in the next run.
    for (walk = {pass, 0, list.size(), lastListed}; walk.at < walk.end; ++walk.at) {
        Component* component = list[walk.at].component.get();
        if (!component || !component->live_ || component->asleepIn_ & pass) continue;
        guarded(component->object_, [&] { (component->*step)(); });
        // The empty steps of the base class clear this bit, so a step that nobody overrides costs
        // one call before the sweep takes it out.
        if (!(component->passes_ & pass)) leavers = true;
    }
    walk = {};
    if (std::exchange(leavers, false)) sweep(pass);
}

void Lifecycle::sweep(unsigned pass) {
    // Leaving the list for good, or only while asleep.
    const auto stays = [pass](const Component& component) { return component.live_ && component.passes_ & pass; };
    std::erase_if(listOf(pass), [&](const Listed& entry) {
        Component* component = entry.component.get();
        if (!component) return true;
        if (stays(*component) && !(component->asleepIn_ & pass)) return false;
        // One that only sleeps keeps listedIn_, and with it the place that it wakes to. One that
        // left loses both, and is listed anew at the end if it returns.
        component->presentIn_ &= ~pass;
        if (!stays(*component)) component->listedIn_ &= ~pass;
        return true;
    });
    std::erase_if(sleepers[slotOf(pass)], [&](const Ref<Component>& entry) {
        Component* component = entry.get();
        if (!component) return true;
        // For a woken component the entry in the pass's list counts, so only the parked bit is
        // cleared for it and its listedIn_ stays.
        const bool sleeps = component->asleepIn_ & pass && component->listedIn_ & pass;
        if (sleeps && stays(*component)) return false;
        if (sleeps) component->listedIn_ &= ~pass;
        component->parkedIn_ &= ~pass;
        return true;
    });
}

void Lifecycle::doom(Object& object) {
    if (!std::exchange(object.doomed_, true)) doomedObjects.emplace_back(object);
}

// It may be queued more than once: entries that are left after it has been freed are empty, and
// are passed over.
void Lifecycle::doom(Component& component) { doomedComponents.emplace_back(component); }

void Lifecycle::doomScene() {
    // Only the root's own children are looked at, which is why keepAcrossScenes moves an object
    // there first.
    for (const auto& object : Object::root().children_)
        if (!object->persistent_) doom(*object);
}

void Lifecycle::end(Component& component) {
    if (std::exchange(component.ended_, true)) return;
    // With ended_ set it can no longer be live, so a live component gets its onDisable here, ahead
    // of onDestroy.
    refreshLive(component);
    guarded(component.object_, [&] { component.onDestroy(); });
    component.stopAllRoutines();
}

// The steps may add components, and add or move out children.
void Lifecycle::endTree(Object& object) {
    for (size_t i = 0; i < object.components_.size(); ++i) end(*object.components_[i]);
    for (const auto& child : object.children())
        if (child->parent_ == &object) endTree(*child);
}

void Lifecycle::destroyDoomed() {
    // Last steps may doom more. Each round takes the queues as they are and leaves them empty for
    // what comes, until a round adds nothing.
    while (!doomedObjects.empty() || !doomedComponents.empty()) {
        for (const auto& component : std::exchange(doomedComponents, {})) {
            if (!component) continue;
            end(*component);
            if (component->asGrouping()) --component->object_->groupings_;
            component->object_->reshape();
            eraseOwned(component->object_->components_, component.get());
        }
        // All of a batch still exist while any of them runs its last steps.
        const auto batch = std::exchange(doomedObjects, {});
        // The whole batch is switched off before the first onDestroy in it, so that step meets
        // doomed objects that are already inactive.
        for (const auto& object : batch)
            if (object) object->setActive(false);
        for (const auto& object : batch)
            if (object) endTree(*object);
        for (const auto& object : batch) {
            // Empty if an ancestor in the same batch was freed first and took it along.
            if (!object) continue;
            object->parent_->reshape();
            eraseOwned(object->parent_->children_, object.get());
        }
    }
}

// Frees the root's children from the last to the first and runs neither onDisable nor onDestroy.
// The lists are cleared afterwards, so that whatever destructors put there goes too. The root
// itself stays.
void Lifecycle::freeEverything() {
    auto& objects = Object::root().children_;
    Object::root().reshape();
    while (!objects.empty()) eraseOwned(objects, objects.back().get());
    awaitingStart.clear();
    for (PassList& list : passLists) list.clear();
    for (ComponentList& list : sleepers) list.clear();
    mayHoldLeavers.fill(false);
    walk = {};
    doomedObjects.clear();
    doomedComponents.clear();
}

}  // namespace engine
