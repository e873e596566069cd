#include "platform/application.h"

namespace lumen {

namespace {
Application* g_instance = nullptr;
}

Application::Application() : _previous(g_instance)
{
    g_instance = this;
}

Application::~Application()
{
    if (g_instance == this)
        g_instance = _previous;
}

Application* Application::getInstance()
{
    return g_instance;
}

} // namespace lumen
