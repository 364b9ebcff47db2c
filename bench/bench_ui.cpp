// The interface's frame over a screen of about 200 widgets (a list of 20
// facility rows, each a card with an icon, a title, a description, a level
// bar with its text and an upgrade button with its label, in a scroll area):
// laying it out and listing it for drawing, a whole engine frame with the
// screen open, and a press found by hit testing. Target: no allocation per
// frame once warm (the "allocs_per_frame" counter, AllocationCounter.h).
#include <benchmark/benchmark.h>

#include <string>

#include "AllocationCounter.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/DrawList.h"
#include "ui/Image.h"
#include "ui/LayoutGroup.h"
#include "ui/ProgressIndicator.h"
#include "ui/RectTransform.h"
#include "ui/ScrollArea.h"
#include "ui/Text.h"
#include "ui/UserInterface.h"
#include "ui/View.h"

namespace {

// The zero pivot makes the position place the rect's own zero corner, so the numbers in the rows
// below read as offsets from the anchor to that corner.
engine::SceneObject& widget(const std::string& name, engine::SceneObject& parent, ui::Vec2 anchor, ui::Vec2 position,
                            ui::Vec2 size) {
    auto& o = engine::createObject(name, &parent);
    auto& r = o.addComponent<ui::RectTransform>();
    r.setAnchor(anchor);
    r.pivot = {0.0f, 0.0f};
    r.anchoredPosition = position;
    r.sizeDelta = size;
    return o;
}

// Returns the new component so that a caller can set further options on it, as the description
// below does with wrap.
ui::Text& text(engine::SceneObject& o, const std::string& t, float size, bool fit) {
    auto& x = o.addComponent<ui::Text>(t);
    x.setFontSize(size);
    x.setResizeTextForBestFit(fit);
    return x;
}

// The facility list: 1 canvas, 1 screen, 1 viewport, 1 content, and 20 rows of 10 widgets.
struct FacilityScreen {
    // Builds the engine first, since the later calls reach the interface and the scene through
    // free or static functions with no engine passed to them. The objects are then made from the
    // top down, because each createObject call needs its parent.
    FacilityScreen() {
        engine::Log::setEcho(false);
        engine::EngineSettings settings;
        settings.storePath = ":memory:";
        engine = std::make_unique<engine::Engine>(settings);
        ui = &ui::UserInterface::get();
        ui->setScreenSize({1280.0f, 720.0f});
        auto& root = engine::createObject("MasterCanvas");
        root.addComponent<ui::Canvas>().match = 0.5f;
        auto& screen = engine::createObject("FacilityView", &root);
        screen.addComponent<ui::RectTransform>().stretch(40, 80, 40, 40);
        screen.addComponent<ui::Image>().style = "card";
        screen.addComponent<ui::View>().category = "Transport";
        auto& list = engine::createObject("list", &screen);
        list.addComponent<ui::RectTransform>().stretch(24, 24, 24, 24);
        list.addComponent<ui::ScrollArea>();
        auto& content = engine::createObject("Content", &list);
        // The content starts with no size and is left to the column to fit: 20 rows of 140 with 19
        // gaps of 12 come to 3028 units.
        content.addComponent<ui::RectTransform>().sizeDelta = {0.0f, 0.0f};
        auto& column = content.addComponent<ui::LayoutGroup>();
        column.spacing = 12.0f;
        column.fitContent = true;
        for (int i = 0; i < 20; ++i) {
            // Each row is created at the same position, as spacing the rows out is the column's
            // work.
            auto& row = widget("row", content, {0, 0}, {0, 0}, {600, 140});
            row.addComponent<ui::Image>().style = "card.row";
            widget("icon", row, {0, 0}, {16, 16}, {108, 108}).addComponent<ui::Image>().picture =
                "Sprites/FacilityChildren/child_" + std::to_string(i) + "/icon";
            text(widget("title", row, {0, 0}, {140, 14}, {260, 36}), "Long-distance bus station " + std::to_string(i),
                 28, true);
            text(widget("des", row, {0, 0}, {140, 52}, {260, 30}), "More seats, shorter waits", 20, true).wrap = true;
            auto& bar = widget("bar", row, {0, 0}, {140, 96}, {260, 14});
            auto& progress = bar.addComponent<ui::ProgressIndicator>();
            progress.setMaxValue(100.0f);
            // The values run 0, 5, 10 up to 95 of 100, so no two rows show the same fill.
            progress.setValue(static_cast<float>(i * 5));
            auto& barText = widget("Text", bar, {0, 0}, {0, -24}, {260, 20});
            text(barText, "0", 17, false);
            // The path is the name of the child created just above; renaming that child means
            // changing this too.
            progress.textTarget.setPath("Text");
            // Anchored to the row's right edge: in a row 600 wide the button spans 420 to 584,
            // leaving the same margin of 16 that the icon has on the left.
            auto& button = widget("button", row, {1, 0}, {-180, 36}, {164, 72});
            auto& b = button.addComponent<ui::Button>();
            b.style = "button.primary";
            text(widget("Text", button, {0, 0}, {0, 0}, {164, 72}), "1.5K", 26, true);
            b.setLabel("12.34B");
        }
        for (int i = 0; i < 3; ++i) engine->frame(1.0f / 60.0f);  // warm: every component started, every text fitted
    }
    // Owned here, so each benchmark run builds its own engine and scene and drops them when the
    // run ends.
    std::unique_ptr<engine::Engine> engine;
    // Not owned; it is fetched only after the engine exists.
    ui::UserInterface* ui = nullptr;
};

// One layout and one collect run before the count is taken, so the first filling of the draw list
// is left out. The list lives outside the loop so that its storage can be reused from one pass to
// the next.
void BM_LayoutAndCollect(benchmark::State& state) {
    FacilityScreen s;
    ui::DrawList list;
    s.ui->layout();
    s.ui->collect(list);
    const std::size_t before = bench::allocationCount();
    for (auto _ : state) {
        s.ui->layout();
        s.ui->collect(list);
        // Makes the list's storage count as used, so the compiler can't discard the work that
        // filled it.
        benchmark::DoNotOptimize(list.items.data());
    }
    // An average over all iterations: 3 allocations in 1000 passes show as 0.003, so a small value
    // above zero means a rare allocation, not one per frame.
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::allocationCount() - before) / static_cast<double>(state.iterations());
    // The size after the last pass, which shows that the screen really produced something to draw.
    state.counters["drawn"] = static_cast<double>(list.items.size());
}
BENCHMARK(BM_LayoutAndCollect)->Unit(benchmark::kMicrosecond);

// The constructor has already run three frames, so only the draw list still needs its first
// filling before the count starts.
void BM_EngineFrameWithTheScreenOpen(benchmark::State& state) {
    FacilityScreen s;
    ui::DrawList list;
    s.ui->collect(list);
    const std::size_t before = bench::allocationCount();
    for (auto _ : state) {
        // A fixed step gives each iteration the same simulated time, however fast the machine is.
        s.engine->frame(1.0f / 60.0f);
        s.ui->collect(list);
    }
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::allocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_EngineFrameWithTheScreenOpen)->Unit(benchmark::kMicrosecond);

// Layout runs once, outside the loop, so the rects are in place for hit testing and its cost is
// not measured. The count starts before the first press, so whatever that press allocates is part
// of the average.
void BM_PressFoundByHitTest(benchmark::State& state) {
    FacilityScreen s;
    s.ui->layout();
    const std::size_t before = bench::allocationCount();
    for (auto _ : state) {
        // Each press is released at the same point with the same pointer id, so no iteration
        // begins with a press still held.
        s.ui->pointerDown(-1, {1000.0f, 200.0f});
        s.ui->pointerUp(-1, {1000.0f, 200.0f});
    }
    state.counters["allocs_per_press"] =
        static_cast<double>(bench::allocationCount() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PressFoundByHitTest)->Unit(benchmark::kMicrosecond);

}  // namespace
