#include "suites.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    int failures = 0;
    failures += runReaderCommandsTests(argc, argv);
    failures += runFakeReaderTests(argc, argv);
    failures += runReadLoopTests(argc, argv);
    return failures;
}
