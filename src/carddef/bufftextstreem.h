#pragma once

#include <QString>

// A cursor over one card's data: yields one CR-terminated column at a time.
// ptr counts from 1, like every text position in this program, so the text is
// used up once ptr passes buffLength.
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
