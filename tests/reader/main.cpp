#include "suites.h"

#include <QApplication>

#include <cstring>

// The test classes run one after another. A first argument naming one of
// them ("TestReadLoop", say) runs that class alone, with the arguments after it.
int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    struct Suite { const char *name; int (*run)(int, char **); };
    static constexpr Suite suites[] = {
        {"TestReaderCommands", runReaderCommandsTests},
        {"TestReaderReplies", runReaderRepliesTests},
        {"TestFakeReader", runFakeReaderTests},
        {"TestReadLoop", runReadLoopTests},
    };
    if (argc > 1) {
        for (const Suite &suite : suites) {
            if (std::strcmp(argv[1], suite.name) == 0) {
                argv[1] = argv[0];
                return suite.run(argc - 1, argv + 1);
            }
        }
    }
    int failures = 0;
    for (const Suite &suite : suites)
        failures += suite.run(argc, argv);
    return failures;
}
