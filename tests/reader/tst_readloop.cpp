#include "suites.h"

int runReadLoopTests(int, char **)
{
    return 0;
}
