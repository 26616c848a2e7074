// The root of an interface: it keeps its object sized and scaled to fill a camera, so that everything below counts in
// design pixels and draws in tree order. A canvas inside another one does nothing but set its order.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "engine/render/grouping.h"
#include "engine/render/screen.h"

namespace engine {

class Camera;

class Canvas : public Grouping {
public:
    static constexpr bool copyOnClone = true;

    std::optional<int> order;

    // The outermost canvas at or above the object, or null.
    static Canvas* around(const Object& object);
    static void fitAll();

    // Null where the default view applies.
    Camera* camera() const;
    // 0 shows the reference's whole width, 1 its whole height. Without a match, all of it is always visible.
    std::optional<float> match() const { return match_; }
    void setMatch(std::optional<float> match);
    void setReference(Vec2 reference);
    // Screen pixels to a design pixel.
    float scaleFactor() const;

    void passDown(Inherited& inherited) const override;
    const Canvas* asCanvas() const final { return this; }

protected:
    void configure(const Markup& markup) override;
    void onCreate() override { fit(); }
    void onEnable() override;
    void onDisable() override;
    void lateUpdate() override { fit(); }

private:
    // The numbers that a fit reads, among them the placement that it writes: the same reading writes what it read.
    using Reading = std::array<float, 32>;

    void fit();
    Reading reading(const Transform& parentsWorld, const Camera* camera) const;

    std::string cameraName_;
    Vec2 reference_ = designSize;
    std::optional<float> match_;
    std::optional<Reading> fitted_;
};

}  // namespace engine
