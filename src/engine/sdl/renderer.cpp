#include "engine/sdl/renderer.h"

#include <SDL_image.h>
#include <SDL_opengl.h>

#include <span>
#include <stdexcept>
#include <string_view>

#include "engine/core/log.h"
#include "engine/render/atlas.h"
#include "engine/render/glyph_atlas.h"

namespace engine {
namespace {

template <class Function>
Function glFunction(const char* name) {
    return reinterpret_cast<Function>(SDL_GL_GetProcAddress(name));
}

}  // namespace

Renderer::Renderer(SDL_Window* window, bool vsync) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    renderer_.reset(SDL_CreateRenderer(window, -1, vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
    if (!renderer_) throw std::runtime_error(std::string("cannot draw: ") + SDL_GetError());
}

void Renderer::draw(const DrawList& list, const SDL_Rect& area) {
    uploadNewGlyphs();
    SDL_SetRenderDrawColor(get(), 0, 0, 0, 255);
    SDL_RenderClear(get());
    SDL_RenderSetViewport(get(), &area);
    const Vec2 scale = Vec2(area.w, area.h) / list.screenSize;
    for (const DrawList::Batch& batch : list.batches) {
        const Page& source = page(batch.material.texture);
        vertices_.clear();
        for (const int index : std::span(list.indices).subspan(batch.firstIndex, batch.indexCount)) {
            const DrawList::Vertex& vertex = list.vertices[index];
            const Vec2 position = vertex.position * scale, uv = vertex.texel / source.size;
            vertices_.push_back({{position.x, position.y}, {vertex.r, vertex.g, vertex.b, vertex.a}, {uv.x, uv.y}});
        }
        const SDL_BlendMode blend = batch.material.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
        SDL_SetRenderDrawBlendMode(get(), blend);
        if (source.texture) SDL_SetTextureBlendMode(source.texture.get(), blend);
        SDL_RenderGeometry(get(), source.texture.get(), vertices_.data(), batch.indexCount, nullptr, 0);
    }
    SDL_RenderSetViewport(get(), nullptr);
}

const Renderer::Page& Renderer::page(TextureId id) {
    const auto known = pages_.find(id);
    return known != pages_.end() ? known->second : pages_[id] = load(id);
}

Renderer::Page Renderer::load(TextureId id) {
    if (id == noTexture) return {};
    if (id == glyphTexture) {
        constexpr int side = GlyphAtlas::side;
        return {Texture{SDL_CreateTexture(get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, side, side)},
                {side, side}};
    }
    const std::string file = atlas::pageFile(id).string();
    Texture texture{IMG_LoadTexture(get(), file.c_str())};
    if (!texture) {
        reportError("cannot load {}: {}", file, SDL_GetError());
        return {};
    }
    int width = 0, height = 0;
    SDL_QueryTexture(texture.get(), nullptr, nullptr, &width, &height);
    addMipmaps(texture.get());
    return {std::move(texture), {width, height}};
}

// Art is stored at twice its size and often shown smaller still, where plain filtering sparkles. One reduced level is
// all that the gaps between an atlas's sprites allow.
void Renderer::addMipmaps(SDL_Texture* texture) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(get(), &info) != 0 || std::string_view(info.name) != "opengl") return;
    if (!SDL_GL_ExtensionSupported("GL_ARB_framebuffer_object")) return;
    const auto generate = glFunction<PFNGLGENERATEMIPMAPPROC>("glGenerateMipmap");
    const auto set = glFunction<decltype(&glTexParameterf)>("glTexParameterf");
    SDL_RenderFlush(get());
    if (SDL_GL_BindTexture(texture, nullptr, nullptr) != 0) return;
    set(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 1);
    generate(GL_TEXTURE_2D);
    set(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    set(GL_TEXTURE_2D, GL_TEXTURE_LOD_BIAS, -0.9f);
    SDL_GL_UnbindTexture(texture);
}

void Renderer::uploadNewGlyphs() {
    GlyphAtlas& glyphs = GlyphAtlas::instance();
    const auto [first, last] = glyphs.takeChangedRows();
    if (first >= last) return;
    constexpr int side = GlyphAtlas::side;
    std::vector<std::uint32_t> pixels;
    pixels.reserve((last - first) * side);
    for (const std::uint32_t coverage : std::span(glyphs.coverage()).subspan(first * side, (last - first) * side)) {
        pixels.push_back(coverage << 24 | 0xffffff);
    }
    const SDL_Rect rows{0, first, side, last - first};
    SDL_UpdateTexture(page(glyphTexture).texture.get(), &rows, pixels.data(), side * sizeof(std::uint32_t));
}

}  // namespace engine
