/*
 * Plays the celebration at the end of a won level and measures its word beforehand. VictoryAnim
 * builds the prefab on the HUD's stage and runs ribbon, word and showers in overlapping steps,
 * where the waits set the rhythm and the tweens run on beside them. makeVictoryLetters builds the
 * same prefab for a moment to read the word's starting scale. Both lean on the same ease and end
 * scale, so a change to the word's growth concerns both.
 */
#include "board/flow/victory.h"

#include "board/flow/hud.h"
#include "board/flow/level_character.h"
#include "engine/render/text.h"

namespace puffmere {
namespace {

// Design pixels.
constexpr float showerDrop = -380;
constexpr float pieceDrift = 19;
// The word grows from the template's scale past its own.
constexpr Ease wordEase = Ease::OutBack;

// One of the shapes that burst out around the victory's ribbon: it spins and drifts, then drops away.
class sc_victory_anim : public Component {
    void onEnable() override { start(tumble()); }

    Routine tumble() {
        // Green and orange shapes go up and to the left by (-19, 19), the others by (19, 19); the
        // spin turns the opposite way for each group.
        const float way = object().name == "green" || object().name == "orange" ? -1 : 1;
        rotateTo(this, -720 * way, 5).ease(Ease::Linear).loop();
        moveBy(this, Vec2(way, 1) * pieceDrift, 3);
        co_await seconds(0.7f);
        // The spin loops without end and the drift has 2.3 of its 3 seconds left, so both must
        // stop before the drop takes over the position.
        stopTweens(this);
        moveYTo(this, 0, 0.5f).ease(Ease::InBack).then(this, [this] { destroyObject(); });
    }

    void destroyObject() { object().destroy(); }
};
REGISTER_COMPONENT(sc_victory_anim);

}  // namespace

void makeVictoryLetters() {
    Object& victory = instantiate("Prefabs/GamePlay/VictoryAnim", hud().stage());
    const Object& word = victory.child("txt");
    const float from = word.scale.x;
    // OutBack overshoots its end, so the largest size lies above 1. Dividing by the starting scale
    // turns the sizes into factors of the template's own: from 0.5, a peak of 1.05 becomes 2.1.
    // The template's scale must therefore not be 0.
    const Span grown = easedSpan(wordEase, from, 1);
    word.get<Text>().makeLetters(grown.least / from, grown.most / from);
    victory.destroy();
}

Routine VictoryAnim() {
    const Ref<Object> victory = instantiate("Prefabs/GamePlay/VictoryAnim", hud().stage());
    const Ref<Object> ray = victory->child("ray");
    const Ref<Object> text = victory->child("txt");
    const Ref<Object> container = victory->child("container");
    const Ref<Object> containerBack = victory->child("container_bg");
    levelCharacter().playAudio(Reaction::LevelComplete);

    rotateTo(ray, 720, 3).ease(Ease::Linear).loop();
    fadeTo(ray, 1, 1).ease(Ease::Linear);
    scaleTo(victory->child("victory_parent_rotate/victory_bg_scale"), 1, 0.6f).ease(Ease::OutBack);
    rotateTo(victory->child("victory_parent_rotate"), 0, 0.6f).ease(Ease::OutBack);
    // Shorter than the ribbon's 0.6 seconds, so the word appears while the ribbon is still
    // settling.
    co_await seconds(0.4f);

    text->show();
    scaleTo(text, 1, 0.2f).ease(wordEase);
    fadeTo(text, 1, 0.2f).ease(Ease::Linear);
    co_await seconds(0.1f);

    container->show();
    containerBack->show();
    scaleTo(container, 1, 0.2f).ease(Ease::OutBack);
    scaleTo(containerBack, 1, 0.15f).ease(Ease::Linear);
    co_await seconds(1);

    fadeTo(ray, 0, 0.6f).ease(Ease::Linear);
    for (const Ref<Object>& shower : {container, containerBack}) {
        moveYTo(shower, showerDrop, 0.25f).ease(Ease::Linear);
        fadeTo(shower, 0, 0.25f).ease(Ease::Linear);
    }
    // The delay and the fade add up to the 0.5 seconds awaited below, so the whole is transparent
    // when it is destroyed.
    fadeTo(victory, 0, 0.2f).delay(0.3f).ease(Ease::Linear);
    co_await seconds(0.5f);
    victory->destroy();
}

}  // namespace puffmere
