#include "engine/sdl/immediate_gui.h"

#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <imgui_internal.h>

#include "engine/core/event.h"
#include "engine/core/log.h"
#include "engine/core/run_state.h"
#include "engine/core/text.h"
#include "engine/render/atlas.h"
#include "engine/render/screen.h"
#include "engine/sdl/gui_backend.h"
#include "engine/sdl/handle.h"
#include "engine/sdl/overlay.h"
#include "engine/sdl/renderer.h"
#include "engine/sdl/shown_controls.h"

namespace engine::gui {
namespace {

constexpr float fontHeight = 10;  // in the reference space
constexpr ImGuiWindowFlags plainWindow = ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse |
                                         ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse;

Vec2 canvas = referenceSize;

// Labels and pictures neither hide what lies under their boxes nor take the clicks meant for it.
constexpr ImGuiWindowFlags seeThrough = ImGuiWindowFlags_NoBackground | ImGuiWindowFlags_NoInputs;

// The canvas lies over the game's picture, which is letterboxed in the display while the game holds an orientation
// that the display does not have.
Rect picture() {
    const Vec2 display(ImGui::GetIO().DisplaySize.x, ImGui::GetIO().DisplaySize.y);
    const Vec2 room = display / Screen::size();
    const Vec2 size = Screen::size() * std::min(room.x, room.y);
    const Vec2 corner = glm::floor((display - size) / 2.f);
    return {corner, corner + size};
}
Vec2 stretch() { return picture().size() / canvas; }
// Within a window, from its corner.
ImVec2 cornerOf(Area area) { return {area.x * stretch().x, area.y * stretch().y}; }
ImVec2 sizeOf(Area area) { return {area.width * stretch().x, area.height * stretch().y}; }
// On the screen, from the window's corner.
ImVec2 placeOf(Area area) {
    const ImVec2 corner = cornerOf(area);
    return {picture().min.x + corner.x, picture().min.y + corner.y};
}

// Where a sprite of that size stands, centred in a box, in its own proportions.
struct Fitted {
    ImTextureID texture = nullptr;
    ImVec2 corner, end, uvCorner, uvEnd;
};

std::optional<Fitted> fit(std::string_view sprite, ImVec2 corner, ImVec2 size) {
    const SpriteFrame* frame = sprite.empty() ? nullptr : atlas::find(sprite);
    if (!frame || frame->size.x <= 0 || frame->size.y <= 0) return std::nullopt;
    const float scale = std::min(size.x / frame->size.x, size.y / frame->size.y);
    const ImVec2 shown{frame->size.x * scale, frame->size.y * scale};
    const ImVec2 start{corner.x + (size.x - shown.x) / 2, corner.y + (size.y - shown.y) / 2};
    return Fitted{atlasPageKey(frame->page),
                  start,
                  {start.x + shown.x, start.y + shown.y},
                  {frame->texels.min.x, frame->texels.min.y},
                  {frame->texels.max.x, frame->texels.max.y}};
}

// A mirrored picture has the texels of its corners exchanged.
void addPicture(ImDrawList& drawing, const Fitted& shown, bool mirrored = false) {
    ImVec2 from = shown.uvCorner, to = shown.uvEnd;
    if (mirrored) std::swap(from.x, to.x);
    drawing.AddImage(shown.texture, shown.corner, shown.end, from, to);
}

class Gui : public Overlay {
public:
    Event<> controlsDue;

    bool takes(const SDL_Event& event) override {
        if (!hasBackend_) return false;
        // The buttons reach the library only through the pointer's queue.
        pointer_.feed(event);
        if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP)
            keys_.feed(event.key);
        else if (event.type != SDL_MOUSEBUTTONDOWN && event.type != SDL_MOUSEBUTTONUP)
            ImGui_ImplSDL2_ProcessEvent(&event);
        const ImGuiIO& io = ImGui::GetIO();
        if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEWHEEL) return io.WantCaptureMouse;
        return (event.type == SDL_KEYDOWN || event.type == SDL_TEXTINPUT) && io.WantCaptureKeyboard;
    }

    void draw(SDL_Window* window, Renderer& renderer) override {
        if (!hasBackend_) {
            startContext();
            ImGui_ImplSDL2_InitForSDLRenderer(window);
            loadFont(renderer.get(), *ImGui::GetIO().Fonts);
            hasBackend_ = true;
        }
        // A window on the display runs the controls at each of its pictures; a screenshot's hidden one does not.
        if ((SDL_GetWindowFlags(window) & SDL_WINDOW_HIDDEN) == 0) drawsInAWindow_ = true;
        ImGui_ImplSDL2_NewFrame();
        // The back end asks the display where the pointer is, which it no longer says while a button holds the pointer
        // to the window, so that nothing could be dragged, a scroll bar's handle included, and which buttons are down
        // after every event that has come. The window's own events say, each in its turn.
        pointer_.pictureBegins();
        runControls();
        keys_.pictureSeen();
        ImGui::Render();
        drawLists(renderer, *ImGui::GetDrawData());
    }

    // Without a window there is no input and nothing to draw into: the display is the game's picture, also after a
    // screenshot has drawn the controls at another size.
    void runWithoutWindow() {
        if (drawsInAWindow_ || !controlsDue.hasHandlers()) return;
        startContext();
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = {Screen::size().x, Screen::size().y};
        io.DeltaTime = 1.f / 60;
        runControls();
        ImGui::EndFrame();
    }

private:
    void runControls() {
        ImGuiIO& io = ImGui::GetIO();
        io.FontGlobalScale = std::min(stretch().x, stretch().y) * fontHeight / io.Fonts->Fonts[0]->FontSize;
        ImGui::NewFrame();
        canvas = referenceSize;
        beginPicture();
        controlsDue.raise();
    }

    static void startContext() {
        if (ImGui::GetCurrentContext()) return;
        ImGui::CreateContext();
        ImGui::GetIO().IniFilename = nullptr;
        ImGui::GetStyle().WindowPadding = ImGui::GetStyle().WindowMinSize = {1, 1};
        unsigned char* pixels = nullptr;
        int width = 0, height = 0;
        ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);  // builds the font's letters
    }

    bool hasBackend_ = false;
    bool drawsInAWindow_ = false;
    KeyLatch keys_;
    PointerQueue pointer_;
};

Gui& theGui() {
    static Gui gui;
    return gui;
}

bool isInWindow = false;

std::string windowName() { return record->inNamedWindow ? record->window : record->panel; }

Area inWindow(Area area) { return {area.x + record->offset.x, area.y + record->offset.y, area.width, area.height}; }

// Notes the control, and gives the value of the use asked for it, if any.
std::optional<std::string> note(ControlKind kind, Area area, std::string caption, std::string value,
                                std::vector<std::string> items = {}, bool picture = false) {
    const Area at = inWindow(area);
    record->drawing.push_back(
        {windowName(), kind, std::move(caption), at, std::move(value), std::move(items), record->view, picture});
    const std::optional<Use>& use = record->pending;
    if (!use || use->window != windowName() || use->kind != kind || use->x != at.x || use->y != at.y) return {};
    return std::exchange(record->pending, std::nullopt)->value;
}

// The window of a new process has no overlay until something shows one.
const StartsOver overlayStartsOver{[] { Overlay::current = nullptr; }, Reach::Process};

// Whether the control just drawn, or a caption of its own that takes `captionWidth` from its left, ends past the
// right edge of what shows it: its own bare window, or the visible width of its scroll view, beside the view's bar.
void noteWhetherCut(float captionWidth = 0) {
    const ImVec2 start = ImGui::GetItemRectMin(), end = ImGui::GetItemRectMax();
    const float right = std::max(end.x, start.x + captionWidth);
    // The edge of the window's inside, less its bar; a control as wide as its bare window passes it by the padding.
    const float edge =
        ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x + ImGui::GetStyle().WindowPadding.x;
    record->drawing.back().cut = right > edge + 1.5f;
}

bool textLine(ImVec2 size, const char* text) {
    ImGui::SetCursorPosY(ImGui::GetCursorPosY() + (size.y - ImGui::GetFontSize()) / 2);
    ImGui::TextUnformatted(text);
    return false;
}

// A control is known by its place, so its caption may change or be empty. Outside a window it gets a bare one, which
// `flags` may make see-through. A bare window that shows up takes no focus: a field being typed into would lose it
// whenever what was typed brings up another control, such as the rows that a count asks for.
bool placed(Area area, const std::function<bool(ImVec2 size)>& control, ImGuiWindowFlags flags = 0) {
    const std::string id = fmt::format("{} {}", area.x, area.y);
    if (isInWindow) {
        ImGui::SetCursorPos(cornerOf(area));
    } else {
        ImGui::SetNextWindowPos(placeOf(area));
        ImGui::SetNextWindowSize(sizeOf(area));
        ImGui::Begin(id.c_str(), nullptr,
                     plainWindow | ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoMove |
                         ImGuiWindowFlags_NoFocusOnAppearing | flags);
    }
    ImGui::PushID(id.c_str());
    const bool used = control(sizeOf(area));
    ImGui::PopID();
    if (!isInWindow) ImGui::End();
    return used;
}

}  // namespace

void show(const Tracked* owner, std::function<void()> controls) {
    Overlay::current = &theGui();
    theGui().controlsDue.subscribe(owner, std::move(controls));
}

void runWithoutWindow() {
    if (Overlay::current == &theGui()) theGui().runWithoutWindow();
}

// The title is only a line of text, since controls may stand beside it. Its first line with words names the window.
void window(const char* title, Area& area, const std::function<void()>& controls) {
    const bool isDragged = ImGui::IsMouseDown(ImGuiMouseButton_Left);
    ImGui::SetNextWindowPos(placeOf(area), isDragged ? ImGuiCond_Appearing : ImGuiCond_Always);
    ImGui::SetNextWindowSize(sizeOf(area));
    ImGui::Begin(title, nullptr, plainWindow | ImGuiWindowFlags_NoTitleBar);
    // It stands over the bare windows of the controls behind it, also over those that first show in the same frame
    // after it, such as the editor's page under the messages of the level that it opens with.
    ImGui::BringWindowToDisplayFront(ImGui::GetCurrentWindow());
    area.x = (ImGui::GetWindowPos().x - picture().min.x) / stretch().x;
    area.y = (ImGui::GetWindowPos().y - picture().min.y) / stretch().y;
    isInWindow = true;
    // The first line with words names it: "\n Save To Local" is "Save To Local".
    std::string_view name = title;
    name.remove_prefix(std::min(name.find_first_not_of(" \n"), name.size()));
    record->window = trim(name.substr(0, name.find('\n')));
    record->inNamedWindow = true;
    placed({5, 0, area.width, 2 * fontHeight}, [&](ImVec2 size) { return textLine(size, title); });
    controls();
    record->inNamedWindow = false;
    isInWindow = false;
    ImGui::End();
}

bool button(Area area, const std::string& caption) {
    const bool asked = note(ControlKind::Button, area, caption, "").has_value();
    return placed(area,
                  [&](ImVec2 size) {
                      const bool pressed = ImGui::Button((caption + "###button").c_str(), size);
                      // The caption is clipped to the button's frame.
                      const float padding = 2 * ImGui::GetStyle().FramePadding.x;
                      noteWhetherCut(ImGui::CalcTextSize(caption.c_str()).x + padding);
                      return pressed;
                  }) ||
           asked;
}

namespace {

// A person's click turns it over; asked for a state, it changes only if it is not in that state already.
bool tick(const std::optional<std::string>& asked, bool& isOn) {
    if (!asked) return false;
    const bool wanted = asked->empty() ? !isOn : *asked == "on";
    return std::exchange(isOn, wanted) != wanted;
}

std::string_view stateOf(bool isOn) { return isOn ? "on" : "off"; }

}  // namespace

bool toggle(Area area, const char* caption, bool& isOn) {
    const std::optional<std::string> asked = note(ControlKind::Toggle, area, caption, std::string(stateOf(isOn)));
    const bool used = placed(area, [&](ImVec2) {
        const bool used = ImGui::Checkbox(caption, &isOn);
        noteWhetherCut();
        return used;
    });
    return tick(asked, isOn) || used;
}

bool toggle(Area area, std::string_view sprite, const char* caption, bool& isOn) {
    if (sprite.empty() || !atlas::has(sprite)) return toggle(area, caption, isOn);
    const std::optional<std::string> asked = note(ControlKind::Toggle, area, caption, std::string(stateOf(isOn)));
    const bool used = placed(area, [&](ImVec2 size) {
        const bool used = ImGui::Checkbox("##picture", &isOn);
        const ImVec2 start = ImGui::GetItemRectMin(), end = ImGui::GetItemRectMax();
        const ImVec2 room{size.x - (end.x - start.x) - 1, size.y};
        if (const std::optional<Fitted> shown = fit(sprite, {end.x + 1, start.y}, room))
            addPicture(*ImGui::GetWindowDrawList(), *shown);
        return used;
    });
    return tick(asked, isOn) || used;
}

namespace {

bool inputField(Area area, std::string& text, std::size_t longest, ImGuiInputTextFlags flags) {
    const bool hidden = (flags & ImGuiInputTextFlags_Password) != 0;
    const std::optional<std::string> typed =
        note(ControlKind::Field, area, "", hidden ? std::string(text.size(), '*') : text);
    const bool edited = placed(area, [&](ImVec2 size) {
        // The limit holds back typing; a longer text that was loaded is shown whole and kept whole.
        std::string buffer = text;
        buffer.resize(std::max(longest, text.size()));
        ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(2, (size.y - ImGui::GetFontSize()) / 2));
        ImGui::SetNextItemWidth(size.x);
        const bool edited = ImGui::InputText("##field", buffer.data(), buffer.size() + 1, flags);
        noteWhetherCut();
        ImGui::PopStyleVar();
        if (edited) text = buffer.c_str();
        return edited;
    });
    if (!typed) return edited;
    text = typed->substr(0, longest);
    return true;
}

}  // namespace

bool textField(Area area, std::string& text, std::size_t longest) { return inputField(area, text, longest, 0); }

bool passwordField(Area area, std::string& text, std::size_t longest) {
    return inputField(area, text, longest, ImGuiInputTextFlags_Password);
}

void useCanvas(Vec2 size) { canvas = size; }

std::optional<Vec2> board(Area area, const std::vector<Box>& boxes) {
    ImDrawList& drawing = *ImGui::GetBackgroundDrawList();
    for (const Box& box : boxes) {
        const ImVec2 corner = placeOf(box.area);
        const ImVec2 size = sizeOf(box.area);
        const ImVec2 end{corner.x + size.x, corner.y + size.y};
        const auto abgr = [](std::uint32_t rgba) {
            return IM_COL32(rgba >> 24, (rgba >> 16) & 0xff, (rgba >> 8) & 0xff, rgba & 0xff);
        };
        drawing.AddRectFilled(corner, end, abgr(box.colour));
        if (box.part != std::array<float, 4>{0, 0, 1, 1}) {
            if (const SpriteFrame* frame = box.sprite.empty() ? nullptr : atlas::find(box.sprite)) {
                const Vec2 from = frame->texels.min + frame->texels.size() * Vec2(box.part[0], box.part[1]);
                const Vec2 to = frame->texels.min + frame->texels.size() * Vec2(box.part[2], box.part[3]);
                addPicture(drawing, {atlasPageKey(frame->page), corner, end, {from.x, from.y}, {to.x, to.y}},
                           box.mirrored);
            }
        } else if (const std::optional<Fitted> shown = fit(box.sprite, corner, size)) {
            addPicture(drawing, *shown, box.mirrored);
        }
        if (box.text.empty()) continue;
        const ImVec2 textSize = ImGui::CalcTextSize(box.text.c_str());
        drawing.AddText({corner.x + (size.x - textSize.x) / 2, corner.y + (size.y - textSize.y) / 2},
                        abgr(box.textColour), box.text.c_str());
    }
    const ImGuiIO& io = ImGui::GetIO();
    const bool pressed = ImGui::IsMouseClicked(ImGuiMouseButton_Left) || ImGui::IsMouseClicked(ImGuiMouseButton_Right);
    if (!pressed || io.WantCaptureMouse) return std::nullopt;
    const Vec2 at = (Vec2(io.MousePos.x, io.MousePos.y) - picture().min) / stretch() - Vec2(area.x, area.y);
    if (at.x < 0 || at.y < 0 || at.x >= area.width || at.y >= area.height) return std::nullopt;
    return at;
}

void scrollView(Area area, Vec2 page, Vec2& scroll, const std::function<void()>& controls) {
    record->views.push_back({windowName(), inWindow(area), record->view});
    const int view = int(record->views.size()) - 1;
    placed(area, [&](ImVec2 size) {
        const bool wasInWindow = std::exchange(isInWindow, true);
        const Vec2 offset = std::exchange(record->offset, Vec2(inWindow(area).x, inWindow(area).y));
        const int outer = std::exchange(record->view, view);
        // A page wider than the view scrolls sideways too, by a bar of its own, which the view keeps within what
        // holds it: a bar beyond that edge would show but take no click.
        const ImVec2 room = ImGui::GetContentRegionAvail();
        ImGui::BeginChild("##page", {std::min(size.x, room.x), std::min(size.y, room.y)}, true,
                          page.x > area.width ? ImGuiWindowFlags_HorizontalScrollbar : 0);
        ImGui::Dummy(sizeOf({0, 0, page.x, page.y}));
        controls();
        scroll = Vec2(ImGui::GetScrollX(), ImGui::GetScrollY()) / stretch();
        ImGui::EndChild();
        record->view = outer;
        record->offset = offset;
        isInWindow = wasInWindow;
        return false;
    });
}

bool list(Area area, const std::vector<std::string>& items, int& chosen, const std::vector<std::string>& sprites) {
    const bool shows = chosen >= 0 && std::size_t(chosen) < items.size();
    const std::optional<std::string> asked =
        note(ControlKind::List, area, "", shows ? items[std::size_t(chosen)] : "", items);
    const bool changed = placed(area, [&](ImVec2 size) {
        bool changed = false;
        if (ImGui::BeginChildFrame(ImGui::GetID("##list"), size)) {
            // The pictures stand in a column of their own, before the lines.
            const float line = ImGui::GetTextLineHeightWithSpacing();
            const float column = sprites.empty() ? 0 : line + 2;
            if (column > 0) ImGui::Indent(column);
            for (int index = 0; index < int(items.size()); ++index) {
                ImGui::PushID(index);
                const std::string& item = items[std::size_t(index)];
                const std::string& sprite = std::size_t(index) < sprites.size() ? sprites[std::size_t(index)] : "";
                const ImVec2 at = ImGui::GetCursorScreenPos();
                // An item longer than the list goes on over more lines, so that it reads whole.
                const float width = ImGui::GetContentRegionAvail().x;
                const float height = ImGui::CalcTextSize(item.c_str(), nullptr, false, width).y;
                if (ImGui::Selectable("##item", index == chosen, 0, {0, height + line - ImGui::GetFontSize()})) {
                    chosen = index;
                    changed = true;
                }
                ImGui::GetWindowDrawList()->AddText(ImGui::GetFont(), ImGui::GetFontSize(), at,
                                                    ImGui::GetColorU32(ImGuiCol_Text), item.c_str(), nullptr, width);
                if (const std::optional<Fitted> shown = fit(sprite, {at.x - column, at.y}, {line, line}))
                    addPicture(*ImGui::GetWindowDrawList(), *shown);
                ImGui::PopID();
            }
            if (column > 0) ImGui::Unindent(column);
        }
        ImGui::EndChildFrame();
        return changed;
    });
    if (!asked) return changed;
    const auto item = std::ranges::find(items, *asked);
    if (item == items.end()) return changed;
    chosen = int(item - items.begin());
    return true;
}

void picture(Area area, std::string_view sprite) {
    note(ControlKind::Label, area, std::string(sprite), "", {}, true);
    placed(
        area,
        [&](ImVec2 size) {
            const ImVec2 corner = ImGui::GetCursorScreenPos();
            if (const std::optional<Fitted> shown = fit(sprite, corner, size))
                addPicture(*ImGui::GetWindowDrawList(), *shown);
            return false;
        },
        seeThrough);
}

void label(Area area, const char* text) {
    note(ControlKind::Label, area, text, text);
    placed(
        area,
        [&](ImVec2 size) {
            textLine(size, text);
            noteWhetherCut();
            return false;
        },
        seeThrough);
}

void panel(std::string_view name) { record->panel = name; }

}  // namespace engine::gui
