// Two more ways for a popup's part to follow the orientation: another anchored position, or another size.
#include "layout/layout.h"

namespace puffmere {
namespace {

// <UIPopup_Position doUpdatePosition="true" PortraitPostion="0 40" LandscapePosition="220 0"/>
class UIPopup_Position : public Layout {
    void configure(const Markup& markup) override {
        markup.read("doUpdatePosition", doUpdatePosition);
        markup.read("LandscapePosition", LandscapePosition);
        markup.read("PortraitPostion", PortraitPostion);
    }
    void layOut() override {
        if (doUpdatePosition) object().setXY(isLandscape() ? LandscapePosition : PortraitPostion);
    }

    bool doUpdatePosition = false;
    Vec2 LandscapePosition{0};
    Vec2 PortraitPostion{0};
};
REGISTER_COMPONENT(UIPopup_Position);

// <UIPopup_SizeDelta PortraitSize="560 700" LandscapeSize="760 520" delay="0.5"/>: at once when shown, and that long
// after a turn, once the popup's own scale has settled.
class UIPopup_SizeDelta : public Layout {
public:
    UIPopup_SizeDelta() { delay = 0.5f; }

private:
    void configure(const Markup& markup) override {
        markup.read("LandscapeSize", LandscapeSize);
        markup.read("PortraitSize", PortraitSize);
        markup.read("delay", delay);
    }
    void onEnable() override { ChangSize(); }
    void layOut() override { ChangSize(); }

    void ChangSize() { object().size = isLandscape() ? LandscapeSize : PortraitSize; }

    Vec2 LandscapeSize{0};
    Vec2 PortraitSize{0};
};
REGISTER_COMPONENT(UIPopup_SizeDelta);

}  // namespace
}  // namespace puffmere
