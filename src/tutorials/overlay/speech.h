// What a help box says and shows.
#pragma once

#include "level/cell_pos.h"
#include "prelude/prelude.h"

namespace puffmere {

// Puts something into the round frame of a help box, which counts in design pixels.
using Picture = std::function<void(Object& circle)>;

Picture spritePicture(std::string_view sprite);
// A template of the world, such as a piece's look, drawn at the size of that many cells to the frame.
Picture templatePicture(std::string_view path, TemplateArguments arguments = {}, float cellsAcross = 1);

// For other pictures of the world: an object in the frame whose children count in world units.
Object& worldFrame(Object& circle, float cellsAcross);

// The middle of a box, in world units from the middle of the screen.
struct BoxPlace {
    Vec2 portrait{0};
    Vec2 landscape{0};
    // Where set, that shape's height counts from the middle of this cell as the step comes.
    std::optional<CellPos> portraitFrom;
    std::optional<CellPos> landscapeFrom;
};

struct Speech {
    std::string_view text;   // its id; without one there is no box
    std::string_view title;  // shown in English only, unless `translatesTitle`
    Picture picture;
    // Any template based on "Prefabs/GamePlay/HelpBox". By default the guide speaks, or a card shows the picture.
    std::string_view box;
    std::string_view englishText;  // where English has more to say than the other languages
    bool translatesTitle = false;
    float scale = 1;                      // the largest it shows at
    std::optional<float> landscapeScale;  // the same in a landscape window, where it differs
    std::optional<float> pictureX;  // beside a title, in world units from the middle, where the card's own will not do
    std::optional<BoxPlace> place;  // where it stands while that leaves what is lit clear; otherwise it finds its own
    bool popsIn = true;             // otherwise it is there whole at once

    std::string_view boxTemplate() const;
};

}  // namespace puffmere
