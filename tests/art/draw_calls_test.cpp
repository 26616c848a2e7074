#include "engine/render/atlas.h"
#include "engine/render/frame.h"
#include "support/test.h"

namespace puffmere {
namespace {

// Sprites of one atlas that lie on different pages cannot share a draw call, and what is drawn in between them
// splits them further. Only the map, which is never on screen with a level, is allowed to spill.
TEST(DrawCalls, EveryAtlasButTheMapsFitsOnePage) {
    std::vector<std::string> spilled;
    for (TextureId page = 0; page < atlas::pageCount(); ++page) {
        const std::string file = atlas::pageFile(page).stem().string();
        const std::string atlas = file.substr(0, file.rfind('-'));
        if (!file.ends_with("-0") && atlas != "map") spilled.push_back(file);
    }
    EXPECT_THAT(spilled, testing::IsEmpty());
}

// A swarm of butterflies sets off from one point, and stripes are made side by side: the dust, rings, sparks and
// flashes of each would otherwise lie between the sprites of the next and cost a draw call each.
TEST(DrawCalls, OverlappingEffectsShareTheirDrawCalls) {
    const auto count = [](std::string_view effect, int copies) {
        std::vector<Ref<Object>> spawned;
        for (int i = 0; i < copies; ++i) {
            Object& object = instantiate(std::string(effect));
            object.position = {0.1f * float(i), 0, -11};
            spawned.push_back(object);
        }
        runFrames(9);
        const size_t calls = paintFrame().batches.size();
        for (const Ref<Object>& object : spawned) object->destroy();
        runFrames(1);
        return calls;
    };
    // The dust and the butterflies.
    EXPECT_LE(count("Effects/ButterflyFlyer", 12), 2u);
    // Rays, rings and sparks, then the flashes that add light.
    EXPECT_LE(count("Effects/StripeGeneration", 8), 2u);
    // The floors that lift off, and their drops.
    EXPECT_LE(count("Effects/Hits/Jelly", 8), 2u);
}

// The window decodes pages in the background, but the first picture waits for those that it shows: the splash's
// sky, logo and balloons, and its words, which come from the letters' texture.
TEST(DrawCalls, TheSplashNeedsOnlyTheBackdropsAndTheTitlesPages) {
    defineTemplate("SplashOnACanvas", R"(<Object><Canvas/><Object name="Splash" template="Shell/Splash"/></Object>)");
    instantiate("SplashOnACanvas");
    std::set<std::string> pages;
    for (const DrawList::Batch& batch : paintFrame().batches) {
        const TextureId texture = batch.material.texture;
        pages.insert(texture >= 0              ? atlas::pageFile(texture).stem().string()
                     : texture == glyphTexture ? "letters"
                                               : "other");
    }
    EXPECT_THAT(pages, testing::ElementsAre("backdrop-0", "letters", "title-0"));
}

}  // namespace
}  // namespace puffmere
