// Native methods of the host class com.quillfen.lumen.jni.AndroidJNI.
//
// Each reads its arguments at once (a null String or array counts as empty;
// every UTF string and local reference taken is released before it returns)
// and posts its effect to the frame loop, where it runs at the start of the
// next frame: the globals of common/Globals.h are written, the director paused
// or resumed, the host called back, all on the frame loop's thread. A Java
// boolean is true when its low byte is not 0.
#pragma once

#include <jni.h>

#include <string>

extern "C" {
JNIEXPORT void JNICALL Java_com_quillfen_lumen_jni_AndroidJNI_getMorePath(JNIEnv* env, jclass, jstring path);
JNIEXPORT void JNICALL Java_com_quillfen_lumen_jni_AndroidJNI_isMoreAppShowFromService(JNIEnv* env, jclass, jboolean show);
JNIEXPORT void JNICALL Java_com_quillfen_lumen_jni_AndroidJNI_isshowFullAdAtLevelScreenFromService(JNIEnv* env, jclass, jboolean show);
JNIEXPORT void JNICALL Java_com_quillfen_lumen_jni_AndroidJNI_PauseView(JNIEnv* env, jclass);
JNIEXPORT void JNICALL Java_com_quillfen_lumen_jni_AndroidJNI_ResumeView(JNIEnv* env, jclass);
JNIEXPORT void JNICALL Java_com_quillfen_lumen_jni_AndroidJNI_FullAdClosedCallback(JNIEnv* env, jclass, jboolean closed);
JNIEXPORT void JNICALL Java_com_quillfen_lumen_jni_AndroidJNI_getMoreAppImgPath(JNIEnv* env, jclass, jobjectArray paths, jobjectArray links);
JNIEXPORT void JNICALL Java_com_quillfen_lumen_jni_AndroidJNI_getMoreAppBtnImgPath(JNIEnv* env, jclass, jobjectArray paths, jobjectArray links);
JNIEXPORT void JNICALL Java_com_quillfen_lumen_jni_AndroidJNI_getMoreAppExtras(JNIEnv* env, jclass, jintArray extras);
JNIEXPORT void JNICALL Java_com_quillfen_lumen_jni_AndroidJNI_InternetFalseCallback(JNIEnv* env, jclass);
JNIEXPORT void JNICALL Java_com_quillfen_lumen_jni_AndroidJNI_InternetTrueCallback(JNIEnv* env, jclass);
JNIEXPORT void JNICALL Java_com_quillfen_lumen_jni_AndroidJNI_SignOutSuccessfully(JNIEnv* env, jclass);
JNIEXPORT void JNICALL Java_com_quillfen_lumen_jni_AndroidJNI_SignInSuccessfully(JNIEnv* env, jclass);
JNIEXPORT void JNICALL Java_com_quillfen_lumen_jni_AndroidJNI_ScaleMyView(JNIEnv* env, jclass, jstring n);
}

// The launch handler calls it just before it runs the first scene. A
// view-scale call (ScaleMyView) made before then, from any thread, counts as
// "before the first scene" however late its effect reaches the frame loop.
void MarkFirstSceneStarting();
// Back to "no first scene yet" (tests that start a fresh process state).
void ResetFirstSceneMarkForTest();

// The decimal number at the start of the text as C's atoi reads it (leading
// blanks, an optional sign, digits up to the first other character; 0 when
// there are none), clamped to the int range instead of overflowing.
int ParseLeadingInt(const std::string& text);
