// What the back key asks on the title.
#include "core/messages.h"

namespace puffmere {
namespace {

class s_QuitGame : public Popup {
    void onCreate() override {
        closeOn("btn-no");
        onPress("btn-yes", [this] {
            close();
            QuitGame();
        });
    }
};
REGISTER_COMPONENT(s_QuitGame);

}  // namespace
}  // namespace puffmere
