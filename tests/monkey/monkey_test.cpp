// Random input storms on every named scene: the host runs the game
// headless, undrawn, with --monkey on a fresh data folder, and the run must
// end cleanly (a crash or a sanitizer report ends the test process too).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "app/SceneTable.h"
#include "host/game_app.h"
#include "host/host.h"
#include "platform/files.h"
#include "platform/log.h"

namespace plumtuft::host {
namespace {

namespace fs = std::filesystem;

constexpr const char* kEvents = "2000";

struct Storm {
    std::string scene;
    int seed;
    std::vector<std::string> settings; // --set values
    std::string label;                 // the case's name
};

// A case as a test line names it.
void PrintTo(const Storm& c, std::ostream* os)
{
    *os << c.label;
}

// What a player's store holds after a while: a need, food and bottles in
// stock, a dirty cat, an outfit.
std::vector<std::string> stockedStore(int need)
{
    std::vector<std::string> sets = {"int:PopupFlag=" + std::to_string(need), "bool:IsBath=true",
                                     "bool:isFirst=false", "int:Character_Dressup_Item1=3",
                                     "int:Character_Dressup_Item4=2"};
    for (int i = 1; i <= 8; ++i)
        sets.push_back("int:Food_Item_" + std::to_string(i) + "=3");
    for (int i = 1; i <= 6; ++i)
        sets.push_back("int:Bottle_Item_" + std::to_string(i) + "=2");
    return sets;
}

std::string caseName(const std::string& scene)
{
    std::string name;
    for (char c : scene)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

std::vector<Storm> storms()
{
    std::vector<Storm> all;
    for (const NamedScene& row : NamedScenes()) {
        std::string name = row.name;
        for (int seed : {1, 2})
            all.push_back({name, seed, {}, caseName(name) + "_seed" + std::to_string(seed)});
    }
    // The rooms of the home again, each with every need and a stocked store.
    const std::pair<const char*, int> rooms[] = {
        {"Phase1_BathView", 1}, {"KitchenView", 2}, {"SleepingView", 3}, {"LivingRoom", 4}};
    for (auto [room, ownNeed] : rooms) {
        for (int need = 0; need <= 5; ++need) {
            if (need != ownNeed && need % 2 != ownNeed % 2)
                continue; // three needs a room: its own and two others
            all.push_back({room, 3 + need, stockedStore(need),
                           caseName(room) + "_stocked_need" + std::to_string(need)});
        }
    }
    return all;
}

class StormTest : public ::testing::TestWithParam<Storm> {
protected:
    void SetUp() override
    {
        _dir = fs::path(::testing::TempDir()) / ("storm-" + std::to_string(::getpid()));
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        lumen::setLogToStderr(false);
    }
    void TearDown() override
    {
        lumen::setLogToStderr(true);
        fs::remove_all(_dir);
    }
    fs::path _dir;
};

TEST_P(StormTest, EndsCleanly)
{
    const Storm& s = GetParam();
    std::vector<std::string> args = {"--headless", "--today", "2026-03-03", "--seed", std::to_string(s.seed),
                                     "--scene", s.scene, "--monkey", kEvents};
    for (const std::string& set : s.settings) {
        args.push_back("--set");
        args.push_back(set);
    }
    std::string replay = "build/play/host/plumtuft";
    for (const std::string& a : args)
        replay += " '" + a + "'";
    std::string trace = (_dir / "trace.tsv").string();
    std::vector<std::string> full = args;
    for (const std::string& a : {std::string("--data-dir"), (_dir / "data").string(), std::string("--trace"), trace})
        full.push_back(a);
    std::vector<const char*> argv{"plumtuft"};
    for (const auto& a : full)
        argv.push_back(a.c_str());
    int code = hostMain(int(argv.size()), argv.data(), [] { return makeApplication(); }, gameStartScenes());
    if (code != 0) {
        std::ifstream in(trace);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        std::string tail;
        for (std::size_t i = lines.size() > 30 ? lines.size() - 30 : 0; i < lines.size(); ++i)
            tail += lines[i] + "\n";
        ADD_FAILURE() << "exit " << code << "; replay with:\n  " << replay << "\nlast trace lines:\n" << tail;
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, StormTest, ::testing::ValuesIn(storms()),
                         [](const auto& info) { return info.param.label; });

} // namespace
} // namespace plumtuft::host
