/*
 * Turns the user settings and user status records into the fixed lines of their files and back,
 * and reads or writes those files through platform::TextFileReader and
 * platform::TextFile::writeLines. Both files begin with a header line and the shared version line,
 * and every value after them is found by its position alone. The formatters pad each file with
 * empty lines up to its lineCount. The readers take only linesRead lines, and the parsers read any
 * absent line as empty text. Option flags round-trip through keyword pairs, and free text is
 * flattened by singleLineText before it is written.
 */
#include "settings/usersettingsfile.h"

#include "platform/leadingnumber.h"
#include "platform/textfile.h"

namespace {

const QString settingsHeader = QStringLiteral("User setting file for Pelkora.");
const QString statusHeader = QStringLiteral("User status file for Pelkora.");
const QString versionLine = QStringLiteral("version 1.00");

// Each option line holds its positive keyword when the option is on and the
// negative one when it is off. Readers look for the positive keyword alone,
// so any other text (the negative keyword included) reads as off.
struct OptionKeywords
{
    QString on;
    QString off;
};
const OptionKeywords oneMarkWords{QStringLiteral("OneMark"), QStringLiteral("MultiMarks")};
const OptionKeywords underbarWords{QStringLiteral("SpaceToUnderbar"), QStringLiteral("Space")};
const OptionKeywords verticalBarWords{QStringLiteral("VerticalBar"), QStringLiteral("Period")};
const OptionKeywords cardDefNameWords{QStringLiteral("includeCardDefNameInFilename"),
                                      QStringLiteral("notInclude")};
const OptionKeywords csvWords{QStringLiteral("saveAs CSV Format."),
                              QStringLiteral("saveAs plain text Format.")};
// This shares its off keyword with cardDefNameWords. That does no harm, because each option is
// told apart by its line position, never by the off text.
const OptionKeywords userNameWords{QStringLiteral("includeUserNameInFilename"),
                                   QStringLiteral("notInclude")};

// Zero-based positions of the lines in the settings file.
enum SettingsLine {
    // Positions 6 to 9 hold the filler lines "L7" to "L10" that formatUserSettingFile writes; no
    // parser reads them.
    OrganizationLine = 2,
    NameLine = 3,
    ThresholdLine = 4,
    EaComDefValueLine = 5,
    OneMarkLine = 10,
    UnderbarLine = 11,
    VerticalBarLine = 12,
    CardDefNameLine = 13,
    CsvLine = 14,
    UserNameLine = 15,
};

// Lines 3 to 10 of the status file are reserved; the counters follow on
// line 11, which is position 10 counted from zero.
constexpr int lastReservedLine = 10;
// This equals lastReservedLine because the reserved numbers count from one while this index counts
// from zero. The reserved ".3" to ".10" fill indices 2 to 9, so the counters sit at indices 10 to
// 13.
constexpr int firstCounterLine = lastReservedLine;

QString optionLine(bool on, const OptionKeywords &words)
{
    return on ? words.on : words.off;
}

// QStringList::value gives an empty string past the end, and that never equals an on keyword, so a
// short file reads every option it lacks as off.
bool optionIsOn(const QStringList &lines, int index, const OptionKeywords &words)
{
    // Whole-text comparison that respects case: the program itself only ever
    // writes the keywords exactly.
    return lines.value(index) == words.on;
}

// The first `count` lines of the file.
QStringList readLines(const QString &path, int count)
{
    platform::TextFileReader reader(path);
    QStringList lines;
    lines.reserve(count);
    for (int i = 0; i < count; ++i)
        lines.append(reader.readLine());
    return lines;
}

// This only ever adds lines. The settings formatter's 16 lines get 13 empty ones to reach 29, and
// the status formatter's 14 get 5 to reach 19.
void appendEmptyLines(QStringList &lines, int total)
{
    while (lines.size() < total)
        lines.append(QString());
}

} // namespace

QString singleLineText(const QString &text)
{
    QString result = text;
    // Each character is replaced in place, so a "\r\n" pair becomes two blanks and the length
    // never changes.
    for (QChar &c : result) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            c = QLatin1Char(' ');
    }
    return result;
}

UserSettings withLoaderDefaults(UserSettings current)
{
    current.organization.clear();
    current.name.clear();
    current.spaceToUnderbar = true;
    current.includeCardDefNameInFilename = true;
    current.includeUserNameInFilename = true;
    current.saveAsCsv = true;
    current.eaComDefValue = 1;
    return current;
}

QStringList formatUserSettingFile(const UserSettings &settings)
{
    // Two header lines, four values, four fillers and six option lines make 16 lines, with the
    // option lines starting at OneMarkLine (10).
    QStringList lines{
        settingsHeader,
        versionLine,
        singleLineText(settings.organization),
        singleLineText(settings.name),
        singleLineText(settings.threshold),
        QString::number(settings.eaComDefValue),
        QStringLiteral("L7"),
        QStringLiteral("L8"),
        QStringLiteral("L9"),
        QStringLiteral("L10"),
        optionLine(settings.onlyOneMark, oneMarkWords),
        optionLine(settings.spaceToUnderbar, underbarWords),
        optionLine(settings.verticalBarAtTab, verticalBarWords),
        optionLine(settings.includeCardDefNameInFilename, cardDefNameWords),
        optionLine(settings.saveAsCsv, csvWords),
        optionLine(settings.includeUserNameInFilename, userNameWords),
    };
    appendEmptyLines(lines, UserSettingsFile::lineCount);
    return lines;
}

UserSettings parseUserSettingFile(const QStringList &lines)
{
    UserSettings settings;
    // Text fields are taken exactly as read, with no trimming, and a missing line gives empty
    // text.
    settings.organization = lines.value(OrganizationLine);
    settings.name = lines.value(NameLine);
    settings.threshold = lines.value(ThresholdLine);
    settings.eaComDefValue = platform::leadingNumber(lines.value(EaComDefValueLine));
    settings.onlyOneMark = optionIsOn(lines, OneMarkLine, oneMarkWords);
    settings.spaceToUnderbar = optionIsOn(lines, UnderbarLine, underbarWords);
    settings.verticalBarAtTab = optionIsOn(lines, VerticalBarLine, verticalBarWords);
    settings.includeCardDefNameInFilename = optionIsOn(lines, CardDefNameLine, cardDefNameWords);
    settings.saveAsCsv = optionIsOn(lines, CsvLine, csvWords);
    settings.includeUserNameInFilename = optionIsOn(lines, UserNameLine, userNameWords);
    return settings;
}

QStringList formatUserStatusFile(const UserStatus &status)
{
    // After these two lines, the loop adds ".3" to ".10", eight lines at indices 2 to 9.
    QStringList lines{statusHeader, versionLine};
    // Lines 3 to 10 are reserved; each holds its own line number after a dot.
    for (int line = 3; line <= lastReservedLine; ++line)
        lines.append(QLatin1Char('.') + QString::number(line));
    lines.append(QString::number(status.cardsInTotal));
    lines.append(QString::number(status.cardsInRecent));
    lines.append(QString::number(status.multiMarkCount));
    lines.append(QString::number(status.multiMarkCards));
    appendEmptyLines(lines, UserStatusFile::lineCount);
    return lines;
}

UserStatus parseUserStatusFile(const QStringList &lines)
{
    // Offsets 0 to 3 map to indices 10 to 13, in the order the formatter appends the counters.
    auto counter = [&lines](int offset) {
        return platform::leadingNumber(lines.value(firstCounterLine + offset));
    };
    return UserStatus{counter(0), counter(1), counter(2), counter(3)};
}

UserSettings readUserSettingFile(const QString &path)
{
    // Twenty lines reach past the highest position the parser uses, UserNameLine (15).
    return parseUserSettingFile(readLines(path, UserSettingsFile::linesRead));
}

void writeUserSettingFile(const QString &path, const UserSettings &settings)
{
    platform::TextFile::writeLines(path, formatUserSettingFile(settings));
}

UserStatus readUserStatusFile(const QString &path)
{
    // Fifteen lines reach past the last counter, which is at index 13.
    return parseUserStatusFile(readLines(path, UserStatusFile::linesRead));
}

void writeUserStatusFile(const QString &path, const UserStatus &status)
{
    platform::TextFile::writeLines(path, formatUserStatusFile(status));
}
