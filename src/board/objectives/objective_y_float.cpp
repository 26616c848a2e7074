// Lets a part of the display drift up and down for as long as it lives.
#include "prelude/prelude.h"

namespace puffmere {

class objectiveYFloat : public Component {
protected:
    void onStart() override { objYFloat(); }

private:
    static constexpr float rest = 0.1f;

    void objYFloat() {
        const Vec2 rise{0, decorRng().range(0.05f, 0.1f) / object().parent()->worldScale().y};
        const float time = decorRng().range(1.5f, 3.f);
        moveBy(*this, rise, time).ease(Ease::Linear);
        moveBy(*this, -rise, time).delay(time + rest).ease(Ease::Linear).then(this, [this] { objYFloat(); });
    }
};

REGISTER_COMPONENT(objectiveYFloat);

}  // namespace puffmere
