// Makes the calls to SDL's renderer that the draw recorder wrote down, alone, in a window of its own, and times each
// picture as the game's are timed: the anchor against which the game's drawn frames are measured.
//     puffmere-draw-replay [--shot FILE.png] [--mipmapped] RECORD [WIDTH HEIGHT]
// Prints the median and fastest time on the clock of the pictures after the first (which loads the atlases), and the
// CPU time of the whole process, with the graphics driver's threads, a picture; with --shot, writes the last picture
// as the window shows it, to compare with the game's (each picture is then read back, and the times include it).
// With --mipmapped, each atlas page is sampled as the game once sampled it: the page with its half size as its
// reduced level, which OpenGL chooses for each pixel with a bias of -0.9, where the game now chooses for each polygon
// and draws it from one of two textures. Both measure texels in the whole page's, so that the same triangles are
// drawn both ways; a build that set up its levels past SDL, which the recorder does not see, is replayed as it drew.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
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

template <class Function>
Function glFunction(const char* name) {
    return reinterpret_cast<Function>(SDL_GL_GetProcAddress(name));
}

// An atlas page sampled as mipmapped: the whole page as the texture's first level, its half size as the second.
// The game makes each page's texture and then its half size's, which is measured in the whole page's texels; a build
// that made none has the half size made here from the whole page, as it made it.
class MipmappedPage {
public:
    // A texture of the game's pages: made to be filled once, four bytes a pixel in the order the page files have.
    static bool isPage(const Texture& made) {
        return made.access == SDL_TEXTUREACCESS_STATIC && made.format == SDL_PIXELFORMAT_RGBA32;
    }

    MipmappedPage(SDL_Renderer* renderer, const Texture& made)
        : renderer_(renderer), size_{made.w, made.h}, half_{std::max(1, made.w / 2), std::max(1, made.h / 2)} {
        texture_ = SDL_CreateTexture(renderer, made.format, made.access, made.w, made.h);
        if (!texture_) throw std::runtime_error(SDL_GetError());
        // As the game made it, with its levels reserved before any is filled.
        bind();
        const auto set = glFunction<decltype(&glTexParameterf)>("glTexParameterf");
        const auto reserve = glFunction<decltype(&glTexImage2D)>("glTexImage2D");
        set(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 1);
        set(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
        set(GL_TEXTURE_2D, GL_TEXTURE_LOD_BIAS, -0.9f);
        reserve(GL_TEXTURE_2D, 1, GL_RGBA8, half_.x, half_.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        reserve(GL_TEXTURE_2D, 0, GL_RGBA8, size_.x, size_.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        SDL_GL_UnbindTexture(texture_);
        full_.resize(std::size_t(size_.x) * size_.y * 4);
    }
    ~MipmappedPage() { SDL_DestroyTexture(texture_); }
    MipmappedPage(const MipmappedPage&) = delete;
    MipmappedPage& operator=(const MipmappedPage&) = delete;

    // Whether the texture made is this page's half size: the next that the game made, and of that size.
    bool takesAsHalf(const Texture& made) {
        if (recordedHalf_ || fullRows_ > 0 || !isPage(made) || made.w != half_.x || made.h != half_.y) return false;
        recordedHalf_ = true;
        full_ = {};
        halfPixels_.resize(std::size_t(half_.x) * half_.y * 4);
        return true;
    }

    void update(const SDL_Rect& area, const char* pixels) {
        SDL_UpdateTexture(texture_, &area, pixels, area.w * 4);
        fullRows_ += area.h;
        if (recordedHalf_) return;
        copy(full_, size_.x, area, pixels);
        if (fullRows_ < size_.y) return;
        halfPixels_.resize(std::size_t(half_.x) * half_.y * 4);
        const auto surface = [&](std::vector<std::uint8_t>& pixels, SDL_Point size) {
            return std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>(
                SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), size.x, size.y, 32, size.x * 4,
                                                   SDL_PIXELFORMAT_RGBA32),
                SDL_FreeSurface);
        };
        const auto full = surface(full_, size_), half = surface(halfPixels_, half_);
        if (!full || !half || SDL_SoftStretchLinear(full.get(), nullptr, half.get(), nullptr) != 0)
            throw std::runtime_error(SDL_GetError());
        sendHalf();
        full_ = {};
    }

    void updateHalf(const SDL_Rect& area, const char* pixels) {
        copy(halfPixels_, half_.x, area, pixels);
        if ((halfRows_ += area.h) == half_.y) sendHalf();
    }

    SDL_Texture* texture() const { return texture_; }

private:
    void bind() {
        SDL_RenderFlush(renderer_);
        if (SDL_GL_BindTexture(texture_, nullptr, nullptr) != 0) throw std::runtime_error(SDL_GetError());
    }

    static void copy(std::vector<std::uint8_t>& into, int width, const SDL_Rect& area, const char* pixels) {
        for (int y = 0; y < area.h; ++y) {
            std::memcpy(into.data() + (std::size_t(area.y + y) * width + area.x) * 4,
                        pixels + std::size_t(y) * area.w * 4, std::size_t(area.w) * 4);
        }
    }

    void sendHalf() {
        bind();
        glFunction<decltype(&glPixelStorei)>("glPixelStorei")(GL_UNPACK_ROW_LENGTH, half_.x);
        glFunction<decltype(&glTexSubImage2D)>("glTexSubImage2D")(GL_TEXTURE_2D, 1, 0, 0, half_.x, half_.y, GL_RGBA,
                                                                  GL_UNSIGNED_BYTE, halfPixels_.data());
        SDL_GL_UnbindTexture(texture_);
        halfPixels_ = {};
    }

    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;
    SDL_Point size_, half_;
    bool recordedHalf_ = false;
    std::vector<std::uint8_t> full_, halfPixels_;
    int fullRows_ = 0, halfRows_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    const char* shot = nullptr;
    bool mipmapped = false;
    for (;;) {
        if (argc > 2 && std::string(argv[1]) == "--shot") {
            shot = argv[2];
            argv += 2;
            argc -= 2;
        } else if (argc > 1 && std::string(argv[1]) == "--mipmapped") {
            mipmapped = true;
            ++argv;
            --argc;
        } else {
            break;
        }
    }
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: %s [--shot FILE.png] [--mipmapped] RECORD [WIDTH HEIGHT]\n", argv[0]);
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
        // With --mipmapped, the pages, and their half sizes' textures with the page that each belongs to.
        std::map<std::int32_t, std::unique_ptr<MipmappedPage>> pages;
        std::map<std::int32_t, MipmappedPage*> halves;
        MipmappedPage* lastPage = nullptr;
        const auto texture = [&](std::int32_t id) -> SDL_Texture* {
            if (const auto page = pages.find(id); page != pages.end()) return page->second->texture();
            if (const auto half = halves.find(id); half != halves.end()) return half->second->texture();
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
                    if (mipmapped && lastPage && lastPage->takesAsHalf(made)) {
                        halves[made.id] = lastPage;
                        lastPage = nullptr;
                    } else if (mipmapped && MipmappedPage::isPage(made)) {
                        lastPage = (pages[made.id] = std::make_unique<MipmappedPage>(renderer, made)).get();
                    } else {
                        textures[made.id] = SDL_CreateTexture(renderer, made.format, made.access, made.w, made.h);
                    }
                    break;
                }
                case Op::destroyTexture: {
                    const auto id = record.get<std::int32_t>();
                    if (const auto half = halves.find(id); half != halves.end()) {
                        halves.erase(half);
                    } else if (const auto page = pages.find(id); page != pages.end()) {
                        std::erase_if(halves, [&](const auto& each) { return each.second == page->second.get(); });
                        if (lastPage == page->second.get()) lastPage = nullptr;
                        pages.erase(page);
                    } else {
                        SDL_DestroyTexture(texture(id));
                        textures.erase(id);
                    }
                    break;
                }
                case Op::updateTexture: {
                    const auto id = record.get<std::int32_t>();
                    const SDL_Rect* area = record.rect(rect);
                    const char* pixels = record.block(size);
                    if (const auto page = pages.find(id); page != pages.end()) {
                        page->second->update(*area, pixels);
                    } else if (const auto half = halves.find(id); half != halves.end()) {
                        half->second->updateHalf(*area, pixels);
                    } else {
                        SDL_UpdateTexture(texture(id), area, pixels, area->w * 4);
                    }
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
                    const auto id = record.get<std::int32_t>();
                    SDL_Texture* from = texture(id);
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
        // A single picture, such as a window shot's, is only written.
        if (each.empty() && !(shot && pictures == 1)) throw std::runtime_error("no picture was recorded");
        if (shot) {
            SDL_Surface* picture =
                SDL_CreateRGBSurfaceWithFormatFrom(scratch.data(), width, height, 24, width * 3, SDL_PIXELFORMAT_RGB24);
            if (!picture || IMG_SavePNG(picture, shot) != 0) throw std::runtime_error(SDL_GetError());
            SDL_FreeSurface(picture);
        }
        if (each.empty()) {
            std::printf("{\"pictures\":0,\"refused\":%d}\n", refused);
        } else {
            const double cpu = (cpuMs() - cpuAfterFirst) / double(each.size());
            std::ranges::sort(each);
            std::printf("{\"pictures\":%zu,\"medianMs\":%.3f,\"fastestMs\":%.3f,\"cpuMs\":%.3f,\"refused\":%d}\n",
                        each.size(), each[each.size() / 2], each.front(), cpu, refused);
        }
        SDL_Quit();
        return refused ? 1 : 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "replay: %s\n", error.what());
        return 1;
    }
}
