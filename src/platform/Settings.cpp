// The workings of Settings; platform/Settings.h says what it is for and what it depends on.
#include "platform/Settings.h"

#include <filesystem>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/Device.h"
#include "engine/JsonFault.h"
#include "engine/JsonText.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "platform/RegularFile.h"

namespace platform {

namespace {

using nlohmann::json;

// A text nested too deep is refused before it is built (engine/JsonText.h):
// merging and copying settings walk the whole value.
std::optional<json> parseObject(std::string_view text, std::string_view origin) {
    std::string problem;
    std::optional<json> parsed = engine::parseJsonText(text, problem);
    if (!parsed) {
        engine::Log::error("Settings: " + std::string(origin) + ": " + problem + "; it is ignored");
        return std::nullopt;
    }
    // Valid JSON such as [1,2] is refused too, because lookups and merging go by key from the top
    // level down. Either refusal has logged its line by the time nullopt is returned, so callers
    // simply skip the text.
    if (!parsed->is_object()) {
        engine::Log::error("Settings: " + std::string(origin) + ": " +
                           engine::jsonwords::expected("an object", *parsed) + "; it is ignored");
        return std::nullopt;
    }
    return parsed;
}

// Kinds as a reader of settings sees them: every number is a number.
std::string kindOf(const json& v) { return v.is_number() ? "a number" : engine::jsonwords::kindOf(v); }

// Lays one object over another, key by key. Objects on both sides are merged recursively, so
// {"a":{"b":2}} over {"a":{"b":1,"c":3}} changes b and keeps c. Other values, arrays included, are
// replaced whole, and only by the same kind: 2.5 may replace 1, but "2" may not. A null in the
// base accepts every kind.
void mergeInto(json& base, const json& over, const std::string& prefix, std::string_view origin) {
    for (auto it = over.begin(); it != over.end(); ++it) {
        // The dotted path serves the error line only; the lookup uses the bare key at this level.
        const std::string path = prefix.empty() ? it.key() : prefix + "." + it.key();
        auto found = base.find(it.key());
        if (found == base.end()) {
            // A key the base lacks is taken with no check of its kind; a getter that reads it
            // later does that check.
            base[it.key()] = it.value();
        } else if (found->is_object() && it->is_object()) {
            mergeInto(*found, *it, path, origin);
        } else if (kindOf(*found) != kindOf(*it) && !found->is_null()) {
            engine::Log::error("Settings: " + std::string(origin) + ": \"" + path + "\": expected " + kindOf(*found) +
                               ", found " + kindOf(*it) + "; the value stays " + found->dump());
        } else {
            *found = *it;
        }
    }
}

// A settings file is a few kilobytes; anything past this is not one.
constexpr std::size_t kMaxSettingsBytes = 4u << 20;

std::optional<std::string> readFile(const std::string& path) {
    const RegularFile file = RegularFile::read(path, kMaxSettingsBytes);
    if (!file.ok()) {
        // A missing file passes without a line here, since only the caller knows whether that
        // matters; other failures are logged with their reason.
        if (file.status != RegularFile::Status::Missing)
            engine::Log::error("Settings: " + path + " cannot be read: " + file.error);
        return std::nullopt;
    }
    return std::string(file.bytes.begin(), file.bytes.end());
}

}  // namespace

// data_ points to a JSON value in every constructor, and the lookups dereference it without a null
// check, so new constructors and assignments must keep that up.
Settings::Settings() : data_(std::make_unique<json>(json::object())) {}
Settings::~Settings() = default;
// The whole JSON value is copied, so merging into one Settings never shows in the other.
Settings::Settings(const Settings& other) : data_(std::make_unique<json>(*other.data_)) {}
Settings& Settings::operator=(const Settings& other) {
    if (this != &other) data_ = std::make_unique<json>(*other.data_);
    return *this;
}
Settings::Settings(Settings&& other) noexcept : data_(std::move(other.data_)) {
    // The source gets a new empty object in place of the pointer it gave away, so it can still be
    // read or merged into.
    other.data_ = std::make_unique<json>(json::object());
}
Settings& Settings::operator=(Settings&& other) noexcept {
    // Swapping leaves both sides with a value; the old settings live on in the source until it is
    // destroyed or assigned again.
    std::swap(data_, other.data_);
    return *this;
}

Settings Settings::fromText(std::string_view text, std::string_view origin) {
    Settings s;
    // Text that was refused leaves the empty object from the constructor, so each getter then
    // gives its fallback.
    if (auto parsed = parseObject(text, origin)) *s.data_ = std::move(*parsed);
    return s;
}

// Later text wins where the kinds agree; refused text leaves the current values as they were.
void Settings::mergeText(std::string_view text, std::string_view origin) {
    if (auto parsed = parseObject(text, origin)) mergeInto(*data_, *parsed, "", origin);
}

// The shipped file comes first because it sets the kinds that the user's values are held to.
// Neither file is required: with both absent the result is an empty object.
Settings Settings::load(const std::string& shippedFile, const std::string& userFile) {
    Settings s;
    if (auto text = readFile(shippedFile))
        s = fromText(*text, shippedFile);
    else
        engine::Log::error("Settings: cannot read " + shippedFile + "; the built-in defaults are used");
    // Having no user file is normal, so its existence is checked first and the error line below is
    // kept for a file that is there but cannot be read.
    if (!userFile.empty() && std::filesystem::exists(userFile)) {
        if (auto text = readFile(userFile))
            s.mergeText(*text, userFile);
        else
            engine::Log::error("Settings: cannot read " + userFile + "; it is ignored");
    }
    return s;
}

Settings Settings::loadDefault() {
    namespace fs = std::filesystem;
    // Both files have the same name and differ only in folder: the resources root for the shipped
    // one, the persistent data path for the user's.
    const std::string shipped = (fs::path(engine::Resources::root()) / "settings.json").string();
    const std::string user = (fs::path(engine::Device::persistentDataPath()) / "settings.json").string();
    return load(shipped, user);
}

// Walks one object level per dot. For "native.receiver" the dot is at 6, so "native" is looked up,
// 7 characters are removed, and "receiver", with no dot left, is the last key. A step into
// something that is not an object gives null. A key that itself contains a dot cannot be reached.
// The pointer leads into data_, so it must not be kept across a merge or an assignment.
const json* Settings::find(std::string_view path) const {
    const json* node = data_.get();
    while (true) {
        auto dot = path.find('.');
        std::string_view key = path.substr(0, dot);
        if (!node->is_object()) return nullptr;
        auto it = node->find(key);
        if (it == node->end()) return nullptr;
        node = &*it;
        if (dot == std::string_view::npos) return node;
        path.remove_prefix(dot + 1);
    }
}

// True for a value of whatever kind, null included, so a getter may still return its fallback.
bool Settings::has(std::string_view path) const { return find(path) != nullptr; }

namespace {
// Called only when a value exists but does not fit; an absent key gives the fallback without a
// line. Nothing is remembered, so each further read logs again.
void wrongKind(std::string_view path, const json& v, std::string_view wanted) {
    engine::Log::error("Settings: \"" + std::string(path) + "\": expected " + std::string(wanted) + ", found " +
                       kindOf(v) + "; the default is used");
}
}  // namespace

std::string Settings::getString(std::string_view path, std::string_view fallback) const {
    const json* v = find(path);
    if (!v) return std::string(fallback);
    if (!v->is_string()) {
        wrongKind(path, *v, "a string");
        return std::string(fallback);
    }
    return v->get<std::string>();
}

std::int64_t Settings::getInt(std::string_view path, std::int64_t fallback) const {
    const json* v = find(path);
    if (!v) return fallback;
    if (v->is_number_integer()) return v->get<std::int64_t>();
    if (v->is_number_float()) {
        double d = v->get<double>();
        // A float is accepted when it is whole: 3.0 gives 3, 2.5 gives the fallback. The range is
        // tested first because casting a double beyond the 64-bit range is undefined; 9.2e18 lies
        // just inside it.
        if (d >= -9.2e18 && d <= 9.2e18 && d == static_cast<double>(static_cast<std::int64_t>(d)))
            return static_cast<std::int64_t>(d);
    }
    wrongKind(path, *v, "a whole number");
    return fallback;
}

double Settings::getDouble(std::string_view path, double fallback) const {
    const json* v = find(path);
    if (!v) return fallback;
    // Whole numbers pass as well, so 5 reads as 5.0.
    if (!v->is_number()) {
        wrongKind(path, *v, "a number");
        return fallback;
    }
    return v->get<double>();
}

bool Settings::getBool(std::string_view path, bool fallback) const {
    const json* v = find(path);
    if (!v) return fallback;
    // Only JSON true and false count; 1 or "true" is reported and gives the fallback.
    if (!v->is_boolean()) {
        wrongKind(path, *v, "true or false");
        return fallback;
    }
    return v->get<bool>();
}

// The reference is to the live value, so later merges show through it; take it again after an
// assignment, which puts another value in place.
const json& Settings::data() const { return *data_; }

}  // namespace platform
