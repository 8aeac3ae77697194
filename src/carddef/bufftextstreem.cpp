/*
 * Hands out a card's text one CR-terminated column at a time through a 1-based cursor.
 */
#include "carddef/bufftextstreem.h"

namespace {
constexpr QChar kColumnEnd = u'\r';
}

void buffTextStreemClass::setText(const QString &s)
{
    buff = s;
    buffLength = s.size();
    ptr = 1;
}

QString buffTextStreemClass::getOneColumn()
{
    if (endOfBuff())
        return QString();
    const qsizetype from = ptr - 1;
    const qsizetype end = buff.indexOf(kColumnEnd, from);
    if (end < 0) {
        ptr = buffLength + 1;
        return buff.mid(from);
    }
    // end counts from 0; +2 lands just past the CR, counting from 1.
    ptr = end + 2;
    return buff.mid(from, end - from);
}
