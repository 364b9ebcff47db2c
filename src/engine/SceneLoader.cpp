// Sections: the build of one load (files, ids, paths); objects and
// components; references; loading, rolling back and prefabs. The values
// themselves are read by the engine's JsonFieldReader.
//
// A load runs in three passes so that nothing half-built is ever seen: every
// object is created (under an inactive holder) and every component made and
// read while still detached; then every reference is resolved; then the
// components are attached (onCreate) and the roots moved to their parent
// (onEnable). A SceneError in the first two passes destroys the holder and
// everything under it.
#include "engine/SceneLoader.h"

#include <algorithm>
#include <map>
#include <optional>
#include <unordered_map>

#include "engine/ComponentRegistry.h"
#include "engine/ComponentStaging.h"
#include "engine/Engine.h"
#include "engine/JsonFieldReader.h"
#include "engine/JsonText.h"
#include "engine/Log.h"
#include "engine/ReferencePath.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SceneError.h"

namespace engine {

namespace {

using Json = nlohmann::json;
using jsonwords::element;
using jsonwords::expected;
using jsonwords::member;

constexpr std::string_view kScenesFolder = "scenes/";
constexpr std::string_view kPrefabsFolder = "scenes/prefabs/";
constexpr std::string_view kPrefabHolderName = "[prefabs]";

// Keys of an object entry ("comment" is allowed everywhere and not read).
constexpr std::string_view kObjectKeys[] = {"name",  "id",         "tag",      "active", "position", "rotation",
                                            "scale", "components", "children", "prefab", "comment"};

// How a scene file's fields are read: every key is a field someone reads.
constexpr JsonFieldReader::Rules kSceneRules{
    .allowUnknownFields = false, .nullIsAbsent = false, .commentsAllowed = true};

// These names go into faults and holder names, not to the reader: "station" gives
// scenes/station.json here, while Resources::loadText is asked for scenes/station without the
// extension.
std::string fileOfScene(std::string_view name) { return std::string(kScenesFolder) + std::string(name) + ".json"; }
std::string fileOfPrefab(std::string_view name) { return std::string(kPrefabsFolder) + std::string(name) + ".json"; }

// Turns a syntax problem into a SceneError for the file as a whole: place is empty because without
// a parsed document there is no value to point at.
Json parseDocument(std::string_view text, const std::string& file) {
    std::string problem;
    std::optional<Json> doc = parseJsonText(text, problem);
    if (!doc) throw SceneError(file, "", problem);
    return std::move(*doc);
}

// ---- the build of one load ----

// One file being built: its roots (by the names they were written with, so a
// renamed prefab instance still answers to its own paths) and its ids.
struct FileContext {
    // Every reader made for this file shares this; its references callback, set in newContext,
    // points back at this context.
    JsonFieldReader::File file;
    ReferenceScope scope;
    // Ids are unique within one context only. Each prefab instance gets a context of its own, so
    // two instances of a prefab that uses ids do not clash.
    std::unordered_map<std::string, SceneObject*> ids;
    std::unordered_map<std::string, std::string> idPaths;       // the object path of each id, for faults
    std::unordered_map<const SceneObject*, std::string> paths;  // of the objects made, for faults
};

struct PendingReference {
    // Points into Build::contexts_, so a pending reference must not outlive its Build.
    FileContext* context;
    std::string path;  // the holder's, for faults
    JsonFieldReader::Reference reference;
};

// A reference bound at load time, kept for a prefab's copies.
struct BoundReference {
    // The raw pointers hold only until prefab() has turned them into indices, right after the
    // template is built.
    SceneObject* holder;
    Component* component;
    std::size_t index;
    SceneObject* target;
    std::shared_ptr<const FieldReader::Bind> bind;
};

}  // namespace

// What the loader keeps between loads. Texts become documents and documents become templates, each
// on first need; definePrefab undoes the later two steps for one name.
struct SceneLoader::Impl {
    Scene& scene;
    const ComponentRegistry& kinds;
    std::map<std::string, std::string, std::less<>> prefabTexts;          // given by definePrefab
    // A build holds a reference to one document while nested prefabs add others, which works
    // because std::map does not move its entries on insertion.
    std::map<std::string, Json, std::less<>> prefabDocuments;             // read once
    // The Prefab is held by pointer and refilled in place when its template is rebuilt, so a
    // reference returned by prefab() stays valid.
    std::map<std::string, std::unique_ptr<Prefab>, std::less<>> prefabs;  // templates
    ObjectRef prefabHolder;

    Impl(Scene& s, const ComponentRegistry& k) : scene(s), kinds(k) {}

    const Json& prefabDocument(std::string_view name, const std::string& fromFile, const std::string& fromPlace,
                               const std::string& fromPath);
    SceneObject& holderOfPrefabs();
};

namespace {

// ---- objects and components ----

class Build {
public:
    // One Build serves one load, in a fixed order: document(), resolveReferences(),
    // announceComponents(). keepBindings is set for prefab templates, whose copies need their
    // references bound again.
    Build(SceneLoader::Impl& loader, bool keepBindings) : loader_(loader), keepBindings_(keepBindings) {}

    // Builds the objects of a document under holder; returns its roots.
    // prefab: the name of the prefab being read, if it is one (a prefab may not contain itself).
    std::vector<SceneObject*> document(const Json& doc, const std::string& file, SceneObject& holder,
                                       const std::string& prefab = {}) {
        const bool singleRoot = !prefab.empty();
        // Pushed before any object is made, so that an entry further in that names this same
        // prefab is found by prefabInstance.
        if (singleRoot) prefabStack_.push_back(prefab);
        FileContext& context = newContext(file);
        const Json& objects = objectsOf(doc, file, singleRoot);
        std::vector<SceneObject*> roots;
        roots.reserve(objects.size());
        // Roots start with an empty parent path, and the third one has the place "/objects/2".
        for (std::size_t i = 0; i < objects.size(); ++i)
            roots.push_back(&object(objects[i], context, holder, "", element("/objects", i), true));
        return roots;
    }

    // Has to wait until the whole document is built, as a reference may name an object written
    // further down.
    void resolveReferences();
    void announceComponents() {
        // File order means an object's components come before those of its children, and a
        // prefab's own components before the ones its instance adds.
        for (Component* c : components_) ComponentStaging::announce(*c);
        components_.clear();
    }
    std::vector<BoundReference>& bound() { return bound_; }

private:
    FileContext& newContext(const std::string& file) {
        // Allocated one by one because references_ and the callback below keep the context's
        // address while nested prefabs make this vector grow.
        contexts_.push_back(std::make_unique<FileContext>());
        FileContext& c = *contexts_.back();
        c.file.name = file;
        c.file.rules = kSceneRules;
        c.scope.ids = &c.ids;
        c.scope.barePathsFromRoots = true;
        // Nothing is resolved while fields are read; the reference is queued with the holder's
        // path, which object() must have stored in paths by then.
        c.file.references = [this, &c](JsonFieldReader::Reference r) {
            references_.push_back(PendingReference{&c, c.paths[r.holder], std::move(r)});
        };
        return c;
    }

    // Checks the outer shape of a document and returns its "objects" array, which still belongs to
    // doc. An empty array passes for a scene but not for a prefab.
    static const Json& objectsOf(const Json& doc, const std::string& file, bool singleRoot) {
        if (!doc.is_object())
            throw SceneError(file, "",
                             "a scene file is an object with an \"objects\" array, this is " + jsonwords::kindOf(doc));
        for (const auto& [key, value] : doc.items()) {
            (void)value;
            if (key != "objects" && key != "comment")
                throw SceneError(file, member("", key), std::string(jsonwords::kUnknownField));
        }
        const auto it = doc.find("objects");
        if (it == doc.end()) throw SceneError(file, "/objects", std::string(jsonwords::kMissing));
        if (!it->is_array()) throw SceneError(file, "/objects", expected("an array", *it));
        if (singleRoot && it->size() != 1)
            throw SceneError(file, "/objects",
                             "a prefab has exactly one root object, this one has " + std::to_string(it->size()));
        return *it;
    }

    // A root's path is its bare name: "" and "Environment" give "Environment", and that with "Line
    // A" gives "Environment/Line A".
    static std::string childPath(const std::string& parentPath, const std::string& name) {
        return parentPath.empty() ? name : parentPath + "/" + name;
    }

    SceneObject& object(const Json& entry, FileContext& context, SceneObject& parent, const std::string& parentPath,
                        const std::string& place, bool isRoot);
    void component(JsonFieldReader in, SceneObject& object);
    SceneObject& prefabInstance(const std::string& name, FileContext& outer, SceneObject& parent,
                                const std::string& place, const std::string& path);

    SceneLoader::Impl& loader_;
    bool keepBindings_;
    std::vector<std::unique_ptr<FileContext>> contexts_;
    std::vector<Component*> components_;  // staged, in file order
    // Prefabs being read at this moment, outermost first; prefabInstance looks here for a cycle.
    std::vector<std::string> prefabStack_;
    std::vector<BoundReference> bound_;
    std::vector<PendingReference> references_;
};

// Makes one object and, by recursion, its children. For an entry with "prefab" this runs twice on
// the same object: first with the prefab's root entry in the prefab's context, then with the
// instance's entry in the outer one. Fields given by the instance therefore override the prefab's,
// while its components and children are added to those already there.
SceneObject& Build::object(const Json& entry, FileContext& context, SceneObject& parent, const std::string& parentPath,
                           const std::string& place, bool isRoot) {
    const std::string& file = context.file.name;
    // Until the object has a name of its own, faults are reported under the parent's path.
    if (!entry.is_object()) throw SceneError(file, place, expected("an object", entry), parentPath);
    // All keys are checked before anything is created, so a misspelt field is reported instead of
    // being ignored.
    for (const auto& [key, value] : entry.items()) {
        (void)value;
        if (std::find(std::begin(kObjectKeys), std::end(kObjectKeys), key) == std::end(kObjectKeys))
            throw SceneError(file, member(place, key), std::string(jsonwords::kUnknownField), parentPath);
    }

    const auto prefabIt = entry.find("prefab");
    const auto nameIt = entry.find("name");
    if (nameIt != entry.end() && !nameIt->is_string())
        throw SceneError(file, member(place, "name"), expected("a string", *nameIt), parentPath);
    // Only a prefab instance may leave out its name; it then keeps the name of the prefab's root.
    if (nameIt == entry.end() && prefabIt == entry.end())
        throw SceneError(file, member(place, "name"), std::string(jsonwords::kMissing), parentPath);
    if (prefabIt != entry.end() && !prefabIt->is_string())
        throw SceneError(file, member(place, "prefab"), expected("the name of a prefab (a string)", *prefabIt),
                         parentPath);

    SceneObject* made;
    if (prefabIt != entry.end()) {
        // A provisional name for faults raised while the instance is being made: an unnamed
        // instance of "crate" under "Line A" is reported as "Line A/crate". The path kept below
        // uses the name the object really has.
        const std::string label = nameIt != entry.end() ? nameIt->get<std::string>() : prefabIt->get<std::string>();
        made = &prefabInstance(prefabIt->get<std::string>(), context, parent, member(place, "prefab"),
                               childPath(parentPath, label));
        // Renamed only after the prefab's own context has recorded the root under its written
        // name, which paths inside the prefab rely on.
        if (nameIt != entry.end()) made->setName(nameIt->get<std::string>());
    } else {
        made = &loader_.scene.create(nameIt->get<std::string>(), &parent);
    }
    SceneObject& o = *made;
    const std::string path = childPath(parentPath, o.name());
    // Must come before any field is read, since the references callback looks up the holder's path
    // here.
    context.paths[&o] = path;

    try {
        // The object's own fields, read as a component's are.
        JsonFieldReader own(context.file, entry, place, &o);
        Transform& t = o.transform();
        own.read("position", t.localPosition);
        own.read("rotation", t.localRotation);
        // A single number scales all axes alike, so 2 becomes (2, 2, 2); anything else is read as
        // a vector.
        if (const auto scale = entry.find("scale"); scale != entry.end() && scale->is_number()) {
            float uniform = 1.0f;
            own.read("scale", uniform);
            t.localScale = glm::vec3(uniform);
        } else {
            own.read("scale", t.localScale);
        }
        std::string tag;
        if (own.read("tag", tag)) o.setTag(std::move(tag));
        // The flag is set only when the field is present, so an instance that says nothing about
        // it keeps what the prefab chose.
        bool active = true;
        if (own.read("active", active)) o.setActive(active);
        std::string id;
        if (own.read("id", id)) {
            if (id.empty()) own.fail("id", "an id is not empty");
            // emplace leaves an existing entry alone, so on a duplicate idPaths still holds the
            // path of the first owner for the message.
            const auto [it, added] = context.ids.emplace(id, &o);
            if (!added) own.fail("id", "\"" + id + "\" is already the id of " + context.idPaths[id]);
            context.idPaths[id] = path;
        }
        // Roots go in under their final name in this file; a nested object is reached through its
        // parents instead.
        if (isRoot) context.scope.roots.emplace_back(o.name(), &o);

        if (const Json* list = own.find("components")) {
            if (!list->is_array()) own.fail("components", expected("an array", *list));
            for (std::size_t i = 0; i < list->size(); ++i) component(own.element("components", i, (*list)[i]), o);
        }
    } catch (const SceneError&) {
        // SceneError is itself a JsonFault, so without this clause first the next one would catch
        // it and replace the object path it already carries.
        throw;
    } catch (const JsonFault& fault) {
        throw SceneError(fault, path);
    }
    if (const auto it = entry.find("children"); it != entry.end()) {
        if (!it->is_array()) throw SceneError(file, member(place, "children"), expected("an array", *it), path);
        // The place grows with each level: the third child of the first root is
        // "/objects/0/children/2".
        for (std::size_t i = 0; i < it->size(); ++i)
            object((*it)[i], context, o, path, element(member(place, "children"), i), false);
    }
    return o;
}

// Makes a component from its entry and hands it to the object without announcing it. Until adopt
// the component belongs to this function, so a fault while reading destroys it on the way out.
void Build::component(JsonFieldReader in, SceneObject& object) {
    const Json& entry = in.value();
    if (!entry.is_object()) in.fail("", expected("an object", entry));
    const Json* kindIt = in.find("kind");
    if (!kindIt) in.fail("kind", jsonwords::kMissing);
    if (!kindIt->is_string()) in.fail("kind", expected("the name of a component kind (a string)", *kindIt));
    const std::string kindName = kindIt->get<std::string>();
    const ComponentRegistry::Kind* kind = loader_.kinds.find(kindName);
    if (!kind) in.fail("kind", "unknown component kind \"" + kindName + "\"");

    std::unique_ptr<Component> made = kind->create();
    // Holder and component must be known to the reader before kind->read, because a reference read
    // there is queued with both.
    in.setHolder(&object);
    in.setComponent(made.get());
    // Set while the component has no owner, so setEnabled only stores the flag and no scene is
    // asked to refresh it.
    if (const Json* enabled = in.find("enabled")) {
        if (!enabled->is_boolean()) in.fail("enabled", expected("true or false", *enabled));
        made->setEnabled(enabled->get<bool>());
    }
    try {
        // A kind without a read function takes no fields of its own. Faults with a place pass
        // through untouched; other standard exceptions are turned into a fault at the component's
        // entry, so the file and object are still named.
        if (kind->read) kind->read(*made, in);
    } catch (const JsonFault&) {
        throw;
    } catch (const std::exception& e) {
        in.fail("", std::string("reading the component failed: ") + e.what());
    }
    // Only now has everyone who reads fields had a turn, so a key nobody asked for can be reported
    // as unknown.
    in.checkAllRead();
    // The raw pointer is noted before ownership moves to the object in the next step.
    components_.push_back(made.get());
    ComponentStaging::adopt(object, std::move(made));
}

SceneObject& Build::prefabInstance(const std::string& name, FileContext& outer, SceneObject& parent,
                                   const std::string& place, const std::string& path) {
    // The message shows the whole chain: with a, b and c being read and c asking for b, it says "a
    // -> b -> c -> b".
    if (std::find(prefabStack_.begin(), prefabStack_.end(), name) != prefabStack_.end()) {
        std::string chain;
        for (const std::string& p : prefabStack_) chain += p + " -> ";
        throw SceneError(outer.file.name, place, "the prefab contains itself: " + chain + name, path);
    }
    // Fetches the parsed document, not the template of prefab(), so each instance in a file is
    // built from the text anew.
    const Json& doc = loader_.prefabDocument(name, outer.file.name, place, path);
    prefabStack_.push_back(name);
    // A fresh context keeps the prefab's ids and paths apart from the outer file's, and makes
    // faults inside it name the prefab's file.
    FileContext& inner = newContext(fileOfPrefab(name));
    const Json& objects = objectsOf(doc, inner.file.name, true);
    // The root is created directly under the instance's parent. Its path starts empty, so faults
    // inside the prefab count from the prefab's own root.
    SceneObject& root = object(objects[0], inner, parent, "", "/objects/0", true);
    // Taken off once done, so that a sibling may use the same prefab. A throw skips this, but it
    // also ends the Build.
    prefabStack_.pop_back();
    return root;
}

// ---- references ----

void Build::resolveReferences() {
    // Each reference is looked up in the scope of the file it was written in, so a prefab's
    // references cannot be captured by names of the outer file.
    for (const PendingReference& p : references_) {
        const JsonFieldReader::Reference& r = p.reference;
        const std::string& file = p.context->file.name;
        std::string problem;
        SceneObject* target = resolveReference(p.context->scope, r.holder, r.text, problem);
        if (!target) throw SceneError(file, r.place, problem, p.path);
        // bind stores the target in the component and returns false when the target lacks the
        // wanted component; the load then fails rather than leaving the reference empty.
        if (!(*r.bind)(*r.component, r.index, target))
            throw SceneError(file, r.place, "\"" + r.text + "\" has no " + loader_.kinds.nameOf(*r.wanted), p.path);
        if (keepBindings_) bound_.push_back(BoundReference{r.holder, r.component, r.index, target, r.bind});
    }
    references_.clear();
}

// Builds a document under a fresh inactive holder; on a SceneError the holder
// and everything made under it are destroyed before the error goes on.
struct Staged {
    Scene& scene;
    SceneObject* holder;
    explicit Staged(Scene& s, const std::string& file) : scene(s), holder(&s.create("[loading " + file + "]")) {
        // Everything created under the holder is inactive in the hierarchy until its root is moved
        // out, whatever its own flag says.
        holder->setActive(false);
    }
    ~Staged() {
        if (!holder) return;
        // Unless the build went through, its components were never announced.
        if (!built) ComponentStaging::abandon(*holder);
        // After a successful build the roots have been moved elsewhere by now, so this removes
        // just the empty holder.
        scene.destroyImmediate(holder);
    }
    bool built = false;
    Staged(const Staged&) = delete;
    Staged& operator=(const Staged&) = delete;
};

}  // namespace

// ---- loading, rolling back and prefabs ----

const Json& SceneLoader::Impl::prefabDocument(std::string_view name, const std::string& fromFile,
                                              const std::string& fromPlace, const std::string& fromPath) {
    if (const auto it = prefabDocuments.find(name); it != prefabDocuments.end()) return it->second;
    const std::string file = fileOfPrefab(name);
    std::string text;
    // A text given through definePrefab wins over the resource of the same name.
    if (const auto given = prefabTexts.find(name); given != prefabTexts.end()) {
        text = given->second;
    } else if (auto loaded = Resources::loadText(std::string(kPrefabsFolder) + std::string(name))) {
        text = std::move(*loaded);
    } else {
        // Blames the entry that asked for the prefab, since there is no prefab file to point into.
        throw SceneError(fromFile, fromPlace, "there is no prefab \"" + std::string(name) + "\" (" + file + ")",
                         fromPath);
    }
    // Parsing comes before the insertion, so a malformed text throws without leaving an entry, and
    // the next use tries again.
    return prefabDocuments.emplace(std::string(name), parseDocument(text, file)).first->second;
}

SceneObject& SceneLoader::Impl::holderOfPrefabs() {
    // The reference reads as missing if the holder was destroyed, and a new one is then made.
    if (SceneObject* holder = prefabHolder.get()) return *holder;
    SceneObject& holder = scene.create(std::string(kPrefabHolderName));
    // Templates stay inactive under it, and the keep flag carries them across scene changes.
    holder.setActive(false);
    holder.setDontDestroyOnLoad(true);
    prefabHolder = ObjectRef(&holder);
    return holder;
}

SceneLoader::SceneLoader(Scene& scene, const ComponentRegistry& kinds) : impl_(std::make_unique<Impl>(scene, kinds)) {}
SceneLoader::~SceneLoader() = default;

std::vector<SceneObject*> SceneLoader::load(std::string_view name, SceneObject* parent) {
    const std::string file = fileOfScene(name);
    auto text = Resources::loadText(std::string(kScenesFolder) + std::string(name));
    if (!text) throw SceneError(file, "", "there is no such scene file");
    return loadText(*text, file, parent);
}

std::vector<SceneObject*> SceneLoader::loadText(std::string_view text, std::string_view fileName, SceneObject* parent) {
    const std::string file(fileName);
    // Parsed before the holder exists, so a malformed text never touches the scene.
    const Json doc = parseDocument(text, file);
    Impl& d = *impl_;
    Staged staged(d.scene, file);
    Build build(d, false);
    std::vector<SceneObject*> roots = build.document(doc, file, *staged.holder);
    build.resolveReferences();
    // Set once nothing in the file can be at fault any more; from here the holder's destructor no
    // longer abandons the components.
    staged.built = true;
    build.announceComponents();
    // keepWorld is false so that the position, rotation and scale written in the file stay local
    // to the new parent instead of being recomputed. This must happen before staged goes out of
    // scope, or the roots would be destroyed with the holder.
    for (SceneObject* root : roots) root->setParent(parent, false);
    return roots;
}

const Prefab& SceneLoader::prefab(std::string_view name) {
    Impl& d = *impl_;
    auto it = d.prefabs.find(name);
    // An entry whose template is gone is not returned; it is rebuilt below and refilled.
    if (it != d.prefabs.end() && it->second->root()) return *it->second;

    // No other file refers to the prefab here, so a missing one is reported against its own file
    // name.
    const Json& doc = d.prefabDocument(name, fileOfPrefab(name), "", "");
    const std::string file = fileOfPrefab(name);
    Staged staged(d.scene, file);
    Build build(d, true);
    SceneObject* root = build.document(doc, file, *staged.holder, std::string(name)).front();
    build.resolveReferences();
    staged.built = true;
    build.announceComponents();

    // The template's objects in the order instantiate copies them.
    std::unordered_map<const SceneObject*, std::size_t> order;
    // Numbers the objects depth first, parents before children. Children are pushed in reverse so
    // that the first is popped first: a root with A (child A1) and B gets root 0, A 1, A1 2, B 3.
    // The numbers index the copies in Prefab::instantiate, so both orders must agree.
    std::vector<const SceneObject*> stack{root};
    while (!stack.empty()) {
        const SceneObject* o = stack.back();
        stack.pop_back();
        order.emplace(o, order.size());
        for (auto c = o->children().rbegin(); c != o->children().rend(); ++c) stack.push_back(*c);
    }
    auto made = std::make_unique<Prefab>();
    made->name_ = std::string(name);
    made->objectCount_ = order.size();
    for (const BoundReference& b : build.bound()) {
        if (!b.target) continue;
        const auto& list = b.holder->components();
        // Pointers into the template mean nothing for a copy, so each reference is stored as
        // positions: holder, component in its list, and target. A component no longer on its
        // holder after the announcement is left out.
        const auto at = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == b.component; });
        if (at == list.end()) continue;
        made->bindings_.push_back(Prefab::Binding{order.at(b.holder), static_cast<std::size_t>(at - list.begin()),
                                                  b.index, order.at(b.target), *b.bind});
    }
    // Moves the template out of the staging holder before that is destroyed; under the inactive
    // prefab holder it stays inactive.
    root->setParent(&d.holderOfPrefabs(), false);
    made->root_ = ObjectRef(root);

    if (it != d.prefabs.end()) {
        *it->second = std::move(*made);  // keeps the address callers hold
        return *it->second;
    }
    return *d.prefabs.emplace(std::string(name), std::move(made)).first->second;
}

// Drops the parsed document and the template but keeps the Prefab itself with an empty root, which
// makes prefab() rebuild it at the same address. Copies already made are not touched.
void SceneLoader::definePrefab(std::string name, std::string text) {
    Impl& d = *impl_;
    d.prefabDocuments.erase(name);
    if (auto it = d.prefabs.find(name); it != d.prefabs.end()) {
        if (SceneObject* old = it->second->root()) d.scene.destroy(old);
        it->second->root_ = ObjectRef();
    }
    // The name is moved from last because the lookups above still need it.
    d.prefabTexts[std::move(name)] = std::move(text);
}

// ---- Prefab ----

SceneObject& Prefab::instantiate(SceneObject* parent) const {
    // With the template gone the caller still gets a valid object, an empty one with the prefab's
    // name.
    SceneObject* root = root_.get();
    if (!root) {
        Log::error("instantiate: the template of the prefab \"" + name_ + "\" is gone; made an empty object");
        return createObject(name_, parent);
    }
    return root->scene().instantiate(
        *root, parent,
        [this](const std::vector<const SceneObject*>& originals, const std::vector<SceneObject*>& copies) {
            // The bindings index into copies, so a different number of objects makes all of them
            // unusable and none is applied.
            if (copies.size() != objectCount_) {
                Log::error("instantiate \"" + name_ + "\": the template changed shape; its references are not copied");
                return;
            }
            for (const Binding& b : bindings_) {
                const auto& made = copies[b.object]->components();
                // The component's position is trusted only if copy and original have equally many
                // components; otherwise this one binding is skipped.
                if (made.size() != originals[b.object]->components().size() || b.component >= made.size()) continue;
                // Binds to the object in the copy that stands where the target stood in the
                // template, so each copy refers to its own parts.
                b.bind(*made[b.component], b.index, copies[b.target]);
            }
        });
}

SceneObject& Prefab::instantiate(const glm::vec3& position, const glm::quat& rotation, SceneObject* parent) const {
    SceneObject& copy = instantiate(parent);
    // Applied after the copy has its parent, because both setters take world values; the scale is
    // not changed.
    copy.transform().setPosition(position);
    copy.transform().setRotation(rotation);
    return copy;
}

std::vector<SceneObject*> loadScene(std::string_view name, SceneObject* parent) {
    return Engine::current().scenes().load(name, parent);
}

SceneObject& instantiatePrefab(std::string_view name, SceneObject* parent) {
    return Engine::current().scenes().prefab(name).instantiate(parent);
}

}  // namespace engine
