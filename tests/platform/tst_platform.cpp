/*
 * Exercises the platform layer with Qt Test: number parsing and saturating arithmetic, writes that
 * replace a file whole, bounded line-splitting reads, the event-yielding wait and its step
 * planner, guarded runs that report one message, anchored widget placement, two small widgets,
 * single-instance dialogs, folder overrides and the real Qt dialogs. Most tests are table-driven:
 * each X_data slot adds columns and rows, and slot X is then run once per row, fetching its values
 * with QFETCH. File tests work inside a QTemporaryDir and use the support helpers to write and
 * read raw bytes, so what TextFile and TextFileReader produce is checked byte for byte. Dialog
 * tests either install ScriptedDialogs to record requests, or install nullptr to get the real
 * boxes. A polling timer then drives those boxes, since the modal call that opens them does not
 * return until a button is pressed.
 */
#include "platform/anchoredplacement.h"
#include "platform/clickablelabel.h"
#include "platform/dialogs.h"
#include "platform/ioerror.h"
#include "platform/leadingnumber.h"
#include "platform/nocanceldialog.h"
#include "platform/saturatingcounter.h"
#include "platform/knownfolders.h"
#include "platform/textfile.h"
#include "platform/updownarrows.h"
#include "platform/yieldevents.h"

#include "support/filebytes.h"
#include "support/filesizelimit.h"
#include "support/scripteddialogs.h"
#include "support/tempfolders.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <sys/resource.h>
#include <sys/stat.h>

#include <limits>
#include <stdexcept>

using namespace platform;

namespace {

// A widget that notes the presses that reach it.
class PressCatcher : public QWidget
{
public:
    // Counts only the presses that reach this widget, so a test can tell whether a press on a
    // child was passed on to its parent.
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        ++presses;
        // Accepting keeps the press from travelling on to this widget's own parent.
        event->accept();
    }
};

} // namespace

// Each private slot is one test run by QTEST_MAIN; a slot whose name ends in _data supplies the
// table rows for the slot of the same name without that ending.
class TestPlatform : public QObject
{
    Q_OBJECT

private slots:
    void leadingNumber_data();
    void leadingNumber();
    void saturatingCounter_data();
    void saturatingCounter();

    void writeExactBytes_data();
    void writeExactBytes();
    void failedWriteKeepsOldFile_data();
    void failedWriteKeepsOldFile();
    void lineFileSizeBoundary_data();
    void lineFileSizeBoundary();

    void readLines_data();
    void readLines();
    void readWholeKeepsText_data();
    void readWholeKeepsText();
    void readsPieceByPiece();
    void readsAreBounded_data();
    void readsAreBounded();
    void strictUtf8_data();
    void strictUtf8();
    void readLeadingLines_data();
    void readLeadingLines();
    void unreadableFileIsError_data();
    void unreadableFileIsError();

    void yieldHandlesEventsForItsTime();
    void yieldHandlesPendingEvents_data();
    void yieldHandlesPendingEvents();
    void waitPlan_data();
    void waitPlan();
    void waitPlanKeepsItsBounds();
    void nestedYieldReturns();

    void runGuardedShowsOneMessage_data();
    void runGuardedShowsOneMessage();
    void runGuardedReportsFailedWrite();

    void anchoredPlacement_data();
    void anchoredPlacement();
    void anchoredPlacementSurvivesDeletedControl();

    void upDownArrowsEmitAndTakeNoFocus();
    void clickableLabelReportsAndPassesPress();
    void clickableLabelClosedByItsHandler();

    void oneDialogIsForgottenOnceClosed();
    void tempFoldersOverrideAndRestore();

    void qtConfirmAnswersByButton_data();
    void qtConfirmAnswersByButton();
    void qtMessageIsPlainText();
    void qtSaveAsksAboutTheNameItReturns_data();
    void qtSaveAsksAboutTheNameItReturns();
};

// The rows fix the parse. Leading blanks are skipped, and one optional sign must touch the digits.
// Digits are read up to the first non-digit, and a fraction is dropped toward zero. Values outside
// qint64 clamp to its bounds instead of wrapping. Only ASCII digits count, so full-width digits
// give 0.
void TestPlatform::leadingNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("expected");

    constexpr qint64 max = std::numeric_limits<qint64>::max();
    constexpr qint64 min = std::numeric_limits<qint64>::min();

    QTest::newRow("plain") << "42" << qint64(42);
    QTest::newRow("fraction truncated") << "7.9" << qint64(7);
    QTest::newRow("negative fraction toward zero") << "-3.7" << qint64(-3);
    QTest::newRow("empty") << "" << qint64(0);
    QTest::newRow("no digits") << "abc" << qint64(0);
    QTest::newRow("trailing text") << "12abc" << qint64(12);
    QTest::newRow("leading blanks") << " \t 15" << qint64(15);
    QTest::newRow("blank inside stops") << "1 2" << qint64(1);
    QTest::newRow("plus sign") << "+5" << qint64(5);
    QTest::newRow("sign alone") << "-" << qint64(0);
    QTest::newRow("blank after sign") << "- 5" << qint64(0);
    QTest::newRow("two signs") << "--5" << qint64(0);
    QTest::newRow("leading zeros") << "007" << qint64(7);
    QTest::newRow("wide digits are not digits") << "\uFF11\uFF12" << qint64(0);
    QTest::newRow("largest") << "9223372036854775807" << max;
    // 9223372036854775808 is max + 1; expecting max rather than min shows the parse clamps instead
    // of wrapping around.
    QTest::newRow("one past largest") << "9223372036854775808" << max;
    QTest::newRow("far too large") << "99999999999999999999" << max;
    QTest::newRow("lowest") << "-9223372036854775808" << min;
    QTest::newRow("one past lowest") << "-9223372036854775809" << min;
    QTest::newRow("far too low") << "-99999999999999999999" << min;
}

void TestPlatform::leadingNumber()
{
    QFETCH(QString, text);
    QFETCH(qint64, expected);
    QCOMPARE(platform::leadingNumber(text), expected);
}

// The counter clamps at the qint64 bounds. For example, max - 1 plus max would be 2 * max - 1,
// which does not fit, so the stored value becomes max.
void TestPlatform::saturatingCounter_data()
{
    QTest::addColumn<qint64>("start");
    QTest::addColumn<qint64>("amount");
    QTest::addColumn<qint64>("expected");

    constexpr qint64 max = std::numeric_limits<qint64>::max();
    constexpr qint64 min = std::numeric_limits<qint64>::min();
    QTest::newRow("plain") << qint64(41) << qint64(1) << qint64(42);
    QTest::newRow("up to the limit") << max - 3 << qint64(3) << max;
    QTest::newRow("one past the limit") << max << qint64(1) << max;
    QTest::newRow("far past the limit") << max - 1 << max << max;
    QTest::newRow("from a negative stored value") << qint64(-5) << qint64(7) << qint64(2);
    // (min + 1) + (-2) would be min - 1, one below the lowest value, so the result clamps to min.
    QTest::newRow("down past the lowest") << min + 1 << qint64(-2) << min;
    QTest::newRow("nothing") << max << qint64(0) << max;
}

void TestPlatform::saturatingCounter()
{
    QFETCH(qint64, start);
    QFETCH(qint64, amount);
    QFETCH(qint64, expected);

    platform::SaturatingCounter counter = start;
    counter += amount;
    QCOMPARE(qint64(counter), expected);

    // Counted one by one, as the read loop does.
    if (amount == 1) {
        platform::SaturatingCounter byOne = start;
        // Post-increment yields the value before the step: for the "plain" row, 41, after which
        // the counter holds 42.
        QCOMPARE(qint64(byOne++), start);
        QCOMPARE(qint64(byOne), expected);
        // Pre-increment yields the new value. From 42 this gives 43, but once at max the counter
        // stays at max, so the expected value is not raised in that case.
        QCOMPARE(qint64(++byOne), expected == std::numeric_limits<qint64>::max() ? expected : expected + 1);
    }
}

// writeLines ends every line with one LF, the last line and empty lines included, and encodes
// UTF-8; a CR inside a line is kept as text. writeWhole writes the text unchanged plus one final
// LF, so an empty text becomes a single LF byte.
void TestPlatform::writeExactBytes_data()
{
    QTest::addColumn<bool>("whole");
    QTest::addColumn<QStringList>("lines");   // for writeWhole: one entry, the text
    QTest::addColumn<QByteArray>("expected");

    // U+00FC encodes as the two bytes C3 BC; the empty third line still gets its LF, giving the
    // closing "\n\n".
    QTest::newRow("lines") << false << QStringList{"a", "\u00FC", ""}
                           << QByteArray("a\n\xC3\xBC\n\n");
    // With no lines the file is empty: no LF is written for a line that does not exist.
    QTest::newRow("no lines") << false << QStringList{} << QByteArray();
    QTest::newRow("line keeps its CR") << false << QStringList{"x\r"} << QByteArray("x\r\n");
    QTest::newRow("whole") << true << QStringList{"x\ry\r"} << QByteArray("x\ry\r\n");
    QTest::newRow("whole empty") << true << QStringList{""} << QByteArray("\n");
    QTest::newRow("whole japanese") << true << QStringList{"\u8aad\u53d6"}
                                    << QByteArray("\xE8\xAA\xAD\xE5\x8F\x96\n");
}

void TestPlatform::writeExactBytes()
{
    QFETCH(bool, whole);
    QFETCH(QStringList, lines);
    QFETCH(QByteArray, expected);

    QTemporaryDir dir;
    const QString path = dir.filePath("out.txt");
    // A longer old file must be replaced, not overwritten in place.
    writeFileBytes(path, QByteArray(200, 'z'));

    if (whole)
        TextFile::writeWhole(path, lines.value(0));
    else
        TextFile::writeLines(path, lines);

    // Had the 200-byte file been overwritten in place, its trailing 'z' bytes would still follow
    // the shorter new content and the comparison would fail.
    QCOMPARE(readFileBytes(path), expected);
    // Only the target is left in the folder, so any temporary file used while writing must be
    // gone.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"out.txt"});
}

void TestPlatform::failedWriteKeepsOldFile_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("write fails part way") << "size limit";
    // Small enough to sit in the file's buffer until it is committed.
    QTest::newRow("short file fails at the end") << "small";
    QTest::newRow("target is a folder") << "folder";
    QTest::newRow("parent is a file") << "parent file";
    // A file its reader would not take back whole is not written.
    QTest::newRow("larger than its reader takes") << "reader limit";
}

void TestPlatform::failedWriteKeepsOldFile()
{
    QFETCH(QString, how);
    // File size cap for the "size limit" row; that row writes 16384 characters, four times the
    // cap, so its write fails part way.
    static constexpr rlim_t limit = 4096;
    // The old content mixes CR LF, LF and a multibyte character, so any change to it, even to the
    // line endings, shows up in the byte comparison.
    const QByteArray old("old line\r\nsecond\n\xE3\x81\x82");

    QTemporaryDir dir;
    QString path = dir.filePath("data.txt");
    QString keptFile = path;
    // When the target is a folder, the kept file goes inside that folder, so the check is that the
    // folder and its content survive.
    if (how == "folder") {
        QVERIFY(QDir(dir.path()).mkdir("data.txt"));
        keptFile = dir.filePath("data.txt/inside.txt");
    } else if (how == "parent file") {
        keptFile = dir.filePath("plain");
        path = keptFile + "/data.txt";
    }
    writeFileBytes(keptFile, old);

    bool thrown = false;
    try {
        const bool small = how == "small";
        // Picks the file size limit for this block: 4096 bytes for "size limit", 64 for "small",
        // and RLIM_INFINITY for the other rows.
        FileSizeLimit fileSizeLimit(how == "size limit" ? limit : small ? 64 : RLIM_INFINITY);
        if (how == "reader limit")
            TextFile::writeWhole(path, QString(100, QLatin1Char('n')), 100);
        else
            TextFile::writeWhole(path, QString(small ? 200 : limit * 4, QLatin1Char('n')));
    } catch (const IoError &error) {
        thrown = true;
        // The subject is the absolute path of the target, and the message is that subject, ": "
        // and the reason.
        QCOMPARE(error.subject(), QFileInfo(path).absoluteFilePath());
        QVERIFY(!error.reason().isEmpty());
        QVERIFY(error.message().startsWith(error.subject() + ": "));
    }
    QVERIFY(thrown);
    QCOMPARE(readFileBytes(keptFile), old);
    // Nothing half-written is left beside it.
    const QStringList expectedEntries = how == "parent file" ? QStringList{"plain"}
                                                             : QStringList{"data.txt"};
    // Hidden entries are listed too, so a dot-named leftover would also make the lists differ.
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             expectedEntries);
}

void TestPlatform::lineFileSizeBoundary_data()
{
    QTest::addColumn<int>("bytesOverLimit");
    QTest::addColumn<QString>("lastCharacter");

    QTest::newRow("exactly the limit") << 0 << "b";
    QTest::newRow("exactly the limit, last character three bytes") << 0 << "\u8aad";
    QTest::newRow("one byte over") << 1 << "b";
    // Counted in characters this one would still fit.
    QTest::newRow("one byte over by a three-byte character") << 1 << "\u8aad";
}

void TestPlatform::lineFileSizeBoundary()
{
    QFETCH(int, bytesOverLimit);
    QFETCH(QString, lastCharacter);
    // The largest file a line file may be; the error reason expected below names 1 MiB.
    static constexpr qint64 limit = TextFile::kLineFileMaxBytes;
    static constexpr qsizetype lineBytes = 1024;   // with its "\n"

    // Whole lines up to the last one, which fills the file to the limit plus
    // bytesOverLimit, ending in lastCharacter.
    QStringList lines(limit / lineBytes - 1, QString(lineBytes - 1, QLatin1Char('a')));
    // The last line's content fills it to the limit plus the overflow: 1023 bytes plus its LF make
    // 1024, so with the (limit / 1024 - 1) full lines before it the total is limit +
    // bytesOverLimit whenever limit is a multiple of 1024.
    const qsizetype lastBytes = lineBytes - 1 + bytesOverLimit;
    // U+8AAD takes 3 UTF-8 bytes, so the 'z' filler shrinks by 3 (1023 - 3 = 1020 'z' when exactly
    // at the limit) to keep the byte count, not the character count, at the target.
    const qsizetype characterBytes = lastCharacter.toUtf8().size();
    lines.append(QString(lastBytes - characterBytes, QLatin1Char('z')) + lastCharacter);

    QTemporaryDir dir;
    const QString path = dir.filePath("cardDefinitions.txt");
    const QByteArray old("old definitions\n");
    writeFileBytes(path, old);

    if (bytesOverLimit == 0) {
        QVERIFY_THROWS_NO_EXCEPTION(TextFile::writeLines(path, lines));
        // Exactly at the limit the write succeeds and produces exactly limit bytes.
        QCOMPARE(readFileBytes(path).size(), limit);
        // Read back whole by the strictest reader the line files have.
        QStringList read;
        QVERIFY_THROWS_NO_EXCEPTION([&read, &path] {
            // Fail throws instead of cutting, and Strict rejects bad UTF-8, so the lines only come
            // back whole if every byte was within the limit and well formed.
            TextFileReader reader(path, limit, TextFileReader::Overflow::Fail, TextFileReader::Utf8::Strict);
            while (!reader.atEnd())
                read.append(reader.readLine());
        }());
        QCOMPARE(read, lines);
    } else {
        try {
            TextFile::writeLines(path, lines);
            QFAIL("written");
        } catch (const IoError &error) {
            QCOMPARE(error.subject(), QFileInfo(path).absoluteFilePath());
            // The reason text is compared word for word.
            QCOMPARE(error.reason(), "File too large: this program reads at most 1 MiB of it");
        }
        // The rejected write leaves the old definitions byte for byte as they were.
        QCOMPARE(readFileBytes(path), old);
    }
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{"cardDefinitions.txt"});
}

// CR, LF and CR LF each end one line, and LF followed by CR counts as two endings with an empty
// line between them. A final ending does not start another, empty line. A UTF-8 byte-order mark at
// the head is skipped.
void TestPlatform::readLines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("empty file") << QByteArray() << QStringList{};
    QTest::newRow("ended lines") << QByteArray("a\nb\n") << QStringList{"a", "b"};
    QTest::newRow("last line unended") << QByteArray("a\nb") << QStringList{"a", "b"};
    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"};
    QTest::newRow("lone CR") << QByteArray("a\rb\r") << QStringList{"a", "b"};
    // Traced: "a" ends at CR, "b" ends at CR LF as one ending, "c" ends at LF, the CR that follows
    // ends an empty line, and "d" is unended at the end of the file.
    QTest::newRow("mixed endings") << QByteArray("a\rb\r\nc\n\rd") << QStringList{"a", "b", "c", "", "d"};
    QTest::newRow("empty lines by CR") << QByteArray("\r\r") << QStringList{"", ""};
    QTest::newRow("one empty line") << QByteArray("\n") << QStringList{""};
    QTest::newRow("empty line between") << QByteArray("a\n\nb") << QStringList{"a", "", "b"};
    QTest::newRow("UTF-8") << QByteArray("\xE3\x81\x82\n") << QStringList{"\u3042"};
    QTest::newRow("byte-order mark skipped") << QByteArray("\xEF\xBB\xBFx\n") << QStringList{"x"};
}

void TestPlatform::readLines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);

    QTemporaryDir dir;
    const QString path = dir.filePath("in.txt");
    writeFileBytes(path, bytes);

    // Constructed with only a path, the reader sets neither limit nor Overflow mode, so these
    // small files are read in full.
    TextFileReader reader(path);
    QStringList read;
    while (!reader.atEnd())
        read.append(reader.readLine());
    QCOMPARE(read, lines);
    // Past the end: the empty text, as often as asked.
    QCOMPARE(reader.readLine(), QString());
    QCOMPARE(reader.readLine(), QString());
    QVERIFY(reader.atEnd());
}

// Unlike readLines, readWhole keeps line endings exactly as stored; only byte-order marks at the
// head are dropped, however many there are.
void TestPlatform::readWholeKeepsText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    QTest::newRow("CR separated records") << QByteArray("a\rb\r\n") << "a\rb\r\n";
    QTest::newRow("CR LF kept") << QByteArray("x\r\ny") << "x\r\ny";
    QTest::newRow("empty") << QByteArray() << "";
    QTest::newRow("UTF-8") << QByteArray("\xE8\xAA\xAD") << "\u8aad";
    // Saved again, a mark left at the head would be dropped by the next read.
    QTest::newRow("every byte-order mark at the head dropped")
        << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF\xEF\xBB\xBF" "a\r\n") << "a\r\n";
    // A mark after the first character is text and comes back as U+FEFF.
    QTest::newRow("mark after the head kept") << QByteArray("a\xEF\xBB\xBF") << "a\ufeff";
}

void TestPlatform::readWholeKeepsText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);

    QTemporaryDir dir;
    const QString path = dir.filePath("in.txt");
    writeFileBytes(path, bytes);
    // 64 is the byte limit; every row here stays well below it.
    QCOMPARE(TextFile::readWhole(path, 64), text);
}

void TestPlatform::readsPieceByPiece()
{
    // Larger than the pieces a bounded read takes at a time.
    QByteArray bytes;
    // Appends 0, 1, 2 and so on, each followed by LF, until the text reaches 200 KiB (200 << 10 =
    // 204800 bytes).
    for (int i = 0; bytes.size() < (qint64(200) << 10); ++i)
        bytes += QByteArray::number(i) + '\n';
    QTemporaryDir dir;
    const QString path = dir.filePath("in.txt");
    writeFileBytes(path, bytes);

    // A limit equal to the file size reads it whole; the line after shows that one byte less is an
    // error, so the limit counts bytes exactly.
    QCOMPARE(TextFile::readWhole(path, bytes.size()), QString::fromLatin1(bytes));
    QVERIFY_THROWS_EXCEPTION(IoError, TextFile::readWhole(path, bytes.size() - 1));
    // With Fail and the file's own size as limit, reading to the end must not throw.
    TextFileReader reader(path, bytes.size(), TextFileReader::Overflow::Fail);
    QString last;
    while (!reader.atEnd())
        last = reader.readLine();
    // Since the text ends in LF, split gives an empty last element, so the element at index
    // count('\n') - 1 is the last number written.
    QCOMPARE(last, QString::fromLatin1(bytes.split('\n').at(bytes.count('\n') - 1)));
}

// With a limit of 8 bytes, Cut stops after the last whole line inside the limit, while Fail
// returns those lines and then throws on the next read. linesBeforeFailure is -1 when the file
// fits, in which case neither mode throws.
void TestPlatform::readsAreBounded_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("cutLines");
    QTest::addColumn<int>("linesBeforeFailure");

    // Limit 8 bytes.
    QTest::newRow("fits exactly") << QByteArray("abc\ndef\n") << QStringList{"abc", "def"} << -1;
    // "abc\ndefg" is 8 bytes and the file ends there, so the unended last line counts whole.
    QTest::newRow("fits, last line unended") << QByteArray("abc\ndefg") << QStringList{"abc", "defg"} << -1;
    // The first 8 bytes end in "defg", mid-line, so Cut keeps only "abc" and Fail throws on the
    // second read.
    QTest::newRow("cut inside a line") << QByteArray("abc\ndefgh\nij\n") << QStringList{"abc"} << 1;
    // "abc\ndef\n" is exactly 8 bytes, ending on a line end, but more follows, so Fail returns two
    // lines and throws on the third read.
    QTest::newRow("cut after a line end") << QByteArray("abc\ndef\nij\n") << QStringList{"abc", "def"} << 2;
    QTest::newRow("cut inside the first line") << QByteArray("abcdefghij\n") << QStringList{} << 0;
}

void TestPlatform::readsAreBounded()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, cutLines);
    QFETCH(int, linesBeforeFailure);
    static constexpr qint64 limit = 8;

    QTemporaryDir dir;
    const QString path = dir.filePath("in.txt");
    writeFileBytes(path, bytes);

    TextFileReader cut(path, limit, TextFileReader::Overflow::Cut);
    QStringList read;
    while (!cut.atEnd())
        read.append(cut.readLine());
    QCOMPARE(read, cutLines);

    TextFileReader failing(path, limit, TextFileReader::Overflow::Fail);
    for (int i = 0; i < linesBeforeFailure; ++i)
        QCOMPARE(failing.readLine(), cutLines.at(i));
    if (linesBeforeFailure >= 0) {
        // Before throwing, the failing reader still reports that data remains, so a loop on atEnd
        // reaches the throwing read instead of stopping quietly.
        QVERIFY(!failing.atEnd());
        QVERIFY_THROWS_EXCEPTION(IoError, failing.readLine());
        // readWhole with the same limit rejects the whole file instead of cutting it.
        QVERIFY_THROWS_EXCEPTION(IoError, TextFile::readWhole(path, limit));
    } else {
        QCOMPARE(TextFile::readWhole(path, limit), QString::fromUtf8(bytes));
    }
}

// readLeadingLines returns up to count lines as raw bytes, without endings. The limit applies only
// to the bytes up to and including the last wanted line's ending, so text after those lines is
// never read.
void TestPlatform::readLeadingLines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("count");
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<QByteArrayList>("lines");   // empty with `fails`
    QTest::addColumn<bool>("fails");

    const qint64 big = 1 << 20;
    // The bytes after the two wanted lines are not valid UTF-8 and the call still succeeds,
    // showing they are not examined.
    QTest::newRow("what follows is not looked at") << QByteArray("ab\ncd\n\xFF\xFE") << 2 << big
                                                   << QByteArrayList{"ab", "cd"} << false;
    QTest::newRow("CR LF and a lone CR") << QByteArray("a\r\nb\rc\n\nd") << 4 << big
                                         << QByteArrayList{"a", "b", "c", ""} << false;
    QTest::newRow("last line unended") << QByteArray("ab\ncd") << 3 << big << QByteArrayList{"ab", "cd"} << false;
    QTest::newRow("fewer lines") << QByteArray("ab\n\n") << 3 << big << QByteArrayList{"ab", ""} << false;
    // Marks are dropped only at the head of the file; one at the start of a later line stays in
    // that line's bytes.
    QTest::newRow("byte-order marks at the head") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF" "ab\n\xEF\xBB\xBF\n") << 2
                                                  << big << QByteArrayList{"ab", "\xEF\xBB\xBF"} << false;
    // A CR at the end of one piece and its LF in the next are one ending.
    const QByteArray longLine(4095, 'a');
    // 4095 'a' bytes make the CR the 4096th byte, with its LF right after, and the expected lines
    // show the pair counted as one ending.
    QTest::newRow("CR LF across pieces") << longLine + "\r\nb\n" << 2 << big << QByteArrayList{longLine, "b"} << false;

    // The lines wanted, endings included, within 6 bytes.
    QTest::newRow("lines end at the limit") << QByteArray("ab\ncd\nmore than the limit") << 2 << qint64(6)
                                            << QByteArrayList{"ab", "cd"} << false;
    // "ab\ncde" is 6 bytes and ends the file, so the unended line fits exactly.
    QTest::newRow("file ends at the limit") << QByteArray("ab\ncde") << 2 << qint64(6)
                                            << QByteArrayList{"ab", "cde"} << false;
    // The LF after "cde" would be the 7th byte, one past the limit, so the call throws.
    QTest::newRow("ending one byte past the limit") << QByteArray("ab\ncde\n") << 2 << qint64(6)
                                                    << QByteArrayList{} << true;
    // "cdefg" passes byte 6 without an ending, so the second line cannot be completed within the
    // limit.
    QTest::newRow("unended line past the limit") << QByteArray("ab\ncdefg") << 2 << qint64(6) << QByteArrayList{}
                                                 << true;
}

void TestPlatform::readLeadingLines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, count);
    QFETCH(qint64, limit);
    QFETCH(QByteArrayList, lines);
    QFETCH(bool, fails);

    QTemporaryDir dir;
    const QString path = dir.filePath("in.txt");
    writeFileBytes(path, bytes);
    if (fails)
        QVERIFY_THROWS_EXCEPTION(IoError, TextFile::readLeadingLines(path, count, limit));
    else
        QCOMPARE(TextFile::readLeadingLines(path, count, limit), lines);
}

// With the 8-byte limit of the test, valid marks whether a strict reader accepts the file; bytes
// that are not UTF-8 are rejected even when they sit on a later line.
void TestPlatform::strictUtf8_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("valid");

    QTest::newRow("Japanese") << QByteArray("\xE8\xAA\xAD\n") << true;
    QTest::newRow("stray continuation byte") << QByteArray("a\n\x80\n") << false;
    QTest::newRow("Latin-1 text") << QByteArray("caf\xE9\n") << false;
    // The file itself ends two bytes into a three-byte character, so the bytes are ill-formed.
    QTest::newRow("unended last line stops inside a character") << QByteArray("ab\n\xE8\xAA") << false;
    // The 9-byte file is cut at byte 8, two bytes into the second character; a character split by
    // the limit rather than by the file still counts as valid.
    QTest::newRow("character cut by the limit") << QByteArray("ab\n\xE8\xAA\xAD\xE8\xAA\xAD") << true;
}

void TestPlatform::strictUtf8()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, valid);

    QTemporaryDir dir;
    const QString path = dir.filePath("in.txt");
    writeFileBytes(path, bytes);
    static constexpr qint64 limit = 8;

    // Leniently read, bad bytes decode as they may; strictly, they are an error.
    TextFileReader lenient(path, limit);
    // In every row the first line is "ab", "a", "caf..." or the Japanese character, so a lenient
    // read always returns text.
    QVERIFY(!lenient.readLine().isEmpty());
    if (valid) {
        TextFileReader strict(path, limit, TextFileReader::Overflow::Cut, TextFileReader::Utf8::Strict);
        QVERIFY(!strict.readLine().isEmpty());
    } else {
        // The strict reader throws from its constructor, before any readLine, so bad bytes
        // anywhere within the limit are found when the file is opened.
        QVERIFY_THROWS_EXCEPTION(IoError, TextFileReader(path, limit, TextFileReader::Overflow::Cut,
                                                         TextFileReader::Utf8::Strict));
    }
}

void TestPlatform::unreadableFileIsError_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    // Permission bits do not stop root, so a folder stands for an entry that
    // exists but cannot be read as a file.
    QTest::newRow("exists but is a folder") << "folder" << "Is a directory";
    // No reason is compared for a missing entry; only the path prefix of the message is checked.
    QTest::newRow("missing") << "missing" << "";
    // Opening a FIFO would wait for a writer for good; a link to an endless
    // device would be read until memory ran out.
    QTest::newRow("a pipe") << "fifo" << "Not a regular file (a pipe, a socket or a device)";
    QTest::newRow("a link to an endless device") << "device" << "Not a regular file (a pipe, a socket or a device)";
}

void TestPlatform::unreadableFileIsError()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath("entry");
    if (kind == "folder")
        QVERIFY(QDir(dir.path()).mkdir("entry"));
    else if (kind == "fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (kind == "device")
        QVERIFY(QFile::link("/dev/zero", path));

    // All three entry points, readWhole, readLeadingLines and the reader's constructor, must turn
    // the same entry into an IoError.
    QVERIFY_THROWS_EXCEPTION(IoError, TextFile::readWhole(path, 64));
    QVERIFY_THROWS_EXCEPTION(IoError, TextFile::readLeadingLines(path, 20, 64));
    try {
        TextFileReader reader(path);
        QFAIL("no error");
    } catch (const IoError &error) {
        QVERIFY2(error.message().startsWith(path + ": "), qPrintable(error.message()));
        if (!reason.isEmpty())
            QCOMPARE(error.reason(), reason);
    }
}

void TestPlatform::yieldHandlesEventsForItsTime()
{
    static constexpr int waitMs = 10;
    bool fired = false;
    // A 1 ms timer that can only fire if yieldEvents handles events while it waits.
    QTimer::singleShot(1, [&fired] { fired = true; });

    QElapsedTimer clock;
    clock.start();
    yieldEvents(waitMs);
    const qint64 elapsed = clock.elapsed();

    QVERIFY(fired);
    // The wait lasts at least the time asked; the 5000 ms ceiling only catches a wait that does
    // not end.
    QVERIFY2(elapsed >= waitMs, qPrintable(QString::number(elapsed)));
    QVERIFY2(elapsed < 5000, qPrintable(QString::number(elapsed)));
}

void TestPlatform::yieldHandlesPendingEvents_data()
{
    QTest::addColumn<int>("ms");
    QTest::newRow("0 ms") << 0;
    // Too short for the event loop to sleep: only the thread sleeps.
    QTest::newRow("2 ms") << 2;
}

void TestPlatform::yieldHandlesPendingEvents()
{
    QFETCH(int, ms);
    bool handled = false;
    // A queued call is posted as an event, so it runs only if yieldEvents handles pending events,
    // even with 0 ms to wait.
    QMetaObject::invokeMethod(this, [&handled] { handled = true; }, Qt::QueuedConnection);
    yieldEvents(ms);
    QVERIFY(handled);
}

// Planned steps by time remaining. At or below zero the wait ends, and up to 150 us events alone
// are handled. Below 3 ms the thread sleeps for the lesser of a 1 ms slice and the remaining time
// minus 150 us. From 3 ms the event loop sleeps the remaining time minus 2 ms, rounded down to
// whole milliseconds.
void TestPlatform::waitPlan_data()
{
    QTest::addColumn<qint64>("remainingNs");
    QTest::addColumn<WaitStep::Action>("action");
    QTest::addColumn<qint64>("ns");

    using A = WaitStep::Action;
    QTest::newRow("deadline passed") << qint64(-1) << A::End << qint64(0);
    QTest::newRow("deadline reached") << qint64(0) << A::End << qint64(0);
    QTest::newRow("1 us") << qint64(1'000) << A::HandleEvents << qint64(0);
    QTest::newRow("150 us") << qint64(150'000) << A::HandleEvents << qint64(0);
    // 150001 - 150000 leaves 1 ns to sleep.
    QTest::newRow("just over 150 us") << qint64(150'001) << A::SleepThread << qint64(1);
    // 1,000,000 - 150,000 = 850,000 ns, under the 1 ms slice.
    QTest::newRow("1 ms") << qint64(1'000'000) << A::SleepThread << qint64(850'000);
    QTest::newRow("1.15 ms: one slice") << qint64(1'150'000) << A::SleepThread << qint64(1'000'000);
    QTest::newRow("2 ms") << qint64(2'000'000) << A::SleepThread << qint64(1'000'000);
    QTest::newRow("2.96 ms") << qint64(2'960'000) << A::SleepThread << qint64(1'000'000);
    QTest::newRow("just under 3 ms") << qint64(2'999'999) << A::SleepThread << qint64(1'000'000);
    // 3 ms - 2 ms = 1 ms, the least the event loop sleeps; at 2,999,999 ns that would fall below 1
    // ms, so the thread sleeps instead.
    QTest::newRow("3 ms") << qint64(3'000'000) << A::SleepInEventLoop << qint64(1'000'000);
    QTest::newRow("3.99 ms") << qint64(3'990'000) << A::SleepInEventLoop << qint64(1'000'000);
    QTest::newRow("10 ms") << qint64(10'000'000) << A::SleepInEventLoop << qint64(8'000'000);
    // 100.5 ms - 2 ms = 98.5 ms, rounded down to 98 ms.
    QTest::newRow("100.5 ms") << qint64(100'500'000) << A::SleepInEventLoop << qint64(98'000'000);
}

void TestPlatform::waitPlan()
{
    QFETCH(qint64, remainingNs);
    QFETCH(WaitStep::Action, action);
    QFETCH(qint64, ns);

    const WaitStep step = planWaitStep(remainingNs);
    QCOMPARE(step.action, action);
    QCOMPARE(step.ns, ns);
}

void TestPlatform::waitPlanKeepsItsBounds()
{
    // Every remaining time up to 20 ms, in steps that fall between the
    // table's rows: the event loop sleeps whole milliseconds only, ending at
    // least 2 ms before the deadline; the thread at most a slice, ending at
    // least 150 us before it; events alone are handled only in the last
    // 150 us; and the wait ends only at its deadline.
    for (qint64 remaining = -10'000; remaining <= 20'000'000; remaining += 7'919) {
        // The 7919 ns step passes through zero (-10,000 + 7919 · 1 ... and onward), the 150 us and
        // the 3 ms edges at off-round values, so each branch is also checked near its edges.
        const WaitStep step = planWaitStep(remaining);
        const QString at = QString::number(remaining);
        switch (step.action) {
        case WaitStep::Action::End:
            QVERIFY2(remaining <= 0, qPrintable(at));
            break;
        case WaitStep::Action::SleepInEventLoop:
            QVERIFY2(step.ns >= 1'000'000 && step.ns % 1'000'000 == 0, qPrintable(at));
            // Whole milliseconds, at least one of them, ending no later than 2 ms before the
            // deadline.
            QVERIFY2(step.ns <= remaining - 2'000'000, qPrintable(at));
            break;
        case WaitStep::Action::SleepThread:
            QVERIFY2(step.ns > 0 && step.ns <= 1'000'000, qPrintable(at));
            // At most one slice, ending no later than 150 us before the deadline.
            QVERIFY2(step.ns <= remaining - 150'000, qPrintable(at));
            break;
        case WaitStep::Action::HandleEvents:
            QVERIFY2(remaining > 0 && remaining <= 150'000, qPrintable(at));
            break;
        }
    }
}

void TestPlatform::nestedYieldReturns()
{
    // A one-card read started from a button during a run waits inside the
    // run's wait; both waits must end.
    bool innerDone = false;
    QTimer::singleShot(1, [&innerDone] {
        // A 30 ms wait started inside the outer 5 ms wait, as a button press handled during a run
        // would start it.
        yieldEvents(30);
        innerDone = true;
    });
    QElapsedTimer clock;
    clock.start();
    yieldEvents(5);
    QVERIFY(innerDone);
    // The outer call returns only after the inner one has unwound, so the elapsed time is at least
    // the inner 30 ms, not just the outer 5.
    QVERIFY(clock.elapsed() >= 30);
    QVERIFY(clock.elapsed() < 5000);
}

void TestPlatform::runGuardedShowsOneMessage_data()
{
    // Which exception the guarded function throws; an IoError's message is its subject, ": " and
    // its reason.
    QTest::addColumn<int>("kind");   // 0: nothing thrown, 1: IoError, 2: std::exception
    QTest::addColumn<QStringList>("messages");

    QTest::newRow("no failure") << 0 << QStringList{};
    QTest::newRow("input/output error")
            << 1 << QStringList{"/data/buffFile.txt: No space left on device"};
    QTest::newRow("other exception") << 2 << QStringList{"bad thing"};
}

void TestPlatform::runGuardedShowsOneMessage()
{
    QFETCH(int, kind);
    QFETCH(QStringList, messages);

    ScriptedDialogs dialogs;
    const bool ok = runGuarded([kind] {
        if (kind == 1)
            throw IoError(28, "/data/buffFile.txt", "No space left on device");
        if (kind == 2)
            throw std::runtime_error("bad thing");
    });
    // runGuarded returns true only when the function finished without throwing.
    QCOMPARE(ok, kind == 0);
    QCOMPARE(dialogs.messages(), messages);
    // Each failure leads to exactly one dialog request, and a clean run leads to none.
    QCOMPARE(dialogs.requests().size(), messages.size());
}

void TestPlatform::runGuardedReportsFailedWrite()
{
    ScriptedDialogs dialogs;
    QTemporaryDir dir;
    const QString path = dir.filePath("folder");
    QVERIFY(QDir(dir.path()).mkdir("folder"));

    // Writing lines to a path that is a folder fails, and the IoError is reported as a single
    // message starting with that path.
    QVERIFY(!runGuarded([&path] { TextFile::writeLines(path, {"x"}); }));
    QCOMPARE(dialogs.messages().size(), 1);
    QVERIFY2(dialogs.messages().first().startsWith(path + ": "),
             qPrintable(dialogs.messages().first()));
}

// Design size is 200 x 100 and the rectangle is (10, 20, 50, 30). A right anchor alone moves the
// control by the width change, so 300 wide gives x = 10 + 100 = 110. Left plus right stretch it
// instead: width 50 + 100 = 150. The vertical edges work the same way with the height change of
// 60.
void TestPlatform::anchoredPlacement_data()
{
    QTest::addColumn<int>("anchors");
    QTest::addColumn<QSize>("newSize");
    QTest::addColumn<QRect>("expected");

    // Design size 200 x 100; the control's design rectangle is (10, 20, 50, 30).
    const QSize larger(300, 160);
    QTest::newRow("left top stays") << int(Qt::LeftEdge | Qt::TopEdge) << larger
                                    << QRect(10, 20, 50, 30);
    QTest::newRow("no anchor stays") << 0 << larger << QRect(10, 20, 50, 30);
    QTest::newRow("right moves") << int(Qt::RightEdge | Qt::TopEdge) << larger
                                 << QRect(110, 20, 50, 30);
    QTest::newRow("bottom moves") << int(Qt::LeftEdge | Qt::BottomEdge) << larger
                                  << QRect(10, 80, 50, 30);
    QTest::newRow("left right stretches") << int(Qt::LeftEdge | Qt::RightEdge | Qt::TopEdge)
                                          << larger << QRect(10, 20, 150, 30);
    QTest::newRow("all four stretch") << int(Qt::LeftEdge | Qt::RightEdge | Qt::TopEdge
                                             | Qt::BottomEdge)
                                      << larger << QRect(10, 20, 150, 90);
    QTest::newRow("right moves back on shrink") << int(Qt::RightEdge | Qt::TopEdge)
                                                << QSize(180, 100) << QRect(-10, 20, 50, 30);
    QTest::newRow("stretch shrinks to nothing") << int(Qt::LeftEdge | Qt::RightEdge)
                                                << QSize(100, 100) << QRect(10, 20, 0, 30);
}

void TestPlatform::anchoredPlacement()
{
    QFETCH(int, anchors);
    QFETCH(QSize, newSize);
    QFETCH(QRect, expected);

    static constexpr QSize designSize(200, 100);
    static constexpr QRect designRect(10, 20, 50, 30);
    QWidget window;
    window.resize(designSize);
    window.show();
    auto *control = new QWidget(&window);
    auto *placement = new AnchoredPlacement(&window, designSize);
    placement->place(control, designRect, Qt::Edges(anchors));
    // place sets the geometry at once, before any resize.
    QCOMPARE(control->geometry(), designRect);

    window.resize(newSize);
    QCOMPARE(control->geometry(), expected);

    window.resize(designSize);
    // Back at the design size the control is exactly at its design rectangle again, so each
    // placement is computed from the design values and not from the previous geometry.
    QCOMPARE(control->geometry(), designRect);
}

void TestPlatform::anchoredPlacementSurvivesDeletedControl()
{
    QWidget window;
    window.resize(200, 100);
    window.show();
    auto *placement = new AnchoredPlacement(&window, QSize(200, 100));
    auto *gone = new QWidget(&window);
    auto *kept = new QWidget(&window);
    placement->place(gone, QRect(0, 0, 10, 10), Qt::RightEdge);
    placement->place(kept, QRect(0, 0, 10, 10), Qt::RightEdge);
    // The deleted control is still in the placement's list; the resize must handle only the
    // control that remains.
    delete gone;
    window.resize(250, 100);
    // 250 - 200 = 50 moves the right-anchored control from x = 0 to x = 50.
    QCOMPARE(kept->x(), 50);
}

void TestPlatform::upDownArrowsEmitAndTakeNoFocus()
{
    QWidget window;
    auto *edit = new QLineEdit(&window);
    auto *arrows = new UpDownArrows(&window);
    arrows->setGeometry(100, 0, 16, 24);
    window.resize(200, 50);
    window.show();
    window.activateWindow();
    // Focus is only meaningful in an active window, so the test waits for activation before
    // setting it.
    QVERIFY(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    QCOMPARE(QApplication::focusWidget(), edit);

    QSignalSpy ups(arrows, &UpDownArrows::up);
    QSignalSpy downs(arrows, &UpDownArrows::down);
    // The arrow buttons are found by their object names "up" and "down".
    auto *upButton = arrows->findChild<QToolButton *>("up");
    auto *downButton = arrows->findChild<QToolButton *>("down");
    QVERIFY(upButton && downButton);
    QCOMPARE(upButton->arrowType(), Qt::UpArrow);
    QCOMPARE(downButton->arrowType(), Qt::DownArrow);

    QTest::mouseClick(upButton, Qt::LeftButton);
    QTest::mouseClick(upButton, Qt::LeftButton);
    QTest::mouseClick(downButton, Qt::LeftButton);
    QCOMPARE(ups.count(), 2);
    QCOMPARE(downs.count(), 1);
    // Clicking the arrows leaves the focus in the line edit, so typing continues there.
    QCOMPARE(QApplication::focusWidget(), edit);

    QCOMPARE(arrows->focusPolicy(), Qt::NoFocus);
    QCOMPARE(upButton->focusPolicy(), Qt::NoFocus);
    QCOMPARE(downButton->focusPolicy(), Qt::NoFocus);
}

void TestPlatform::clickableLabelReportsAndPassesPress()
{
    PressCatcher parent;
    auto *label = new ClickableLabel(QStringLiteral("4"), &parent);
    label->setGeometry(10, 10, 40, 20);
    parent.resize(100, 50);
    parent.show();

    QSignalSpy presses(label, &ClickableLabel::pressed);
    // The press is at (5, 7) in the label's own coordinates, and the signal carries those two
    // values.
    QTest::mousePress(label, Qt::LeftButton, {}, QPoint(5, 7));
    QCOMPARE(presses.count(), 1);
    QCOMPARE(presses.first().value(0).toInt(), 5);
    QCOMPARE(presses.first().value(1).toInt(), 7);
    // The parent received the press too, so the label reports the press without consuming it.
    QCOMPARE(parent.presses, 1);
    // Releases the button so the press does not stay held for later mouse events.
    QTest::mouseRelease(label, Qt::LeftButton, {}, QPoint(5, 7));
}

void TestPlatform::clickableLabelClosedByItsHandler()
{
    // Pressing the card type label may replace the window that holds it.
    QWidget parent;
    auto *label = new ClickableLabel(&parent);
    label->setGeometry(0, 0, 40, 20);
    parent.show();
    // The handler deletes the label from inside the label's own pressed signal, so the label's
    // press handling must not use the label after emitting.
    connect(label, &ClickableLabel::pressed, label, [label] { delete label; });
    QPointer<ClickableLabel> watch(label);
    QTest::mousePress(label, Qt::LeftButton, {}, QPoint(3, 3));
    // QPointer becomes null once its object is destroyed, proving the label is gone and the press
    // returned without crashing.
    QVERIFY(watch.isNull());
}

void TestPlatform::oneDialogIsForgottenOnceClosed()
{
    // A type of its own for this test, since oneDialog is chosen by the type given as its template
    // argument.
    struct Box : NoCancelDialog {};
    int made = 0;
    const auto make = [&made] {
        ++made;
        auto *box = new Box;
        box->setAttribute(Qt::WA_DeleteOnClose);
        return box;
    };

    Box *first = oneDialog<Box>(make);
    // While the first box exists, a second request returns it and does not call make again.
    QCOMPARE(oneDialog<Box>(make), first);
    QCOMPARE(made, 1);

    // Closed but not yet deleted: a request now must not get the closing box.
    QPointer<Box> closing(first);
    // Accepting closes the box; with WA_DeleteOnClose the deletion is deferred, so the object is
    // still alive on the next line.
    first->accept();
    QVERIFY(!closing.isNull());
    // A closed box counts as gone, so make runs again and returns a new box.
    Box *second = oneDialog<Box>(make);
    QVERIFY(second != first);
    QCOMPARE(made, 2);
    delete second;
    // QTRY_VERIFY keeps handling events until the deferred deletion of the first box has run.
    QTRY_VERIFY(closing.isNull());
}

void TestPlatform::tempFoldersOverrideAndRestore()
{
    const QString realDocuments = SpecialFolders::documents();
    {
        TempFolders folders;
        QVERIFY(folders.isValid());
        // Within the scope, SpecialFolders returns the temporary folders, and all three of them
        // exist as folders.
        QCOMPARE(SpecialFolders::documents(), folders.documents());
        QCOMPARE(SpecialFolders::sharedDocuments(), folders.sharedDocuments());
        QCOMPARE(SpecialFolders::desktop(), folders.desktop());
        QVERIFY(QFileInfo(folders.documents()).isDir());
        QVERIFY(QFileInfo(folders.sharedDocuments()).isDir());
        QVERIFY(QFileInfo(folders.desktop()).isDir());
    }
    // Once the TempFolders object is destroyed, the real documents folder is reported again.
    QCOMPARE(SpecialFolders::documents(), realDocuments);
    QVERIFY(!SpecialFolders::sharedDocuments().isEmpty());
    QVERIFY(QDir::isAbsolutePath(SpecialFolders::desktop()));
}

namespace {
// Acts on the next modal box of the real dialogs once it is open.
void whenBoxOpens(std::function<void(QMessageBox *)> act)
{
    // Polling is needed because the call that opens the box blocks in its own event loop; the
    // timer has no parent and schedules its own deletion once a box is found.
    auto *poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, act] {
        // Only a modal QMessageBox counts; other modal widgets are ignored and polling continues.
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            // Stopping before act runs means act runs once, even if the box stays open while act
            // handles events.
            poll->stop();
            poll->deleteLater();
            act(box);
        }
    });
    poll->start();
}

QStringList visibleCaptions(QMessageBox *box)
{
    QStringList captions;
    // Hidden buttons are skipped, and the captions are sorted so the check does not depend on the
    // button order the platform uses.
    for (QAbstractButton *button : box->buttons()) {
        if (!button->isHidden())
            captions.append(button->text());
    }
    captions.sort();
    return captions;
}
} // namespace

// Empty alternate means no alternate button, empty cancel means the platform's own cancel button
// is used, and an empty press means Escape is sent instead of a click.
void TestPlatform::qtConfirmAnswersByButton_data()
{
    QTest::addColumn<QString>("alternate");
    QTest::addColumn<QString>("cancel");
    QTest::addColumn<QString>("press");
    QTest::addColumn<QStringList>("captions");
    QTest::addColumn<int>("answer");

    const auto action = int(ConfirmAnswer::Action);
    const auto other = int(ConfirmAnswer::Alternate);
    const auto cancel = int(ConfirmAnswer::Cancel);
    const QString erase = QStringLiteral("\u6d88\u53bb");
    QTest::newRow("action") << "" << "No" << erase << QStringList{erase, "No"} << action;
    QTest::newRow("cancel") << "" << "No" << "No" << QStringList{erase, "No"} << cancel;
    QTest::newRow("alternate shown")
            << "Keep" << "No" << "Keep" << QStringList{"Keep", erase, "No"} << other;
    // Escape gives Cancel even when an alternate button is shown.
    QTest::newRow("escape cancels") << "Keep" << "No" << "" << QStringList{"Keep", erase, "No"}
                                    << cancel;
    // Without a cancel caption the box shows a button labelled "Cancel", and pressing it answers
    // Cancel.
    QTest::newRow("platform's cancel") << "" << "" << "Cancel" << QStringList{erase, "Cancel"}
                                       << cancel;
}

void TestPlatform::qtConfirmAnswersByButton()
{
    QFETCH(QString, alternate);
    QFETCH(QString, cancel);
    QFETCH(QString, press);
    QFETCH(QStringList, captions);
    QFETCH(int, answer);
    captions.sort();

    // Installing nullptr selects the real Qt dialogs, so a true QMessageBox opens.
    Dialogs::install(nullptr);
    QStringList shown;
    QString text;
    whenBoxOpens([&](QMessageBox *box) {
        shown = visibleCaptions(box);
        text = box->text() + "|" + box->informativeText();
        if (press.isEmpty()) {
            QTest::keyClick(box, Qt::Key_Escape);
            return;
        }
        for (QAbstractButton *button : box->buttons()) {
            // The button is chosen by its caption, as a user would pick it.
            if (button->text() == press)
                button->click();
        }
    });
    // The request holds the question, the informative text, the action caption, the alternate
    // caption and the cancel caption, in that order.
    const ConfirmAnswer got = Dialogs::current().confirm(
            nullptr, {"<b>clear?</b>", "lost", "\u6d88\u53bb", alternate, cancel});
    QCOMPARE(int(got), answer);
    QCOMPARE(shown, captions);
    // The question reaches the box exactly as given, markup included, and the informative text
    // sits apart from it.
    QCOMPARE(text, QStringLiteral("<b>clear?</b>|lost"));
}

void TestPlatform::qtMessageIsPlainText()
{
    // Installing nothing puts the real dialogs back over the fake.
    ScriptedDialogs scripted;
    Dialogs::install(nullptr);

    Qt::TextFormat format = Qt::AutoText;
    int buttons = 0;
    whenBoxOpens([&](QMessageBox *box) {
        format = box->textFormat();
        buttons = box->buttons().size();
        // Clicking the box's only button closes it so showMessage can return.
        box->buttons().first()->click();
    });
    showMessage(nullptr, "<i>x</i>");
    // Plain text format makes markup such as "<i>" show literally instead of being rendered.
    QCOMPARE(format, Qt::PlainText);
    QCOMPARE(buttons, 1);
    // The scripted dialogs recorded nothing, showing the real box, not the fake, handled the
    // message.
    QVERIFY(scripted.requests().isEmpty());
}

void TestPlatform::qtSaveAsksAboutTheNameItReturns_data()
{
    QTest::addColumn<QString>("suggested");
    QTest::addColumn<QString>("present");     // "" for none
    QTest::addColumn<QStringList>("steps");   // what the user does in each dialog shown, in order
    QTest::addColumn<QString>("returned");    // a name in the folder, "" for a cancel
    QTest::addColumn<QStringList>("questions");

    // The overwrite question expected, with %1 replaced by the full file name, suffix included.
    const QString ask = QStringLiteral("%1 already exists.\nDo you want to replace it?");
    QTest::newRow("no earlier file") << "U1" << "" << QStringList{"accept"} << "U1.cdef" << QStringList{};
    // After "No" the file dialog opens again, and rejecting it makes saveFile return an empty
    // path.
    QTest::newRow("earlier file, declined") << "U1" << "U1.cdef" << QStringList{"accept", "no", "reject"} << ""
                                            << QStringList{ask.arg("U1.cdef")};
    QTest::newRow("earlier file, replaced") << "U1" << "U1.cdef" << QStringList{"accept", "yes"} << "U1.cdef"
                                            << QStringList{ask.arg("U1.cdef")};
    // Qt's own question would name "v1.2", a name with a dot of its own.
    QTest::newRow("dot in the name, declined") << "v1.2" << "v1.2.cdef" << QStringList{"accept", "no", "reject"}
                                               << "" << QStringList{ask.arg("v1.2.cdef")};
    // A name that already ends in the suffix in capitals is returned as it is, with no second
    // suffix appended.
    QTest::newRow("ending in capitals kept") << "U1.CDEF" << "U1.CDEF" << QStringList{"accept", "yes"} << "U1.CDEF"
                                             << QStringList{ask.arg("U1.CDEF")};
}

void TestPlatform::qtSaveAsksAboutTheNameItReturns()
{
    QFETCH(QString, suggested);
    QFETCH(QString, present);
    QFETCH(QStringList, steps);
    QFETCH(QString, returned);
    QFETCH(QStringList, questions);

    QTemporaryDir dir;
    if (!present.isEmpty())
        writeFileBytes(dir.filePath(present), "earlier\n");
    Dialogs::install(nullptr);

    // Each dialog that opens gets the next step; one that is not expected is
    // closed, so that a fault ends the test instead of hanging it. A step runs
    // outside the poll's own handler, since it may open a dialog in turn.
    QStringList asked;
    QStringList unexpected;
    // Set while a step waits to run, so the next polls do not schedule a second step for the same
    // dialog.
    bool stepPending = false;
    auto act = [&](QDialog *open, const QString &step) {
        stepPending = false;
        if (auto *box = qobject_cast<QMessageBox *>(open)) {
            asked << box->text();
            if (step != "yes" && step != "no")
                unexpected << "box: " + step;
            // The box's Yes or No button is clicked; any other step is recorded as unexpected and
            // answered No.
            box->button(step == "yes" ? QMessageBox::Yes : QMessageBox::No)->click();
        } else if (qobject_cast<QFileDialog *>(open) && step == "accept") {
            // Calls the file dialog's accept slot by name, which takes the suggested name.
            QMetaObject::invokeMethod(open, "accept");
        } else {
            if (step != "reject")
                unexpected << QString::fromLatin1(open->metaObject()->className()) + ": " + step;
            open->reject();
        }
    };
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *open = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        // Hidden or absent dialogs are ignored; a dialog is acted on only while it is open and
        // visible.
        if (stepPending || !open || !open->isVisible())
            return;
        stepPending = true;
        // Once the steps run out the step is empty, which act records as unexpected before
        // rejecting the dialog, so the test ends rather than waits.
        const QString step = steps.isEmpty() ? QString() : steps.takeFirst();
        // With the dialog as context, the queued step is dropped if the dialog is destroyed before
        // it runs.
        QTimer::singleShot(0, open, [&act, open, step] { act(open, step); });
    });
    poll.start();

    FileRequest request;
    request.title = QStringLiteral("保存");
    request.startFolder = dir.path();
    request.suggestedName = suggested;
    request.defaultSuffix = QStringLiteral("cdef");
    // Blocks until the dialogs driven above are finished, then returns the chosen path or an empty
    // one.
    const QString path = Dialogs::current().saveFile(nullptr, request);

    QCOMPARE(path, returned.isEmpty() ? QString() : dir.filePath(returned));
    QCOMPARE(asked, questions);
    QCOMPARE(unexpected, QStringList());
    // Every step was used, so no expected dialog failed to open.
    QCOMPARE(steps, QStringList());
    // The dialog only chooses; the earlier file is as it was.
    if (!present.isEmpty())
        QCOMPARE(readFileBytes(dir.filePath(present)), QByteArray("earlier\n"));
}

// Creates the application object and runs every test slot of TestPlatform in declaration order.
QTEST_MAIN(TestPlatform)

#include "tst_platform.moc"
