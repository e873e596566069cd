/*
 * Gives the host its application object and a list of start scenes copied row by row from the
 * named-scene table.
 */
#include "host/game_app.h"

#include "app/AppDelegate.h"
#include "app/SceneTable.h"

namespace plumtuft::host {

std::unique_ptr<lumen::Application> makeApplication()
{
    return std::make_unique<AppDelegate>();
}

std::vector<StartScene> gameStartScenes()
{
    std::vector<StartScene> scenes;
    for (const NamedScene& row : NamedScenes()) {
        StartScene scene{row.name, row.make, nullptr};
        // A row without an opener leaves `open` null.
        if (row.open)
            scene.open = row.open;
        scenes.push_back(std::move(scene));
    }
    return scenes;
}

} // namespace plumtuft::host
