/*
 * Declares the three QtTest classes that main runs one after another over a single QApplication.
 * SettingsFilesTest needs no window. The other two each keep temporary folders and scripted dialog
 * answers in owned members, and SettingsWindowsTest also owns its main window. QtTest calls
 * initTestCase once, then init and cleanup around every test function. Each function ending in
 * _data supplies the rows for the function of the same name without that suffix.
 */
#pragma once

#include "mainwindow/mainwindow.h"
#include "settings/usersettingsfile.h"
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
    void strayBytesNeverCostTheSettings();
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
    // Members are destroyed in reverse order of declaration, so unless they are reset earlier the
    // window goes first while the dialog script and the folders it may still touch are alive.
    std::unique_ptr<TempFolders> m_folders;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<mainWindow> m_window;
};

// The preferences window, opened from the program's own main window.
class PreferencesWindowTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void windowProperties();
    void controls_data();
    void controls();
    void openingShowsMainWindowValues_data();
    void openingShowsMainWindowValues();
    void arrowsStepWithinLimits_data();
    void arrowsStepWithinLimits();
    void okStoresEverythingAndWritesFile_data();
    void okStoresEverythingAndWritesFile();
    void titleBarCloseStoresNothing();
    void eaControlsToggle();
    void secondRequestKeepsEditsAndMainWindowStaysLive();
    void minimisedWindowComesBackRestored();
    void escapeDoesNothingReturnIsOk();
    void emptiedIdentityBringsFirstRunBack();
    void failedWriteOnOk();
    void okLeavesSeparatorUntilCardPopupChanges();

private:
    // Starts the program's main window over a settings file holding
    // `settings`, as an earlier run would have left it.
    mainWindow *startProgram(const UserSettings &settings);

    // init makes both afresh before each test function and cleanup releases them after the main
    // window is gone, so no test sees another's files or dialog answers.
    std::unique_ptr<TempFolders> m_folders;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
};
