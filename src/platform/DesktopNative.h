// The desktop native part: what the Android native part answers, for a player
// on a desktop machine. It registers the game's three Java classes with the
// interop stand-in (JavaInterop.h):
//
//   com.brenvik.NativeBridge          static getInstance; instance getGAID, getImei,
//                                     getOaid, getAndroidID, getUa, GetSign (texts),
//                                     IsDebug (bool), facebookbReportAdEvent(int)
//   com.brenvik.Orvellan.BillHelper   static getInstance; instance googlePay(int),
//                                     purchaseHistory()
//   com.firebase.FirebaseUtils        static logEvent(String, HashMap),
//                                     setUserProperties(String, String), getChannel,
//                                     getPurchaseIndex, openAppstore, getInter_open,
//                                     getInter_cd_time (the numbers are long), showInter
//
// Where the answers come from (settings keys, see assets/settings.json):
//   identifiers    native.identifiers.{gaid, imei, oaid, androidId, userAgent, signature}
//   channel        native.channel;   IsDebug: native.isDebug
//   featured offer native.featuredOfferIndex
//   interstitials  native.interstitial.open (1 on), native.interstitial.cooldownSeconds,
//                  native.interstitial.outcome: what showInter does ("shown": it
//                  answers "9" and "6", "fail": nothing)
//   store          native.store.outcome ("success", "cancel" or "fail": how a payment the
//                  player is not asked about turns out), native.store.productCount
//   store page     native.appStoreUrl (openAppstore only writes a log line)
//
// Analytics events, user properties and ad events go to a JSON-lines file in
// the persistent data folder (native.analyticsFile, "analytics.jsonl"), one
// object per line: {"time", "kind" ("event", "user_property", "ad_event"),
// "name", "params"}. When it grows past native.analyticsMaxBytes it is moved to
// "<file>.1" and a new one begins.
//
// A paid product is added to the purchase history ("purchases.json" in the
// data folder, rewritten atomically) before the game hears of it through
// PurchaseNativeToGame; "purchaseHistory" answers PurchaseRestore with the
// bought indexes, each once, in the order first bought, joined by ",". A
// cancelled payment calls nothing back. A history file that cannot be read is
// kept aside as "purchases.json.damaged" before a new one is written; one that
// is a folder or cannot be read for lack of permission is left alone, and a
// purchase is then not recorded (the game still hears of it).
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/JavaInteropPort.h"
#include "platform/NativePart.h"

namespace platform {

// Where the desktop native part keeps what it writes: the analytics lines and
// the purchase history in the data folder, or in memory only (a headless run
// and the tests: the same answers, no file written).
enum class NativeStorage { Files, Memory };

class DesktopNative {
public:
    // Called once with the player's answer: true when the payment went through.
    using Answer = std::function<void(bool paid)>;
    // Asks whoever decides (the desktop game asks the player) about a payment;
    // may answer at once or on a later frame.
    using PaymentPrompt = std::function<void(int productIndex, Answer answer)>;

    // Registers the three classes (again: replaces them and forgets the
    // instances handed out). The answers are read from the settings given, the
    // run's, which must stay until uninstall().
    static void install(const Settings& settings, NativeStorage storage = NativeStorage::Files);
    static void uninstall();
    static bool installed();

    // Empty: the setting native.store.outcome decides at once.
    static void setPaymentPrompt(PaymentPrompt prompt);

    static NativeStorage storage();
    // The analytics lines written since install, when kept in memory (the
    // newest kAnalyticsMemoryLimit of them); empty with files.
    static std::vector<std::string> analyticsLines();
    static constexpr std::size_t kAnalyticsMemoryLimit = 1024;

    static std::string analyticsFile();
    static std::string purchaseHistoryFile();
    // The bought indexes, each once, in the order first bought.
    static std::vector<int> purchaseHistory();
    // The same from a history's text; nullopt when the text is not a history.
    static std::optional<std::vector<int>> parsePurchaseHistory(std::string_view json);
    // The bought indexes of the history file kept in a data folder, whether or
    // not a native part is installed (the game puts its lasting purchases back
    // from it when its stored settings had to be replaced): empty when there is
    // none yet, nullopt (with a log line) when it cannot be read.
    static std::optional<std::vector<int>> purchaseHistoryIn(const std::string& dataFolder);

    // Sends the game an ad message ("0" to "10") through NativeToGame, as the
    // Android part does for its interstitials; other codes are refused.
    static bool sendAdMessage(int code);
};

// The desktop native part as a backend a front end hands to the game session.
class DesktopNativePart final : public NativePart {
public:
    explicit DesktopNativePart(NativeStorage storage) : storage_(storage) {}
    void install(const Settings& settings) override { DesktopNative::install(settings, storage_); }
    void uninstall() override { DesktopNative::uninstall(); }
    NativeStorage storage() const { return storage_; }

private:
    NativeStorage storage_;
};

}  // namespace platform
