#include "engine/sdl/screenshot.h"

#include <SDL_image.h>

#include <stdexcept>

#include "engine/render/frame.h"
#include "engine/render/glyph_atlas.h"
#include "engine/sdl/overlay.h"
#include "engine/sdl/renderer.h"

namespace engine {
namespace {

constexpr int bytesPerPixel = 3;

[[noreturn]] void fail(const std::string& what) { throw std::runtime_error(what + ": " + SDL_GetError()); }

Renderer& offscreenRenderer() {
    // Never destroyed: the graphics driver has shut itself down by the time that static objects are.
    static Renderer& renderer = *[] {
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) fail("cannot draw off screen");
        return new Renderer(SDL_CreateWindow("", 0, 0, 16, 16, SDL_WINDOW_HIDDEN), false);
    }();
    return renderer;
}

}  // namespace

Rgba Screenshot::at(int x, int y) const {
    const auto channel = [&](int i) { return rgb.at((y * width + x) * bytesPerPixel + i) / 255.f; };
    return {channel(0), channel(1), channel(2), 1};
}

Screenshot takeScreenshot() {
    Renderer& renderer = offscreenRenderer();
    // A picture to keep shows every letter as it is, not one that waits for its turn to be made.
    GlyphAtlas::instance().makeEveryLetter(true);
    const DrawList& list = paintFrame();
    GlyphAtlas::instance().makeEveryLetter(false);
    Screenshot shot{static_cast<int>(list.screenSize.x), static_cast<int>(list.screenSize.y), {}};
    shot.rgb.resize(shot.width * shot.height * bytesPerPixel);

    const Texture target{
        SDL_CreateTexture(renderer.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, shot.width, shot.height)};
    if (!target || SDL_SetRenderTarget(renderer.get(), target.get()) != 0) fail("cannot draw off screen");
    renderer.draw(list, {0, 0, shot.width, shot.height});
    if (Overlay::current) {
        SDL_Window* window = SDL_RenderGetWindow(renderer.get());
        SDL_SetWindowSize(window, shot.width, shot.height);
        Overlay::current->draw(window, renderer);
    }
    if (SDL_RenderReadPixels(renderer.get(), nullptr, SDL_PIXELFORMAT_RGB24, shot.rgb.data(),
                             shot.width * bytesPerPixel) != 0) {
        fail("cannot read the picture");
    }
    return shot;
}

void saveScreenshot(const std::filesystem::path& pngFile) {
    Screenshot shot = takeScreenshot();
    const Surface surface{SDL_CreateRGBSurfaceWithFormatFrom(shot.rgb.data(), shot.width, shot.height,
                                                             bytesPerPixel * 8, shot.width * bytesPerPixel,
                                                             SDL_PIXELFORMAT_RGB24)};
    if (!surface || IMG_SavePNG(surface.get(), pngFile.c_str()) != 0) fail("cannot write " + pngFile.string());
}

}  // namespace engine
