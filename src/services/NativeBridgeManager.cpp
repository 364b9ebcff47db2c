/*
 * Plain forwarding to the native port: each getter asks anew and returns the answer as it came,
 * with nothing cached or checked here.
 */
#include "services/NativeBridgeManager.h"

#include "engine/Log.h"
#include "platform/NativePort.h"

namespace PassengerOrvellan {

namespace {
// Looked up on every call instead of being held in a static, so the port that is current at that
// moment answers.
platform::NativePort& native() { return platform::NativePort::current(); }
}  // namespace

std::string NativeBridgeManager::GetGAID() { return native().gaid(); }
std::string NativeBridgeManager::GetImei() { return native().imei(); }
std::string NativeBridgeManager::GetOaid() { return native().oaid(); }
std::string NativeBridgeManager::GetAndroidID() { return native().androidId(); }
std::string NativeBridgeManager::getUA() { return native().userAgent(); }
std::string NativeBridgeManager::GetSign() { return native().signature(); }
bool NativeBridgeManager::IsDebug() { return native().isDebug(); }
std::string NativeBridgeManager::GetChannel() { return native().channel(); }

void NativeBridgeManager::facebookbReportAdEvent(int type) {
    engine::Log::error("==Tallowen==, facebookbReportAdEvent");
    native().reportAdEvent(type);
}

}  // namespace PassengerOrvellan
