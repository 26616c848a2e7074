// The popup that introduces the villain.
#include "core/popup.h"

namespace puffmere {
namespace {

class s_villanIntro : public Popup {
    void onCreate() override { closeOn("btn-ok"); }
    void onEnable() override {
        after(0.1f, [this] { txtEnable(); });
    }

    void txtEnable() { part("txtMainString").show(); }
};
REGISTER_COMPONENT(s_villanIntro);

}  // namespace
}  // namespace puffmere
