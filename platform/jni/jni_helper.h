// Calls from the game to static methods of the Java host.
//
// A call names the Java class ("org/lumen/cpp/AppActivity"), the static
// method and its JNI signature ("()V"). With a Java VM (captured in
// JNI_OnLoad when the host loads the library) the method is looked up and
// called on the calling thread, which is attached to the VM when it is not
// yet. Without a VM the call goes to the host backend, which gets the same
// names and the arguments as text. Either way a method that cannot be found
// (class or method missing, backend does not implement it, no backend) is a
// failed lookup: any pending Java exception is cleared, nothing is called and
// nothing is reported; the call returns false.
//
// The game calls these only from the frame loop's thread.
#pragma once

#include <jni.h>

#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace lumen {

// One argument of a host call: a Java String, int, boolean or float.
using HostArg = std::variant<std::string, int, bool, float>;

// What the host backend receives: class path, method name, JNI signature and
// the arguments as text (strings as given, ints in decimal, bools true/false,
// floats in shortest form).
struct HostCall {
    std::string className;
    std::string method;
    std::string signature;
    std::vector<std::string> args;
};

// Returns true when it implements the method (the call happened), false for
// a failed lookup.
using HostBackend = std::function<bool(const HostCall&)>;

// Installs the backend used when no Java VM is present (nullptr removes it).
void setHostBackend(HostBackend backend);

// Arguments as text, the form the backend sees.
std::string hostArgText(const HostArg& arg);

class JniHelper {
public:
    // The VM the host loaded us into (JNI_OnLoad sets it; tests may set null).
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();
    // The calling thread's environment, attaching the thread when needed
    // (it is detached again when the thread ends); null without a VM.
    static JNIEnv* getEnv();

    // Calls a static void method with the given arguments; false on a failed lookup.
    static bool callStaticVoidMethod(const std::string& className, const std::string& method,
                                     const std::string& signature, const std::vector<HostArg>& args = {});

    // A copy of a Java string's modified UTF-8 text; "" for null. The UTF
    // chars are released before it returns.
    static std::string jstringToString(JNIEnv* env, jstring text);
    // Every element of a String[] in order (null array: empty; null element:
    // ""). Each element's local reference is deleted inside the loop.
    static std::vector<std::string> jstringArrayToVector(JNIEnv* env, jobjectArray array);
    // Every element of an int[] in order (null array: empty).
    static std::vector<int32_t> jintArrayToVector(JNIEnv* env, jintArray array);
};

} // namespace lumen
