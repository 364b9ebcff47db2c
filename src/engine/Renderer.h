// What shows a frame: the front end's backend called once per frame, in its
// last phase, after the deferred destroys, so it sees the scene as the frame
// left it. The desktop front end draws through its window; a headless run
// has none and shows nothing.
#pragma once

namespace engine {

class Scene;

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void present(const Scene& scene) = 0;
};

}  // namespace engine
