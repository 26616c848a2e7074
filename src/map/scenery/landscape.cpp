/*
 * Dresses one episode's land and says where its buttons stand, with the episode's number as the
 * seed of its props.
 */
#include "map/scenery/landscape.h"

#include "map/scenery/road.h"
#include "map/scenery/scatter.h"

namespace puffmere {

REGISTER_COMPONENT(Landscape);

void Landscape::settle(int episode, bool mirrored) {
    setText("txt-episode", "txt_episode", episode);
    if (mirrored) child("Land").scale.x = -1;

    std::vector<Rect> taken;
    for (const auto& landmark : child("Land/Landmarks").childList())
        if (!landmark->rect().empty()) taken.push_back(landmark->localTransform().bounds(landmark->rect()));

    // The scatters draw from this one generator in turn, so a change to one alters the props of
    // those after it.
    Random random(static_cast<std::uint64_t>(episode));
    for (const Ref<Scatter>& scatter : object().all<Scatter>())
        scatter->sow(random, get<Road>("Land/Road").course(), taken);
}

Vec2 Landscape::stop(int index, int count) const {
    // The scale carries the mirroring: on a mirrored land a stop at x 120 moves to -120, where the
    // road is now drawn.
    return get<Road>("Land/Road").stop(index, count) * child("Land").scale;
}

}  // namespace puffmere
