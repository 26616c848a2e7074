// Components that templates name to arrange objects by what is shown beside them, so that parts come and go without
// leaving holes and no code places them.
#include "engine/core/markup.h"
#include "layout/layout.h"

namespace puffmere {
namespace {

// Lines up the children that are shown, and not on their way out, along one axis with `gap` between them.
//   <Column gap="8" upwards="false"/> stacks them from its top down, or from its bottom up, each keeping to the side on
//   which the column is anchored.
//   <Row gap="4"/> lines them up from its left edge, each in the middle of a cell of its width and the gap, and is as
//   wide as its cells, as the content of a scroll view must be; <Rows gap="8"/> does the same from its top down.
class Line : public Component {
protected:
    virtual void place(Object& item, float used) const = 0;
    virtual float length(const Object& item) const = 0;
    virtual void fill(float) {}

    void configure(const Markup& markup) override { markup.read("gap", gap_); }

    void lateUpdate() override {
        float used = 0;
        for (const auto& item : object().childList()) {
            if (!item->activeSelf() || item->doomed()) continue;
            place(*item, used);
            used += length(*item) + gap_;
        }
        fill(used);
    }

    float gap_ = 8;
};

class Column : public Line {
    void configure(const Markup& markup) override {
        Line::configure(markup);
        markup.read("upwards", upwards_);
    }
    void place(Object& item, float used) const override {
        const float inwards = object().anchorMin.x < 0.5f ? 1 : -1, onwards = upwards_ ? 1 : -1;
        item.setXY({inwards * item.size.x / 2, onwards * (used + item.size.y / 2)});
    }
    float length(const Object& item) const override { return item.size.y; }

    bool upwards_ = false;
};
REGISTER_COMPONENT(Column);

class Row : public Line {
    void place(Object& item, float used) const override { item.position.x = used + (gap_ + item.size.x) / 2; }
    float length(const Object& item) const override { return item.size.x; }
    void fill(float used) override { object().size.x = used; }
};
REGISTER_COMPONENT(Row);

// <Rows gap="8"/> stacks them from its top down, each in the middle of a cell of its height and the gap, and is as tall
// as its cells, as the content of a scroll view must be.
class Rows : public Line {
    void place(Object& item, float used) const override { item.position.y = -(used + (gap_ + item.size.y) / 2); }
    float length(const Object& item) const override { return item.size.y; }
    void fill(float used) override { object().size.y = used; }
};
REGISTER_COMPONENT(Rows);

// <PlaceWhileShown part="pinned" size="-300 -50" pos="-5 -16"/>: while the part at that path from the nearest parent
// that has one is shown, the object takes this size and place in place of its template's, as a list does that makes
// room for a row pinned beside it.
class PlaceWhileShown : public Layout {
    void configure(const Markup& markup) override {
        markup.read("part", path_);
        markup.read("size", size_);
        markup.read("pos", position_);
    }
    void rememberDesign() override {
        designSize_ = object().size;
        designPosition_ = Vec2(object().position);
    }

    void layOut() override {
        shown_ = partShown();
        object().size = shown_ ? size_ : designSize_;
        object().setXY(shown_ ? position_ : designPosition_);
    }
    void lateUpdate() override {
        if (partShown() != shown_) layOut();
    }

    bool partShown() {
        if (!part_) {
            for (Ref<Object> at = object().parent(); at && !part_; at = at->parent()) part_ = at->find(path_);
            if (!part_) return false;
        }
        return part_->active();
    }

    std::string path_;
    Ref<Object> part_;
    Vec2 size_{0};
    Vec2 position_{0};
    Vec2 designSize_{0};
    Vec2 designPosition_{0};
    bool shown_ = false;
};
REGISTER_COMPONENT(PlaceWhileShown);

}  // namespace
}  // namespace puffmere
