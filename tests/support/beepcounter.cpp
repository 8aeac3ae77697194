/*
 * Installs a counting beep handler on construction and clears it on destruction.
 */
#include "support/beepcounter.h"

#include "platform/beep.h"

BeepCounter::BeepCounter()
{
    platform::setBeepHandler([this] { ++m_count; });
}

BeepCounter::~BeepCounter()
{
    platform::setBeepHandler({});
}
