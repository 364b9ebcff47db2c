// The Java-interop stand-in: how the game reaches the Android native part.
//
// On a phone the game calls named methods of Java classes through the engine's
// Java interop, and the native part later calls named methods of the game
// back. Here the Java side is a registry of native classes written in C++ (the
// desktop native part of DesktopNative.h, or a test's scripted fakes), and the
// calls back go through the queue of NativeCallbacks.h.
//
// The game itself never calls this: it calls the typed port of NativePort.h,
// and JavaInteropPort.h (the one adapter) turns each call into the Java call
// below. Tests of the native part call the interop directly.
//
// Sections of this layer (src/platform):
//   NativePort.h       the game's calls into the native part, one method each, and
//                      the native part's calls back (NativeReceiver)
//   JavaInteropPort.h  the one adapter from NativePort to the Java classes and methods
//   JavaInterop.h      values, class handles, objects, the registry of native classes
//                      and the journal of every call received (this file)
//   NativeCallbacks.h  calls back into the game, by method name on a named scene
//                      object, delivered on a later frame
//   Settings.h         the settings file (assets/settings.json, overridable by the
//                      user's settings.json in the persistent data folder)
//   DesktopNative.h    the desktop native part: identifiers, analytics file, store
//                      and purchase history
//   AtomicFile.h       the one durable file writer: whole-file replacement that
//                      never leaves a half-written file (the save and the history)
//   RegularFile.h      whole-file reads, bounded, of regular files only
//   DataFolder.h       the player's data folder: resolved once, held by one instance
// Depends on: the engine stand-in (log, scene, device facts) and nlohmann-json
// (inside the .cpp files only).
//
// Using it, as the adapter does:
//
//   platform::JavaClass cls("com.firebase.FirebaseUtils");      // a new class handle
//   std::string channel = cls.callStatic<std::string>("getChannel");
//   platform::JavaObject map("java.util.HashMap");
//   map.call("put", "Scene", "VIP_Car");
//   platform::JavaClass("com.firebase.FirebaseUtils").callStatic("logEvent", "Ad_Reward_Play", map);
//   platform::JavaObject bridge = platform::JavaClass("com.brenvik.NativeBridge")
//                                     .callStatic<platform::JavaObject>("getInstance");  // keep it
//   bool debug = bridge.call<bool>("IsDebug");
//
// Arguments: texts (std::string, string literals, std::string_view), 32-bit
// integers (int), 64-bit integers (std::int64_t), bool, and JavaObject. A method
// is found by its name, its kind (static or instance) and the types of the
// arguments, as a Java method is found by its signature; a typed result must be
// the method's result type (a call without a result type accepts any method).
// An unknown class, an unknown method, a wrong result type, a call on a null
// object or a native method that throws: an error line beginning "==Tallowen==, "
// and the type's empty value ("" for text, false, 0, a null object).
//
// Everything runs on the game's one thread; there are no locks.
#pragma once

#include <any>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

// The Java types the interop passes. The order matches JavaValue's alternatives.
enum class JavaType { Void, Text, Bool, Int32, Int64, Object };
// "void", "String", "boolean", "int", "long", "Object".
std::string_view toString(JavaType type);

enum class CallKind { Static, Instance, New };
// "static", "instance", "new".
std::string_view toString(CallKind kind);

struct JavaObjectData;
class JavaObject;

// A value passed to or returned from Java. monostate is "no value" (void, or
// the result of a call that failed).
using JavaValue = std::variant<std::monostate, std::string, bool, std::int32_t, std::int64_t, JavaObject>;

// A reference to a Java object: null, or an object of a registered class.
// Copies refer to the same object.
class JavaObject {
public:
    JavaObject() = default;
    // new className(args...): null (and an error line) when the class or its
    // constructor is unknown.
    template <class... A>
    explicit JavaObject(std::string_view className, A&&... args);

    bool isNull() const { return data_ == nullptr; }
    explicit operator bool() const { return data_ != nullptr; }
    // 0 for null; ids are unique for the run.
    std::uint64_t id() const;
    // Empty for null.
    const std::string& className() const;

    // An instance method; R is void, std::string, bool, std::int32_t, std::int64_t or JavaObject.
    template <class R = void, class... A>
    R call(std::string_view method, A&&... args) const;

    // The native side's own state of this object (a HashMap's entries, ...).
    // Must not be called on a null object.
    std::any& nativeState() const;

    bool operator==(const JavaObject& other) const { return data_ == other.data_; }

private:
    friend class JavaRuntime;
    explicit JavaObject(std::shared_ptr<JavaObjectData> data) : data_(std::move(data)) {}
    std::shared_ptr<JavaObjectData> data_;
};

JavaType typeOf(const JavaValue& value);
// A readable form for logs and tests: "text" quoted, 5, 5L, true, null,
// java.util.HashMap#3{Scene=VIP_Car}.
std::string describe(const JavaValue& value);
std::string describe(const std::vector<JavaValue>& args);

// A handle to a Java class reached by name. Each construction opens a new
// handle (the game makes one per static call); its number shows in the journal.
class JavaClass {
public:
    explicit JavaClass(std::string name);

    const std::string& name() const { return name_; }
    std::uint64_t handle() const { return handle_; }

    template <class R = void, class... A>
    R callStatic(std::string_view method, A&&... args) const;

private:
    std::string name_;
    std::uint64_t handle_;
};

// What a native method's body receives. The arguments match the declared
// parameter types (the runtime checks them first).
struct NativeCall {
    const std::string& className;
    std::string_view method;
    CallKind kind;
    JavaObject self;  // the object for instance calls and constructors, null for static calls
    const std::vector<JavaValue>& args;

    const std::string& text(std::size_t i) const { return std::get<std::string>(args.at(i)); }
    bool boolean(std::size_t i) const { return std::get<bool>(args.at(i)); }
    std::int32_t int32(std::size_t i) const { return std::get<std::int32_t>(args.at(i)); }
    std::int64_t int64(std::size_t i) const { return std::get<std::int64_t>(args.at(i)); }
    const JavaObject& object(std::size_t i) const { return std::get<JavaObject>(args.at(i)); }
};

// A Java class implemented in C++: a table of methods, each with its kind,
// parameter types, result type and body. Constructors are methods named
// "<init>" of kind New (their body sets up self's native state; result Void).
class NativeClass {
public:
    using Body = std::function<JavaValue(NativeCall&)>;
    struct Method {
        std::string name;
        CallKind kind;
        std::vector<JavaType> params;
        JavaType result;
        Body body;
    };

    explicit NativeClass(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }

    // Adds a method (replacing one with the same name, kind and parameters).
    NativeClass& define(std::string name, CallKind kind, std::vector<JavaType> params, JavaType result, Body body);
    // A method that always answers the same value (a scripted fake); the result
    // type is the value's type.
    NativeClass& answer(std::string name, CallKind kind, std::vector<JavaType> params, JavaValue value);

    const Method* find(std::string_view name, CallKind kind, const std::vector<JavaType>& argTypes) const;
    const std::vector<Method>& methods() const { return methods_; }

private:
    std::string name_;
    std::vector<Method> methods_;
};

// One call the Java side received, as the journal keeps it.
struct JavaCall {
    std::string className;
    std::string method;  // "<init>" for a constructor
    CallKind kind;
    // The class handle for static calls, the object's id for instance calls and constructors.
    std::uint64_t target = 0;
    std::vector<JavaValue> args;
    std::string argsText;  // describe(args) at the moment of the call
    JavaType asked = JavaType::Void;
    JavaValue result;
    bool answered = false;  // a method was found and ran without error
};

// The registry of native classes and the journal. "java.util.HashMap" is
// always there (constructor (), "put"(String, String) -> String, the previous
// value or "", "get"(String) -> String, "size"() -> int).
class JavaRuntime {
public:
    static void registerClass(std::shared_ptr<NativeClass> cls);
    static void unregisterClass(std::string_view name);
    static bool hasClass(std::string_view name);
    // Drops every registered class but the built-in ones, and empties the journal.
    static void reset();

    // The journal of received calls, oldest first; the latest kJournalLimit are kept.
    static constexpr std::size_t kJournalLimit = 4096;
    static std::vector<JavaCall> calls();
    static std::vector<JavaCall> callsTo(std::string_view className, std::string_view method);
    static void clearCalls();
    // Class handles opened for that class name since the last reset.
    static std::size_t handlesOpened(std::string_view className);

    // A new object of a class, without running a constructor (what a native
    // "getInstance" hands out). Null when the class is not registered.
    static JavaObject newObject(std::string_view className);

    // The call itself, used by JavaClass and JavaObject.
    static JavaValue invoke(const std::string& className, std::uint64_t target, CallKind kind, std::string_view method,
                            std::vector<JavaValue> args, JavaType asked, const JavaObject& self);
    static std::uint64_t openHandle(const std::string& className);
    static JavaObject construct(std::string_view className, std::vector<JavaValue> args);
};

// The entries of a "java.util.HashMap" made through the interop (empty for
// null or another class).
std::map<std::string, std::string> hashMapEntries(const JavaObject& map);

namespace detail {

template <class>
inline constexpr bool kUnsupported = false;

template <class T>
JavaValue toJava(T&& value) {
    using D = std::decay_t<T>;
    if constexpr (std::is_same_v<D, bool>) {
        return JavaValue(std::in_place_type<bool>, value);
    } else if constexpr (std::is_same_v<D, JavaObject>) {
        return JavaValue(std::in_place_type<JavaObject>, std::forward<T>(value));
    } else if constexpr (std::is_integral_v<D>) {
        static_assert(std::is_signed_v<D>, "Java has no unsigned integers: pass int or std::int64_t");
        if constexpr (sizeof(D) <= 4)
            return JavaValue(std::in_place_type<std::int32_t>, static_cast<std::int32_t>(value));
        else
            return JavaValue(std::in_place_type<std::int64_t>, static_cast<std::int64_t>(value));
    } else if constexpr (std::is_convertible_v<const D&, std::string_view>) {
        return JavaValue(std::in_place_type<std::string>, std::string(std::string_view(value)));
    } else {
        static_assert(kUnsupported<D>, "Java arguments are texts, int, std::int64_t, bool or JavaObject");
    }
}

template <class R>
constexpr JavaType typeFor() {
    if constexpr (std::is_void_v<R>)
        return JavaType::Void;
    else if constexpr (std::is_same_v<R, std::string>)
        return JavaType::Text;
    else if constexpr (std::is_same_v<R, bool>)
        return JavaType::Bool;
    else if constexpr (std::is_same_v<R, std::int32_t>)
        return JavaType::Int32;
    else if constexpr (std::is_same_v<R, std::int64_t>)
        return JavaType::Int64;
    else if constexpr (std::is_same_v<R, JavaObject>)
        return JavaType::Object;
    else
        static_assert(kUnsupported<R>, "Java results are std::string, bool, std::int32_t, std::int64_t or JavaObject");
}

template <class R>
R fromJava(JavaValue&& value) {
    if constexpr (std::is_void_v<R>) {
        (void)value;
    } else {
        if (auto* v = std::get_if<R>(&value)) return std::move(*v);
        return R{};
    }
}

template <class... A>
std::vector<JavaValue> pack(A&&... args) {
    std::vector<JavaValue> out;
    out.reserve(sizeof...(A));
    (out.push_back(toJava(std::forward<A>(args))), ...);
    return out;
}

}  // namespace detail

template <class... A>
JavaObject::JavaObject(std::string_view className, A&&... args)
    : JavaObject(JavaRuntime::construct(className, detail::pack(std::forward<A>(args)...))) {}

template <class R, class... A>
R JavaObject::call(std::string_view method, A&&... args) const {
    return detail::fromJava<R>(JavaRuntime::invoke(className(), id(), CallKind::Instance, method,
                                                   detail::pack(std::forward<A>(args)...), detail::typeFor<R>(),
                                                   *this));
}

template <class R, class... A>
R JavaClass::callStatic(std::string_view method, A&&... args) const {
    return detail::fromJava<R>(JavaRuntime::invoke(name_, handle_, CallKind::Static, method,
                                                   detail::pack(std::forward<A>(args)...), detail::typeFor<R>(),
                                                   JavaObject()));
}

}  // namespace platform
