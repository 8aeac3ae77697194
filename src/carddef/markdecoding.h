#pragma once

#include "carddef/bufftextstreem.h"
#include "carddef/columnplan.h"

#include <QString>

#include <functional>

namespace carddef {

// Receives the decoding's debug log entries; may be empty.
using LogSink = std::function<void(const QString &)>;

// Everything of the window's state that decoding one card reads.
struct DecodeSettings
{
    qint64 threshold = 0;          // marks below it are not marks; below 1 it counts as 1
    bool spaceToUnderbar = false;  // a blank column shows as "_"
    bool onlyOneMark = false;      // several marks in a single-mark column get "#"
    QString markOrder;             // field 4 of the current definition
};

// One card's read-data line and how many multiple marks it held.
struct DecodedCard
{
    QString line;
    qint64 multiMarks = 0;
};

// Darkness of a mark: "0".."@" give 0..16, anything else (or nothing) 0.
int charToIndensity(QChar c);
int charToIndensity(const QString &c);

// Row of a mark: "0".."9" give 0..9, "X" or ":" 10, "Y" or ";" 11, else -1.
int charToRowPositionNum(QChar c);
int charToRowPositionNum(const QString &c);

// The character a row stands for under a mark order; "" for an unknown order.
QString posiChar(const QString &markOrder, qsizetype row);

// The characters of one column: its marked rows, or " " ("_") when blank.
QString detectOneClm(const QString &columnText, QStringView columnType, const DecodeSettings &settings,
                     const LogSink &log = {});

// Takes every column left in `cursor` and joins their results by the plan.
// Line feeds in the data are dropped first, so CR LF reads as CR.
DecodedCard decodeCard(buffTextStreemClass &cursor, const ColumnPlan &plan, const DecodeSettings &settings,
                       const LogSink &log = {});

// The same over a whole card data text.
DecodedCard decodeCardText(const QString &cardData, const ColumnPlan &plan, const DecodeSettings &settings,
                           const LogSink &log = {});

} // namespace carddef
