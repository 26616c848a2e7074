#include "engine/scene/templates.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/run_state.h"
#include "engine/core/time.h"
#include "engine/scene/blueprint.h"
#include "engine/scene/lifecycle.h"
#include "engine/tween/tween.h"

namespace engine {
namespace {

// Marks a spawned object. A clone gets an empty one, and so belongs to no pool.
struct Pooled : Component {
    std::shared_ptr<const Blueprint> blueprint;
    bool inPool = false;
};

// The objects that wait in a pool, last in first out, so those at the front have waited longest.
struct Pool {
    std::vector<Ref<Pooled>> waiting;
    size_t fewestWaiting = 0;  // since the pools were last trimmed
};

std::unordered_map<const Blueprint*, Pool> pools;
double lastTrim = 0;

const StartsOver poolsStartOver{[] { pools.clear(); }};
const StartsOver trimStartsOver{[] { lastTrim = 0; }, Reach::Process};

Object& poolRoot() {
    static Ref<Object> root;
    if (!root) {
        root = Object::create("Pool");
        root->hide();
        root->keepAcrossScenes();
    }
    return *root;
}

Object& orRoot(const Ref<Object>& parent) { return parent ? *parent : Object::root(); }

Object& awakened(Object* object) {
    Lifecycle::awaken({&object, 1});
    return *object;
}

Object* takeFromPool(const Blueprint& blueprint) {
    Pool& pool = pools[&blueprint];
    while (!pool.waiting.empty()) {
        Pooled* pooled = pool.waiting.back().get();
        pool.waiting.pop_back();
        pool.fewestWaiting = std::min(pool.fewestWaiting, pool.waiting.size());
        if (!pooled || pooled->object().doomed()) continue;
        pooled->inPool = false;
        return &pooled->object();
    }
    return nullptr;
}

}  // namespace

Object& instantiate(std::string_view path, Ref<Object> parent, const TemplateArguments& arguments) {
    return awakened(&Blueprint::of(path, arguments)->build(orRoot(parent)));
}

Object& spawn(std::string_view path, Ref<Object> parent, const TemplateArguments& arguments) {
    std::shared_ptr<const Blueprint> shared = Blueprint::of(path, arguments);
    const Blueprint& blueprint = *shared;
    if (Object* object = takeFromPool(blueprint)) {
        stopTweensBelow(*object);  // any that were put on it while it lay in the pool
        object->setParent(orRoot(parent), Keep::Local);
        object->name = blueprint.name;
        static_cast<Placement&>(*object) = blueprint.placement;
        object->setActive(blueprint.active);
        return *object;
    }
    Object& object = blueprint.build(orRoot(parent));
    auto mark = std::make_unique<Pooled>();
    mark->blueprint = std::move(shared);
    Lifecycle::attach(object, std::move(mark), componentType<Pooled>());
    return awakened(&object);
}

void despawn(Target target) {
    auto* pooled = target->tryGet<Pooled>();
    if (!pooled || !pooled->blueprint) {
        target->hide();
        return target->destroy();
    }
    if (std::exchange(pooled->inPool, true)) return;
    pooled->cancelAllCalls();
    target->hide();
    stopTweensBelow(target);
    target->setParent(poolRoot(), Keep::Local);
    pools[pooled->blueprint.get()].waiting.emplace_back(pooled);
}

void despawn(Target target, float delay) {
    auto* pooled = target->tryGet<Pooled>();
    if (!pooled) return target->destroy(delay);
    if (!pooled->inPool) pooled->after(delay, [pooled] { despawn(*pooled); });
}

void trimPools() {
    if (Time::now(Clock::Real) < lastTrim + poolTrimSeconds) return;
    lastTrim = Time::now(Clock::Real);
    for (auto& [blueprint, pool] : pools) {
        const auto unused = pool.waiting.begin() + static_cast<std::ptrdiff_t>(pool.fewestWaiting);
        for (auto each = pool.waiting.begin(); each != unused; ++each) {
            if (*each) (*each)->object().destroy();
        }
        pool.waiting.erase(pool.waiting.begin(), unused);
        std::erase_if(pool.waiting, [](const Ref<Pooled>& each) { return !each; });
        pool.fewestWaiting = pool.waiting.size();
    }
    // An empty pool is made again when it is needed. Its blueprint may be gone by then, and its address taken.
    std::erase_if(pools, [](const auto& entry) { return entry.second.waiting.empty(); });
    Blueprint::releaseUnused();
}

bool isInPool(Target target) {
    const auto* pooled = target->tryGet<Pooled>();
    return pooled && pooled->inPool;
}

}  // namespace engine
