/*
 * Turns a level's saved record into a look and draws that look on its map button. LevelLook::of
 * decides between locked, current and passed; assign gives the button its number and has to come
 * before show, which sets sprite, outline, sockets and stars. StartStarAnimation later takes the
 * stars off and brings back those that the look last shown allows.
 */
#include "map/scroll/level_button.h"

#include "core/level_track.h"
#include "engine/audio/audio.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "save/level_data.h"

namespace puffmere {
namespace {

struct Face {
    std::string_view sprite;
    Rgba stroke;
};
// By LevelLook::State.
constexpr std::array<Face, 3> faces{{{"level-locked", Rgba::hex(0x5d6380)},
                                     {"level-current", Rgba::hex(0x1a7020)},
                                     {"level-passed", Rgba::hex(0x8d1257)}}};

constexpr int middleStar = 2;
constexpr float starInterval = 0.25f;

std::string starPath(int star) { return fmt::format("star/{}", star); }

}  // namespace

REGISTER_COMPONENT(LevelButton);

// A missing record, or one whose Status is not 1, gives the default look: locked, no stars. The
// last unlocked level is current only while its score is below 1. Stars are clamped, so a stored 5
// becomes 3.
LevelLook LevelLook::of(const LevelData* record, int lastUnlocked) {
    if (!record || record->Status != 1) return {};
    if (record->LevelNo == lastUnlocked && record->LevelScore < 1) return {State::Current};
    return {State::Passed, std::clamp(record->LevelStar, 0, LevelButton::mostStars)};
}

void LevelButton::assign(int level, bool rated) {
    level_ = level;
    rated_ = rated;
    // Counted before anything is hung on the button, since carriesSomething compares later child
    // counts with this one.
    ownParts_ = object().childCount();
    object().name = fmt::format("Level-{}", level);
    get<Text>("txt-level").setText(level);
}

// With two stars, a rated button wears 1 and 2; an unrated one wears star 2 alone, whatever its
// count.
bool LevelButton::wears(int star) const {
    return look_.state == LevelLook::State::Passed && (rated_ ? star <= look_.stars : star == middleStar);
}

void LevelButton::show(const LevelLook& look) {
    look_ = look;
    const Face& face = faces.at(static_cast<size_t>(look.state));
    get<Image>().setSprite(face.sprite);
    get<Text>("txt-level").outline = face.stroke;
    child("sockets").setActive(rated_ && look.state == LevelLook::State::Passed);
    for (int star = 1; star <= mostStars; ++star) child(starPath(star)).setActive(wears(star));
}

void LevelButton::hideStars() {
    for (int star = 1; star <= mostStars; ++star) child(starPath(star)).hide();
}

Routine LevelButton::StartStarAnimation() {
    hideStars();
    // A running level tournament keeps the map quiet: one sparkle for the lot.
    const bool tournament = !GetCurrentRunningSpecialTheme().empty();
    bool sparkled = false;
    for (int star = 1; star <= mostStars; ++star) {
        if (!wears(star)) continue;
        // Unworn stars cost no time: three appear at 0.25, 0.5 and 0.75 seconds, and the routine
        // ends at 1.75.
        co_await seconds(starInterval);
        Object& picture = child(starPath(star));
        picture.show();
        scaleTo(picture, 2.4f, 0.3f).reversed().ease(Ease::OutBack);
        if (!tournament || !std::exchange(sparkled, true)) {
            Object& sparkle = instantiate("Map/StarParticle", object());
            sparkle.position = picture.position;
            sparkle.destroy(1);
        }
        audio::play(fmt::format("star-{}", star));
    }
    co_await seconds(1);
}

}  // namespace puffmere
