#include "engine/sdl/immediate_gui.h"

#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <map>
#include <set>

#include "engine/core/event.h"
#include "engine/core/log.h"
#include "engine/core/run_state.h"
#include "engine/render/atlas.h"
#include "engine/render/screen.h"
#include "engine/sdl/handle.h"
#include "engine/sdl/overlay.h"
#include "engine/sdl/renderer.h"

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

// ImGui names a texture by a pointer: the font's is its SDL texture, and an atlas page's a key of this table, whose
// pictures give their corners in the page's pixels, since only the renderer knows its size.
std::map<TextureId, TextureId>& atlasPages() {
    static std::map<TextureId, TextureId> pages;
    return pages;
}

ImTextureID keyOf(TextureId page) { return &atlasPages().try_emplace(page, page).first->second; }

const TextureId* atlasPageOf(ImTextureID key) {
    for (const auto& [page, stored] : atlasPages()) {
        if (&stored == key) return &stored;
    }
    return nullptr;
}

// The renderer refuses a whole call if any vertex that it is given lies outside its texture, and the pictures give
// their corners in their page's pixels, so each command is sent with only its own vertices.
void drawCommand(Renderer& renderer, const ImDrawList& list, const ImDrawCmd& command) {
    auto* texture = static_cast<SDL_Texture*>(command.TextureId);
    Vec2 texelsPerUnit{1, 1};
    if (const TextureId* page = atlasPageOf(command.TextureId)) {
        const Renderer::PageTexture pageTexture = renderer.pageTexture(*page);
        if (!pageTexture.texture) return;
        texture = pageTexture.texture;
        texelsPerUnit = pageTexture.size;
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
    static std::vector<SDL_Vertex> vertices;
    vertices.clear();
    for (unsigned int index = 0; index < command.ElemCount; ++index) {
        const ImDrawVert& vertex = list.VtxBuffer[list.IdxBuffer[int(command.IdxOffset + index)]];
        const auto channel = [&](int shift) { return std::uint8_t(vertex.col >> shift); };
        vertices.push_back({{vertex.pos.x, vertex.pos.y},
                            {channel(IM_COL32_R_SHIFT), channel(IM_COL32_G_SHIFT), channel(IM_COL32_B_SHIFT),
                             channel(IM_COL32_A_SHIFT)},
                            {vertex.uv.x / texelsPerUnit.x, vertex.uv.y / texelsPerUnit.y}});
    }
    const ImVec4& box = command.ClipRect;
    const SDL_Rect clip{int(box.x), int(box.y), int(box.z - box.x), int(box.w - box.y)};
    SDL_RenderSetClipRect(renderer.get(), &clip);
    if (SDL_RenderGeometry(renderer.get(), texture, vertices.data(), int(vertices.size()), nullptr, 0) != 0) {
        reportError("cannot draw the tools' triangles: {}", SDL_GetError());
    }
}

// Debian builds the library without its back end for SDL's renderer.
void drawLists(Renderer& renderer, const ImDrawData& data) {
    // Loading a page flushes the renderer and binds textures of its own, so it is done before anything is drawn.
    for (int index = 0; index < data.CmdListsCount; ++index) {
        for (const ImDrawCmd& command : data.CmdLists[index]->CmdBuffer) {
            if (const TextureId* page = atlasPageOf(command.TextureId)) renderer.pageTexture(*page);
        }
    }
    SDL_RenderSetScale(renderer.get(), data.FramebufferScale.x, data.FramebufferScale.y);
    for (int index = 0; index < data.CmdListsCount; ++index) {
        for (const ImDrawCmd& command : data.CmdLists[index]->CmdBuffer)
            drawCommand(renderer, *data.CmdLists[index], command);
    }
    SDL_RenderSetClipRect(renderer.get(), nullptr);
    SDL_RenderSetScale(renderer.get(), 1, 1);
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
    return Fitted{keyOf(frame->page),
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

// The renderer frees the texture when it goes.
void loadFont(SDL_Renderer* renderer, ImFontAtlas& fonts) {
    unsigned char* pixels = nullptr;
    int width = 0, height = 0, bytesPerPixel = 0;
    fonts.GetTexDataAsRGBA32(&pixels, &width, &height, &bytesPerPixel);
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
    SDL_UpdateTexture(texture, nullptr, pixels, width * bytesPerPixel);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    fonts.SetTexID(texture);
}

void beginPicture();

// The library reads the keys that are down, and the modifiers held, when a picture begins, so a key pressed and let
// go between two pictures would never be seen: a quick Ctrl+A would type nothing and select nothing. A key and the
// modifiers held with it therefore stay down until a picture has seen them.
class KeyLatch {
public:
    void feed(const SDL_KeyboardEvent& key) {
        ImGuiIO& io = ImGui::GetIO();
        const int code = key.keysym.scancode;
        if (code < 0 || code >= IM_ARRAYSIZE(io.KeysDown)) return;
        held_ = key.keysym.mod;
        if (key.type == SDL_KEYDOWN) {
            io.KeysDown[code] = true;
            unseen_.insert(code);
            heldWithUnseen_ |= key.keysym.mod;
        } else if (unseen_.contains(code)) {
            released_.insert(code);
        } else {
            io.KeysDown[code] = false;
        }
        setModifiers(held_ | heldWithUnseen_);
    }

    void pictureSeen() {
        ImGuiIO& io = ImGui::GetIO();
        for (const int code : released_) io.KeysDown[code] = false;
        released_.clear();
        unseen_.clear();
        heldWithUnseen_ = 0;
        setModifiers(held_);
    }

private:
    static void setModifiers(int mod) {
        ImGuiIO& io = ImGui::GetIO();
        io.KeyShift = (mod & KMOD_SHIFT) != 0;
        io.KeyCtrl = (mod & KMOD_CTRL) != 0;
        io.KeyAlt = (mod & KMOD_ALT) != 0;
        io.KeySuper = (mod & KMOD_GUI) != 0;
    }

    std::set<int> unseen_, released_;
    int held_ = 0, heldWithUnseen_ = 0;
};

class Gui : public Overlay {
public:
    Event<> controlsDue;

    bool takes(const SDL_Event& event) override {
        if (!hasBackend_) return false;
        if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP)
            keys_.feed(event.key);
        else
            ImGui_ImplSDL2_ProcessEvent(&event);
        if (event.type == SDL_MOUSEMOTION) pointer_ = ImVec2(float(event.motion.x), float(event.motion.y));
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_LEAVE) pointer_.reset();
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
        // to the window, so that nothing could be dragged, a scroll bar's handle included. The window's own events say.
        if (pointer_) ImGui::GetIO().MousePos = *pointer_;
        runControls();
        keys_.pictureSeen();
        ImGui::Render();
        drawLists(renderer, *ImGui::GetDrawData());
    }

    // Without a window there is no input and nothing to draw into: the display is the game's picture.
    void runWithoutWindow() {
        if (drawsInAWindow_ || !controlsDue.hasHandlers()) return;
        startContext();
        ImGuiIO& io = ImGui::GetIO();
        if (!hasBackend_) io.DisplaySize = {Screen::size().x, Screen::size().y};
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
    std::optional<ImVec2> pointer_;
};

Gui& theGui() {
    static Gui gui;
    return gui;
}

bool isInWindow = false;

// What this picture draws, for those who steer the GUI from outside, and the one use that they asked for.
struct Drawn {
    std::string window;
    ControlKind kind = ControlKind::Label;
    std::string caption;
    Area area;  // from the corner of its window, where a scroll view's page lies unscrolled
    std::string value;
    std::vector<std::string> items;
    int view = -1;         // the scroll view it stands in, by its place in `views`
    bool picture = false;  // a picture, which only heads a column
    bool cut = false;
};
struct View {
    std::string window;
    Area area;
    int view = -1;
};
struct Use {
    std::string window;
    ControlKind kind;
    float x, y;
    std::string value;
};
struct Record {
    std::vector<Drawn> drawing, shown;
    std::vector<View> views, shownViews;
    std::string panel, window;
    bool inNamedWindow = false;
    Vec2 offset{0, 0};  // of the scroll view being filled
    int view = -1;
    std::optional<Use> pending;
};
PerRun<Record> record(Reach::Process);

void beginPicture() {
    record->shown = std::exchange(record->drawing, {});
    record->shownViews = std::exchange(record->views, {});
    record->panel.clear();
}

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

std::string trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\n");
    return first == text.npos ? "" : std::string(text.substr(first, text.find_last_not_of(" \t\n") - first + 1));
}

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
    area.x = (ImGui::GetWindowPos().x - picture().min.x) / stretch().x;
    area.y = (ImGui::GetWindowPos().y - picture().min.y) / stretch().y;
    isInWindow = true;
    // The first line with words names it: "\n Save To Local" is "Save To Local".
    std::string_view name = title;
    name.remove_prefix(std::min(name.find_first_not_of(" \n"), name.size()));
    record->window = trimmed(name.substr(0, name.find('\n')));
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
                addPicture(drawing, {keyOf(frame->page), corner, end, {from.x, from.y}, {to.x, to.y}}, box.mirrored);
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

namespace {

// Names drawn on one line stand within this much of each other; a heading stands this near its column's left edge.
constexpr float lineSlack = 6, columnSlack = 10;

// A name without the spaces and colons that only set it apart on the screen: "Colors : " is "Colors".
std::string tidy(std::string_view text) {
    std::string name = trimmed(text);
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
            out.caption = out.fullCaption = trimmed(control.caption);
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
