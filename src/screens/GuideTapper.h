// The tutorial played on its view as a player plays it: a dialog is read for
// a moment and tapped away, a finger step is tapped where the finger points
// once it has arrived, a marker step is tapped to open the marked building,
// and a waiting step is watched until the station moves it on. The taps go
// through the interface's pointer, as a finger's would.
#pragma once

namespace PassengerOrvellan {

class GuideView;

// The tutorial's view when it is up, else null.
GuideView* ShownGuideView();

// One look at the tutorial; true while its view is up or a forced step runs
// (the player attends to nothing else).
bool TapGuideOnScreens();

}  // namespace PassengerOrvellan
