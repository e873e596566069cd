/*
 * Records what the engine and the game do as lines of text. install() hands the engine callbacks
 * that capture this writer, and all of them, like traceHost(), end in write(), which stamps,
 * escapes and flushes one line. Errors do not interrupt the run: the first since open() is kept in
 * _failure for the owner to ask about.
 */
#include "host/trace.h"

#include <cxxabi.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <typeinfo>

#include "platform/audio.h"
#include "platform/director.h"
#include "platform/event.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/settings.h"
#include "platform/transition.h"

namespace plumtuft::host {

namespace {

std::string unqualifiedClassName(const lumen::Node& node)
{
    // typeid on a reference gives the class the object really has, not Node. The name may be
    // mangled, and __cxa_demangle returns a malloc'd buffer, hence std::free as the deleter.
    const char* mangled = typeid(node).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                      std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // "game::MenuLayer" becomes "MenuLayer". Template names stay whole, since the last "::" may
    // lie inside the argument: "a::Box<b::Item>" would be cut to "Item>".
    if (name.find('<') == std::string::npos) {
        if (auto colon = name.rfind("::"); colon != std::string::npos)
            name = name.substr(colon + 2);
    }
    return name;
}

} // namespace

TraceWriter::~TraceWriter()
{
    // The callbacks hold `this`, so they must be gone before the writer is.
    uninstall();
    close();
}

bool TraceWriter::open(const std::string& path, std::string* error)
{
    close();
    _failure.clear();
    std::string why;
    // Checked before fopen, because mode "w" empties an existing file as it opens it.
    if (!lumen::isOutputPath(path, &why)) {
        if (error)
            *error = "cannot write trace " + path + ": " + why;
        return false;
    }
    _file = std::fopen(path.c_str(), "w");
    if (!_file) {
        if (error)
            *error = "cannot write trace " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

void TraceWriter::close()
{
    // fclose writes out what is still buffered, so a full device may show only here. The handle is
    // void afterwards even on failure, so it is cleared either way.
    if (_file && std::fclose(_file) != 0)
        noteFailure();
    _file = nullptr;
}

void TraceWriter::noteFailure()
{
    // An errno of 0 is replaced by EIO, so the text says something went wrong.
    if (_failure.empty())
        _failure = std::strerror(errno ? errno : EIO);
}

void TraceWriter::installLogSink()
{
    // Set for a log-only connection too, so uninstall() does its work even if install() never ran.
    _installed = true;
    lumen::setLogSink([this](const std::string& text) { write("log", text); });
}

void TraceWriter::write(const std::string& kind, const std::string& details)
{
    if (!_file)
        return;
    // Lines written before a clock is set are stamped 0.000.
    double t = _clock ? _clock() : 0.0;
    if (std::fprintf(_file, "%.3f\t%s\t%s\n", t, kind.c_str(), escape(details).c_str()) < 0 ||
        std::fflush(_file) != 0)
        noteFailure();
}

void TraceWriter::traceHost(const std::string& call)
{
    write("host", call);
}

std::string TraceWriter::escape(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '\t': out += "\\t"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        // Doubling the backslash keeps a typed "\n" in the text distinct from a real line break.
        case '\\': out += "\\\\"; break;
        default: out += c;
        }
    }
    return out;
}

std::string TraceWriter::sceneName(lumen::Scene* scene)
{
    if (!scene)
        return "";
    lumen::Node* top = scene->getTopLayer();
    return unqualifiedClassName(top ? *top : *scene);
}

void TraceWriter::install()
{
    installLogSink();
    lumen::Director* director = lumen::Director::getInstance();
    director->setSceneObserver([this](lumen::Scene* scene) {
        // A transition is on its way to a scene; the scene itself is traced when it arrives.
        if (scene && !dynamic_cast<lumen::TransitionScene*>(scene))
            write("scene", sceneName(scene));
    });
    director->getEventDispatcher()->setEnabledObserver(
        [this](bool enabled) { write("input", enabled ? "on" : "off"); });
    lumen::SimpleAudioEngine::getInstance()->setObserver(
        [this](const std::string& kind, const std::string& details) { write(kind, details); });
    lumen::UserDefault::getInstance()->setObserver(
        [this](const std::string& type, const std::string& key, const std::string& value) {
            write("set", type + " \"" + key + "\" " + value);
        });
}

void TraceWriter::uninstall()
{
    // A second call, such as the destructor's after an explicit one, returns here without touching
    // the engine's singletons.
    if (!_installed)
        return;
    _installed = false;
    lumen::setLogSink(nullptr);
    lumen::Director* director = lumen::Director::getInstance();
    director->setSceneObserver(nullptr);
    if (director->getEventDispatcher())
        director->getEventDispatcher()->setEnabledObserver(nullptr);
    lumen::SimpleAudioEngine::getInstance()->setObserver(nullptr);
    lumen::UserDefault::getInstance()->setObserver(nullptr);
}

} // namespace plumtuft::host
