// The native part the game's Java calls reach (on a phone, the Android native
// part): the front end chooses one and hands it to the game session, which
// installs it for the run and takes it away at the end.
//
//   DesktopNativePart(NativeStorage::Files)   the desktop game: analytics lines and
//                                             purchases written in the data folder
//   DesktopNativePart(NativeStorage::Memory)  the headless runner and the tests: the
//                                             same answers, nothing written
#pragma once

namespace platform {

class NativePart {
public:
    virtual ~NativePart() = default;
    virtual void install() = 0;
    virtual void uninstall() = 0;
};

}  // namespace platform
