// The tutorial's stage hand: it turns the camera to the station object of
// the current guide step (locking the station's input while the camera
// travels), starts the second phase once the player can afford facility 2,
// ends the tutorial for good the moment facility 2 is bought, and, once the
// tutorial is over, flies the camera to a newly bought facility (or a VIP
// visitor) and lights the office's marker while the next facility is
// affordable. The guide's view (screens/GuideView) shows the steps.
//
// The record's guideStepId is the tutorial's state: 0 for a new player, a
// step id while a step is current, -1 between the forced steps and the second
// phase, -2 once the tutorial is finished.
//
// One per station scene (made with it, src/station/StationScene); its markers
// and camera targets are the station's own objects, wired there.
#pragma once

#include <string_view>
#include <vector>

#include "engine/SceneObject.h"
#include "ui/Messages.h"
#include "util/Singleton.h"

namespace PassengerOrvellan {

class CameraRig;

enum class CameraState { Stop = 0, Run = 1, RunAndNoEffect = 2 };

// A station object for a step id (a marker and camera target) or a facility id.
struct GuidePoint {
    int id = 0;
    engine::ObjectRef go;
};

class GuideManager : public Core::Utilities::Singleton<GuideManager> {
public:
    // Asks for a camera flight outside the forced steps: a facility just
    // bought (Run: the flight ends with the build effect), a VIP visitor or a
    // task's help (RunAndNoEffect), after delayTime seconds.
    struct CustomMessage {
        CameraState cameraState = CameraState::Stop;
        int facilityId = 0;
        float delayTime = 0.0f;
    };
    // Sends the message to the running interface (the guide manager hears it while enabled).
    static void Send(CameraState state, int facilityId, float delayTime);

    // Markers over the station by step id; they are also the camera targets of the steps.
    std::vector<GuidePoint> CameraPanTo;
    // Camera targets outside the forced steps, by facility id (101 the rich visitor, 102 the VIP car).
    std::vector<GuidePoint> NormalCameraPanTo;
    // Shown while the next facility is affordable after the tutorial (the office's marker).
    engine::ObjectRef hintMarker;

    CameraState cameraState = CameraState::Stop;
    int nextUnlockIdx = 0;  // index in the facility table of the next facility to suggest

    // Every marker of that step id on; all markers off.
    void ShowSanJ(int id);
    void HideSanJ();
    // Adds (or replaces) a camera target outside the forced steps.
    void SetNormalTarget(int id, const engine::SceneObject& go);

    engine::SceneObject* LookAt() const { return _lookAt.get(); }
    // The forced steps' camera follows the first car and passenger the station brings; a
    // passenger boarding ends the follow.
    void FollowDuringTutorial(const engine::SceneObject& agent) { _lookAt = &agent; }
    void ClearTarget() { SetLookAt(nullptr); }
    // True while a camera flight holds the station's input back.
    bool CameraTravelling() const { return _travelling; }

    std::string_view typeName() const override { return "GuideManager"; }
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void start() override;
    void lateUpdate() override;
    void onDestroy() override;

private:
    void OnMessage(const CustomMessage& m);
    void SetLookAt(engine::SceneObject* target);
    // One frame of the flight to the target; true once the camera faces it (within a degree).
    bool TurnCamera();
    void SetInput(bool enabled);
    void PlayBuildEffect();
    void ShowGuideView();
    void UpdateHint();
    engine::SceneObject* LookAtFor(int id) const;
    engine::SceneObject* NormalLookAtFor(int id) const;

    engine::ObjectRef _lookAt;
    float _timer = 0.0f;
    float _delayTime = 0.0f;
    float _flightSeconds = 0.0f;
    bool _travelling = false;
    CameraRig* rig = nullptr;
    ui::Messages::Subscription _listening;
};

}  // namespace PassengerOrvellan
