// The desktop store's question to the player: each payment the game asks the
// desktop native part for waits here until the player pays or cancels it in a
// small window over the game (paid: the game hears of it on a later frame and
// grants; cancelled, or the game closed meanwhile: nothing is paid).
#pragma once

#include <deque>

#include "platform/DesktopNative.h"

class StorePrompt {
public:
    // Asks the player from now on, until the prompt goes away.
    void install();
    ~StorePrompt();

    // A payment waits for the player (the game's clicks should not reach the screens below).
    bool open() const { return !waiting_.empty(); }
    // The window of the oldest payment waiting; inside an ImGui frame.
    void draw(float pixelWidth, float pixelHeight, float scale);

private:
    struct Payment {
        int product;
        platform::DesktopNative::Answer answer;
    };
    std::deque<Payment> waiting_;
    bool installed_ = false;
};
