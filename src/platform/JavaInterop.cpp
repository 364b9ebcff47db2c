// The workings of JavaInterop; platform/JavaInterop.h says what it is for and what it depends on.
#include "platform/JavaInterop.h"

#include <algorithm>
#include <deque>
#include <exception>
#include <unordered_map>

#include "engine/Log.h"

namespace platform {

// Shared by all copies of a JavaObject. It names its class instead of pointing to it, so each call
// looks the class up anew: once registerClass() replaces a class, existing objects get the new
// methods, and after unregisterClass() their calls fail.
struct JavaObjectData {
    std::uint64_t id = 0;
    std::string className;
    std::any state;
};

namespace {

constexpr std::string_view kHashMap = "java.util.HashMap";
constexpr std::string_view kErrorPrefix = "==Tallowen==, ";

struct Registry {
    std::unordered_map<std::string, std::shared_ptr<NativeClass>> classes;
    std::unordered_map<std::string, std::size_t> handles;
    std::deque<JavaCall> journal;
    // Both counters start at 1 and reset() leaves them alone, so object id 0 is free to mean null
    // and numbers given before a reset do not come back.
    std::uint64_t nextHandle = 1;
    std::uint64_t nextObject = 1;
};

using HashMapState = std::map<std::string, std::string>;

std::shared_ptr<NativeClass> makeHashMap() {
    auto cls = std::make_shared<NativeClass>(std::string(kHashMap));
    // The methods below need the state set here. On an object from newObject(), whose constructor
    // has not run, their any_cast throws and invoke() reports the call as failed.
    cls->define("<init>", CallKind::New, {}, JavaType::Void, [](NativeCall& c) {
        c.self.nativeState() = HashMapState{};
        return JavaValue{};
    });
    cls->define("put", CallKind::Instance, {JavaType::Text, JavaType::Text}, JavaType::Text, [](NativeCall& c) {
        auto& entries = std::any_cast<HashMapState&>(c.self.nativeState());
        std::string previous;
        // try_emplace leaves an existing entry untouched, so its old value can still be moved out.
        // On an empty map, put("Scene", "A") answers "" and a following put("Scene", "B") answers
        // "A".
        auto [it, inserted] = entries.try_emplace(c.text(0), c.text(1));
        if (!inserted) {
            previous = std::move(it->second);
            it->second = c.text(1);
        }
        return JavaValue(std::move(previous));
    });
    cls->define("get", CallKind::Instance, {JavaType::Text}, JavaType::Text, [](NativeCall& c) {
        const auto& entries = std::any_cast<HashMapState&>(c.self.nativeState());
        auto it = entries.find(c.text(0));
        return JavaValue(it == entries.end() ? std::string() : it->second);
    });
    cls->define("size", CallKind::Instance, {}, JavaType::Int32, [](NativeCall& c) {
        return JavaValue(static_cast<std::int32_t>(std::any_cast<HashMapState&>(c.self.nativeState()).size()));
    });
    return cls;
}

// Built at first use with the HashMap class already in it. makeHashMap() must not call registry(),
// as that would re-enter the static while it is being initialised.
Registry& registry() {
    static Registry r = [] {
        Registry fresh;
        fresh.classes.emplace(std::string(kHashMap), makeHashMap());
        return fresh;
    }();
    return r;
}

// Used in error lines, in the order kind, result, name, parameters: "instance String put(String,
// String)".
std::string signature(std::string_view method, CallKind kind, const std::vector<JavaType>& types, JavaType result) {
    std::string s(toString(kind));
    s += ' ';
    s += toString(result);
    s += ' ';
    s += method;
    s += '(';
    for (std::size_t i = 0; i < types.size(); ++i) {
        if (i) s += ", ";
        s += toString(types[i]);
    }
    s += ')';
    return s;
}

// Entry 4097 pushes out the oldest one. The newest always stays, which construct() relies on.
void record(JavaCall call) {
    auto& journal = registry().journal;
    journal.push_back(std::move(call));
    while (journal.size() > JavaRuntime::kJournalLimit) journal.pop_front();
}

}  // namespace

std::string_view toString(JavaType type) {
    switch (type) {
        case JavaType::Void:
            return "void";
        case JavaType::Text:
            return "String";
        case JavaType::Bool:
            return "boolean";
        case JavaType::Int32:
            return "int";
        case JavaType::Int64:
            return "long";
        case JavaType::Object:
            return "Object";
    }
    return "?";
}

std::string_view toString(CallKind kind) {
    switch (kind) {
        case CallKind::Static:
            return "static";
        case CallKind::Instance:
            return "instance";
        case CallKind::New:
            return "new";
    }
    return "?";
}

std::uint64_t JavaObject::id() const { return data_ ? data_->id : 0; }

const std::string& JavaObject::className() const {
    static const std::string kNone;
    return data_ ? data_->className : kNone;
}

std::any& JavaObject::nativeState() const { return data_->state; }

// Casts the variant's index, so the enum and the alternatives must change together: std::int32_t
// is alternative 3 and JavaType::Int32 has the value 3.
JavaType typeOf(const JavaValue& value) { return static_cast<JavaType>(value.index()); }

std::string describe(const JavaValue& value) {
    struct Visitor {
        std::string operator()(std::monostate) const { return "void"; }
        std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(std::int32_t i) const { return std::to_string(i); }
        std::string operator()(std::int64_t i) const { return std::to_string(i) + "L"; }
        std::string operator()(const JavaObject& o) const {
            if (o.isNull()) return "null";
            std::string s = o.className() + "#" + std::to_string(o.id());
            // Entries come in key order whatever the order of insertion: putting b=2 and then a=1
            // reads {a=1, b=2}.
            if (o.className() == kHashMap) {
                s += '{';
                bool first = true;
                for (const auto& [k, v] : hashMapEntries(o)) {
                    if (!first) s += ", ";
                    first = false;
                    s.append(k).append("=").append(v);
                }
                s += '}';
            }
            return s;
        }
    };
    return std::visit(Visitor{}, value);
}

std::string describe(const std::vector<JavaValue>& args) {
    std::string s;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (i) s += ", ";
        s += describe(args[i]);
    }
    return s;
}

// name_ is declared before handle_ in the class, so it is already set when openHandle() reads it.
JavaClass::JavaClass(std::string name) : name_(std::move(name)), handle_(JavaRuntime::openHandle(name_)) {}

NativeClass& NativeClass::define(std::string name, CallKind kind, std::vector<JavaType> params, JavaType result,
                                 Body body) {
    // The result type is not compared, so defining a method again with another result replaces it,
    // and find() has at most one match. The removal must come before the moves below empty the
    // name and the parameters.
    auto same = [&](const Method& m) { return m.name == name && m.kind == kind && m.params == params; };
    methods_.erase(std::remove_if(methods_.begin(), methods_.end(), same), methods_.end());
    methods_.push_back(Method{std::move(name), kind, std::move(params), result, std::move(body)});
    return *this;
}

NativeClass& NativeClass::answer(std::string name, CallKind kind, std::vector<JavaType> params, JavaValue value) {
    // Read before the value is moved into the body. Each call gets a copy, so an answered
    // JavaObject refers to the same object every time.
    JavaType result = typeOf(value);
    return define(std::move(name), kind, std::move(params), result,
                  [value = std::move(value)](NativeCall&) { return value; });
}

// Types must be equal, with no widening: an int argument does not match a long parameter. The
// pointer leads into methods_, so a later define() can invalidate it.
const NativeClass::Method* NativeClass::find(std::string_view name, CallKind kind,
                                             const std::vector<JavaType>& argTypes) const {
    for (const auto& m : methods_)
        if (m.name == name && m.kind == kind && m.params == argTypes) return &m;
    return nullptr;
}

void JavaRuntime::registerClass(std::shared_ptr<NativeClass> cls) {
    if (!cls) return;
    std::string name = cls->name();
    registry().classes[name] = std::move(cls);
}

void JavaRuntime::unregisterClass(std::string_view name) {
    if (name == kHashMap) return;  // built in
    registry().classes.erase(std::string(name));
}

bool JavaRuntime::hasClass(std::string_view name) { return registry().classes.count(std::string(name)) > 0; }

// The HashMap class is made afresh, which also undoes a replacement registered under its name.
void JavaRuntime::reset() {
    auto& r = registry();
    r.classes.clear();
    r.classes.emplace(std::string(kHashMap), makeHashMap());
    r.handles.clear();
    r.journal.clear();
}

std::vector<JavaCall> JavaRuntime::calls() {
    const auto& j = registry().journal;
    return {j.begin(), j.end()};
}

std::vector<JavaCall> JavaRuntime::callsTo(std::string_view className, std::string_view method) {
    std::vector<JavaCall> out;
    for (const auto& c : registry().journal)
        if (c.className == className && c.method == method) out.push_back(c);
    return out;
}

void JavaRuntime::clearCalls() { registry().journal.clear(); }

std::size_t JavaRuntime::handlesOpened(std::string_view className) {
    auto& h = registry().handles;
    auto it = h.find(std::string(className));
    return it == h.end() ? 0 : it->second;
}

// Numbers run across all class names while counts are kept per name: from a fresh start, opening
// A, B, A gives 1, 2, 3 and a count of 2 for A.
std::uint64_t JavaRuntime::openHandle(const std::string& className) {
    auto& r = registry();
    ++r.handles[className];
    return r.nextHandle++;
}

JavaObject JavaRuntime::newObject(std::string_view className) {
    auto& r = registry();
    if (!r.classes.count(std::string(className))) {
        engine::Log::error(std::string(kErrorPrefix) + "no Java class " + std::string(className) +
                           " to make an object of");
        return JavaObject();
    }
    // The state starts empty; whoever asked for the object must fill it before a method reads it.
    auto data = std::make_shared<JavaObjectData>();
    data->id = r.nextObject++;
    data->className = std::string(className);
    return JavaObject(std::move(data));
}

JavaObject JavaRuntime::construct(std::string_view className, std::vector<JavaValue> args) {
    auto& r = registry();
    std::string name(className);
    JavaObject object;
    // An unknown class still goes on to invoke(), with a null object and target 0, so the failure
    // is logged and journaled like any other.
    if (r.classes.count(name)) {
        auto data = std::make_shared<JavaObjectData>();
        data->id = r.nextObject++;
        data->className = name;
        object = JavaObject(std::move(data));
    }
    JavaValue ok = invoke(name, object.id(), CallKind::New, "<init>", std::move(args), JavaType::Void, object);
    (void)ok;
    // The constructor's journal entry tells whether it ran.
    const auto& last = r.journal.back();
    return last.answered ? object : JavaObject();
}

JavaValue JavaRuntime::invoke(const std::string& className, std::uint64_t target, CallKind kind,
                              std::string_view method, std::vector<JavaValue> args, JavaType asked,
                              const JavaObject& self) {
    auto& r = registry();
    JavaCall call;
    call.className = className;
    call.method = std::string(method);
    call.kind = kind;
    call.target = target;
    // Taken before the body runs, because objects are shared: a map passed as {a=1} still reads so
    // here after it changes, while args would show the change.
    call.argsText = describe(args);
    call.asked = asked;

    std::vector<JavaType> types;
    types.reserve(args.size());
    for (const auto& a : args) types.push_back(typeOf(a));

    // The one exit for failures: the entry keeps answered false, and the empty value becomes "",
    // 0, false or a null object in fromJava(). It moves args and call away, so the caller must
    // return at once.
    auto fail = [&](const std::string& why) {
        engine::Log::error(std::string(kErrorPrefix) + className + "." + std::string(method) + "(" + call.argsText +
                           "): " + why);
        call.args = std::move(args);
        record(std::move(call));
        return JavaValue{};
    };

    // Comes before the class lookup, since a null object has an empty class name and would be
    // reported as a missing class.
    if (kind == CallKind::Instance && self.isNull()) return fail("called on a null object");
    auto it = r.classes.find(className);
    if (it == r.classes.end()) return fail("no such Java class");
    // The class may be replaced or dropped by the call itself: hold it.
    std::shared_ptr<NativeClass> cls = it->second;
    const NativeClass::Method* m = cls->find(method, kind, types);
    if (!m) {
        // Lists the overloads of the same name, so the error line shows whether the kind or the
        // argument types were off.
        std::string known;
        for (const auto& other : cls->methods())
            if (other.name == method)
                known += (known.empty() ? "" : "; ") + signature(other.name, other.kind, other.params, other.result);
        return fail("no " + signature(method, kind, types, asked) + (known.empty() ? "" : " (there is " + known + ")"));
    }
    // Checked before the body runs, so a call asking for the wrong type has no effect on the
    // native side.
    if (asked != JavaType::Void && kind != CallKind::New && m->result != asked)
        return fail("returns " + std::string(toString(m->result)) + ", asked for " + std::string(toString(asked)));

    JavaValue result;
    try {
        NativeCall nc{className, method, kind, self, args};
        result = m->body(nc);
    } catch (const std::exception& e) {
        return fail(std::string("threw ") + e.what());
    }
    // Can only be known after the body ran: its effects remain although the caller gets the empty
    // value.
    if (m->result != JavaType::Void && typeOf(result) != m->result) {
        return fail("answered " + std::string(toString(typeOf(result))) + " instead of " +
                    std::string(toString(m->result)));
    }
    call.args = std::move(args);
    // The journal keeps the real result even when the caller asked for none and gets an empty
    // value back.
    call.result = result;
    call.answered = true;
    record(std::move(call));
    if (asked == JavaType::Void) return JavaValue{};
    return result;
}

std::map<std::string, std::string> hashMapEntries(const JavaObject& map) {
    if (map.isNull() || map.className() != kHashMap) return {};
    // The pointer form of any_cast gives null instead of throwing, so a map whose constructor has
    // not run reads as empty. The caller gets a copy of the entries.
    if (auto* entries = std::any_cast<HashMapState>(&map.nativeState())) return *entries;
    return {};
}

}  // namespace platform
