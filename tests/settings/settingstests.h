#pragma once

#include "mainwindow/mainwindow.h"
#include "support/scripteddialogs.h"
#include "support/tempfolders.h"

#include <QObject>

#include <memory>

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

// The main window's load and save of the files, and the about dialog.
class SettingsWindowsTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void loadWithoutFileSetsLoaderDefaults_data();
    void loadWithoutFileSetsLoaderDefaults();
    void loadSetsCheckBoxWithoutWriting();
    void saveThenLoadGivesEverythingBack_data();
    void saveThenLoadGivesEverythingBack();
    void statusSaveAndLoad();
    void failedWritesThrowAndKeepMemory_data();
    void failedWritesThrowAndKeepMemory();

    void aboutWindowControls();
    void entryStateOkCopiesUntrimmed_data();
    void entryStateOkCopiesUntrimmed();
    void entryStateOkWithEmptyFields();
    void focusWhenTheDialogOpens_data();
    void focusWhenTheDialogOpens();
    void displayStateCopiesNothing_data();
    void displayStateCopiesNothing();
    void titleBarCloseCopiesNothing();
    void escapeDoesNothing();
    void oneAboutWindowAtATime();

private:
    std::unique_ptr<TempFolders> m_folders;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<mainWindow> m_window;
};
