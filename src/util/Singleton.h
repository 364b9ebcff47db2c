// Singleton components.
//
// Singleton<T>: the first T created becomes `instance`; a later copy destroys
// its own scene object at creation. When the instance is destroyed, `instance`
// becomes empty. An instance whose object is already being destroyed no longer
// counts as living, so a replacement created in the same frame takes over.
// PersistentSingleton<T>: as above, and the instance's object survives scene
// changes.
//
// A derived class that overrides onCreate/onDestroy calls the base first and
// checks isInstance() before doing its own set-up.
#pragma once

#include "engine/Component.h"
#include "engine/SceneObject.h"

namespace Core::Utilities {

template <class T>
class Singleton : public engine::Component {
public:
    // The instance, or null. It may be an instance whose object is being
    // destroyed at the end of this frame; instanceExists() tells them apart.
    static T* instance() { return s_instance; }
    static bool instanceExists() { return s_instance != nullptr && !s_instance->sceneObject().destroyed(); }

    bool isInstance() const { return s_instance == this; }

    void onCreate() override {
        if (instanceExists() && s_instance != this) {
            engine::destroy(&sceneObject());
            return;
        }
        s_instance = static_cast<T*>(this);
    }

    void onDestroy() override {
        if (s_instance == this) s_instance = nullptr;
    }

private:
    static inline T* s_instance = nullptr;
};

template <class T>
class PersistentSingleton : public Singleton<T> {
public:
    void onCreate() override {
        Singleton<T>::onCreate();
        if (this->isInstance()) this->sceneObject().setDontDestroyOnLoad(true);
    }
};

}  // namespace Core::Utilities
