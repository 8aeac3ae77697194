#pragma once

#include "carddef/carddefinition.h"

#include <QStringList>

// A definition record's fields as a list, all of them, field 0 first.
inline QStringList fieldsOf(const cardDefinitionClass &record)
{
    QStringList fields;
    for (int k = 0; k < cardDefinitionClass::kFieldCount; ++k)
        fields << record.str(k);
    return fields;
}

// Sets the first fields.size() fields of the record; the others keep theirs.
inline void setFields(cardDefinitionClass &record, const QStringList &fields)
{
    for (int k = 0; k < fields.size(); ++k)
        record.str(k) = fields.at(k);
}
