/*
 * Tracks the current Application through a chain of _previous pointers and passes URLs to one
 * replaceable handler.
 */
#include "platform/application.h"

#include "platform/log.h"

namespace lumen {

namespace {
Application* g_instance = nullptr;

std::function<bool(const std::string&)>& urlHandler()
{
    static std::function<bool(const std::string&)> handler;
    return handler;
}
} // namespace

Application::Application() : _previous(g_instance)
{
    g_instance = this;
}

Application::~Application()
{
    // With A built before B, destroying B makes A current again; destroying one that is not
    // current leaves g_instance unchanged.
    if (g_instance == this)
        g_instance = _previous;
}

Application* Application::getInstance()
{
    return g_instance;
}

bool openURL(const std::string& url)
{
    if (!urlHandler()) {
        log("openURL %s", url.c_str());
        return false;
    }
    return urlHandler()(url);
}

void setOpenURLHandler(std::function<bool(const std::string&)> handler)
{
    urlHandler() = std::move(handler);
}

} // namespace lumen
