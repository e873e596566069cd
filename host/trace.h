// The run's trace: one line per event, `T<TAB>KIND<TAB>DETAILS`, T the game
// time in seconds with three decimals. The kinds and their details:
//   scene NAME                        a scene became the running one (NAME: its top layer's class)
//   music "FILE" loop=0|1 | music-stop | music-volume V
//   effect ID "FILE" loop=0|1 | effect-stop ID | effect-stop-all | effects-volume V
//   host CLASS.METHOD(ARGS)           a call to the host
//   set TYPE "KEY" VALUE              a settings write
//   input off | input on              the event dispatcher switched
//   log TEXT                          the game's log
// Tabs, newlines and backslashes inside details are written as \t, \n, \\.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

namespace lumen {
class Scene;
}

namespace plumtuft::host {

class TraceWriter {
public:
    TraceWriter() = default;
    ~TraceWriter();
    TraceWriter(const TraceWriter&) = delete;
    TraceWriter& operator=(const TraceWriter&) = delete;

    // Starts writing to `path` (truncated; a symlink is written through). False,
    // with the reason, when it cannot, or when the path is there but no regular file.
    bool open(const std::string& path, std::string* error);
    bool isOpen() const { return _file != nullptr; }
    // Flushes and closes the file; later writes are dropped.
    void close();
    // A write, flush or the close failed (a full device): the trace is not whole.
    bool failed() const { return !_failure.empty(); }
    // What failed first, e.g. "No space left on device".
    const std::string& failure() const { return _failure; }
    // The clock that stamps lines (seconds).
    void setClock(std::function<double()> clock) { _clock = std::move(clock); }

    // Writes one line now (flushed, so a crash keeps what came before).
    void write(const std::string& kind, const std::string& details);
    // A call the game made to the host: "CLASS.METHOD(ARGS)".
    void traceHost(const std::string& call);

    // Connects the engine's observers (scenes, audio, settings, input switch,
    // log) to this trace; uninstall() disconnects them. Both are safe to
    // call whether or not a file is open.
    void install();
    void uninstall();
    // Connects only the log, before anything else starts (install() does it too).
    void installLogSink();

    // The name a scene is traced by: its top layer's class, else its own.
    static std::string sceneName(lumen::Scene* scene);
    // Backslash escapes for tab, newline, carriage return and backslash.
    static std::string escape(const std::string& text);

private:
    void noteFailure();

    std::FILE* _file = nullptr;
    std::string _failure;
    std::function<double()> _clock;
    bool _installed = false;
};

} // namespace plumtuft::host
