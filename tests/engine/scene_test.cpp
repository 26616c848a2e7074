/*
 * Checks how objects and components live: the order of passes in a frame, creation and
 * destruction, placement in the tree, templates, pools, scenes, events, random numbers and
 * picking. Components write what happens to them into a shared list of steps, which the tests
 * compare or take away between stages; other tests read counts, references and positions. Much of
 * this is settled only as frames run, so a test makes a change, runs frames and then looks. A
 * reference turns false once its object is destroyed, and faults inside callbacks are counted as
 * errors that the tests collect.
 */
#include "engine/input/input.h"
#include "engine/input/picking.h"
#include "engine/render/animator.h"
#include "engine/scene/blueprint.h"
#include "support/test.h"

namespace puffmere {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

std::vector<std::string> steps;
const StartsOver stepsStartOver{[] { steps.clear(); }, Reach::Process};
// Hands over the steps so far and leaves the list empty, so that the next comparison sees just
// what came after.
std::vector<std::string> takeSteps() { return std::exchange(steps, {}); }

struct StepProbe : Component {
    int value = 0;
    // Called from onDestroy after the step is noted, so a test can make changes in the midst of a
    // destruction.
    Callback whenDestroyed;

    void note(std::string_view step) { steps.push_back(fmt::format("{} {}", object().name, step)); }
    void configure(const Markup& markup) override { markup.read("value", value); }
    void onCreate() override { note("create"); }
    void onEnable() override { note("enable"); }
    void onStart() override { note("start"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override {
        note("destroy");
        if (whenDestroyed) whenDestroyed();
    }
};
// Registered so that templates can name it as an element.
REGISTER_COMPONENT(StepProbe);

void expectNear(Vec2 actual, Vec2 expected) { EXPECT_LT(glm::distance(actual, expected), 1e-4f); }

TEST(Frame, RunsItsPassesInOrder) {
    struct Everything : Component {
        void onStart() override { steps.emplace_back("start"); }
        void update() override { steps.emplace_back("update"); }
        void animate() override { steps.emplace_back("animate"); }
        void lateUpdate() override { steps.emplace_back("late"); }
        void onDestroy() override { steps.emplace_back("destroy"); }
        Routine run() {
            co_await nextFrame();
            steps.emplace_back("routine");
            co_await endOfFrame();
            steps.emplace_back("end");
        }
    };
    auto& all = Object::create("A").add<Everything>();
    // Asked for before anything else, yet the object goes through the whole frame: its destruction
    // is the last step.
    all.object().destroy();
    // A tween as long as one frame's step ends within the single frame that the test runs.
    moveTo(all, Vec2(1), Time::step).then(&all, [] { steps.emplace_back("tween"); });
    all.start(all.run());
    all.after(0, [] { steps.emplace_back("call"); });
    Input::keyPressed.subscribe(&all, [](Key) { steps.emplace_back("input"); });
    Input::feedKey(Key::Back);
    runFrames(1);
    EXPECT_THAT(steps, ElementsAre("input", "start", "update", "call", "routine", "tween", "animate", "late", "end",
                                   "destroy"));
}

// A wait that is answered at once runs no frame; one that never is gives up after its time, even at time scale 0.
TEST(Frame, RunningUntilAConditionStopsWhenItHoldsOrItsRealTimeIsUp) {
    int frames = 0;
    Application::frameBegan.subscribe(&Object::create("Counter"), [&frames] { ++frames; });
    EXPECT_TRUE(Application::runUntil([] { return true; }, 1));
    EXPECT_EQ(frames, 0);
    EXPECT_TRUE(Application::runUntil([&frames] { return frames == 5; }, 1));
    EXPECT_EQ(frames, 5);
    Time::scale = 0;
    // At scale 0 game time would never reach the limit. Half a second of real time is 30 frames,
    // which takes the count from 5 to 35.
    EXPECT_FALSE(Application::runUntil([] { return false; }, 0.5f));
    EXPECT_EQ(frames, 35);
}

TEST(Frame, AnExceptionEndsOnlyItsCallbackAndIsCountedUnderTheObjectsPath) {
    struct Thrower : Component {
        Callback onUpdate;
        void update() override {
            // Taken out before it is called, so that an exception cannot leave it in place to be
            // thrown again in the next update.
            if (onUpdate) std::exchange(onUpdate, nullptr)();
        }
    };
    auto& thrower = Object::create("Child", Object::create("Parent")).add<Thrower>();
    const Callback oops = [] { throw std::runtime_error("oops"); };
    // Each entry lets the same exception escape from another kind of callback: an update, a
    // delayed call, the end of a tween, a tween's steps and an event's handler.
    const Callback ways[] = {
        [&] { thrower.onUpdate = oops; },
        [&] { thrower.after(0, oops); },
        [&] { fadeTo(thrower, 0, Time::step).then(&thrower, oops); },
        [&] { tweenValue(thrower, 0, 1, 1, [&](float) { oops(); }); },
        [&] {
            Event<> happened;
            happened.subscribe(&thrower, oops);
            happened.raise();
        },
    };
    for (const Callback& provoke : ways) {
        provoke();
        // A later call on the same object must still run, which shows that the exception ended the
        // callback and not its owner.
        thrower.after(0, [] { steps.emplace_back("next"); });
        runFrames(3);
        // Over three frames a tween that went on after its exception would throw repeatedly, so a
        // single error also shows that it was ended.
        EXPECT_EQ(takeErrors(), 1);
        EXPECT_THAT(lastError(), testing::StartsWith("Parent/Child: "));
        EXPECT_THAT(takeSteps(), ElementsAre("next"));
    }
}

TEST(Frame, WhatIsAddedWhileAPassRunsWaitsForTheNextFrame) {
    // Static because the member functions of a local struct cannot use the ordinary local
    // variables around it.
    static std::map<std::int64_t, int> updates, calls;
    struct Breeder : Component {
        int generations = 0;
        void update() override {
            ++updates[Time::frame()];
            // Taken and reset to 0, so that each one breeds once. With 2 it creates 40 that hold
            // 1, and with 0 the result is -1 and it creates none.
            const int young = std::exchange(generations, 0) - 1;
            for (int i = 0; young >= 0 && i < 40; ++i) Object::create("Young").add<Breeder>().generations = young;
        }
    };
    auto& first = Object::create("First").add<Breeder>();
    first.generations = 2;
    std::function<void(int)> breed = [&](int generations) {
        ++calls[Time::frame()];
        // The generation is copied because the call runs after this function has returned; breed
        // itself outlives the frames run below.
        for (int i = 0; generations > 0 && i < 40; ++i) first.after(0, [&, generations] { breed(generations - 1); });
    };
    first.after(0, [&] { breed(2); });
    runFrames(4);
    using testing::Pair;
    // The first updates alone in frame 1, then 1 + 40, then 1 + 40 + 1600, and from there the
    // number stays. Each delayed call runs once, so calls count a single generation in each frame.
    EXPECT_THAT(updates, ElementsAre(Pair(1, 1), Pair(2, 41), Pair(3, 1641), Pair(4, 1641)));
    EXPECT_THAT(calls, ElementsAre(Pair(1, 1), Pair(2, 40), Pair(3, 1600)));
}

// One asleep in a pass is passed over. Woken, it is called in its place among the others, also in the running pass if
// its place lies ahead; one that was disabled for a frame meanwhile comes last, as it would have awake.
TEST(Frame, ASleeperIsPassedOverAndWokenInItsPlace) {
    struct Sleeper : Component {
        Callback next;
        void animate() override {
            steps.push_back(object().name);
            // Emptied before the call, so that each instruction is carried out in one frame alone.
            if (next) std::exchange(next, nullptr)();
        }
        void rest() { sleep(animatePass); }
        void rise() { wake(animatePass); }
    };
    Sleeper& a = Object::create("A").add<Sleeper>();
    Sleeper& b = Object::create("B").add<Sleeper>();
    Sleeper& c = Object::create("C").add<Sleeper>();
    const auto frame = [] {
        runFrames(1);
        return fmt::format("{}", fmt::join(takeSteps(), " "));
    };
    // B goes to sleep from inside its own call, so it is still listed in this frame and missing
    // from the next.
    b.next = [&] { b.rest(); };
    EXPECT_EQ(frame(), "A B C");
    EXPECT_EQ(frame(), "A C");
    // A is called before B, so B's place still lies ahead in the running pass and it is called in
    // the same frame.
    a.next = [&] { b.rise(); };
    EXPECT_EQ(frame(), "A B C");

    b.next = [&] { b.rest(); };
    EXPECT_EQ(frame(), "A B C");
    c.next = [&] { b.rise(); };
    EXPECT_EQ(frame(), "A C");  // behind C's place
    EXPECT_EQ(frame(), "A B C");

    b.next = [&] { b.rest(); };
    EXPECT_EQ(frame(), "A B C");
    // Disabled and enabled again without a frame between, B keeps its old place once woken.
    b.setEnabled(false);
    b.setEnabled(true);
    b.rise();
    EXPECT_EQ(frame(), "A B C");
    b.next = [&] { b.rest(); };
    EXPECT_EQ(frame(), "A B C");
    b.setEnabled(false);
    EXPECT_EQ(frame(), "A C");
    b.setEnabled(true);
    // Enabling does not wake it: B was asleep when it was disabled and still is.
    EXPECT_EQ(frame(), "A C");
    b.rise();
    EXPECT_EQ(frame(), "A C B");
}

TEST(Objects, AComponentIsEnabledAtOnceAndStartedInTheNextFrame) {
    Object& object = Object::create("A");
    object.add<StepProbe>();
    EXPECT_THAT(takeSteps(), ElementsAre("A create", "A enable"));
    // Two frames but one start in the steps below, and hiding and showing the object does not
    // bring about another.
    runFrames(2);
    object.hide();
    object.show();
    runFrames(1);
    EXPECT_THAT(takeSteps(), ElementsAre("A start", "A disable", "A enable"));
}

TEST(Objects, DestructionWaitsForTheEndOfTheFrameAndMayCauseMore) {
    // With game time standing still, destruction must work all the same.
    Time::scale = 0;
    const Ref<Object> first = Object::create("First");
    const Ref<Object> second = Object::create("Second");
    const Ref<Object> child = Object::create("Child", first);
    // The references are copied into the callback, which runs later, during the frame.
    first->add<StepProbe>().whenDestroyed = [=] {
        second->destroy();
        Object::create("Heir");
    };
    takeSteps();

    first->destroy();
    // Still there after being asked to go, as the frame has not yet ended.
    EXPECT_TRUE(first);
    runFrames(1);
    EXPECT_THAT(steps, testing::IsSupersetOf({"First disable", "First destroy"}));
    // The second was destroyed from inside the first one's destruction and goes in the same frame;
    // the child goes with its parent.
    EXPECT_FALSE(first || second || child);
    // Using a dead reference throws instead of reaching into an object that is gone.
    EXPECT_THROW(first->show(), std::logic_error);
    EXPECT_TRUE(Object::findActive("Heir"));
}

TEST(Objects, ShuttingDownRunsNoSteps) {
    Object::create("A").add<StepProbe>();
    takeSteps();
    Application::shutDown();
    EXPECT_THAT(steps, testing::IsEmpty());
    EXPECT_EQ(Object::count(), 0);
}

TEST(Objects, ReparentingKeepsWorldOrLocalPlacementEvenWhenInactive) {
    Object& frame = Object::create("Frame");
    frame.position = {10, 0, 1};
    frame.scale = Vec2(2);
    frame.rotation = 90;
    // Hidden before the others join it, so the sums below must hold in an inactive tree.
    frame.hide();
    Object& kept = Object::create("Kept");
    kept.position = {10, 4, 0};
    Object& carried = kept.clone();

    kept.setParent(frame, Keep::World);
    carried.setParent(frame, Keep::Local);
    expectNear(kept.worldPosition(), {10, 4});
    // In the world it lies (0, 4) from the frame. Turned back by 90 degrees that is (4, 0), and
    // halved for the scale of 2 it is (2, 0).
    expectNear(kept.position, {2, 0});
    expectNear(kept.scale, Vec2(0.5f));
    EXPECT_NEAR(kept.rotation, -90, 1e-3);
    // Its local (10, 4) doubles to (20, 8), turns to (-8, 20), and from the frame's place at (10,
    // 0) comes to (2, 20).
    expectNear(carried.worldPosition(), {2, 20});
    EXPECT_FALSE(kept.active());
    // Looking below a given object finds inactive ones too, while findActive passes them over.
    EXPECT_TRUE(frame.find("Kept"));
    EXPECT_FALSE(Object::findActive("Kept"));
    // An object cannot be put below its own child, as the tree would then close into a ring.
    EXPECT_THROW(frame.setParent(kept), std::logic_error);
}

TEST(Objects, ChildrenKeepTheirOrderAlsoInACloneOfAnInactiveTree) {
    Object& parent = Object::create("Parent");
    parent.hide();
    for (const char* name : {"a", "b", "c", "d"}) Object::create(name, parent);
    // The front is the end of the list: a b c d becomes b c d a, and d moved to index 0 makes it d
    // b c a.
    parent.child("a").moveToFront();
    parent.child("d").setSiblingIndex(0);
    parent.child("b").add<StepProbe>();
    takeSteps();

    Object& copy = parent.clone();
    std::string order;
    for (const auto& child : copy.children()) order += child->name;
    EXPECT_EQ(order, "dbca");
    runFrames(1);
    // In a hidden copy the component is created but neither enabled nor started, even after a
    // frame; showing the copy brings both.
    EXPECT_THAT(takeSteps(), ElementsAre("b create"));
    copy.show();
    runFrames(1);
    EXPECT_THAT(takeSteps(), ElementsAre("b enable", "b start"));
}

TEST(Objects, RectanglesFollowAnchorsAndPivots) {
    defineTemplate("T", R"(<Object size="200 100">
        <Object name="Corner" anchor="1 1" pivot="1 1" size="20 10" pos="-5 0"/>
        <Object name="Strip" anchor="0 0 1 0" size="-20 30" pivot="0.5 0"/>
    </Object>)");
    Object& panel = instantiate("T");
    // The panel reaches from -100 to 100 and from -50 to 50. The corner's pivot sits at (100, 50)
    // moved left by 5, so its box of 20 by 10 ends at (95, 50).
    EXPECT_EQ(panel.child("Corner").worldRect(), (Rect{{75, 40}, {95, 50}}));
    panel.size = {400, 100};
    // Anchored to both sides, the strip's width is the panel's plus its own -20: 400 gives 380,
    // from -190 to 190. It stands on the lower edge at -50 and is 30 high.
    EXPECT_EQ(panel.child("Strip").worldRect(), (Rect{{-190, -50}, {190, -20}}));
}

// Worked out afresh, as a recursion up the tree would.
Transform placeByRecursion(const Object& object) {
    // The object without a parent counts as the identity, so its own local transform does not
    // enter into the product.
    return object.parent() ? placeByRecursion(*object.parent()) * object.localTransform() : Transform();
}

// Compares exactly, so a kept transform has to come from the same products in the same order as
// the recursion.
void expectPlacedAsWorkedOut(const Object& object) {
    const Transform kept = object.worldTransform();
    const Transform fresh = placeByRecursion(object);
    EXPECT_EQ(kept.xAxis, fresh.xAxis) << object.path();
    EXPECT_EQ(kept.yAxis, fresh.yAxis) << object.path();
    EXPECT_EQ(kept.origin, fresh.origin) << object.path();
}

TEST(Objects, APlaceInTheWorldFollowsEveryChangeAboveItAndItsOwn) {
    defineTemplate("T", R"(<Object size="200 100" pos="3 4 1">
        <Object name="Band" anchor="0 0 1 0" size="-20 30" pivot="0.5 0">
            <Object name="Badge" anchor="1 1" pivot="0 1" size="20 10" pos="-5 0" rotation="15">
                <Object name="Dot" pos="2 1" scale="0.5"/>
            </Object>
        </Object>
    </Object>)");
    Object& panel = instantiate("T");
    Object& other = Object::create("Other");
    other.position = {-40, 7, 0};
    Object& band = panel.child("Band");
    Object& badge = band.child("Badge");
    Object& dot = badge.child("Dot");
    // The root is changed by the last entry below and is put back at the end of the test.
    const Vec2 rootSize = Object::root().size;
    // Asking once before any change lets the transforms be kept, so that one left stale by a
    // change can show.
    expectPlacedAsWorkedOut(dot);

    // The changes add up, each made on top of those before it. They reach the dot from every level
    // above it, through its own position and through a change of parent.
    const std::vector<std::pair<std::string_view, std::function<void()>>> changes{
        {"nothing", [] {}},
        {"the top's place", [&] { panel.position.x = 30; }},
        {"the top's size, which stretches the band and so moves the badge", [&] { panel.size = {400, 100}; }},
        {"the top's pivot", [&] { panel.pivot = {0, 0}; }},
        {"the band's anchors", [&] { band.anchorMax = {1, 0.5f}; }},
        {"the band's size", [&] { band.size.y = 50; }},
        {"the badge's turn", [&] { badge.rotation = -30; }},
        {"the badge's scale", [&] { badge.scale = {2, -1}; }},
        {"its own place", [&] { dot.position = {0, 9, 2}; }},
        {"the band's new parent", [&] { band.setParent(other, Keep::Local); }},
        {"the other's place", [&] { other.position.y = -3; }},
        {"the band back", [&] { band.setParent(panel, Keep::World); }},
        {"the root's rectangle", [&] { Object::root().size = {640, 960}; }},
    };
    for (const auto& [change, make] : changes) {
        SCOPED_TRACE(change);
        make();
        expectPlacedAsWorkedOut(dot);
        expectPlacedAsWorkedOut(badge);
    }
    Object::root().size = rootSize;
}

TEST(Objects, APlaceFarDownALongLineFollowsItsTop) {
    // Each object becomes the parent of the next, so the last is a hundred levels down, with every
    // level turning it one degree further.
    Object* at = &Object::create("Line");
    Object& top = *at;
    for (int i = 0; i < 100; ++i) {
        at = &Object::create(fmt::format("{}", i), *at);
        at->position = {1, 0, 0};
        at->rotation = 1;
    }
    expectPlacedAsWorkedOut(*at);
    top.position.y = 50;
    expectPlacedAsWorkedOut(*at);
    // A change near the bottom, after one at the top, must be followed too when most of the line
    // above is unchanged.
    at->parent()->parent()->scale = Vec2(3);
    expectPlacedAsWorkedOut(*at);
}

TEST(Templates, IncludeOthersWithParametersAndOverrides) {
    // The root's probe takes its value from the parameter n, which is 1 unless the including
    // template gives another.
    defineTemplate("Inner", R"(<Object scale="2"><Param name="n" default="1"/>
        <StepProbe value="{n}"/>
        <Object name="Box"><StepProbe name="Label" value="5" pos="1 2"/></Object>
    </Object>)");
    // The first inclusion passes its own parameter on as n, overrides a component deep inside by
    // its path and adds an object under Box. The second changes nothing.
    defineTemplate("Outer", R"(<Object><Param name="colour" default="0"/>
        <Object name="A" template="Inner" n="{colour}" pos="3 4">
            <StepProbe name="Box/Label" value="6"/>
            <Object name="Box/Extra" active="false"/>
        </Object>
        <Object template="Inner"/>
    </Object>)");
    Object& outer = instantiate("Outer", {}, {{"colour", 7}});
    Object& copy = outer.clone();
    // The clone must agree with the original in each point, overrides included.
    for (const Object* made : {&outer, &copy}) {
        EXPECT_EQ(made->get<StepProbe>("A").value, 7);
        EXPECT_EQ(made->child("A").scale, Vec2(2));
        EXPECT_EQ(made->get<StepProbe>("A/Box/Label").value, 6);
        EXPECT_EQ(made->child("A/Box/Label").position, Vec3(1, 2, 0));
        // Label and the added Extra: an inactive child counts too.
        EXPECT_EQ(made->child("A/Box").childCount(), 2);
        // Without a name of its own the second inclusion is called after its template. It keeps 5,
        // so the override in the first did not leak into it.
        EXPECT_EQ(made->get<StepProbe>("Inner/Box/Label").value, 5);
    }
}

// Counts its configurings, and is copied as it stands.
struct Copied : Component {
    static constexpr bool copyOnClone = true;
    // Shared by all instances, so it tells how often markup was read, however many objects were
    // made.
    static inline int configured = 0;
    int value = 0;
    void configure(const Markup& markup) override {
        ++configured;
        markup.read("value", value);
    }
};
REGISTER_COMPONENT(Copied);

TEST(Templates, CopyAComponentConfiguredOnceInARunAsConfiguringItGives) {
    defineTemplate("C", R"(<Object><Copied value="4" enabled="false"/><Copied name="On" value="5"/></Object>)");
    Copied::configured = 0;
    Object& first = instantiate("C");
    // Changes the object and not what later ones are copied from: the next instance below still
    // has 4.
    first.get<Copied>().value = 9;
    for (const Object* made : {&first, &instantiate("C"), &spawn("C")}) {
        EXPECT_FALSE(made->get<Copied>().enabled());
        EXPECT_TRUE(made->get<Copied>("On").enabled());
        EXPECT_EQ(made->get<Copied>("On").value, 5);
    }
    EXPECT_EQ(instantiate("C").get<Copied>().value, 4);
    // The template holds two of these components, each configured once, although it was made four
    // times by now.
    EXPECT_EQ(Copied::configured, 2);
    // A new run may have replaced what a component took from its markup, so it is configured again.
    Application::startAnotherRun([] {});
    EXPECT_EQ(instantiate("C").get<Copied>().value, 4);
    EXPECT_EQ(Copied::configured, 4);
}

// What an animator reads of a template is kept for the next object, and not for a template that changes it.
TEST(Templates, WhatIsReadOnceIsNotLentToAnOverride) {
    defineTemplate("Frog", R"(<Object><Animator speed="2" clock="real"/></Object>)");
    defineTemplate("Toad", R"(<Object><Object name="A" template="Frog"><Animator speed="3"/></Object></Object>)");
    // The second Frog comes from what was kept. Toad overrides the speed but keeps the clock of
    // the included template, and the last Frog shows that the override did not change what is
    // kept.
    for (const auto& [path, speed] : {std::pair{"Frog", 2.f}, {"Frog", 2.f}, {"Toad", 3.f}, {"Frog", 2.f}}) {
        Object& made = instantiate(path);
        const Animator& animator = made.tryGet<Animator>() ? made.get<Animator>() : made.get<Animator>("A");
        EXPECT_EQ(animator.speed, speed) << path;
        EXPECT_EQ(animator.clock, Clock::Real) << path;
    }
}

TEST(Templates, FaultsNameFileAndLine) {
    // The order matters: the templates are named by their index, and the fourth has to include
    // itself as Bad3.
    const std::pair<const char*, const char*> cases[] = {
        {"<Object>\n\n<Nonsense/></Object>", "Bad0:3: <Nonsense>: no such component"},
        {"<Object>\n<StepProbe valeu='1'/></Object>", "Bad1:2: <StepProbe>: unknown attribute valeu"},
        {"<Object>\n<Object pos='left'/></Object>", "Bad2:2: <Object>: pos cannot be"},
        {"<Object template='Bad3'/>", "Bad3:1: <Object>: templates include each other"},
        {"<Object>\n<Object></Wrong>", "Bad4:2: "},
    };
    for (int i = 0; const auto& [xml, message] : cases) {
        const std::string path = fmt::format("Bad{}", i++);
        defineTemplate(path, xml);
        // XML that does not parse is reported when it is defined. Instantiating it as well would
        // count a second error for the same fault.
        if (hasTemplate(path)) instantiate(path);
        EXPECT_EQ(takeErrors(), 1) << xml;
        EXPECT_THAT(lastError(), HasSubstr(message));
    }
    instantiate("No/Such");
    EXPECT_EQ(takeErrors(), 1);
}

TEST(Pools, ReuseObjectsWithoutCreatingOrStartingThemAgain) {
    defineTemplate("P", R"(<StepProbe pos="1 1"/>)");
    Object& first = spawn("P");
    runFrames(1);
    moveTo(first, Vec2(9), 1);
    // A delayed return that is still pending when the object is returned at once. It must not take
    // the object away again in its next use.
    despawn(first, 0.5f);
    runFrames(1);
    despawn(first);
    // Returning an object twice has no further effect; the steps below show a single disable.
    despawn(first);
    EXPECT_TRUE(isInPool(first));

    EXPECT_EQ(&spawn("P"), &first);
    runFor(1);
    EXPECT_THAT(takeSteps(), ElementsAre("P create", "P enable", "P start", "P disable", "P enable"));
    // The tween begun in the first use has ended too, and the object is back at the place that its
    // template gives.
    EXPECT_EQ(first.position, Vec3(1, 1, 0));
    // The first is still in use, so another has to be made.
    EXPECT_NE(&spawn("P"), &first);
}

TEST(Pools, KeepWhatWasNeededLatelyAndDestroyTheRest) {
    defineTemplate("P", "<Object/>");
    const auto spawnAndDespawn = [](int count) {
        std::vector<Ref<Object>> spawned;
        spawned.reserve(static_cast<std::size_t>(count));
        // All are taken out before any goes back. Returned one by one, the same object would serve
        // each time and the pool would hold just one.
        for (int i = 0; i < count; ++i) spawned.push_back(spawn("P"));
        for (const Ref<Object>& object : spawned) despawn(object);
        return spawned;
    };
    const std::vector<Ref<Object>> many = spawnAndDespawn(6);
    const auto alive = [&] { return std::ranges::count_if(many, [](const Ref<Object>& each) { return bool(each); }); };
    runFor(poolTrimSeconds + 1);
    // All six waited since they came back, but the pools had not been trimmed since before they were made.
    EXPECT_EQ(alive(), 6);

    spawnAndDespawn(2);
    // Two were needed since the last trim, so two of the six stay and four are destroyed. After a
    // further period in which none is used, the last two go as well.
    runFor(poolTrimSeconds + 1);
    EXPECT_EQ(alive(), 2);
    runFor(poolTrimSeconds + 1);
    EXPECT_EQ(alive(), 0);
    EXPECT_EQ(takeErrors(), 0);
}

TEST(Pools, LetTemplatesGoOnceUnusedButKeepThoseThatPooledObjectsComeFrom) {
    defineTemplate("Look", R"(<Object><Param name="n"/><StepProbe value="{n}"/></Object>)");
    defineTemplate("Effect", "<Object/>");
    const auto kept = [] { return Blueprint::keptCount().second; };
    // Each value of n gives a kept template of its own, so fifty values and the effect make 51.
    for (int n = 0; n < 50; ++n) instantiate("Look", {}, {{"n", n}}).destroy();
    const Ref<Object> effect = spawn("Effect");
    EXPECT_EQ(kept(), 51);

    // Long enough for three trims, after which the fifty unused ones have gone.
    runFor(3 * poolTrimSeconds + 1);
    // The effect is still out, so its template stays, and what it goes back to is the pool that it came from.
    EXPECT_EQ(kept(), 1);
    despawn(effect);
    // The same object comes back, so the pool still knew it by its template.
    EXPECT_EQ(&spawn("Effect"), effect.get());
    // What a test defined is read again.
    EXPECT_EQ(instantiate("Look", {}, {{"n", 3}}).get<StepProbe>().value, 3);
    EXPECT_EQ(takeErrors(), 0);
}

TEST(Scenes, CreateEverythingBeforeAnyStartAndSpareWhatIsKept) {
    defineTemplate("Scenes/S", R"(<Object><StepProbe name="A"/><StepProbe name="B"/></Object>)");
    const Ref<Object> old = Object::create("Old");
    // Made a child of an object that the scene change destroys, so that being kept must also save
    // it from its parent's end.
    const Ref<Object> kept = Object::create("Kept", old);
    kept->keepAcrossScenes();
    loadScene("S");
    runFrames(2);
    // Both are created before either is enabled, and both are enabled before either starts, so a
    // component can rely on its neighbours existing.
    EXPECT_THAT(steps, ElementsAre("A create", "B create", "A enable", "B enable", "A start", "B start"));
    EXPECT_FALSE(old);
    EXPECT_TRUE(kept);
}

TEST(Events, RunInOrderOverASnapshotAndEndWithTheirOwners) {
    Event<int> event;
    auto owner = std::make_unique<Tracked>();
    std::string heard;
    event.subscribe(forever(), [&](int n) {
        heard += 'a';
        // Subscribed during the raise, this handler is not called by that same raise but by the
        // next.
        if (n == 1) event.subscribe(forever(), [&](int) { heard += 'c'; });
        if (n == 2) throw std::runtime_error("oops");
    });
    event.subscribe(owner.get(), [&](int) { heard += 'b'; });
    event.raise(1);
    owner.reset();
    event.raise(2);
    // The first raise gives a and b. Then b's owner is gone, and the second gives a and c: the
    // exception in the first handler does not keep the other from running.
    EXPECT_EQ(heard, "abac");
    EXPECT_EQ(takeErrors(), 1);
}

TEST(Events, TakeChangesMadeByTheirHandlersAsTheyComeAndOutliveNone) {
    // One handler takes the next one's owner off, raises the event again inside, and subscribes a third.
    Event<int> event;
    const auto later = std::make_unique<Tracked>();
    std::string heard;
    event.subscribe(forever(), [&](int n) {
        heard += fmt::format("a{}", n);
        // Only the outer raise makes the changes; without this return the raise inside would start
        // another without end.
        if (n != 1) return;
        event.unsubscribe(later.get());
        event.raise(2);
        event.subscribe(forever(), [&](int m) { heard += fmt::format("c{}", m); });
    });
    event.subscribe(later.get(), [&](int n) { heard += fmt::format("b{}", n); });
    event.raise(1);
    // The handler of the owner taken off is missing from both raises, and the third one joined too
    // late for either.
    EXPECT_EQ(heard, "a1a2");
    event.raise(3);
    EXPECT_EQ(heard, "a1a2a3c3");
    EXPECT_TRUE(event.hasHandlers());

    // An event that ends in its own handler, inside a raise of itself, calls nothing more.
    auto owned = std::make_unique<Event<>>();
    int calls = 0;
    owned->subscribe(forever(), [&] {
        if (++calls == 1) return owned->raise();
        // Destroys the event while two raises of it are under way. Nothing captured may be used
        // after this line, as the handler itself belonged to the event.
        owned.reset();
    });
    owned->subscribe(forever(), [&] { calls += 10; });
    owned->raise();
    // The first handler ran once in each raise. Had the second run at all, it would have added 10.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(takeErrors(), 0);
}

TEST(Chance, RepeatsBySeedWithinItsBoundsWhateverDecorationDraws) {
    const auto draw = [](bool decorate) {
        seedRandom(7);
        std::vector<int> numbers;
        for (int i = 0; i < 200; ++i) {
            // Drawn from a generator of its own, so decoration does not shift the numbers that the
            // game draws.
            if (decorate) decorRng().next();
            numbers.push_back(rng().range(-1, 3));
        }
        return numbers;
    };
    const auto numbers = draw(false);
    EXPECT_EQ(numbers, draw(true));
    // For whole numbers the upper bound is left out: -1 to 3 gives -1, 0, 1 and 2.
    EXPECT_THAT(std::set(numbers.begin(), numbers.end()), ElementsAre(-1, 0, 1, 2));
}

TEST(Chance, FloatsSpanTheirWholeRange) {
    std::set<float> drawn;
    // The very next float after 1, so the range holds two values and both its ends must turn up.
    // Unlike whole numbers, floats include the upper bound.
    const float next = std::nextafter(1.f, 2.f);
    for (int i = 0; i < 100; ++i) drawn.insert(rng().range(1.f, next));
    EXPECT_THAT(drawn, ElementsAre(1.f, next));
}

TEST(Picking, FindsTheNearestLiveBoxOfTheWantedLayers) {
    defineTemplate("T", R"(<Object scale="2">
        <Collider name="Far" box="1" pos="0 0 1"/>
        <Collider name="Near" box="1" layer="3"/>
        <Collider name="Hidden" box="1" pos="0 0 -1" active="false"/>
    </Object>)");
    instantiate("T");
    // A box of 1 at scale 2 reaches 1 from the middle, so 0.9 hits and 1.1 misses. Smaller z is
    // nearer, and the inactive one at -1 is passed over.
    EXPECT_EQ(pick({0.9f, 0})->name, "Near");
    // Limited to the wanted layer, the pick goes past Near on layer 3 to the box behind it.
    EXPECT_EQ(pick({0.9f, 0}, 1)->name, "Far");
    EXPECT_FALSE(pick({1.1f, 0}));
}

}  // namespace
}  // namespace puffmere
