#pragma once

// Header only: the platform and card definition tests link this folder's
// library without any window code.

#include "mainwindow/mainwindow.h"
#include "platform/ioerror.h"

#include <QDir>

#include <memory>

// A main window whose data folder and files are in `folder` (a temporary one),
// where start-up would have put them into the user's data folder.
inline std::unique_ptr<mainWindow> windowWithFilesIn(const QString &folder)
{
    auto window = std::make_unique<mainWindow>();
    const QDir dir(folder);
    window->myDocFoler = folder;
    window->buffFIle = dir.filePath(QStringLiteral("buffFile.txt"));
    window->userStatusFile = dir.filePath(QStringLiteral("userStatusFile.txt"));
    window->userSettingFile = dir.filePath(QStringLiteral("userSettingFile.txt"));
    return window;
}

// Loads the card definitions and lists the ports as start-up does, so that a
// read can begin. False where the definitions file could not be read (the
// message went to the dialogs).
inline bool readyToRead(mainWindow &window)
{
    const bool loaded = platform::runGuarded([&window] { window.myCardProc.initCardDefinition(); });
    window.myCardProc.resetCardDefinition();
    window.DeviceListUpdator_Action();
    return loaded;
}
