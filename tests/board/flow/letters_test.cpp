// The letters that a level's play shows are made while it opens, not in the busy frames of its cascades.
#include "board/game_play.h"
#include "board/outcome.h"
#include "engine/render/glyph_atlas.h"
#include "support/drive.h"

namespace puffmere {
namespace {

TEST(LevelLetters, AreAllMadeBeforeTheFirstSwipe) {
    GlyphAtlas::instance().clear();
    // A profile paints every frame, as the window does.
    drive("pref HelpPowerComboNormal int 1\nprogress 40\nseed 1\nprofile start\nlevel 40\nsettle");
    const GlyphAtlas& atlas = GlyphAtlas::instance();
    EXPECT_EQ(atlas.waiting(), 0u) << "the opening made every letter asked for";
    const std::size_t made = atlas.count();
    // Until the level hands over its result: the screens that follow are no longer its play.
    std::size_t madeInPlay = made;
    const Object& watcher = Object::create("Watcher");
    Application::frameEnded.subscribe(&watcher, [&] {
        if (GamePlay::instance && !outcome().levelResultCalled) madeInPlay = atlas.count();
    });
    // It counts into this test's own variables, so it must not outlive them, however the test ends.
    const std::unique_ptr<const Object, void (*)(const Object*)> stopsWatching{
        &watcher, [](const Object* object) { Application::frameEnded.unsubscribe(object); }};
    // The bot's moves set off cascades, whose scores float up and grow the score, and count down the moves; the won
    // level's end turns the moves left into specials under its banners.
    EXPECT_EQ(drive("autoplay")["outcome"], "won");
    drive("profile stop");
    EXPECT_EQ(madeInPlay, made);
}

}  // namespace
}  // namespace puffmere
