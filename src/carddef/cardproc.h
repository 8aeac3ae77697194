#pragma once

#include "carddef/cardprochost.h"

#include <QString>
#include <QStringList>

// The card definition processor: holds the definitions in use and turns card
// data into lines. The full interface follows shortly.
class CardProcClass
{
public:
    explicit CardProcClass(CardProcHost &host);

private:
    CardProcHost &m_host;
};
