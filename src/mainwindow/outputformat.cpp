#include "mainwindow/outputformat.h"

namespace outputformat {

namespace {

constexpr QChar CR = u'\r';
constexpr QChar TAB = u'\t';
constexpr QChar QUOTE = u'"';
constexpr QChar BLANK = u' ';
constexpr QChar UNDERBAR = u'_';
constexpr QChar LINE_ENDING = u'\n';   // what platform::TextFile puts after the text

// The last `width` digits of `value`, which the caller keeps positive and at
// least that wide by adding a power of ten.
QString lastDigits(int value, int width)
{
    return QString::number(value).right(width);
}

QString safeForFileName(QString text)
{
    return text.replace(u'/', UNDERBAR);
}

} // namespace

QString convertViewText(const QString &viewText, OutputForm form)
{
    const bool csv = form == OutputForm::Csv;
    QString out;
    // A field separator or a record break grows by at most two characters.
    out.reserve(viewText.size() + viewText.size() / 2 + 2);
    if (csv)
        out += QUOTE;
    for (const QChar c : viewText) {
        if (c == UNDERBAR) {
            out += BLANK;
        } else if (c == u'.' || c == u'|') {
            if (csv)
                out += QStringLiteral("\",\"");
            else
                out += TAB;
        } else if (c == CR) {
            if (csv) {
                out += QUOTE;
                out += CR;
                out += QUOTE;
            } else {
                out += CR;
            }
        } else {
            out += c;
        }
    }
    // The view ends every record in CR; the file has no break after the last.
    // A text whose last record lacks its CR still gets that field closed.
    if (csv) {
        if (out.endsWith(QStringView(u"\r\"")))
            out.chop(2);
        else
            out += QUOTE;
    } else if (out.endsWith(CR)) {
        out.chop(1);
    }
    return out;
}

QString timeStamp(const QDateTime &when)
{
    const QDate date = when.date();
    const QTime time = when.time();
    return QString::number(date.year())
            + lastDigits(10000 + 100 * date.month() + date.day(), 4)
            + UNDERBAR
            + lastDigits(100 + time.hour(), 2)
            + lastDigits(10000 + 100 * time.minute() + time.second(), 4);
}

QString suggestedOutputName(const QString &userName, bool includeUserName,
                            const QString &definitionString, bool includeDefinition,
                            const QString &stamp)
{
    QString name;
    if (includeUserName)
        name += userName;
    if (includeDefinition)
        name += definitionString;
    if (name.isEmpty())
        return QStringLiteral("読取データ") + stamp;
    return safeForFileName(name) + UNDERBAR + stamp;
}

QString suggestedDebugLogName(const QString &stamp)
{
    return QStringLiteral("debug_Log_") + stamp;
}

QString counterLabelText(const CardCounters &counters, bool showMultiMarks)
{
    QString text = QStringLiteral("読み込みデータ　保持全数: ") + QString::number(counters.total)
            + QStringLiteral("　直近: ") + QString::number(counters.recent);
    if (showMultiMarks) {
        text += QStringLiteral("　　複印個数: ") + QString::number(counters.multiMarkCount)
                + QStringLiteral("　複印枚数: ") + QString::number(counters.multiMarkCards);
    }
    return text;
}

QString viewTextFromBuffer(QString fileText)
{
    if (fileText.endsWith(LINE_ENDING))
        fileText.chop(1);
    if (!fileText.isEmpty() && !fileText.endsWith(CR))
        fileText += CR;
    return fileText;
}

QString logEntryText(const QString &entry)
{
    if (entry.endsWith(BLANK))
        return entry;
    return entry + CR;
}

QString displayText(QString text)
{
    return text.replace(CR, LINE_ENDING);
}

} // namespace outputformat
