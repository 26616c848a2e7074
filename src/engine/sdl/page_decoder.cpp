#include "engine/sdl/page_decoder.h"

#include <SDL_image.h>

#include <algorithm>
#include <chrono>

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

}  // namespace

PageDecoder::PageDecoder(const std::vector<std::string>& firstAtlases) {
    IMG_Init(IMG_INIT_PNG);  // the first load would do this, but not safely from two threads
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
    startNext();
    return pixels;
}

void PageDecoder::startNext() {
    for (; started_.size() < mostStarted && !waiting_.empty(); waiting_.pop_front()) {
        const TextureId page = waiting_.front();
        started_[page] = std::async(std::launch::async, decode, atlas::pageFile(page));
    }
}

}  // namespace engine
