#pragma once

#include <QObject>

// The user settings and status files, without a window.
class SettingsFilesTest : public QObject
{
    Q_OBJECT
private slots:
    void settingsRoundTrip_data();
    void settingsRoundTrip();
    void exactSettingsFile_data();
    void exactSettingsFile();
    void lineBreaksInTextsStayOnTheirLine_data();
    void lineBreaksInTextsStayOnTheirLine();
    void oddSettingsFiles_data();
    void oddSettingsFiles();
    void loaderDefaults();
    void exactStatusFile();
    void oddStatusFiles_data();
    void oddStatusFiles();
};
