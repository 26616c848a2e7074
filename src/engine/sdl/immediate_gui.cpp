#include "engine/sdl/immediate_gui.h"

#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <map>

#include "engine/core/event.h"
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
    SDL_RenderGeometry(renderer.get(), texture, vertices.data(), int(vertices.size()), nullptr, 0);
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

class Gui : public Overlay {
public:
    Event<> controlsDue;

    bool takes(const SDL_Event& event) override {
        if (!ImGui::GetCurrentContext()) return false;
        ImGui_ImplSDL2_ProcessEvent(&event);
        const ImGuiIO& io = ImGui::GetIO();
        if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEWHEEL) return io.WantCaptureMouse;
        return (event.type == SDL_KEYDOWN || event.type == SDL_TEXTINPUT) && io.WantCaptureKeyboard;
    }

    void draw(SDL_Window* window, Renderer& renderer) override {
        if (!ImGui::GetCurrentContext()) start(window, renderer.get());
        ImGui_ImplSDL2_NewFrame();
        ImGuiIO& io = ImGui::GetIO();
        io.FontGlobalScale = std::min(stretch().x, stretch().y) * fontHeight / io.Fonts->Fonts[0]->FontSize;
        ImGui::NewFrame();
        canvas = referenceSize;
        controlsDue.raise();
        ImGui::Render();
        drawLists(renderer, *ImGui::GetDrawData());
    }

private:
    static void start(SDL_Window* window, SDL_Renderer* renderer) {
        ImGui::CreateContext();
        ImGui::GetIO().IniFilename = nullptr;
        ImGui::GetStyle().WindowPadding = ImGui::GetStyle().WindowMinSize = {1, 1};
        ImGui_ImplSDL2_InitForSDLRenderer(window);
        loadFont(renderer, *ImGui::GetIO().Fonts);
    }
};

bool isInWindow = false;

// The window of a new process has no overlay until something shows one.
const StartsOver overlayStartsOver{[] { Overlay::current = nullptr; }, Reach::Process};

// A control is known by its place, so its caption may change or be empty. Outside a window it gets a bare one.
bool placed(Area area, const std::function<bool(ImVec2 size)>& control) {
    const std::string id = fmt::format("{} {}", area.x, area.y);
    if (isInWindow) {
        ImGui::SetCursorPos(cornerOf(area));
    } else {
        ImGui::SetNextWindowPos(placeOf(area));
        ImGui::SetNextWindowSize(sizeOf(area));
        ImGui::Begin(id.c_str(), nullptr, plainWindow | ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoMove);
    }
    ImGui::PushID(id.c_str());
    const bool used = control(sizeOf(area));
    ImGui::PopID();
    if (!isInWindow) ImGui::End();
    return used;
}

}  // namespace

void show(const Tracked* owner, std::function<void()> controls) {
    static Gui gui;
    Overlay::current = &gui;
    gui.controlsDue.subscribe(owner, std::move(controls));
}

// The title is only a line of text, since controls may stand beside it.
void window(const char* title, Area& area, const std::function<void()>& controls) {
    const bool isDragged = ImGui::IsMouseDown(ImGuiMouseButton_Left);
    ImGui::SetNextWindowPos(placeOf(area), isDragged ? ImGuiCond_Appearing : ImGuiCond_Always);
    ImGui::SetNextWindowSize(sizeOf(area));
    ImGui::Begin(title, nullptr, plainWindow | ImGuiWindowFlags_NoTitleBar);
    area.x = (ImGui::GetWindowPos().x - picture().min.x) / stretch().x;
    area.y = (ImGui::GetWindowPos().y - picture().min.y) / stretch().y;
    isInWindow = true;
    label({5, 0, area.width, 2 * fontHeight}, title);
    controls();
    isInWindow = false;
    ImGui::End();
}

bool button(Area area, const std::string& caption) {
    return placed(area, [&](ImVec2 size) { return ImGui::Button((caption + "###button").c_str(), size); });
}

bool toggle(Area area, const char* caption, bool& isOn) {
    return placed(area, [&](ImVec2) { return ImGui::Checkbox(caption, &isOn); });
}

bool toggle(Area area, std::string_view sprite, const char* caption, bool& isOn) {
    if (sprite.empty() || !atlas::has(sprite)) return toggle(area, caption, isOn);
    return placed(area, [&](ImVec2 size) {
        const bool used = ImGui::Checkbox("##picture", &isOn);
        const ImVec2 start = ImGui::GetItemRectMin(), end = ImGui::GetItemRectMax();
        const ImVec2 room{size.x - (end.x - start.x) - 1, size.y};
        if (const std::optional<Fitted> shown = fit(sprite, {end.x + 1, start.y}, room))
            addPicture(*ImGui::GetWindowDrawList(), *shown);
        return used;
    });
}

namespace {

bool inputField(Area area, std::string& text, std::size_t longest, ImGuiInputTextFlags flags) {
    return placed(area, [&](ImVec2 size) {
        // The limit holds back typing; a longer text that was loaded is shown whole and kept whole.
        std::string buffer = text;
        buffer.resize(std::max(longest, text.size()));
        ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(2, (size.y - ImGui::GetFontSize()) / 2));
        ImGui::SetNextItemWidth(size.x);
        const bool edited = ImGui::InputText("##field", buffer.data(), buffer.size() + 1, flags);
        ImGui::PopStyleVar();
        if (edited) text = buffer.c_str();
        return edited;
    });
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
    placed(area, [&](ImVec2 size) {
        const bool wasInWindow = std::exchange(isInWindow, true);
        ImGui::BeginChild("##page", size, true);
        ImGui::Dummy(sizeOf({0, 0, page.x, page.y}));
        controls();
        scroll = Vec2(ImGui::GetScrollX(), ImGui::GetScrollY()) / stretch();
        ImGui::EndChild();
        isInWindow = wasInWindow;
        return false;
    });
}

bool list(Area area, const std::vector<std::string>& items, int& chosen, const std::vector<std::string>& sprites) {
    return placed(area, [&](ImVec2 size) {
        bool changed = false;
        if (ImGui::BeginListBox("##list", size)) {
            // The pictures stand in a column of their own, before the lines.
            const float line = ImGui::GetTextLineHeightWithSpacing();
            const float column = sprites.empty() ? 0 : line + 2;
            if (column > 0) ImGui::Indent(column);
            for (int index = 0; index < int(items.size()); ++index) {
                ImGui::PushID(index);
                const std::string& sprite = std::size_t(index) < sprites.size() ? sprites[std::size_t(index)] : "";
                const ImVec2 at = ImGui::GetCursorScreenPos();
                if (ImGui::Selectable(items[std::size_t(index)].c_str(), index == chosen, 0, {0, line})) {
                    chosen = index;
                    changed = true;
                }
                if (const std::optional<Fitted> shown = fit(sprite, {at.x - column, at.y}, {line, line}))
                    addPicture(*ImGui::GetWindowDrawList(), *shown);
                ImGui::PopID();
            }
            if (column > 0) ImGui::Unindent(column);
            ImGui::EndListBox();
        }
        return changed;
    });
}

void picture(Area area, std::string_view sprite) {
    placed(area, [&](ImVec2 size) {
        const ImVec2 corner = ImGui::GetCursorScreenPos();
        if (const std::optional<Fitted> shown = fit(sprite, corner, size))
            addPicture(*ImGui::GetWindowDrawList(), *shown);
        return false;
    });
}

void label(Area area, const char* text) {
    placed(area, [&](ImVec2 size) {
        ImGui::SetCursorPosY(ImGui::GetCursorPosY() + (size.y - ImGui::GetFontSize()) / 2);
        ImGui::TextUnformatted(text);
        return false;
    });
}

}  // namespace engine::gui
