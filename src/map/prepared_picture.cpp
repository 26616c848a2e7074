// A picture on the map drawn from the shapes that it had when it last changed, instead of working them out in every
// frame. With `andWhatLiesOver`, it also draws what lies over it in its parent, the graphics of the objects after its
// own, each where its object stands, in their order: so a friend's frame draws its picture, ring, badge and count as
// one graphic. A map full of friends shows a dozen frames or more at once, and a graphic for each of their parts cost
// as much again as drawing them. What lies under the picture stays apart, so that the picture hides what it hides of
// it, as before.
#include <optional>

#include "engine/core/markup.h"
#include "engine/render/glyph_atlas.h"
#include "engine/render/graphic.h"
#include "engine/render/painter.h"
#include "engine/render/picture.h"
#include "engine/render/text.h"
#include "engine/render/text_layout.h"

namespace puffmere {

class PreparedPicture : public Graphic {
public:
    void paint(Painter& painter) const override {
        follow(own_);
        for (Part& part : over_) follow(part);
        // The picture is drawn in its own space, which is this graphic's.
        if (painter.canSee(own_.area))
            for (Painter::Prepared& shape : own_.shapes) painter.draw(shape);
        const Object* parent = object().parent();
        if (over_.empty() || !parent) return;
        const Transform inWorld = parent->worldTransform();
        for (Part& part : over_) {
            if (!part.graphic) continue;
            // Where the objects would stand when drawn: each placed within its own parent, from this one's down.
            Transform place = inWorld;
            for (const Transform& local : part.path) place = place * local;
            painter.useSpace(place);
            if (part.text) {
                if (followText(part, painter))
                    for (Painter::Prepared& shape : part.shapes) painter.draw(shape);
                continue;
            }
            if (!part.picture) {
                part.graphic->paint(painter);
                continue;
            }
            for (Painter::Prepared& shape : part.shapes) painter.draw(shape);
        }
    }

    Rect bounds() const override {
        follow(own_);
        return own_.area;
    }
    // What the picture hides; what lies over it is left out of this, as a ring or a badge hides too little to count.
    Rect opaqueArea() const override {
        follow(own_);
        return own_.hidden;
    }

protected:
    void configure(const Markup& markup) override {
        Graphic::configure(markup);
        markup.read("andWhatLiesOver", andWhatLiesOver_);
    }

    // The graphics as the template made them, the picture's and those of what lies over it, are taken off the
    // drawing so that they are drawn here alone. Their objects keep them, and whoever sets a sprite or a text sets it
    // as before. The objects over it are put out of the drawing whole, so that they cost it nothing, and are drawn as
    // the template has them.
    void onCreate() override {
        for (const auto& component : object().components())
            if (auto* picture = dynamic_cast<Picture*>(component.get()); picture && picture->enabled()) {
                picture->setEnabled(false);
                own_.graphic = picture;
                own_.picture = picture;
                break;
            }
        const Object* parent = object().parent();
        if (!andWhatLiesOver_ || !parent) return;
        bool after = false;
        for (const auto& sibling : parent->childList()) {
            if (after) {
                takeOver(*sibling, {});
                sibling->setActive(false);
            }
            after = after || sibling.get() == &object();
        }
    }

private:
    // What may change of a picture here, which its shapes follow: its sprite and its tint.
    struct Look {
        const SpriteFrame* sprite = nullptr;
        Rgba tint;
    };
    // What a text's letters follow: its words and tint, its size on the screen, and where the letters lie in the
    // atlas, which a clearing moves; and whether each letter was made at its own size, not shown at a near one.
    struct Letters {
        std::string text;
        Rgba tint;
        float pixelsPerUnit;
        int clears;
        Script script;
        bool exact = false;
        bool operator==(const Letters&) const = default;
    };
    struct Part {
        Ref<Graphic> graphic;
        const Picture* picture = nullptr;  // the same graphic, when it is one, which is drawn from its shapes
        const Text* text = nullptr;        // or a plain text, drawn from its letters' shapes while they stay the same
        std::vector<Transform> path;       // from the parent down to the part's object, as the template placed them
        std::optional<Look> look;
        std::vector<Painter::Prepared> shapes;
        Rect area, hidden;  // what the picture covers and what it hides, in its own space
        std::optional<Letters> letters;
    };

    void takeOver(Object& at, std::vector<Transform> path) {
        path.push_back(at.localTransform());
        for (const auto& component : at.components()) {
            auto* graphic = dynamic_cast<Graphic*>(component.get());
            if (!graphic || !graphic->enabled()) continue;
            graphic->setEnabled(false);
            const auto* text = dynamic_cast<const Text*>(graphic);
            over_.push_back({graphic, dynamic_cast<const Picture*>(graphic),
                             text && !text->outline && !text->shadow ? text : nullptr, path});
        }
        for (const auto& child : at.childList()) takeOver(*child, path);
    }

    // Takes a picture's shapes again when its look has changed, which is seldom: when the frame stands for another
    // friend or the friend's picture arrives.
    static void follow(Part& part) {
        if (part.picture &&
            (!part.look || part.look->sprite != part.picture->frame() || part.look->tint != part.picture->tint))
            retake(part);
    }
    static void retake(Part& part) {
        part.look = Look{part.picture->frame(), part.picture->tint};
        std::vector<Painter::Shape> shapes;
        Painter::record(*part.picture, shapes);
        part.shapes.clear();
        for (auto& [texture, corners] : shapes) part.shapes.push_back({texture, std::move(corners)});
        part.area = part.picture->bounds();
        part.hidden = part.picture->opaqueArea();
    }

    // Takes a text's letters again when they may have changed; whether the text shows.
    static bool followText(Part& part, const Painter& painter) {
        const Text& text = *part.text;
        Letters now{text.text(),    text.tint, painter.pixelsPerUnit(), GlyphAtlas::instance().clears(),
                    font::script(), true};
        if (part.letters == now) return painter.canSee(part.area);
        // As the text would: nothing asked of the atlas for a text out of sight.
        part.area = text.bounds();
        if (!painter.canSee(part.area)) return false;
        std::vector<Painter::Shape> shapes;
        Painter::record(text, shapes, painter.placing());
        part.shapes.clear();
        for (auto& [texture, corners] : shapes) part.shapes.push_back({texture, std::move(corners)});
        for (const TextLayout::Line& line : text.layout().lines)
            for (const TextLayout::Letter& letter : line.letters)
                now.exact =
                    now.exact && GlyphAtlas::instance().find(
                                     letter.character, GlyphAtlas::rasterSize(letter.size * now.pixelsPerUnit), 0);
        part.letters = now;
        return true;
    }

    bool andWhatLiesOver_ = false;
    mutable Part own_;
    mutable std::vector<Part> over_;
};
REGISTER_COMPONENT(PreparedPicture);

}  // namespace puffmere
