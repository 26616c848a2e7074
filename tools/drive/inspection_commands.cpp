// Looking at the running game without knowing its rules: preferences, buttons, texts, objects, sounds and pictures.
#include "drive/commands.h"
#include "drive/finger.h"
#include "engine/audio/audio.h"
#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "engine/render/picture.h"
#include "engine/render/screen.h"
#include "engine/render/stage.h"
#include "engine/render/text.h"
#include "engine/sdl/screenshot.h"
#include "engine/storage/preferences.h"
#include "engine/ui/button.h"
#include "engine/ui/widget.h"

namespace puffmere::driver {
namespace {

// World units are small: a cell of the board is 0.79 of one.
double rounded(float value) { return std::round(value * 1000) / 1000; }

Json toWorldJson(const Rect& rect) {
    return {rounded(rect.min.x), rounded(rect.min.y), rounded(rect.size().x), rounded(rect.size().y)};
}

PreferenceStore::Value typedValue(const Arguments& arguments) {
    const std::string type = arguments.word(1);
    if (type == "int") return arguments.integer(2);
    if (type == "float") return arguments.number(2);
    if (type != "string") fail("a preference is an int, a float or a string");
    return arguments.count() > 2 ? arguments.rest(2) : "";
}

// A float goes by its own shortest form: widened as it is, 0.1 would come back as 0.10000000149.
Json toJson(const PreferenceStore::Value& value) {
    if (const float* number = std::get_if<float>(&value)) return std::stod(fmt::format("{}", *number));
    return std::visit([](const auto& held) { return Json(held); }, value);
}

void pref(const Arguments& arguments, Json& answer) {
    const std::string key = arguments.word(0);
    if (arguments.count() > 1 && arguments.word(1) == "delete") {
        preferences().erase(key);
    } else if (arguments.count() > 1) {
        preferences().set(key, typedValue(arguments));
    }
    const auto* value = preferences().find(key);
    answer["value"] = value ? toJson(*value) : Json();
}

// Each object on a canvas by its place from the front, for what lies over what.
using FrontOrder = std::unordered_map<const Object*, size_t>;

FrontOrder frontOrder() {
    FrontOrder order;
    for (const CanvasObject& placed : canvasObjectsFrontToBack()) order.emplace(placed.object, order.size());
    return order;
}

// What lies over a text and would take a touch at its middle, such as the cover of a product that is owned or a
// popup over its screen; empty when nothing does.
std::string coverOf(const Text& text, const Rect& area, const FrontOrder& order) {
    const Widget* widget = Widget::at(area.centre());
    if (!widget) return "";
    const Object &over = widget->object(), &under = text.object();
    if (over.isWithin(under) || under.isWithin(over)) return "";
    const auto front = order.find(&over), back = order.find(&under);
    return front != order.end() && back != order.end() && front->second < back->second ? over.path() : "";
}

void addText(const Staged& staged, const Text& text, const FrontOrder& order, Json& texts) {
    if (!text.live() || text.text().empty() || staged.opacity * text.tint.a <= 0) return;
    const Rect area = (viewOf(text).toScreen() * staged.world).bounds(text.bounds());
    const Rect clip = screenClip(text);
    if (!area.overlaps(clip)) return;
    Json entry{{"path", text.object().path()},
               {"id", text.id},
               {"text", text.text()},
               {"rect", rectAnswer(area)},
               {"world", toWorldJson(staged.world.bounds(text.bounds()))},
               {"shrinkage", text.shrinkage()},
               {"overflows", text.overflows()}};
    // A scroll view or a mask shows only a part of the screen to what it holds.
    if (clip != Screen::rect()) entry["clip"] = rectAnswer(clip);
    if (!Text::canShow(text.text())) entry["missing"] = true;
    if (std::string cover = coverOf(text, area.intersection(clip), order); !cover.empty())
        entry["covered"] = std::move(cover);
    // The nearest picture that it stands on, such as its button or its popup's frame.
    for (const Object* at = text.object().parent(); at; at = at->parent()) {
        if (const auto* plate = at->tryGet<Picture>(); plate && plate->visible()) {
            entry["plate"] = {{"path", at->path()}, {"rect", rectAnswer(plate->screenBounds())}};
            break;
        }
    }
    texts.push_back(std::move(entry));
}

// The objects that can take a touch, front first, as Widget::at goes through them.
struct Taker {
    const Object* object;
    const Widget* widget;
    Rect clip;
};

std::vector<Taker> touchTakersFrontToBack() {
    std::vector<Taker> takers;
    for (const CanvasObject& placed : canvasObjectsFrontToBack())
        for (const auto& component : placed.object->components())
            if (const auto* widget = dynamic_cast<const Widget*>(component.get()); widget && widget->live())
                takers.push_back({placed.object, widget, placed.clip});
    return takers;
}

// What takes the touch over some part of a button's face, which a touch at its centre alone would not find: each with
// the share of the face that it takes. The face is the ellipse that fills the button's box, as its round pictures do,
// seen on a grid of points, and only where the screen and any scroll view show it. Only what stands in front of the
// button can take a touch from it.
Json coveredParts(Object& button, const std::vector<Taker>& takers) {
    const auto self = std::ranges::find(takers, &button, &Taker::object);
    const Rect area = screenRect(button), clip = screenClip(button);
    std::vector<const Taker*> inFront;
    for (auto taker = takers.begin(); taker != self; ++taker)
        if (!taker->object->isWithin(button) && taker->clip.overlaps(area)) inFront.push_back(&*taker);
    if (inFront.empty()) return Json::array();

    constexpr int across = 9;
    std::map<std::string, int> taken;
    int seen = 0;
    for (int row = 0; row < across; ++row) {
        for (int column = 0; column < across; ++column) {
            const Vec2 share{(column + 0.5f) / across, (row + 0.5f) / across};
            if (glm::length(share * 2.f - 1.f) > 1) continue;
            const Vec2 point = area.min + share * area.size();
            if (!clip.contains(point)) continue;
            ++seen;
            for (const Taker* taker : inFront) {
                if (!taker->clip.contains(point) || !taker->widget->holds(point)) continue;
                ++taken[taker->object->path()];
                break;
            }
        }
    }
    Json parts = Json::array();
    for (const auto& [path, points] : taken)
        parts.push_back({{"path", path}, {"share", std::round(1000.0 * points / seen) / 1000}});
    return parts;
}

void ui(const Arguments&, Json& answer) {
    answer["buttons"] = answer["texts"] = Json::array();
    const FrontOrder order = frontOrder();
    const std::vector<Taker> takers = touchTakersFrontToBack();
    for (const Staged& staged : stageObjects()) {
        Object& object = *staged.object;
        const auto* button = object.tryGet<Button>();
        if (button && button->interactable) {
            // One that something covers is listed with what covers it; one off the screen or not yet ready is not.
            static constexpr std::string_view coveredBy = "is covered by ";
            const std::string obstacle = obstacleTo(object);
            if (obstacle.empty() || obstacle.starts_with(coveredBy)) {
                Json entry{{"path", object.path()},
                           {"rect", rectAnswer(screenRect(object))},
                           {"world", toWorldJson(object.worldRect())}};
                if (!obstacle.empty()) entry["covered"] = obstacle.substr(coveredBy.size());
                if (Json parts = coveredParts(object, takers); !parts.empty()) entry["coveredParts"] = std::move(parts);
                answer["buttons"].push_back(std::move(entry));
            }
        }
        if (const auto* text = object.tryGet<Text>()) addText(staged, *text, order, answer["texts"]);
    }
}

using StagedObjects = std::unordered_map<const Object*, const Staged*>;

void addLook(const Object& object, const Staged* staged, Json& node) {
    if (const auto* picture = object.tryGet<Picture>()) {
        node["sprite"] = picture->sprite();
        if (picture->flipX || picture->flipY) node["flip"] = {picture->flipX, picture->flipY};
        // Later draws over earlier among those of one depth.
        node["order"] = (staged ? staged->order : 0) + picture->order;
        if (picture->visible()) node["rect"] = rectAnswer(picture->screenBounds());
    } else if (staged && object.rect().size() != Vec2(0)) {
        Object& shown = *staged->object;
        if (const Rect area = screenRect(shown); area.overlaps(screenClip(shown))) node["rect"] = rectAnswer(area);
    }
    if (const auto* animator = object.tryGet<Animator>(); animator && !animator->current().empty()) {
        node["animator"] = {{"clip", animator->current()},
                            {"time", rounded(animator->time())},
                            {"length", rounded(animator->length())},
                            {"playing", animator->playing()}};
    }
}

Json treeOf(const Object& object, int depth, const StagedObjects& staged) {
    Json node{{"name", object.name}, {"position", {object.position.x, object.position.y, object.position.z}}};
    if (!object.activeSelf()) node["active"] = false;
    if (object.scale != Vec2(1)) node["scale"] = {rounded(object.scale.x), rounded(object.scale.y)};
    if (object.rotation != 0) node["rotation"] = rounded(object.rotation);
    const auto found = staged.find(&object);
    addLook(object, found == staged.end() ? nullptr : found->second, node);
    if (depth > 0)
        for (const auto& child : object.childList()) node["children"].push_back(treeOf(*child, depth - 1, staged));
    return node;
}

void tree(const Arguments& arguments, Json& answer) {
    const Ref<Object> top = arguments.count() > 1 ? Object::root().findDeep(arguments.rest(1)) : Object::root();
    if (!top) fail("no object is named {}", arguments.rest(1));
    const std::vector<Staged> onStage = stageObjects();
    StagedObjects staged;
    for (const Staged& entry : onStage) staged.emplace(entry.object, &entry);
    answer["tree"] = treeOf(*top, arguments.integer(0), staged);
}

const Commands commands{
    {"pref", pref, false},
    {"ui", ui},
    {"tree", tree},
    {"sounds", [](const Arguments&, Json& answer) { answer["played"] = audio::takeStarted(); }},
    {"shot", [](const Arguments& arguments, Json&) { saveScreenshot(arguments.rest(0)); }},
    {"windowshot", [](const Arguments& arguments, Json&) { saveWindowShot(arguments.rest(0)); }},
    {"windowdraw",
     [](const Arguments& arguments, Json& answer) {
         const WindowDrawing drawing = timeWindowDrawing(arguments.count() > 0 ? arguments.integer(0) : 20);
         answer["medianMs"] = drawing.medianMs;
         answer["fastestMs"] = drawing.fastestMs;
         answer["cpuMs"] = drawing.cpuMs;
     }},
};

}  // namespace
}  // namespace puffmere::driver
