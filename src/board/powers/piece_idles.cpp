// How gifts and disco balls call attention to themselves now and then. Each sits on its piece's look, and goes with it.
#include "engine/render/animator.h"
#include "prelude/prelude.h"

namespace puffmere {

namespace {

class IdleClip : public Component {
protected:
    explicit IdleClip(std::string_view clip) : clip_(clip) {}

private:
    static constexpr float shortestRest = 4;
    static constexpr float longestRest = 10;

    void onEnable() override { restart(continuousAnimation(), "continuousAnimation"); }

    Routine continuousAnimation() {
        for (;;) {
            co_await seconds(decorRng().range(shortestRest, longestRest));
            get<Animator>().trigger(clip_);
        }
    }

    std::string_view clip_;
};

class surprisePowerAnim : public IdleClip {
public:
    surprisePowerAnim() : IdleClip("wobble") {}
};
REGISTER_COMPONENT(surprisePowerAnim);

class s_discoball : public IdleClip {
public:
    s_discoball() : IdleClip("StartDiscoBallAnimation") {}
};
REGISTER_COMPONENT(s_discoball);

}  // namespace

}  // namespace puffmere
