// Small popups and ornaments about lives. They work wherever their templates are shown; no screen opens one yet.
#include "core/lives.h"
#include "core/popup.h"
#include "engine/audio/audio.h"

namespace puffmere {
namespace {

class s_freeEnergy : public Popup {
    void onCreate() override {
        const auto OnReloadClick = [this] {
            lives().EnergyPlus(Lives::Full_Energy);
            close();
        };
        onPress("btn-reloadlife", OnReloadClick, {.lock = Press::untilReopened});
        closeOn("btn-close_freeLife", {.lock = Press::untilReopened});
    }
};
REGISTER_COMPONENT(s_freeEnergy);

class s_lifeinstruction : public Popup {
    void onCreate() override { closeOn("text_Continue", {.delay = 0}); }
};
REGISTER_COMPONENT(s_lifeinstruction);

class s_LifeRefilled : public Popup {
    void onCreate() override { closeOn("btn-ok", {.lock = Press::untilReopened}); }
};
REGISTER_COMPONENT(s_LifeRefilled);

// Wanders along one of its paths after another, by chance: <MoveHeart><path points="0 0  40 90  0 200"/></MoveHeart>.
class MoveHeart : public Component {
    static constexpr float speed = 500;

    void configure(const Markup& markup) override {
        paths_.clear();
        for (const Markup& element : markup.children) {
            const auto numbers = element.get<std::vector<float>>("points");
            std::vector<Vec3> points;
            for (size_t at = 0; at + 1 < numbers.size(); at += 2) points.emplace_back(numbers[at], numbers[at + 1], 0);
            if (points.size() > 1)
                paths_.push_back(std::move(points));
            else
                element.complain("a path needs two points");
        }
    }

    void onEnable() override { StartAnim(); }
    void onDisable() override { stopTweens(object()); }

    void StartAnim() {
        if (paths_.empty()) return;
        const std::vector<Vec3>& path = decorRng().pick(paths_);
        object().position = path.front();
        moveAlong(object(), {path.begin() + 1, path.end()}).speed(speed).ease(Ease::Linear).then(this, [this] {
            StartAnim();
        });
    }

    std::vector<std::vector<Vec3>> paths_;
};
REGISTER_COMPONENT(MoveHeart);

// Shows its children one at a time, round and round: the poses of a hand that points at the refill.
class HandAnimation : public Component {
    static constexpr float poseTime = 3;

    void onEnable() override { start(showPoses()); }

    Routine showPoses() {
        for (int pose = 0; object().childCount() > 0; pose = (pose + 1) % object().childCount()) {
            for (const Ref<Object>& hand : object().children()) hand->setActive(hand->siblingIndex() == pose);
            co_await seconds(poseTime);
        }
    }
};
REGISTER_COMPONENT(HandAnimation);

class PlayAudioHeart : public Component {
    void onEnable() override { audio::play("lifeincrease"); }
};
REGISTER_COMPONENT(PlayAudioHeart);

}  // namespace
}  // namespace puffmere
