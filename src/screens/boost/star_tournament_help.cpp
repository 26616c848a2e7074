#include "screens/boost/star_tournament_help.h"

#include <fmt/format.h>

#include "core/popup.h"
#include "core/window_stack.h"
#include "engine/render/animator.h"
#include "save/level_data.h"

namespace puffmere {
namespace {

// Over the booster screen of a level already played: the stars that it can still give the star tournament.
class StarTournamentHelpPopup : public Popup {
public:
    void show(int stars) {
        setText("txtHelp", stars >= 3   ? "txt_STR_Tournament_Help1"
                           : stars == 2 ? "txt_STR_Tournament_Help2"
                                        : "txt_STR_Tournament_Help3");
        // The stars earned stand still; each of those still to earn plays its tween "0".
        for (int star = 1; star <= 3; ++star) {
            Object& shown = part(fmt::format("Star_{}", star));
            shown.show();
            auto& tween = shown.get<Animator>();
            if (star > stars)
                tween.play("0");
            else
                tween.stop();
        }
    }

private:
    // Until the booster screen tells it the level, as for a level without stars.
    void onCreate() override {
        closeOn("btn-close", {.delay = 0.5f});
        closeOn("btn-ok", {.delay = 0.5f});
        show(0);
    }
};
REGISTER_COMPONENT(StarTournamentHelpPopup);

}  // namespace

void StarTournament_Help::open(const LevelData& thisLevelData) {
    const Ref<StarTournamentHelpPopup> popup =
        windows().open<StarTournamentHelpPopup>("Prefabs/Popups/StarTournament_Help");
    if (popup) popup->show(thisLevelData.LevelStar);
}

}  // namespace puffmere
