#include <SDL.h>
#include <SDL_image.h>

#include <thread>

#include "engine/core/memory.h"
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

    // The page's texels from `top` over `reach`, drawn across the whole window, from its half size if so marked.
    struct Quad {
        Vec2 top, reach;
        bool half = false;
    };
    std::vector<std::uint32_t> draw(TextureId page, Vec2 top, Vec2 reach, bool half = false) {
        return draw(page, {{top, reach, half}});
    }
    // The quads in one call, one over the other.
    std::vector<std::uint32_t> draw(TextureId page, std::initializer_list<Quad> quads) {
        DrawList list;
        list.screenSize = Vec2(side, side);
        for (const Quad& quad : quads) {
            const auto first = DrawList::Index(list.vertices.size());
            for (const Vec2 corner : {Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)}) {
                Vec2 texel = quad.top + corner * quad.reach;
                if (quad.half) texel.x = -texel.x;
                list.vertices.push_back({corner * float(side), texel, 255, 255, 255, 255});
            }
            for (const int corner : {0, 1, 2, 0, 2, 3}) list.indices.push_back(DrawList::Index(first + corner));
        }
        list.batches.push_back({{page}, 0, int(list.indices.size())});
        renderer_.draw(list, {0, 0, side, side});
        std::vector<std::uint32_t> pixels(side * side);
        SDL_RenderReadPixels(renderer_.get(), nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), side * 4);
        return pixels;
    }

    static constexpr int side = 64;

private:
    Handle<SDL_Window, SDL_DestroyWindow> window_;
    Renderer renderer_;
};

TextureId backdropPage() {
    for (TextureId page = 0; page < atlas::pageCount(); ++page) {
        if (atlas::pageFile(page).stem() == "backdrop-0") return page;
    }
    return noTexture;
}

// A byte of a decoded page's texel: 0 to 2 its colour, 3 its alpha.
std::uint8_t channelOf(const SDL_Surface& page, int x, int y, int c) {
    return static_cast<const std::uint8_t*>(page.pixels)[y * page.pitch + x * 4 + c];
}

// Video without a display, and the backdrop's first page, which every case draws from.
class PageLoading : public testing::Test {
protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        backdrop = backdropPage();
        ASSERT_NE(backdrop, noTexture);
    }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_VIDEO); }

    TextureId backdrop = noTexture;
};

// Pages are loaded a step a frame ahead of their use: a frame that draws from one whose rows are not all sent yet
// must not show the missing rows as empty.
TEST_F(PageLoading, APageIsDrawnFromOnlyWhenWhole) {
    // The backdrop's first page is the first that the decoder starts, and the tallest that it starts with it.
    const Surface file{IMG_Load(atlas::pageFile(backdrop).c_str())};
    ASSERT_TRUE(file);
    ASSERT_GT(file->h, 512) << "more than one band";
    const Vec2 size(file->w, file->h);
    PageDecoder decoder({"backdrop"});
    // Until the backdrop's page is decoded: the first of the steps below then takes it. A decoder that never gets there
    // fails the test rather than holding it for good.
    const auto givenUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (decoder.ready() != backdrop) {
        ASSERT_LT(std::chrono::steady_clock::now(), givenUp) << "the backdrop's page was never the one decoded";
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    PageDrawing ahead(std::move(decoder));
    // Its texture, its half size and one band of its rows.
    for (int step = 0; step < 3; ++step) ahead.renderer().loadAhead();
    PageDrawing atOnce{PageDecoder()};
    const auto whole = atOnce.drawBottomOf(backdrop, size);
    EXPECT_NE(std::ranges::count(whole, 0xff000000u), std::ssize(whole)) << "the rows drawn hold something";
    EXPECT_EQ(ahead.drawBottomOf(backdrop, size), whole);
}

// A page's pixels, tens of megabytes, go back to the system on the thread that frees them: not the frame's, once the
// graphics card has them all.
TEST_F(PageLoading, APageSentWholeIsFreedOnAnotherThread) {
    PageDrawing drawing{PageDecoder()};
    finishFreeing();  // what tests before left
    const size_t freed = freedLater();
    ASSERT_TRUE(drawing.renderer().pageTexture(backdrop).texture);
    finishFreeing();
    EXPECT_EQ(freedLater(), freed + 1) << "its full and half size, together";
}

// A polygon marked for it is drawn from the page at half size: over twice as many texels of the page as it has pixels,
// it shows each of the half size's, and the whole page elsewhere.
TEST_F(PageLoading, APolygonMarkedForTheHalfSizeShowsIt) {
    PageDecoder decoder;
    const DecodedPage pixels = decoder.take(backdrop);
    ASSERT_TRUE(pixels.half);
    PageDrawing drawing{PageDecoder()};
    constexpr int side = PageDrawing::side;
    const SDL_Surface& half = *pixels.half;
    const auto channel = [&](int x, int y, int c) { return channelOf(half, x, y, c); };
    // Where the half size changes most, on whole pixels of it.
    glm::ivec2 best{0};
    int most = -1;
    for (int y = 0; y + side < half.h; y += side / 2) {
        for (int x = 0; x + side < half.w; x += side / 2) {
            int change = 0;
            for (int i = 0; i < side; ++i) change += std::abs(channel(x + i, y + i, 1) - channel(x + i + 1, y + i, 1));
            if (change > most) most = change, best = {x, y};
        }
    }
    // A texel of the page further, so that each pixel's centre lies between four of the half size's, where
    // the whole page would show other texels than these.
    const Vec2 top = Vec2(best) * 2.f + 1.f;
    const auto shown = drawing.draw(backdrop, top, Vec2(2 * side), true);
    const auto whole = drawing.draw(backdrop, top, Vec2(2 * side));
    int differing = 0, wrong = 0;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            const std::uint32_t got = shown[size_t(y * side + x)];
            // Whatever the filtering, between the four texels of the half size about the pixel's centre.
            int most = 0;
            for (int c = 0; c < 3; ++c) {
                int low = 255, high = 0;
                for (const glm::ivec2 at : {glm::ivec2(0, 0), glm::ivec2(1, 0), glm::ivec2(0, 1), glm::ivec2(1, 1)}) {
                    const int x0 = best.x + x + at.x, y0 = best.y + y + at.y;
                    const int value = channel(x0, y0, c) * channel(x0, y0, 3) / 255;
                    low = std::min(low, value), high = std::max(high, value);
                }
                const int drawn = int(got >> (16 - 8 * c) & 0xff);
                most = std::max({most, low - drawn, drawn - high});
            }
            wrong += most > 2;
            differing += got != whole[size_t(y * side + x)];
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(differing, side) << "the whole page shows otherwise";
}

// The graphics card holds each page and its half size, and no more: a quarter of the page beside it, as a reduced level
// of it once took.
TEST_F(PageLoading, APageTakesTheRoomOfItselfAndItsHalfSize) {
    const Surface file{IMG_Load(atlas::pageFile(backdrop).c_str())};
    ASSERT_TRUE(file);
    PageDrawing drawing{PageDecoder()};
    const Renderer::PageTexture page = drawing.renderer().pageTexture(backdrop);
    const auto sizeOf = [](SDL_Texture* texture) {
        glm::ivec2 size{0};
        if (texture) SDL_QueryTexture(texture, nullptr, nullptr, &size.x, &size.y);
        return size;
    };
    EXPECT_EQ(sizeOf(page.texture), glm::ivec2(file->w, file->h));
    EXPECT_EQ(sizeOf(page.half), glm::ivec2(file->w / 2, file->h / 2));
    EXPECT_EQ(page.size, Vec2(file->w, file->h)) << "both measured in the page's texels";
}

// Polygons of both sizes in one call are drawn in the order given, each over those before it, though each size is
// drawn from a texture of its own.
TEST_F(PageLoading, PolygonsOfBothSizesAreDrawnInTurn) {
    PageDecoder decoder;
    const DecodedPage pixels = decoder.take(backdrop);
    ASSERT_TRUE(pixels.full);
    const SDL_Surface& page = *pixels.full;
    const auto channel = [&](int x, int y, int c) { return channelOf(page, x, y, c); };
    // A part of the page that hides all that lies under it, where the page changes most, so that its half size
    // looks unlike it.
    constexpr int reach = 2 * PageDrawing::side + 2;
    glm::ivec2 best{-1};
    int most = -1;
    for (int y = 0; y + reach < page.h; y += reach / 4) {
        for (int x = 0; x + reach < page.w; x += reach / 4) {
            int change = 0;
            bool opaque = true;
            for (int i = 0; i < reach && opaque; ++i) {
                for (int j = 0; j < reach && opaque; ++j) opaque = channel(x + i, y + j, 3) == 255;
                change += std::abs(channel(x + i, y + i, 1) - channel(x + i + 1, y + i, 1));
            }
            if (opaque && change > most) most = change, best = {x, y};
        }
    }
    ASSERT_GE(best.x, 0) << "no part of the page hides what lies under it";
    PageDrawing drawing{PageDecoder()};
    const Vec2 top = Vec2(best) + 1.f;
    const PageDrawing::Quad first{top, Vec2(reach - 2)}, second{top, Vec2(reach - 2), true};
    const auto alone = [&](const PageDrawing::Quad& quad) { return drawing.draw(backdrop, {quad}); };
    const auto opaque = [](const std::vector<std::uint32_t>& pixels) {
        return std::ranges::all_of(pixels, [](std::uint32_t pixel) { return pixel >> 24 == 0xff; });
    };
    ASSERT_NE(alone(first), alone(second)) << "the sizes look unlike each other";
    for (const auto& [top, between] : {std::pair(first, second), std::pair(second, first)}) {
        SCOPED_TRACE(top.half ? "the half size on top" : "the whole page on top");
        const auto shown = drawing.draw(backdrop, {top, between, top});
        EXPECT_EQ(shown, alone(top));
        EXPECT_TRUE(opaque(shown));
        // Runs of many triangles each, which are held against each other as wholes.
        EXPECT_EQ(drawing.draw(backdrop, {top, top, top, top, top, between, between, between, between, between, top,
                                          top, top, top, top}),
                  alone(top));
    }
}

// SDL draws nothing of a call that reaches one texel outside its texture: a whole batch would vanish unseen.
TEST_F(PageLoading, ADrawCallThatTheDriverRefusesIsAnError) {
    PageDrawing drawing{PageDecoder()};
    const Vec2 size = drawing.renderer().pageTexture(backdrop).size;
    takeErrors();
    drawing.draw(backdrop, {0, 0}, size);
    EXPECT_EQ(takeErrors(), 0) << "the whole page is within it";
    drawing.draw(backdrop, {0, size.y - 256}, {size.x, 257});
    EXPECT_EQ(takeErrors(), 1) << "a row beyond its last";
    EXPECT_THAT(lastError(), testing::HasSubstr("cannot draw 2 triangles"));
}

}  // namespace
}  // namespace puffmere
