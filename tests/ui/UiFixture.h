// A fresh engine with an interface and one canvas, and a quick way to put
// widgets on it. The canvas is designed for 720 x 1280 and scales by width
// (match 0) unless a test changes it.
#pragma once

#include <string>

#include "engine/EngineFixture.h"
#include "engine/SceneObject.h"
#include "ui/Canvas.h"
#include "ui/RectTransform.h"
#include "ui/UserInterface.h"

namespace uitest {

class UiTest : public enginetest::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ui = &ui::UserInterface::get();
        auto& root = engine::createObject("MasterCanvas");
        canvas = &root.addComponent<ui::Canvas>();
        canvas->referenceSize = {720.0f, 1280.0f};
        canvas->match = 0.0f;
        ui->setScreenSize({720.0f, 1280.0f});
    }

    // A widget under the parent (the canvas when null), anchored at one point.
    engine::SceneObject& widget(std::string name, engine::SceneObject* parent, ui::Vec2 anchor, ui::Vec2 pivot,
                                ui::Vec2 position, ui::Vec2 size) {
        auto& o = engine::createObject(std::move(name), parent ? parent : &canvas->sceneObject());
        auto& r = o.addComponent<ui::RectTransform>();
        r.setAnchor(anchor);
        r.pivot = pivot;
        r.anchoredPosition = position;
        r.sizeDelta = size;
        return o;
    }
    ui::Rect screenRect(engine::SceneObject& o) { return o.getComponent<ui::RectTransform>()->screenRect(); }
    // One frame: the engine's (whose late update lays the interface out).
    void frame(float seconds = 0.02f) { engine().frame(seconds); }
    void tap(ui::Vec2 at) {
        ui->layout();
        ui->pointerDown(-1, at);
        ui->pointerUp(-1, at);
    }

    ui::UserInterface* ui = nullptr;
    ui::Canvas* canvas = nullptr;
};

}  // namespace uitest
