// SingletonBase<T>: a plain object created on first use. The first read of
// instance() makes T with its default constructor (which may be private when
// T befriends SingletonBase<T>) and then calls T::Init(); during Init the
// instance is already readable. When Init throws, the half-made object is
// dropped and the next read tries again. instanceExists() reads (and so
// creates) the instance and is always true.
#pragma once

#include <memory>

namespace Core::Utilities {

template <class T>
class SingletonBase {
public:
    static T& instance() {
        if (!_instance) {
            _instance.reset(new T());
            try {
                _instance->Init();
            } catch (...) {
                _instance.reset();
                throw;
            }
        }
        return *_instance;
    }

    static bool instanceExists() {
        instance();
        return true;
    }

    // Drops the instance so the next read makes a fresh one (tests, tools).
    static void resetForTests() { _instance.reset(); }

protected:
    SingletonBase() = default;
    ~SingletonBase() = default;

private:
    static inline std::unique_ptr<T> _instance;
};

}  // namespace Core::Utilities
