/*
 * Turns the JSON texts of the interface into object trees, in stages that must keep their order.
 * The texts are parsed first, several at once; then each file is built under an inactive root, its
 * components staged but not yet announced. Once every file is built, the components are announced
 * and the checks that reach across files run: canvas names, parents, graphs and views. Faults in
 * the files do not stop the work but gather in one list. Only when that list is empty are the
 * canvases shown, the added widgets moved to their parents and the graphs created; otherwise every
 * root is destroyed.
 */
#include "ui/UiLoader.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <fstream>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/ComponentRegistry.h"
#include "engine/ComponentStaging.h"
#include "engine/JsonText.h"
#include "engine/Log.h"
#include "engine/SceneObject.h"
#include "ui/Canvas.h"
#include "ui/LoadContext.h"
#include "ui/RectTransform.h"
#include "ui/UserInterface.h"
#include "ui/View.h"
#include "ui/WidgetReader.h"

namespace ui {

using json = nlohmann::json;

namespace {

// Each file's text as a value, or the problem with it. The parse is half of
// the interface's loading (the files hold about a megabyte) and each file's is
// its own, so where the machine has cores to spare several files are parsed
// at once; the files are then built one after another, in their order.
struct Parsed {
    std::optional<json> document;
    std::string problem;
    std::exception_ptr failure;  // what parsing threw (memory), thrown again by the caller
};

// Shares the files out between the calling thread and at most three helpers. There is one helper
// for every two files, and no more than the cores besides the caller's: 5 files on 8 cores give
// min(7, 3, 2) = 2 helpers, a single file gives none. A core count of 0, which the library returns
// when it does not know, also gives none.
std::vector<Parsed> parseAll(const std::vector<UiLoader::Source>& sources) {
    std::vector<Parsed> parsed(sources.size());
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        // The atomic counter hands each index to one thread only, and parsed has its full size
        // from the start, so the threads write to different elements and need no lock.
        for (std::size_t k; (k = next++) < sources.size();) {
            try {
                parsed[k].document = engine::parseJsonText(sources[k].text, parsed[k].problem);
            } catch (...) {
                // An exception that left a thread's function would end the program, so it is
                // carried over to the caller's thread.
                parsed[k].failure = std::current_exception();
            }
        }
    };
    constexpr std::size_t kMostHelpers = 3;
    const std::size_t cores = std::thread::hardware_concurrency();
    const std::size_t helpers = std::min({cores > 1 ? cores - 1 : 0, kMostHelpers, sources.size() / 2});
    std::vector<std::thread> threads;
    try {
        for (std::size_t i = 0; i < helpers; ++i) threads.emplace_back(work);
    } catch (const std::system_error&) {
        // No thread to be had: the files left are parsed here.
    }
    work();
    // The helpers use next and parsed by reference; they must be done before the results are read
    // or a failure is thrown out of this function.
    for (auto& t : threads) t.join();
    for (const auto& p : parsed)
        if (p.failure) std::rethrow_exception(p.failure);
    return parsed;
}

// One file as it is being built.
struct Built {
    // Both on the heap, so their addresses hold when Built is moved into the vector; the context
    // is used again for the faults found between files.
    std::unique_ptr<LoadContext> context;
    std::unique_ptr<json> document;
    engine::SceneObject* root = nullptr;  // the canvas made, or the holder of widgets for another canvas
    std::string canvasName;               // the canvas made
    std::string parentCanvas;             // the canvas the widgets go to
    std::vector<std::string> exclusive;
    std::vector<engine::Component*> staged;  // read, in file order, not yet come to life
};

// A graph as read, kept until every file is built, because its views may come from any of them.
// The places are stored with it so that a fault found that late can still name its spot in the
// file.
struct GraphData {
    std::string file;
    std::string path;
    std::string name;
    std::vector<NavigationNode> nodes;
    std::vector<std::pair<std::string, NavigationTransition>> transitions;  // path, transition
    std::vector<std::pair<std::string, ViewId>> viewRefs;                   // path, view
};

// One component of a widget, made and read but not yet come to life: it is
// staged on its object, so that the components after it and the references
// to it find it, and announced once the whole file is built. A component
// refused while it is read goes, with its references.
void buildComponent(LoadContext& ctx, const engine::ComponentRegistry& kinds, WidgetReader& c, engine::SceneObject& o,
                    std::vector<engine::Component*>& staged) {
    const std::string kindName = c.requireText("kind");
    if (kindName.empty()) return;
    const engine::ComponentRegistry::Kind* kind = kinds.find(kindName);
    if (!kind) {
        c.fieldError("kind", "unknown component kind \"" + kindName + "\"");
        c.abandon();
        return;
    }
    engine::Component& made = engine::ComponentStaging::adopt(o, kind->create());
    c.setComponent(&made);
    try {
        if (kind->read) kind->read(made, c);
        staged.push_back(&made);
        return;
    } catch (const engine::JsonFault& fault) {
        c.report(fault);
    } catch (const std::exception& e) {
        c.error(std::string("reading the component failed: ") + e.what());
    }
    // The context lets go of the pointer before the component is dropped; the other way round it
    // would hold a pointer to something gone.
    ctx.forget(&made);
    engine::ComponentStaging::drop(made);
    c.abandon();
}

// Makes one widget and, by calling itself, all those under it. A widget's own components are
// staged before its children's: A with child B, followed by a sibling C, gives the order A, B, C.
// Even a widget without a name is built, so that the faults further down are reported in the same
// run.
engine::SceneObject* buildWidget(LoadContext& ctx, const engine::ComponentRegistry& kinds, WidgetReader& w,
                                 engine::SceneObject* parent, int& count, std::vector<engine::Component*>& staged) {
    const std::string name = w.requireText("name");
    auto& o = engine::createObject(name.empty() ? std::string("(unnamed)") : name, parent);
    ++count;
    w.setOwner(&o);
    auto& rt = o.addComponent<RectTransform>();
    // A rectangle's place: a stretch, or anchors, pivot, position and size.
    const auto readPlace = [](WidgetReader& r, RectPlace& into) {
        // A stretch settles the whole place: the fields below are not read beside it, and no size
        // is asked for.
        if (r.has("stretch")) {
            // Fills the parent less these margins: left, top, right, bottom.
            const std::vector<float> m = r.numbers("stretch", 4);
            if (m.size() == 4) into = RectPlace::stretched(m[0], m[1], m[2], m[3]);
            return;
        }
        if (r.has("anchor")) {
            into.anchorMin = into.anchorMax = r.vec2("anchor", Vec2{0.5f});
        } else {
            into.anchorMin = r.vec2("anchorMin", into.anchorMin);
            into.anchorMax = r.vec2("anchorMax", into.anchorMax);
        }
        into.pivot = r.vec2("pivot", into.pivot);
        into.anchoredPosition = r.vec2("position", into.anchoredPosition);
        into.sizeDelta = r.requireVec2("size");
    };
    if (!w.child("rect", [&](WidgetReader& r) {
            RectPlace place;
            readPlace(r, place);
            rt.setPlace(place);
            // In a window taller than wide: another place, given whole.
            r.child("portrait", [&](WidgetReader& p) {
                readPlace(p, rt.portraitPlace);
                rt.hasPortrait = true;
            });
        }))
        w.fieldError("rect", "missing");
    const Vec2 scale = w.vec2("scale", Vec2{1.0f});
    o.transform().localScale = {scale.x, scale.y, 1.0f};
    // Sets only the widget's own state; the inactive root above keeps everything hidden until the
    // set is accepted.
    o.setActive(w.flag("active", true));
    w.each("components", [&](WidgetReader& c) { buildComponent(ctx, kinds, c, o, staged); });
    w.each("children", [&](WidgetReader& child) { buildWidget(ctx, kinds, child, &o, count, staged); });
    return &o;
}

// Splits at the first slash, so "Main/Shop/Top" is category "Main" and name "Shop/Top". Both
// halves must have text: "/Shop" fails with cut at 0, "Main/" with cut + 1 = 5, the size of the
// text. On failure out is left alone.
bool parseViewId(const std::string& text, ViewId& out) {
    const auto cut = text.find('/');
    if (cut == std::string::npos || cut == 0 || cut + 1 >= text.size()) return false;
    out = {text.substr(0, cut), text.substr(cut + 1)};
    return true;
}

void readGraph(WidgetReader& g, GraphData& data) {
    data.path = g.place();
    data.name = g.requireText("name");
    auto views = [&](WidgetReader& n, const char* field, std::vector<ViewId>& into) {
        int i = 0;
        for (const auto& t : n.texts(field)) {
            ViewId id;
            // Counts refused entries too, so the places after one stay right: in "Main/Shop",
            // "bad", "Main/Map" the last is still number 2.
            const std::string at = n.placeOf(field) + "/" + std::to_string(i++);
            if (!parseViewId(t, id)) {
                n.fieldError(field, "a view is \"Category/Name\", not \"" + t + "\"");
                continue;
            }
            into.push_back(id);
            data.viewRefs.emplace_back(at, id);
        }
    };
    g.each("nodes", [&](WidgetReader& n) {
        NavigationNode node;
        node.name = n.requireText("name");
        views(n, "show", node.show);
        views(n, "hide", node.hide);
        data.nodes.push_back(std::move(node));
    });
    g.each("transitions", [&](WidgetReader& t) {
        NavigationTransition tr;
        tr.from = t.text("from");
        tr.event = t.requireText("event");
        tr.back = t.flag("back", false);
        if (!tr.back) tr.to = t.requireText("to");
        if (tr.back && t.has("to")) t.fieldError("to", "a transition goes back or to a node, not both");
        data.transitions.emplace_back(t.place(), std::move(tr));
    });
    if (data.nodes.empty()) g.fieldError("nodes", "missing");
}

}  // namespace

UiLoadResult UiLoader::loadDirectory(const std::filesystem::path& folder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        UiLoadResult r;
        r.errors.push_back(folder.string() + ": no such folder of interface files");
        engine::Log::error("UI: " + r.errors.back());
        return r;
    }
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
        if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    // The order in which a directory lists its files is unspecified; sorting makes the order of
    // building, announcing and error messages the same everywhere.
    std::sort(files.begin(), files.end());
    std::vector<Source> sources;
    for (const auto& f : files) {
        std::string text;
        // Opened at its end, so tellg gives the size; a failed tellg gives -1, taken as 0. The
        // text is then cut to the bytes really read. A file that cannot be opened goes on with an
        // empty text, which is no JSON, so it is refused by name rather than passed over.
        if (std::ifstream in{f, std::ios::binary | std::ios::ate}) {
            text.resize(static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0)));
            in.seekg(0);
            in.read(text.data(), static_cast<std::streamsize>(text.size()));
            text.resize(static_cast<std::size_t>(in.gcount()));
        }
        sources.push_back({f.string(), std::move(text)});
    }
    return load(sources);
}

UiLoadResult UiLoader::load(const std::vector<Source>& sources) {
    UiLoadResult result;
    auto& ui = UserInterface::get();
    std::vector<Built> built;
    std::vector<GraphData> graphs;

    // Read and build every file, hidden.
    std::vector<Parsed> parsed = parseAll(sources);
    for (std::size_t k = 0; k < sources.size(); ++k) {
        const auto& src = sources[k];
        Built b;
        b.context = std::make_unique<LoadContext>(src.name, kinds_, result.errors);
        auto& doc = parsed[k].document;
        if (!doc) {
            b.context->error("", parsed[k].problem);
            continue;
        }
        b.document = std::make_unique<json>(std::move(*doc));
        doc.reset();
        LoadContext& ctx = *b.context;
        WidgetReader top(ctx, *b.document, "", nullptr);
        const bool ownCanvas = top.has("canvas");
        if (ownCanvas && top.has("parent")) top.fieldError("parent", "a file makes a canvas or adds to one, not both");
        if (ownCanvas) {
            top.child("canvas", [&](WidgetReader& c) {
                b.canvasName = c.requireText("name");
                b.root = &engine::createObject(b.canvasName.empty() ? "(canvas)" : b.canvasName);
                // Inactive before anything is added, so nothing shows while the set can still be
                // refused.
                b.root->setActive(false);
                auto& canvas = b.root->addComponent<Canvas>();
                canvas.referenceSize = c.vec2("referenceSize", canvas.referenceSize);
                canvas.match = c.number("match", canvas.match);
                canvas.fitBothWays = c.flag("fitBothWays", canvas.fitBothWays);
                canvas.minTextPixels = c.number("minTextPixels", canvas.minTextPixels);
                // Put as a negation so that a NaN, for which >= is false, is refused too.
                if (!(canvas.minTextPixels >= 0.0f)) c.fieldError("minTextPixels", "a size in pixels, 0 or more");
                canvas.sortOrder = c.integer("sortOrder", 0);
            });
        } else if (top.has("parent")) {
            b.parentCanvas = top.text("parent");
            // A hidden holder that stands in for the canvas, which may be in a file not built yet.
            b.root = &engine::createObject("(loading " + src.name + ")");
            b.root->setActive(false);
        } else if (top.has("widgets")) {
            top.fieldError("widgets", "widgets need a \"canvas\" to make or a \"parent\" canvas to go to");
        }
        b.exclusive = top.texts("exclusive");
        int count = 0;
        top.each("widgets", [&](WidgetReader& w) {
            if (!b.root) return;
            ctx.addRoot(*buildWidget(ctx, kinds_, w, b.root, count, b.staged));
        });
        result.widgets += count;
        top.each("graphs", [&](WidgetReader& g) {
            GraphData data;
            data.file = src.name;
            readGraph(g, data);
            graphs.push_back(std::move(data));
        });
        top.finish();
        // Waits until all widgets of the file are built, so that a reference may point further
        // down the file.
        ctx.resolveReferences();
        built.push_back(std::move(b));
    }

    // Every component read comes to life, in file order (views register, so the graphs below find them).
    for (auto& b : built)
        for (engine::Component* c : b.staged) engine::ComponentStaging::announce(*c);

    // Canvases named as parents must exist, made here or before.
    auto madeCanvas = [&](const std::string& name) -> engine::SceneObject* {
        for (auto& b : built)
            if (!b.canvasName.empty() && b.canvasName == name) return b.root;
        if (Canvas* c = ui.findCanvas(name)) return &c->sceneObject();
        return nullptr;
    };
    for (auto& b : built) {
        if (!b.canvasName.empty() && ui.findCanvas(b.canvasName))
            b.context->error("/canvas/name", "canvas \"" + b.canvasName + "\" is already on screen");
        if (!b.parentCanvas.empty() && !madeCanvas(b.parentCanvas))
            b.context->error("/parent", "no canvas \"" + b.parentCanvas + "\"");
    }
    // Each file is compared with those before it, so the first use of a name is not at fault.
    // Three files with one name give three messages: one for the second, two for the third.
    for (std::size_t i = 0; i < built.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (!built[i].canvasName.empty() && built[i].canvasName == built[j].canvasName)
                built[i].context->error("/canvas/name", "canvas \"" + built[i].canvasName + "\" is made twice");

    // The graphs: nodes, transitions and the views they show must all exist.
    auto viewExists = [&](const ViewId& id) {
        if (ui.views().find(id.category, id.name)) return true;
        return false;
    };
    for (std::size_t i = 0; i < graphs.size(); ++i) {
        GraphData& g = graphs[i];
        auto err = [&](const std::string& at, const std::string& msg) {
            std::string line = g.file;
            line.append(": ").append(at).append(": ").append(msg);
            result.errors.push_back(std::move(line));
        };
        // Matters beyond the message: UserInterface::graph returns an existing graph of that name,
        // and the new nodes would be added to it.
        if (ui.findGraph(g.name)) err(g.path + "/name", "graph \"" + g.name + "\" is already loaded");
        for (std::size_t j = 0; j < i; ++j)
            if (graphs[j].name == g.name) err(g.path + "/name", "graph \"" + g.name + "\" is made twice");
        auto hasNode = [&](const std::string& n) {
            return std::any_of(g.nodes.begin(), g.nodes.end(), [&](const NavigationNode& x) { return x.name == n; });
        };
        for (const auto& [at, t] : g.transitions) {
            if (!t.from.empty() && !hasNode(t.from)) err(at + "/from", "no node \"" + t.from + "\"");
            if (!t.back && !t.to.empty() && !hasNode(t.to)) err(at + "/to", "no node \"" + t.to + "\"");
        }
        for (const auto& [at, id] : g.viewRefs)
            if (!viewExists(id)) err(at, "no view \"" + id.name + "\" in category \"" + id.category + "\"");
    }

    if (!result.ok()) {
        for (auto& b : built)
            if (b.root) engine::destroy(b.root);
        for (const auto& e : result.errors) engine::Log::error("UI: " + e);
        engine::Log::error("UI: the interface files were refused (" + std::to_string(result.errors.size()) +
                           " faults); nothing of them was built");
        // Widgets were counted while being built; canvases and graphs are counted only below and
        // are still 0.
        result.widgets = 0;
        return result;
    }

    // Sound: the screens appear and the graphs join the interface.
    for (auto& b : built) {
        // A file's categories become exclusive before its canvas is activated, so the rule already
        // holds when its views appear.
        for (const auto& c : b.exclusive) ui.views().setExclusive(c);
        if (!b.canvasName.empty()) {
            b.root->setActive(true);
            ++result.canvases;
        }
    }
    // A pass of its own, after the canvases are active, so the parent may come from a later file
    // than its widgets.
    for (auto& b : built) {
        if (b.parentCanvas.empty() || !b.root) continue;
        engine::SceneObject* canvas = madeCanvas(b.parentCanvas);
        // A copy, because setParent takes each widget out of the root's list while the loop runs.
        // The holder is destroyed only once it is empty.
        const std::vector<engine::SceneObject*> widgets = b.root->children();
        for (auto* w : widgets) w->setParent(canvas, false);
        engine::destroy(b.root);
    }
    for (auto& g : graphs) {
        NavigationGraph& graph = ui.graph(g.name);
        for (auto& n : g.nodes) graph.addNode(std::move(n));
        for (auto& [at, t] : g.transitions) graph.addTransition(std::move(t));
        ++result.graphs;
    }
    return result;
}

}  // namespace ui
