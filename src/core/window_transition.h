// The entrance and exit that all popups share. It sits on the popup's root and works on its children "BackLay" and
// "PopupBox"; a step whose child is missing is left out.
#pragma once

#include "prelude/prelude.h"

namespace puffmere {

// A component of the popup's box that places it for the orientation (the layout's OrientaionScaleChanges): the box is
// laid out before it comes in, and told once it is in, since its entrance animates the scale.
class BoxLayout {
public:
    virtual void layOut() = 0;
    virtual void OnHelpAnimationCompletes() = 0;

protected:
    ~BoxLayout() = default;
};

// Templates set the fields below by their names, and list parts in `Buttons` (brought in after the box) and
// `HighlightButtons` (punched in turn). Entrance and exit run on real time, so they also play over a frozen level.
class WindowTransition : public Component {
public:
    bool doRequireBackLay = true;
    bool doAddInitTransition = true;
    bool doAnimateButtons = true;
    bool doAddRemoveTransition = true;
    bool setDelayForButtonAnimation = false;
    float transitionStartDelay = 0;
    float transitionEndDelay = 0;
    float ButtonHighlightAnimationDelay = 2;

    // Closes and destroys the popup. It must be off the window stack already; windows().close does both.
    void RemoveThisWindow();
    void RemoveBtnFromHighlightbuttons(Ref<Object> button) { std::erase(HighlightButtons, button); }
    // The box or a button is still on its way in.
    bool isOpening() const;

    // Slides the box, in place of the usual entrance or exit.
    struct Slide {
        Vec2 to{0};
        float time = 1;
        float delay = 0;
        Ease ease = Ease::OutExpo;
    };
    void AddWindowInitTransition(const Slide& slide);
    void AddWindowRemoveTransition(const Slide& slide) { AddWindowInitTransition(slide); }

    void ActivateWindowBackLay(float delay = 0);
    void DeactivateWindowBackLay(float delay = 0);
    // For a template's own fade of the backlay, once it has faded out.
    void OnWindowBackLayInvisible() const;

protected:
    void configure(const Markup& markup) override;
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;

private:
    // An object that is scaled from nothing to the size that it has when it opens.
    struct Entrant {
        Ref<Object> object;
        Vec2 scale{1};
    };

    Routine AddWindowInitTransition();
    Routine HighlightButtonAnimation(float firstDelay);
    float startButtonAnimation(float delay);
    void bringIn(Ref<Object> object, float delay, float time);
    void finishEntrance();
    Ref<Object> nextHighlight(int& index) const;

    std::vector<std::string> buttonNames_;
    std::vector<std::string> highlightNames_;
    Ref<Object> PopupBox;
    Ref<Object> Img_WindowBackLay;
    std::vector<Ref<Object>> Buttons;
    std::vector<Ref<Object>> HighlightButtons;
    std::vector<Entrant> entrants_;
};

// Dims the screen by itself, for something that brings no backlay of its own.
void ActivateWindowBackLay();
void DeactivateWindowBackLay();

// Each shows a hidden object a moment from now.
void ActivePrefab(Ref<Object> popup);
void ActiveHelpObj(Ref<Object> help);

}  // namespace puffmere
