#pragma once

#include <QDateTime>
#include <QString>

// The rules behind the read-data view, its files and the debug log, as plain
// functions over text so that they are tested without a window.
namespace outputformat {

enum class OutputForm { Csv, Tab };

// The read data output file's text for the view's text (records end in CR).
// "." and "|" end a field, "_" becomes a blank; every CSV field is quoted and
// records are separated by CR alone, with no CR after the last one.
QString convertViewText(const QString &viewText, OutputForm form);

// The time stamp of file names: yyyyMMdd_hhmmss from the local clock, every
// part but the year zero-padded.
QString timeStamp(const QDateTime &when);

// The name proposed in the save dialog for the read data, without extension.
// A "/" from the user's name or the definition string would name a folder,
// so it becomes "_".
QString suggestedOutputName(const QString &userName, bool includeUserName,
                            const QString &definitionString, bool includeDefinition,
                            const QString &stamp);

// The name proposed in the save dialog for the debug log.
QString suggestedDebugLogName(const QString &stamp);

struct CardCounters
{
    qint64 total = 0;
    qint64 recent = 0;
    qint64 multiMarkCount = 0;
    qint64 multiMarkCards = 0;
};

// The counter label's text; the multiple-mark counts only while they are
// being counted (the only-one-mark option is on).
QString counterLabelText(const CardCounters &counters, bool showMultiMarks);

// The view's text for what the buffer file holds: the one line ending that the
// writer put after the text is not part of it, and every record ends in CR.
// Saving the result and reading it back gives the same text.
QString viewTextFromBuffer(QString fileText);

// What one entry adds to the debug log: the entry and a CR, or the entry alone
// when it ends in a blank so that the next one continues the line.
QString logEntryText(const QString &entry);

// The program's text as a text box shows it: a CR is a line break there.
QString displayText(QString text);

} // namespace outputformat
