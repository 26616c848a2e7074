// Makes the calls to SDL's renderer that the draw recorder wrote down, alone, in a window of its own, and times each
// picture as the game's are timed: the anchor against which the game's drawn frames are measured.
//     puffmere-draw-replay [--shot FILE.png] RECORD [WIDTH HEIGHT]
// Prints the median and fastest time on the clock of the pictures after the first (which loads the atlases), and the
// CPU time of the whole process, with the graphics driver's threads, a picture; with --shot, writes the last picture
// as the window shows it, to compare with the game's (each picture is then read back, and the times include it).
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "draw_record.h"

namespace {

using namespace draw_record;

class Reader {
public:
    explicit Reader(const char* path) {
        std::ifstream in(path, std::ios::binary);
        if (!in) throw std::runtime_error(std::string("cannot read ") + path);
        bytes_.assign(std::istreambuf_iterator<char>(in), {});
    }
    bool done() const { return at_ >= bytes_.size(); }
    template <class T>
    T get() {
        T value;
        take(&value, sizeof value);
        return value;
    }
    // A block of bytes as the recorder wrote it, in place.
    const char* block(std::size_t& size) {
        size = get<std::uint64_t>();
        const char* start = bytes_.data() + at_;
        skip(size);
        return start;
    }
    const SDL_Rect* rect(SDL_Rect& into) {
        const bool given = get<std::int32_t>() != 0;
        into = get<SDL_Rect>();
        return given ? &into : nullptr;
    }

private:
    void take(void* into, std::size_t size) {
        if (at_ + size > bytes_.size()) throw std::runtime_error("the record ends early");
        std::memcpy(into, bytes_.data() + at_, size);
        at_ += size;
    }
    void skip(std::size_t size) {
        if (at_ + size > bytes_.size()) throw std::runtime_error("the record ends early");
        at_ += size;
    }
    std::vector<char> bytes_;
    std::size_t at_ = 0;
};

double cpuMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    const char* shot = nullptr;
    if (argc > 2 && std::string(argv[1]) == "--shot") {
        shot = argv[2];
        argv += 2;
        argc -= 2;
    }
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: %s [--shot FILE.png] RECORD [WIDTH HEIGHT]\n", argv[0]);
        return 2;
    }
    try {
        Reader record(argv[1]);
        const int width = argc == 4 ? std::stoi(argv[2]) : 640, height = argc == 4 ? std::stoi(argv[3]) : 960;
        if (SDL_Init(SDL_INIT_VIDEO) != 0) throw std::runtime_error(SDL_GetError());
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        SDL_Window* window = SDL_CreateWindow("Replay", 0, 0, width, height, 0);
        SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
        if (!renderer) throw std::runtime_error(SDL_GetError());
        std::map<std::int32_t, SDL_Texture*> textures;
        const auto texture = [&](std::int32_t id) -> SDL_Texture* {
            const auto found = textures.find(id);
            return found == textures.end() ? nullptr : found->second;
        };
        std::vector<double> each;
        double cpuAfterFirst = 0;
        int pictures = 0, refused = 0;
        auto began = std::chrono::steady_clock::now();
        std::vector<std::uint8_t> scratch;
        while (!record.done()) {
            std::size_t size = 0;
            SDL_Rect rect;
            switch (record.get<Op>()) {
                case Op::createTexture: {
                    const auto made = record.get<Texture>();
                    textures[made.id] = SDL_CreateTexture(renderer, made.format, made.access, made.w, made.h);
                    break;
                }
                case Op::destroyTexture: {
                    const auto id = record.get<std::int32_t>();
                    SDL_DestroyTexture(texture(id));
                    textures.erase(id);
                    break;
                }
                case Op::updateTexture: {
                    SDL_Texture* target = texture(record.get<std::int32_t>());
                    const SDL_Rect* area = record.rect(rect);
                    const char* pixels = record.block(size);
                    SDL_UpdateTexture(target, area, pixels, area->w * 4);
                    break;
                }
                case Op::textureBlendMode: {
                    SDL_Texture* target = texture(record.get<std::int32_t>());
                    SDL_SetTextureBlendMode(target, SDL_BlendMode(record.get<std::int32_t>()));
                    break;
                }
                case Op::textureScaleMode: {
                    SDL_Texture* target = texture(record.get<std::int32_t>());
                    SDL_SetTextureScaleMode(target, SDL_ScaleMode(record.get<std::int32_t>()));
                    break;
                }
                case Op::renderTarget: SDL_SetRenderTarget(renderer, texture(record.get<std::int32_t>())); break;
                case Op::drawColour: {
                    const auto c = record.get<SDL_Color>();
                    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
                    break;
                }
                case Op::drawBlendMode:
                    SDL_SetRenderDrawBlendMode(renderer, SDL_BlendMode(record.get<std::int32_t>()));
                    break;
                case Op::clear: SDL_RenderClear(renderer); break;
                case Op::viewport: SDL_RenderSetViewport(renderer, record.rect(rect)); break;
                case Op::fillRects: {
                    const char* rects = record.block(size);
                    SDL_RenderFillRectsF(renderer, reinterpret_cast<const SDL_FRect*>(rects),
                                         int(size / sizeof(SDL_FRect)));
                    break;
                }
                case Op::geometry: {
                    SDL_Texture* from = texture(record.get<std::int32_t>());
                    std::size_t positionBytes = 0, colourBytes = 0, texelBytes = 0, indexBytes = 0;
                    const char* positions = record.block(positionBytes);
                    const char* colours = record.block(colourBytes);
                    const char* texels = record.block(texelBytes);
                    const auto indexSize = record.get<std::int32_t>();
                    const char* indices = record.block(indexBytes);
                    const int vertices = int(positionBytes / (2 * sizeof(float)));
                    refused += SDL_RenderGeometryRaw(
                                   renderer, from, reinterpret_cast<const float*>(positions), 2 * sizeof(float),
                                   reinterpret_cast<const SDL_Color*>(colours), sizeof(SDL_Color),
                                   texelBytes ? reinterpret_cast<const float*>(texels) : nullptr, 2 * sizeof(float),
                                   vertices, indexBytes ? indices : nullptr,
                                   indexSize ? int(indexBytes / std::size_t(indexSize)) : 0, indexSize) != 0;
                    break;
                }
                case Op::readPixels: {
                    const SDL_Rect* area = record.rect(rect);
                    int w = width, h = height;
                    if (area) w = area->w, h = area->h;
                    scratch.resize(std::size_t(w) * h * 4);
                    SDL_RenderReadPixels(renderer, area, SDL_PIXELFORMAT_ARGB8888, scratch.data(), w * 4);
                    break;
                }
                case Op::present: {
                    if (shot) {
                        // Read before it is shown, as the game's window shot is.
                        scratch.resize(std::size_t(width) * height * 4);
                        SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB24, scratch.data(), width * 3);
                    }
                    SDL_RenderPresent(renderer);
                    const auto now = std::chrono::steady_clock::now();
                    if (pictures++ == 0) {
                        cpuAfterFirst = cpuMs();
                    } else {
                        each.push_back(std::chrono::duration<double, std::milli>(now - began).count());
                    }
                    began = now;
                    SDL_PumpEvents();
                    break;
                }
                default: throw std::runtime_error("an operation that the recorder does not write");
            }
        }
        if (each.empty()) throw std::runtime_error("fewer than two pictures were recorded");
        const double cpu = (cpuMs() - cpuAfterFirst) / double(each.size());
        if (shot) {
            SDL_Surface* picture =
                SDL_CreateRGBSurfaceWithFormatFrom(scratch.data(), width, height, 24, width * 3, SDL_PIXELFORMAT_RGB24);
            if (!picture || IMG_SavePNG(picture, shot) != 0) throw std::runtime_error(SDL_GetError());
            SDL_FreeSurface(picture);
        }
        std::ranges::sort(each);
        std::printf("{\"pictures\":%zu,\"medianMs\":%.3f,\"fastestMs\":%.3f,\"cpuMs\":%.3f,\"refused\":%d}\n",
                    each.size(), each[each.size() / 2], each.front(), cpu, refused);
        SDL_Quit();
        return refused ? 1 : 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "replay: %s\n", error.what());
        return 1;
    }
}
