#include "engine/sdl/shown_controls.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <stdexcept>

#include "engine/core/text.h"

namespace engine::gui {

PerRun<Record> record(Reach::Process);

void beginPicture() {
    record->shown = std::exchange(record->drawing, {});
    record->shownViews = std::exchange(record->views, {});
    record->panel.clear();
}

namespace {

// Names drawn on one line stand within this much of each other; a heading stands this near its column's left edge.
constexpr float lineSlack = 6, columnSlack = 10;

// A name without the spaces and colons that only set it apart on the screen: "Colors : " is "Colors".
std::string tidy(std::string_view text) {
    std::string name(trim(text));
    while (!name.empty() && (name.back() == ':' || name.back() == ' ')) name.pop_back();
    return name;
}

// A label names what follows it by its text up to a colon, which may go on with a value ("Load Level From : Beta").
std::string nameOf(const Drawn& drawn) {
    const std::string_view text = drawn.caption;
    return tidy(drawn.kind == ControlKind::Label ? text.substr(0, text.find(':')) : text);
}

bool isCaption(const Drawn& drawn) {
    return (drawn.kind == ControlKind::Toggle || (drawn.kind == ControlKind::Label && !drawn.picture)) &&
           !nameOf(drawn).empty();
}

bool neighbours(const Drawn& a, const Drawn& b) { return a.window == b.window && a.view == b.view; }

// The captions to the left of a control on its line, nearest first.
std::vector<const Drawn*> leftOf(const std::vector<Drawn>& drawn, const Drawn& control) {
    std::vector<const Drawn*> found;
    for (const Drawn& other : drawn) {
        if (&other != &control && neighbours(other, control) && isCaption(other) &&
            std::abs(other.area.y - control.area.y) <= lineSlack && other.area.x < control.area.x)
            found.push_back(&other);
    }
    std::ranges::sort(found, std::greater{}, [](const Drawn* d) { return d->area.x; });
    return found;
}

// A label or picture at the top of the control's column.
std::string headingOf(const std::vector<Drawn>& drawn, const Drawn& control) {
    const Drawn* heading = nullptr;
    for (const Drawn& other : drawn) {
        // Headings may stand over a scroll view, above the lines that it scrolls.
        const bool heads = other.kind == ControlKind::Label && other.window == control.window &&
                           std::abs(other.area.x - control.area.x) <= columnSlack &&
                           other.area.y < control.area.y - lineSlack;
        if (heads && (!heading || other.area.y > heading->area.y)) heading = &other;
    }
    return heading ? nameOf(*heading) : "";
}

// The toggle just above a scroll view, which opens it.
std::string headingOf(const std::vector<Drawn>& drawn, const View& view) {
    const Drawn* heading = nullptr;
    for (const Drawn& other : drawn) {
        const bool heads = other.kind == ControlKind::Toggle && other.window == view.window &&
                           other.view == view.view && other.area.y < view.area.y &&
                           other.area.x < view.area.x + view.area.width &&
                           other.area.x + other.area.width > view.area.x;
        if (heads && (!heading || other.area.y > heading->area.y)) heading = &other;
    }
    return heading ? tidy(heading->caption) : "";
}

std::string joined(const std::string& first, const std::string& second) {
    if (first.empty() || first == second) return second;
    return second.empty() ? first : first + " " + second;
}

// From the shortest name to the longest.
std::array<std::string, 4> namesOf(const std::vector<Drawn>& drawn, const std::vector<View>& views,
                                   const Drawn& control) {
    const bool named = control.kind == ControlKind::Button || control.kind == ControlKind::Toggle;
    // A button's caption is its own, and a list stands apart from the line it begins on.
    const bool onALine = control.kind == ControlKind::Toggle || control.kind == ControlKind::Field;
    const std::vector<const Drawn*> before = onALine ? leftOf(drawn, control) : std::vector<const Drawn*>();
    const std::string heading = named ? "" : headingOf(drawn, control);
    std::string own = named ? tidy(control.caption) : !before.empty() ? nameOf(*before.front()) : heading;
    if (own.empty())
        own = control.kind == ControlKind::Button  ? "Button"
              : control.kind == ControlKind::List  ? "List"
              : control.kind == ControlKind::Field ? "Field"
                                                   : "Toggle";
    // The line's first caption, where a nearer one named the control: for a field only a toggle, which turns on
    // the line ("Blue Lock" of "Blue Lock Prob"), not a label of another field before it.
    const std::size_t nearest = named ? 0 : 1;
    const bool leads = before.size() > nearest && (named || before.back()->kind == ControlKind::Toggle);
    const std::string lead = leads ? nameOf(*before.back()) : "";
    const std::string onLine = joined(lead, own);
    if (!named && leads) own = onLine;
    const std::string headed = !named && !before.empty() ? joined(onLine, heading) : onLine;
    const std::string view = control.view >= 0 ? headingOf(drawn, views[std::size_t(control.view)]) : std::string();
    return {own, onLine, headed, joined(view, headed)};
}

}  // namespace

std::vector<ShownControl> shownControls() {
    const std::vector<Drawn>& drawn = record->shown;
    std::vector<std::array<std::string, 4>> names;
    names.reserve(drawn.size());
    for (const Drawn& control : drawn) names.push_back(namesOf(drawn, record->shownViews, control));
    // How many controls of a window and kind go by a name, and which of them each is, in drawing order.
    const auto key = [&](std::size_t index, const std::string& name) {
        return fmt::format("{}\n{}\n{}", drawn[index].window, int(drawn[index].kind), name);
    };
    std::map<std::string, int> counts;
    for (std::size_t index = 0; index < drawn.size(); ++index) {
        const std::set<std::string> distinct(names[index].begin(), names[index].end());
        for (const std::string& name : distinct) ++counts[key(index, name)];
    }
    std::map<std::string, int> seen;
    std::vector<ShownControl> shown;
    for (std::size_t index = 0; index < drawn.size(); ++index) {
        const Drawn& control = drawn[index];
        if (control.picture) continue;
        const std::array<std::string, 4>& candidates = names[index];
        ShownControl out{control.window, control.kind, "", "", control.value, control.items, {}, control.cut};
        if (control.kind == ControlKind::Label) {
            out.caption = out.fullCaption = trim(control.caption);
            shown.push_back(std::move(out));
            continue;
        }
        const auto unique =
            std::ranges::find_if(candidates, [&](const std::string& name) { return counts[key(index, name)] == 1; });
        const int place = ++seen[key(index, candidates[2])];
        const int fullPlace = ++seen["full\n" + key(index, candidates[3])];
        out.caption = unique != candidates.end() ? *unique : fmt::format("{} {}", candidates[2], place);
        out.fullCaption =
            counts[key(index, candidates[3])] == 1 ? candidates[3] : fmt::format("{} {}", candidates[3], fullPlace);
        for (const std::string& name : candidates) {
            if (counts[key(index, name)] == 1 && std::ranges::count(out.names, name) == 0) out.names.push_back(name);
        }
        shown.push_back(std::move(out));
    }
    return shown;
}

void use(const std::string& window, ControlKind kind, const std::string& caption, const std::string& value) {
    const std::vector<ShownControl> shown = shownControls();
    std::vector<std::string> windows, captions;
    for (std::size_t index = 0, drawnIndex = 0; index < shown.size(); ++index, ++drawnIndex) {
        while (record->shown[drawnIndex].picture) ++drawnIndex;
        const ShownControl& control = shown[index];
        if (std::ranges::count(windows, control.window) == 0) windows.push_back(control.window);
        if (control.window != window || control.kind != kind) continue;
        captions.push_back(control.caption);
        const bool named = control.caption == caption || control.fullCaption == caption ||
                           std::ranges::count(control.names, tidy(caption)) > 0;
        if (!named) continue;
        if (kind == ControlKind::Toggle && !value.empty() && value != "on" && value != "off")
            throw std::runtime_error(fmt::format("a toggle is \"on\" or \"off\", not \"{}\"", value));
        if (kind == ControlKind::List && std::ranges::count(control.items, value) == 0)
            throw std::runtime_error(fmt::format("\"{}\" of {} has no item \"{}\"", caption, window, value));
        const Area at = record->shown[drawnIndex].area;
        record->pending = Use{window, kind, at.x, at.y, value};
        return;
    }
    if (std::ranges::count(windows, window) == 0)
        throw std::runtime_error(
            fmt::format("no window \"{}\" is shown, only \"{}\"", window, fmt::join(windows, "\", \"")));
    if (captions.empty()) throw std::runtime_error(fmt::format("{} shows no control of that kind", window));
    throw std::runtime_error(
        fmt::format("{} has no such control \"{}\", only \"{}\"", window, caption, fmt::join(captions, "\", \"")));
}

bool isUsePending() { return record->pending.has_value(); }

}  // namespace engine::gui
