// The example of docs/scenes.md loads as it stands and does what the text says.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "EngineFixture.h"
#include "engine/Animator.h"
#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/SceneLoader.h"

namespace enginetest {
namespace {

// The JSON blocks of the document, by the file each says it is
// ("<!-- file: scenes/x.json -->" on the line before the block).
std::map<std::string, std::string> exampleFiles(const std::string& markdown) {
    std::map<std::string, std::string> files;
    std::istringstream in(markdown);
    std::string line, pending;
    const std::string marker = "<!-- file: ";
    while (std::getline(in, line)) {
        if (line.rfind(marker, 0) == 0) {
            pending = line.substr(marker.size(), line.find(" -->") - marker.size());
        } else if (!pending.empty() && line == "```json") {
            std::string block;
            while (std::getline(in, line) && line != "```") block += line + "\n";
            files[pending] = block;
            pending.clear();
        }
    }
    return files;
}

TEST(SceneDocTest, TheExampleLoadsAndBehavesAsDescribed) {
    std::ifstream doc(std::string(STATION_SOURCE_DIR) + "/docs/scenes.md");
    ASSERT_TRUE(doc) << "docs/scenes.md";
    std::stringstream text;
    text << doc.rdbuf();
    const auto files = exampleFiles(text.str());
    ASSERT_EQ(files.count("scenes/prefabs/kiosk.json"), 1u);
    ASSERT_EQ(files.count("scenes/example.json"), 1u);

    engine::Log::setEcho(false);
    engine::EngineSettings settings;
    settings.storePath = ":memory:";
    settings.device.screenWidth = 800;
    settings.device.screenHeight = 600;
    engine::Engine engine(settings);
    engine.scenes().definePrefab("kiosk", files.at("scenes/prefabs/kiosk.json"));
    const auto roots = engine.scenes().loadText(files.at("scenes/example.json"), "scenes/example.json");
    ASSERT_EQ(roots.size(), 2u);
    engine.frame(0.02f);

    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    EXPECT_TRUE(camera->orthographic);
    engine::SceneObject* tea = roots[1]->findChild("Tea Kiosk");
    engine::SceneObject* map = roots[1]->findChild("Map Kiosk");
    ASSERT_NE(tea, nullptr);
    ASSERT_NE(map, nullptr);
    EXPECT_FALSE(map->activeSelf());
    EXPECT_NE(tea->findChild("Sign"), nullptr);
    EXPECT_EQ(tea->getComponent<engine::Animator>()->currentState(), "Selling");

    // The camera looks down at 45 degrees at the middle of the floor.
    const auto hit = camera->raycastFromScreen({400, 300});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(&hit->collider->sceneObject(), roots[1]->findChild("Floor"));
    EXPECT_NEAR(glm::length(hit->point), 0.0f, 1e-3f);
    // And the tea kiosk is in view at its place.
    EXPECT_TRUE(camera->isInView(tea->transform().position(), 0.0f));
}

}  // namespace
}  // namespace enginetest
