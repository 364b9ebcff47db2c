// The native part the game's Java calls reach (on a phone, the Android native
// part): the front end chooses one and hands it to the game session, which
// installs it for the run with the run's settings and takes it away at the end.
//
//   DesktopNativePart(NativeStorage::Files)   the desktop game: analytics lines and
//                                             purchases written in the data folder
//   DesktopNativePart(NativeStorage::Memory)  the headless runner and the tests: the
//                                             same answers, nothing written
//
// The game never calls a native part directly: it calls the typed port of
// NativePort.h, whose one adapter (JavaInteropPort.h) reaches the installed
// part through the Java interop.
#pragma once

namespace platform {

class Settings;

class NativePart {
public:
    virtual ~NativePart() = default;
    // The settings are the session's; they stay until uninstall().
    virtual void install(const Settings& settings) = 0;
    virtual void uninstall() = 0;
};

}  // namespace platform
