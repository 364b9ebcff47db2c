// Scene files: objects, transforms and components read through the registry,
// references resolved after every object exists, prefabs copied with their
// own references, and every damaged file refused whole.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "EngineFixture.h"
#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/ComponentRegistry.h"
#include "engine/FieldReader.h"
#include "engine/Scene.h"
#include "engine/SceneError.h"
#include "engine/SceneLoader.h"

namespace enginetest {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Scene text gives a mode by name. The table in readProbe ties each name to its value, and a
// refusal lists the names in that table's order: "Walk, Drive, Fly".
enum class Mode { Walk, Drive, Fly };

// An element of Probe::stops and the nested record of Keeper. Its defaults show through when a
// record leaves a key out: {"delay": 0.5} yields a position of zero.
struct Stop {
    glm::vec3 position{0.0f};
    float delay = 0.0f;
};

// A component with a field of every kind a scene file can give.
struct Probe : engine::Cloneable<Probe> {
    // The default is not zero, so a test can tell a field left alone from one that was reset to
    // zero. The label below serves the same end with "none".
    float speed = 5.0f;
    int count = 0;
    bool flag = false;
    std::string label = "none";
    glm::vec3 offset{0.0f};
    // glm's constructor takes w first, so this is no rotation at all. A scene file puts w last, as
    // in [0, 0, 0, 1].
    glm::quat turn{1, 0, 0, 0};
    Mode mode = Mode::Walk;
    std::vector<float> weights;
    std::vector<std::string> names;
    std::vector<Stop> stops;
    engine::SceneObject* target = nullptr;
    // The file names an object, not a component; the loader finds the Probe on that object and
    // refuses the file if it has none.
    Probe* peer = nullptr;
    std::vector<Probe*> links;
    engine::ObjectRef anchor;
    engine::Transform* look = nullptr;
    engine::ComponentRef<engine::BoxCollider> box;

    // What the component saw when it heard onCreate.
    bool peerSetAtCreate = false;
    // Not owned, and null unless a test's own reader sets it. With null, onEnable records nothing.
    Journal* journal = nullptr;

    std::string_view typeName() const override { return "Probe"; }
    // Keeps the state of that one moment. A peer assigned after onCreate would leave the flag
    // false, which is how the tests tell early resolving from late.
    void onCreate() override { peerSetAtCreate = peer != nullptr; }
    void onEnable() override {
        if (journal) journal->push_back(sceneObject().name() + ".enable");
    }
};

// Runs once for each Probe in a scene text. A key the text leaves out does not touch the member,
// so the defaults above survive. A component key that is not asked for is refused ("sped" is an
// unknown field), so a new member that files may set needs its own line here.
void readProbe(Probe& p, engine::FieldReader& in) {
    in.read("speed", p.speed);
    in.read("count", p.count);
    in.read("flag", p.flag);
    in.read("label", p.label);
    in.read("offset", p.offset);
    in.read("turn", p.turn);
    in.readEnum("mode", p.mode, {{"Walk", Mode::Walk}, {"Drive", Mode::Drive}, {"Fly", Mode::Fly}});
    in.read("weights", p.weights);
    in.read("names", p.names);
    // Called for each array element with a reader that covers just that element. Its keys are
    // checked there as well: {"wait": 1} as the first stop is refused at .../stops/0/wait.
    in.readList("stops", p.stops, [](engine::FieldReader& s, Stop& stop) {
        s.read("position", stop.position);
        s.read("delay", stop.delay);
    });
    // References are given as member pointers, not as p.target, because the object they name may
    // stand later in the text and not exist yet. The members are therefore still null when this
    // function returns, and nothing in here may rely on them.
    in.reference("target", &Probe::target);
    in.reference("peer", &Probe::peer);
    in.reference("links", &Probe::links);
    in.reference("anchor", &Probe::anchor);
    in.reference("look", &Probe::look);
    in.reference("box", &Probe::box);
    // A rule of the kind itself, checked after the value is read. An absent count is the default 0
    // and passes; -1 is refused, and naming the field puts ".../count" in the error's place.
    if (p.count < 0) in.fail("count", "a count is never negative");
}

// Compares each axis within an absolute tolerance, since rotations done in floats seldom land on
// exact zeros and ones. A failure is reported at these lines and not at the caller's, so add a
// SCOPED_TRACE when calling it from a loop.
void expectNear(const glm::vec3& actual, const glm::vec3& expected, float tol = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

// Gives each test an engine that knows the Probe kind, along with helpers to load a text and to
// catch its refusal.
class SceneLoaderTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // "Probe" is the word a scene text writes under "kind". A test may register the same word
        // again with another reader, and its reader is then the one used.
        engine().components().add<Probe>("Probe", readProbe);
    }
    engine::SceneLoader& loader() { return engine().scenes(); }
    // "test.json" is only a label for errors; no file of that name is read. The refusal cases
    // expect it from file(). Without a parent the roots go to the top of the scene.
    std::vector<engine::SceneObject*> load(const std::string& text, engine::SceneObject* parent = nullptr) {
        return loader().loadText(text, "test.json", parent);
    }
    // The error a text gives, or a failure when it loads.
    engine::SceneError refusal(const std::string& text) {
        // Only SceneError is caught. An exception of another type leaves the helper and fails the
        // test, so a refusal has to come as the loader's own error type.
        try {
            load(text);
        } catch (const engine::SceneError& e) {
            return e;
        }
        // ADD_FAILURE marks the test as failed and goes on. FAIL and the ASSERT macros return
        // without a value, so they cannot be used in a function that returns one; hence the
        // placeholder error below.
        ADD_FAILURE() << "loaded: " << text;
        return engine::SceneError("", "", "");
    }
};

// Covers the two ways to write a rotation (three Euler angles in degrees, or four quaternion
// numbers) and the two ways to write a scale (one number for all axes, or three). It also shows
// that a component may carry a "comment" key, although other unknown keys are refused.
TEST_F(SceneLoaderTest, BuildsObjectsTransformsAndEveryKindOfField) {
    const auto roots = load(R"({
      "objects": [
        {"name": "Station", "tag": "Level", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": 2,
         "children": [
           {"name": "Hall", "id": "hall", "rotation": [0, 0, 0.7071068, 0.7071068], "scale": [1, 2, 3],
            "components": [{"kind": "BoxCollider", "center": [0, 1, 0], "size": [4, 2, 4]}]},
           {"name": "Kiosk", "active": false,
            "components": [{"kind": "Probe", "enabled": false, "speed": 2.5, "count": 3, "flag": true,
                            "label": "tea", "offset": [1, 0, -1], "turn": [90, 0, 0], "mode": "Fly",
                            "weights": [1, 0.5, 2], "names": ["a", "b"],
                            "stops": [{"position": [0, 0, 1], "delay": 2}, {"delay": 0.5}],
                            "comment": "comments are allowed anywhere"}]}
         ]},
        {"name": "Empty"}
      ]
    })");
    // ASSERT and not EXPECT, because the lines below index into the roots.
    ASSERT_EQ(roots.size(), 2u);
    engine::SceneObject& station = *roots[0];
    EXPECT_EQ(station.name(), "Station");
    EXPECT_EQ(station.tag(), "Level");
    EXPECT_EQ(station.parent(), nullptr);
    expectNear(station.transform().localPosition, {1, 2, 3});
    expectNear(station.transform().localScale, {2, 2, 2});
    // Forward is +z before turning. A turn of 90 degrees about y takes it to (sin 90, 0, cos 90) =
    // (1, 0, 0).
    expectNear(station.transform().forward(), {1, 0, 0});
    EXPECT_EQ(roots[1]->name(), "Empty");
    // Compares pointers and order, so the roots must stand in the scene in the order of the file,
    // with nothing else beside them.
    EXPECT_EQ(engine().scene().roots(), roots) << "no holder or leftover object";

    engine::SceneObject* hall = station.findChild("Hall");
    ASSERT_NE(hall, nullptr);
    // Half of 90 degrees is 45, and sine and cosine of 45 are both 0.7071068: z and w of the
    // file's quaternion. Read with w first, the same four numbers would be a half turn that sends
    // y to z, and this check would fail.
    expectNear(hall->transform().localRotation * glm::vec3(0, 1, 0), {-1, 0, 0});  // a quarter turn about z
    expectNear(hall->transform().localScale, {1, 2, 3});
    ASSERT_NE(hall->getComponent<engine::BoxCollider>(), nullptr);
    expectNear(hall->getComponent<engine::BoxCollider>()->size, {4, 2, 4});

    engine::SceneObject* kiosk = station.findChild("Kiosk");
    ASSERT_NE(kiosk, nullptr);
    EXPECT_FALSE(kiosk->activeSelf());
    const Probe* p = kiosk->getComponent<Probe>();
    ASSERT_NE(p, nullptr);
    // The component's own switch, separate from the object's "active". The text turns both off,
    // and each is checked by itself.
    EXPECT_FALSE(p->enabled());
    EXPECT_FLOAT_EQ(p->speed, 2.5f);
    EXPECT_EQ(p->count, 3);
    EXPECT_TRUE(p->flag);
    EXPECT_EQ(p->label, "tea");
    expectNear(p->offset, {1, 0, -1});
    // The field "turn" is a quaternion, yet the text gives three angles, so component fields
    // accept both forms just as an object's rotation does.
    expectNear(p->turn * glm::vec3(0, 0, 1), {0, -1, 0});  // 90 degrees about x tips forward down
    EXPECT_EQ(p->mode, Mode::Fly);
    EXPECT_THAT(p->weights, ElementsAre(1.0f, 0.5f, 2.0f));
    EXPECT_THAT(p->names, ElementsAre("a", "b"));
    ASSERT_EQ(p->stops.size(), 2u);
    expectNear(p->stops[0].position, {0, 0, 1});
    EXPECT_FLOAT_EQ(p->stops[0].delay, 2.0f);
    // The second stop gives no position and keeps the zero from Stop, not the position of the stop
    // before it.
    expectNear(p->stops[1].position, {0, 0, 0});
    EXPECT_FLOAT_EQ(p->stops[1].delay, 0.5f);
}

// Names nothing but the kind, so whatever is checked here comes from the member initialisers of
// Probe or from the defaults of a new object.
TEST_F(SceneLoaderTest, AbsentFieldsKeepTheComponentsDefaults) {
    const auto roots = load(R"({"objects": [{"name": "A", "components": [{"kind": "Probe"}]}]})");
    const Probe* p = roots[0]->getComponent<Probe>();
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->enabled());
    EXPECT_FLOAT_EQ(p->speed, 5.0f);
    EXPECT_EQ(p->label, "none");
    EXPECT_EQ(p->mode, Mode::Walk);
    EXPECT_EQ(p->target, nullptr);
    expectNear(roots[0]->transform().localScale, {1, 1, 1});
}

// Paths come in two forms. "Env/Lines/B" starts at the roots of the text; one that begins with a
// dot starts at the object holding the component. From A, "../Lines/B" goes up to Env and down
// again; from B, "../../A" goes up to Lines, then Env, then down to A. "#c" finds an id wherever
// it stands.
TEST_F(SceneLoaderTest, ReferencesResolveByIdAndPathForwardAndBack) {
    const auto roots = load(R"({
      "objects": [
        {"name": "Env", "children": [
          {"name": "A", "components": [{"kind": "Probe", "label": "a",
            "target": "Env/Lines/B", "peer": "#c", "links": ["#c", null, "../Lines/B", "."],
            "anchor": "./Sign", "look": "Camera", "box": "#c"}],
           "children": [{"name": "Sign"}]},
          {"name": "Lines", "children": [
            {"name": "B", "components": [{"kind": "Probe", "label": "b", "peer": "../../A"}]}]},
          {"name": "C", "id": "c", "components": [{"kind": "Probe", "label": "c"}, {"kind": "BoxCollider"}]}
        ]},
        {"name": "Camera"}
      ]
    })");
    engine::SceneObject& env = *roots[0];
    const Probe& a = *env.findChild("A")->getComponent<Probe>();
    const Probe& b = *env.findChild("Lines/B")->getComponent<Probe>();
    const Probe& c = *env.findChild("C")->getComponent<Probe>();
    EXPECT_EQ(a.target, env.findChild("Lines/B"));
    EXPECT_EQ(a.peer, &c) << "a forward reference by id";
    // The null in the text keeps its slot, so list positions match the file. The last entry, ".",
    // is A itself, and so the Probe doing the pointing.
    EXPECT_THAT(a.links, ElementsAre(&c, nullptr, &b, &a));
    EXPECT_EQ(a.anchor.get(), env.findChild("A/Sign"));
    EXPECT_EQ(a.look, &roots[1]->transform());
    EXPECT_EQ(a.box.get(), env.findChild("C")->getComponent<engine::BoxCollider>());
    EXPECT_EQ(b.peer, &a) << "a relative path up the tree";
    EXPECT_TRUE(a.peerSetAtCreate) << "references are in place before onCreate";
    // B's peer stands before it in the text and A's stands after it. Both were set at onCreate, so
    // the order in the text makes no difference.
    EXPECT_TRUE(b.peerSetAtCreate);
}

TEST_F(SceneLoaderTest, ComponentsHearOfTheSceneOnlyOnceItIsWhole) {
    // Takes the place of the reader registered in SetUp. The journal is handed over while the
    // component is read; an onEnable that ran before that would find a null journal and be missing
    // from the list below.
    engine().components().add<Probe>("Probe", [this](Probe& p, engine::FieldReader& in) {
        readProbe(p, in);
        p.journal = &journal;
    });
    auto& holder = engine::createObject("level");
    const auto roots = load(R"({"objects": [
        {"name": "first", "components": [{"kind": "Probe", "peer": "#later"}]},
        {"name": "off", "active": false, "components": [{"kind": "Probe"}]},
        {"name": "second", "id": "later", "components": [{"kind": "Probe"}]}
      ]})",
                            &holder);
    // "off" is inactive, so its Probe is not enabled and writes nothing. The other two follow the
    // order of the file.
    EXPECT_THAT(journal, ElementsAre("first.enable", "second.enable"));
    for (engine::SceneObject* root : roots) EXPECT_EQ(root->parent(), &holder);
    // The inactive object is still built and counted.
    EXPECT_EQ(holder.children().size(), 3u);
}

// Runs each damaged text against one small scene, checks where the error points, and checks that
// the scene is the same afterwards.
TEST_F(SceneLoaderTest, RefusesDamagedFilesNamingWhereAndLeavesNothingBehind) {
    // Defining a prefab only stores its text. loop_a may name loop_b before that exists, and
    // "broken" with its unknown kind is accepted here; faults come out when a scene asks for the
    // prefab.
    engine().scenes().definePrefab("loop_a", R"({"objects": [{"name": "A", "children": [{"prefab": "loop_b"}]}]})");
    engine().scenes().definePrefab("loop_b", R"({"objects": [{"name": "B", "children": [{"prefab": "loop_a"}]}]})");
    engine().scenes().definePrefab("twins", R"({"objects": [{"name": "A"}, {"name": "B"}]})");
    engine().scenes().definePrefab("broken", R"({"objects": [{"name": "A", "components": [{"kind": "Nope"}]}]})");

    // File, place and path are compared exactly, while the problem only has to contain the given
    // words. The file is the one that holds the fault, which for a fault inside a prefab is the
    // prefab's file.
    struct Case {
        const char* why;
        std::string text;
        const char* file;
        const char* place;  // the JSON Pointer of the value at fault
        const char* path;   // the object it belongs to
        const char* problem;
    };
    // Each text holds a few good objects with components before the fault, so
    // that a half-built scene would show.
#define GOOD \
    R"({"name": "Good", "components": [{"kind": "BoxCollider"}, {"kind": "Probe"}], "children": [{"name": "Kid"}]})"
    // The 300 opening brackets are all closed, so the text is valid JSON and only its depth,
    // beyond the 128 levels allowed, can have it refused.
    const std::string deep = R"({"objects": [{"name": "R", "components": [{"kind": "Probe", "names": )" +
                             std::string(300, '[') + std::string(300, ']') + "}]}]}";
    // Places count from zero. In "an unknown kind" GOOD is object 0, so R is object 1, C its child
    // 0 and Teleporter component 1: /objects/1/children/0/components/1/kind, in R/C. The count
    // 3000000000 is a whole number but above 2147483647, the largest 32-bit int. For the looping
    // prefab, the fault lies in loop_b, where loop_a is asked for the second time. When adding a
    // case, work out its place in the same way.
    const Case cases[] = {
        {"malformed JSON", R"({"objects": [)" GOOD ",", "test.json", "", "", "not valid JSON: "},
        {"nested too deep to build", deep, "test.json", "", "", "nested deeper than 128 levels"},
        {"not a scene file", R"([1, 2])", "test.json", "", "", "an object with an \"objects\" array"},
        {"no objects", R"({"things": []})", "test.json", "/things", "", "unknown field"},
        {"an object without a name", R"({"objects": [)" GOOD R"(, {"position": [0, 0, 0]}]})", "test.json",
         "/objects/1/name", "", "missing"},
        {"an unknown object field", R"({"objects": [{"name": "R", "postion": [1, 2, 3]}]})", "test.json",
         "/objects/0/postion", "", "unknown field"},
        {"an unknown kind", R"({"objects": [)" GOOD R"(, {"name": "R", "children": [{"name": "C",
            "components": [{"kind": "Probe"}, {"kind": "Teleporter"}]}]}]})",
         "test.json", "/objects/1/children/0/components/1/kind", "R/C", "unknown component kind \"Teleporter\""},
        {"a component without a kind", R"({"objects": [{"name": "R", "components": [{"speed": 1}]}]})", "test.json",
         "/objects/0/components/0/kind", "R", "missing"},
        {"an unknown component field", R"({"objects": [{"name": "R", "components": [{"kind": "Probe", "sped": 1}]}]})",
         "test.json", "/objects/0/components/0/sped", "R", "unknown field"},
        {"a string for a number", R"({"objects": [{"name": "R", "components": [{"kind": "Probe", "speed": "fast"}]}]})",
         "test.json", "/objects/0/components/0/speed", "R", "expected a number, found a string"},
        {"a fraction for a whole number",
         R"({"objects": [{"name": "R", "components": [{"kind": "Probe", "count": 2.5}]}]})", "test.json",
         "/objects/0/components/0/count", "R", "expected a whole number, found 2.5"},
        {"a whole number out of range",
         R"({"objects": [{"name": "R", "components": [{"kind": "Probe", "count": 3000000000}]}]})", "test.json",
         "/objects/0/components/0/count", "R", "the number 3000000000 is out of range"},
        {"a short vector", R"({"objects": [{"name": "R", "position": [1, 2]}]})", "test.json", "/objects/0/position",
         "R", "expected an array of 3 numbers [x, y, z], found an array of 2"},
        {"a rotation of five numbers", R"({"objects": [{"name": "R", "rotation": [0, 0, 0, 1, 0]}]})", "test.json",
         "/objects/0/rotation", "R", "Euler angles [x, y, z] or a quaternion [x, y, z, w], found an array of 5"},
        {"a zero quaternion", R"({"objects": [{"name": "R", "rotation": [0, 0, 0, 0]}]})", "test.json",
         "/objects/0/rotation", "R", "length 0"},
        {"an unknown enum name", R"({"objects": [{"name": "R", "components": [{"kind": "Probe", "mode": "Swim"}]}]})",
         "test.json", "/objects/0/components/0/mode", "R", "\"Swim\" is none of Walk, Drive, Fly"},
        {"a bad array element",
         R"({"objects": [{"name": "R", "components": [{"kind": "Probe", "weights": [1, true]}]}]})", "test.json",
         "/objects/0/components/0/weights/1", "R", "expected a number, found true or false"},
        {"a bad record field",
         R"({"objects": [{"name": "R", "components": [{"kind": "Probe", "stops": [{}, {"delay": "x"}]}]}]})",
         "test.json", "/objects/0/components/0/stops/1/delay", "R", "expected a number, found a string"},
        {"an unknown record field",
         R"({"objects": [{"name": "R", "components": [{"kind": "Probe", "stops": [{"wait": 1}]}]}]})", "test.json",
         "/objects/0/components/0/stops/0/wait", "R", "unknown field"},
        {"the kind's own check", R"({"objects": [{"name": "R", "components": [{"kind": "Probe", "count": -1}]}]})",
         "test.json", "/objects/0/components/0/count", "R", "a count is never negative"},
        {"a missing id",
         R"({"objects": [)" GOOD R"(, {"name": "R", "components": [{"kind": "Probe", "peer": "#x"}]}]})", "test.json",
         "/objects/1/components/0/peer", "R", "no object has the id \"x\""},
        {"a missing path",
         R"({"objects": [)" GOOD
         R"(, {"name": "R", "components": [{"kind": "Probe", "links": ["Good", "Good/Cat"]}]}]})",
         "test.json", "/objects/1/components/0/links/1", "R", "no object at \"Good/Cat\""},
        {"a target without the component",
         R"({"objects": [)" GOOD R"(, {"name": "R", "components": [{"kind": "Probe", "peer": "Good/Kid"}]}]})",
         "test.json", "/objects/1/components/0/peer", "R", "\"Good/Kid\" has no Probe"},
        {"an ambiguous path",
         R"({"objects": [{"name": "R", "children": [{"name": "Twin"}, {"name": "Twin"}],
             "components": [{"kind": "Probe", "target": "./Twin"}]}]})",
         "test.json", "/objects/0/components/0/target", "R", "ambiguous"},
        {"a path out of the file", R"({"objects": [{"name": "R", "components": [{"kind": "Probe", "target": ".."}]}]})",
         "test.json", "/objects/0/components/0/target", "R", "leads out of the file"},
        {"a reference of the wrong type",
         R"({"objects": [{"name": "R", "components": [{"kind": "Probe", "target": 3}]}]})", "test.json",
         "/objects/0/components/0/target", "R", "expected a reference (a string), found a whole number"},
        {"a duplicate id",
         R"({"objects": [{"name": "A", "id": "x"}, {"name": "B", "children": [{"name": "C", "id": "x"}]}]})",
         "test.json", "/objects/1/children/0/id", "B/C", "\"x\" is already the id of A"},
        {"a prefab that contains itself", R"({"objects": [)" GOOD R"(, {"prefab": "loop_a"}]})",
         "scenes/prefabs/loop_b.json", "/objects/0/children/0/prefab", "B/loop_a",
         "contains itself: loop_a -> loop_b -> loop_a"},
        {"a missing prefab", R"({"objects": [{"name": "R", "children": [{"name": "P", "prefab": "unicorn"}]}]})",
         "test.json", "/objects/0/children/0/prefab", "R/P", "there is no prefab \"unicorn\""},
        {"a prefab with two roots", R"({"objects": [{"prefab": "twins"}]})", "scenes/prefabs/twins.json", "/objects",
         "", "exactly one root object"},
        {"a fault inside a prefab names the prefab's file", R"({"objects": [)" GOOD R"(, {"prefab": "broken"}]})",
         "scenes/prefabs/broken.json", "/objects/0/components/0/kind", "A", "unknown component kind \"Nope\""},
        {"the engine's own kinds check their fields",
         R"({"objects": [{"name": "Cam", "components": [{"kind": "Camera", "fieldOfView": 0}]}]})", "test.json",
         "/objects/0/components/0/fieldOfView", "Cam", "the view would be empty"},
    };
#undef GOOD
    auto& before = engine::createObject("before");
    before.addComponent<engine::BoxCollider>();
    frames(1);
    // Taken once, ahead of the loop and after a frame. Anything one case left behind would make
    // the later cases fail too, so look at the first one reported.
    const std::size_t objects = engine().scene().objectCount();
    const std::size_t components = engine().scene().componentCount();
    for (const Case& c : cases) {
        // The cases share the same assertion lines, so this text is what tells which one failed.
        SCOPED_TRACE(c.why);
        const engine::SceneError e = refusal(c.text);
        EXPECT_EQ(e.file(), c.file);
        EXPECT_EQ(e.place(), c.place);
        EXPECT_EQ(e.objectPath(), c.path);
        EXPECT_THAT(e.problem(), HasSubstr(c.problem));
        EXPECT_THAT(std::string(e.what()), HasSubstr(c.file));
        EXPECT_EQ(engine().scene().objectCount(), objects);
        EXPECT_EQ(engine().scene().componentCount(), components);
        // GOOD brings a collider of its own. If a refused text left it registered with physics,
        // the count would be 2, even if the object itself were gone.
        EXPECT_EQ(engine().scene().physics().colliderCount(), 1u);
        EXPECT_THAT(engine().scene().roots(), ElementsAre(&before));
    }
}

// Pins the wording people read: file, place and problem parted by colons, with the object in
// brackets at the end. The second check gives no object, and the bracketed end is dropped.
TEST_F(SceneLoaderTest, ErrorsReadFilePlaceProblemAndTheObject) {
    const engine::SceneError e("scenes/station.json", "/objects/0/children/2/components/0/weight",
                               "expected a number, found a string", "Environment/Line A");
    EXPECT_STREQ(e.what(),
                 "scenes/station.json: /objects/0/children/2/components/0/weight: expected a number, found a string "
                 "(in Environment/Line A)");
    EXPECT_STREQ(engine::SceneError("a.json", "", "not valid JSON: x").what(), "a.json: not valid JSON: x");
}

TEST_F(SceneLoaderTest, ScenesLoadByNameFromTheAssets) {
    // EXPECT_THROW checks only the type, so the inner try looks at the error first. It has to
    // rethrow, or the macro would see no exception and fail.
    EXPECT_THROW(
        {
            try {
                loader().load("no_such_scene");
            } catch (const engine::SceneError& e) {
                // A scene name becomes a path with "scenes/" before it and ".json" after it, and
                // the error shows that path rather than the bare name.
                EXPECT_EQ(e.file(), "scenes/no_such_scene.json");
                throw;
            }
        },
        engine::SceneError);
}

// Adds the prefab "bus", whose references use ids, a relative path and the root's own name. The
// text is stored in SetUp and read when a test first asks for it, by which time the Probe kind is
// registered.
class PrefabTest : public SceneLoaderTest {
protected:
    void SetUp() override {
        SceneLoaderTest::SetUp();
        // A bus whose driver knows its own door, seat and body.
        loader().definePrefab("bus", R"({"objects": [
          {"name": "Bus", "id": "body", "position": [0, 0, 5], "components": [{"kind": "BoxCollider"}],
           "children": [
             {"name": "Driver", "components": [{"kind": "Probe", "target": "../Door", "links": ["#seat", "#seat"],
                                               "box": "#body", "anchor": "Bus"}]},
             {"name": "Door"},
             {"name": "Seat", "id": "seat", "components": [{"kind": "Probe", "label": "seat"}]}
           ]}
        ]})");
    }
};

// A copy that kept the template's pointers would look right until its objects were compared. Both
// copies are therefore checked after both exist, each against its own children.
TEST_F(PrefabTest, CopiesPointAtTheirOwnObjects) {
    const engine::Prefab& bus = loader().prefab("bus");
    ASSERT_NE(bus.root(), nullptr);
    // The template is a real object in the scene, only inactive, while the copies made from it are
    // active.
    EXPECT_FALSE(bus.root()->activeInHierarchy()) << "the template never runs";

    // Without arguments the copy stands where the prefab's text puts its root, (0, 0, 5). With a
    // position and a rotation, as below, the given position replaces that one and is not added to
    // it.
    engine::SceneObject& first = bus.instantiate();
    engine::SceneObject& second = bus.instantiate({10, 0, 0}, glm::quat(1, 0, 0, 0));
    EXPECT_TRUE(first.activeInHierarchy());
    expectNear(first.transform().position(), {0, 0, 5});
    expectNear(second.transform().position(), {10, 0, 0});
    for (engine::SceneObject* copy : {&first, &second}) {
        const Probe& driver = *copy->findChild("Driver")->getComponent<Probe>();
        EXPECT_EQ(driver.target, copy->findChild("Door"));
        const Probe* seat = copy->findChild("Seat")->getComponent<Probe>();
        // Both entries name the same seat, so both must lead to the one Seat of this copy.
        EXPECT_THAT(driver.links, ElementsAre(seat, seat));
        EXPECT_EQ(driver.box.get(), copy->getComponent<engine::BoxCollider>());
        EXPECT_EQ(driver.anchor.get(), copy);
    }
    // Compares addresses: asking again returns the same Prefab, so a reference to it may be kept.
    EXPECT_EQ(&loader().prefab("bus"), &bus) << "read once";
    EXPECT_EQ(&engine::instantiatePrefab("bus").scene(), &engine().scene());
}

// An instance may change the root's name, id, position and tag, and add components and children.
// The file around it reaches the objects inside by path, under the new name.
TEST_F(PrefabTest, InstancesInAFileTakeOverridesAndAnswerToPaths) {
    const auto roots = load(R"({"objects": [
      {"name": "Depot", "children": [
        {"prefab": "bus", "name": "Bus 7", "id": "seven", "position": [3, 0, 0], "tag": "Vehicle",
         "components": [{"kind": "Probe", "label": "extra", "target": "Depot/Bus 7/Door"}],
         "children": [{"name": "Sign"}]}
      ]},
      {"name": "Watcher", "components": [{"kind": "Probe", "peer": "Depot/Bus 7/Seat", "target": "#seven"}]}
    ]})");
    engine::SceneObject* bus = roots[0]->findChild("Bus 7");
    ASSERT_NE(bus, nullptr);
    EXPECT_EQ(bus->tag(), "Vehicle");
    // The instance's position takes the place of the prefab's (0, 0, 5); the two are not summed.
    expectNear(bus->transform().localPosition, {3, 0, 0});
    EXPECT_NE(bus->findChild("Sign"), nullptr);
    const Probe& driver = *bus->findChild("Driver")->getComponent<Probe>();
    EXPECT_EQ(driver.target, bus->findChild("Door"));
    // The driver's anchor is written "Bus", and it still resolves although this instance is called
    // "Bus 7". Renaming an instance does not break references inside the prefab.
    EXPECT_EQ(driver.anchor.get(), bus) << "the prefab's own paths use its own root name";
    // The prefab's root has no Probe of its own, so the one found here is the one the instance
    // added.
    const Probe& extra = *bus->getComponent<Probe>();
    EXPECT_EQ(extra.label, "extra");
    EXPECT_EQ(extra.target, bus->findChild("Door"));
    const Probe& watcher = *roots[1]->getComponent<Probe>();
    EXPECT_EQ(watcher.peer, bus->findChild("Seat")->getComponent<Probe>());
    EXPECT_EQ(watcher.target, bus);
}

// Clearing the scene destroys the template as well, since it lives there. The Prefab object stays,
// and asking the loader for it again builds a new template.
TEST_F(PrefabTest, ATemplateClearedWithTheSceneIsReadAgain) {
    const engine::Prefab& bus = loader().prefab("bus");
    engine().scene().clear();
    EXPECT_EQ(bus.root(), nullptr);
    // Has to exist before the call below, as it is there to catch what that call logs.
    engine::Log::Capture log;
    engine::SceneObject& stub = bus.instantiate();
    EXPECT_TRUE(log.containsError("the template of the prefab \"bus\" is gone"));
    EXPECT_EQ(stub.name(), "bus");

    const engine::Prefab& again = loader().prefab("bus");
    // The new template goes into the same Prefab, so a reference held from before the clear works
    // again.
    EXPECT_EQ(&again, &bus);
    ASSERT_NE(again.root(), nullptr);
    EXPECT_NE(again.instantiate().findChild("Door"), nullptr);
}

// The fault is a reference, and references are resolved once the objects exist. X has thus been
// built by the time the error comes, and the unchanged count shows it was removed again.
TEST_F(PrefabTest, ABrokenPrefabLeavesNoTemplateBehind) {
    loader().definePrefab("bad", R"({"objects": [{"name": "X", "components": [{"kind": "Probe", "peer": "#none"}]}]})");
    const std::size_t objects = engine().scene().objectCount();
    EXPECT_THROW(loader().prefab("bad"), engine::SceneError);
    EXPECT_EQ(engine().scene().objectCount(), objects);
}

// A kind that reads one nested record and looks at the object it goes on.
struct Keeper : engine::Cloneable<Keeper> {
    Stop home;
    // Set while the component is being read, so it tells what was on the object at that moment,
    // not at the end of loading.
    bool besideABox = false;
    std::string_view typeName() const override { return "Keeper"; }
};

TEST_F(SceneLoaderTest, ARecordFieldIsReadWithTheRulesOfItsComponent) {
    engine().components().add<Keeper>("Keeper", [](Keeper& k, engine::FieldReader& in) {
        // The inner reader covers only the "home" object, and places in its errors run through it,
        // as in ".../home/delay".
        in.readRecord("home", [&](engine::FieldReader& r) {
            r.read("position", k.home.position);
            r.read("delay", k.home.delay);
        });
        // Depends on the order in the text: the BoxCollider is listed ahead of the Keeper. A
        // reader that looks at its neighbours can count only on those listed before it.
        k.besideABox = in.object().getComponent<engine::BoxCollider>() != nullptr;
    });
    const auto roots = load(R"({"objects": [{"name": "Gate", "components": [
        {"kind": "BoxCollider"}, {"kind": "Keeper", "home": {"position": [1, 2, 3], "delay": 4}}]}]})");
    ASSERT_EQ(roots.size(), 1u);
    const auto* keeper = roots[0]->getComponent<Keeper>();
    ASSERT_NE(keeper, nullptr);
    expectNear(keeper->home.position, {1, 2, 3});
    EXPECT_FLOAT_EQ(keeper->home.delay, 4.0f);
    EXPECT_TRUE(keeper->besideABox) << "the components listed before are on the object while it is read";

    const struct {
        const char* home;
        const char* place;
        const char* problem;
    } cases[] = {
        {R"({"dealy": 4})", "/objects/0/components/0/home/dealy", "unknown field"},
        {R"({"delay": "soon"})", "/objects/0/components/0/home/delay", "expected a number, found a string"},
        {"[4]", "/objects/0/components/0/home", "expected an object, found an array"},
    };
    // A bad key or value is placed at the key inside the record. For "[4]" the record itself is of
    // the wrong type, so the place ends at "home". The streamed text names the case, as
    // SCOPED_TRACE does above.
    for (const auto& c : cases) {
        const engine::SceneError e =
            refusal(std::string(R"({"objects": [{"name": "Gate", "components": [{"kind": "Keeper", "home": )") +
                    c.home + "}]}]}");
        EXPECT_EQ(e.place(), c.place) << c.home;
        EXPECT_THAT(e.problem(), HasSubstr(c.problem)) << c.home;
    }
}

}  // namespace
}  // namespace enginetest
