#include "TapTargets.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "economy/Global.h"
#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "progress/GameDataManager.h"
#include "station/BuildingCom.h"
#include "station/FacilityCom.h"
#include "station/GuideManager.h"
#include "ui/Button.h"
#include "ui/DrawList.h"
#include "ui/Graphic.h"
#include "ui/PopupQueue.h"
#include "ui/UserInterface.h"
#include "ui/View.h"

namespace desktop {

namespace {

using PassengerOrvellan::BaseCom;

std::string pathOf(const engine::SceneObject& o) {
    std::string path = o.name();
    for (const engine::SceneObject* p = o.parent(); p; p = p->parent()) path.insert(0, p->name() + "/");
    return path;
}

bool within(const engine::SceneObject* o, const engine::SceneObject& holder) {
    for (; o; o = o->parent())
        if (o == &holder) return true;
    return false;
}

// The first component-bearing object a tap at the screen point (engine points, y up) reaches, as the station's
// tap handlers look for it; null when the tap lands on the interface or on nothing of the station.
const engine::SceneObject* tappedAt(glm::vec2 point) {
    if (ui::isOverInterface(point)) return nullptr;
    for (const engine::RaycastHit& hit : BaseCom::TapHits(point)) {
        const engine::SceneObject& object = BaseCom::HitObject(hit);
        if (object.getComponent<BaseCom>()) return &object;
    }
    return nullptr;
}

// A point of the screen whose tap reaches the object: the centre of its box as
// the camera sees it, else the first point of a grid over the box that does.
bool tapPoint(const engine::SceneObject& object, glm::vec2& out) {
    const engine::Camera* camera = engine::Camera::main();
    const auto* box = object.getComponent<engine::BoxCollider>();
    if (!camera || !box || !object.activeInHierarchy()) return false;
    const engine::Bounds b = box->worldBounds();
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner((i & 1) ? b.max().x : b.min().x, (i & 2) ? b.max().y : b.min().y,
                               (i & 4) ? b.max().z : b.min().z);
        const glm::vec3 s = camera->worldToScreenPoint(corner);
        if (s.z <= 0) return false;  // behind the camera
        lo = glm::min(lo, glm::vec2(s));
        hi = glm::max(hi, glm::vec2(s));
    }
    const float w = static_cast<float>(camera->pixelWidth()), h = static_cast<float>(camera->pixelHeight());
    constexpr int kGrid = 7;
    for (int k = 0; k < kGrid * kGrid; ++k) {
        // The centre first, then outward rings of the grid.
        const int gx = (kGrid / 2 + (k % kGrid)) % kGrid, gy = (kGrid / 2 + (k / kGrid)) % kGrid;
        const glm::vec2 p(lo.x + (hi.x - lo.x) * (gx + 0.5f) / kGrid, lo.y + (hi.y - lo.y) * (gy + 0.5f) / kGrid);
        if (p.x < 1 || p.y < 1 || p.x > w - 1 || p.y > h - 1) continue;
        if (tappedAt(p) == &object) {
            out = p;
            return true;
        }
    }
    return false;
}

// Where the centre of the object's box lies on the screen's plane, on the
// screen or not; false when it lies behind the camera.
bool awayPoint(const engine::SceneObject& object, glm::vec2& out) {
    const engine::Camera* camera = engine::Camera::main();
    const auto* box = object.getComponent<engine::BoxCollider>();
    if (!camera || !box || !object.activeInHierarchy()) return false;
    const glm::vec3 s = camera->worldToScreenPoint(box->worldBounds().center);
    if (s.z <= 0) return false;
    out = glm::vec2(s);
    return true;
}

}  // namespace

void TapTargets::frame(float realSeconds, float pointsPerPixelX, float pointsPerPixelY) {
    ++frames_;
    sinceWritten_ += realSeconds;
    if (sinceWritten_ < 0.5f || failed_) return;
    sinceWritten_ = 0.0f;
    write(pointsPerPixelX, pointsPerPixelY);
}

bool TapTargets::write(float pointsPerPixelX, float pointsPerPixelY) {
    auto& interface = ui::UserInterface::get();
    interface.layout();
    const float pixelHeight = interface.screenSize().y;
    std::ostringstream out;
    out << "frame\t" << frames_ << "\n";
    out << "money\t" << PassengerOrvellan::GameDataManager::instance().GetMoney().ToString() << "\n";
    const std::string& popup = ui::PopupQueue::canvas("MasterCanvas").current();
    out << "popup\t" << (popup.empty() ? "-" : popup) << "\n";
    // A camera flight (to a facility just bought) holds the station's taps until it ends.
    const auto* guide = PassengerOrvellan::GuideManager::instance();
    const bool flying =
        guide && (guide->cameraState != PassengerOrvellan::CameraState::Stop || guide->CameraTravelling());
    out << "camera\t" << (flying ? "flying" : "still") << "\n";
    for (const ui::View* v : interface.views().all())
        if (v->isVisible()) out << "view\t" << v->category << "/" << v->name() << "\n";

    const auto point = [&](glm::vec2 pixels) {
        char text[64];
        std::snprintf(text, sizeof text, "%.0f\t%.0f", static_cast<double>(pixels.x * pointsPerPixelX),
                      static_cast<double>(pixels.y * pointsPerPixelY));
        return std::string(text);
    };
    ui::DrawList list;
    interface.collect(list);
    for (const ui::DrawItem& item : list.items) {
        if (item.kind != ui::DrawKind::Button) continue;
        const auto* button = dynamic_cast<const ui::Button*>(item.graphic);
        if (!button) continue;
        // The middle of what shows of it, if a tap there reaches it (and not a widget above it).
        const ui::Rect shown = item.rect.intersect(item.clip);
        if (shown.width <= 1 || shown.height <= 1) continue;
        const glm::vec2 centre = shown.center();
        const ui::Graphic* hit = interface.hitTest(centre);
        if (!hit || !within(&hit->sceneObject(), button->sceneObject())) continue;
        out << "button\t" << pathOf(button->sceneObject()) << "\t" << point(centre) << "\t"
            << (button->interactable() ? "enabled" : "disabled") << "\n";
    }

    if (engine::Engine::exists()) {
        const auto station = [&](const char* kind, const BaseCom& com) {
            glm::vec2 p;
            if (tapPoint(com.sceneObject(), p)) {
                out << kind << "\t" << com.ConfigID << "\t" << point({p.x, pixelHeight - p.y}) << "\n";
            } else if (awayPoint(com.sceneObject(), p)) {
                // Not to be tapped from here: where it lies, for a script to pan the camera towards it.
                out << kind << "-away\t" << com.ConfigID << "\t" << point({p.x, pixelHeight - p.y}) << "\n";
            }
        };
        for (const engine::SceneObject* root : engine::Engine::current().scene().roots()) {
            for (const auto* f : root->getComponentsInChildren<PassengerOrvellan::FacilityCom>())
                if (f->_isBuilded) station("facility", *f);
            for (const auto* b : root->getComponentsInChildren<PassengerOrvellan::BuildingCom>())
                if (b->IsOpen()) station("building", *b);
        }
    }

    const std::string aside = file_ + ".writing";
    {
        std::ofstream file(aside, std::ios::trunc);
        file << out.str();
        if (!file) {
            engine::Log::error("desktop: the tap targets cannot be written to " + aside);
            failed_ = true;
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(aside, file_, ec);
    if (ec) {
        engine::Log::error("desktop: the tap targets cannot be written to " + file_ + ": " + ec.message());
        failed_ = true;
        return false;
    }
    return true;
}

}  // namespace desktop
