// Where a frame's input comes from: the front end's backend that fills the
// engine's input state (Input.h) once per frame, in the first phase of the
// frame, before any component runs. The desktop front end reads its window's
// events; a headless run has none (no source: the state stays as it is), and
// a test may play recorded input.
#pragma once

namespace engine {

class InputState;

class InputSource {
public:
    virtual ~InputSource() = default;
    // Called with the state already cleared of last frame's presses and wheel.
    virtual void poll(InputState& state) = 0;
};

}  // namespace engine
