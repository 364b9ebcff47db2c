// SingletonBase<T>: a plain object created on first use. The first read of
// instance() makes T with its default constructor (which may be private when
// T befriends SingletonBase<T>) and then calls T::Init(); during Init the
// instance is already readable. When Init throws, the half-made object is
// destroyed and the next read tries again from nothing. instanceExists()
// reads (and so creates) the instance and is always true; created() asks
// without creating.
//
// The instance belongs to the run that made it (engine/InstanceScope.h): it
// is destroyed when that run's engine shuts down, so every run of the game
// (the session, a test, a tool command) starts from fresh managers.
#pragma once

#include <memory>

#include "engine/InstanceScope.h"

namespace Core::Utilities {

template <class T>
class SingletonBase {
public:
    static T& instance() {
        if (!_instance) create();
        return *_instance;
    }

    static bool instanceExists() {
        instance();
        return true;
    }

    // True once made and until its run ends; never creates.
    static bool created() { return _instance != nullptr; }

    // Destroys the instance now so the next read makes a fresh one (tests, tools).
    static void resetForTests() {
        if (!_instance) return;
        T* old = _instance;
        if (!_owner || !_owner->release(old)) {
            _instance = nullptr;
            delete old;
        }
    }

protected:
    SingletonBase() = default;
    ~SingletonBase() = default;

private:
    static void create() {
        std::unique_ptr<T> made(new T());
        _instance = made.get();
        try {
            _instance->Init();
        } catch (...) {
            _instance = nullptr;
            throw;
        }
        _owner = &engine::InstanceScope::current();
        _owner->adopt(made.release(), &releaseInstance);
    }

    static void releaseInstance(void* object) {
        T* t = static_cast<T*>(object);
        if (_instance == t) {
            _instance = nullptr;
            _owner = nullptr;
        }
        delete t;
    }

    static inline T* _instance = nullptr;
    static inline engine::InstanceScope* _owner = nullptr;
};

}  // namespace Core::Utilities
