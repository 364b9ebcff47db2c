#include "DevOverlay.h"

#include <imgui.h>

#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/Time.h"

namespace desktop {

void drawDevOverlay(const DevFigures& f) {
    ImGui::SetNextWindowPos(ImVec2(12, 80), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.85f);
    if (!ImGui::Begin("Developer (F1)", nullptr,
                      ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoFocusOnAppearing)) {
        ImGui::End();
        return;
    }
    ImGui::Text("frame %.2f ms (game %.2f, drawing %.2f)", f.frameMs, f.gameMs, f.drawMs);
    ImGui::Text("game time %.1f s, frame %ld", engine::Time::time(), engine::Time::frameCount());
    float scale = engine::Time::timeScale();
    if (ImGui::SliderFloat("time scale", &scale, 0.0f, 8.0f, "%.2f")) engine::Time::setTimeScale(scale);
    auto& scene = engine::Engine::current().scene();
    ImGui::Text("scene: %zu objects, %zu components", scene.objectCount(), scene.componentCount());
    ImGui::Text("picture %d x %d px, %d glyphs", f.pixelWidth, f.pixelHeight, f.glyphs);
    ImGui::End();
}

}  // namespace desktop
