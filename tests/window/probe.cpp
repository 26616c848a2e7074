// A tiny scene for input.sh: a square in the bottom right corner that answers clicks, the back key and minimising,
// over a sky and a band across it that stay the same, so that the window draws them from a still picture of their own.

#include "engine/engine.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/image.h"
#include "engine/sdl/window.h"

using namespace engine;

int main() {
    Window window({"Probe", {}, Vec2(320, 480)});
    defineTemplate("Probe", R"(<Object><Canvas/>
        <Image name="Sky" anchor="fill" tint="#ffffff"><Still/></Image>
        <Image name="Band" anchor="0 1 1 1" pivot="0.5 1" size="0 200" tint="#ffffff80"><Still/></Image>
        <Image name="Square" anchor="1 0" pivot="1 0" size="200 200" tint="#ff0000"/>
    </Object>)");
    Image& square = instantiate("Probe").get<Image>("Square");
    // A tap turns it green, a second one red again: a click that became two taps would leave it red.
    bool green = false;
    Input::tapped.subscribe(forever(), [&](const Touch& touch) {
        if (!screenRect(square).contains(touch.position)) return;
        green = !green;
        square.tint = Rgba::hex(green ? 0x00ff00 : 0xff0000);
    });
    Input::keyPressed.subscribe(forever(), [&](Key key) {
        if (key != Key::Back) return;
        green = false;
        square.tint = Rgba::hex(0x0000ff);
    });
    Application::pauseChanged.subscribe(forever(), [&](bool paused) {
        if (paused) square.tint = Rgba::hex(0xffff00);
    });
    window.run();
    Application::shutDown();
    return errorCount();
}
