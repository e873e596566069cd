// plumtuft: the desktop host. `plumtuft --help` lists the options.
#include "host/game_app.h"
#include "host/host.h"

int main(int argc, char** argv)
{
    return plumtuft::host::hostMain(argc, argv, [] { return plumtuft::host::makeApplication(); },
                                    plumtuft::host::gameStartScenes());
}
