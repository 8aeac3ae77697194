#pragma once

#include <QString>
#include <QStringList>

// The two small files kept in the user data folder, as plain functions over
// their lines so that they can be checked without a window. The main window's
// loadUserSetting/saveUserSetting/loadUserStatus/saveUserStatus only copy
// between itself and these records and read or write the file.

// What the user settings file "userSettingFile.txt" holds.
struct UserSettings
{
    QString organization;                 // PelkoraUserOrganization
    QString name;                         // PelkoraUserName
    QString threshold;                    // the threshold label's text, as shown
    qint64 eaComDefValue = 1;             // PelkoraEAComDefValue
    bool onlyOneMark = true;              // onlyOneMarkCheckbox
    bool spaceToUnderbar = true;          // PelkoraSpaceToUnderbarFlg
    bool verticalBarAtTab = false;        // PelkoraVerticalBarAtTabFlg
    bool includeCardDefNameInFilename = true;  // PelkoraIncludeCardDefNameInFilenameFLg
    bool saveAsCsv = true;                // PelkoraSaveAsCSVFormatFlg
    bool includeUserNameInFilename = true;     // PelkoraIncludeUserNameInFilenameFLg

    friend bool operator==(const UserSettings &, const UserSettings &) = default;
};

// The four card counters kept in the user status file "userStatusFile.txt".
struct UserStatus
{
    qint64 cardsInTotal = 0;
    qint64 cardsInRecent = 0;
    qint64 multiMarkCount = 0;
    qint64 multiMarkCards = 0;

    friend bool operator==(const UserStatus &, const UserStatus &) = default;
};

namespace UserSettingsFile {
inline constexpr int lineCount = 29;
// The reader takes this many lines, whatever the file holds after them.
inline constexpr int linesRead = 20;
} // namespace UserSettingsFile

namespace UserStatusFile {
inline constexpr int lineCount = 19;
inline constexpr int linesRead = 15;
} // namespace UserStatusFile

// The text with every line feed and carriage return turned into a blank, so
// that it stays on the one line of a file it is given. Nothing else changes:
// no trimming, same length.
QString singleLineText(const QString &text);

// What loading the settings assumes before it looks for the file: no name
// and organisation, the four output options on, reader command value 1. The
// vertical-bar option, the threshold and the only-one-mark option keep what
// `current` holds.
UserSettings withLoaderDefaults(UserSettings current);

// The 29 lines of the user settings file. The organisation, name and
// threshold go through singleLineText, so the file always keeps its shape.
QStringList formatUserSettingFile(const UserSettings &settings);

// The settings that a user settings file gives, from its lines as read (the
// line endings removed). Lines are found by position alone; a missing line
// reads as the empty text. Every field is taken from the file: the option
// lines count as set only when they hold their keyword exactly, and the
// threshold line is taken as it is, without any check.
UserSettings parseUserSettingFile(const QStringList &lines);

// The 19 lines of the user status file.
QStringList formatUserStatusFile(const UserStatus &status);

// The counters that a user status file gives; a missing line or one without a
// leading number gives 0.
UserStatus parseUserStatusFile(const QStringList &lines);

// The two files on disk. The readers take the lines the parsers use (reading
// past the end gives empty lines, which the parsers take as absent values);
// every failure throws platform::IoError naming the file.
UserSettings readUserSettingFile(const QString &path);
void writeUserSettingFile(const QString &path, const UserSettings &settings);
UserStatus readUserStatusFile(const QString &path);
void writeUserStatusFile(const QString &path, const UserStatus &status);
