/*
 * Lays a dark veil over the board and fades it in and out. Most effects go through showOnce, which
 * lets one veil through until beforeStep resets the flag; the butterfly's calls show directly and
 * neither reads nor sets it.
 */
#include "board/destruction/dimming.h"

namespace puffmere {
namespace {

constexpr float darkness = 0.7f;
constexpr int backdropLayer = 13;
constexpr float backdropDepth = -5.05f;

}  // namespace

struct Dimming::Shade {
    float fadeOutAt = 0.4f;
    float fadeIn = 0.2f;
    float fadeOut = 0.3f;
    bool onBackdrop = false;
};

void Dimming::BlackBgAnim() { showOnce({}); }

void Dimming::BlackBgAnimForBlast() { showOnce({.fadeOutAt = 0.8f}); }

void Dimming::BlackBgAnimForSurprise() { showOnce({}); }

void Dimming::BlackBgAnimForRainbow() { showOnce({.fadeOutAt = 1.9f}); }

void Dimming::BlackBgAnimForBossAttack() { showOnce({.onBackdrop = true}); }

void Dimming::BlackBgAnimForButterfly(bool twoMatch) {
    show({.fadeOutAt = twoMatch ? 2.5f : 1.5f, .fadeIn = 0.8f, .fadeOut = 1});
}

void Dimming::showOnce(const Shade& shade) {
    if (!std::exchange(shownBlackBg, true)) show(shade);
}

void Dimming::show(const Shade& shade) {
    Object& veil = instantiate("Prefabs/GamePlay/BlackBg", object());
    if (shade.onBackdrop) {
        veil.layer = backdropLayer;
        veil.position.z = backdropDepth;
    }
    veil.opacity = 0;
    fadeTo(veil, darkness, shade.fadeIn).ease(Ease::Linear);
    // The delay counts from the start, not from the end of the fade in: by default the veil is
    // dark at 0.2, begins to clear at 0.4 and is gone at 0.7 seconds.
    fadeTo(veil, 0, shade.fadeOut).ease(Ease::Linear).delay(shade.fadeOutAt).thenDestroy();
}

}  // namespace puffmere
