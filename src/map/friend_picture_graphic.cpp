// The friend's picture in a frame on the map, drawn as one graphic with what lies over it in the frame: the ring and a
// group's badge with its count, each where its object stands, in their order. A map full of friends shows a dozen
// frames or more at once, and a graphic for each part, which works out its corners anew in every frame, cost as much
// again as drawing them. The bubble under the picture stays a graphic of its own, so that the picture hides what it
// hides of the bubble, and the two of them what they hide of the map, as before.
#include <optional>

#include "engine/render/graphic.h"
#include "engine/render/painter.h"
#include "engine/render/picture.h"

namespace puffmere {

class FriendPictureGraphic : public Graphic {
public:
    void paint(Painter& painter) const override {
        followParts();
        // The picture is drawn in its own space, which is this graphic's.
        for (const auto& [texture, corners] : own_.shapes) painter.draw(texture, corners);
        const Object* frame = object().parent();
        if (parts_.empty() || !frame) return;
        const Transform inWorld = frame->worldTransform();
        for (const Part& part : parts_) {
            if (!part.graphic) continue;
            // As the objects would stand when drawn: each placed within its parent, from the frame down.
            Transform place = inWorld;
            bool shown = true;
            for (const auto& [at, local] : part.path) {
                shown = shown && at->activeSelf();
                place = place * local;
            }
            if (!shown) continue;
            painter.useSpace(place);
            if (!part.picture) {
                part.graphic->paint(painter);
                continue;
            }
            for (const auto& [texture, corners] : part.shapes) painter.draw(texture, corners);
        }
    }

    Rect bounds() const override { return own_.picture ? own_.picture->bounds() : Graphic::bounds(); }
    // What the picture hides; what the ring and the badge hide is too little to leave anything out for.
    Rect opaqueArea() const override { return own_.picture ? own_.picture->opaqueArea() : Rect{}; }

protected:
    // The graphics as the template made them, the picture's and those of the objects after it in the frame, are
    // taken off the drawing so that they are drawn here alone. Their objects keep them, and the frame and the picture
    // widget set them as before.
    void onCreate() override {
        for (const auto& component : object().components())
            if (auto* picture = dynamic_cast<Picture*>(component.get()); picture && picture->enabled()) {
                picture->setEnabled(false);
                own_.graphic = picture;
                own_.picture = picture;
                break;
            }
        const Object* frame = object().parent();
        if (!frame) return;
        bool after = false;
        for (const auto& sibling : frame->childList()) {
            if (after) takeParts(*sibling, {});
            after = after || sibling.get() == &object();
        }
    }

private:
    // What may change of a picture on the map, which its shapes follow: its sprite and its tint.
    struct Look {
        const SpriteFrame* sprite = nullptr;
        Rgba tint;
        bool operator==(const Look&) const = default;
    };
    struct Step {
        const Object* at;
        Transform local;  // as the template placed it
    };
    struct Part {
        Ref<Graphic> graphic;
        const Picture* picture = nullptr;  // the same graphic, when it is one, which is drawn from its shapes
        std::vector<Step> path;            // from the frame down to the part's object
        std::optional<Look> look;
        std::vector<Painter::Shape> shapes;
    };

    void takeParts(Object& at, std::vector<Step> path) {
        path.push_back({&at, at.localTransform()});
        for (const auto& component : at.components()) {
            auto* graphic = dynamic_cast<Graphic*>(component.get());
            if (!graphic || !graphic->enabled()) continue;
            graphic->setEnabled(false);
            parts_.push_back({graphic, dynamic_cast<const Picture*>(graphic), path});
        }
        for (const auto& child : at.childList()) takeParts(*child, path);
    }

    static Look lookOf(const Picture& picture) { return {picture.frame(), picture.tint}; }

    // Takes the shapes of each picture whose look has changed, which is seldom: when the frame stands for another
    // friend or the friend's picture arrives.
    static void follow(Part& part) {
        if (!part.picture || !part.graphic || part.look == lookOf(*part.picture)) return;
        part.look = lookOf(*part.picture);
        part.shapes.clear();
        Painter::record(*part.picture, part.shapes);
    }
    void followParts() const {
        follow(own_);
        for (Part& part : parts_) follow(part);
    }

    mutable Part own_;
    mutable std::vector<Part> parts_;
};
REGISTER_COMPONENT(FriendPictureGraphic);

}  // namespace puffmere
