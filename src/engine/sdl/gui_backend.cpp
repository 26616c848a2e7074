/*
 * Draws the GUI library's triangles through SDL's renderer and hands it keys, modifiers, pointer
 * and buttons. A texture name is either an SDL texture or the address of an entry in a page table;
 * drawing looks each name up there to tell the two apart. Input is held back between pictures: the
 * key latch delays releases until a picture has seen the press, and the pointer queue lets through
 * at most one button change a picture. Pointer state must therefore be written before the library
 * begins its picture, and the latch cleared after it.
 */
#include "engine/sdl/gui_backend.h"

#include <map>
#include <vector>

#include "engine/core/log.h"
#include "engine/sdl/renderer.h"

namespace engine::gui {
namespace {

// The address of a stored value serves as the key, which works because a std::map never moves its
// entries when others are added. Nothing is erased, so a key stays good until the program ends.
std::map<TextureId, TextureId>& atlasPages() {
    static std::map<TextureId, TextureId> pages;
    return pages;
}

// Compares addresses without reading through the key, so a key that is really an SDL texture
// simply matches nothing and gives null.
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
        // Dividing by the page's size turns pixels into the 0 to 1 range that SDL wants: in a page
        // 512 wide, 128 becomes 0.25. The font's corners are in that range already and are divided
        // by 1.
        texelsPerUnit = pageTexture.size;
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
    static std::vector<SDL_Vertex> vertices;
    vertices.clear();
    // Indices are resolved here, so a rectangle of two triangles becomes six vertices and SDL
    // needs no index list.
    for (unsigned int index = 0; index < command.ElemCount; ++index) {
        const ImDrawVert& vertex = list.VtxBuffer[list.IdxBuffer[int(command.IdxOffset + index)]];
        const auto channel = [&](int shift) { return std::uint8_t(vertex.col >> shift); };
        vertices.push_back({{vertex.pos.x, vertex.pos.y},
                            {channel(IM_COL32_R_SHIFT), channel(IM_COL32_G_SHIFT), channel(IM_COL32_B_SHIFT),
                             channel(IM_COL32_A_SHIFT)},
                            {vertex.uv.x / texelsPerUnit.x, vertex.uv.y / texelsPerUnit.y}});
    }
    const ImVec4& box = command.ClipRect;
    // The library gives two corners, SDL takes a corner and a size: 10, 20, 110, 70 becomes 10,
    // 20, 100, 50.
    const SDL_Rect clip{int(box.x), int(box.y), int(box.z - box.x), int(box.w - box.y)};
    SDL_RenderSetClipRect(renderer.get(), &clip);
    if (SDL_RenderGeometry(renderer.get(), texture, vertices.data(), int(vertices.size()), nullptr, 0) != 0) {
        reportError("cannot draw the tools' triangles: {}", SDL_GetError());
    }
}

}  // namespace

// A page asked for again keeps its first entry, and so its key.
ImTextureID atlasPageKey(TextureId page) { return &atlasPages().try_emplace(page, page).first->second; }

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
    // Clip and scale are the renderer's lasting state and would otherwise distort whatever is
    // drawn next.
    SDL_RenderSetClipRect(renderer.get(), nullptr);
    SDL_RenderSetScale(renderer.get(), 1, 1);
}

void loadFont(SDL_Renderer* renderer, ImFontAtlas& fonts) {
    unsigned char* pixels = nullptr;
    int width = 0, height = 0, bytesPerPixel = 0;
    fonts.GetTexDataAsRGBA32(&pixels, &width, &height, &bytesPerPixel);
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
    SDL_UpdateTexture(texture, nullptr, pixels, width * bytesPerPixel);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    // From here on the font's draw commands carry this pointer, which drawCommand casts back.
    fonts.SetTexID(texture);
}

void KeyLatch::feed(const SDL_KeyboardEvent& key) {
    ImGuiIO& io = ImGui::GetIO();
    const int code = key.keysym.scancode;
    if (code < 0 || code >= IM_ARRAYSIZE(io.KeysDown)) return;
    held_ = key.keysym.mod;
    if (key.type == SDL_KEYDOWN) {
        io.KeysDown[code] = true;
        unseen_.insert(code);
        // Gathers modifiers over all unseen presses: with Ctrl+A pressed and let go before a
        // picture, held_ is back to 0 while this still has Ctrl.
        heldWithUnseen_ |= key.keysym.mod;
    } else if (unseen_.contains(code)) {
        released_.insert(code);
    } else {
        io.KeysDown[code] = false;
    }
    setModifiers(held_ | heldWithUnseen_);
}

// Carries out the releases that feed put off; keys still held stay down.
void KeyLatch::pictureSeen() {
    ImGuiIO& io = ImGui::GetIO();
    for (const int code : released_) io.KeysDown[code] = false;
    released_.clear();
    unseen_.clear();
    heldWithUnseen_ = 0;
    setModifiers(held_);
}

void KeyLatch::setModifiers(int mod) {
    ImGuiIO& io = ImGui::GetIO();
    io.KeyShift = (mod & KMOD_SHIFT) != 0;
    io.KeyCtrl = (mod & KMOD_CTRL) != 0;
    io.KeyAlt = (mod & KMOD_ALT) != 0;
    io.KeySuper = (mod & KMOD_GUI) != 0;
}

void PointerQueue::feed(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEMOTION: waiting_.push_back({ImVec2(float(event.motion.x), float(event.motion.y))}); break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_LEAVE) waiting_.push_back({std::nullopt});
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const int button = event.button.button == SDL_BUTTON_LEFT     ? ImGuiMouseButton_Left
                               : event.button.button == SDL_BUTTON_RIGHT  ? ImGuiMouseButton_Right
                               : event.button.button == SDL_BUTTON_MIDDLE ? ImGuiMouseButton_Middle
                                                                          : -1;
            // Other buttons are dropped whole, their position included.
            if (button < 0) break;
            waiting_.push_back(
                {ImVec2(float(event.button.x), float(event.button.y)), button, event.type == SDL_MOUSEBUTTONDOWN});
            break;
        }
        default: break;
    }
}

// Moves collapse into the last one before a button change. Move to 10, press at 12, move to 40,
// release at 40: the first picture gets the press at 12, the second the release at 40.
void PointerQueue::pictureBegins() {
    while (!waiting_.empty()) {
        const Change change = waiting_.front();
        waiting_.pop_front();
        place_ = change.place;
        if (change.button < 0) continue;
        down_[std::size_t(change.button)] = change.isDown;
        break;
    }
    ImGuiIO& io = ImGui::GetIO();
    // Where the pointer has left the window, the back end's own reading stands.
    if (place_) io.MousePos = *place_;
    // down_ outlasts the picture, so a held button is reported again even when nothing was
    // waiting.
    for (std::size_t button = 0; button < down_.size(); ++button) io.MouseDown[button] = down_[button];
}

}  // namespace engine::gui
