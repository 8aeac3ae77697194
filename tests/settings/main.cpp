#include "settingstests.h"

#include <QApplication>
#include <QTest>

// The test classes share one program: the file formats, the main window's
// side of the files with the about dialog, and the preferences window.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    int failures = 0;
    {
        SettingsFilesTest test;
        failures += QTest::qExec(&test, argc, argv);
    }
    {
        SettingsWindowsTest test;
        failures += QTest::qExec(&test, argc, argv);
    }
    {
        PreferencesWindowTest test;
        failures += QTest::qExec(&test, argc, argv);
    }
    return failures;
}
