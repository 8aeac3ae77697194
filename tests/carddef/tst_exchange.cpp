#include "tst_carddef.h"

#include "carddef/cardexchange.h"
#include "carddef/cardproc.h"
#include "fakecardprochost.h"
#include "platform/ioerror.h"
#include "support/exportlines.h"
#include "support/recordfields.h"
#include "support/filebytes.h"
#include "support/filesizelimit.h"
#include "support/scripteddialogs.h"
#include "support/tempfolders.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTest>

#include <sys/stat.h>

namespace {

// Japanese text, blanks at the edges, a "/" in the name and both reserved
// fields in use, so that any field lost, trimmed or moved shows.
const QStringList kFields{QStringLiteral("テスト/カード"), QStringLiteral("0 X150 M Z"),
                          QStringLiteral("メモ<LF>二行目 "), QStringLiteral("15"),
                          QStringLiteral("1234567890"), QStringLiteral("nonPrepared"),
                          QStringLiteral("山田\u3000太郎"), QStringLiteral(" ペルコラ学園"), QString(),
                          QStringLiteral("予備9")};

// The one message every refused import shows, whatever the cause.
const QString kFailureMessage = QStringLiteral("ファイル操作でエラー\n\n指定されたファイルからカード設計を読み取ることはできません。");

// The export of kFields as bytes, with the lines at these indexes (0-based)
// replaced by bytes as they stand.
QByteArray exportBytes(const QMap<int, QByteArray> &replaced)
{
    QByteArray bytes;
    const QStringList lines = exportLines(kFields);
    // A line with no replacement is written as UTF-8. Every line, replaced or not, ends in one
    // "\n", so replaced bytes that are no UTF-8 never shift the line numbers.
    for (int i = 0; i < lines.size(); ++i)
        bytes += replaced.value(i, lines.at(i).toUtf8()) + '\n';
    return bytes;
}

// The export of kFields with line 7 (ignored) padded so that lines 1 to 20,
// their endings included, take exactly `bytes` bytes.
QByteArray exportWithTwentyLinesOf(qint64 bytes)
{
    const qint64 unpadded = utf8Lines(exportLines(kFields).mid(0, 20)).size();
    return exportBytes({{6, QByteArray(bytes - unpadded, 'x')}});
}

// Where line 20 ends in `content`: after its line ending, or at the end.
qint64 endOfLine20(const QByteArray &content)
{
    // Starting at -1 makes the first search begin at byte 0. After 20 finds, the position just
    // past the twentieth "\n" is returned, and a file with fewer line endings counts to its end.
    qsizetype at = -1;
    for (int line = 0; line < 20; ++line) {
        at = content.indexOf('\n', at + 1);
        if (at < 0)
            return content.size();
    }
    return at + 1;
}

// The bytes this process has read from files so far (Linux), -1 if unknown.
qint64 bytesReadSoFar()
{
    // Linux's rchar counter covers bytes passed through every read call of the process, so callers
    // compare readings taken just before and after one import.
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : io.readAll().split('\n')) {
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    }
    return -1;
}

// Temporary folders, a processor set up over them with two user definitions
// stored, and scripted dialogs.
struct ExchangeFixture
{
    TempFolders folders;
    FakeCardProcHost host;
    // Declared after host, so host already exists when proc is built around it.
    CardProcClass proc{host};
    ScriptedDialogs dialogs;

    ExchangeFixture()
    {
        // The shared documents folder is pointed at the temporary folders before
        // initCardDefinition, so loading and saving happen there. The save gives each test a
        // definitions file to compare against.
        host.sharedDocuments = folders.sharedDocuments();
        proc.initCardDefinition();
        setFields(proc.cda(3), kFields);
        setFields(proc.cda(4), QStringList{QStringLiteral("二番目"), QStringLiteral("1 Z")});
        proc.saveCardDefinitions();
    }

    QString document(const QString &name) const { return QDir(folders.documents()).filePath(name); }
    QStringList documentNames() const
    {
        // Hidden entries are listed too, so a leftover file whose name starts with a dot would
        // show.
        return QDir(folders.documents()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    // A snapshot of every slot's fields, compared before and after a refused or cancelled import.
    QList<QStringList> allSlots() const
    {
        QList<QStringList> fields;
        for (int i = 0; i < CardProcClass::kSlotCount; ++i)
            fields << fieldsOf(proc.cda(i));
        return fields;
    }
};

} // namespace

// The two user lines come from the host's name and organisation. A set name follows its label and
// a full-width colon, a set organisation follows its label directly with its blanks kept, and each
// one left unset gives a fixed line of its own.
void CardDefTest::exportFileBytes_data()
{
    QTest::addColumn<QString>("userName");
    QTest::addColumn<QString>("organization");
    QTest::addColumn<QByteArray>("userLines");

    QTest::newRow("name and organisation") << QStringLiteral("佐藤 花子") << QStringLiteral("北高校")
                                           << QByteArray("利用者名：佐藤 花子\n利用組織名北高校\n");
    QTest::newRow("neither") << QString() << QString() << QByteArray("利用者名未設定\n利用組織名未設定\n");
    QTest::newRow("name only") << QStringLiteral("佐藤") << QString()
                               << QByteArray("利用者名：佐藤\n利用組織名未設定\n");
    QTest::newRow("organisation only") << QString() << QStringLiteral(" 北高校 ")
                                       << QByteArray("利用者名未設定\n利用組織名 北高校 \n");
}

void CardDefTest::exportFileBytes()
{
    QFETCH(QString, userName);
    QFETCH(QString, organization);
    QFETCH(QByteArray, userLines);

    ExchangeFixture f;
    f.host.name = userName;
    f.host.organisation = organization;
    const QByteArray definitionsBefore = readFileBytes(f.host.definitionsFile());
    // The scripted save dialog answers with this path, which has no ending, so ".cdef" is added.
    f.dialogs.queuePath(f.document(QStringLiteral("テスト_カード")));
    f.proc.exportCardDefinition(3);

    // The "/" stays in the card name inside the file, and only the suggested file name turns it
    // into "_". Field 8 is empty and still has its own line.
    const QByteArray expected = QByteArray("Card Definition Export File Format for Pelkora \nversion 1.14 \n") + userLines
            + "\n\n\n\n\n\n"
              "テスト/カード\n0 X150 M Z\nメモ<LF>二行目 \n15\n1234567890\nnonPrepared\n山田\u3000太郎\n ペルコラ学園\n\n予備9\n"
              "\n\n\n";
    QCOMPARE(readFileBytes(f.document(QStringLiteral("テスト_カード.cdef"))), expected);
    QCOMPARE(f.documentNames(), QStringList{QStringLiteral("テスト_カード.cdef")});

    // Exactly one dialog is offered, a save dialog starting in the documents folder with the name
    // derived from the card.
    QCOMPARE(f.dialogs.requests().size(), 1);
    const ScriptedDialogs::Request request = f.dialogs.requests().at(0);
    QCOMPARE(request.kind, QStringLiteral("save"));
    QCOMPARE(request.file.title, QStringLiteral("カード設計のエクスポート"));
    QCOMPARE(request.file.prompt, QStringLiteral("カード設計に名前をつけてエクスポートします。"));
    QCOMPARE(request.file.startFolder, f.folders.documents());
    QCOMPARE(request.file.suggestedName, QStringLiteral("テスト_カード"));
    QCOMPARE(request.file.filter, QStringLiteral("Text File (*.txt) (*.cdef)"));
    QCOMPARE(request.file.defaultSuffix, QStringLiteral("cdef"));

    // The export changes nothing of the program's own.
    QCOMPARE(fieldsOf(f.proc.cda(3)), kFields);
    QCOMPARE(readFileBytes(f.host.definitionsFile()), definitionsBefore);
}

// ".cdef" is added unless the typed name already ends with it, capitals included; a dot elsewhere
// in the name does not count as an ending.
void CardDefTest::exportFileName_data()
{
    QTest::addColumn<QString>("cardName");
    QTest::addColumn<QString>("suggested");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("written");

    QTest::newRow("name as suggested") << QStringLiteral("学校用") << QStringLiteral("学校用")
                                       << QStringLiteral("学校用") << QStringLiteral("学校用.cdef");
    QTest::newRow("slashes") << QStringLiteral("A/B/C") << QStringLiteral("A_B_C") << QStringLiteral("A_B_C")
                             << QStringLiteral("A_B_C.cdef");
    QTest::newRow("typed with the ending") << QStringLiteral("x") << QStringLiteral("x") << QStringLiteral("y.cdef")
                                           << QStringLiteral("y.cdef");
    QTest::newRow("ending in capitals") << QStringLiteral("x") << QStringLiteral("x") << QStringLiteral("y.CDEF")
                                        << QStringLiteral("y.CDEF");
    QTest::newRow("dot inside the name") << QStringLiteral("v1.2") << QStringLiteral("v1.2")
                                         << QStringLiteral("v1.2") << QStringLiteral("v1.2.cdef");
}

void CardDefTest::exportFileName()
{
    QFETCH(QString, cardName);
    QFETCH(QString, suggested);
    QFETCH(QString, typed);
    QFETCH(QString, written);

    ExchangeFixture f;
    f.proc.cda(4).str(0) = cardName;
    f.dialogs.queuePath(f.document(typed));
    f.proc.exportCardDefinition(4);

    QCOMPARE(f.dialogs.requests("save").at(0).file.suggestedName, suggested);
    QCOMPARE(f.documentNames(), QStringList{written});
    QCOMPARE(QString::fromUtf8(readFileBytes(f.document(written))).split(u'\n').at(10), cardName);
}

// A question is asked only when the .cdef file about to be written exists. A file of the same name
// without the ending is left alone, and the export is written beside it.
void CardDefTest::exportAsksBeforeReplacing_data()
{
    QTest::addColumn<QString>("present");     // the file that is there before
    QTest::addColumn<bool>("replace");        // the answer, if asked
    QTest::addColumn<bool>("asked");
    QTest::addColumn<QStringList>("names");   // the documents folder afterwards

    const QStringList both{QStringLiteral("U1"), QStringLiteral("U1.cdef")};
    QTest::newRow("earlier export, declined") << "U1.cdef" << false << true << QStringList{"U1.cdef"};
    QTest::newRow("earlier export, replaced") << "U1.cdef" << true << true << QStringList{"U1.cdef"};
    QTest::newRow("a file without the ending") << "U1" << false << false << both;
}

void CardDefTest::exportAsksBeforeReplacing()
{
    QFETCH(QString, present);
    QFETCH(bool, replace);
    QFETCH(bool, asked);
    QFETCH(QStringList, names);

    ExchangeFixture f;
    f.proc.cda(4).str(0) = QStringLiteral("U1");
    const QByteArray earlier = utf8Lines(exportLines({QStringLiteral("前のカード")}));
    writeFileBytes(f.document(present), earlier);
    // The save dialog accepts its own suggestion, and the replace question, if it comes, gets the
    // row's answer.
    f.dialogs.queueSuggestedPath();
    f.dialogs.queueReplace(replace);
    f.proc.exportCardDefinition(4);

    // The question, when there is one, names the file that would be written.
    const QList<ScriptedDialogs::Request> questions = f.dialogs.requests("replace");
    QCOMPARE(questions.size(), asked ? 1 : 0);
    if (asked)
        QCOMPARE(questions.at(0).text, f.document(QStringLiteral("U1.cdef")));
    QCOMPARE(f.documentNames(), names);
    const bool declined = asked && !replace;
    // Unless it was replaced, the file that was there before keeps its bytes.
    if (!(asked && replace))
        QCOMPARE(readFileBytes(f.document(present)), earlier);
    QCOMPARE(QString::fromUtf8(readFileBytes(f.document(QStringLiteral("U1.cdef")))).section(u'\n', 10, 10),
             declined ? QStringLiteral("前のカード") : QStringLiteral("U1"));
    // Neither answer brings a message.
    QCOMPARE(f.dialogs.messages(), QStringList());
}

// Nothing is queued, so the save dialog is cancelled, and no file or message follows.
void CardDefTest::exportCancelledWritesNothing()
{
    ExchangeFixture f;
    f.proc.exportCardDefinition(3);
    QCOMPARE(f.dialogs.requests("save").size(), 1);
    QCOMPARE(f.dialogs.messages(), QStringList());
    QCOMPARE(f.documentNames(), QStringList());
}

// The size limit lasts until the end of the try block. The IoError therefore comes out of
// exportCardDefinition itself, and it names the file being replaced.
void CardDefTest::failedExportKeepsEarlierFile()
{
    ExchangeFixture f;
    const QByteArray earlier = utf8Lines(exportLines({QStringLiteral("前のカード")}));
    writeFileBytes(f.document(QStringLiteral("old.cdef")), earlier);
    f.dialogs.queuePath(f.document(QStringLiteral("old.cdef")));

    bool thrown = false;
    try {
        // The new file outgrows this limit part way through its lines.
        FileSizeLimit limit(100);
        f.proc.exportCardDefinition(3);
    } catch (const platform::IoError &error) {
        thrown = true;
        QCOMPARE(error.subject(), f.document(QStringLiteral("old.cdef")));
    }
    QVERIFY(thrown);
    // The earlier file keeps its bytes, and no other entry, hidden ones included, is left in the
    // folder. The error is thrown rather than shown as a message.
    QCOMPARE(readFileBytes(f.document(QStringLiteral("old.cdef"))), earlier);
    QCOMPARE(f.documentNames(), QStringList{QStringLiteral("old.cdef")});
    QCOMPARE(f.dialogs.messages(), QStringList());
}

// The confirmation shows the export's user line, its organisation line in parentheses and the card
// name.
void CardDefTest::exportThenImport_data()
{
    QTest::addColumn<QString>("userName");
    QTest::addColumn<QString>("organization");
    QTest::addColumn<QString>("message");

    QTest::newRow("name and organisation")
        << QStringLiteral("佐藤 花子") << QStringLiteral("北高校")
        << QStringLiteral("以下のカードをインポートします。\n\n利用者名：佐藤 花子(利用組織名北高校)\nカードID:テスト/カード");
    QTest::newRow("neither") << QString() << QString()
                             << QStringLiteral("以下のカードをインポートします。\n\n利用者名未設定(利用組織名未設定)\nカードID:テスト/カード");
}

void CardDefTest::exportThenImport()
{
    QFETCH(QString, userName);
    QFETCH(QString, organization);
    QFETCH(QString, message);

    ExchangeFixture f;
    f.host.name = userName;
    f.host.organisation = organization;
    f.dialogs.queuePath(f.document(QStringLiteral("交換")));
    f.proc.exportCardDefinition(3);

    // The dialog script and its record are cleared between export and import, so the checks below
    // see the import alone.
    f.dialogs.clear();
    f.dialogs.queuePath(f.document(QStringLiteral("交換.cdef")));
    // Importing into slot 5 returns true and stores the ten exported fields unchanged.
    QVERIFY(f.proc.inportCardDefinition(5));
    QCOMPARE(fieldsOf(f.proc.cda(5)), kFields);
    QCOMPARE(f.dialogs.messages(), QStringList{message});
    // The confirmation opens with no parent window.
    QVERIFY(!f.dialogs.requests("message").at(0).hadParent);
}

// The user and organisation in the shown message are those of exportLines' default lines. A
// missing final line ending, CR-LF endings and lines past 20 make no difference.
void CardDefTest::importAccepts_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("message");

    const QString shown = QStringLiteral("以下のカードをインポートします。\n\n利用者名：佐藤(利用組織名北高校)\nカードID:");
    // The first 20 lines of an export already form a complete import file.
    const QStringList twenty = exportLines(kFields).mid(0, 20);

    QTest::newRow("exactly 20 lines") << utf8Lines(twenty) << kFields << shown + kFields.at(0);
    QTest::newRow("last field without line ending")
        << utf8Lines(twenty).chopped(1) << kFields << shown + kFields.at(0);
    QTest::newRow("lines after line 20 ignored")
        << utf8Lines(twenty + QStringList{QStringLiteral("more"), QString(), QStringLiteral("x")}) << kFields
        << shown + kFields.at(0);
    QTest::newRow("CR LF line endings") << utf8Lines(exportLines(kFields), "\r\n") << kFields << shown + kFields.at(0);

    // Lines 2 and 5 to 10 are not looked at; lines 3 and 4 are shown as they stand.
    QStringList odd = exportLines(kFields, QStringLiteral("誰か"), QStringLiteral("(組織)"), QStringLiteral("version 9"));
    odd[6] = QStringLiteral("anything");
    QTest::newRow("odd lines 2 to 10") << utf8Lines(odd) << kFields
                                       << QStringLiteral("以下のカードをインポートします。\n\n誰か((組織))\nカードID:")
                    + kFields.at(0);

    QStringList prepared = kFields;
    prepared[0] = QStringLiteral("  空白付き  ");
    prepared[5] = QStringLiteral("prepared");
    // Blanks round the name and the flag field's other value are stored as they are.
    QTest::newRow("blanks and the built-in flag kept") << utf8Lines(exportLines(prepared)) << prepared
                                                       << shown + prepared.at(0);

    // Only lines 11 to 20 are stored: bytes that are no UTF-8 elsewhere do
    // not matter, and in lines 3 and 4 they show as they decode.
    QTest::newRow("no UTF-8 in lines 2, 5, 10 and 21")
        << exportBytes({{1, "version \xFF\xFE"}, {4, "\x80"}, {9, "\xC3"}, {20, "\xFF"}}) << kFields
        << shown + kFields.at(0);
    QTest::newRow("stray bytes in lines 3 and 4")
        << exportBytes({{2, "利用者名：\xFF佐藤"}, {3, "利用組織名北\xFE高校"}}) << kFields
        << QStringLiteral("以下のカードをインポートします。\n\n利用者名：\uFFFD佐藤(利用組織名北\uFFFD高校)\nカードID:")
                    + kFields.at(0);

    // However large the file, only its first 20 lines count.
    QByteArray followed = utf8Lines(exportLines(kFields));
    while (followed.size() < 2'000'000)
        followed += QByteArray(999, 'y') + '\n';
    QTest::newRow("2 MB of other lines after line 20") << followed << kFields << shown + kFields.at(0);
    // The 1 MiB bound on the first 20 lines, endings included, is inclusive, and the refusals hold
    // the row one byte over.
    QTest::newRow("20 lines of exactly 1 MiB") << exportWithTwentyLinesOf(1 << 20) << kFields
                                               << shown + kFields.at(0);
}

void CardDefTest::importAccepts()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, fields);
    QFETCH(QString, message);

    ExchangeFixture f;
    writeFileBytes(f.document(QStringLiteral("in.cdef")), content);
    f.dialogs.queuePath(f.document(QStringLiteral("in.cdef")));
    // The reads are counted only around the import, so the writing of the file itself does not
    // count.
    const qint64 readBefore = bytesReadSoFar();
    QVERIFY(f.proc.inportCardDefinition(5));
    const qint64 read = bytesReadSoFar() - readBefore;
    QCOMPARE(fieldsOf(f.proc.cda(5)), fields);
    QCOMPARE(f.dialogs.messages(), QStringList{message});

    // Nothing after line 20 is read, but for what one piece of reading takes
    // past it.
    QVERIFY(readBefore >= 0);
    const qint64 bound = endOfLine20(content) + (qint64(64) << 10);
    QVERIFY2(read <= bound, qPrintable(QStringLiteral("read %1 bytes, at most %2 expected").arg(read).arg(bound)));
}

// Refused here are fewer than 20 lines, a header trimmed of its final blank or belonging to
// another file, a name that is empty or only blanks, tabs and ideographic spaces, stored fields
// that are no UTF-8, more than 1 MiB in the first 20 lines, and paths that are no readable file.
void CardDefTest::importRefusals_data()
{
    QTest::addColumn<QString>("kind");          // "bytes", "folder", "missing" or "pipe"
    QTest::addColumn<QByteArray>("content");

    const QStringList good = exportLines(kFields);
    QTest::newRow("19 lines") << "bytes" << utf8Lines(good.mid(0, 19));
    QTest::newRow("empty file") << "bytes" << QByteArray();
    QStringList header = good;
    header[0] = kExportFileHeader.trimmed();
    QTest::newRow("header without its last blank") << "bytes" << utf8Lines(header);
    header[0] = QStringLiteral("Pelkora Card type definitions ..");
    QTest::newRow("card definitions file") << "bytes" << utf8Lines(header);
    QStringList named = good;
    named[10] = QString();
    QTest::newRow("empty name") << "bytes" << utf8Lines(named);
    named[10] = QStringLiteral(" \t\u3000 ");
    QTest::newRow("name of blanks") << "bytes" << utf8Lines(named);

    // The fields are stored, so they must be text: lines 11, 13, 14 and 20.
    // A field that ends part-way through a character is no text either.
    QTest::newRow("name ends inside a character") << "bytes" << exportBytes({{10, "テスト\xE3\x83"}});
    QTest::newRow("memo ends inside a character") << "bytes" << exportBytes({{12, "メモ\xE3\x83"}});
    QTest::newRow("not UTF-8") << "bytes" << utf8Lines(good).replace("15\n", "1\xFF\n");
    QTest::newRow("line 20 not UTF-8") << "bytes" << exportBytes({{19, "予備\xFF"}});
    QTest::newRow("20 lines one byte over 1 MiB") << "bytes" << exportWithTwentyLinesOf((1 << 20) + 1);
    QTest::newRow("a folder") << "folder" << QByteArray();
    QTest::newRow("a pipe") << "pipe" << QByteArray();
    QTest::newRow("missing") << "missing" << QByteArray();
}

void CardDefTest::importRefusals()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, content);

    ExchangeFixture f;
    const QString path = f.document(QStringLiteral("in.cdef"));
    // For "missing" nothing is created, and the pipe is made with mkfifo, with read and write for
    // the owner only.
    if (kind == "bytes")
        writeFileBytes(path, content);
    else if (kind == "folder")
        QVERIFY(QDir().mkpath(path));
    else if (kind == "pipe")
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    // Taken after the path is set up and before the import, so any change the import made would
    // show.
    const QList<QStringList> slotsBefore = f.allSlots();
    const QByteArray definitionsBefore = readFileBytes(f.host.definitionsFile());

    f.dialogs.queuePath(path);
    // Each refusal returns false, shows the one failure message with no parent, and changes
    // nothing.
    QVERIFY(!f.proc.inportCardDefinition(5));
    QCOMPARE(f.dialogs.messages(), QStringList{kFailureMessage});
    QVERIFY(!f.dialogs.requests("message").at(0).hadParent);
    QCOMPARE(f.allSlots(), slotsBefore);
    QCOMPARE(readFileBytes(f.host.definitionsFile()), definitionsBefore);
}

// With no path queued the open dialog is cancelled. The only request is checked for its title,
// prompt, start folder and filter, and the slots stay as they were.
void CardDefTest::importCancelled()
{
    ExchangeFixture f;
    const QList<QStringList> slotsBefore = f.allSlots();
    QVERIFY(!f.proc.inportCardDefinition(5));

    QCOMPARE(f.dialogs.requests().size(), 1);
    const ScriptedDialogs::Request request = f.dialogs.requests().at(0);
    QCOMPARE(request.kind, QStringLiteral("open"));
    QCOMPARE(request.file.title, QStringLiteral("カード設計のインポート"));
    QCOMPARE(request.file.prompt, QStringLiteral("カード設計ファイルを開く"));
    QCOMPARE(request.file.startFolder, f.folders.documents());
    QCOMPARE(request.file.filter, QStringLiteral("text/plain (*.cdef)"));
    QCOMPARE(f.allSlots(), slotsBefore);
}

// Slots 3 and 4 come from the fixture and 5 to 38 are filled here, so the import into slot 39
// makes the fortieth definition.
void CardDefTest::importAtTheLimit()
{
    ExchangeFixture f;
    // 39 definitions in use: the built-ins and slots 3 to 38.
    for (int i = 5; i <= 38; ++i)
        setFields(f.proc.cda(i), QStringList{QStringLiteral("定義%1").arg(i), QStringLiteral("1 Z")});
    QStringList imported = kFields;
    imported[0] = QStringLiteral("四十番目");
    imported[5] = QStringLiteral("prepared");
    writeFileBytes(f.document(QStringLiteral("in.cdef")), utf8Lines(exportLines(imported)));

    f.dialogs.queuePath(f.document(QStringLiteral("in.cdef")));
    QVERIFY(f.proc.inportCardDefinition(39));
    // Saved explicitly, so that the fresh processor below loads slot 39 from the definitions file.
    f.proc.saveCardDefinitions();

    // Slot 40 has to keep its empty name: no dialog is even offered for it.
    f.dialogs.clear();
    f.dialogs.queuePath(f.document(QStringLiteral("in.cdef")));
    // Slot 40 is refused before any file dialog and keeps its ten empty fields.
    QVERIFY(!f.proc.inportCardDefinition(40));
    QCOMPARE(f.dialogs.requests().size(), 0);
    QCOMPARE(fieldsOf(f.proc.cda(40)), QStringList(10, QString()));

    // The next start lists all 40, the imported one with its flag.
    FakeCardProcHost nextStart;
    // A second host and processor over the same folder stand for the next start of the program.
    nextStart.sharedDocuments = f.host.sharedDocuments;
    CardProcClass proc(nextStart);
    proc.initCardDefinition();
    // The popup lists one row per named definition, 40 here, ending with the imported name, and
    // slot 3 still holds kFields.
    QCOMPARE(nextStart.popupRows.size(), 40);
    QCOMPARE(nextStart.popupRows.last(), QStringLiteral("四十番目"));
    QCOMPARE(fieldsOf(proc.cda(39)), imported);
    QCOMPARE(fieldsOf(proc.cda(3)), kFields);
}
