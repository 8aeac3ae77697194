/*
 * Runs CardDefTest as a test program with no GUI application object.
 */
#include "tst_carddef.h"

#include <QTest>

QTEST_GUILESS_MAIN(CardDefTest)
