#include <SDL.h>
#include <SDL_image.h>

#include <thread>

#include "engine/render/atlas.h"
#include "engine/sdl/renderer.h"
#include "support/test.h"

namespace puffmere {
namespace {

// Draws the bottom rows of a page into a small window, and reads back what was drawn.
class PageDrawing {
public:
    explicit PageDrawing(PageDecoder decoder)
        : window_(SDL_CreateWindow("Pages", 0, 0, side, side, SDL_WINDOW_HIDDEN)),
          renderer_(window_.get(), false, std::move(decoder)) {}

    Renderer& renderer() { return renderer_; }

    std::vector<std::uint32_t> drawBottomOf(TextureId page, Vec2 size) {
        return draw(page, {0, size.y - 256}, {size.x, 256});
    }

    // Draws the page's texels from `top` over `reach` across the whole window.
    std::vector<std::uint32_t> draw(TextureId page, Vec2 top, Vec2 reach) {
        DrawList list;
        list.screenSize = Vec2(side, side);
        for (const Vec2 corner : {Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)}) {
            list.vertices.push_back({corner * float(side), top + corner * reach, 255, 255, 255, 255});
        }
        list.indices = {0, 1, 2, 0, 2, 3};
        list.batches.push_back({{page}, 0, 6});
        renderer_.draw(list, {0, 0, side, side});
        std::vector<std::uint32_t> pixels(side * side);
        SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), side * 4);
        return pixels;
    }

private:
    static constexpr int side = 64;
    Handle<SDL_Window, SDL_DestroyWindow> window_;
    Renderer renderer_;
};

TextureId backdropPage() {
    for (TextureId page = 0; page < atlas::pageCount(); ++page) {
        if (atlas::pageFile(page).stem() == "backdrop-0") return page;
    }
    return noTexture;
}

// Pages are loaded a step a frame ahead of their use: a frame that draws from one whose rows are not all sent yet
// must not show the missing rows as empty.
TEST(PageLoading, APageIsDrawnFromOnlyWhenWhole) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // The backdrop's first page is the first that the decoder starts, and the tallest that it starts with it.
    const TextureId backdrop = backdropPage();
    ASSERT_NE(backdrop, noTexture);
    const Surface file{IMG_Load(atlas::pageFile(backdrop).c_str())};
    ASSERT_TRUE(file);
    ASSERT_GT(file->h, 512) << "more than one band";
    const Vec2 size(file->w, file->h);
    {
        PageDrawing ahead(PageDecoder({"backdrop"}));
        std::this_thread::sleep_for(std::chrono::seconds(3));  // for the first pages to be decoded
        // Its texture, its half size and one band of its rows.
        for (int step = 0; step < 3; ++step) ahead.renderer().loadAhead();
        PageDrawing atOnce{PageDecoder()};
        const auto whole = atOnce.drawBottomOf(backdrop, size);
        EXPECT_NE(std::ranges::count(whole, 0xff000000u), std::ssize(whole)) << "the rows drawn hold something";
        EXPECT_EQ(ahead.drawBottomOf(backdrop, size), whole);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// SDL draws nothing of a call that reaches one texel outside its texture: a whole batch would vanish unseen.
TEST(PageLoading, ADrawCallThatTheDriverRefusesIsAnError) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    const TextureId backdrop = backdropPage();
    ASSERT_NE(backdrop, noTexture);
    {
        PageDrawing drawing{PageDecoder()};
        const Vec2 size = drawing.renderer().pageTexture(backdrop).size;
        takeErrors();
        drawing.draw(backdrop, {0, 0}, size);
        EXPECT_EQ(takeErrors(), 0) << "the whole page is within it";
        drawing.draw(backdrop, {0, size.y - 256}, {size.x, 257});
        EXPECT_EQ(takeErrors(), 1) << "a row beyond its last";
        EXPECT_THAT(lastError(), testing::HasSubstr("cannot draw 2 triangles"));
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace puffmere
