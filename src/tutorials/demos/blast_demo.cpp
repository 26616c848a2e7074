// The looping bomb balloon of "Prefabs/temp/BlastDemo", for whatever card places it.
#include "tutorials/demos/demos.h"

namespace puffmere {
namespace {

class BlastDemo : public Component {
protected:
    void onCreate() override { DemoPlayer::open(object(), demos::shape(demos::Shape::Bomb)); }
};
REGISTER_COMPONENT(BlastDemo);

}  // namespace
}  // namespace puffmere
