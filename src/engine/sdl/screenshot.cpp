/*
 * Paints the current frame, draws it with one of two renderers kept until the process ends, and
 * reads the pixels back as packed RGB rows. One renderer draws into a texture of the frame's size,
 * the other into a real window that must first reach that size. Both share one path for drawing
 * and reading. The window has to be opened before the offscreen driver starts, since SDL runs one
 * video driver per process.
 */
#include "engine/sdl/screenshot.h"

#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <stdexcept>
#include <string_view>

#include "engine/render/frame.h"
#include "engine/render/glyph_atlas.h"
#include "engine/render/screen.h"
#include "engine/sdl/overlay.h"
#include "engine/sdl/renderer.h"

namespace engine {
namespace {

constexpr int bytesPerPixel = 3;

[[noreturn]] void fail(const std::string& what) { throw std::runtime_error(what + ": " + SDL_GetError()); }

Renderer& offscreenRenderer() {
    // Never destroyed: the graphics driver has shut itself down by the time that static objects are.
    static Renderer& renderer = *[] {
        // The driver is chosen when video starts, so the hint must come first; the override
        // priority lets it win over an SDL_VIDEODRIVER set in the environment.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        // Otherwise SDL would catch SIGINT and SIGTERM and turn them into quit events.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) fail("cannot draw off screen");
        return new Renderer(SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_HIDDEN), false);
    }();
    return renderer;
}

}  // namespace

// Rows follow one another without padding: in a picture 4 wide, (1, 2) begins at byte (2 * 4 + 1)
// * 3 = 27. Only the end of the whole buffer is checked, so x must be below the width.
Rgba Screenshot::at(int x, int y) const {
    const auto channel = [&](int i) { return rgb.at((y * width + x) * bytesPerPixel + i) / 255.f; };
    return {channel(0), channel(1), channel(2), 1};
}

namespace {

Renderer& windowRenderer(glm::ivec2 size) {
    // Made on the first call, whose size alone counts here; drawAndRead resizes the window for
    // later frames. If this throws, the next call tries again.
    static Renderer& renderer = *[&] {
        // Starting video a second time keeps the running driver, so the window would silently open
        // off screen.
        if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetCurrentVideoDriver() == std::string_view("offscreen"))
            throw std::runtime_error("a window shot must come before any other screenshot");
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) fail("cannot open a window");
        SDL_Window* window = SDL_CreateWindow("Puffmere", 0, 0, size.x, size.y, 0);
        if (!window) fail("cannot open a window");
        return new Renderer(window, false);
    }();
    return renderer;
}

// Draws the current frame with the renderer into what it draws to, sized to the frame, and reads it back.
Screenshot drawAndRead(Renderer& renderer, bool intoTarget) {
    // A picture to keep shows every letter as it is, not one that waits for its turn to be made.
    GlyphAtlas::instance().makeEveryLetter(true);
    const DrawList& list = paintFrame();
    GlyphAtlas::instance().makeEveryLetter(false);
    Screenshot shot{static_cast<int>(list.screenSize.x), static_cast<int>(list.screenSize.y), {}};
    shot.rgb.resize(shot.width * shot.height * bytesPerPixel);

    SDL_Window* window = SDL_RenderGetWindow(renderer.get());
    if (!intoTarget || Overlay::current) SDL_SetWindowSize(window, shot.width, shot.height);
    if (!intoTarget) {
        // The display answers in its own time.
        glm::ivec2 output{0};
        // Gives the window about two seconds, 200 tries of 10 ms, to reach the frame's size.
        // Events are pumped so that SDL learns of the resize.
        for (int tries = 0; tries < 200 && output != glm::ivec2(shot.width, shot.height); ++tries) {
            SDL_PumpEvents();
            SDL_GetRendererOutputSize(renderer.get(), &output.x, &output.y);
            if (output != glm::ivec2(shot.width, shot.height)) SDL_Delay(10);
        }
        if (output != glm::ivec2(shot.width, shot.height))
            throw std::runtime_error(
                fmt::format("the window is {}x{}, not {}x{}", output.x, output.y, shot.width, shot.height));
    }
    Texture target;
    if (intoTarget) {
        target.reset(SDL_CreateTexture(renderer.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, shot.width,
                                       shot.height));
        if (!target || SDL_SetRenderTarget(renderer.get(), target.get()) != 0) fail("cannot draw off screen");
    }
    renderer.draw(list, {0, 0, shot.width, shot.height});
    if (Overlay::current) Overlay::current->draw(window, renderer);
    const SDL_Rect whole{0, 0, shot.width, shot.height};
    // Read before presenting, after which the back buffer's contents are undefined.
    if (SDL_RenderReadPixels(renderer.get(), &whole, SDL_PIXELFORMAT_RGB24, shot.rgb.data(),
                             shot.width * bytesPerPixel) != 0) {
        fail("cannot read the picture");
    }
    if (!intoTarget) SDL_RenderPresent(renderer.get());
    return shot;
}

void save(Screenshot shot, const std::filesystem::path& pngFile) {
    // The surface borrows the pixels of `shot`, which is held by value and so outlives it.
    const Surface surface{SDL_CreateRGBSurfaceWithFormatFrom(shot.rgb.data(), shot.width, shot.height,
                                                             bytesPerPixel * 8, shot.width * bytesPerPixel,
                                                             SDL_PIXELFORMAT_RGB24)};
    if (!surface || IMG_SavePNG(surface.get(), pngFile.c_str()) != 0) fail("cannot write " + pngFile.string());
}

}  // namespace

Screenshot takeScreenshot() { return drawAndRead(offscreenRenderer(), true); }

void saveScreenshot(const std::filesystem::path& pngFile) { save(takeScreenshot(), pngFile); }

void saveWindowShot(const std::filesystem::path& pngFile) {
    save(drawAndRead(windowRenderer(glm::ivec2(Screen::size())), false), pngFile);
}

WindowDrawing timeWindowDrawing(int times) {
    Renderer& renderer = windowRenderer(glm::ivec2(Screen::size()));
    drawAndRead(renderer, false);  // the window at the frame's size, and every page that it draws from loaded
    const DrawList& list = paintFrame();
    const SDL_Rect whole{0, 0, static_cast<int>(list.screenSize.x), static_cast<int>(list.screenSize.y)};
    const auto cpu = [] {
        timespec now{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
        return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
    };
    std::vector<double> each;
    const double cpuStart = cpu();
    // At least one round runs, even for zero or negative `times`, so that the division and the
    // median below have a picture to work on.
    for (int i = 0; i < std::max(1, times); ++i) {
        const auto start = std::chrono::steady_clock::now();
        renderer.draw(list, whole);
        // Reading a pixel back waits for the driver to finish the picture.
        std::uint32_t pixel = 0;
        const SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(renderer.get(), &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
        SDL_RenderPresent(renderer.get());
        each.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    WindowDrawing drawing{.cpuMs = (cpu() - cpuStart) / double(each.size())};
    std::ranges::sort(each);
    // The upper middle for an even count: of 2, 3, 5 and 9 ms it takes 5.
    drawing.medianMs = each[each.size() / 2];
    drawing.fastestMs = each.front();
    return drawing;
}

}  // namespace engine
