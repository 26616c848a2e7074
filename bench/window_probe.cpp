// Loaded into the game with LD_PRELOAD by bench/window: writes down when each picture is shown, and how much of the
// time before it went to the graphics driver, so that the time to the first one, the longest wait between two and the
// game's own share of it can be read off. With PUFFMERE_PROBE_BLANK set, the atlases' pixels never reach the driver,
// so that what the game itself keeps in memory can be told apart from what the driver keeps. With PUFFMERE_PROBE_SHOT
// naming a file, the picture shown after each SIGUSR1 is written there as a bitmap, to see what was measured. Every
// sync of a file is written down too: when it began and ended, whether the thread that ran it is the game's main
// thread, and the file; and so is each time the main thread gives memory back to the system, which the allocator does
// on the thread that frees it unless told otherwise.
#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <vector>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <set>
#include <string>
#include <type_traits>

namespace {

long long nanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return now.tv_sec * 1'000'000'000LL + now.tv_nsec;
}

template <class Function>
Function next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

int logFile() {
    static const int file = [] {
        const char* path = std::getenv("PUFFMERE_PROBE_LOG");
        return path ? open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644) : -1;
    }();
    return file;
}

template <class... Args>
void writeLine(const char* format, Args... args) {
    if (logFile() < 0) return;
    char line[96];
    const int length = std::snprintf(line, sizeof line, format, args...);
    if (write(logFile(), line, static_cast<size_t>(length)) < 0) std::perror("probe");
}

bool blank() {
    static const bool set = std::getenv("PUFFMERE_PROBE_BLANK") != nullptr;
    return set;
}

// Since the last picture, on the thread that shows them: time spent napping, and in the graphics driver.
thread_local long long napped = 0;
thread_local long long inDriver = 0;

// Runs a call that reaches the graphics driver, and counts its time.
template <class Call>
auto timed(Call call) {
    const long long began = nanoseconds();
    if constexpr (std::is_void_v<decltype(call())>) {
        call();
        inDriver += nanoseconds() - began;
    } else {
        auto result = call();
        inDriver += nanoseconds() - began;
        return result;
    }
}

std::mutex blanked;
std::set<SDL_Texture*> blankTextures;

// The two calls that reserve and fill a texture's level take arguments of the same types.
using TexelCall = void (*)(unsigned, int, int, int, int, int, unsigned, unsigned, const void*);
TexelCall reserveTexels = nullptr, fillTexels = nullptr;

void ignoreTexels(unsigned, int, int, int, int, int, unsigned, unsigned, const void*) {}
void timedReserve(unsigned a, int b, int c, int d, int e, int f, unsigned g, unsigned h, const void* i) {
    timed([&] { reserveTexels(a, b, c, d, e, f, g, h, i); });
}
void timedFill(unsigned a, int b, int c, int d, int e, int f, unsigned g, unsigned h, const void* i) {
    timed([&] { fillTexels(a, b, c, d, e, f, g, h, i); });
}

std::atomic<bool> shotWanted = false;

// The picture about to be shown, written where PUFFMERE_PROBE_SHOT says once a signal has asked for it.
void shootIfWanted(SDL_Renderer* renderer) {
    static const char* const path = [] {
        const char* file = std::getenv("PUFFMERE_PROBE_SHOT");
        if (file) std::signal(SIGUSR1, [](int) { shotWanted = true; });
        return file;
    }();
    if (!path || !shotWanted.exchange(false)) return;
    // Through the library, as the game's calls are: the probe is loaded before it.
    int w = 0, h = 0;
    if (next<decltype(&SDL_GetRendererOutputSize)>("SDL_GetRendererOutputSize")(renderer, &w, &h) != 0) return;
    std::vector<Uint8> pixels(std::size_t(w) * h * 3);
    if (next<decltype(&SDL_RenderReadPixels)>("SDL_RenderReadPixels")(renderer, nullptr, SDL_PIXELFORMAT_RGB24,
                                                                      pixels.data(), w * 3) != 0)
        return;
    SDL_Surface* const picture = next<decltype(&SDL_CreateRGBSurfaceWithFormatFrom)>(
        "SDL_CreateRGBSurfaceWithFormatFrom")(pixels.data(), w, h, 24, w * 3, SDL_PIXELFORMAT_RGB24);
    if (!picture) return;
    next<decltype(&SDL_SaveBMP_RW)>("SDL_SaveBMP_RW")(picture,
                                                      next<decltype(&SDL_RWFromFile)>("SDL_RWFromFile")(path, "wb"), 1);
    next<decltype(&SDL_FreeSurface)>("SDL_FreeSurface")(picture);
}

// One line a sync, with the path of the file that it synced.
// Each of the two syncs goes on to the system's own of that name.
using Sync = int (*)(int);
int tracedSync(Sync sync, int descriptor) {
    const long long began = nanoseconds();
    const int result = sync(descriptor);
    const long long ended = nanoseconds();
    if (logFile() < 0) return result;
    char path[4096];
    const ssize_t length = readlink(("/proc/self/fd/" + std::to_string(descriptor)).c_str(), path, sizeof path - 1);
    path[length > 0 ? length : 0] = '\0';
    const bool onMain = syscall(SYS_gettid) == getpid();
    char line[4200];
    const int written = std::snprintf(line, sizeof line, "sync %lld %lld %d %s\n", began, ended, onMain ? 1 : 0, path);
    if (write(logFile(), line, static_cast<size_t>(std::min<int>(written, sizeof line - 1))) < 0) std::perror("probe");
    return result;
}

}  // namespace

extern "C" {

int fsync(int descriptor) {
    static const auto sync = next<Sync>("fsync");
    return tracedSync(sync, descriptor);
}
int fdatasync(int descriptor) {
    static const auto sync = next<Sync>("fdatasync");
    return tracedSync(sync, descriptor);
}

// One line a call on the main thread: when it began and ended, its bytes and its advice. Straight to the system, since
// the allocator calls it, and the C library's own would have to be looked up through a call that allocates.
int madvise(void* address, size_t length, int advice) noexcept {
    const bool onMain = syscall(SYS_gettid) == getpid();
    const long long began = onMain ? nanoseconds() : 0;
    const int result = static_cast<int>(syscall(SYS_madvise, address, length, advice));
    if (onMain) writeLine("madvise %lld %lld %zu %d\n", began, nanoseconds(), length, advice);
    return result;
}

// One line a picture: when showing it began and ended, and how long the loop had napped and spent in the driver
// since the last one.
void SDL_RenderPresent(SDL_Renderer* renderer) {
    static const auto present = next<void (*)(SDL_Renderer*)>("SDL_RenderPresent");
    // Reading the picture back waits for the driver to draw it, tens of milliseconds that are none of the game's.
    timed([&] { shootIfWanted(renderer); });
    const long long began = nanoseconds();
    present(renderer);
    writeLine("present %lld %lld %lld %lld\n", began, nanoseconds(), napped, inDriver);
    napped = inDriver = 0;
}

int SDL_RenderFlush(SDL_Renderer* renderer) {
    static const auto flush = next<int (*)(SDL_Renderer*)>("SDL_RenderFlush");
    return timed([&] { return flush(renderer); });
}

// Changing where the renderer draws hands the driver what was queued for the last target: the first picture drawn
// off screen in a way not drawn before has the driver make its program for that there, for tens of milliseconds with
// software OpenGL.
int SDL_SetRenderTarget(SDL_Renderer* renderer, SDL_Texture* texture) {
    static const auto set = next<int (*)(SDL_Renderer*, SDL_Texture*)>("SDL_SetRenderTarget");
    return timed([&] { return set(renderer, texture); });
}

int SDL_GL_BindTexture(SDL_Texture* texture, float* width, float* height) {
    static const auto bind = next<int (*)(SDL_Texture*, float*, float*)>("SDL_GL_BindTexture");
    return timed([&] { return bind(texture, width, height); });
}

void SDL_Delay(Uint32 milliseconds) {
    static const auto delay = next<void (*)(Uint32)>("SDL_Delay");
    const long long began = nanoseconds();
    delay(milliseconds);
    napped += nanoseconds() - began;
}

SDL_Texture* SDL_CreateTexture(SDL_Renderer* renderer, Uint32 format, int access, int width, int height) {
    static const auto create = next<SDL_Texture* (*)(SDL_Renderer*, Uint32, int, int, int)>("SDL_CreateTexture");
    writeLine("texture %lld %d %d\n", nanoseconds(), width, height);
    if (!blank() || access != SDL_TEXTUREACCESS_STATIC) {
        return timed([&] { return create(renderer, format, access, width, height); });
    }
    SDL_Texture* texture = create(renderer, format, access, 1, 1);
    const std::scoped_lock lock(blanked);
    blankTextures.insert(texture);
    return texture;
}

int SDL_UpdateTexture(SDL_Texture* texture, const SDL_Rect* rect, const void* pixels, int pitch) {
    static const auto update = next<int (*)(SDL_Texture*, const SDL_Rect*, const void*, int)>("SDL_UpdateTexture");
    {
        const std::scoped_lock lock(blanked);
        if (blankTextures.contains(texture)) return 0;
    }
    return timed([&] { return update(texture, rect, pixels, pitch); });
}

void SDL_DestroyTexture(SDL_Texture* texture) {
    static const auto destroy = next<void (*)(SDL_Texture*)>("SDL_DestroyTexture");
    {
        const std::scoped_lock lock(blanked);
        blankTextures.erase(texture);
    }
    destroy(texture);
}

// The game reserves and fills the half-size level of each page through these.
void* SDL_GL_GetProcAddress(const char* name) {
    static const auto find = next<void* (*)(const char*)>("SDL_GL_GetProcAddress");
    if (std::strcmp(name, "glTexImage2D") == 0) {
        reserveTexels = reinterpret_cast<TexelCall>(find(name));
        return reinterpret_cast<void*>(blank() ? &ignoreTexels : &timedReserve);
    }
    if (std::strcmp(name, "glTexSubImage2D") == 0) {
        fillTexels = reinterpret_cast<TexelCall>(find(name));
        return reinterpret_cast<void*>(blank() ? &ignoreTexels : &timedFill);
    }
    return find(name);
}
}
