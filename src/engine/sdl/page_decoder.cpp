#include "engine/sdl/page_decoder.h"

#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/core/thread_lag.h"
#include "engine/render/atlas.h"

namespace engine {
namespace {

// A decoded page holds up to 20 MB until it is taken.
constexpr std::size_t mostStarted = 4;

DecodedPage decode(const std::filesystem::path& file) {
    constexpr auto format = SDL_PIXELFORMAT_RGBA32;
    Surface full{IMG_Load(file.c_str())};
    if (full && full->format->format != format) full.reset(SDL_ConvertSurfaceFormat(full.get(), format, 0));
    if (!full) return {};
    Surface half{SDL_CreateRGBSurfaceWithFormat(0, std::max(1, full->w / 2), std::max(1, full->h / 2), 32, format)};
    if (!half || SDL_SoftStretchLinear(full.get(), nullptr, half.get(), nullptr) != 0) return {};
    return {std::move(full), std::move(half)};
}

// Clears what lies outside the circle that fits the surface, with a pixel of soft edge.
void makeRound(SDL_Surface* surface) {
    if (!surface || SDL_LockSurface(surface) != 0) return;
    const float radius = std::min(surface->w, surface->h) / 2.0f;
    const float cx = surface->w / 2.0f, cy = surface->h / 2.0f;
    for (int y = 0; y < surface->h; ++y) {
        auto* row = static_cast<Uint8*>(surface->pixels) + static_cast<ptrdiff_t>(y) * surface->pitch;
        for (int x = 0; x < surface->w; ++x) {
            const float distance = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            const float keep = std::clamp(radius - distance, 0.0f, 1.0f);
            Uint8& alpha = row[x * 4 + 3];
            alpha = static_cast<Uint8>(alpha * keep);
        }
    }
    SDL_UnlockSurface(surface);
}

}  // namespace

PageDecoder::PageDecoder(const std::vector<std::string>& firstAtlases) {
    IMG_Init(IMG_INIT_PNG);  // the first load would do this, but not safely from two threads
    // SDL works out what the processor can do at the first question, unguarded, and keeps the answer for good: two
    // decoders asking at once can leave it without the vector units, and the sound converters, which need them, then
    // never load a sound. So the question is asked here, before any decoder starts.
    SDL_HasSSE2();
    for (TextureId page = 0; page < atlas::pageCount(); ++page) waiting_.push_back(page);
    std::ranges::stable_sort(waiting_, {}, [&](TextureId page) {
        const std::string file = atlas::pageFile(page).filename();
        return std::ranges::find(firstAtlases, file.substr(0, file.rfind('-')));
    });
    startNext();
}

std::optional<TextureId> PageDecoder::ready() const {
    for (const auto& [page, pixels] : started_) {
        if (pixels.wait_for(std::chrono::seconds(0)) == std::future_status::ready) return page;
    }
    return std::nullopt;
}

DecodedPage PageDecoder::take(TextureId page) {
    std::erase(waiting_, page);
    auto started = started_.extract(page);
    DecodedPage pixels = started ? started.mapped().get() : decode(atlas::pageFile(page));
    if (atlas::isRoundPage(page)) {
        makeRound(pixels.full.get());
        makeRound(pixels.half.get());
    }
    startNext();
    return pixels;
}

void PageDecoder::startNext() {
    for (; started_.size() < mostStarted && !waiting_.empty(); waiting_.pop_front()) {
        const TextureId page = waiting_.front();
        started_[page] = std::async(std::launch::async, [file = atlas::pageFile(page)] {
            lagBeforeJob();
            return decode(file);
        });
    }
}

}  // namespace engine
