#pragma once

#include "settings/usersettingsfile.h"
#include "support/filebytes.h"
#include "support/tempfolders.h"

#include <QDir>
#include <QString>

// The program's files among temporary folders, for tests that start the
// program's own main window (getMainWindow) in them.

// Where start-up keeps the card definitions file.
inline QString definitionsFileIn(const TempFolders &folders)
{
    return QDir(folders.sharedDocuments()).filePath(QStringLiteral("Pelkorafolder/cardDefinitions.text"));
}

// A later start: the identity is known, so no first-run dialog. False where
// the data folder could not be made.
inline bool writeKnownIdentity(const TempFolders &folders)
{
    const QString dataFolder = QDir(folders.documents()).filePath(QStringLiteral("Pelkorafolder"));
    if (!QDir().mkpath(dataFolder))
        return false;
    UserSettings settings;
    settings.organization = QStringLiteral("lab");
    settings.name = QStringLiteral("operator");
    settings.threshold = QStringLiteral("3");
    writeFileLines(QDir(dataFolder).filePath(QStringLiteral("userSettingFile.txt")), formatUserSettingFile(settings));
    return true;
}
