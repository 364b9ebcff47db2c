/*
 * Builds the developer window and the logic graph from figures measured elsewhere and from the
 * running engine and traffic. drawDevOverlay copies the caller's DevFigures into text rows, reads
 * clock, scene and traffic counts live, and writes one thing back: the time scale from its slider.
 * drawLogicGraph works apart from that window: it projects the nodes through the camera and adds
 * lines and dots to the list it is given. Both look for an AgentManager before using it.
 */
#include "DevOverlay.h"

#include <imgui.h>

#include <cmath>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "simulation/AgentManager.h"
#include "simulation/VirtualNode.h"

namespace desktop {

using PassengerOrvellan::AgentManager;

void drawDevOverlay(const DevFigures& f) {
    ImGui::SetNextWindowPos(ImVec2(12, 90), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.85f);
    // Begin returns false while the window is collapsed, and ImGui wants End called even then.
    if (!ImGui::Begin("Developer (F1)", nullptr,
                      ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoFocusOnAppearing)) {
        ImGui::End();
        return;
    }
    ImGui::Text("frame %.2f ms (game %.2f, drawing %.2f)", f.frameMs, f.gameMs, f.drawMs);
    ImGui::Text("game time %.1f s, frame %ld", engine::Time::time(), engine::Time::frameCount());
    float scale = engine::Time::timeScale();
    // The slider edits a local copy, so the engine's time scale is set only in a frame where the
    // value changed.
    if (ImGui::SliderFloat("time scale", &scale, 0.0f, 8.0f, "%.2f")) engine::Time::setTimeScale(scale);
    auto& scene = engine::Engine::current().scene();
    ImGui::Text("scene: %zu objects, %zu components", scene.objectCount(), scene.componentCount());
    if (AgentManager::instanceExists()) {
        const AgentManager& agents = *AgentManager::instance();
        ImGui::Text("traffic: %zu passengers, %zu vehicles, %zu nodes", agents.passagerEntities.size(),
                    agents.transportEntities.size(), agents.nodeEntities.size());
    } else {
        ImGui::TextUnformatted("traffic: no agent manager in this scene");
    }
    ImGui::Text("picture %d x %d px: %d shapes (%d worked out again), %d triangles, %d glyphs", f.pixelWidth,
                f.pixelHeight, f.shapes, f.worked, f.triangles, f.glyphs);
    const DrawPhases& p = f.phases;
    // The redrawn share counts only for our own fill: 0.25 reads as 25%. SDL's fill shows 100%.
    ImGui::Text(
        "drawn: triangles %.2f, fill %.2f (%s, %.0f%% drawn again), upload %.2f, interface %.2f (%s), "
        "present %.2f ms",
        p.tessellate, p.fill, p.ownFill ? "ours" : "SDL", p.ownFill ? f.redrawn * 100.0f : 100.0f, p.upload,
        p.interface, p.ownInterface ? "ours" : "SDL", p.present);
    ImGui::End();
}

void drawLogicGraph(ImDrawList& list, const engine::Camera& camera, float width, float height) {
    if (!AgentManager::instanceExists()) return;
    // Viewport y runs upwards and ImGui's downwards, hence the flip: at 1280 by 720, (0.5, 0.75)
    // lands on (640, 180).
    auto toScreen = [&](const glm::vec3& world, ImVec2& out) {
        const glm::vec3 v = camera.worldToViewportPoint(world);
        if (v.z <= 0) return false;  // behind the camera
        out = ImVec2(v.x * width, (1.0f - v.y) * height);
        return true;
    };
    const ImU32 link = IM_COL32(40, 90, 200, 170);
    const ImU32 node = IM_COL32(30, 60, 160, 220);
    const ImU32 terminal = IM_COL32(240, 130, 20, 240);
    const ImU32 hidden = IM_COL32(120, 120, 120, 120);
    for (const auto& entity : AgentManager::instance()->nodeEntities) {
        const auto& n = *entity->node;
        ImVec2 a;
        if (!toScreen(n.position, a)) continue;
        for (const auto* next : n.linkedNodes) {
            ImVec2 b;
            // A link with either end behind the camera is left out whole, not clipped.
            if (!next || !toScreen(next->position, b)) continue;
            list.AddLine(a, b, link, 1.5f);
            // An arrowhead a little short of the node it leads to.
            const ImVec2 d(b.x - a.x, b.y - a.y);
            const float len = std::sqrt(d.x * d.x + d.y * d.y);
            // The head needs 12 pixels, 5 of gap and 7 of length. Leaving here also keeps a zero
            // length out of the division below.
            if (len < 12) continue;
            const ImVec2 u(d.x / len, d.y / len);
            const ImVec2 tip(b.x - u.x * 5, b.y - u.y * 5);
            list.AddTriangleFilled(tip, ImVec2(tip.x - u.x * 7 - u.y * 3.5f, tip.y - u.y * 7 + u.x * 3.5f),
                                   ImVec2(tip.x - u.x * 7 + u.y * 3.5f, tip.y - u.y * 7 - u.x * 3.5f), link);
        }
        const bool live = n.activeInHierarchy && n.active;
        list.AddCircleFilled(a, n.IsTerminal() ? 5.0f : 3.0f, !live ? hidden : n.IsTerminal() ? terminal : node);
    }
}

}  // namespace desktop
