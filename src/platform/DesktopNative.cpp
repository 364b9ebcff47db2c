// The desktop native part: the analytics lines, the purchase history, the
// store, then the three Java classes it registers and their install.
// DesktopNative.h says where each answer comes from.
#include "platform/DesktopNative.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/Device.h"
#include "engine/JsonText.h"
#include "engine/Log.h"
#include "engine/WallClock.h"
#include "platform/AtomicFile.h"
#include "platform/JavaInterop.h"
#include "platform/NativeCallbacks.h"
#include "platform/RegularFile.h"
#include "platform/Settings.h"

namespace platform {

namespace {

namespace fs = std::filesystem;
using ordered = nlohmann::ordered_json;

// 8 MiB. This is used when the settings hold no native.analyticsMaxBytes; a value of zero or below
// there turns the moving aside off.
constexpr std::int64_t kDefaultAnalyticsMaxBytes = std::int64_t{8} * 1024 * 1024;
// Valid indexes run from 0 to one below this count, so 15 is the last product accepted by default.
constexpr std::int64_t kDefaultProductCount = 16;
constexpr const char* kHistoryFile = "purchases.json";

// Everything the desktop part remembers between calls. There is one instance for the process, and
// uninstall puts it back to these defaults by assigning a fresh State, so a field added here needs
// a default that means "not installed".
struct State {
    bool installed = false;
    // Borrowed, not owned: the caller's Settings object has to outlive the installed part, because
    // each answer is read through this pointer when it is asked for.
    const Settings* settings = nullptr;  // the run's, from install to uninstall
    NativeStorage storage = NativeStorage::Files;
    std::vector<std::string> analyticsLines;  // NativeStorage::Memory
    // Same entry shape as in the history file, {"index", "time"}, so both storages go through
    // indexesOf alike.
    ordered purchasesInMemory = ordered::array();
    DesktopNative::PaymentPrompt prompt;
    // A null object means none was handed out yet; instanceOf creates it on the first request.
    JavaObject bridge;  // what getInstance hands out, one per install
    JavaObject billing;
};

// Built on first use, so no other static initialiser can reach it before it exists.
State& state() {
    static State s;
    return s;
}

// The run's settings while installed; outside a run every key has its default.
const Settings& settings() {
    static const Settings kNone;
    return state().settings ? *state().settings : kNone;
}

// UTC time in ISO 8601 form with milliseconds, for example 2024-03-05T07:08:09.042Z.
std::string timeText() {
    const auto now = engine::WallClock::now();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    // Integer division rounds toward zero, so a time before 1970 needs one second less when there
    // is a remainder. With ms = -1 the division gives 0 and the remainder -1, which makes second
    // -1 and millisecond 999: 1969-12-31T23:59:59.999Z.
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000 - (ms % 1000 < 0 ? 1 : 0));
    const int millis = static_cast<int>(((ms % 1000) + 1000) % 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char buf[96];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, millis);
    return buf;
}

// An indent of -1 puts the whole value on one line, which the analytics file needs since each line
// there is one object; line breaks inside texts are escaped. The history is written with an indent
// of 2.
std::string dump(const ordered& j, int indent = -1) {
    // Texts that are not UTF-8 are written with replacement characters rather
    // than throwing away the whole line.
    return j.dump(indent, ' ', false, ordered::error_handler_t::replace);
}

// ---- analytics file ----

void appendAnalytics(std::string_view kind, std::string_view name, ordered params) {
    // The memory branch returns before any path is worked out, so a run with this storage leaves
    // the data folder alone.
    if (state().storage == NativeStorage::Memory) {
        ordered line;
        line["time"] = timeText();
        line["kind"] = kind;
        line["name"] = name;
        line["params"] = std::move(params);
        auto& lines = state().analyticsLines;
        // At the limit the oldest line goes first, so the list holds the newest ones and never
        // grows past the limit.
        if (lines.size() >= DesktopNative::kAnalyticsMemoryLimit) lines.erase(lines.begin());
        lines.push_back(dump(line));
        return;
    }
    const std::string path = DesktopNative::analyticsFile();
    ordered line;
    line["time"] = timeText();
    line["kind"] = kind;
    line["name"] = name;
    line["params"] = std::move(params);
    std::error_code ec;
    // The size is looked at before the append, so the file can end up past the limit by the line
    // that crosses it. With a limit of 100 and a file of 99 bytes the line is still added; the
    // next call finds 100 or more and moves the file aside.
    const std::int64_t limit = settings().getInt("native.analyticsMaxBytes", kDefaultAnalyticsMaxBytes);
    const auto size = fs::file_size(path, ec);
    // A file that does not exist yet sets ec, and the size returned is then the largest possible
    // number, so ec has to be tested first. The cast is sound because limit is known to be
    // positive by then.
    if (!ec && limit > 0 && size >= static_cast<std::uintmax_t>(limit)) {
        // The rename replaces an earlier ".1", so at most one older file is kept. If it fails, the
        // line is still appended to the full file.
        fs::rename(path, path + ".1", ec);
        if (ec) engine::Log::error("==Tallowen==, cannot move the full analytics file aside: " + ec.message());
    }
    // Appended only to a plain file of the data folder's own: a link in its
    // place (symbolic or hard) would have the game write wherever it points.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    // With O_NONBLOCK, a named pipe that nobody reads fails here at once instead of stopping the
    // game until a reader comes. O_NOFOLLOW turns a symbolic link into ELOOP, which gets its own
    // message.
    if (fd < 0) {
        engine::Log::error("==Tallowen==, cannot write the analytics file " + path + ": " +
                           (errno == ELOOP ? std::string("it is a symbolic link, which is not followed")
                                           : std::string(std::strerror(errno))));
        return;
    }
    // The check is made on the open descriptor and not on the path, so the file examined is the
    // very one written to, even if the name is changed in between. A link count above 1 shows a
    // hard link, which O_NOFOLLOW does not stop.
    struct stat held {};
    if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode) || held.st_nlink > 1) {
        ::close(fd);
        engine::Log::error("==Tallowen==, cannot write the analytics file " + path +
                           ": it is not a plain file of its own (a link or another kind); the line is left out");
        return;
    }
    // Object and line break go out in one write on an O_APPEND descriptor, so the line is placed
    // at the end of the file as it is at that moment.
    const std::string text = dump(line) + "\n";
    const ssize_t written = ::write(fd, text.data(), text.size());
    ::close(fd);
    // A short write counts as a failure too, not only -1.
    if (written != static_cast<ssize_t>(text.size()))
        engine::Log::error("==Tallowen==, cannot write the analytics file " + path);
}

// ---- purchase history ----

struct History {
    // Stays empty when either flag below is set, so callers look at the flags before taking an
    // empty list to mean that nothing was bought.
    ordered purchases = ordered::array();
    bool damaged = false;   // not a history: kept aside before a new one is written
    bool unusable = false;  // a folder, or unreadable: left alone, nothing is recorded
};

// 4 MiB. A larger file is not parsed; readHistoryFile reports it as damaged.
constexpr std::size_t kMaxHistoryBytes = 4u << 20;

// Sorts a text into three outcomes: a usable list, damaged (the next purchase moves the file aside
// and starts anew) or unusable (nothing may replace it). `origin` is used only in the log lines.
History parseHistory(std::string_view text, const std::string& origin) {
    History h;
    std::string problem;
    bool tooDeep = false;
    std::optional<ordered> parsed = engine::parseOrderedJsonText(text, problem, &tooDeep);
    if (tooDeep) {
        // It may well be a history whose entries hold more than we read: it
        // stays where it is, and nothing is written over it.
        engine::Log::error("==Tallowen==, the purchase history " + origin + ": " + problem + "; it is left as it is");
        h.unusable = true;
        return h;
    }
    ordered doc = parsed ? std::move(*parsed) : ordered();
    // The tests run from left to right and each relies on the one before: doc is a null value when
    // parsing failed, and "purchases" is looked up only once doc is known to be an object that has
    // it.
    if (!parsed || !doc.is_object() || !doc.contains("purchases") || !doc["purchases"].is_array()) {
        engine::Log::error("==Tallowen==, the purchase history " + origin + " cannot be read; it is kept aside");
        h.damaged = true;
        return h;
    }
    for (const auto& p : doc["purchases"]) {
        // An index of 7 passes, while 7.0 or "7" does not. Accepted entries are copied whole, so
        // fields other than the index survive when addToHistory writes the list back. A rejected
        // entry is logged and the rest are still read.
        if (p.is_object() && p.contains("index") && p["index"].is_number_integer())
            h.purchases.push_back(p);
        else
            engine::Log::error("==Tallowen==, the purchase history " + origin +
                               " holds an entry without an index: " + dump(p));
    }
    return h;
}

// The history file at `path`, whatever the storage of the installed part.
History readHistoryFile(const std::string& path) {
    const RegularFile file = RegularFile::read(path, kMaxHistoryBytes);
    switch (file.status) {
        case RegularFile::Status::Missing:
            // A missing file is the normal state before the first purchase: an empty list with
            // neither flag set, so addToHistory goes on to create it.
            return {};  // nothing bought yet
        case RegularFile::Status::Read:
            // The view points into file.bytes without copying; `file` lives until the function
            // returns, which covers the whole parse.
            return parseHistory(std::string_view(reinterpret_cast<const char*>(file.bytes.data()), file.bytes.size()),
                                path);
        // Marked damaged, not unusable, so the next purchase renames the file and recording can go
        // on.
        case RegularFile::Status::TooLarge: {
            engine::Log::error("==Tallowen==, the purchase history " + path + " cannot be read (" + file.error +
                               "); it is kept aside");
            History h;
            h.damaged = true;
            return h;
        }
        // Any other status means that what is there could not be judged, so it is marked unusable
        // and addToHistory will not replace it.
        default: {
            engine::Log::error("==Tallowen==, the purchase history " + path + " cannot be read (" + file.error +
                               "); it is left as it is");
            History h;
            h.unusable = true;
            return h;
        }
    }
}

// The history of the installed part, from whichever storage it uses. The memory list is copied, so
// changes to the result do not reach the state.
History readHistory() {
    if (state().storage == NativeStorage::Memory) {
        History h;
        h.purchases = state().purchasesInMemory;
        return h;
    }
    return readHistoryFile(DesktopNative::purchaseHistoryFile());
}

// The bought indexes, each once, in the order first bought.
std::vector<int> indexesOf(const History& h) {
    std::vector<int> out;
    for (const auto& p : h.purchases) {
        // The lookup and the conversion need no check here: parseHistory lets through only entries
        // with an integer index, and addToHistory writes the memory entries itself.
        const auto v = p["index"].get<std::int64_t>();
        // An index such as 3000000000 does not fit an int; it is skipped, since narrowing it would
        // name a different product.
        if (v < INT32_MIN || v > INT32_MAX) continue;
        const int index = static_cast<int>(v);
        // Entries 3, 1, 3 give 3, 1: a later purchase of the same product does not move it.
        if (std::find(out.begin(), out.end(), index) == out.end()) out.push_back(index);
    }
    return out;
}

// Adds one purchase and tells whether it was recorded. With files the whole history is read,
// extended and written back. A product bought again gets another entry; indexesOf removes the
// repeats when the history is read.
bool addToHistory(int index) {
    if (state().storage == NativeStorage::Memory) {
        ordered entry;
        entry["index"] = index;
        entry["time"] = timeText();
        state().purchasesInMemory.push_back(std::move(entry));
        return true;
    }
    History h = readHistory();
    const std::string path = DesktopNative::purchaseHistoryFile();
    if (h.unusable) {
        engine::Log::error("==Tallowen==, product " + std::to_string(index) + " is not recorded in the history");
        return false;
    }
    if (h.damaged) {
        std::string aside = path + ".damaged";
        // Looks for a free name, because a rename would replace an earlier kept file: first
        // ".damaged", then ".damaged.1", ".damaged.2" and so on.
        for (int n = 1; fs::exists(aside); ++n) aside = path + ".damaged." + std::to_string(n);
        std::error_code ec;
        fs::rename(path, aside, ec);
        if (ec) {
            // Never write over what may still hold the player's purchases.
            engine::Log::error("==Tallowen==, cannot keep the damaged purchase history aside (" + ec.message() +
                               "); product " + std::to_string(index) + " is not recorded");
            return false;
        }
    }
    // After a damaged file was moved aside h.purchases is empty, so the new history begins with
    // this purchase alone.
    ordered entry;
    entry["index"] = index;
    entry["time"] = timeText();
    h.purchases.push_back(std::move(entry));
    ordered doc;
    doc["purchases"] = std::move(h.purchases);
    std::string error;
    // The atomic write matters because this replaces the complete list: a failure part way must
    // not cost the player the earlier purchases.
    if (!writeFileAtomically(path, dump(doc, 2) + "\n", &error)) {
        engine::Log::error("==Tallowen==, the purchase of product " + std::to_string(index) +
                           " is not recorded in the history: " + error);
        return false;
    }
    return true;
}

// ---- the store ----

void paid(int index) {
    // Recorded before the post, so a game that answers the callback by asking for purchaseHistory
    // can already find this index in it.
    addToHistory(index);
    engine::Log::info("googlePay " + std::to_string(index) + ": paid");
    // The player has paid: the game hears of it even when the history could not be written.
    NativeCallbacks::post(kPurchaseNativeToGame, std::to_string(index));
}

void googlePay(int index) {
    const std::int64_t count = settings().getInt("native.store.productCount", kDefaultProductCount);
    // With the default count of 16, index 15 is accepted and 16 refused. A count of zero or less
    // refuses every product.
    if (index < 0 || index >= count) {
        engine::Log::error("==Tallowen==, googlePay: no product with index " + std::to_string(index));
        return;
    }
    // Shared and not a plain bool, because a std::function can be copied and may be called after
    // this function has returned. All copies see the same flag, so one payment cannot be recorded
    // and reported twice.
    auto answered = std::make_shared<bool>(false);
    DesktopNative::Answer answer = [index, answered](bool ok) {
        if (*answered) {
            engine::Log::error("==Tallowen==, googlePay " + std::to_string(index) + " was answered twice");
            return;
        }
        *answered = true;
        if (ok)
            paid(index);
        else
            engine::Log::info("googlePay " + std::to_string(index) + ": cancelled");
    };
    if (state().prompt) {
        // The prompt may keep the answer for a later frame; it captures the index by value and
        // shares the flag, so nothing in it refers to this call's locals.
        state().prompt(index, std::move(answer));
        return;
    }
    const std::string outcome = settings().getString("native.store.outcome", "success");
    if (outcome == "fail") {
        // The store could not take the payment: as with a cancelled one, the game hears nothing.
        engine::Log::info("googlePay " + std::to_string(index) + ": the payment failed");
        *answered = true;
        return;
    }
    // An unknown value is only reported here; the comparison below then yields false, so a
    // misspelt setting never counts as paid.
    if (outcome != "success" && outcome != "cancel")
        engine::Log::error("Settings: \"native.store.outcome\" is \"" + outcome +
                           "\" (\"success\", \"cancel\" or \"fail\"); the payment is cancelled");
    answer(outcome == "success");
}

// Indexes 3 and 1 become "3,1". An empty or unreadable history becomes an empty text, which
// purchaseHistory still posts, so the game gets its reply either way.
std::string joinHistory() {
    std::string out;
    for (int index : DesktopNative::purchaseHistory()) {
        if (!out.empty()) out += ',';
        out += std::to_string(index);
    }
    return out;
}

// ---- the classes ----

JavaValue text(std::string_view key, std::string_view fallback = "") {
    return JavaValue(settings().getString(key, fallback));
}

// `slot` is a pointer to member that picks which State field holds the instance. The object is
// made on the first call and handed out again afterwards, until install or uninstall clears the
// field.
JavaValue instanceOf(JavaObject State::*slot, std::string_view className) {
    JavaObject& o = state().*slot;
    if (o.isNull()) o = JavaRuntime::newObject(className);
    return JavaValue(o);
}

std::shared_ptr<NativeClass> makeNativeBridge() {
    auto cls = std::make_shared<NativeClass>(std::string(kNativeBridgeClass));
    using T = JavaType;
    constexpr auto kInstance = CallKind::Instance;
    cls->define("getInstance", CallKind::Static, {}, T::Object,
                [](NativeCall&) { return instanceOf(&State::bridge, kNativeBridgeClass); });
    struct Id {
        const char* method;
        const char* key;
    };
    static constexpr Id kIds[] = {
        {"getGAID", "native.identifiers.gaid"},    {"getImei", "native.identifiers.imei"},
        {"getOaid", "native.identifiers.oaid"},    {"getAndroidID", "native.identifiers.androidId"},
        {"getUa", "native.identifiers.userAgent"}, {"GetSign", "native.identifiers.signature"},
    };
    for (const auto& id : kIds) {
        // Copies the pointer for the lambda, which outlives the loop. It points to a string
        // literal, valid for the whole run. The setting itself is read at each call, not here.
        const char* key = id.key;
        cls->define(id.method, kInstance, {}, T::Text, [key](NativeCall&) { return text(key); });
    }
    cls->define("IsDebug", kInstance, {}, T::Bool,
                [](NativeCall&) { return JavaValue(settings().getBool("native.isDebug", false)); });
    cls->define("facebookbReportAdEvent", kInstance, {T::Int32}, T::Void, [](NativeCall& c) {
        ordered params;
        params["type"] = c.int32(0);
        appendAnalytics("ad_event", "facebookbReportAdEvent", std::move(params));
        return JavaValue{};
    });
    return cls;
}

std::shared_ptr<NativeClass> makeBillHelper() {
    auto cls = std::make_shared<NativeClass>(std::string(kBillHelperClass));
    using T = JavaType;
    cls->define("getInstance", CallKind::Static, {}, T::Object,
                [](NativeCall&) { return instanceOf(&State::billing, kBillHelperClass); });
    cls->define("googlePay", CallKind::Instance, {T::Int32}, T::Void, [](NativeCall& c) {
        googlePay(c.int32(0));
        return JavaValue{};
    });
    // The Java method returns nothing; the indexes travel back through the PurchaseRestore
    // callback.
    cls->define("purchaseHistory", CallKind::Instance, {}, T::Void, [](NativeCall&) {
        NativeCallbacks::post(kPurchaseRestore, joinHistory());
        return JavaValue{};
    });
    return cls;
}

std::shared_ptr<NativeClass> makeFirebaseUtils() {
    auto cls = std::make_shared<NativeClass>(std::string(kFirebaseUtilsClass));
    using T = JavaType;
    constexpr auto kStatic = CallKind::Static;
    // Parameters of an unexpected class are reported, but the event is still written.
    cls->define("logEvent", kStatic, {T::Text, T::Object}, T::Void, [](NativeCall& c) {
        const JavaObject& map = c.object(1);
        if (!map.isNull() && map.className() != "java.util.HashMap")
            engine::Log::error("==Tallowen==, logEvent " + c.text(0) + ": the parameters are a " + map.className() +
                               ", not a java.util.HashMap; they are left out");
        // Starts as an object because a default JSON value is null: an event without parameters is
        // written with "params": {} and not null.
        ordered params = ordered::object();
        for (const auto& [k, v] : hashMapEntries(map)) params[k] = v;
        appendAnalytics("event", c.text(0), std::move(params));
        return JavaValue{};
    });
    // The property name takes the line's "name" field, and its value is wrapped as {"value": ...}
    // so that "params" is an object here as well.
    cls->define("setUserProperties", kStatic, {T::Text, T::Text}, T::Void, [](NativeCall& c) {
        ordered params;
        params["value"] = c.text(1);
        appendAnalytics("user_property", c.text(0), std::move(params));
        return JavaValue{};
    });
    cls->define("getChannel", kStatic, {}, T::Text, [](NativeCall&) { return text("native.channel", "desktop"); });
    cls->define("getPurchaseIndex", kStatic, {}, T::Int64,
                [](NativeCall&) { return JavaValue(settings().getInt("native.featuredOfferIndex", 0)); });
    cls->define("openAppstore", kStatic, {}, T::Void, [](NativeCall&) {
        const std::string url = settings().getString("native.appStoreUrl", "");
        engine::Log::info(url.empty() ? "openAppstore: the desktop game has no store page"
                                      : "openAppstore: the store page is " + url);
        return JavaValue{};
    });
    cls->define("getInter_open", kStatic, {}, T::Int64,
                [](NativeCall&) { return JavaValue(settings().getInt("native.interstitial.open", 0)); });
    cls->define("getInter_cd_time", kStatic, {}, T::Int64,
                [](NativeCall&) { return JavaValue(settings().getInt("native.interstitial.cooldownSeconds", 0)); });
    // An interstitial on the desktop: shown and watched at once ("9", then
    // "6" on the next frame), or none to show ("fail": nothing comes back).
    cls->define("showInter", kStatic, {}, T::Void, [](NativeCall&) {
        // Only exactly 1 switches interstitials on; the default 0 and any other number leave them
        // off, and the game gets no message.
        if (settings().getInt("native.interstitial.open", 0) != 1) {
            engine::Log::info("showInter: interstitials are switched off");
            return JavaValue{};
        }
        const std::string outcome = settings().getString("native.interstitial.outcome", "shown");
        if (outcome == "shown") {
            DesktopNative::sendAdMessage(9);
            DesktopNative::sendAdMessage(6);
        } else if (outcome == "fail") {
            engine::Log::info("showInter: no interstitial to show");
        } else {
            engine::Log::error("==Tallowen==, native.interstitial.outcome \"" + outcome +
                               "\" is neither shown nor fail; no interstitial shown");
        }
        return JavaValue{};
    });
    return cls;
}

}  // namespace

// Also serves as a reset: lines, in-memory purchases and handed-out instances from an earlier
// install are dropped. The payment prompt is left as it is, so it may be set before or after this
// call.
void DesktopNative::install(const Settings& settings, NativeStorage storage) {
    State& s = state();
    // The state is filled before the classes are registered, so their methods find the settings
    // and storage in place from the first call.
    s.settings = &settings;
    s.storage = storage;
    s.analyticsLines.clear();
    s.purchasesInMemory = ordered::array();
    s.bridge = JavaObject();
    s.billing = JavaObject();
    JavaRuntime::registerClass(makeNativeBridge());
    JavaRuntime::registerClass(makeBillHelper());
    JavaRuntime::registerClass(makeFirebaseUtils());
    s.installed = true;
}

void DesktopNative::uninstall() {
    State& s = state();
    JavaRuntime::unregisterClass(kNativeBridgeClass);
    JavaRuntime::unregisterClass(kBillHelperClass);
    JavaRuntime::unregisterClass(kFirebaseUtilsClass);
    // Clears the settings pointer, after which settings() falls back to defaults, and drops the
    // payment prompt, which has to be set again for the next run.
    s = State{};
}

bool DesktopNative::installed() { return state().installed; }

NativeStorage DesktopNative::storage() { return state().storage; }

std::vector<std::string> DesktopNative::analyticsLines() { return state().analyticsLines; }

void DesktopNative::setPaymentPrompt(PaymentPrompt prompt) { state().prompt = std::move(prompt); }

std::string DesktopNative::analyticsFile() {
    // Read at each call, so the path follows the current settings and data folder.
    const std::string name = settings().getString("native.analyticsFile", "analytics.jsonl");
    // Only a file name: the analytics stay inside the data folder.
    const std::string safe = fs::path(name).filename().string();
    return (fs::path(engine::Device::persistentDataPath()) / (safe.empty() ? "analytics.jsonl" : safe)).string();
}

std::string DesktopNative::purchaseHistoryFile() {
    return (fs::path(engine::Device::persistentDataPath()) / kHistoryFile).string();
}

// A damaged or unusable history gives an empty list here; purchaseHistoryIn is the call that tells
// that case from "nothing bought".
std::vector<int> DesktopNative::purchaseHistory() { return indexesOf(readHistory()); }

std::optional<std::vector<int>> DesktopNative::purchaseHistoryIn(const std::string& dataFolder) {
    const History h = readHistoryFile((fs::path(dataFolder) / kHistoryFile).string());
    // A missing file sets neither flag, so it yields an empty list and not nullopt.
    if (h.damaged || h.unusable) return std::nullopt;
    return indexesOf(h);
}

std::optional<std::vector<int>> DesktopNative::parsePurchaseHistory(std::string_view json) {
    const History h = parseHistory(json, "text");
    if (h.damaged || h.unusable) return std::nullopt;
    return indexesOf(h);
}

bool DesktopNative::sendAdMessage(int code) {
    // Codes 0 to 10 inclusive are posted as decimal text; others are logged and nothing reaches
    // the game.
    if (code < 0 || code > 10) {
        engine::Log::error("==Tallowen==, there is no ad message " + std::to_string(code));
        return false;
    }
    NativeCallbacks::post(kNativeToGame, std::to_string(code));
    return true;
}

}  // namespace platform
