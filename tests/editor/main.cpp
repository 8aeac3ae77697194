#include "editortests.h"

#include <QApplication>
#include <QTest>

// Two test classes share one program: the rules alone and the window.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    int failures = 0;
    {
        DefinitionRulesTest test;
        failures += QTest::qExec(&test, argc, argv);
    }
    {
        EditorWindowTest test;
        failures += QTest::qExec(&test, argc, argv);
    }
    return failures;
}
