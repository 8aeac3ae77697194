#include "settingstests.h"

#include <QApplication>
#include <QTest>

// Two test classes share one program: the file formats and the windows.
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
    return failures;
}
