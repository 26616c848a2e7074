// Decodes atlas pages on other threads ahead of their use, since one page takes as long as several frames.
#pragma once

#include <deque>
#include <future>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/draw_list.h"
#include "engine/sdl/handle.h"

namespace engine {

// In SDL_PIXELFORMAT_RGBA32. Both are null if the file cannot be read.
struct DecodedPage {
    Surface full;
    Surface half;
};

class PageDecoder {
public:
    // Decodes nothing ahead.
    PageDecoder() = default;
    // Works through every page, beginning with those of the named atlases, in that order.
    explicit PageDecoder(const std::vector<std::string>& firstAtlases);

    // A page that `take` would hand over without waiting.
    std::optional<TextureId> ready() const;
    // Waits for the page, or decodes it now if its turn has not come.
    DecodedPage take(TextureId page);

private:
    void startNext();

    std::deque<TextureId> waiting_;
    std::map<TextureId, std::future<DecodedPage>> started_;
};

}  // namespace engine
