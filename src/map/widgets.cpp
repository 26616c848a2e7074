// Small components of the map's interface, which only templates name.
#include "core/constants.h"
#include "core/game_controller.h"
#include "core/level_track.h"
#include "core/profile.h"
#include "core/screen_roles.h"
#include "engine/audio/audio_source.h"
#include "engine/core/markup.h"
#include "engine/render/animator.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "layout/layout.h"
#include "layout/orientation_detector.h"
#include "layout/screen_aspect.h"
#include "services/promotions/banner_button.h"

namespace puffmere {
namespace {

// Its first child points at the theme's button until the player has won a level there.
class eventArrow : public Component {
    void onCreate() override { pos = object().child(0).position; }

    void onEnable() override {
        Object& arrow = object().child(0);
        arrow.position = pos;
        arrow.setActive(levelWorld().IsSpecialModeEnabled &&
                        profile().LastUnlockedLevel > Constants::SpecialEventUnlockLevels &&
                        profile().SpecialModeLastUnlockedLevel <= 1);
    }

    Vec3 pos{0};
};
REGISTER_COMPONENT(eventArrow);

// Spreads its object's place with the screen's length; with `landscapePosition` it goes there in landscape.
class EpisodeUiOrientationChange : public Layout {
    void configure(const Markup& markup) override {
        markup.read("createAnchorBasedOnSize", createAnchorBasedOnSize);
        markup.read("landscapePosition", landscapePosition);
    }
    void rememberDesign() override { basePosition = object().position; }

    void layOut() override {
        SetAspectPosition(this, createAnchorBasedOnSize, basePosition);
        if (isLandscape() && landscapePosition) object().position = *landscapePosition;
    }

    bool createAnchorBasedOnSize = false;
    Vec3 basePosition{0};
    std::optional<Vec3> landscapePosition;
};
REGISTER_COMPONENT(EpisodeUiOrientationChange);

// Answers the events of a clip in which clouds close over the map and part again.
class s_cloudEpisode : public Component {
    void onCreate() override {
        listen(get<Animator>().signalled, [this](const std::string& event) {
            if (event == "CallEpisodeContainerReplace") object().parent()->get<MapScreen>().runStateManager();
            if (event == "PlayAudio") get<AudioSource>().play();
            if (event == "OnCloudAnimationComplete")
                for (const int half : {0, 1}) object().child(half).show();
        });
    }
};
REGISTER_COMPONENT(s_cloudEpisode);

// Gives the house banner's play button the look and the place that its advert asks for.
class PlayButtonPosition : public Component {
    void onCreate() override {
        listenWhileLive(OnButtonPositionChange, [this](const BannerAdButtonDetails& look, BannerAdType shape) {
            get<Image>().setSprite(look.spriteImages);
            get<Image>().useNaturalSize();
            align(look.alignments.at(static_cast<size_t>(shape)));
            letter(look);
        });
    }

    void align(const SquareBannerButtonAlignment& to) {
        const Vec2 anchor{static_cast<float>(to.horizontalAlignment) / 2,
                          1 - static_cast<float>(to.verticalAlignment) / 2};
        object().pivot = Vec2(0.5f);
        object().anchorMin = object().anchorMax = anchor;
        for (const int axis : {0, 1}) {
            const float inwards = 1 - 2 * anchor[axis];
            object().position[axis] =
                inwards == 0 ? to.position[axis] : inwards * (object().size[axis] / 2 + to.position[axis]);
        }
    }

    void letter(const BannerAdButtonDetails& look) {
        auto& text = get<Text>("Text");
        text.fontSize = look.fontSize;
        text.tint = look.fontColor;
        text.outline = look.strockColor;
        text.outlineWidth = std::abs(look.strockSize.x) / look.fontSize;
        text.shadow = look.shadowColor;
        text.shadowOffset = look.shadowSize / look.fontSize;
    }
};
REGISTER_COMPONENT(PlayButtonPosition);

}  // namespace
}  // namespace puffmere
