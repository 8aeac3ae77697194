#include "carddef/cardproc.h"

CardProcClass::CardProcClass(CardProcHost &host)
    : m_host(host)
{
}
