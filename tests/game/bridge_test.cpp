/*
 * Checks both directions of the bridge between Java and the game. Native entry points receive
 * handles that are really pointers to C++ objects, and frame() then runs the director loop once,
 * after which the tests read the globals, the log and the director. Calls towards the host are
 * seen either by a recording backend function or, once a VM is set, by function tables that
 * imitate JNI. Those tables find the running test's state through g_java, so the fixture sets it
 * before any entry runs. Counters kept there show whether the strings and local references taken
 * were given back.
 */
#include <climits>
#include <cstring>
#include <map>
#include <set>
#include <thread>

#include "bridge/AndroidJNI.h"
#include "bridge/demoClass.h"
#include "launch_fixture.h"

namespace {

// ---- a stand-in JNI environment: strings, arrays and reference counting ----

struct FakeString {
    // GetStringUTFChars hands out this string's own buffer, not a copy, so the object must outlive
    // the native's use of the characters.
    std::string text;
};
// Common base of the array fakes. GetArrayLength gets only a jarray, so the flag tells it which
// derived type to cast to.
struct FakeArray {
    bool holdsInts = false;
};
// Leaves holdsInts false, which is how GetArrayLength recognises an object array. The items are
// borrowed pointers, and the test owns the strings.
struct FakeStringArray : FakeArray {
    explicit FakeStringArray(std::vector<FakeString*> v = {}) : items(std::move(v)) {}
    std::vector<FakeString*> items;  // null items are Java nulls
};
struct FakeIntArray : FakeArray {
    explicit FakeIntArray(std::vector<jint> v) : items(std::move(v)) { holdsInts = true; }
    std::vector<jint> items;
};
struct FakeClass {
    std::string name;
};

// One imitation Java side per test: the JNI and VM tables, the counters they update and the
// objects they create. env and vm point at tables inside the same object, so it must stay where it
// was built and not be copied.
struct FakeJava {
    JNINativeInterface_ table{};
    JNIEnv env{};
    JNIInvokeInterface_ vmTable{};
    JavaVM vm{};

    // Each taken or made count has a released or deleted partner, and expectEveryReferenceReleased
    // compares them.
    int utfTaken = 0, utfReleased = 0;
    int elementRefsTaken = 0, localRefsMade = 0, localRefsDeleted = 0;
    // Mirrors JNI's pending exception: a failed class or method lookup sets it, and it stays set
    // until ExceptionClear.
    bool pendingException = false;
    int attaches = 0, detaches = 0;
    std::map<std::string, std::set<std::string>> classes;  // class -> "method signature"
    // One line per static call, as class, dot, method, space, signature, followed by the arguments
    // for the one signature whose arguments are read.
    std::vector<std::string> calls;
    // Held through unique_ptr because handles given out are raw addresses, which must stay valid
    // when the vector grows.
    std::vector<std::unique_ptr<FakeString>> madeStrings;
    std::vector<std::unique_ptr<FakeClass>> madeClasses;

    FakeJava();
};

// JNI table entries are plain function pointers, so the lambdas below can't capture and reach the
// current test's state through this pointer.
FakeJava* g_java = nullptr;
// Attachment belongs to a thread, as in a real VM, so a newly started thread begins detached
// whatever the test thread has set.
thread_local bool t_attached = false;

FakeJava::FakeJava()
{
    table.GetStringUTFChars = [](JNIEnv*, jstring s, jboolean*) -> const char* {
        ++g_java->utfTaken;
        return reinterpret_cast<FakeString*>(s)->text.c_str();
    };
    table.ReleaseStringUTFChars = [](JNIEnv*, jstring, const char*) { ++g_java->utfReleased; };
    table.GetArrayLength = [](JNIEnv*, jarray a) -> jsize {
        auto* array = reinterpret_cast<FakeArray*>(a);
        return static_cast<jsize>(array->holdsInts ? static_cast<FakeIntArray*>(array)->items.size()
                                                   : static_cast<FakeStringArray*>(array)->items.size());
    };
    // A null item comes back as null and isn't counted, because there is no reference to delete
    // for it. An index outside the array throws from at().
    table.GetObjectArrayElement = [](JNIEnv*, jobjectArray a, jsize i) -> jobject {
        auto* array = static_cast<FakeStringArray*>(reinterpret_cast<FakeArray*>(a));
        FakeString* item = array->items.at(static_cast<std::size_t>(i));
        if (item)
            ++g_java->elementRefsTaken;
        return reinterpret_cast<jobject>(item);
    };
    // Copies without checking bounds, so start and length must lie within the array.
    table.GetIntArrayRegion = [](JNIEnv*, jintArray a, jsize start, jsize length, jint* out) {
        auto& items = static_cast<FakeIntArray*>(reinterpret_cast<FakeArray*>(a))->items;
        std::memcpy(out, items.data() + start, sizeof(jint) * static_cast<std::size_t>(length));
    };
    // Only counts. The object stays alive in its owner, so deletion is judged by the totals and
    // not by which handle was passed.
    table.DeleteLocalRef = [](JNIEnv*, jobject) { ++g_java->localRefsDeleted; };
    table.ExceptionCheck = [](JNIEnv*) -> jboolean { return g_java->pendingException ? JNI_TRUE : JNI_FALSE; };
    table.ExceptionClear = [](JNIEnv*) { g_java->pendingException = false; };
    // Follows JNI: an unknown class gives null and leaves an exception pending. A known one makes
    // a local reference that the caller has to delete.
    table.FindClass = [](JNIEnv*, const char* name) -> jclass {
        if (!g_java->classes.count(name)) {
            g_java->pendingException = true;
            return nullptr;
        }
        ++g_java->localRefsMade;
        g_java->madeClasses.push_back(std::make_unique<FakeClass>(FakeClass{name}));
        return reinterpret_cast<jclass>(g_java->madeClasses.back().get());
    };
    // Expects a class handle made by FindClass. The key is the name, a space and the signature,
    // such as "adshow ()V", so a right name with a wrong signature also fails.
    table.GetStaticMethodID = [](JNIEnv*, jclass cls, const char* name, const char* sig) -> jmethodID {
        const auto& methods = g_java->classes.at(reinterpret_cast<FakeClass*>(cls)->name);
        auto found = methods.find(std::string(name) + " " + sig);
        if (found == methods.end()) {
            g_java->pendingException = true;
            return nullptr;
        }
        // The method ID is the address of the string inside the set. Set nodes don't move, so it
        // stays valid and CallStaticVoidMethodA can read the text back.
        return reinterpret_cast<jmethodID>(const_cast<std::string*>(&*found));
    };
    table.CallStaticVoidMethodA = [](JNIEnv*, jclass cls, jmethodID id, const jvalue* args) {
        std::string call = reinterpret_cast<FakeClass*>(cls)->name + "." + *reinterpret_cast<std::string*>(id);
        // Arguments are read only for this signature. For others args is left untouched, since the
        // layout of the values depends on the signature.
        if (call.find("(Ljava/lang/String;I)V") != std::string::npos)
            call += " " + reinterpret_cast<FakeString*>(args[0].l)->text + " " + std::to_string(args[1].i);
        g_java->calls.push_back(call);
    };
    table.NewStringUTF = [](JNIEnv*, const char* text) -> jstring {
        ++g_java->localRefsMade;
        g_java->madeStrings.push_back(std::make_unique<FakeString>(FakeString{text}));
        return reinterpret_cast<jstring>(g_java->madeStrings.back().get());
    };
    env.functions = &table;

    // Reports a detached thread as an error without writing out, which is the caller's cue to
    // attach.
    vmTable.GetEnv = [](JavaVM*, void** out, jint) -> jint {
        if (!t_attached)
            return JNI_EDETACHED;
        *out = &g_java->env;
        return JNI_OK;
    };
    // The counter is a plain int, so tests may have just one thread in these functions at a time
    // and must join it before reading.
    vmTable.AttachCurrentThread = [](JavaVM*, void** out, void*) -> jint {
        t_attached = true;
        ++g_java->attaches;
        *out = &g_java->env;
        return JNI_OK;
    };
    vmTable.DetachCurrentThread = [](JavaVM*) -> jint {
        t_attached = false;
        ++g_java->detaches;
        return JNI_OK;
    };
    vm.functions = &vmTable;
}

jstring str(FakeString& s) { return reinterpret_cast<jstring>(&s); }
// The static_cast to the base comes first because the table entries cast the handle back to
// FakeArray. Both steps must agree on the base address.
jobjectArray arr(FakeStringArray& a) { return reinterpret_cast<jobjectArray>(static_cast<FakeArray*>(&a)); }
jintArray ints(FakeIntArray& a) { return reinterpret_cast<jintArray>(static_cast<FakeArray*>(&a)); }

// Every test gets its own FakeJava, but the VM isn't handed to the helper here. Tests that want
// the JNI route call setJavaVM themselves; the others go through the host backend.
class BridgeTest : public FreshProcess {
protected:
    void SetUp() override
    {
        FreshProcess::SetUp();
        g_java = &java;
    }
    void TearDown() override
    {
        // The helper holds a pointer to the VM inside this fixture, so it is cleared before the
        // fixture is destroyed.
        lumen::JniHelper::setJavaVM(nullptr);
        g_java = nullptr;
        FreshProcess::TearDown();
    }

    // Runs one turn of the director loop with a step of a sixtieth of a second, enough for the
    // effects of natives called earlier to show.
    void frame() { lumen::Director::getInstance()->mainLoop(1.0f / 60); }

    // Local references come from two sources: array elements read and objects made by FindClass or
    // NewStringUTF. With 3 elements read and none made, exactly 3 deletions are expected.
    void expectEveryReferenceReleased() const
    {
        EXPECT_EQ(java.utfReleased, java.utfTaken);
        EXPECT_EQ(java.localRefsDeleted, java.elementRefsTaken + java.localRefsMade);
    }

    // Copies the lines added after an earlier logLines.size(). The log must not have shrunk since
    // then, or the range would be invalid.
    std::vector<std::string> logSince(std::size_t from) const
    {
        return std::vector<std::string>(logLines.begin() + static_cast<std::ptrdiff_t>(from), logLines.end());
    }

    FakeJava java;
    JNIEnv* env = &java.env;
};

} // namespace

// ---- natives -----------------------------------------------------------

TEST_F(BridgeTest, NativesTakeEffectAtTheStartOfTheNextFrame)
{
    FakeString path{"/sdcard/more.png"};
    Java_com_quillfen_lumen_jni_AndroidJNI_getMorePath(env, nullptr, str(path));
    Java_com_quillfen_lumen_jni_AndroidJNI_isMoreAppShowFromService(env, nullptr, JNI_TRUE);
    // Checked before the frame on purpose: the natives have returned, yet the globals still hold
    // their old values.
    EXPECT_EQ(MoreAppPath, "");
    EXPECT_FALSE(isMoreAppShowFromService);
    frame();
    EXPECT_EQ(MoreAppPath, "/sdcard/more.png");
    EXPECT_TRUE(isMoreAppShowFromService);
    expectEveryReferenceReleased();
}

TEST_F(BridgeTest, NativesCalledOnTheHostsThreadWriteOnlyOnTheFrameLoop)
{
    lumen::Director::getInstance();
    std::thread host([this] {
        // This string dies when the lambda ends, before the frame runs. The path can still arrive
        // only because the native copies the text during the call.
        FakeString path{"from-host-thread.png"};
        Java_com_quillfen_lumen_jni_AndroidJNI_getMorePath(env, nullptr, str(path));
        Java_com_quillfen_lumen_jni_AndroidJNI_PauseView(env, nullptr);
    });
    // Joining first means both natives have finished, so the unchanged values below show deferral
    // and not a thread that hasn't run yet.
    host.join();
    EXPECT_EQ(MoreAppPath, "");
    EXPECT_FALSE(lumen::Director::getInstance()->isPaused());
    frame();
    EXPECT_EQ(MoreAppPath, "from-host-thread.png");
    EXPECT_TRUE(lumen::Director::getInstance()->isPaused());
}

TEST_F(BridgeTest, GetMorePathLogsThePathAndANullPathIsEmpty)
{
    FakeString path{"img.png"};
    Java_com_quillfen_lumen_jni_AndroidJNI_getMorePath(env, nullptr, str(path));
    // Measured after the native call and before the frame, so the comparison covers just the lines
    // written by the frame.
    std::size_t from = logLines.size();
    frame();
    EXPECT_EQ(logSince(from), (std::vector<std::string>{"MoreAppBTNImgPath : img.png", "img Path 1"}));
    // The global still holds "img.png" here, so an empty result shows that null overwrites the old
    // path.
    Java_com_quillfen_lumen_jni_AndroidJNI_getMorePath(env, nullptr, nullptr);
    frame();
    EXPECT_EQ(MoreAppPath, "");
    expectEveryReferenceReleased();
}

// Pairs a boolean native with the global it writes, so one test body covers all such natives.
struct FlagCase {
    const char* name;
    void (*native)(JNIEnv*, jclass, jboolean);
    bool* global;
};

// A case as a test line names it.
void PrintTo(const FlagCase& c, std::ostream* os)
{
    *os << (c.name ? c.name : "null");
}

class BridgeFlagTest : public BridgeTest, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(BridgeFlagTest, StoresTheBooleanByItsLowByte)
{
    const FlagCase& c = GetParam();
    // False follows each true so that a stored true can't linger and hide a failure. 0x80 shows
    // that a byte other than 1 counts as true, even with its lowest bit clear.
    for (auto [value, expected] : {std::pair<jboolean, bool>{1, true}, {0, false}, {0x80, true}, {0, false}}) {
        c.native(env, nullptr, value);
        frame();
        EXPECT_EQ(*c.global, expected) << c.name << " " << int(value);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Natives, BridgeFlagTest,
    ::testing::Values(
        FlagCase{"isMoreAppShowFromService", Java_com_quillfen_lumen_jni_AndroidJNI_isMoreAppShowFromService,
                 &isMoreAppShowFromService},
        FlagCase{"isshowFullAdAtLevelScreenFromService",
                 Java_com_quillfen_lumen_jni_AndroidJNI_isshowFullAdAtLevelScreenFromService,
                 &isshowFullAdAtLevelScreenFromService},
        FlagCase{"FullAdClosedCallback", Java_com_quillfen_lumen_jni_AndroidJNI_FullAdClosedCallback, &FullAdClosed}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BridgeTest, PauseAndResumeViewDriveTheDirectorOnly)
{
    Java_com_quillfen_lumen_jni_AndroidJNI_PauseView(env, nullptr);
    frame();
    EXPECT_TRUE(lumen::Director::getInstance()->isPaused());
    // Pausing the director and pausing the sound are separate: these natives must reach no audio
    // call in either direction.
    EXPECT_TRUE(audio->calls().empty()) << "the sound is left alone";
    Java_com_quillfen_lumen_jni_AndroidJNI_ResumeView(env, nullptr);
    frame();
    EXPECT_FALSE(lumen::Director::getInstance()->isPaused());
    EXPECT_TRUE(audio->calls().empty());
}

TEST_F(BridgeTest, ImagePathListsKeepOrderTakeNullsAsEmptyAndLogLinksWithThePathsFormat)
{
    FakeString a{"a.png"}, c{"c.png"}, link{"http://x"};
    FakeStringArray paths({&a, nullptr, &c});
    FakeStringArray links({&link});
    // An old entry is planted so the test can tell replacement from appending.
    MoreAppImgUrl = {"old"};
    Java_com_quillfen_lumen_jni_AndroidJNI_getMoreAppImgPath(env, nullptr, arr(paths), arr(links));
    std::size_t from = logLines.size();
    frame();
    EXPECT_EQ(MoreAppImgPath, (std::vector<std::string>{"a.png", "", "c.png"}));
    EXPECT_EQ(MoreAppImgUrl, (std::vector<std::string>{"http://x"}));
    // The link lines carry the same "MoreAppImgPath : " prefix as the path lines, and the null
    // path is logged with nothing after the prefix.
    EXPECT_EQ(logSince(from),
              (std::vector<std::string>{"img Path", "MoreAppImgPath : a.png", "MoreAppImgPath : ",
                                        "MoreAppImgPath : c.png", "img Path 1", "MoreAppImgPath : http://x",
                                        "img Path over"}));
    // Four items are passed in, but the null one gives no reference: two paths and one link make
    // 3.
    EXPECT_EQ(java.elementRefsTaken, 3);
    expectEveryReferenceReleased();

    // Null arrays empty both lists, which were filled by the first half of the test.
    Java_com_quillfen_lumen_jni_AndroidJNI_getMoreAppImgPath(env, nullptr, nullptr, nullptr);
    frame();
    EXPECT_TRUE(MoreAppImgPath.empty());
    EXPECT_TRUE(MoreAppImgUrl.empty());
}

TEST_F(BridgeTest, ButtonImageListsLogTheirOwnFormats)
{
    FakeString p{"b.png"}, u{"http://b"};
    FakeStringArray paths({&p});
    // The same string appears twice to show that duplicates are kept and that each read of it
    // counts as its own reference.
    FakeStringArray links({&u, &u});
    Java_com_quillfen_lumen_jni_AndroidJNI_getMoreAppBtnImgPath(env, nullptr, arr(paths), arr(links));
    std::size_t from = logLines.size();
    frame();
    EXPECT_EQ(MoreAppBTNImgPath, (std::vector<std::string>{"b.png"}));
    EXPECT_EQ(MoreAppBTNImgUrl, (std::vector<std::string>{"http://b", "http://b"}));
    EXPECT_EQ(logSince(from), (std::vector<std::string>{"img Path", "MoreAppBTNImgPath : b.png", "img Path 1",
                                                        "MoreAppBTNImgUrl : http://b", "MoreAppBTNImgUrl : http://b",
                                                        "img Path 2", "img Path over"}));
    expectEveryReferenceReleased();

    // An array of length zero and a null array take different routes into the native but must both
    // end in an empty list.
    FakeStringArray empty;
    Java_com_quillfen_lumen_jni_AndroidJNI_getMoreAppBtnImgPath(env, nullptr, arr(empty), nullptr);
    frame();
    EXPECT_TRUE(MoreAppBTNImgPath.empty());
    EXPECT_TRUE(MoreAppBTNImgUrl.empty());
}

// The rates expected after a given list of extras. A rate with no extra at its position is
// expected to keep its preset of 3.
struct ExtrasCase {
    std::vector<jint> extras;
    int32_t display, refresh, button;
};

// A case as a test line names it.
void PrintTo(const ExtrasCase& c, std::ostream* os)
{
    *os << c.extras.size() << " extras, display " << c.display << ", refresh " << c.refresh << ", button "
        << c.button;
}

class BridgeExtrasTest : public BridgeTest, public ::testing::WithParamInterface<ExtrasCase> {};

TEST_P(BridgeExtrasTest, FillsAsManyRatesAsThereAreExtras)
{
    const ExtrasCase& c = GetParam();
    // All three rates start at 3, a value that none of the extras uses, so an untouched rate can
    // be told from a written one. Extras {9, 8} thus give 9, 8 and 3.
    MoreInterstitialDisplayRate = MoreInterstitialRefreshRate = MoreBTNRefreshRate = 3;
    FakeIntArray extras(c.extras);
    Java_com_quillfen_lumen_jni_AndroidJNI_getMoreAppExtras(env, nullptr, ints(extras));
    std::size_t from = logLines.size();
    frame();
    EXPECT_EQ(MoreAppExtras, std::vector<int32_t>(c.extras.begin(), c.extras.end()));
    EXPECT_EQ(MoreInterstitialDisplayRate, c.display);
    EXPECT_EQ(MoreInterstitialRefreshRate, c.refresh);
    EXPECT_EQ(MoreBTNRefreshRate, c.button);
    std::vector<std::string> expectedLog{"img Path"};
    for (jint e : c.extras)
        expectedLog.push_back("MoreAppExtras : " + std::to_string(e));
    // The closing lines are expected for an empty list too, where the log is just "img Path", "img
    // Path 2" and "img Path over".
    expectedLog.insert(expectedLog.end(), {"img Path 2", "img Path over"});
    EXPECT_EQ(logSince(from), expectedLog);
}

// The last case has four extras: 6 goes into the list but changes no rate. It also shows that -1
// and 0 are stored as given, without clamping.
INSTANTIATE_TEST_SUITE_P(Counts, BridgeExtrasTest,
                         ::testing::Values(ExtrasCase{{}, 3, 3, 3}, ExtrasCase{{9}, 9, 3, 3},
                                           ExtrasCase{{9, 8}, 9, 8, 3}, ExtrasCase{{9, 8, 7}, 9, 8, 7},
                                           ExtrasCase{{-1, 0, 5, 6}, -1, 0, 5}));

TEST_F(BridgeTest, ANullExtrasArrayEmptiesTheListAndKeepsTheRates)
{
    // The list and a rate get values first, so the test can see that null clears one and leaves
    // the other alone.
    MoreAppExtras = {1, 2};
    MoreInterstitialDisplayRate = 11;
    Java_com_quillfen_lumen_jni_AndroidJNI_getMoreAppExtras(env, nullptr, nullptr);
    frame();
    EXPECT_TRUE(MoreAppExtras.empty());
    EXPECT_EQ(MoreInterstitialDisplayRate, 11);
}

TEST_F(BridgeTest, ConnectivityCallbacksLogAndSignInCallbacksDoNothing)
{
    std::size_t from = logLines.size();
    Java_com_quillfen_lumen_jni_AndroidJNI_InternetFalseCallback(env, nullptr);
    Java_com_quillfen_lumen_jni_AndroidJNI_InternetTrueCallback(env, nullptr);
    Java_com_quillfen_lumen_jni_AndroidJNI_SignOutSuccessfully(env, nullptr);
    Java_com_quillfen_lumen_jni_AndroidJNI_SignInSuccessfully(env, nullptr);
    frame();
    // Four natives were called but only two lines appear, so the sign-in and sign-out ones add
    // nothing to the log.
    EXPECT_EQ(logSince(from), (std::vector<std::string>{"Internet False Callback", "Internet True Callback"}));
    EXPECT_TRUE(hostCalls.empty());
}

// The expected scale is the parsed number plus one: "  -3px" parses to -3 and gives -2, while "+12
// 4" stops at the second space and gives 13.
struct ScaleCase {
    const char* text;  // null: a Java null
    float scalePixels;
};

// A case as a test line names it.
void PrintTo(const ScaleCase& c, std::ostream* os)
{
    *os << (c.text ? c.text : "null");
}

class BridgeScaleTest : public BridgeTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(BridgeScaleTest, StoresTheLeadingNumberPlusOne)
{
    const ScaleCase& c = GetParam();
    // A std::string can't be built from a null pointer, so the null case holds an empty text here
    // and passes a null handle below.
    FakeString text{c.text ? c.text : ""};
    Java_com_quillfen_lumen_jni_AndroidJNI_ScaleMyView(env, nullptr, c.text ? str(text) : nullptr);
    frame();
    // The flag is expected even when the text holds no number, as with "abc", where the scale
    // falls back to 0 + 1.
    EXPECT_TRUE(IsScaleWithAnimation);
    EXPECT_FLOAT_EQ(ScalePixels, c.scalePixels);
    expectEveryReferenceReleased();
}

// The last text saturates at 2147483647 before the one is added. The sum has to be made in
// floating point, since in int it would overflow; as a float it is 2147483648.
INSTANTIATE_TEST_SUITE_P(Texts, BridgeScaleTest,
                         ::testing::Values(ScaleCase{"7", 8}, ScaleCase{"abc", 1}, ScaleCase{"", 1},
                                           ScaleCase{nullptr, 1}, ScaleCase{"  -3px", -2}, ScaleCase{"+12 4", 13},
                                           ScaleCase{"0", 1}, ScaleCase{"99999999999", 2147483648.0f}));

// The normal order on a device: the host's view-scale call, then the launch
// (which enters the splash at once), then the first frame runs the call's effect.
TEST_F(BridgeTest, ScaleMyViewBeforeTheFirstSceneCallsTheHostBack)
{
    FakeString text{"7"};
    Java_com_quillfen_lumen_jni_AndroidJNI_ScaleMyView(env, nullptr, str(text));
    ASSERT_TRUE(launch());
    // Drops what the launch recorded, so that only the call made by the first frame is compared.
    hostCalls.clear();
    std::size_t from = logLines.size();
    frame();
    EXPECT_EQ(hostCalls, (std::vector<std::string>{"com/quillfen/lumen/jni/AndroidJNI.taskbarRemoveCallback()V"}));
    EXPECT_EQ(logSince(from), (std::vector<std::string>{"7 View Scale"}));
    EXPECT_FLOAT_EQ(ScalePixels, 8);
}

// The counterpart of the test above. With the launch and one frame already done, the same native
// still stores the scale but no longer calls the host.
TEST_F(BridgeTest, ScaleMyViewAfterTheLaunchCallsNoHostMethod)
{
    ASSERT_TRUE(launch());
    frame();
    hostCalls.clear();
    FakeString text{"7"};
    Java_com_quillfen_lumen_jni_AndroidJNI_ScaleMyView(env, nullptr, str(text));
    frame();
    EXPECT_FLOAT_EQ(ScalePixels, 8);
    EXPECT_TRUE(hostCalls.empty());
}

// Pins the parsing rules: leading blanks and one sign are accepted, reading stops at the first
// non-digit, and text without digits gives 0. Values beyond int stop at the nearest limit, so
// "2147483648" becomes INT_MAX.
TEST(ParseLeadingInt, ReadsLikeAtoiWithoutOverflow)
{
    struct Case {
        const char* text;
        int value;
    } cases[] = {{"7", 7}, {"  42", 42}, {"\t-5x", -5}, {"+3", 3}, {"x1", 0}, {"", 0}, {"-", 0},
                 {"2147483647", INT_MAX}, {"2147483648", INT_MAX}, {"-2147483648", INT_MIN},
                 {"-99999999999999999999", INT_MIN}, {"12 34", 12}};
    for (const Case& c : cases)
        EXPECT_EQ(ParseLeadingInt(c.text), c.value) << '"' << c.text << '"';
}

// ---- calls to the host ---------------------------------------------------

struct HostCallCase {
    const char* name;
    // Takes no arguments, so operations that need one are wrapped in captureless lambdas in the
    // table below.
    void (*operation)();
    const char* expected;  // "" when the operation reaches no host method
};

// A case as a test line names it.
void PrintTo(const HostCallCase& c, std::ostream* os)
{
    *os << (c.name ? c.name : "null");
}

class DemoClassTest : public BridgeTest, public ::testing::WithParamInterface<HostCallCase> {};

TEST_P(DemoClassTest, CallsItsHostMethodWithNoArguments)
{
    const HostCallCase& c = GetParam();
    std::vector<lumen::HostCall> seen;
    // Takes the place of the current backend so that whole HostCall records are kept, arguments
    // included. Returning true reports the method as found.
    lumen::setHostBackend([&](const lumen::HostCall& call) {
        seen.push_back(call);
        return true;
    });
    c.operation();
    // Operations listed with an empty text must stay silent, and there is no call to inspect after
    // that.
    if (std::string(c.expected).empty()) {
        EXPECT_TRUE(seen.empty());
        return;
    }
    // Has to be an ASSERT, because the next lines index the first element.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].className + "." + seen[0].method + seen[0].signature, c.expected);
    EXPECT_TRUE(seen[0].args.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Operations, DemoClassTest,
    ::testing::Values(
        HostCallCase{"getInstance", demoClass::getInstance, "org/lumen/cpp/AppActivity.getInstance()V"},
        HostCallCase{"LoadVANTUPromotion", demoClass::LoadVANTUPromotion, ""},
        HostCallCase{"ShowMoreButton", demoClass::VANTUPromotion_ShowMoreButton, "org/lumen/cpp/AppActivity.showMore()V"},
        HostCallCase{"HideMoreButton", demoClass::VANTUPromotion_HideMoreButton, "org/lumen/cpp/AppActivity.hideMore()V"},
        HostCallCase{"ShowHomeScreenPopupTrue", [] { demoClass::VANTUPromotion_ShowHomeScreenPopup(true); },
                     "org/lumen/cpp/AppActivity.mainScreenTrue()V"},
        HostCallCase{"ShowHomeScreenPopupFalse", [] { demoClass::VANTUPromotion_ShowHomeScreenPopup(false); },
                     "org/lumen/cpp/AppActivity.mainScreenFalse()V"},
        HostCallCase{"ShowFullScreenAd", demoClass::ShowFullScreenAd, "org/lumen/lib/VANTUActivity.showInterstitialAd()V"},
        HostCallCase{"Initialize_AdmobBanner", demoClass::Initialize_AdmobBanner, ""},
        HostCallCase{"Show_Banner", demoClass::Show_Banner, "org/lumen/cpp/AppActivity.adshow()V"},
        HostCallCase{"Hide_Banner", demoClass::Hide_Banner, "org/lumen/cpp/AppActivity.adhide()V"},
        HostCallCase{"My_LanguageCodeIs", [] { demoClass::My_LanguageCodeIs(13); }, ""},
        HostCallCase{"Open_Share_Sheet", demoClass::Open_Share_Sheet, ""},
        HostCallCase{"Show_Small_Ad", demoClass::Show_Small_Ad, "org/lumen/lib/VANTUActivity.showRectAd()V"},
        HostCallCase{"Hide_Small_Ad", demoClass::Hide_Small_Ad, "org/lumen/lib/VANTUActivity.hideRectAd()V"},
        HostCallCase{"MoreAppBTNOnClickListener", [] { demoClass::MoreAppBTNOnClickListener(true); },
                     "org/lumen/cpp/AppActivity.MoreAppBTNOnClickListenerF()V"}),
    [](const auto& info) { return std::string(info.param.name); });

// Covers two ways to fail, a backend that refuses the call and no backend at all. The helper
// returns false for both, and the demoClass wrapper must survive the second.
TEST_F(BridgeTest, AMethodTheBackendLacksIsAFailedLookup)
{
    lumen::setHostBackend([](const lumen::HostCall&) { return false; });
    EXPECT_FALSE(lumen::JniHelper::callStaticVoidMethod("org/lumen/cpp/AppActivity", "adshow", "()V"));
    lumen::setHostBackend(nullptr);
    EXPECT_FALSE(lumen::JniHelper::callStaticVoidMethod("org/lumen/cpp/AppActivity", "adshow", "()V"));
    demoClass::Show_Banner();  // skipped silently
}

TEST_F(BridgeTest, TheBackendSeesArgumentsAsText)
{
    std::vector<lumen::HostCall> seen;
    lumen::setHostBackend([&](const lumen::HostCall& call) {
        seen.push_back(call);
        return true;
    });
    // Mixes the four argument kinds to fix their text forms: the boolean becomes "true" and 0.5f
    // becomes "0.5", without trailing zeros.
    EXPECT_TRUE(lumen::JniHelper::callStaticVoidMethod("a/B", "m", "(Ljava/lang/String;IZF)V",
                                                       {std::string("hi"), 42, true, 0.5f}));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].args, (std::vector<std::string>{"hi", "42", "true", "0.5"}));
}

// ---- the helper with a Java VM -------------------------------------------

TEST_F(BridgeTest, WithAVmTheMethodIsCalledAndEveryLocalReferenceReleased)
{
    java.classes["org/lumen/cpp/AppActivity"] = {"adshow ()V", "hideMore ()V"};
    java.classes["a/B"] = {"m (Ljava/lang/String;I)V"};
    lumen::JniHelper::setJavaVM(&java.vm);
    // Makes GetEnv succeed on this thread, so the helper takes the environment directly and
    // doesn't need to attach.
    t_attached = true;
    demoClass::Show_Banner();
    EXPECT_TRUE(lumen::JniHelper::callStaticVoidMethod("a/B", "m", "(Ljava/lang/String;I)V", {std::string("x"), 5}));
    // Reset by hand because the flag belongs to the thread and not to the fixture. Left set, it
    // would make a later test on this thread start attached.
    t_attached = false;
    EXPECT_EQ(java.calls, (std::vector<std::string>{"org/lumen/cpp/AppActivity.adshow ()V", "a/B.m (Ljava/lang/String;I)V x 5"}));
    EXPECT_TRUE(hostCalls.empty()) << "the backend is not used while a VM is present";
    // Two class lookups plus the Java string made for "x". The int argument needs no reference.
    EXPECT_EQ(java.localRefsMade, 3);
    expectEveryReferenceReleased();
}

// Fails at two different stages. An unknown class makes no reference, while an unknown method
// fails after FindClass has made one, which must still be deleted on that early exit.
TEST_F(BridgeTest, WithAVmAFailedLookupClearsThePendingExceptionAndCallsNothing)
{
    java.classes["org/lumen/cpp/AppActivity"] = {"adshow ()V"};
    lumen::JniHelper::setJavaVM(&java.vm);
    t_attached = true;
    EXPECT_FALSE(lumen::JniHelper::callStaticVoidMethod("org/lumen/cpp/Missing", "adshow", "()V"));
    // Checked after every failure because JNI forbids most calls while an exception is pending, so
    // a leftover one would spoil the next lookup.
    EXPECT_FALSE(java.pendingException);
    EXPECT_FALSE(lumen::JniHelper::callStaticVoidMethod("org/lumen/cpp/AppActivity", "adhide", "()V"));
    EXPECT_FALSE(java.pendingException);
    demoClass::Hide_Banner();
    EXPECT_FALSE(java.pendingException);
    t_attached = false;
    EXPECT_TRUE(java.calls.empty());
    expectEveryReferenceReleased();
}

TEST_F(BridgeTest, WithAVmAThreadIsAttachedOnceAndDetachedWhenItEnds)
{
    java.classes["org/lumen/cpp/AppActivity"] = {"adshow ()V"};
    lumen::JniHelper::setJavaVM(&java.vm);
    // A new thread starts detached, so the first call has to attach it and the second should find
    // it attached. The single detach is expected when the thread ends, which is why the counts are
    // read after the join.
    std::thread frameLoop([] {
        demoClass::Show_Banner();
        demoClass::Show_Banner();
    });
    frameLoop.join();
    EXPECT_EQ(java.attaches, 1);
    EXPECT_EQ(java.detaches, 1);
    EXPECT_EQ(java.calls.size(), 2u);
}
