#include "engine/sdl/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>
#include <stdexcept>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/memory.h"
#include "engine/render/atlas.h"
#include "engine/render/glyph_atlas.h"

namespace engine {
namespace {

constexpr int rowsPerBand = 512;

const std::byte* rowOf(const SDL_Surface& surface, int row) {
    return static_cast<const std::byte*>(surface.pixels) + row * surface.pitch;
}

int renderersMade = 0;
// The renderer that last took the letters' changed rows: another one has not had them.
int lastToTakeLetters = 0;

}  // namespace

Renderer::Renderer(SDL_Window* window, bool vsync, PageDecoder decoder)
    : decoder_(std::move(decoder)), serial_(++renderersMade) {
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
    if (list.vertices.empty()) return;
    const bool scaled = scale != Vec2(1);
    texels_.resize(list.vertices.size());
    if (scaled) positions_.resize(list.vertices.size());
    for (const DrawList::Batch& batch : list.batches) {
        const TextureId id = batch.material.texture;
        const bool fromStillPicture = isStill(id) || isSoft(id);
        const Page* const atlasPage = fromStillPicture ? nullptr : &page(id);
        SDL_Texture* texture = isSoft(id)    ? softs_.at(size_t(softOf(id))).texture.get()
                               : isStill(id) ? stills_.at(size_t(stillOf(id))).texture.get()
                                             : atlasPage->texture.get();
        SDL_Texture* const half = atlasPage ? atlasPage->half.get() : nullptr;
        const Vec2 size = atlasPage ? atlasPage->size : list.screenSize;
        // The batch's indices count from its first vertex.
        const auto first = size_t(batch.firstVertex);
        const std::span indices = std::span(list.indices).subspan(size_t(batch.firstIndex), size_t(batch.indexCount));
        for (const DrawList::Index index : indices) {
            const DrawList::Vertex& vertex = list.vertices[first + index];
            texels_[first + index] = Vec2(std::abs(vertex.texel.x), vertex.texel.y) / size;
            if (scaled) positions_[first + index] = vertex.position * scale;
        }
        const SDL_BlendMode blend = fromStillPicture          ? fromStill()
                                    : intoStillPicture        ? intoStill(batch.material.additive)
                                    : batch.material.additive ? SDL_BLENDMODE_ADD
                                                              : SDL_BLENDMODE_BLEND;
        SDL_SetRenderDrawBlendMode(get(), blend);
        if (texture) SDL_SetTextureBlendMode(texture, blend);
        if (!half) {
            drawTriangles(texture, first, indices, list, scaled);
            continue;
        }
        SDL_SetTextureBlendMode(half, blend);
        gatherRuns(list, first, indices);
        for (const RunGroup& group : groups_) {
            grouped_.clear();
            for (int run = group.firstRun; run >= 0; run = runs_[size_t(run)].next) {
                const Run& each = runs_[size_t(run)];
                grouped_.insert(grouped_.end(), indices.begin() + 3 * std::ptrdiff_t(each.begin),
                                indices.begin() + 3 * std::ptrdiff_t(each.end));
            }
            drawTriangles(group.half ? half : texture, first, grouped_, list, scaled);
        }
    }
}

// A batch's triangles of one size are drawn from one texture and those of the other from another, a call for each
// run of them; but most runs can join an earlier one of their size, where nothing of the other size that comes
// between lies under them, without a pixel drawn otherwise: a swarm of particles on both sides of the scale at which
// painting takes the half size would otherwise take a call for nearly every particle.
void Renderer::gatherRuns(const DrawList& list, std::size_t first, std::span<const DrawList::Index> indices) {
    runs_.clear();
    groups_.clear();
    const auto halfSized = [&](std::size_t triangle) {
        return std::signbit(list.vertices[first + indices[3 * triangle]].texel.x);
    };
    const auto corner = [&](std::size_t triangle, int i) {
        return list.vertices[first + indices[3 * triangle + std::size_t(i)]].position;
    };
    // Whether two triangles cover a pixel in common: unless a line along an edge of either has each on a side of
    // its own, where one that runs between them takes each pixel on it for one of the two.
    const auto overlap = [&](std::size_t a, std::size_t b) {
        for (const auto& [one, other] : {std::pair(a, b), std::pair(b, a)}) {
            for (int edge = 0; edge < 3; ++edge) {
                const Vec2 from = corner(one, edge), along = corner(one, (edge + 1) % 3) - from;
                const Vec2 across(-along.y, along.x);
                float low[2] = {0, 0}, high[2] = {0, 0};
                for (int side = 0; side < 2; ++side) {
                    for (int i = 0; i < 3; ++i) {
                        const float at = glm::dot(corner(side == 0 ? one : other, i) - from, across);
                        low[side] = i == 0 ? at : std::min(low[side], at);
                        high[side] = i == 0 ? at : std::max(high[side], at);
                    }
                }
                if (high[0] <= low[1] || high[1] <= low[0]) return false;
            }
        }
        return true;
    };
    // Runs of few triangles are held against each other triangle by triangle, so that the triangles of a strip,
    // which meet without covering each other, may part; others by the boxes around them, which count as lying under
    // each other where they only touch.
    constexpr std::size_t fewTriangles = 8;
    const auto under = [&](const Run& a, const Run& b) {
        if (a.box.min.x > b.box.max.x || b.box.min.x > a.box.max.x || a.box.min.y > b.box.max.y ||
            b.box.min.y > a.box.max.y)
            return false;
        if (a.end - a.begin > fewTriangles || b.end - b.begin > fewTriangles) return true;
        for (std::size_t i = a.begin; i < a.end; ++i) {
            for (std::size_t j = b.begin; j < b.end; ++j) {
                if (overlap(i, j)) return true;
            }
        }
        return false;
    };
    for (std::size_t begin = 0, triangles = indices.size() / 3; begin < triangles;) {
        const bool half = halfSized(begin);
        Run run{.begin = begin, .end = begin};
        for (; run.end < triangles && halfSized(run.end) == half; ++run.end) {
            for (std::size_t corner = 3 * run.end; corner < 3 * run.end + 3; ++corner) {
                const Vec2 at = list.vertices[first + indices[corner]].position;
                run.box = run.end == run.begin && corner == 3 * run.end
                              ? Rect{at, at}
                              : Rect{glm::min(run.box.min, at), glm::max(run.box.max, at)};
            }
        }
        begin = run.end;
        // The last group of its size, unless something in a later one of the other size lies under it.
        std::size_t joins = groups_.size();
        for (std::size_t group = groups_.size(); group-- > 0;) {
            if (groups_[group].half == half) {
                joins = group;
                break;
            }
            bool blocked = false;
            for (int other = groups_[group].firstRun; other >= 0 && !blocked; other = runs_[size_t(other)].next)
                blocked = under(runs_[size_t(other)], run);
            if (blocked) break;
        }
        const int index = int(runs_.size());
        runs_.push_back(run);
        if (joins == groups_.size()) {
            groups_.push_back({half, index, index});
        } else {
            runs_[size_t(groups_[joins].lastRun)].next = index;
            groups_[joins].lastRun = index;
        }
    }
}

void Renderer::drawTriangles(SDL_Texture* texture, std::size_t first, std::span<const DrawList::Index> indices,
                             const DrawList& list, bool scaled) {
    static_assert(sizeof(SDL_Color) == 4 && offsetof(DrawList::Vertex, g) == offsetof(DrawList::Vertex, r) + 1 &&
                  offsetof(DrawList::Vertex, a) == offsetof(DrawList::Vertex, r) + 3);
    if (indices.empty()) return;
    // SDL reads every vertex that it is given, up to the last that an index names: from the first that one names.
    const auto [lowest, highest] = std::ranges::minmax(indices);
    indices_.resize(indices.size());
    std::ranges::transform(indices, indices_.begin(), [&](DrawList::Index index) { return index - lowest; });
    const std::size_t from = first + lowest;
    constexpr int stride = sizeof(DrawList::Vertex);
    const float* const positions = scaled ? &positions_[from].x : &list.vertices[from].position.x;
    const auto* const colours = reinterpret_cast<const SDL_Color*>(&list.vertices[from].r);
    // SDL refuses a whole call, drawing none of it, for one texel outside the texture.
    if (SDL_RenderGeometryRaw(get(), texture, positions, scaled ? int(sizeof(Vec2)) : stride, colours, stride,
                              &texels_[from].x, sizeof(Vec2), highest - lowest + 1, indices_.data(),
                              int(indices_.size()), sizeof(DrawList::Index)) != 0) {
        reportError("cannot draw {} triangles: {}", indices.size() / 3, SDL_GetError());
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
        // atlas's sprites allow.
        const SDL_Surface& half = *pixels.half;
        const Uint32 format = full->format->format;
        page.texture.reset(SDL_CreateTexture(get(), format, SDL_TEXTUREACCESS_STATIC, full->w, full->h));
        page.half.reset(SDL_CreateTexture(get(), format, SDL_TEXTUREACCESS_STATIC, half.w, half.h));
        page.size = {full->w, full->h};
    }
    if (!page.texture || !page.half) {
        reportError("cannot load {}", atlas::pageFile(id).string());
        return {};
    }
    page.unsent = std::move(pixels);
    return page;
}

void Renderer::sendBand(Page& page) {
    const SDL_Surface &full = *page.unsent.full, &half = *page.unsent.half;
    const SDL_Rect band{0, page.rowsSent, full.w, std::min(rowsPerBand, full.h - page.rowsSent)};
    SDL_UpdateTexture(page.texture.get(), &band, rowOf(full, band.y), full.pitch);
    // The last row of an odd height has no half of its own.
    const SDL_Rect halfBand{0, band.y / 2, half.w, std::min(band.h / 2, half.h - band.y / 2)};
    if (halfBand.h > 0) SDL_UpdateTexture(page.half.get(), &halfBand, rowOf(half, halfBand.y), half.pitch);
    page.rowsSent += band.h;
    // Tens of megabytes, which go back to the system on the thread that frees them.
    if (page.rowsSent == full.h) freeLater(std::move(page.unsent));
}

void Renderer::uploadNewGlyphs() {
    GlyphAtlas& glyphs = GlyphAtlas::instance();
    auto [first, last] = glyphs.takeChangedRows();
    const auto known = pages_.find(glyphTexture);
    // An atlas that has grown taller needs a texture as tall, into which every row that it holds goes anew; so do a
    // new texture and one that missed the rows that another renderer took.
    const bool taller = known != pages_.end() && known->second.size.y < glyphs.rows();
    const bool missed = std::exchange(lastToTakeLetters, serial_) != serial_;
    if (taller) known->second = create(glyphTexture);
    if (taller || known == pages_.end() || missed) {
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
