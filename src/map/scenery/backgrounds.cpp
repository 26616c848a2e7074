// What lies behind and beside a map's episodes, and moves with them.
#include "engine/core/markup.h"
#include "engine/render/image.h"
#include "engine/render/screen.h"
#include "engine/ui/scroll_view.h"
#include "layout/layout.h"
#include "layout/orientation_detector.h"
#include "prelude/prelude.h"

namespace puffmere {
namespace {

ScrollView& scrollViewAround(const Component& component) {
    ScrollView* view = component.object().inParents<ScrollView>();
    if (!view) throw std::logic_error(component.object().path() + " is in no scroll view");
    return *view;
}

// Sizes its children, square pictures, to cover the screen. It leaves the scroll view around it switched off, so it
// belongs only on a map that fits a portrait screen and has a Scrolling_Event.
class Episode_BgSetter : public Layout {
    static constexpr float referenceHeight = 1136;
    static constexpr float portraitWidth = 1024;

    void rememberDesign() override { delay = 0.1f; }

    void layOut() override {
        ScrollView& view = scrollViewAround(*this);
        view.interactable = false;
        view.setOffset(0);
        if (!isLandscape()) {
            object().anchorMin = {0.5f, 0};
            object().anchorMax = {0.5f, 1};
            object().size = {portraitWidth, 0};
        }
        const float side = isLandscape() ? std::trunc(Screen::aspect() * referenceHeight) : object().rect().size().y;
        for (const auto& picture : object().childList()) picture->size = Vec2(side);
    }
};
REGISTER_COMPONENT(Episode_BgSetter);

// Brings the banks of cloud at the sides to their markers.
class EpisodeCloudSetter : public Component {
    // To the middle. On a squarish screen they give way to the episodes' signs.
    static constexpr float nearest = 810;

    void onCreate() override {
        listenWhileLive(OrientationDetector::OnOrientationChanged,
                        [this](Orientation) { after(0.2f, [this] { ChangePosition(); }); });
    }
    void onEnable() override { ChangePosition(); }

    void ChangePosition() {
        for (const std::string side : {"leftCloud", "rightCloud"}) {
            Object& cloud = child(side);
            cloud.setWorldXY({child(side + "Pos").worldPosition().x, cloud.worldPosition().y});
            cloud.position.x = std::copysign(std::max(std::abs(cloud.position.x), nearest), cloud.position.x);
        }
    }
};
REGISTER_COMPONENT(EpisodeCloudSetter);

// Holds its child "CloudContainer" in front of the episodes, a little above their middle. The clouds draw in the
// order of the tree, after the map that they stand on and before the popups over it: a drawing order of their own
// would lift them above every popup's backdrop too.
class CloudScript : public Component {
    void onEnable() override {
        object().position = {0, 39, -100};
        child("CloudContainer").position = Vec3(0);
    }
};
REGISTER_COMPONENT(CloudScript);

// <Scrolling waveFront="path" waveBack="path"/>, beside a ScrollView: two tiled pictures drift for ever in the
// direction of the last scroll, and hurry while it lasts. Each must be a tile longer than it needs to be at both ends.
class Scrolling : public Component {
    static constexpr float idleTilesPerSecond = 0.1f;
    static constexpr float restAfter = 0.05f;

    void configure(const Markup& markup) override {
        markup.read("waveFront", paths_[0]);
        markup.read("waveBack", paths_[1]);
    }
    void onCreate() override {
        listen(get<ScrollView>().scrolled, [this] { OnValueChange(); });
    }
    void update() override {
        if (!hasCall("OnScrollEnd")) drift(Time::delta() * idleTilesPerSecond);
    }

    void OnValueChange() {
        const float step = get<ScrollView>().velocity * Time::step;
        if (std::abs(step) <= 1) return;
        scrollDirection = step > 0 ? 1 : -1;
        drift(std::abs(step) * Time::step * idleTilesPerSecond);
        cancelCalls("OnScrollEnd");
        after(restAfter, [] {}, "OnScrollEnd");
    }

    void drift(float tiles) {
        offset = std::fmod(offset + scrollDirection * tiles, 1.f);
        for (const std::string& path : paths_) child(path).position.y = offset * get<Image>(path).naturalSize().y;
    }

    std::array<std::string, 2> paths_;
    float offset = 0;
    float scrollDirection = -1;
};
REGISTER_COMPONENT(Scrolling);

// <Scrolling_Event><layer path="Far" factor="0.3"/></Scrolling_Event>, beside a ScrollView: in landscape each layer
// follows its share of the scroll. In portrait the map is not scrolled at all.
class Scrolling_Event : public Component {
    struct MovePositionDetailsNew {
        std::string ObjectToMove;
        float MoveFactor = 0;
    };

    void configure(const Markup& markup) override {
        for (const Markup& layer : markup.children)
            objectDetails.push_back({layer.get("path"), layer.get("factor", 0.f)});
    }
    void onCreate() override {
        listen(get<ScrollView>().scrolled, [this] { OnValueChange(); });
        listenWhileLive(OrientationDetector::OnOrientationChanged, [this](Orientation) { turn(); });
    }
    void onEnable() override { turn(); }

    void turn() {
        get<ScrollView>().interactable = false;
        cancelAllCalls();
        if (isLandscape()) after(0.3f, [this] { get<ScrollView>().interactable = true; });
        OnValueChange();
    }

    void OnValueChange() {
        const float scrolled = isLandscape() ? get<ScrollView>().offset() : 0;
        for (const auto& [path, factor] : objectDetails) child(path).position.y = -scrolled * factor;
    }

    std::vector<MovePositionDetailsNew> objectDetails;
};
REGISTER_COMPONENT(Scrolling_Event);

}  // namespace
}  // namespace puffmere
