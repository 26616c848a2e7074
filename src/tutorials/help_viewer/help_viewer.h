// The paged viewer of demonstrations that the map's help button opens: one looping demonstration a page, with
// buttons to turn the pages and to close it.
#pragma once

#include "core/popup.h"
#include "tutorials/demos/demo_player.h"

namespace puffmere {

class HelpAll : public Popup {
public:
    static constexpr int pageCount = 12;  // the last is empty, and no button leads to it
    static constexpr float turnTime = 0.4f;

    // Nothing while it is open already.
    static Ref<HelpAll> open();

    // Raised when it goes, in whatever way.
    Event<> closed;

    // The page shown, or on its way.
    int page() const { return counter_; }
    // Null on the empty page. Halfway through a turn it is the coming page's, still behind its curtain.
    Ref<DemoPlayer> player() const { return player_; }

protected:
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;

private:
    Routine StartWallNutHelp();
    Routine updateHelp(int value);
    // Grows the next button to its full size.
    static void EnableOkBtn(const Ref<Object>& okBtn, Vec2 size);
    void turn(int value);
    void showButtons();
    void showPage(int page, float delay);
    void say(std::string_view id);
    Object& area() const;

    int counter_ = 0;
    bool temp_ = false;  // the demonstration area has opened
    Ref<DemoPlayer> player_;
    RoutineHandle turning_;
};

}  // namespace puffmere
