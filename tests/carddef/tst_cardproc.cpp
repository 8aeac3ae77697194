/*
 * Tests CardProcClass against FakeCardProcHost and real temporary folders. The cases cover how the
 * definitions file is created on first start, read back, rewritten, and refused when it cannot be
 * read. They also check how the pop-up rows and the stored index follow the slots, and how a
 * selected row is compiled and decoded. Each test builds a Fixture, usually calls
 * initCardDefinition first, then drives resetCardDefinition, saveCardDefinitions,
 * setupCardListPopup or getCertainString. It then inspects the host's recorded fields and the
 * file's bytes. The expected file is ten header lines (kHeader, the stored index, eight empty
 * lines) followed by ten lines per user definition.
 */
#include "tst_carddef.h"

#include "carddef/cardproc.h"
#include "fakecardprochost.h"
#include "platform/ioerror.h"
#include "support/recordfields.h"
#include "support/filebytes.h"
#include "support/tempfolders.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <limits>

#include <sys/stat.h>

namespace {

const QString kHeader = QStringLiteral("Pelkora Card type definitions ..");

// Ten fields, matching the ten lines per block in the file. Fields 8 and 9 are left empty so tests
// that fill them can show they are kept. The memo holds the literal text <LF>, not a newline, so
// every field stays on one line.
QStringList userDefinition(const QString &name, const QString &definition = QStringLiteral("1 Z"))
{
    return {name, definition, QStringLiteral("メモ<LF>二行目"), QStringLiteral("15"), QStringLiteral("1234567890"),
            QStringLiteral("nonPrepared"), QStringLiteral("山田\u3000太郎"), QStringLiteral("ペルコラ学園"),
            QString(), QString()};
}

// Pads to exactly ten lines; for example, headerLines("4") is kHeader, "4" and eight empty
// strings.
QStringList headerLines(const QString &index)
{
    QStringList lines{kHeader, index};
    while (lines.size() < 10)
        lines << QString();
    return lines;
}

// Drops one trailing newline before splitting, so ten header lines each ended by \n give exactly
// 10 entries and no empty eleventh. Any CR stays inside the lines.
QStringList readFileLines(const QString &path)
{
    QString text = QString::fromUtf8(readFileBytes(path));
    if (text.endsWith(u'\n'))
        text.chop(1);
    return text.split(u'\n');
}

// A shared documents folder of its own and a host that serves it.
struct Fixture
{
    TempFolders folders;
    FakeCardProcHost host;

    // Makes the data folder up front, so each test starts with the folder present and then checks
    // for or writes the definitions file itself.
    Fixture()
    {
        host.sharedDocuments = folders.sharedDocuments();
        QDir().mkpath(host.dataFolder());
    }

    QString file() const { return host.definitionsFile(); }
};

// The pop-up rows expected for built-in slots 0 to 2, in slot order.
const QStringList kBuiltInNames{QStringLiteral("学校用062"), QStringLiteral("総合カード050"),
                                QStringLiteral("総合カード052")};

} // namespace

void CardDefTest::firstStartWritesHeaderOnlyFile()
{
    Fixture f;
    QVERIFY(!QFile::exists(f.file()));
    CardProcClass proc(f.host);
    proc.initCardDefinition();

    QCOMPARE(readFileBytes(f.file()), QByteArray("Pelkora Card type definitions ..\n0\n\n\n\n\n\n\n\n\n"));
    QCOMPARE(proc.cardDefFile, f.file());
    for (int i = 0; i < 3; ++i)
        QCOMPARE(fieldsOf(proc.cda(i)), fieldsOf(carddef::builtInCardDefinitions().at(i)));
    // Every slot past the three built-ins must start as ten empty fields.
    for (int i = 3; i < CardProcClass::kSlotCount; ++i)
        QCOMPARE(fieldsOf(proc.cda(i)), QStringList(10, QString()));
    QCOMPARE(f.host.popupRows, kBuiltInNames);
    QCOMPARE(f.host.popupSelected, 0);
    QVERIFY(!proc.saveRefused());
}

void CardDefTest::userDefinitionsRoundTrip()
{
    Fixture f;
    QList<QStringList> users{userDefinition(QStringLiteral("テスト用カード"), QStringLiteral("0 X150 M Z")),
                             userDefinition(QStringLiteral("  blanks kept  ")),
                             userDefinition(QStringLiteral("三番目"))};
    // Filled reserved fields show that fields 8 and 9 are written and read back, not dropped.
    users[1][8] = QStringLiteral("reserved 8");
    users[2][9] = QStringLiteral("reserved 9");
    {
        CardProcClass proc(f.host);
        proc.initCardDefinition();
        for (int i = 0; i < users.size(); ++i)
            setFields(proc.cda(3 + i), users.at(i));
        // The index is set directly rather than through the pop-up; the save writes it as the
        // second line.
        proc.cdaCardTypeNumb = 4;
        proc.saveCardDefinitions();
    }
    QStringList expectedFile = headerLines(QStringLiteral("4"));
    for (const QStringList &user : users)
        expectedFile += user;
    QCOMPARE(readFileLines(f.file()), expectedFile);
    // 10 header lines plus 3 blocks of 10 lines.
    QCOMPARE(expectedFile.size(), 40);

    FakeCardProcHost secondRun;
    secondRun.sharedDocuments = f.host.sharedDocuments;
    CardProcClass proc(secondRun);
    proc.initCardDefinition();
    for (int i = 0; i < users.size(); ++i)
        QCOMPARE(fieldsOf(proc.cda(3 + i)), users.at(i));
    // The slot after the last user definition stays empty.
    QCOMPARE(proc.cda(6).str(0), QString());
    QCOMPARE(proc.cdaCardTypeNumb, qint64(4));
    // Three built-in rows plus three user rows make rows 0 to 5, and the stored 4 selects the
    // second user row.
    QCOMPARE(secondRun.popupRows.size(), 6);
    QCOMPARE(secondRun.popupSelected, 4);
}

void CardDefTest::storedIndex_data()
{
    QTest::addColumn<QString>("line2");
    QTest::addColumn<qint64>("index");
    QTest::addColumn<int>("selectedRow");

    QTest::newRow("row 4") << "4" << qint64(4) << 4;
    // A negative, empty or non-numeric line is expected to give 0, and "3.9" is expected to give
    // 3.
    QTest::newRow("negative") << "-5" << qint64(0) << 0;
    QTest::newRow("empty") << "" << qint64(0) << 0;
    QTest::newRow("not a number") << "abc" << qint64(0) << 0;
    QTest::newRow("fraction") << "3.9" << qint64(3) << 3;
    // Not a row: the pop-up falls back to row 0, the stored index stays.
    QTest::newRow("past the rows") << "7" << qint64(7) << 0;
    // Twenty digits exceed qint64, so the index is expected to saturate at its maximum, which is
    // no row, so row 0 is shown.
    QTest::newRow("huge") << "99999999999999999999" << std::numeric_limits<qint64>::max() << 0;
}

void CardDefTest::storedIndex()
{
    QFETCH(QString, line2);
    QFETCH(qint64, index);
    QFETCH(int, selectedRow);

    Fixture f;
    // The three built-ins plus A and B make rows 0 to 4, so "4" is the last valid row and "7" is
    // past them.
    writeFileLines(f.file(), headerLines(line2) + userDefinition(QStringLiteral("A")) + userDefinition(QStringLiteral("B")));
    CardProcClass proc(f.host);
    proc.initCardDefinition();
    QCOMPARE(proc.cdaCardTypeNumb, index);
    QCOMPARE(f.host.popupRows, (kBuiltInNames + QStringList{QStringLiteral("A"), QStringLiteral("B")}));
    QCOMPARE(f.host.popupSelected, selectedRow);

    // The start-up compiles the row shown, whatever the file said.
    proc.resetCardDefinition();
    // For the "past the rows" case, the stored 7 becomes 0 once the row shown is compiled.
    QCOMPARE(proc.cdaCardTypeNumb, qint64(selectedRow));
}

void CardDefTest::pickingARowIsStored()
{
    Fixture f;
    writeFileLines(f.file(), headerLines(QStringLiteral("4")) + userDefinition(QStringLiteral("A"))
                                 + userDefinition(QStringLiteral("B")));
    CardProcClass proc(f.host);
    proc.initCardDefinition();
    QCOMPARE(f.host.popupSelected, 4);

    // What the pop-up's selection-changed handler does.
    f.host.popupSelected = 1;
    // The reset takes row 1 from the pop-up as the index, and the save writes it as the second
    // line.
    proc.resetCardDefinition();
    proc.saveCardDefinitions();
    QCOMPARE(readFileLines(f.file()).at(1), QStringLiteral("1"));
    // The header plus the blocks of A and B.
    QCOMPARE(readFileLines(f.file()).size(), 30);
}

void CardDefTest::oddFiles_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("names");    // of the definitions in use after the built-ins
    QTest::addColumn<QStringList>("slot3");
    QTest::addColumn<QStringList>("slot4");
    QTest::addColumn<qint64>("index");

    // Puts the ending after every line, the last included, so each row sets the exact bytes on
    // disk.
    auto bytes = [](const QStringList &lines, const char *ending = "\n") {
        QByteArray b;
        for (const QString &line : lines)
            b += line.toUtf8() + ending;
        return b;
    };
    const QStringList a = userDefinition(QStringLiteral("A"));
    // What an unused slot reads as.
    const QStringList empty(10, QString());

    // No user rows, but the index 2 from the file is kept.
    QTest::newRow("header only") << bytes(headerLines(QStringLiteral("2"))) << QStringList() << empty << empty
                                 << qint64(2);
    // An empty file gives index 0 and no user rows.
    QTest::newRow("empty file") << QByteArray() << QStringList() << empty << empty << qint64(0);
    QTest::newRow("header cut short") << bytes({kHeader, QStringLiteral("1")}) << QStringList() << empty << empty
                                      << qint64(1);
    // The five lines read are expected in slot 3 with the remaining five fields empty, rather than
    // the block being dropped.
    QTest::newRow("block cut after five lines")
        << bytes(headerLines(QStringLiteral("0")) + a.mid(0, 5)) << QStringList{QStringLiteral("A")}
        << (a.mid(0, 5) + QStringList(5, QString())) << empty << qint64(0);
    QTest::newRow("last line without ending")
        << bytes(headerLines(QStringLiteral("0")) + a).chopped(1) << QStringList{QStringLiteral("A")} << a << empty
        << qint64(0);
    // The nameless slot that a trailing empty line opens is expected to show no row and to stay
    // out of slot 4.
    QTest::newRow("extra empty line starts a nameless slot")
        << bytes(headerLines(QStringLiteral("0")) + a + QStringList{QString()}) << QStringList{QStringLiteral("A")}
        << a << empty << qint64(0);
    // The expected fields carry no trailing CR, although each line on disk ends in CR-LF.
    QTest::newRow("CR-LF line endings") << bytes(headerLines(QStringLiteral("3")) + a, "\r\n")
                                        << QStringList{QStringLiteral("A")} << a << empty << qint64(3);
    // With the byte-order mark in front, the header and index are expected to read as if it were
    // absent.
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF") + bytes(headerLines(QStringLiteral("0")) + a)
                                     << QStringList{QStringLiteral("A")} << a << empty << qint64(0);
}

void CardDefTest::oddFiles()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, names);
    QFETCH(QStringList, slot3);
    QFETCH(QStringList, slot4);
    QFETCH(qint64, index);

    Fixture f;
    writeFileBytes(f.file(), content);
    CardProcClass proc(f.host);
    proc.initCardDefinition();
    QCOMPARE(f.host.popupRows, kBuiltInNames + names);
    QCOMPARE(fieldsOf(proc.cda(3)), slot3);
    QCOMPARE(fieldsOf(proc.cda(4)), slot4);
    QCOMPARE(proc.cdaCardTypeNumb, index);

    // A file that exists is never replaced by the start-up itself.
    QCOMPARE(readFileBytes(f.file()), content);

    // The next save stores exactly the definitions in use.
    proc.saveCardDefinitions();
    QStringList stored = headerLines(QString::number(index));
    for (int i = 0; i < names.size(); ++i)
        stored += fieldsOf(proc.cda(3 + i));
    QCOMPARE(readFileLines(f.file()), stored);
}

void CardDefTest::readerStopsAtSlot39()
{
    Fixture f;
    QStringList lines = headerLines(QStringLiteral("0"));
    // 45 definitions are written, more than the user slots can hold.
    for (int n = 0; n < 45; ++n)
        lines += userDefinition(QStringLiteral("user %1").arg(n));
    writeFileLines(f.file(), lines);

    CardProcClass proc(f.host);
    proc.initCardDefinition();
    // Slots 3 to 39 take user 0 to user 36, so 37 definitions are read and the rest of the file is
    // ignored.
    QCOMPARE(proc.cda(39).str(0), QStringLiteral("user 36"));
    QCOMPARE(fieldsOf(proc.cda(40)), QStringList(10, QString()));
    // 3 built-in rows plus 37 user rows.
    QCOMPARE(f.host.popupRows.size(), 40);

    proc.saveCardDefinitions();
    const QStringList stored = readFileLines(f.file());
    // 10 header lines plus 37 blocks; the last line is the empty field 9 of user 36.
    QCOMPARE(stored.size(), 10 + 37 * 10);
    QCOMPARE(stored.last(), QString());
    // Position 10 + 36 * 10 = 370 is the name line of the 37th block.
    QCOMPARE(stored.at(10 + 36 * 10), QStringLiteral("user 36"));

    // Even if slot 40 is given a name, the writer stops at slot 39.
    proc.cda(40).str(0) = QStringLiteral("never stored");
    proc.saveCardDefinitions();
    QVERIFY(!QString::fromUtf8(readFileBytes(f.file())).contains(QStringLiteral("never stored")));
    // The pop-up, unlike the writer, is expected to list slot 40 as a 41st row.
    proc.setupCardListPopup();
    QCOMPARE(f.host.popupRows.size(), 41);
}

void CardDefTest::writerStoresFlaggedUserDefinitions()
{
    Fixture f;
    {
        CardProcClass proc(f.host);
        proc.initCardDefinition();
        // Field 5 set to "prepared" flags a definition; flagged and unflagged ones are expected to
        // be saved and reread alike.
        QStringList imported = userDefinition(QStringLiteral("imported, flagged"));
        imported[5] = QStringLiteral("prepared");
        setFields(proc.cda(3), imported);
        setFields(proc.cda(4), userDefinition(QStringLiteral("plain")));
        QStringList later = userDefinition(QStringLiteral("flagged later"));
        later[5] = QStringLiteral("prepared");
        setFields(proc.cda(5), later);
        proc.saveCardDefinitions();
    }
    FakeCardProcHost secondRun;
    secondRun.sharedDocuments = f.host.sharedDocuments;
    CardProcClass proc(secondRun);
    proc.initCardDefinition();
    const QStringList names{"imported, flagged", "plain", "flagged later"};
    QCOMPARE(secondRun.popupRows, kBuiltInNames + names);
    QCOMPARE(proc.cda(3).str(5), QStringLiteral("prepared"));
    QCOMPARE(proc.cda(5).str(5), QStringLiteral("prepared"));
}

void CardDefTest::emptyNameEndsTheList()
{
    Fixture f;
    CardProcClass proc(f.host);
    proc.initCardDefinition();
    setFields(proc.cda(3), userDefinition(QStringLiteral("three")));
    // An empty name in slot 4 is expected to end both the pop-up list and the saved file, so slot
    // 5 is neither shown nor stored.
    setFields(proc.cda(4), userDefinition(QString()));
    setFields(proc.cda(5), userDefinition(QStringLiteral("five, outside")));
    proc.saveCardDefinitions();
    proc.setupCardListPopup();

    QCOMPARE(f.host.popupRows, kBuiltInNames + QStringList{QStringLiteral("three")});
    QCOMPARE(readFileLines(f.file()), headerLines(QStringLiteral("0")) + userDefinition(QStringLiteral("three")));
}

void CardDefTest::getOneCardDefCopiesEightFields()
{
    Fixture f;
    CardProcClass proc(f.host);
    proc.initCardDefinition();
    QStringList fourth = userDefinition(QStringLiteral("four"));
    fourth[8] = QStringLiteral("r8");
    fourth[9] = QStringLiteral("r9");
    setFields(proc.cda(3), userDefinition(QStringLiteral("three")));
    setFields(proc.cda(4), fourth);

    // Row 4 is copied as fields 0 to 7 only; fields 8 and 9 of oneCardDef are expected empty even
    // though r8 and r9 were set.
    f.host.popupSelected = 4;
    proc.getOneCardDef();
    QCOMPARE(proc.cdaCardTypeNumb, qint64(4));
    QCOMPARE(fieldsOf(proc.oneCardDef), fourth.mid(0, 8) + QStringList(2, QString()));

    // With no selection the index becomes -1, but oneCardDef keeps the earlier copy.
    f.host.popupSelected = -1;
    proc.getOneCardDef();
    QCOMPARE(proc.cdaCardTypeNumb, qint64(-1));
    QCOMPARE(proc.oneCardDef.str(0), QStringLiteral("four"));
}

void CardDefTest::popupRefillKeepsStoredIndex()
{
    Fixture f;
    CardProcClass proc(f.host);
    proc.initCardDefinition();
    f.host.popupSelected = 2;
    proc.resetCardDefinition();

    setFields(proc.cda(3), userDefinition(QStringLiteral("added")));
    // The count lets the test show a refill happened even though the selection stays 2.
    const int refills = f.host.popupRefills;
    proc.setupCardListPopup();
    QCOMPARE(f.host.popupRefills, refills + 1);
    QCOMPARE(f.host.popupRows, kBuiltInNames + QStringList{QStringLiteral("added")});
    QCOMPARE(f.host.popupSelected, 2);

    // After deleting in the editor the stored index may be no row any more.
    proc.cdaCardTypeNumb = 3;
    // After this erase slot 3 no longer gives a row, so index 3 is past the rows. The pop-up falls
    // back to row 0 while the stored index stays 3.
    proc.cda(3).eraseValues(QStringLiteral("1111111111"));
    proc.setupCardListPopup();
    QCOMPARE(f.host.popupRows, kBuiltInNames);
    QCOMPARE(f.host.popupSelected, 0);
    QCOMPARE(proc.cdaCardTypeNumb, qint64(3));

    // No definition at all: nothing selected (and the pop-up disabled).
    for (int i = 0; i < 3; ++i)
        proc.cda(i).eraseValues(QStringLiteral("1111111111"));
    proc.setupCardListPopup();
    QCOMPARE(f.host.popupRows, QStringList());
    QCOMPARE(f.host.popupSelected, -1);
}

void CardDefTest::unreadableFileIsNeverOverwritten()
{
    // A folder in the file's place exists but cannot be read as a file, even
    // with root rights.
    Fixture f;
    // mkpath on the file's own path puts a directory there; the keep file inside lets the test
    // show nothing was removed.
    QVERIFY(QDir().mkpath(f.file()));
    writeFileBytes(QDir(f.file()).filePath(QStringLiteral("keep")), "user data");

    CardProcClass proc(f.host);
    // The throw is expected only after the built-ins are in the pop-up with row 0 selected; from
    // then on saves are refused.
    QVERIFY_THROWS_EXCEPTION(platform::IoError, proc.initCardDefinition());
    QCOMPARE(f.host.popupRows, kBuiltInNames);
    QCOMPARE(f.host.popupSelected, 0);
    QCOMPARE(proc.cda(3).str(0), QString());
    QVERIFY(proc.saveRefused());

    f.host.popupSelected = 1;
    proc.resetCardDefinition();
    // A refused save must throw with the file path as subject and a reason containing "not saved".
    try {
        proc.saveCardDefinitions();
        QFAIL("a save over an unread file must be refused");
    } catch (const platform::IoError &error) {
        QCOMPARE(error.subject(), f.file());
        QVERIFY(error.reason().contains(QStringLiteral("not saved")));
    }
    QVERIFY(QFileInfo(f.file()).isDir());
    QCOMPARE(readFileBytes(QDir(f.file()).filePath(QStringLiteral("keep"))), QByteArray("user data"));
}

void CardDefTest::unreadableFile_data()
{
    // Each unreadable for root too, the way CI runs.
    QTest::addColumn<bool>("pipe");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("reason");
    auto fileOf = [](const QStringList &lines) {
        QByteArray bytes;
        for (const QString &line : lines)
            bytes += line.toUtf8() + '\n';
        return bytes;
    };
    QTest::newRow("a pipe in its place") << true << QByteArray() << QStringLiteral("Not a regular file");
    QByteArray latin1 = fileOf(headerLines(QStringLiteral("3")) + userDefinition(QStringLiteral("mine")));
    // The replaced bytes leave the file invalid as UTF-8, which the row expects to be reported.
    latin1.replace("メモ", "M\xE9mo");
    QTest::newRow("not UTF-8") << false << latin1 << QStringLiteral("not valid UTF-8");
    // Its last line unended and cut inside a character, as a copy that
    // stopped short leaves it.
    QByteArray unended = fileOf(headerLines(QStringLiteral("3")) + userDefinition(QStringLiteral("mine")));
    unended.chop(1);
    unended += "\xE3\x83";
    QTest::newRow("unended last line stops inside a character") << false << unended
                                                                 << QStringLiteral("not valid UTF-8");
    QStringList long37 = headerLines(QStringLiteral("0"));
    for (int i = 0; i < 37; ++i) {
        QStringList definition = userDefinition(QStringLiteral("def%1").arg(i));
        // 37 memos of 30000 characters already give 1110000 bytes, over the 1048576 of 1 MiB.
        // Since 37 definitions still fit the slots, size alone is what is reported.
        definition[2] = QString(30000, u'm');
        long37 += definition;
    }
    QTest::newRow("definitions beyond 1 MiB") << false << fileOf(long37) << QStringLiteral("File too large");
}

void CardDefTest::unreadableFile()
{
    QFETCH(bool, pipe);
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    Fixture f;
    if (pipe)
        QCOMPARE(::mkfifo(QFile::encodeName(f.file()).constData(), 0600), 0);
    else
        writeFileBytes(f.file(), content);

    CardProcClass proc(f.host);
    try {
        proc.initCardDefinition();
        QFAIL("an unreadable file must be reported");
    } catch (const platform::IoError &error) {
        QCOMPARE(error.subject(), f.file());
        QVERIFY2(error.reason().contains(reason), qPrintable(error.reason()));
    }
    // After any read failure the built-ins stay in the pop-up and no user slot is filled. Saves
    // throw, and the original bytes or pipe are left in place.
    QCOMPARE(f.host.popupRows, kBuiltInNames);
    QCOMPARE(proc.cda(3).str(0), QString());
    QVERIFY(proc.saveRefused());
    QVERIFY_THROWS_EXCEPTION(platform::IoError, proc.saveCardDefinitions());

    if (pipe)
        QVERIFY(QFileInfo(f.file()).exists() && !QFileInfo(f.file()).isFile() && !QFileInfo(f.file()).isDir());
    else
        QCOMPARE(readFileBytes(f.file()), content);
}

void CardDefTest::missingFolderRefusesSaves()
{
    Fixture f;
    // The host throws before any path is known, so cardDefFile is expected to stay empty.
    f.host.folderFails = true;
    CardProcClass proc(f.host);
    QVERIFY_THROWS_EXCEPTION(platform::IoError, proc.initCardDefinition());
    QCOMPARE(f.host.popupRows, kBuiltInNames);
    QCOMPARE(f.host.popupSelected, 0);
    QCOMPARE(proc.cardDefFile, QString());
    QVERIFY(proc.saveRefused());
    QVERIFY_THROWS_EXCEPTION(platform::IoError, proc.saveCardDefinitions());
}

void CardDefTest::failedFirstWriteIsReportedButNotBlocking()
{
    // A file where the data folder should be: the new file cannot be written.
    Fixture f;
    QDir(f.host.dataFolder()).removeRecursively();
    writeFileBytes(f.host.dataFolder(), "not a folder");
    FakeCardProcHost &host = f.host;

    // Returns the path unchanged without mkpath, so the plain file standing there stays in the
    // way.
    struct NoMkpathHost : FakeCardProcHost
    {
        QString folder;
        QString sharedDataFolder() override { return folder; }
    } blocked;
    blocked.folder = host.dataFolder();

    CardProcClass proc(blocked);
    // The first write fails and throws, yet unlike a read failure it leaves saves allowed.
    QVERIFY_THROWS_EXCEPTION(platform::IoError, proc.initCardDefinition());
    QCOMPARE(blocked.popupRows, kBuiltInNames);
    QVERIFY(!proc.saveRefused());

    // Once the folder is there, the next save succeeds.
    QFile::remove(host.dataFolder());
    QDir().mkpath(host.dataFolder());
    proc.saveCardDefinitions();
    QCOMPARE(readFileLines(f.file()), headerLines(QStringLiteral("0")));
}

void CardDefTest::failedSaveIsReported()
{
    Fixture f;
    CardProcClass proc(f.host);
    proc.initCardDefinition();
    setFields(proc.cda(3), userDefinition(QStringLiteral("kept")));
    proc.saveCardDefinitions();
    const QByteArray before = readFileBytes(f.file());

    // Replace the data folder by a file: the write cannot even start.
    const QString saved = f.host.dataFolder() + QStringLiteral(".saved");
    // Moving the folder aside keeps the earlier file whole, so its bytes can be compared after the
    // failed save.
    QVERIFY(QDir().rename(f.host.dataFolder(), saved));
    writeFileBytes(f.host.dataFolder(), "in the way");
    proc.cda(3).str(0) = QStringLiteral("changed");
    QVERIFY_THROWS_EXCEPTION(platform::IoError, proc.saveCardDefinitions());

    QFile::remove(f.host.dataFolder());
    QVERIFY(QDir().rename(saved, f.host.dataFolder()));
    QCOMPARE(readFileBytes(f.file()), before);
}

void CardDefTest::resetCardDefinitionCompilesSelectedRow()
{
    Fixture f;
    CardProcClass proc(f.host);
    proc.initCardDefinition();
    setFields(proc.cda(3), userDefinition(QStringLiteral("long"), QStringLiteral("X199")));
    setFields(proc.cda(4), userDefinition(QStringLiteral("multi"), QStringLiteral("1 XM03 2- + Z")));

    f.host.popupSelected = 3;
    // oneMark is read from the host at reset and is expected in proc.onlyOneMark.
    f.host.oneMark = true;
    proc.resetCardDefinition();
    QCOMPARE(proc.cardType, QStringLiteral("long"));
    QVERIFY(proc.onlyOneMark);
    QVERIFY(!proc.cardMultiMark);
    QCOMPARE(proc.clmType(98), QStringLiteral("S"));

    f.host.popupSelected = 4;
    f.host.oneMark = false;
    proc.resetCardDefinition();
    QCOMPARE(proc.cardType, QStringLiteral("multi"));
    QVERIFY(!proc.onlyOneMark);
    QVERIFY(proc.cardMultiMark);
    QCOMPARE(proc.clmPostChar(6), QStringLiteral("._."));
    QCOMPARE(proc.clmType(7), QString());
    QCOMPARE(proc.clmType(98), QString());
    // oneCardDef is refreshed from the selected slot at reset, so field 4 shows the value set in
    // userDefinition.
    QCOMPARE(proc.oneCardDef.str(4), QStringLiteral("1234567890"));
}

void CardDefTest::resetCardDefinitionWithoutSelection()
{
    Fixture f;
    CardProcClass proc(f.host);
    proc.initCardDefinition();
    f.host.popupSelected = 0;
    proc.resetCardDefinition();
    QCOMPARE(proc.clmType(1), QStringLiteral("S"));

    f.host.popupSelected = -1;
    proc.resetCardDefinition();
    // With no selection the plan is cleared: no card type, and an empty type and separator for
    // each of the kPlanSize columns.
    QCOMPARE(proc.cdaCardTypeNumb, qint64(-1));
    QCOMPARE(proc.cardType, QString());
    for (int i = 0; i < carddef::kPlanSize; ++i)
        QVERIFY(proc.clmType(i).isEmpty() && proc.clmPostChar(i).isEmpty());
    proc.buffStr.setText(QStringLiteral("39\r29\r"));
    // With an empty plan the buffered data decodes to an empty string.
    QCOMPARE(proc.getCertainString(), QString());

    // The saved index is the -1 the pop-up gave, and the next start shows row 0.
    proc.saveCardDefinitions();
    QCOMPARE(readFileLines(f.file()).at(1), QStringLiteral("-1"));
    FakeCardProcHost secondRun;
    secondRun.sharedDocuments = f.host.sharedDocuments;
    CardProcClass next(secondRun);
    next.initCardDefinition();
    QCOMPARE(secondRun.popupSelected, 0);
}

void CardDefTest::separatorFixedAtCompileTime()
{
    Fixture f;
    CardProcClass proc(f.host);
    proc.initCardDefinition();
    f.host.popupSelected = 0;
    f.host.verticalBar = true;
    // Column 1 gets "|" while the option is on. Turning it off changes nothing until the next
    // reset compiles "." instead.
    proc.resetCardDefinition();
    QCOMPARE(proc.clmPostChar(1), QStringLiteral("|"));
    f.host.verticalBar = false;
    QCOMPARE(proc.clmPostChar(1), QStringLiteral("|"));
    proc.resetCardDefinition();
    QCOMPARE(proc.clmPostChar(1), QStringLiteral("."));
}

void CardDefTest::getCertainStringCountsAndLogs()
{
    Fixture f;
    CardProcClass proc(f.host);
    proc.initCardDefinition();
    setFields(proc.cda(3), userDefinition(QStringLiteral("worked"), QStringLiteral("1 XM03 2- + Z")));
    proc.cda(3).str(4) = QStringLiteral("0123456789");
    f.host.popupSelected = 3;
    proc.resetCardDefinition();

    f.host.oneMark = true;
    f.host.underbar = true;
    f.host.threshold = QStringLiteral("3");
    proc.buffStr.setText(QStringLiteral("3852\r1927\r \r41\r0:6;\r9@\rX9\r"));
    QCOMPARE(proc.getCertainString(), QStringLiteral("3.12._._.#069-_._"));
    // One multiple mark on one card adds 1 mark and 1 card through a single addMultiMarks call.
    QCOMPARE(f.host.multiMarkCount, qint64(1));
    QCOMPARE(f.host.multiMarkCards, qint64(1));
    QCOMPARE(f.host.log.first(), QStringLiteral("getCertainString"));
    QCOMPARE(f.host.log.at(1), QStringLiteral("column numb is 0"));
    QCOMPARE(f.host.log.last(), QStringLiteral(" getCertainString got 3.12._._.#069-_._"));

    // The data is consumed: a second call gives nothing and counts nothing.
    f.host.log.clear();
    QCOMPARE(proc.getCertainString(), QString());
    QCOMPARE(f.host.multiMarkCount, qint64(1));
    QCOMPARE(f.host.addMultiMarksCalls, 1);

    // Two multiple marks on one card: two marks, but one card.
    proc.buffStr.setText(QStringLiteral("3948\r1927\r \r41\r0:6;\r9@\rX9\r"));
    QCOMPARE(proc.getCertainString(), QStringLiteral("#34.12._._.#069-_._"));
    // Totals add up across calls: 1 earlier plus 2 now gives 3 marks, and cards go from 1 to 2.
    QCOMPARE(f.host.multiMarkCount, qint64(3));
    QCOMPARE(f.host.multiMarkCards, qint64(2));
    QCOMPARE(f.host.addMultiMarksCalls, 2);

    // The options are read at every card: a changed threshold applies at once.
    f.host.threshold = QStringLiteral("9");
    proc.buffStr.setText(QStringLiteral("3852\r"));
    // The threshold is read again for this card, so the same data now gives a different result
    // than under threshold 3.
    QCOMPARE(proc.getCertainString(), QStringLiteral("_"));
    QCOMPARE(proc.detectOneClm(QStringLiteral("3@"), QStringLiteral("S")), QStringLiteral("3"));

    // An empty threshold line in the settings file reads as 0; the decoding
    // takes it as 1, so an empty column is no mark in any row.
    f.host.threshold = QString();
    proc.buffStr.setText(QStringLiteral("3852\r\r1021\r"));
    QCOMPARE(proc.getCertainString(), QStringLiteral("3._.2"));
    QCOMPARE(proc.detectOneClm(QString(), QStringLiteral("M")), QStringLiteral("_"));
    f.host.threshold = QStringLiteral("9");
    // These calls check that the helpers are reachable on proc and give the values pinned here.
    QCOMPARE(proc.posiChar(0), QStringLiteral("0"));
    QCOMPARE(proc.charToIndensity(QStringLiteral("@")), 16);
    QCOMPARE(proc.charToRowPositionNum(QStringLiteral(";")), 11);
    QCOMPARE(proc.onlyValidCharactors(QStringLiteral("1a2"), QStringLiteral("12")), QStringLiteral("12"));
}
