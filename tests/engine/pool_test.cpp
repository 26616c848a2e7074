#include "engine/render/frame.h"
#include "engine/render/particles.h"
#include "support/test.h"

namespace puffmere {
namespace {

using testing::ElementsAre;

std::vector<std::string> steps;
const StartsOver stepsStartOver{[] { steps.clear(); }, Reach::Process};

Event<> poked;

// Copied as it stands, and changed in every way that a life can change it.
struct Tally : Component {
    static constexpr bool copyOnClone = true;
    int value = 0;
    int frames = 0;

    void note(std::string_view step) { steps.push_back(fmt::format("{} {} {}", object().name, step, value)); }
    void configure(const Markup& markup) override { markup.read("value", value); }
    void onCreate() override {
        note("create");
        listen(poked, [this] { note("poked"); });
    }
    void onEnable() override { note("enable"); }
    void onStart() override { note("start"); }
    void onDisable() override { note("disable"); }
    void update() override { ++frames; }
    Routine waitAndNote() {
        co_await seconds(0.5f);
        note("waited");
    }
};
REGISTER_COMPONENT(Tally);

TEST(Pools, GiveBackAsNewWhatIsSpawnedAsNew) {
    defineTemplate("Fresh", R"(<Object pos="1 1"><Tally value="3"/><Tally name="Child" value="4" active="false"/>
                               </Object>)");
    Object& first = spawnAsNew("Fresh");
    runFrames(2);
    Tally& tally = first.get<Tally>();
    tally.value = 9;
    first.child("Child").show();
    first.child("Child").name = "Renamed";
    tally.start(tally.waitAndNote());
    tally.after(0.5f, [&] { tally.note("called"); });
    moveTo(first, Vec2(5), 1);
    const Ref<Tally> held = tally;
    runFrames(1);
    steps.clear();
    despawn(first);
    EXPECT_TRUE(isInPool(first));

    Object& again = spawnAsNew("Fresh");
    ASSERT_EQ(&again, &first);
    // What knew the last one does not know this one: its handles, its routine, its call, its subscription, its tween.
    EXPECT_FALSE(held);
    poked.raise();
    runFor(1);
    EXPECT_THAT(steps, ElementsAre("Fresh disable 9", "Renamed disable 4", "Child create 4", "Fresh create 3",
                                   "Fresh enable 3", "Child poked 4", "Fresh poked 3", "Fresh start 3"));
    EXPECT_EQ(again.position, Vec3(1, 1, 0));
    EXPECT_FALSE(again.child("Child").activeSelf());
    EXPECT_EQ(again.get<Tally>().frames, 60);
    EXPECT_FALSE(isInPool(again));

    // One that was changed in shape is built anew, and one with a component that cannot be put back never waits.
    again.child("Child").add<Tally>();
    despawn(again);
    EXPECT_NE(&spawnAsNew("Fresh"), &again);
    defineTemplate("Probed", "<Object><Tally/><Animator/></Object>");
    const Ref<Object> probed = spawnAsNew("Probed");
    despawn(probed);
    runFrames(1);
    EXPECT_FALSE(probed);
}

// Two streams, one of them let go and spawned again, or built again, while the other was throwing, as painted in each
// frame with the clock and the particles held, dead or alive, of the one that came back.
struct Streams {
    std::vector<std::vector<Vec2>> frames;
    std::vector<std::pair<double, int>> clocks;
};

Streams playStreams(bool pooled) {
    seedRandom(5);
    Object& first = pooled ? spawnAsNew("Streams") : instantiate("Streams");
    first.position.x = -2;
    runFor(1.2f);  // its clock runs, its dead are swept, and it draws chance
    // A new one throws after those made before it in the frame.
    Object& between = instantiate("Streams");
    if (pooled) {
        despawn(first);
    } else {
        first.hide();
        first.destroy();
    }
    Object& second = pooled ? spawnAsNew("Streams") : instantiate("Streams");
    EXPECT_EQ(&second == &first, pooled);
    second.position.x = 2;
    Streams played;
    for (int frame = 0; frame < 40; ++frame) {
        runFrames(1);
        const DrawList& list = paintFrame();
        std::vector<Vec2>& corners = played.frames.emplace_back();
        for (const DrawList::Vertex& vertex : list.vertices) corners.push_back(vertex.position);
        const Particles& particles = second.get<Particles>();
        played.clocks.emplace_back(particles.elapsed(), particles.held());
    }
    between.destroy();
    pooled ? despawn(second) : second.destroy();
    runFrames(1);
    return played;
}

TEST(Pools, AParticleSystemSpawnedAsNewThrowsAsABuiltOneWould) {
    defineTemplate("Streams", R"(<Object><Particles rate="40" life="0.2 0.5" speed="1 2" width="0.2 0.4"
                                 palette="#ff0000 #00ff00"/></Object>)");
    const Streams built = playStreams(false);
    const Streams pooled = playStreams(true);
    EXPECT_EQ(pooled.clocks, built.clocks);
    EXPECT_EQ(pooled.frames.back().size(), built.frames.back().size());
    EXPECT_TRUE(pooled.frames == built.frames);
}

}  // namespace
}  // namespace puffmere
