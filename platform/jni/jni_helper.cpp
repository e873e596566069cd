/*
 * Carries calls to the Java host's static methods and copies Java strings and arrays into C++
 * values. JNI_OnLoad stores the VM in g_vm; callStaticVoidMethod then gets the thread's
 * environment from getEnv and goes through callThroughVM. With no VM stored, it turns the
 * arguments into text and hands them to the installed backend. Two pieces of state are shared
 * between threads: the atomic VM pointer and the backend, which is guarded by its mutex.
 */
#include "platform/jni/jni_helper.h"

#include <atomic>
#include <charconv>
#include <mutex>

namespace lumen {
namespace {

std::atomic<JavaVM*> g_vm{nullptr};
std::mutex g_backendMutex;
HostBackend g_backend;

// Detaches the thread at its end when we attached it.
struct ThreadAttachment {
    JavaVM* vm = nullptr;
    ~ThreadAttachment()
    {
        if (vm)
            vm->DetachCurrentThread();
    }
};
thread_local ThreadAttachment t_attachment;

// Most JNI functions must not be called while an exception is pending, so failures are cleared
// before going on. Returns whether there was one.
bool clearPendingException(JNIEnv* env)
{
    if (!env->ExceptionCheck())
        return false;
    env->ExceptionClear();
    return true;
}

// True means the method was found and called, even if it then threw.
bool callThroughVM(JNIEnv* env, const std::string& className, const std::string& method,
                   const std::string& signature, const std::vector<HostArg>& args)
{
    jclass cls = env->FindClass(className.c_str());
    if (!cls) {
        clearPendingException(env);
        return false;
    }
    jmethodID id = env->GetStaticMethodID(cls, method.c_str(), signature.c_str());
    if (!id) {
        clearPendingException(env);
        // Local references are deleted by hand because a native thread that does not return to
        // Java would otherwise hold them until it detaches.
        env->DeleteLocalRef(cls);
        return false;
    }
    // jvalue is a union, and nothing here compares the arguments with the signature. Their number,
    // order and types must match it: "(IZ)V" needs an int, then a bool.
    std::vector<jvalue> values(args.size());
    std::vector<jstring> madeStrings;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const HostArg& arg = args[i];
        if (const auto* s = std::get_if<std::string>(&arg)) {
            jstring js = env->NewStringUTF(s->c_str());
            madeStrings.push_back(js);
            values[i].l = js;
        } else if (const auto* n = std::get_if<int>(&arg)) {
            values[i].i = *n;
        } else if (const auto* b = std::get_if<bool>(&arg)) {
            values[i].z = *b ? JNI_TRUE : JNI_FALSE;
        } else {
            values[i].f = std::get<float>(arg);
        }
    }
    env->CallStaticVoidMethodA(cls, id, values.data());
    // The host's own exception must not leak into the game's next JNI call.
    clearPendingException(env);
    for (jstring js : madeStrings)
        if (js)
            env->DeleteLocalRef(js);
    env->DeleteLocalRef(cls);
    return true;
}

} // namespace

void setHostBackend(HostBackend backend)
{
    std::lock_guard<std::mutex> lock(g_backendMutex);
    g_backend = std::move(backend);
}

std::string hostArgText(const HostArg& arg)
{
    if (const auto* s = std::get_if<std::string>(&arg))
        return *s;
    if (const auto* n = std::get_if<int>(&arg))
        return std::to_string(*n);
    if (const auto* b = std::get_if<bool>(&arg))
        return *b ? "true" : "false";
    char buffer[32];
    // to_chars writes no terminating zero, so the string ends at result.ptr. 0.5f gives "0.5".
    auto result = std::to_chars(buffer, buffer + sizeof buffer, std::get<float>(arg));
    return std::string(buffer, result.ptr);
}

void JniHelper::setJavaVM(JavaVM* vm) { g_vm.store(vm); }

JavaVM* JniHelper::getJavaVM() { return g_vm.load(); }

JNIEnv* JniHelper::getEnv()
{
    JavaVM* vm = g_vm.load();
    if (!vm)
        return nullptr;
    void* env = nullptr;
    jint status = vm->GetEnv(&env, JNI_VERSION_1_6);
    if (status == JNI_OK)
        return static_cast<JNIEnv*>(env);
    if (status != JNI_EDETACHED)
        return nullptr;
    if (vm->AttachCurrentThread(&env, nullptr) != JNI_OK)
        return nullptr;
    // Set only when the attach happened here; a thread that was already attached keeps a null vm
    // and is not detached by us.
    t_attachment.vm = vm;
    return static_cast<JNIEnv*>(env);
}

bool JniHelper::callStaticVoidMethod(const std::string& className, const std::string& method,
                                     const std::string& signature, const std::vector<HostArg>& args)
{
    if (JNIEnv* env = getEnv())
        return callThroughVM(env, className, method, signature, args);
    // The backend replaces a missing VM, not an unusable one, so it is not tried here.
    if (getJavaVM())
        return false;  // a VM we cannot attach to: nothing to call
    HostBackend backend;
    {
        // The backend is copied under the lock and called after its release, so it may itself call
        // setHostBackend without deadlocking on this non-recursive mutex.
        std::lock_guard<std::mutex> lock(g_backendMutex);
        backend = g_backend;
    }
    if (!backend)
        return false;
    HostCall call{className, method, signature, {}};
    // The arguments "a", 3 and true arrive as the texts "a", "3" and "true".
    for (const HostArg& arg : args)
        call.args.push_back(hostArgText(arg));
    return backend(call);
}

std::string JniHelper::jstringToString(JNIEnv* env, jstring text)
{
    if (!env || !text)
        return {};
    const char* chars = env->GetStringUTFChars(text, nullptr);
    if (!chars) {
        clearPendingException(env);
        return {};
    }
    // The characters belong to the VM and are invalid once released, so the copy has to come
    // first.
    std::string copy(chars);
    env->ReleaseStringUTFChars(text, chars);
    return copy;
}

std::vector<std::string> JniHelper::jstringArrayToVector(JNIEnv* env, jobjectArray array)
{
    std::vector<std::string> out;
    if (!env || !array)
        return out;
    jsize length = env->GetArrayLength(array);
    out.reserve(static_cast<std::size_t>(length > 0 ? length : 0));
    for (jsize i = 0; i < length; ++i) {
        auto element = static_cast<jstring>(env->GetObjectArrayElement(array, i));
        out.push_back(jstringToString(env, element));
        // Room for local references is limited, and a long array could use it up if they were kept
        // until the end.
        if (element)
            env->DeleteLocalRef(element);
    }
    return out;
}

std::vector<int32_t> JniHelper::jintArrayToVector(JNIEnv* env, jintArray array)
{
    std::vector<int32_t> out;
    if (!env || !array)
        return out;
    jsize length = env->GetArrayLength(array);
    if (length <= 0)
        return out;
    std::vector<jint> values(static_cast<std::size_t>(length));
    // Copies into our own buffer, so no array elements need releasing. If it throws, the result is
    // empty rather than a partly filled list.
    env->GetIntArrayRegion(array, 0, length, values.data());
    if (clearPendingException(env))
        return {};
    out.assign(values.begin(), values.end());
    return out;
}

} // namespace lumen

// The host loads the library: keep its VM for the calls to the host.
extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*)
{
    lumen::JniHelper::setJavaVM(vm);
    // Tells the VM which JNI version the library needs, the same one getEnv asks for.
    return JNI_VERSION_1_6;
}
