#include "sheets/text_faults.h"

namespace puffmere::sheets {
namespace {

using driver::Json;

Rect rectOf(const Json& rect) {
    const Vec2 corner{rect[0].get<float>(), rect[1].get<float>()};
    return {corner, corner + Vec2{rect[2].get<float>(), rect[3].get<float>()}};
}

// What of it the player can see: a scroll view shows only its own part of the screen.
Rect visiblePart(const Json& text, Vec2 window) {
    const Rect rect = rectOf(text["rect"]).intersection({{0, 0}, window});
    return text.contains("clip") ? rect.intersection(rectOf(text["clip"])) : rect;
}

bool within(const std::string& path, const std::string& outer) {
    return path.size() > outer.size() && path.starts_with(outer) && path[outer.size()] == '/';
}

// The map's levels scroll under the buttons that stand over the map.
bool scrollsUnderTheMapsButtons(std::string_view path) { return path.find("/EpisodeContainer/") != path.npos; }

// A pixel's rounding either way is not a fault, nor are letters that touch where lines meet.
constexpr float slack = 2;

bool offTheScreen(const Json& text, Vec2 window) {
    if (text.contains("clip") || scrollsUnderTheMapsButtons(text["path"].get<std::string>())) return false;
    const Rect rect = rectOf(text["rect"]);
    return rect.min.x < -slack || rect.min.y < -slack || rect.max.x > window.x + slack || rect.max.y > window.y + slack;
}

// The screen or popup that a text belongs to: a popup hides what lies under it, dimmed, and its texts with it.
std::string_view ownerOf(std::string_view path) {
    size_t end = path.find('/');
    if (end == std::string_view::npos) return path;
    end = path.find('/', end + 1);
    if (path.substr(0, end).ends_with("/UIPool")) end = path.find('/', end + 1);
    return path.substr(0, end);
}

// What lies over a text hides it, and what it would lie over with it.
bool covered(const Json& text) { return text.contains("covered"); }

// Beyond the picture that it stands on, a button's or its frame's, a text reads as spilt. One whose middle lies off
// the picture is set beside it, as a count below an icon or a label beside a tick box, and one that leaves it at a
// single corner, or is less than half as wide and as tall as the picture, is a badge on it, as a count on an icon.
bool offItsPlate(const Json& text, Vec2 window) {
    if (!text.contains("plate") || covered(text)) return false;
    const Rect rect = visiblePart(text, window), plate = rectOf(text["plate"]["rect"]);
    const Vec2 middle = (rect.min + rect.max) * 0.5f;
    if (middle.x < plate.min.x || middle.y < plate.min.y || middle.x > plate.max.x || middle.y > plate.max.y)
        return false;
    const bool left = rect.min.x<plate.min.x - slack, right = rect.max.x> plate.max.x + slack;
    const bool top = rect.min.y<plate.min.y - slack, bottom = rect.max.y> plate.max.y + slack;
    if (left != right && top != bottom) return false;
    if (rect.size().x < plate.size().x / 2 && rect.size().y < plate.size().y / 2) return false;
    return left || right || top || bottom;
}

// A tenth of the smaller one covered is where letters begin to hide each other.
bool overlap(const Json& one, const Json& other, Vec2 window) {
    const std::string a = one["path"], b = other["path"];
    if (within(a, b) || within(b, a) || ownerOf(a) != ownerOf(b) || covered(one) || covered(other)) return false;
    if (scrollsUnderTheMapsButtons(a) != scrollsUnderTheMapsButtons(b)) return false;
    const Rect first = visiblePart(one, window), second = visiblePart(other, window);
    const Rect common = first.intersection(second);
    const Vec2 size = common.size();
    if (size.x <= slack || size.y <= slack) return false;
    const float smaller = std::min(first.size().x * first.size().y, second.size().x * second.size().y);
    return size.x * size.y > 0.1f * smaller;
}

}  // namespace

std::vector<TextFault> textFaults(const Json& shown, Vec2 window) {
    std::vector<TextFault> faults;
    const Json& texts = shown["texts"];
    for (size_t index = 0; index < texts.size(); ++index) {
        const Json& text = texts[index];
        if (text["overflows"].get<bool>())
            faults.push_back({"overflows", text, {}});
        else if (text["shrinkage"].get<float>() < leastShrinkage)
            faults.push_back({"shrunk", text, {}});
        if (offTheScreen(text, window)) faults.push_back({"off the screen", text, {}});
        if (offItsPlate(text, window)) faults.push_back({"off its plate", text, text["plate"]});
        if (text.value("missing", false)) faults.push_back({"missing letters", text, {}});
        for (size_t later = index + 1; later < texts.size(); ++later)
            if (overlap(text, texts[later], window)) faults.push_back({"overlaps", text, texts[later]});
    }
    return faults;
}

std::string describe(const TextFault& fault) {
    const auto one = [](const Json& text) {
        return fmt::format("{} {} at {}", text["path"].get<std::string>(), text["text"].dump(), text["rect"].dump());
    };
    std::string line = fmt::format("{}: {}", fault.what, one(fault.text));
    if (fault.what == "shrunk") line += fmt::format(" to {:.2f}", fault.text["shrinkage"].get<float>());
    if (fault.what == "off its plate")
        line += fmt::format(" on {} at {}", fault.other["path"].get<std::string>(), fault.other["rect"].dump());
    else if (!fault.other.is_null())
        line += " and " + one(fault.other);
    return line;
}

}  // namespace puffmere::sheets
