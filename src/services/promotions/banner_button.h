// How each of the house banner's adverts wants its play button to look and to stand.
#pragma once

#include "prelude/prelude.h"

namespace puffmere {

enum class BannerAdType { SquareBanner = 0, VerticalBanner = 1, HorizontalBanner = 2 };
enum class MyVerticalAlignment { TOP = 0, CENTER = 1, BOTTOM = 2 };
enum class MyHorizontalAlignment { LEFT = 0, CENTER = 1, RIGHT = 2 };

struct SquareBannerButtonAlignment {
    MyVerticalAlignment verticalAlignment = MyVerticalAlignment::BOTTOM;
    MyHorizontalAlignment horizontalAlignment = MyHorizontalAlignment::CENTER;
    // From the banner's edge inwards to the button's; on a centred axis a plain offset.
    Vec2 position{0};
};

struct BannerAdButtonDetails {
    std::string spriteImages;
    float fontSize = 28;
    Rgba fontColor;
    std::optional<Rgba> strockColor;
    Vec2 strockSize{0};
    std::optional<Rgba> shadowColor;
    Vec2 shadowSize{0};
    // By BannerAdType.
    std::array<SquareBannerButtonAlignment, 3> alignments;
};

// For a house banner that changes to another advert.
inline Event<const BannerAdButtonDetails&, BannerAdType> OnButtonPositionChange;

}  // namespace puffmere
