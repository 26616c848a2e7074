/*
 * Opens the game's window through SDL and carries events one way and pictures the other.
 * Construction starts the video driver, picks a size that fits the display, builds the renderer on
 * the hidden window and then shows it. Each SDL event is offered to the overlay first, then
 * becomes game input, a pause, a focus change or a request to quit. Either run() drives the loop
 * itself, stepping the application and showing frames, or an outside program steps the frames and
 * calls show() after each. Mouse positions are scaled by the window size that measure() last gave
 * to Screen.
 */
#include "engine/sdl/window.h"

#include <SDL_image.h>

#include <chrono>
#include <stdexcept>

#include "engine/input/input.h"
#include "engine/render/frame.h"
#include "engine/render/screen.h"
#include "engine/scene/application.h"
#include "engine/sdl/frame_pacer.h"
#include "engine/sdl/overlay.h"
#include "engine/sdl/renderer.h"

namespace engine {
namespace {

// Holds both for the first size and for later resizing by the player, in the window's own units
// rather than pixels.
constexpr int smallestSide = 240;
// What a desktop's frame adds around a window before it is shown, when nothing can be asked of it yet: a title bar
// above, thin borders at the sides and below.
constexpr Vec2 frameAllowance{16, 48};

// The hints come before SDL_InitSubSystem because SDL picks its driver while it starts.
void startVideo() {
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Left to itself, SDL would fall back to a driver that shows nothing.
    std::string drivers;
    if (SDL_getenv("DISPLAY")) drivers += "x11,";
    if (SDL_getenv("WAYLAND_DISPLAY")) drivers += "wayland,";
    // A driver named in the environment wins over the list. With neither that nor a display
    // variable, nothing is chosen and this throws before SDL is started.
    const bool chosen =
        SDL_getenv("SDL_VIDEODRIVER") || (!drivers.empty() && SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str()));
    if (!chosen || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        throw std::runtime_error("there is no display to open a window on");
    }
}

// The size asked for, or the design size, made smaller in its own proportions only where it would not fit, with its
// frame, in the part of the display that the desktop leaves to windows.
Vec2 firstSize(std::optional<Vec2> asked) {
    // For example, 1600x1000 asked on a display with 816x1048 usable leaves 800x1000 inside the
    // frame, so room is 0.5 and 1, and the window opens at 800x500.
    const Vec2 wanted = asked.value_or(designSize);
    SDL_Rect display;
    // Without the display's bounds no scale can be worked out, so each side is capped at the
    // design size on its own, which may change the proportions.
    if (SDL_GetDisplayUsableBounds(0, &display) != 0) return asked ? glm::min(wanted, designSize) : designSize;
    const Vec2 room = glm::max(Vec2(display.w, display.h) - frameAllowance, Vec2(smallestSide)) / wanted;
    // The 1 in the list keeps a large display from enlarging the window. The smallest side is
    // applied last and wins over the proportions.
    return glm::max(glm::floor(wanted * std::min({1.f, room.x, room.y})), Vec2(smallestSide));
}

// Video starts first because firstSize asks SDL about the display. The window stays hidden until
// Native has set its smallest size and icon, and the caller owns the pointer.
SDL_Window* openWindow(const Window::Options& options) {
    startVideo();
    const Vec2 size = firstSize(options.size);
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          static_cast<int>(size.x), static_cast<int>(size.y),
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN);
    if (!window) throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
    return window;
}

// Holding Escape gives a single Back, while Enter and Backspace repeat as long as they are held.
// Typed characters come as SDL_TEXTINPUT instead.
void onKey(const SDL_KeyboardEvent& key) {
    switch (key.keysym.sym) {
        case SDLK_ESCAPE:
            if (!key.repeat) Input::feedKey(Key::Back);
            break;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: Input::feedKey(Key::Enter); break;
        case SDLK_BACKSPACE: Input::feedKey(Key::Backspace); break;
        default: break;
    }
}

}  // namespace

// Keeps SDL's types out of the header, and owns the window and the renderer together.
class Window::Native {
public:
    Native(const Options& options, PageDecoder decoder)
        : window_(openWindow(options)), renderer_(window_.get(), true, std::move(decoder)) {
        SDL_SetWindowMinimumSize(window_.get(), smallestSide, smallestSide);
        // An icon that cannot be loaded is passed over, and the window opens without it.
        if (const Surface icon{IMG_Load(options.icon.c_str())}) SDL_SetWindowIcon(window_.get(), icon.get());
        SDL_ShowWindow(window_.get());
        // When the display tells no density, Screen::dpi keeps the value it had.
        if (float dpi = 0; SDL_GetDisplayDPI(0, &dpi, nullptr, nullptr) == 0 && dpi > 0) Screen::dpi = dpi;
        // After this, only a size change event measures the window again.
        measure();
    }

    void handle(const SDL_Event& event) {
        // What the overlay takes goes no further, not even a request to quit.
        if (Overlay::current && Overlay::current->takes(event)) return;
        switch (event.type) {
            case SDL_QUIT: Application::requestQuit(); break;
            case SDL_WINDOWEVENT: onWindowEvent(event.window); break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: onButton(event.button); break;
            case SDL_MOUSEMOTION: Input::feedMove(screenPoint(event.motion.x, event.motion.y)); break;
            case SDL_MOUSEWHEEL:
                Input::feedWheel(screenPoint(event.wheel.mouseX, event.wheel.mouseY), event.wheel.preciseY);
                break;
            case SDL_KEYDOWN: onKey(event.key); break;
            case SDL_TEXTINPUT: Input::feedText(event.text.text); break;
            case SDL_RENDER_TARGETS_RESET: renderer_.forgetStills(); break;
            default: break;
        }
    }

    void handleWaiting() {
        SDL_Event event;
        while (SDL_PollEvent(&event)) handle(event);
    }

    // The overlay is drawn after the frame so that it lies on top, and loading ahead waits until
    // the picture is presented so that it does not hold this one back.
    void show() {
        const Rect area = Screen::pictureArea();
        renderer_.draw(paintFrame(), {static_cast<int>(area.min.x), static_cast<int>(area.min.y),
                                      static_cast<int>(area.size().x), static_cast<int>(area.size().y)});
        if (Overlay::current) Overlay::current->draw(window_.get(), renderer_);
        SDL_RenderPresent(renderer_.get());
        renderer_.loadAhead();
    }

private:
    // Asks the renderer, not the window, since Screen works with the pixels drawn, which can
    // outnumber the window's points.
    void measure() {
        int width = 0, height = 0;
        SDL_GetRendererOutputSize(renderer_.get(), &width, &height);
        Screen::setWindowSize({width, height});
    }

    // On a high-density display the mouse counts in coarser points than the picture.
    Vec2 screenPoint(int x, int y) const {
        int width = 1, height = 1;
        SDL_GetWindowSize(window_.get(), &width, &height);
        // With a window of 800x600 points drawn at 1600x1200 pixels, a mouse at (100, 50) becomes
        // (200, 100) before Screen converts it.
        return Screen::fromWindow(Vec2(x, y) * Screen::windowSize() / Vec2(width, height));
    }

    void onButton(const SDL_MouseButtonEvent& button) const {
        if (button.button != SDL_BUTTON_LEFT) return;
        const Vec2 point = screenPoint(button.x, button.y);
        button.state == SDL_PRESSED ? Input::feedDown(point) : Input::feedUp(point);
    }

    // Pausing here is what makes run() stop stepping and sleep until an event comes. Losing the
    // focus alone does not pause.
    void onWindowEvent(const SDL_WindowEvent& event) {
        switch (event.event) {
            case SDL_WINDOWEVENT_SIZE_CHANGED: measure(); break;
            case SDL_WINDOWEVENT_HIDDEN:
            case SDL_WINDOWEVENT_MINIMIZED: Application::setPaused(true); break;
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_MAXIMIZED: Application::setPaused(false); break;
            case SDL_WINDOWEVENT_FOCUS_GAINED: Application::setFocused(true); break;
            case SDL_WINDOWEVENT_FOCUS_LOST: Application::setFocused(false); break;
            default: break;
        }
    }

    // The order matters: the renderer is built from the window, and members are destroyed in
    // reverse, so it goes before the window does.
    Handle<SDL_Window, SDL_DestroyWindow> window_;
    Renderer renderer_;
};

// The first pages are decoded while the graphics driver starts.
Window::Window(const Options& options)
    : native_(std::make_unique<Native>(options, PageDecoder(options.firstAtlases))) {}

// The window and renderer must be gone before SDL's video ends. Left to the member's own
// destruction, they would go after this body.
Window::~Window() {
    native_.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::run() {
    using Stopwatch = std::chrono::steady_clock;
    FramePacer pacer;
    Application::paced = true;
    auto last = Stopwatch::now();
    while (!Application::quitRequested()) {
        SDL_Event event;
        // While paused the loop blocks until an event arrives instead of polling. Renewing `last`
        // keeps the time spent paused from being made up in steps afterwards.
        if (Application::paused()) {
            if (SDL_WaitEvent(&event)) native_->handle(event);
            last = Stopwatch::now();
            continue;
        }
        native_->handleWaiting();
        const auto now = Stopwatch::now();
        // The exchange yields the previous turn's time and stores this one's, so each stretch of
        // time reaches the pacer once.
        const int steps = pacer.stepsFor(std::chrono::duration<double>(now - std::exchange(last, now)).count());
        // A step may itself pause the application, and the steps left over are then dropped.
        for (int step = 0; step < steps && !Application::paused(); ++step) Application::step();
        // Showing waits for the display where the driver can; where it cannot, the nap keeps the loop from spinning.
        steps > 0 ? native_->show() : SDL_Delay(1);
    }
}

void Window::show() {
    using Stopwatch = std::chrono::steady_clock;
    native_->handleWaiting();
    native_->show();
    const auto now = Stopwatch::now();
    const auto interval =
        std::chrono::duration_cast<Stopwatch::duration>(std::chrono::duration<double>(1.0 / Time::framesPerSecond));
    // Suppose the last picture was due at 100 ms and the interval is 16 ms. At 110 ms the next is
    // due at 116, so this naps 6 ms. At 130 ms the due time moves up to 130 with no nap, so a late
    // frame is not followed by a rush to catch up.
    nextPicture_ = std::max(nextPicture_ + interval, now);
    // Rounds down to whole milliseconds, so the nap asked for does not run past the due time.
    const auto early = std::chrono::duration_cast<std::chrono::milliseconds>(nextPicture_ - now);
    if (early.count() > 0) SDL_Delay(static_cast<Uint32>(early.count()));
}

}  // namespace engine
