// Components that templates name to arrange objects by what is shown beside them, so that parts come and go without
// leaving holes and no code places them.
#include "engine/core/markup.h"
#include "layout/layout.h"

namespace puffmere {
namespace {

// Parts named by their paths from an object, or from its nearest parent that has them; kept once all are found.
class Parts {
public:
    void configure(const Markup& markup, std::string_view name) { markup.read(name, paths_); }
    bool empty() const { return paths_.empty(); }

    // Whether any of them is shown.
    bool anyShown(const Object& from) {
        if (found_.size() != paths_.size()) find(from);
        return std::ranges::any_of(found_, [](const Ref<Object>& part) { return part && part->active(); });
    }

private:
    void find(const Object& from) {
        found_.assign(paths_.size(), {});
        for (size_t at = 0; at < paths_.size(); ++at)
            for (const Object* step = &from; step && !found_[at]; step = step->parent())
                found_[at] = step->find(paths_[at]);
        if (std::ranges::any_of(found_, [](const Ref<Object>& part) { return !part; })) found_.clear();
    }

    std::vector<std::string> paths_;
    std::vector<Ref<Object>> found_;
};

// Lines up the children that are shown, and not on their way out, along one axis with `gap` between them.
//   <Column gap="8" upwards="false"/> stacks them from its top down, or from its bottom up, each keeping to the side on
//   which the column is anchored, or to its middle; with centred="true" the stack's middle is the column's.
//   With without="part" and gapWithout="95", the gap is the second while that part is hidden, as a list spreads out
//   when one of its rows is gone.
//   <Row gap="4"/> lines them up from its left edge, each in the middle of a cell of its width and the gap, and is as
//   wide as its cells, as the content of a scroll view must be; <Rows gap="8"/> does the same from its top down.
class Line : public Component {
protected:
    virtual void place(Object& item, float used, float whole) const = 0;
    virtual float length(const Object& item) const = 0;
    virtual void fill(float) {}

    void configure(const Markup& markup) override {
        markup.read("gap", gap_);
        without_.configure(markup, "without");
        markup.read("gapWithout", gapWithout_);
    }

    void lateUpdate() override {
        gapNow_ = without_.empty() || without_.anyShown(object()) ? gap_ : gapWithout_;
        float whole = -gapNow_;
        for (const auto& item : object().childList())
            if (shown(*item)) whole += length(*item) + gapNow_;
        float used = 0;
        for (const auto& item : object().childList()) {
            if (!shown(*item)) continue;
            place(*item, used, std::max(whole, 0.f));
            used += length(*item) + gapNow_;
        }
        fill(used);
    }

    static bool shown(const Object& item) { return item.activeSelf() && !item.doomed(); }

    float gap_ = 8;
    float gapNow_ = 8;

private:
    Parts without_;
    float gapWithout_ = 8;
};

class Column : public Line {
    void configure(const Markup& markup) override {
        Line::configure(markup);
        markup.read("upwards", upwards_);
        markup.read("centred", centred_);
    }
    void place(Object& item, float used, float whole) const override {
        const float side = object().anchorMin.x;
        const float inwards = side < 0.5f ? 1 : side > 0.5f ? -1 : 0, onwards = upwards_ ? 1 : -1;
        const float start = centred_ ? -whole / 2 : 0;
        item.setXY({inwards * item.size.x / 2, onwards * (start + used + item.size.y / 2)});
    }
    float length(const Object& item) const override { return item.size.y; }

    bool upwards_ = false;
    bool centred_ = false;
};
REGISTER_COMPONENT(Column);

class Row : public Line {
    void place(Object& item, float used, float) const override { item.position.x = used + (gapNow_ + item.size.x) / 2; }
    float length(const Object& item) const override { return item.size.x; }
    void fill(float used) override { object().size.x = used; }
};
REGISTER_COMPONENT(Row);

// <Rows gap="8"/> stacks them from its top down, each in the middle of a cell of its height and the gap, and is as tall
// as its cells, as the content of a scroll view must be.
class Rows : public Line {
    void place(Object& item, float used, float) const override {
        item.position.y = -(used + (gapNow_ + item.size.y) / 2);
    }
    float length(const Object& item) const override { return item.size.y; }
    void fill(float used) override { object().size.y = used; }
};
REGISTER_COMPONENT(Rows);

// <PlaceWhileShown part="pinned" size="-300 -50" pos="-5 -16"/>: while the part at that path from the object, or from
// its nearest parent that has one, is shown, or any of several parts given by their paths, the object takes this size
// and place in place of its template's, as a list does that makes room for a row pinned beside it. Either may be left
// out.
class PlaceWhileShown : public Layout {
    void configure(const Markup& markup) override {
        parts_.configure(markup, "part");
        if (Vec2 size{0}; markup.read("size", size)) size_ = size;
        if (Vec2 position{0}; markup.read("pos", position)) position_ = position;
    }
    void rememberDesign() override {
        designSize_ = object().size;
        designPosition_ = Vec2(object().position);
    }

    void layOut() override {
        shown_ = parts_.anyShown(object());
        if (size_) object().size = shown_ ? *size_ : designSize_;
        if (position_) object().setXY(shown_ ? *position_ : designPosition_);
    }
    // Before the lines lay out what this one resizes, and again after what the frame's late steps have shown.
    void update() override { follow(); }
    void lateUpdate() override { follow(); }
    void follow() {
        if (parts_.anyShown(object()) != shown_) layOut();
    }

    Parts parts_;
    std::optional<Vec2> size_;
    std::optional<Vec2> position_;
    Vec2 designSize_{0};
    Vec2 designPosition_{0};
    bool shown_ = false;
};
REGISTER_COMPONENT(PlaceWhileShown);

}  // namespace
}  // namespace puffmere
