#include "engine/sdl/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <span>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/render/atlas.h"
#include "engine/render/glyph_atlas.h"

namespace engine {
namespace {

constexpr int rowsPerBand = 512;

const std::byte* rowOf(const SDL_Surface& surface, int row) {
    return static_cast<const std::byte*>(surface.pixels) + row * surface.pitch;
}

}  // namespace

Renderer::Renderer(SDL_Window* window, bool vsync, PageDecoder decoder) : decoder_(std::move(decoder)) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    renderer_.reset(SDL_CreateRenderer(window, -1, vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
    if (!renderer_) throw std::runtime_error(std::string("cannot draw: ") + SDL_GetError());
}

void Renderer::draw(const DrawList& list, const SDL_Rect& area) {
    uploadNewGlyphs();
    ++frames_;
    for (const DrawList::Batch& batch : list.batches) {
        const TextureId id = batch.material.texture;
        if (isSoft(id)) drawSoft(list, softOf(id), {area.w, area.h});
        if (isStill(id)) drawStill(list, stillOf(id), {area.w, area.h});
    }
    SDL_SetRenderDrawColor(get(), 0, 0, 0, 255);
    SDL_RenderClear(get());
    SDL_RenderSetViewport(get(), &area);
    drawBatches(list, Vec2(area.w, area.h) / list.screenSize, false);
    SDL_RenderSetViewport(get(), nullptr);
}

namespace {

// A still picture holds each colour multiplied by how much the picture covers there, as blending onto a clear one
// leaves it, so that laying it over the screen gives what drawing its contents straight there would.
SDL_BlendMode intoStill(bool additive) {
    return additive ? SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD,
                                                 SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE, SDL_BLENDOPERATION_ADD)
                    : SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                                 SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                                 SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

SDL_BlendMode fromStill() {
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD,
                                      SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

}  // namespace

// The list's positions and colours are handed on as they lie; only the texels, which each page measures in its own
// size, and positions that the window scales are worked out, once for each vertex.
void Renderer::drawBatches(const DrawList& list, Vec2 scale, bool intoStillPicture) {
    static_assert(sizeof(SDL_Color) == 4 && offsetof(DrawList::Vertex, g) == offsetof(DrawList::Vertex, r) + 1 &&
                  offsetof(DrawList::Vertex, a) == offsetof(DrawList::Vertex, r) + 3);
    const auto count = static_cast<int>(list.vertices.size());
    if (count == 0) return;
    const bool scaled = scale != Vec2(1);
    texels_.resize(list.vertices.size());
    if (scaled) positions_.resize(list.vertices.size());
    constexpr int stride = sizeof(DrawList::Vertex);
    for (const DrawList::Batch& batch : list.batches) {
        const TextureId id = batch.material.texture;
        const bool fromStillPicture = isStill(id) || isSoft(id);
        SDL_Texture* texture = isSoft(id)    ? softs_.at(size_t(softOf(id))).texture.get()
                               : isStill(id) ? stills_.at(size_t(stillOf(id))).texture.get()
                                             : page(id).texture.get();
        const Vec2 size = fromStillPicture ? list.screenSize : page(id).size;
        const float halfAt = fromStillPicture ? 0.f : float(page(id).halfAt);
        // The batch's indices count from its first vertex.
        const auto first = size_t(batch.firstVertex);
        const std::span indices = std::span(list.indices).subspan(size_t(batch.firstIndex), size_t(batch.indexCount));
        for (const DrawList::Index index : indices) {
            const DrawList::Vertex& vertex = list.vertices[first + index];
            Vec2 texel = vertex.texel;
            if (std::signbit(texel.x))
                texel = halfAt > 0 ? Vec2(halfAt - texel.x / 2, texel.y / 2) : Vec2(-texel.x, texel.y);
            texels_[first + index] = texel / size;
            if (scaled) positions_[first + index] = vertex.position * scale;
        }
        const SDL_BlendMode blend = fromStillPicture          ? fromStill()
                                    : intoStillPicture        ? intoStill(batch.material.additive)
                                    : batch.material.additive ? SDL_BLENDMODE_ADD
                                                              : SDL_BLENDMODE_BLEND;
        SDL_SetRenderDrawBlendMode(get(), blend);
        if (texture) SDL_SetTextureBlendMode(texture, blend);
        const float* const positions = scaled ? &positions_[first].x : &list.vertices[first].position.x;
        const auto* const colours = reinterpret_cast<const SDL_Color*>(&list.vertices[first].r);
        const int reach = std::min(count - batch.firstVertex, DrawList::mostVerticesPerBatch);
        // SDL refuses a whole call, drawing none of it, for one texel outside the texture.
        if (SDL_RenderGeometryRaw(get(), texture, positions, scaled ? int(sizeof(Vec2)) : stride, colours, stride,
                                  &texels_[first].x, sizeof(Vec2), reach, indices.data(), batch.indexCount,
                                  sizeof(DrawList::Index)) != 0) {
            reportError("cannot draw {} triangles: {}", batch.indexCount / 3, SDL_GetError());
        }
    }
}

void Renderer::prepare(StillPicture& picture, glm::ivec2 size, bool smooth) {
    if (picture.texture && picture.size == size) return;
    picture.texture.reset(SDL_CreateTexture(get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, size.x, size.y));
    if (!picture.texture) throw std::runtime_error(std::string("cannot draw off screen: ") + SDL_GetError());
    SDL_SetTextureScaleMode(picture.texture.get(), smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    picture.size = size;
}

void Renderer::drawInto(StillPicture& picture, const DrawList& contents, std::span<const Rect> clear, Vec2 listSize) {
    SDL_Texture* const screen = SDL_GetRenderTarget(get());
    SDL_SetRenderTarget(get(), picture.texture.get());
    SDL_SetRenderDrawColor(get(), 0, 0, 0, 0);
    if (clear.empty()) {
        SDL_RenderClear(get());
    } else {
        // A texel more around each, which filtering reads at the box's edge as the picture is laid over the screen.
        const Vec2 scale = Vec2(picture.size) / listSize;
        rects_.clear();
        for (const Rect& box : clear) {
            const Vec2 low = glm::floor(box.min * scale) - 1.f, high = glm::ceil(box.max * scale) + 1.f;
            rects_.push_back({low.x, low.y, high.x - low.x, high.y - low.y});
        }
        SDL_SetRenderDrawBlendMode(get(), SDL_BLENDMODE_NONE);
        SDL_RenderFillRectsF(get(), rects_.data(), static_cast<int>(rects_.size()));
    }
    drawBatches(contents, Vec2(picture.size) / contents.screenSize, true);
    SDL_SetRenderTarget(get(), screen);
}

void Renderer::drawStill(const DrawList& list, int still, glm::ivec2 size) {
    if (std::ssize(stills_) <= still) stills_.resize(size_t(still) + 1);
    StillPicture& picture = stills_[size_t(still)];
    const DrawList::Still& wanted = list.stills.at(size_t(still));
    if (picture.texture && picture.size == size && picture.contents == wanted.contents) return;
    // It is laid on the screen pixel for pixel.
    prepare(picture, size, false);
    drawInto(picture, *wanted.picture, {}, list.screenSize);
    picture.contents = wanted.contents;
}

void Renderer::drawSoft(const DrawList& list, int soft, glm::ivec2 size) {
    if (std::ssize(softs_) <= soft) softs_.resize(size_t(soft) + 1);
    StillPicture& picture = softs_[size_t(soft)];
    if (picture.texture && picture.contents == frames_) return;
    const DrawList::Soft& wanted = list.softs.at(size_t(soft));
    prepare(picture, glm::ivec2(glm::ceil(Vec2(size) * DrawList::softScale)), true);
    drawInto(picture, *wanted.picture, wanted.boxes, list.screenSize);
    picture.contents = frames_;
}

void Renderer::loadAhead() {
    for (auto& [id, page] : pages_) {
        if (page.unsent.full) return sendBand(page);
    }
    if (const auto id = decoder_.ready()) pages_[*id] = create(*id);
}

const Renderer::Page& Renderer::page(TextureId id) {
    const auto known = pages_.find(id);
    Page& page = known != pages_.end() ? known->second : pages_[id] = create(id);
    while (page.unsent.full) sendBand(page);
    return page;
}

Renderer::Page Renderer::create(TextureId id) {
    Page page;
    if (id == noTexture) return page;
    if (id == glyphTexture) {
        const int side = GlyphAtlas::side, rows = GlyphAtlas::instance().rows();
        page.texture.reset(SDL_CreateTexture(get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, side, rows));
        page.size = {side, rows};
        return page;
    }
    DecodedPage pixels = decoder_.take(id);
    if (const Surface& full = pixels.full) {
        // Art is stored at twice its size and often shown smaller still, where plain filtering sparkles; painting
        // tells which polygons are drawn from the half size. One reduced size is all that the gaps between an
        // atlas's sprites allow. Two columns lie between the two, each a copy of the edge beside it, as the
        // texture's own edge would be read.
        page.halfAt = full->w + 2;
        page.size = {page.halfAt + pixels.half->w, full->h};
        page.texture.reset(
            SDL_CreateTexture(get(), full->format->format, SDL_TEXTUREACCESS_STATIC, int(page.size.x), full->h));
    }
    if (!page.texture) {
        reportError("cannot load {}", atlas::pageFile(id).string());
        return {};
    }
    page.unsent = std::move(pixels);
    return page;
}

void Renderer::sendBand(Page& page) {
    const SDL_Surface &full = *page.unsent.full, &half = *page.unsent.half;
    SDL_Texture* const texture = page.texture.get();
    const SDL_Rect band{0, page.rowsSent, full.w, std::min(rowsPerBand, full.h - page.rowsSent)};
    SDL_UpdateTexture(texture, &band, rowOf(full, band.y), full.pitch);
    constexpr int pixel = 4;
    const SDL_Rect fullEdge{full.w, band.y, 1, band.h};
    SDL_UpdateTexture(texture, &fullEdge, rowOf(full, band.y) + (full.w - 1) * pixel, full.pitch);
    // The last row of an odd height has no half of its own.
    const SDL_Rect halfBand{page.halfAt, band.y / 2, half.w, std::min(band.h / 2, half.h - band.y / 2)};
    if (halfBand.h > 0) {
        SDL_UpdateTexture(texture, &halfBand, rowOf(half, halfBand.y), half.pitch);
        const SDL_Rect halfEdge{page.halfAt - 1, halfBand.y, 1, halfBand.h};
        SDL_UpdateTexture(texture, &halfEdge, rowOf(half, halfBand.y), half.pitch);
    }
    page.rowsSent += band.h;
    if (page.rowsSent < full.h) return;
    // And the row below the half size, with its corner.
    if (half.h < full.h) {
        std::vector<std::byte> below(size_t(half.w + 1) * pixel);
        std::memcpy(below.data() + pixel, rowOf(half, half.h - 1), size_t(half.w) * pixel);
        std::memcpy(below.data(), below.data() + pixel, pixel);
        const SDL_Rect edge{page.halfAt - 1, half.h, half.w + 1, 1};
        SDL_UpdateTexture(texture, &edge, below.data(), int(below.size()));
    }
    page.unsent = {};
}

void Renderer::uploadNewGlyphs() {
    GlyphAtlas& glyphs = GlyphAtlas::instance();
    auto [first, last] = glyphs.takeChangedRows();
    // An atlas that has grown taller needs a texture as tall, into which every row that it holds goes anew.
    if (const auto known = pages_.find(glyphTexture); known != pages_.end() && known->second.size.y < glyphs.rows()) {
        known->second = create(glyphTexture);
        first = 0;
        last = std::max(last, glyphs.rowsUsed());
    }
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
