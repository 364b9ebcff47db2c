/*
 * Creates the game's short-lived effects and keeps the list of those now live. ConfigureEffects
 * loads the table, checks the buttons' sounds against it, then hands spawners to the effects
 * manager and clips to the audio manager. Particle effects and their money texts are pooled copies
 * of hidden templates, so Configure has to run before they can spawn; bursts, sparkles and waves
 * are fresh objects under the top canvas. Effects register themselves through track and untrack,
 * and LiveEffects asks each registered source to describe itself.
 */
#include "effects/EffectsManager.h"

#include <algorithm>

#include "effects/AudioManager.h"
#include "effects/AwardBar.h"
#include "effects/BoomAward.h"
#include "effects/KAutoDestroy.h"
#include "effects/ParticleEffect.h"
#include "effects/ParticleText.h"
#include "effects/ScreenEffect.h"
#include "engine/AudioSource.h"
#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/InstanceScope.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/ViewCheck.h"
#include "ui/Button.h"
#include "ui/UserInterface.h"
#include "util/PoolManager.h"
#include "util/Poolable.h"

namespace PassengerOrvellan {
namespace {

// The run's effects manager (engine/InstanceScope.h): a new run starts with
// no spawners and no live effects.
EffectsManager* s_manager = nullptr;

constexpr float kSpawnMargin = 0.1f;
constexpr int kAwardCount = 8;
constexpr float kClickSeconds = 0.6f;
constexpr float kWaveSeconds = 0.8f;
constexpr float kWaveStagger = 0.12f;

ui::Vec2 interfaceSize() {
    const ui::UserInterface* interface = ui::UserInterface::instance();
    return interface ? interface->screenSize() : ui::Vec2{720.0f, 1280.0f};
}

// The first camera whose name holds "UICamera".
const engine::Camera* uiCamera() {
    for (const engine::Camera* camera : engine::Camera::allCameras())
        if (camera->sceneObject().name().find("UICamera") != std::string::npos) return camera;
    return nullptr;
}

}  // namespace

EffectsManager& EffectsManager::instance() {
    if (!s_manager) {
        s_manager = new EffectsManager();
        // The run's scope owns the manager. The pointer is cleared before the delete, so
        // existing() already gives null while the destructor runs, and only if it still points at
        // this manager.
        engine::InstanceScope::current().adopt(s_manager, [](void* p) {
            if (s_manager == p) s_manager = nullptr;
            delete static_cast<EffectsManager*>(p);
        });
    }
    return *s_manager;
}

EffectsManager* EffectsManager::existing() { return s_manager; }

// Built on first use, and built again with both canvases whenever root_ no longer holds an object.
engine::SceneObject& EffectsManager::root() {
    if (!root_) {
        engine::SceneObject& object = engine::createObject("EffectsManager");
        root_ = &object;
        gameWorldCanvas_ = &engine::createObject("GameWorldCanvas", &object);
        topEffectCanvas_ = &engine::createObject("TopEffectCanvas", &object);
    }
    return *root_.get();
}

engine::SceneObject* EffectsManager::topCanvas() {
    // Called for its side effect: it makes the canvas that the next line returns.
    root();
    return topEffectCanvas_.get();
}

void EffectsManager::Configure(const EffectsTable& table) {
    spawnersDic.clear();
    // When the table lists a kind twice, the first spawner wins.
    for (const ParticleSpawner& s : table.spawners) spawnersDic.try_emplace(s.name, s);
    engine::SceneObject& parent = root();
    // The copies come from the pool manager's pools.
    if (!Core::Utilities::PoolManager::instanceExists())
        engine::createObject("PoolManager").addComponent<Core::Utilities::PoolManager>();
    // Each kind's template: hidden, copied by its pool.
    for (const auto& [name, spawner] : spawnersDic) {
        engine::ObjectRef& held = templates_[name];
        // A second Configure keeps the templates it already has. One whose kind has left the table
        // stays too, but SpawnParticleEffect refuses it because spawnerOf finds nothing.
        if (held) continue;
        engine::SceneObject& t = engine::createObject("Template_" + std::string(NameOf(name)), &parent);
        t.addComponent<Core::Utilities::Poolable>(name == ParticleName::MoneyBlast ? 32 : 8);
        t.addComponent<ParticleEffect>().kind = name;
        t.setActive(false);
        held = &t;
    }
    if (!textTemplate_) {
        engine::SceneObject& t = engine::createObject("TextTemplate", &parent);
        t.addComponent<Core::Utilities::Poolable>(32);
        t.addComponent<ParticleText>();
        t.setActive(false);
        textTemplate_ = &t;
    }
    configured_ = true;
}

const ParticleSpawner* EffectsManager::spawnerOf(ParticleName name) const {
    const auto it = spawnersDic.find(name);
    return it == spawnersDic.end() ? nullptr : &it->second;
}

bool EffectsManager::IsInView(const glm::vec3& worldPos, float width, float /*height*/) {
    return engine::isInView(worldPos, width);
}

engine::SceneObject* EffectsManager::SpawnParticleEffect(engine::SceneObject& parent, ParticleName name, bool isFlow,
                                                         const std::string& money, bool isExpression,
                                                         const std::string& picName) {
    const ParticleSpawner* spawner = spawnerOf(name);
    const auto templ = templates_.find(name);
    // An unconfigured kind gives null, as does a parent out of view, so callers must be ready for
    // no effect at all.
    if (!spawner || templ == templates_.end() || !templ->second) return nullptr;
    const glm::vec3 at = parent.transform().position();
    // Off screen nothing is made: no copy taken, no text.
    if (!IsInView(at, kSpawnMargin, kSpawnMargin)) return nullptr;
    // The view test above uses the parent's own position; the spawner's offset is added only
    // afterwards.
    spawnPosition = at + spawner->offset;

    const engine::SceneObject& original = *templ->second.get();
    engine::SceneObject& copy = Core::Utilities::Poolable::TryGetPoolable(original);
    copy.transform().setPosition(spawnPosition);
    copy.transform().setRotation(original.transform().rotation());
    // A pooled copy may have been used before, so its effect is restarted on each spawn. The
    // picture name is passed on only for an expression.
    if (auto* effect = copy.getComponent<ParticleEffect>()) effect->Restart(isExpression ? picName : std::string());
    if (isFlow) copy.setParent(&parent, true);
    copy.setName("PE_" + std::string(NameOf(name)));
    // A lifetime of 0 means that no return to the pool is scheduled here, and the copy stays out
    // until something else takes it back.
    if (spawner->lifetime != 0.0f) Core::Utilities::Poolable::TryPool(&copy, spawner->lifetime);

    // The text is a second pooled copy, tied to the blast through SetTextData. The money string is
    // used for this kind alone, which is why SpawnParticleExpressionEffect can pass a plain "0"
    // for the faces it spawns.
    if (name == ParticleName::MoneyBlast && textTemplate_) {
        engine::SceneObject& text = Core::Utilities::Poolable::TryGetPoolable(*textTemplate_.get());
        if (auto* particleText = text.getComponent<ParticleText>())
            particleText->SetTextData(money, &copy, interfaceSize());
        text.setParent(gameWorldCanvas_.get(), false);
    }
    return &copy;
}

engine::SceneObject* EffectsManager::SpawnParticleExpressionEffect(engine::SceneObject& parent, ParticleName name,
                                                                   const std::string& angryName) {
    return SpawnParticleEffect(parent, name, true, "0", true, angryName);
}

engine::SceneObject* EffectsManager::SpawnBoomAward(BoomAwardType type) {
    const ui::Vec2 size = interfaceSize();
    glm::vec2 end = BoomAward::DefaultEnd(type, size.x);
    // Without a bar the default end point stands and no counter is held. With one, the hold begins
    // here and lasts until the burst's arrival event, so every hold needs the burst created below.
    if (bar_) {
        // The bar's counter, from interface pixels to the burst's canvas (centred, y up).
        const ui::Vec2 target = bar_->HoldForAward(type);
        // On a 720 by 1280 interface a counter at (600, 100) becomes (600 - 360, 640 - 100) =
        // (240, 540).
        end = {target.x - size.x * 0.5f, size.y * 0.5f - target.y};
    }
    engine::SceneObject& burst = engine::createObject("BoomAward", topCanvas());
    burst.transform().localPosition = glm::vec3(0.0f);
    burst.transform().localScale = glm::vec3(1.0f);
    burst.addComponent<BoomAward>().Init(type, kAwardCount, end);
    AudioManager::Play(AudioName::GetAward);
    return &burst;
}

void EffectsManager::ShowClickButtonEF_K() {
    glm::vec2 pointer{0.0f};
    if (engine::Engine::exists()) {
        const engine::InputState& input = engine::InputState::current();
        // A touch takes precedence over the mouse; with no engine the pointer stays at the origin.
        pointer = input.touchCount() > 0 ? input.touches().front().position : input.mousePosition();
    }
    engine::SceneObject& sparkle = engine::createObject("ClickEF", topCanvas());
    auto& effect = sparkle.addComponent<ScreenEffect>();
    effect.kind = "Click";
    const ui::UserInterface* interface = ui::UserInterface::instance();
    // Only the interface position is converted. The camera ray below needs the pointer in its
    // original screen coordinates.
    effect.screen = interface ? interface->fromScreenPoint(pointer) : pointer;
    if (const engine::Camera* camera = uiCamera()) {
        // Where the pointer's ray meets the plane n . p = -floorDis; the origin if it misses.
        const engine::Ray ray = camera->screenPointToRay(pointer);
        const glm::vec3 n = camera->sceneObject().transform().forward();
        const float along = glm::dot(n, ray.direction);
        // Putting origin + s * direction into the plane equation gives s. With n = (0, 0, 1), an
        // origin at z = -10, a direction of (0, 0, 1) and floorDis = 5, s = (-5 + 10) / 1 = 5,
        // which lands at z = -5. A parallel ray gets -1 and so counts as a miss, like a plane
        // behind the origin.
        const float distance = along != 0.0f ? (-floorDis - glm::dot(n, ray.origin)) / along : -1.0f;
        effect.world = distance >= 0.0f ? ray.point(distance) : glm::vec3(0.0f);
    } else if (!warnedNoUiCamera_) {
        // Remembered so that the message is logged once per manager, not on every tap.
        warnedNoUiCamera_ = true;
        engine::Log::info("effects: no camera named UICamera; the tap sparkle stands at the pointer on the interface");
    }
    sparkle.addComponent<KAutoDestroy>().destroyAfterTime = kClickSeconds;
}

void EffectsManager::ShowPorpertyIconWaveEF_K(ui::Vec2 position) {
    for (int i = 0; i < 3; ++i) {
        engine::SceneObject& wave = engine::createObject("shuxingClickEF", topCanvas());
        auto& effect = wave.addComponent<ScreenEffect>();
        effect.kind = "Wave";
        effect.screen = position;
        // A negative age delays the wave, and the destroy time grows by the same amount. The third
        // wave starts at -0.24 and is removed after 1.04 s, which leaves it the same 0.8 s as the
        // first.
        effect.age = -kWaveStagger * static_cast<float>(i);
        wave.addComponent<KAutoDestroy>().destroyAfterTime = kWaveSeconds + kWaveStagger * static_cast<float>(i);
    }
}

std::vector<LiveEffect> EffectsManager::LiveEffects() const {
    std::vector<LiveEffect> out;
    out.reserve(live_.size());
    // A source may append several entries or none: a burst adds one per element, and nothing once
    // it has sent its event.
    for (const LiveEffectSource* source : live_) source->describe(out);
    return out;
}

void EffectsManager::track(const LiveEffectSource* source) {
    // The list holds plain pointers and owns nothing, so a source must untrack itself before it is
    // gone. Tracking one twice keeps a single entry.
    if (std::find(live_.begin(), live_.end(), source) == live_.end()) live_.push_back(source);
}

void EffectsManager::untrack(const LiveEffectSource* source) {
    // Removing a source that is not listed does nothing, so BoomAward can untrack on disable and
    // again on destroy.
    live_.erase(std::remove(live_.begin(), live_.end(), source), live_.end());
}

void ConfigureEffects(const std::string& assetsRoot, engine::AudioSource* music) {
    const EffectsTable table = LoadEffectsTable(EffectsTablePath(assetsRoot));
    // Every button's click names a sound of the table: a typo is a load error, never a silent button.
    for (engine::SceneObject* root : engine::Engine::current().scene().roots())
        for (const ui::Button* button : root->getComponentsInChildren<ui::Button>(true)) {
            // A button with no click sound is allowed and skipped.
            if (button->clickSound.empty()) continue;
            const bool held = std::any_of(table.audio.begin(), table.audio.end(),
                                          [&](const AudioRes& a) { return a.clip == button->clickSound; });
            if (!held)
                throw EffectsError(EffectsTablePath(assetsRoot).string() + ": the button " +
                                   button->sceneObject().name() + " plays the sound \"" + button->clickSound +
                                   "\", which the table does not hold");
        }
    // Comes after the button check, so a bad sound name throws before either manager has been
    // changed.
    EffectsManager::instance().Configure(table);
    AudioManager* audio = AudioManager::Instance;
    if (!audio) audio = &engine::createObject("AudioManager").addComponent<AudioManager>();
    audio->Configure(table.audio);
    // May be null; the audio manager's next lateUpdate then tells the player that the music is
    // off.
    audio->audioSource = music;
}

}  // namespace PassengerOrvellan
