// <ClearOfBanner/> on an object that fills its screen: while the banner shows, the object ends above it, and so does
// whatever is anchored to its lower edge.

#include "layout/layout.h"
#include "services/adverts/banner.h"

namespace puffmere {
namespace {

class ClearOfBanner : public Component {
    void update() override {
        Offsets offsets = offsetsOf(object());
        offsets.min.y = banner().isBannerShowing ? portraitBannerHeight : 0;
        setOffsets(object(), offsets);
    }
};
REGISTER_COMPONENT(ClearOfBanner);

}  // namespace
}  // namespace puffmere
