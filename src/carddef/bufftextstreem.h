#pragma once

#include <QString>

// A cursor over one card's data: yields one CR-terminated column at a time.
// Positions are 1-based, as the decoding's log and its users count them.
class buffTextStreemClass
{
public:
    void setText(const QString &s);
    // The characters up to the next CR (the CR is passed over); the rest of the
    // text when no CR follows; "" once the text is used up.
    QString getOneColumn();
    bool endOfBuff() const { return ptr > buffLength; }

    QString buff;
    qsizetype ptr = 1;
    qsizetype buffLength = 0;
};
