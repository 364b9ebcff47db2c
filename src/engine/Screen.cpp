/*
 * Reads and changes the screen size kept in the running engine's input state, with no copy of its
 * own; setSize() hands the current dpiScale() back because setScreen() takes it together with the
 * size.
 */
#include "engine/Screen.h"

#include <string>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"

namespace engine {

int Screen::width() { return Engine::current().input().screenWidth(); }
int Screen::height() { return Engine::current().input().screenHeight(); }

void Screen::setSize(int width, int height) {
    if (width < 1 || height < 1) {
        Log::error("Screen: ignored size " + std::to_string(width) + " x " + std::to_string(height));
        return;
    }
    InputState& input = Engine::current().input();
    input.setScreen(width, height, input.dpiScale());
}

}  // namespace engine
