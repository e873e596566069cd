// road-runner ROADS_DIR NAME OUT_DIR: plays ROADS_DIR/NAME.txt headless in
// this process, on a fresh data folder, with the options of NAME.expect's
// first line, and checks the trace against NAME.expect. Screenshots and the
// trace go under OUT_DIR/NAME/ (the run's working folder). Exit 0 when the
// road holds, 1 with a report when it does not.
//
// The runner's own option `--relaunch` on that line launches the game once
// before the road (0.1 s, same options, same data folder, no trace), so the
// road plays a second launch.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "host/game_app.h"
#include "host/host.h"
#include "platform/log.h"
#include "roads/runner/road.h"

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& path, bool* ok)
{
    std::ifstream in(path, std::ios::binary);
    *ok = bool(in);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> readLines(const fs::path& path)
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// One run of the game's host, in this process.
int runHost(const std::vector<std::string>& options, const std::vector<std::string>& extra)
{
    std::vector<std::string> args = {"plumtuft"};
    args.insert(args.end(), options.begin(), options.end());
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<const char*> argv;
    for (const auto& a : args)
        argv.push_back(a.c_str());
    return plumtuft::host::hostMain(int(argv.size()), argv.data(), [] { return plumtuft::host::makeApplication(); },
                                    plumtuft::host::gameStartScenes());
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: road-runner ROADS_DIR NAME OUT_DIR\n");
        return 2;
    }
    const fs::path roads = fs::absolute(argv[1]);
    const std::string name = argv[2];
    const fs::path out = fs::absolute(fs::path(argv[3]) / name);

    bool ok = false;
    std::string expectText = readFile(roads / (name + ".expect"), &ok);
    if (!ok) {
        std::fprintf(stderr, "road %s: cannot read %s\n", name.c_str(), (roads / (name + ".expect")).c_str());
        return 1;
    }
    plumtuft::roads::RoadExpect expect = plumtuft::roads::parseExpect(expectText);
    if (!expect.error.empty()) {
        std::fprintf(stderr, "road %s: %s\n", name.c_str(), expect.error.c_str());
        return 1;
    }

    std::error_code error;
    fs::remove_all(out, error);
    fs::create_directories(out);
    std::string dataTemplate = (fs::temp_directory_path() / ("plumtuft-road-" + name + "-XXXXXX")).string();
    if (!::mkdtemp(dataTemplate.data())) {
        std::fprintf(stderr, "road %s: cannot make a data folder\n", name.c_str());
        return 1;
    }
    const fs::path data = dataTemplate;
    const fs::path trace = out / "trace.tsv";
    fs::current_path(out); // relative screenshot names land here

    std::vector<std::string> options = expect.options;
    auto relaunch = std::find(options.begin(), options.end(), "--relaunch");
    bool launchTwice = relaunch != options.end();
    if (launchTwice)
        options.erase(relaunch);

    lumen::setLogToStderr(false);
    int code = 0;
    if (launchTwice) {
        code = runHost(options, {"--headless", "--data-dir", data.string(), "--seconds", "0.1"});
        if (code != 0)
            std::fprintf(stderr, "road %s: the first launch exited with %d\n", name.c_str(), code);
    }
    if (code == 0) {
        code = runHost(options, {"--headless", "--data-dir", data.string(), "--script",
                                 (roads / (name + ".txt")).string(), "--trace", trace.string()});
        if (code != 0)
            std::fprintf(stderr, "road %s: the host exited with %d\n", name.c_str(), code);
    }
    plumtuft::roads::RoadResult files = plumtuft::roads::checkFiles(expect, data.string());
    fs::remove_all(data, error);
    if (code != 0)
        return 1;
    plumtuft::roads::RoadResult result = plumtuft::roads::checkTrace(expect, readLines(trace));
    if (result.ok)
        result = files;
    if (!result.ok) {
        std::fprintf(stderr, "road %s: %s(trace: %s)\n", name.c_str(), result.report.c_str(), trace.c_str());
        return 1;
    }
    std::printf("road %s holds (%s)\n", name.c_str(), trace.c_str());
    return 0;
}
