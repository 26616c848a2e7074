// Lies over a level's closing bonus, and cuts it short when tapped.
#include "core/screen_roles.h"

namespace puffmere {
namespace {

class tapToSkip : public Panel {
    void onCreate() override {
        onClick("TapTarget", [this] { tapProcess(); });
    }
    void tapProcess() {
        if (controller().level) controller().level->skipLevelCompleteProcess();
        object().destroy();
    }
};
REGISTER_COMPONENT(tapToSkip);

}  // namespace
}  // namespace puffmere
