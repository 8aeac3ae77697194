#pragma once

// The card definitions file as the program must write it, built here by
// hand, and user definitions that tell apart which one a card was read under.
#include "carddef/carddefinition.h"
#include "carddef/cardproc.h"
#include "support/recordfields.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

inline const QStringList builtInNames{QStringLiteral("学校用062"), QStringLiteral("総合カード050"),
                                      QStringLiteral("総合カード052")};

inline cardDefinitionClass definition(const QStringList &fields)
{
    cardDefinitionClass d;
    setFields(d, fields);
    return d;
}

inline QByteArray definitionsFileBytes(const QList<cardDefinitionClass> &userDefs, qint64 index = 0)
{
    QByteArray bytes = "Pelkora Card type definitions ..\n" + QByteArray::number(index) + "\n"
            + QByteArray(8, '\n');
    for (const cardDefinitionClass &d : userDefs) {
        for (int k = 0; k < cardDefinitionClass::kFieldCount; ++k)
            bytes += d.str(k).toUtf8() + '\n';
    }
    return bytes;
}

// The user definitions in use, slot 3 on.
inline QList<cardDefinitionClass> userDefinitionsIn(const CardProcClass &proc)
{
    QList<cardDefinitionClass> list;
    for (int i = 3; i < CardProcClass::kSlotCount && !proc.cda(i).str(0).isEmpty(); ++i)
        list << proc.cda(i);
    return list;
}

inline QStringList namesOf(const QList<cardDefinitionClass> &definitions)
{
    QStringList names;
    for (const cardDefinitionClass &d : definitions)
        names << d.str(0);
    return names;
}

// Three user definitions that read one card three ways.
inline const cardDefinitionClass kFirst = definition({"甲", "1 2 Z", "memo 甲", "15", "0123456789", "nonPrepared",
                                                      "maker", "org", "r8 甲", "r9 甲"});
inline const cardDefinitionClass kSecond = definition({"乙", "2 1 Z", "memo 乙", "15", "1234567890", "nonPrepared",
                                                       "maker", "org", "r8 乙", "r9 乙"});
inline const cardDefinitionClass kThird = definition({"丙", "3 Z", "memo 丙", "12", "0123456789", "nonPrepared",
                                                      "maker", "org", "r8 丙", "r9 丙"});

// One recorded card, marks in rows 3, 1 and 4 of its three columns: under
// 甲 "3.14", under 乙 "42.5", under 丙 "314"; compiled with "|" as the group
// separator, "3|1|4" and "42|5".
inline const QString kCard = QStringLiteral("3852\r1927\r4@\r");
