/*
 * Gathers draw callbacks during a frame, runs them in one Dear ImGui pass and draws the resulting
 * triangles through the engine's Renderer. Callers queue a callback with RequestPass or Request;
 * DrawOverlay takes the queue, gives ImGui the screen size, time and pointer, runs the callbacks
 * and leaves the draw data to RenderDrawData. The ImGui context and font texture are made on the
 * first pass that needs them and kept until OnDestroy.
 */
#include "engine/ui/ImGuiOverlay.h"

#include <algorithm>
#include <cmath>

#include <imgui.h>

#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/ui/FontLibrary.h"

namespace engine::ui {

namespace {
// Restores the previous ImGui context when a pass ends: several worlds may hold overlays.
struct ContextScope {
    ImGuiContext* previous;
    explicit ContextScope(ImGuiContext* context) : previous(ImGui::GetCurrentContext()) { ImGui::SetCurrentContext(context); }
    ~ContextScope() { ImGui::SetCurrentContext(previous); }
};

Color Unpack(ImU32 c) {
    // Bytes 0..255 become floats 0..1: a channel of 128 gives about 0.502.
    return {((c >> IM_COL32_R_SHIFT) & 0xff) / 255.f, ((c >> IM_COL32_G_SHIFT) & 0xff) / 255.f,
            ((c >> IM_COL32_B_SHIFT) & 0xff) / 255.f, ((c >> IM_COL32_A_SHIFT) & 0xff) / 255.f};
}
}  // namespace

ImGuiOverlay* ImGuiOverlay::current() {
    World* world = World::CurrentOrNull();
    return world ? world->FindObjectOfType<ImGuiOverlay>() : nullptr;
}

bool ImGuiOverlay::RequestPass(Builder build) {
    ImGuiOverlay* overlay = current();
    if (!overlay) return false;
    overlay->Request(std::move(build));
    return true;
}

void ImGuiOverlay::EnsureContext(Renderer& renderer) {
    if (!context_) {
        ImGuiContext* previous = ImGui::GetCurrentContext();
        context_ = ImGui::CreateContext();
        ImGui::SetCurrentContext(context_);
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;  // no imgui.ini beside the game
        io.LogFilename = nullptr;
        // The size is chosen once, when the context is made: a height of 1080 gives 27 pixels,
        // while 600 would give 15 and is raised to 16. A later resize keeps the old size.
        float size = std::max(16.f, renderer.height() / 40.f);
        if (!io.Fonts->AddFontFromFileTTF(FontLibrary::defaultFontPath().c_str(), size)) io.Fonts->AddFontDefault();
        ImGui::StyleColorsLight();
        ImGui::GetStyle().WindowRounding = 10;
        ImGui::GetStyle().FrameRounding = 6;
        ImGui::SetCurrentContext(previous);
    }
    // The texture belongs to the renderer that made it, so drawing with another renderer uploads
    // the atlas again. ImGui keeps only the raw pointer as its texture id; fontTexture_ must
    // outlive the draw data that carries it.
    if (fontRenderer_ != &renderer || !fontTexture_) {
        ContextScope scope(context_);
        unsigned char* pixels = nullptr;
        int width = 0, height = 0;
        ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
        fontTexture_ = renderer.CreateTexture(width, height, pixels);
        ImGui::GetIO().Fonts->SetTexID(reinterpret_cast<ImTextureID>(fontTexture_.get()));
        fontRenderer_ = &renderer;
    }
}

void ImGuiOverlay::DrawOverlay(Renderer& renderer) {
    if (!renderer.drawing()) return;  // a frame drawn only for its textures: the windows wait for the real one
    // The queue is emptied before the callbacks run, so one that calls Request queues for the next
    // pass instead of growing the vector being looped over. A disabled overlay drops its requests
    // too.
    auto requests = std::move(requests_);
    requests_.clear();
    if (requests.empty() || !isActiveAndEnabled()) {
        wantsPointer_ = false;
        return;
    }
    EnsureContext(renderer);
    ContextScope scope(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(renderer.width()), static_cast<float>(renderer.height()));
    // ImGui expects a time step above zero, which a frame with no elapsed time would break.
    io.DeltaTime = std::max(1e-4f, Time::unscaledDeltaTime());
    Vec2 pointer = Input::mousePosition();
    // Input measures y up from the bottom and ImGui down from the top: at height 720, a pointer at
    // y 700 becomes 20.
    io.MousePos = ImVec2(pointer.x, static_cast<float>(renderer.height()) - pointer.y);
    io.MouseDown[0] = Input::GetMouseButton(0) || Input::GetMouseButtonDown(0);
    ImGui::NewFrame();
    for (auto& build : requests) build();
    ImGui::Render();
    wantsPointer_ = io.WantCaptureMouse;
    // Without rasterizing, the callbacks have still run and wantsPointer_ is still up to date;
    // just the triangles are left out.
    if (renderer.rasterizes()) RenderDrawData(renderer);
}

void ImGuiOverlay::RenderDrawData(Renderer& renderer) {
    ImDrawData* data = ImGui::GetDrawData();
    if (!data) return;
    for (int l = 0; l < data->CmdListsCount; ++l) {
        const ImDrawList* list = data->CmdLists[l];
        vertices_.clear();
        for (const ImDrawVert& v : list->VtxBuffer) {
            vertices_.push_back({{v.pos.x - data->DisplayPos.x, v.pos.y - data->DisplayPos.y}, Unpack(v.col), {v.uv.x, v.uv.y}});
        }
        for (const ImDrawCmd& command : list->CmdBuffer) {
            if (command.UserCallback || command.ElemCount == 0) continue;
            ImVec4 clip = command.ClipRect;
            RectInt rect{static_cast<int>(clip.x - data->DisplayPos.x), static_cast<int>(clip.y - data->DisplayPos.y),
                         static_cast<int>(std::ceil(clip.z - clip.x)), static_cast<int>(std::ceil(clip.w - clip.y))};
            if (rect.width <= 0 || rect.height <= 0) continue;
            renderer.SetClipRect(&rect);
            indices_.clear();
            // Indices count from the command's own VtxOffset, while vertices_ holds the whole
            // list: index 5 with offset 100 becomes 105.
            for (unsigned i = 0; i < command.ElemCount; ++i)
                indices_.push_back(static_cast<int>(list->IdxBuffer[command.IdxOffset + i] + command.VtxOffset));
            renderer.DrawTriangles(static_cast<const Texture*>(command.TextureId), vertices_, indices_);
        }
    }
    // Lifts the last command's clip, which would otherwise also cut whatever is drawn next.
    renderer.SetClipRect(nullptr);
}

ImGuiOverlay::~ImGuiOverlay() { OnDestroy(); }

void ImGuiOverlay::OnDestroy() {
    // Runs from the destructor as well, so the pointer is nulled to make a second call do nothing.
    if (context_) ImGui::DestroyContext(context_);
    context_ = nullptr;
    fontTexture_.reset();
}

}  // namespace engine::ui
