#include "app/app.h"
#include "mainwindow/mainmenubar.h"
#include "mainwindow/mainwindow.h"

#include <cstdlib>

int main(int argc, char *argv[])
{
    App app(argc, argv);
    // Built before the window, which takes it as its menu bar.
    getMainMenuBar();
    const mainWindow *window = getMainWindow();
    if (!window->startedUp()) {
        // The reason has been shown; nothing half set up is left running.
        destroyMainWindow();
        return EXIT_FAILURE;
    }
    const int exitCode = runEventLoop();
    destroyMainWindow();
    return exitCode;
}
