// In-process runs of the host, each test on a fresh folder of its own; the
// search paths and the log go back as they were afterwards.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/host.h"
#include "platform/files.h"
#include "platform/log.h"

namespace plumtuft::host {

class HostRunFixture : public ::testing::Test {
protected:
    explicit HostRunFixture(std::string prefix) : _prefix(std::move(prefix)) {}

    void SetUp() override
    {
        // The process id keeps test processes running side by side out of each other's folders. A
        // test repeated in one process gets the same name again, so leftovers are removed before
        // the folder is made.
        _dir = std::filesystem::temp_directory_path() /
               (_prefix + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir);
        // FileUtils is one instance for the whole process, so paths changed by a run would
        // otherwise reach the next test.
        _savedPaths = lumen::FileUtils::getInstance()->getSearchPaths();
        lumen::setLogToStderr(false);
    }
    void TearDown() override
    {
        lumen::setLogToStderr(true);
        lumen::FileUtils::getInstance()->setSearchPaths(_savedPaths);
        std::filesystem::remove_all(_dir);
    }

    std::string path(const std::string& name) const { return (_dir / name).string(); }

    // A file that cannot be opened gives an empty list, just like an empty file; a test may
    // therefore poll a trace that does not exist yet. A last line without a newline still counts.
    static std::vector<std::string> lines(const std::string& file)
    {
        std::ifstream in(file);
        std::vector<std::string> out;
        for (std::string line; std::getline(in, line);)
            out.push_back(line);
        return out;
    }

    // hostMain with the given command line after the program name.
    static int runHost(const std::vector<std::string>& args,
                       const std::function<std::unique_ptr<lumen::Application>()>& makeApp,
                       const std::vector<StartScene>& scenes = {})
    {
        // The pointers borrow the strings of args, which outlive the call. No closing null is
        // added: the count alone bounds the list.
        std::vector<const char*> argv{"plumtuft"};
        for (const auto& a : args)
            argv.push_back(a.c_str());
        return hostMain(int(argv.size()), argv.data(), makeApp, scenes);
    }

private:
    std::string _prefix;
    std::filesystem::path _dir;
    std::vector<std::string> _savedPaths;
};

} // namespace plumtuft::host
