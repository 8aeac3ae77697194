// The user settings and user status files as plain functions: exact shapes,
// round trips and the odd files a user or another program may leave behind.
#include "settingstests.h"

#include "settings/usersettingsfile.h"

#include <QTest>

#include <limits>

// These declarations let QTest data columns hold UserSettings and UserStatus, as the exact-file,
// odd-file and loader-default tables do.
Q_DECLARE_METATYPE(UserSettings)
Q_DECLARE_METATYPE(UserStatus)

char *toString(const UserSettings &s)
{
    // QCOMPARE prints a failed comparison through this overload. Each chained arg() fills the
    // lowest marker still left, so %4 through %9 are filled in order and %10 comes last, after %1
    // is gone.
    const QString text = QStringLiteral("{org=\"%1\" name=\"%2\" threshold=\"%3\" ea=%4 "
                                        "oneMark=%5 underbar=%6 bar=%7 cardDef=%8 csv=%9 user=%10}")
                             .arg(s.organization, s.name, s.threshold)
                             .arg(s.eaComDefValue)
                             .arg(s.onlyOneMark)
                             .arg(s.spaceToUnderbar)
                             .arg(s.verticalBarAtTab)
                             .arg(s.includeCardDefNameInFilename)
                             .arg(s.saveAsCsv)
                             .arg(s.includeUserNameInFilename);
    // qstrdup copies the text into memory from new[], which QTest frees once it has printed it.
    return qstrdup(text.toUtf8().constData());
}

// Prints the four counters in the order UserStatus is brace-initialised further down, so a
// mismatch shows which counter differs.
char *toString(const UserStatus &s)
{
    return qstrdup(QStringLiteral("{%1 %2 %3 %4}")
                       .arg(s.cardsInTotal)
                       .arg(s.cardsInRecent)
                       .arg(s.multiMarkCount)
                       .arg(s.multiMarkCards)
                       .toUtf8()
                       .constData());
}

namespace {

// The six options as bits, so that a test can walk every combination.
constexpr int optionCount = 6;

// Bit 0 is only-one-mark and bit 5 is user name in filename. Any nonzero masked value turns its
// option on. For example, 0b010101 (21) turns on only-one-mark, vertical bar and CSV. Every option
// is set from the bits, so options already in settings never survive.
UserSettings withOptions(UserSettings settings, int bits)
{
    settings.onlyOneMark = bits & 1;
    settings.spaceToUnderbar = bits & 2;
    settings.verticalBarAtTab = bits & 4;
    settings.includeCardDefNameInFilename = bits & 8;
    settings.saveAsCsv = bits & 16;
    settings.includeUserNameInFilename = bits & 32;
    return settings;
}

// What a file with no usable line gives: every option off, reader command
// value 0.
UserSettings allOff()
{
    // The options and the reader value are set outright, so the result does not rest on what a
    // default UserSettings holds for them.
    UserSettings settings = withOptions(UserSettings{}, 0);
    settings.eaComDefValue = 0;
    return settings;
}

// A settings file as written, with lines 3 to 16 given and everything else
// as the program writes it.
QStringList settingsFile(const QStringList &linesFrom3To16)
{
    // The two header lines come first, so the given lines land at indexes 2 upwards. Every missing
    // line up to 29 is an empty string, so a caller may pass only the first four lines, as the
    // odd-number rows do.
    QStringList lines{QStringLiteral("User setting file for Pelkora."), QStringLiteral("version 1.00")};
    lines += linesFrom3To16;
    while (lines.size() < 29)
        lines.append(QString());
    return lines;
}

} // namespace

// The rows cover non-ASCII text, empty and blank-padded identity, text that matches option
// keywords, a non-numeric threshold, a negative value and a value too large for 32 bits. Each row
// is run under all option combinations.
void SettingsFilesTest::settingsRoundTrip_data()
{
    QTest::addColumn<QString>("organization");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("threshold");
    QTest::addColumn<qint64>("eaComDefValue");

    QTest::newRow("Japanese") << QStringLiteral("県立第一高等学校　教務部") << QStringLiteral("山田 花子")
                              << QStringLiteral("16") << qint64(16);
    QTest::newRow("empty identity") << QString() << QString() << QStringLiteral("1") << qint64(1);
    QTest::newRow("blanks kept") << QStringLiteral("  org  ") << QStringLiteral(" ")
                                 << QStringLiteral("3") << qint64(0);
    QTest::newRow("keyword-like and odd values")
        << QStringLiteral("OneMark") << QStringLiteral("notInclude")
        << QStringLiteral("abc") << qint64(-3);
    QTest::newRow("quotes, commas, tabs") << QStringLiteral("\"a\",b\tc") << QStringLiteral("名前,\"x\"")
                                          << QStringLiteral("07") << qint64(123456789012);
}

void SettingsFilesTest::settingsRoundTrip()
{
    QFETCH(QString, organization);
    QFETCH(QString, name);
    QFETCH(QString, threshold);
    QFETCH(qint64, eaComDefValue);

    UserSettings base;
    base.organization = organization;
    base.name = name;
    base.threshold = threshold;
    base.eaComDefValue = eaComDefValue;
    // 1 << 6 gives 64 combinations, from all off (0) to all on (63).
    for (int bits = 0; bits < (1 << optionCount); ++bits) {
        const UserSettings settings = withOptions(base, bits);
        const QStringList lines = formatUserSettingFile(settings);
        // Every combination must give exactly 29 lines, and then parse back to the same settings.
        QCOMPARE(lines.size(), 29);
        QCOMPARE(parseUserSettingFile(lines), settings);
    }
}

void SettingsFilesTest::exactSettingsFile_data()
{
    QTest::addColumn<UserSettings>("settings");
    QTest::addColumn<QStringList>("expected");

    // (1 << 6) - 1 = 63 sets all six option bits.
    UserSettings on = withOptions(UserSettings{}, (1 << optionCount) - 1);
    on.organization = QStringLiteral("教務部");
    on.name = QStringLiteral("山田");
    on.threshold = QStringLiteral("3");
    on.eaComDefValue = 1;
    // The fifth to eighth given lines are fixed placeholders. The six option keywords then follow
    // in bit order, and each line holds either its on word or its off word.
    QTest::newRow("every option on")
        << on
        << settingsFile({QStringLiteral("教務部"), QStringLiteral("山田"), QStringLiteral("3"),
                         QStringLiteral("1"), QStringLiteral("L7"), QStringLiteral("L8"),
                         QStringLiteral("L9"), QStringLiteral("L10"), QStringLiteral("OneMark"),
                         QStringLiteral("SpaceToUnderbar"), QStringLiteral("VerticalBar"),
                         QStringLiteral("includeCardDefNameInFilename"),
                         QStringLiteral("saveAs CSV Format."),
                         QStringLiteral("includeUserNameInFilename")});

    UserSettings off = allOff();
    off.threshold = QStringLiteral("12");
    off.eaComDefValue = 16;
    QTest::newRow("every option off")
        << off
        << settingsFile({QString(), QString(), QStringLiteral("12"), QStringLiteral("16"),
                         QStringLiteral("L7"), QStringLiteral("L8"), QStringLiteral("L9"),
                         QStringLiteral("L10"), QStringLiteral("MultiMarks"), QStringLiteral("Space"),
                         QStringLiteral("Period"), QStringLiteral("notInclude"),
                         QStringLiteral("saveAs plain text Format."), QStringLiteral("notInclude")});

    // Mixed, so that two option lines swapped show.
    UserSettings odd = withOptions(UserSettings{}, 0b010101);
    odd.organization = QStringLiteral("org");
    odd.name = QStringLiteral("name");
    odd.threshold = QStringLiteral("5");
    odd.eaComDefValue = 2;
    QTest::newRow("one-mark, bar and CSV on")
        << odd
        << settingsFile({QStringLiteral("org"), QStringLiteral("name"), QStringLiteral("5"), QStringLiteral("2"),
                         QStringLiteral("L7"), QStringLiteral("L8"), QStringLiteral("L9"), QStringLiteral("L10"),
                         QStringLiteral("OneMark"), QStringLiteral("Space"), QStringLiteral("VerticalBar"),
                         QStringLiteral("notInclude"), QStringLiteral("saveAs CSV Format."),
                         QStringLiteral("notInclude")});
    // withOptions replaces all six bits, so this row keeps the identity from odd and flips every
    // option, giving 0b101010.
    UserSettings even = withOptions(odd, 0b101010);
    QTest::newRow("underbar, card name and user name on")
        << even
        << settingsFile({QStringLiteral("org"), QStringLiteral("name"), QStringLiteral("5"), QStringLiteral("2"),
                         QStringLiteral("L7"), QStringLiteral("L8"), QStringLiteral("L9"), QStringLiteral("L10"),
                         QStringLiteral("MultiMarks"), QStringLiteral("SpaceToUnderbar"), QStringLiteral("Period"),
                         QStringLiteral("includeCardDefNameInFilename"),
                         QStringLiteral("saveAs plain text Format."), QStringLiteral("includeUserNameInFilename")});
    // 0b001000 is 8, which leaves only the card definition name option on.
    UserSettings names = withOptions(odd, 0b001000);
    QTest::newRow("card name alone on")
        << names
        << settingsFile({QStringLiteral("org"), QStringLiteral("name"), QStringLiteral("5"), QStringLiteral("2"),
                         QStringLiteral("L7"), QStringLiteral("L8"), QStringLiteral("L9"), QStringLiteral("L10"),
                         QStringLiteral("MultiMarks"), QStringLiteral("Space"), QStringLiteral("Period"),
                         QStringLiteral("includeCardDefNameInFilename"),
                         QStringLiteral("saveAs plain text Format."), QStringLiteral("notInclude")});
}

void SettingsFilesTest::exactSettingsFile()
{
    QFETCH(UserSettings, settings);
    QFETCH(QStringList, expected);
    // Checks the expected table itself, so a miscounted row fails here and not as a confusing file
    // mismatch.
    QCOMPARE(expected.size(), 29);
    // The file is checked in both directions: formatting must match the lines exactly, and parsing
    // them must give the settings back.
    QCOMPARE(formatUserSettingFile(settings), expected);
    QCOMPARE(parseUserSettingFile(expected), settings);
}

void SettingsFilesTest::lineBreaksInTextsStayOnTheirLine_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");

    QTest::newRow("line feed") << QStringLiteral("a\nb") << QStringLiteral("a b");
    QTest::newRow("carriage return") << QStringLiteral("a\rb") << QStringLiteral("a b");
    // Each carriage return and each line feed becomes its own space, so "\r\nab\n" becomes two
    // leading spaces, then "ab", then one trailing space.
    QTest::newRow("both, at the ends") << QStringLiteral("\r\nab\n") << QStringLiteral("  ab ");
}

void SettingsFilesTest::lineBreaksInTextsStayOnTheirLine()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);

    QCOMPARE(singleLineText(typed), stored);

    UserSettings settings = allOff();
    settings.organization = typed;
    settings.name = typed;
    settings.threshold = typed;
    const QStringList lines = formatUserSettingFile(settings);
    // As the file would be written and split again by the reader.
    const QStringList reread = (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).split(QLatin1Char('\n'));
    QCOMPARE(reread.size(), 29 + 1);
    const UserSettings back = parseUserSettingFile(reread);
    QCOMPARE(back.organization, stored);
    QCOMPARE(back.name, stored);
    QCOMPARE(back.threshold, stored);
    QCOMPARE(back.saveAsCsv, false);
}

void SettingsFilesTest::oddSettingsFiles_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<UserSettings>("expected");

    // An empty list must parse to everything off and value 0, without indexing past the end.
    QTest::newRow("empty file") << QStringList() << allOff();

    UserSettings onlyOrganization = allOff();
    onlyOrganization.organization = QStringLiteral("教務部");
    // The first two lines are headers, and the values in them are not checked. Only the
    // organisation line is present. The missing lines read as empty, so the options stay off and
    // the value is 0.
    QTest::newRow("only the organisation line")
        << QStringList{QStringLiteral("h"), QStringLiteral("v"), QStringLiteral("教務部")}
        << onlyOrganization;

    UserSettings nearMiss = allOff();
    nearMiss.threshold = QStringLiteral("3");
    nearMiss.eaComDefValue = 1;
    // The option keywords must match exactly. A different case, a trailing or leading blank,
    // "FileName", or a missing or extra period all read as off.
    QTest::newRow("near-miss keywords")
        << settingsFile({QString(), QString(), QStringLiteral("3"), QStringLiteral("1"),
                         QStringLiteral("L7"), QStringLiteral("L8"), QStringLiteral("L9"),
                         QStringLiteral("L10"), QStringLiteral("onemark"),
                         QStringLiteral("SpaceToUnderbar "), QStringLiteral(" VerticalBar"),
                         QStringLiteral("includeCardDefNameInFileName"),
                         QStringLiteral("saveAs CSV Format"),
                         QStringLiteral("includeUserNameInFilename.")})
        << nearMiss;

    UserSettings oddNumbers = allOff();
    oddNumbers.threshold = QStringLiteral("abc");
    oddNumbers.eaComDefValue = 7;
    // The threshold is kept as text, even when it is letters. "7.9" gives 7 for the value, so the
    // fraction is dropped and not rounded.
    QTest::newRow("threshold of letters, value 7.9")
        << settingsFile({QString(), QString(), QStringLiteral("abc"), QStringLiteral("7.9")})
        << oddNumbers;

    oddNumbers.threshold = QStringLiteral("99");
    oddNumbers.eaComDefValue = -3;
    // The threshold is not range-checked, and a negative value is kept as it is.
    QTest::newRow("threshold out of range, value -3")
        << settingsFile({QString(), QString(), QStringLiteral("99"), QStringLiteral("-3")})
        << oddNumbers;

    oddNumbers.threshold = QStringLiteral(" 5 ");
    oddNumbers.eaComDefValue = 0;
    // The blanks around the threshold are kept. A value that starts with a letter gives 0.
    QTest::newRow("threshold with blanks, value of letters")
        << settingsFile({QString(), QString(), QStringLiteral(" 5 "), QStringLiteral("x1")})
        << oddNumbers;

    UserSettings written = withOptions(UserSettings{}, 0b101010);
    written.organization = QStringLiteral("org");
    written.name = QStringLiteral("name");
    written.threshold = QStringLiteral("4");
    written.eaComDefValue = 2;
    QStringList junk = formatUserSettingFile(written);
    // These indexes are the two headers, the four placeholders and the trailing padding. Filling
    // them with an option keyword and adding a 30th line must not change the parsed settings.
    for (int index : {0, 1, 6, 7, 8, 9, 16, 17, 18, 19, 20, 28})
        junk[index] = QStringLiteral("OneMark");
    junk.append(QStringLiteral("a line too many"));
    QTest::newRow("unused lines hold anything") << junk << written;

    // The lines missing from a file cut short read as empty lines.
    QStringList shortFile = formatUserSettingFile(written).mid(0, 12);
    UserSettings cutShort = allOff();
    cutShort.organization = written.organization;
    cutShort.name = written.name;
    cutShort.threshold = written.threshold;
    cutShort.eaComDefValue = written.eaComDefValue;
    cutShort.spaceToUnderbar = written.spaceToUnderbar;
    QTest::newRow("file cut after line 12") << shortFile << cutShort;
}

void SettingsFilesTest::oddSettingsFiles()
{
    QFETCH(QStringList, lines);
    QFETCH(UserSettings, expected);
    QCOMPARE(parseUserSettingFile(lines), expected);
}

// The expected values show that withLoaderDefaults keeps only the threshold and the only-one-mark
// and vertical bar choices. It sets the value to 1 and turns the other four options on.
// Organisation and name become what a default UserSettings holds.
void SettingsFilesTest::loaderDefaults()
{
    UserSettings held = allOff();
    held.organization = QStringLiteral("org");
    held.name = QStringLiteral("name");
    held.threshold = QStringLiteral("9");
    held.eaComDefValue = 12;
    held.verticalBarAtTab = true;

    UserSettings expected = withOptions(UserSettings{}, 0b111110); // only-one-mark kept off
    expected.threshold = QStringLiteral("9");
    expected.eaComDefValue = 1;
    QCOMPARE(withLoaderDefaults(held), expected);

    held.verticalBarAtTab = false;
    held.onlyOneMark = true;
    // The second case flips both kept options, to show they come from the held settings and are
    // not fixed.
    expected.verticalBarAtTab = false;
    expected.onlyOneMark = true;
    QCOMPARE(withLoaderDefaults(held), expected);
}

// A status file has 19 lines: two headers, eight placeholders from ".3" to ".10", the four
// counters in decimal, then five empty lines.
void SettingsFilesTest::exactStatusFile()
{
    const QStringList expected{
        QStringLiteral("User status file for Pelkora."), QStringLiteral("version 1.00"),
        QStringLiteral(".3"), QStringLiteral(".4"), QStringLiteral(".5"), QStringLiteral(".6"),
        QStringLiteral(".7"), QStringLiteral(".8"), QStringLiteral(".9"), QStringLiteral(".10"),
        QStringLiteral("200"), QStringLiteral("0"), QStringLiteral("17"),
        QStringLiteral("9223372036854775807"),
        QString(), QString(), QString(), QString(), QString()};
    // The largest qint64 checks that the last counter is written and read as a full 64-bit number.
    const UserStatus status{200, 0, 17, std::numeric_limits<qint64>::max()};
    QCOMPARE(expected.size(), 19);
    QCOMPARE(formatUserStatusFile(status), expected);
    QCOMPARE(parseUserStatusFile(expected), status);
}

void SettingsFilesTest::oddStatusFiles_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<UserStatus>("expected");

    QTest::newRow("empty file") << QStringList() << UserStatus{};
    // Starting from the formatted default status keeps every other line in place. Indexes 10 to 13
    // are the four counters.
    QStringList fractions = formatUserStatusFile({});
    fractions[10] = QStringLiteral("12.5");
    fractions[11] = QStringLiteral("-2");
    fractions[12] = QStringLiteral("x");
    fractions[13] = QString();
    // "12.5" reads as 12, "-2" is kept negative, and letters or an empty line give 0.
    QTest::newRow("fraction, negative, letters, empty") << fractions << UserStatus{12, -2, 0, 0};
    // mid(0, 11) keeps only the first counter line, so the other three counters read as 0.
    QTest::newRow("cut after the first counter") << formatUserStatusFile({5, 6, 7, 8}).mid(0, 11)
                                                 << UserStatus{5, 0, 0, 0};
}

void SettingsFilesTest::oddStatusFiles()
{
    QFETCH(QStringList, lines);
    QFETCH(UserStatus, expected);
    QCOMPARE(parseUserStatusFile(lines), expected);
}
