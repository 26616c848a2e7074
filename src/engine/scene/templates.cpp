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
struct Pooled final : Component {
    std::shared_ptr<const Blueprint> blueprint;
    bool inPool = false;
    bool asNew = false;  // it comes back as a new one
};

// The objects that wait in a pool, last in first out, so those at the front have waited longest.
struct Pool {
    std::vector<Ref<Pooled>> waiting;
    size_t fewestWaiting = 0;  // since the pools were last trimmed
};

// The pool of a blueprint and of a way of coming back.
using PoolKey = std::pair<const Blueprint*, bool>;
struct PoolKeyHash {
    size_t operator()(const PoolKey& key) const { return std::hash<const Blueprint*>()(key.first) ^ key.second; }
};
std::unordered_map<PoolKey, Pool, PoolKeyHash> pools;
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

Object* takeFromPool(const PoolKey& key) {
    Pool& pool = pools[key];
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

Object& marked(Object& object, std::shared_ptr<const Blueprint> blueprint, bool asNew) {
    auto mark = std::make_unique<Pooled>();
    mark->blueprint = std::move(blueprint);
    mark->asNew = asNew;
    Lifecycle::attach(object, std::move(mark), componentType<Pooled>());
    return object;
}

}  // namespace

Object& instantiate(std::string_view path, Ref<Object> parent, const TemplateArguments& arguments) {
    return awakened(&Blueprint::of(path, arguments)->build(orRoot(parent)));
}

Object& spawn(std::string_view path, Ref<Object> parent, const TemplateArguments& arguments) {
    std::shared_ptr<const Blueprint> shared = Blueprint::of(path, arguments);
    const Blueprint& blueprint = *shared;
    if (Object* object = takeFromPool({&blueprint, false})) {
        stopTweensBelow(*object);  // any that were put on it while it lay in the pool
        object->setParent(orRoot(parent), Keep::Local);
        object->name = blueprint.name;
        static_cast<Placement&>(*object) = blueprint.placement;
        object->setActive(blueprint.active);
        return *object;
    }
    return awakened(&marked(blueprint.build(orRoot(parent)), std::move(shared), false));
}

Object& spawnAsNew(std::string_view path, Ref<Object> parent, const TemplateArguments& arguments) {
    std::shared_ptr<const Blueprint> shared = Blueprint::of(path, arguments);
    const Blueprint& blueprint = *shared;
    if (!blueprint.copiesAsItStands()) return awakened(&blueprint.build(orRoot(parent)));
    Object* object = takeFromPool({&blueprint, true});
    // One that was changed since it was built is no longer its template's.
    for (constexpr size_t itsMark = 1; object && !blueprint.shapes(*object, itsMark);
         object = takeFromPool({&blueprint, true}))
        object->destroy();
    if (object) {
        blueprint.rebuild(*object, orRoot(parent));
        return awakened(object);
    }
    return awakened(&marked(blueprint.build(orRoot(parent)), std::move(shared), true));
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
    // The tweens of one that comes back as new end as it does, since they no longer know it; until then it is still.
    if (!pooled->asNew) stopTweensBelow(target);
    target->setParent(poolRoot(), Keep::Local);
    pools[{pooled->blueprint.get(), pooled->asNew}].waiting.emplace_back(pooled);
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
