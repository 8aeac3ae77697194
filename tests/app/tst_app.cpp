// The application object, its data folders and the program's start-up.
#include "app/app.h"
#include "support/firstrunanswer.h"
#include "mainwindow/mainwindow.h"
#include "platform/ioerror.h"
#include "platform/knownfolders.h"
#include "support/beepcounter.h"
#include "support/filebytes.h"
#include "support/scripteddialogs.h"
#include "support/tempfolders.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QLabel>
#include <QDir>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <sys/stat.h>

namespace {

// Each item gets a trailing LF, the last one included, so {"a", ""} gives "a\n\n" and an empty
// list gives empty bytes.
QByteArray lines(const QList<QByteArray> &items)
{
    QByteArray bytes;
    for (const QByteArray &item : items)
        bytes += item + '\n';
    return bytes;
}

// The definitions file expected after a first start: the header line, current index 0, then eight
// empty lines, ten lines in all and no user definitions.
const QByteArray kNewCardDefinitions = lines({"Pelkora Card type definitions ..", "0", "", "", "", "",
                                               "", "", "", ""});
// On a first start the buffer file holds one LF and nothing else.
const QByteArray kEmptyBuffer = "\n";
// The status file expected after a first start: the same bytes as statusFile({"0", "0", "0",
// "0"}), that is ten header lines, the four counters at zero and five empty lines.
const QByteArray kZeroStatus = lines({"User status file for Pelkora.", "version 1.00", ".3", ".4", ".5",
                                       ".6", ".7", ".8", ".9", ".10", "0", "0", "0", "0", "", "", "",
                                       "", ""});

// A settings file in the layout the program writes, as compared byte for byte after the first-run
// dialog. Some tests edit it: "\n3\n" sets the threshold, and "OneMark" can be swapped for another
// option word.
QByteArray settingsFile(const QByteArray &organization, const QByteArray &name)
{
    QList<QByteArray> items = {"User setting file for Pelkora.", "version 1.00", organization, name,
                               "3", "1", "L7", "L8", "L9", "L10", "OneMark", "SpaceToUnderbar",
                               "Period", "includeCardDefNameInFilename", "saveAs CSV Format.",
                               "includeUserNameInFilename"};
    // Sixteen named lines plus these thirteen empty ones make 29 lines.
    for (int i = 0; i < 13; ++i)
        items.append(QByteArray());
    return lines(items);
}

// The data folder the program uses inside a documents folder, for both the user and the shared
// parent.
QString dataFolder(const QString &parent)
{
    return QDir(parent).filePath(QStringLiteral("Pelkorafolder"));
}

// What may stand where the program expects one of its files.
enum class Blocker { File, Folder, Pipe, HugeFile };

// A file of `size` bytes that starts with `start` and takes no room on disk:
// the rest is a hole that reads as zero bytes.
void writeSparseFile(const QString &path, const QByteArray &start, qint64 size)
{
    // The start is written first. Resizing past the end then adds the rest as zeros without
    // writing them, where the file system supports holes.
    writeFileBytes(path, start);
    QVERIFY(QFile::resize(path, size));
}

// 64 MiB, which is 67,108,864 bytes. The huge-file blocker is one byte over it, to match the "File
// too large" row.
constexpr qint64 kBufferLimit = qint64(64) << 20;

void makeBlocker(const QString &path, Blocker kind)
{
    // The parent must exist before a file, folder or pipe can be made at the path.
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    // A folder already at the path is removed so that each kind starts from nothing. When the path
    // is not a folder, the first test already holds and nothing is removed.
    QVERIFY(!QFileInfo(path).isDir() || QDir(path).removeRecursively());
    switch (kind) {
    case Blocker::File:
        writeFileBytes(path, "x");
        break;
    case Blocker::Folder:
        QVERIFY(QDir().mkpath(path));
        break;
    case Blocker::Pipe:
        // mkfifo returns 0 on success. Mode 0600 gives the owner read and write. The program is
        // expected to refuse the pipe as "Not a regular file" rather than open it for reading.
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        break;
    case Blocker::HugeFile:
        // It begins like a buffer line and reaches kBufferLimit + 1 bytes through a hole.
        writeSparseFile(path, "1.2.3\r", kBufferLimit + 1);
        break;
    }
}

// The blocker as it was made: the program must have left it alone.
bool blockerUntouched(const QString &path, Blocker kind)
{
    // lstat does not follow links, so the entry at the path is judged itself. A missing path gives
    // false.
    struct stat info;
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    switch (kind) {
    case Blocker::File:
        // For a file the contents count too, so a rewrite with other bytes reads as touched.
        return readFileBytes(path) == "x";
    case Blocker::Folder:
        return S_ISDIR(info.st_mode);
    case Blocker::Pipe:
        return S_ISFIFO(info.st_mode);
    case Blocker::HugeFile:
        // The size must still be exactly one byte over the limit, so both truncation and appending
        // show up.
        return S_ISREG(info.st_mode) && info.st_size == kBufferLimit + 1;
    }
    // Reached by no Blocker value. It only gives the function a return on every path.
    return false;
}

// Bytes this process has read from files so far (Linux), -1 where unknown.
qint64 bytesReadByProcess()
{
    // On Linux, rchar counts the bytes passed through read calls, whether or not they came from
    // disk. Zeros read from a sparse hole therefore count.
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    // A line looks like "rchar: 12345". mid(7) drops the seven-character prefix and leaves 12345.
    for (const QByteArray &line : io.readAll().split('\n')) {
        if (line.startsWith("rchar: "))
            return line.mid(7).toLongLong();
    }
    // -1 when the file cannot be opened or has no rchar line. The caller then skips its byte
    // check.
    return -1;
}

// Ten header lines, then the counters in the order total, recent, multi-mark count and multi-mark
// cards, as the start-up tests read them back, then five empty lines. With four counters this
// makes 19 lines.
QByteArray statusFile(const QList<QByteArray> &counters)
{
    QList<QByteArray> items = {"User status file for Pelkora.", "version 1.00", ".3", ".4", ".5", ".6",
                               ".7", ".8", ".9", ".10"};
    items += counters;
    for (int i = 0; i < 5; ++i)
        items.append(QByteArray());
    return lines(items);
}

// A card definitions file whose lines end in `ending`: the header with the
// current index, then each definition's ten fields.
QByteArray definitionsFile(const QByteArray &index, const QList<QList<QByteArray>> &definitions,
                           const QByteArray &ending)
{
    // Ten header lines, the second being the index of the selected card type, come before the
    // definitions. Each definition adds its ten fields.
    QList<QByteArray> items = {"Pelkora Card type definitions ..", index, "", "", "", "", "", "", "", ""};
    for (const QList<QByteArray> &definition : definitions)
        items += definition;
    // `ending` follows every line, the last one included. With "\r" the bytes hold no LF at all.
    QByteArray bytes;
    for (const QByteArray &item : items)
        bytes += item + ending;
    return bytes;
}

QList<QByteArray> userDefinition(const QByteArray &name)
{
    // One user card definition of ten fields with the name first. Tests replace field 2 to make it
    // long or not UTF-8.
    return {name, "01230 X150 Z", "メモ", "15", "0123456789", "nonPrepared", "山田", "北高校", "", ""};
}

} // namespace

// Lets Blocker be a QTest data column with addColumn<Blocker> and QFETCH.
Q_DECLARE_METATYPE(Blocker)

class AppTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function and before every data row, so each gets fresh folders,
    // scripted dialogs and a fresh beep count.
    void init();
    // Runs after each row. It also destroys the main window a test left behind, so the next
    // getMainWindow() builds and starts a new one.
    void cleanup();

    void lineBreakMarkers_data();
    void lineBreakMarkers();
    void typedMarkersBecomeLineBreaks();

    void dataFolderMadeWithItsParents();
    void dataFolderBlocked_data();
    void dataFolderBlocked();

    void firstStartInEmptyFolders();
    void firstRunDialogUntilAnIdentityIsGiven();
    void nameOrOrganisationAloneSkipsTheDialog_data();
    void nameOrOrganisationAloneSkipsTheDialog();
    void startupFailureReportsAndStops_data();
    void startupFailureReportsAndStops();
    void startedProgramRunsUntilItsWindowCloses();
    void unreadableDefinitionsFileIsReportedAndKept_data();
    void unreadableDefinitionsFileIsReportedAndKept();
    void definitionsFileWithCrEndings();
    void hugeLineFilesAreReadWithinBounds_data();
    void hugeLineFilesAreReadWithinBounds();
    void lineEndingsOfOtherPrograms_data();
    void lineEndingsOfOtherPrograms();

    void closingTheMainWindowQuits_data();
    void closingTheMainWindowQuits();

    // Runs the built program as its own process, not within this test process.
    void programOnVirtualDisplay();

private:
    // Temporary root with documents, shared documents and desktop folders, made new in each
    // init().
    std::unique_ptr<TempFolders> m_folders;
    // Collects the messages the program shows. Tests that expect a clean start check that the list
    // is empty.
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    // Counts beeps. A start-up that reaches the debug-mode switch beeps once.
    std::unique_ptr<BeepCounter> m_beeps;
};

void AppTest::init()
{
    m_folders = std::make_unique<TempFolders>();
    // A failed set-up fails the row here, before its body runs against folders that are not there.
    QVERIFY(m_folders->isValid());
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_beeps = std::make_unique<BeepCounter>();
}

void AppTest::cleanup()
{
    // The window goes first, while the dialog scripting and folders it may still use exist. The
    // rest are released in the reverse of their creation.
    destroyMainWindow();
    m_beeps.reset();
    m_dialogs.reset();
    m_folders.reset();
}

// ---- memo markers ----

void AppTest::lineBreakMarkers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("markers");
    // Each row is checked both ways, so the conversion must be lossless in both directions. "LF
    // CR" shows that each character gets its own marker, not only the pair CR LF.
    QTest::newRow("CR LF between letters") << QStringLiteral("A\r\nB") << QStringLiteral("A<CR><LF>B");
    QTest::newRow("LF CR") << QStringLiteral("\n\r") << QStringLiteral("<LF><CR>");
    QTest::newRow("several lines") << QStringLiteral("一行目\n二行目\n\n")
                                   << QStringLiteral("一行目<LF>二行目<LF><LF>");
    QTest::newRow("none") << QStringLiteral("memo") << QStringLiteral("memo");
    // A null string must map to a null-equal empty string both ways.
    QTest::newRow("empty") << QString() << QString();
}

void AppTest::lineBreakMarkers()
{
    QFETCH(QString, text);
    QFETCH(QString, markers);
    QCOMPARE(App::EOLtoMarker(text), markers);
    QCOMPARE(App::MarkertoEOL(markers), text);
}

void AppTest::typedMarkersBecomeLineBreaks()
{
    // A marker typed by hand is taken back like one the program wrote.
    QCOMPARE(App::MarkertoEOL(QStringLiteral("a<CR>b")), QStringLiteral("a\rb"));
    // Only the markers as the program writes them are taken back.
    QCOMPARE(App::MarkertoEOL(QStringLiteral("a<cr>b<Lf>")), QStringLiteral("a<cr>b<Lf>"));
}

// ---- data folders ----

void AppTest::dataFolderMadeWithItsParents()
{
    // Three folder levels that do not exist, so the data folder can only appear if its parents are
    // made as well.
    const QString documents = m_folders->root() + QStringLiteral("/no/such/documents");
    // From here on the program sees these paths as the user documents, shared documents and
    // desktop folders.
    platform::SpecialFolders::setOverride(documents, m_folders->sharedDocuments(), m_folders->desktop());
    const QString expected = dataFolder(documents);
    // The call both returns the path and creates the folder.
    QCOMPARE(App::getMyDocFolderItem(), expected);
    QVERIFY(QFileInfo(expected).isDir());
    // A second call finds it and changes nothing.
    QCOMPARE(App::getMyDocFolderItem(), expected);
    // The shared variant resolves under the shared documents folder and creates it too.
    QCOMPARE(App::getSharedDecFolderItem(), dataFolder(m_folders->sharedDocuments()));
    QVERIFY(QFileInfo(dataFolder(m_folders->sharedDocuments())).isDir());
}

void AppTest::dataFolderBlocked_data()
{
    QTest::addColumn<bool>("shared");
    QTest::addColumn<bool>("fileInParentsPlace");
    // Either the data folder path itself is a file, or a file stands where one of its parents
    // should be.
    QTest::newRow("user folder is a file") << false << false;
    QTest::newRow("user folder below a file") << false << true;
    QTest::newRow("shared folder is a file") << true << false;
    QTest::newRow("shared folder below a file") << true << true;
}

void AppTest::dataFolderBlocked()
{
    QFETCH(bool, shared);
    QFETCH(bool, fileInParentsPlace);
    const QString parent = shared ? m_folders->sharedDocuments() : m_folders->documents();
    QString blocker = dataFolder(parent);
    // For the parent case the tested documents location moves to parent/file/docs. mkpath then has
    // to pass through "file", which is a regular file, while the other location stays in its
    // normal place.
    if (fileInParentsPlace) {
        blocker = parent + QStringLiteral("/file");
        platform::SpecialFolders::setOverride(
            shared ? m_folders->documents() : blocker + QStringLiteral("/docs"),
            shared ? blocker + QStringLiteral("/docs") : m_folders->sharedDocuments(),
            m_folders->desktop());
    }
    // For the direct case this file takes the data folder's own path.
    writeFileBytes(blocker, "not a folder");

    try {
        // The result is dropped; only the exception matters.
        shared ? App::getSharedDecFolderItem() : App::getMyDocFolderItem();
        // Reached only when neither call throws.
        QFAIL("no error for a blocked data folder");
    } catch (const platform::IoError &error) {
        // The subject is the data folder path, below or at the blocker, for example blocker/docs/
        // followed by the data folder name. The reason must not be empty and the number must not
        // be zero.
        QVERIFY2(error.subject().endsWith(QStringLiteral("Pelkorafolder")), qPrintable(error.subject()));
        QVERIFY(error.subject().startsWith(blocker));
        QVERIFY(!error.reason().isEmpty());
        QVERIFY(error.number() != 0);
    }
    // The program neither removed nor overwrote the file in its way.
    QCOMPARE(readFileBytes(blocker), QByteArray("not a folder"));
}

// ---- start-up ----

void AppTest::firstStartInEmptyFolders()
{
    const QString userFolder = dataFolder(m_folders->documents());
    const QString sharedFolder = dataFolder(m_folders->sharedDocuments());
    mainWindow *seenWhileOpen = nullptr;
    bool definitionsBeforeDialog = false;
    // The flags start opposite to the expected results, so a dialog callback that never runs fails
    // the checks below.
    bool bufferBeforeDialog = true;
    bool statusBeforeDialog = true;
    // An empty answer closes the dialog without an identity. The lambda records the state of the
    // files and window while the dialog is up.
    FirstRunAnswer answer({}, [&] {
        seenWhileOpen = getMainWindow();
        definitionsBeforeDialog = QFileInfo::exists(sharedFolder + QStringLiteral("/cardDefinitions.text"));
        bufferBeforeDialog = QFileInfo::exists(userFolder + QStringLiteral("/buffFile.txt"));
        statusBeforeDialog = QFileInfo::exists(userFolder + QStringLiteral("/userStatusFile.txt"));
    });

    // getMainWindow() builds the window and runs its start-up, the first-run dialog included.
    mainWindow *window = getMainWindow();
    QVERIFY(window->startedUp());
    QCOMPARE(answer.timesShown(), 1);
    // The dialog already sees the window it belongs to, and a second call returns that same window
    // rather than a new one.
    QCOMPARE(seenWhileOpen, window);
    QCOMPARE(getMainWindow(), window);
    // The definitions come before the dialog, the read data after it.
    QVERIFY(definitionsBeforeDialog);
    QVERIFY(!bufferBeforeDialog);
    QVERIFY(!statusBeforeDialog);

    QVERIFY(QFileInfo(userFolder).isDir());
    QVERIFY(QFileInfo(sharedFolder).isDir());
    QCOMPARE(window->myDocFoler, userFolder);
    QCOMPARE(readFileBytes(sharedFolder + QStringLiteral("/cardDefinitions.text")), kNewCardDefinitions);
    QCOMPARE(readFileBytes(userFolder + QStringLiteral("/buffFile.txt")), kEmptyBuffer);
    QCOMPARE(readFileBytes(userFolder + QStringLiteral("/userStatusFile.txt")), kZeroStatus);
    // No identity was given, so no settings file is written. Its path is still set for a later
    // save.
    QVERIFY(!QFileInfo::exists(userFolder + QStringLiteral("/userSettingFile.txt")));
    QCOMPARE(window->userSettingFile, userFolder + QStringLiteral("/userSettingFile.txt"));
    QCOMPARE(window->buffFIle, userFolder + QStringLiteral("/buffFile.txt"));
    QCOMPARE(window->userStatusFile, userFolder + QStringLiteral("/userStatusFile.txt"));

    // Only the three built-in card types exist, with the first one selected.
    QCOMPARE(window->cardListPopup()->count(), 3);
    QCOMPARE(window->cardListPopup()->currentIndex(), 0);
    QCOMPARE(window->myCardProc.cardType, QStringLiteral("学校用062"));
    QVERIFY(window->dataViewText().isEmpty());
    QVERIFY(window->saveAsItem()->isEnabled());
    QVERIFY(window->About()->isEnabled());
    // Debug mode is on after a first start, and switching it on gives the single beep counted
    // here.
    QVERIFY(window->debugModeFlg);
    QCOMPARE(m_beeps->count(), 1);   // the debug-mode switch
    QVERIFY(window->logArea()->isHidden());
    // The label shows all four counters at zero.
    QCOMPARE(window->cardsInLabel()->text(),
             QStringLiteral("読み込みデータ　保持全数: 0　直近: 0　　複印個数: 0　複印枚数: 0"));
    QVERIFY(m_dialogs->messages().isEmpty());
}

void AppTest::firstRunDialogUntilAnIdentityIsGiven()
{
    // Four starts share the same folders within this one test. Only an identity that is actually
    // given writes the settings file, and the last start reads it back.
    const QString settings = dataFolder(m_folders->documents()) + QStringLiteral("/userSettingFile.txt");
    {
        FirstRunAnswer closed({});
        QVERIFY(getMainWindow()->startedUp());
        QCOMPARE(closed.timesShown(), 1);
        QVERIFY(!QFileInfo::exists(settings));
        // The next getMainWindow() then builds a new window and runs the start-up again.
        destroyMainWindow();
    }
    {
        // OK with both fields empty is no identity either.
        FirstRunAnswer emptyOk({true, {}, {}});
        QVERIFY(getMainWindow()->startedUp());
        QCOMPARE(emptyOk.timesShown(), 1);
        QVERIFY(!QFileInfo::exists(settings));
        destroyMainWindow();
    }
    {
        FirstRunAnswer typed({true, QStringLiteral("北高校"), QStringLiteral("山田 太郎")});
        mainWindow *window = getMainWindow();
        QVERIFY(window->startedUp());
        QCOMPARE(typed.timesShown(), 1);
        QCOMPARE(window->PelkoraUserName, QStringLiteral("山田 太郎"));
        // The file written holds the typed identity and the default settings in the full 29-line
        // layout.
        QCOMPARE(readFileBytes(settings), settingsFile("北高校", "山田 太郎"));
        destroyMainWindow();
    }
    {
        FirstRunAnswer notExpected({});
        mainWindow *window = getMainWindow();
        QVERIFY(window->startedUp());
        // An identity on file means the dialog is not shown at all.
        QCOMPARE(notExpected.timesShown(), 0);
        QCOMPARE(window->PelkoraUserName, QStringLiteral("山田 太郎"));
        QCOMPARE(window->PelkoraUserOrganization, QStringLiteral("北高校"));
        QCOMPARE(readFileBytes(settings), settingsFile("北高校", "山田 太郎"));
    }
    QVERIFY(m_dialogs->messages().isEmpty());
}

void AppTest::nameOrOrganisationAloneSkipsTheDialog_data()
{
    QTest::addColumn<QByteArray>("organization");
    QTest::addColumn<QByteArray>("name");
    // Any non-empty field is enough, even a lone space.
    QTest::newRow("name only") << QByteArray() << QByteArray("Y");
    QTest::newRow("organisation only") << QByteArray("Org") << QByteArray();
    QTest::newRow("a blank") << QByteArray(" ") << QByteArray();
    // Bad bytes show as they decode; the file is not written back.
    QTest::newRow("bytes that are no UTF-8") << QByteArray() << QByteArray("Y\xE9");
}

void AppTest::nameOrOrganisationAloneSkipsTheDialog()
{
    QFETCH(QByteArray, organization);
    QFETCH(QByteArray, name);
    const QString folder = dataFolder(m_folders->documents());
    QVERIFY(QDir().mkpath(folder));
    const QByteArray settings = settingsFile(organization, name);
    writeFileBytes(folder + QStringLiteral("/userSettingFile.txt"), settings);

    FirstRunAnswer notExpected({});
    mainWindow *window = getMainWindow();
    QVERIFY(window->startedUp());
    QCOMPARE(notExpected.timesShown(), 0);
    QCOMPARE(window->PelkoraUserName, QString::fromUtf8(name));
    QCOMPARE(window->PelkoraUserOrganization, QString::fromUtf8(organization));
    // Nothing is written back at start-up.
    QCOMPARE(readFileBytes(folder + QStringLiteral("/userSettingFile.txt")), settings);
}

void AppTest::startupFailureReportsAndStops_data()
{
    // Paths are relative to the temporary root, so a row names a file or one of its parents.
    QTest::addColumn<QString>("blocked");   // relative to the temporary root
    QTest::addColumn<Blocker>("kind");
    QTest::addColumn<bool>("withSettings");
    QTest::addColumn<bool>("withBuffer");
    // An empty reason, as the last row gives, matches any message.
    QTest::addColumn<QString>("reason");    // part of the message after the path
    const QString folder = QStringLiteral("documents/Pelkorafolder/");
    const QString settings = folder + QStringLiteral("userSettingFile.txt");
    const QString buffer = folder + QStringLiteral("buffFile.txt");
    const QString status = folder + QStringLiteral("userStatusFile.txt");
    const QString notAFolder = QStringLiteral("Not a directory");
    const QString aFolder = QStringLiteral("Is a directory");
    const QString notRegular = QStringLiteral("Not a regular file");

    // Rows follow the order in which start-up meets these paths: the data folders, then settings,
    // buffer and status. withSettings lets start-up pass the first-run dialog and reach the
    // buffer, and withBuffer lets it reach the status file.
    QTest::newRow("user data folder is a file")
        << QStringLiteral("documents/Pelkorafolder") << Blocker::File << false << false << notAFolder;
    // Here the data folder cannot be made because its parent is a file, so the message names a
    // path below the blocker.
    QTest::newRow("documents folder is a file")
        << QStringLiteral("documents") << Blocker::File << false << false << notAFolder;
    QTest::newRow("shared data folder is a file")
        << QStringLiteral("shared/Pelkorafolder") << Blocker::File << false << false << notAFolder;
    QTest::newRow("settings file is a folder") << settings << Blocker::Folder << false << false << aFolder;
    QTest::newRow("settings file is a pipe") << settings << Blocker::Pipe << false << false << notRegular;
    QTest::newRow("buffer file is a folder") << buffer << Blocker::Folder << true << false << aFolder;
    QTest::newRow("buffer file is a pipe") << buffer << Blocker::Pipe << true << false << notRegular;
    QTest::newRow("buffer file over 64 MiB")
        << buffer << Blocker::HugeFile << true << false << QStringLiteral("File too large");
    QTest::newRow("status file is a folder") << status << Blocker::Folder << true << true << aFolder;
    QTest::newRow("status file is a pipe") << status << Blocker::Pipe << true << true << notRegular;
    // Without a buffer file the start-up writes the status file, and cannot.
    QTest::newRow("status file cannot be written") << status << Blocker::Folder << true << false << QString();
}

void AppTest::startupFailureReportsAndStops()
{
    QFETCH(QString, blocked);
    QFETCH(Blocker, kind);
    QFETCH(bool, withSettings);
    QFETCH(bool, withBuffer);
    QFETCH(QString, reason);
    // The blocker as an absolute path under the temporary root.
    const QString blocker = QDir(m_folders->root()).filePath(blocked);
    const QString userFolder = dataFolder(m_folders->documents());
    // For "documents" the parent is the root itself.
    QVERIFY(QDir().mkpath(QFileInfo(blocker).path()));
    makeBlocker(blocker, kind);
    if (withSettings)
        writeFileBytes(userFolder + QStringLiteral("/userSettingFile.txt"), settingsFile("Org", "Name"));
    if (withBuffer)
        writeFileBytes(userFolder + QStringLiteral("/buffFile.txt"), "1.2.3\r\n");

    FirstRunAnswer notExpected({});
    // Should the start-up go through, the program would run until closed.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { quitEventLoop(99); });
    guard.start(20000);
    // 1 means start-up failed and no event loop ran.
    QCOMPARE(runProgram(), 1);
    QCOMPARE(notExpected.timesShown(), 0);
    // One message, naming the file and the reason.
    const QStringList messages = m_dialogs->messages();
    QCOMPARE(messages.size(), 1);
    const QString &message = messages.first();
    // Either the message starts with the blocker path and ": ", or it names a path below the
    // blocker, as in the rows where a parent is blocked.
    QVERIFY2(message.startsWith(blocker + QStringLiteral(": ")) || message.contains(blocker + QLatin1Char('/')),
             qPrintable(message));
    // More than three characters must follow the first ": ", so some reason is given even where
    // the row expects none in particular.
    QVERIFY2(message.section(QStringLiteral(": "), 1).size() > 3, qPrintable(message));
    QVERIFY2(message.contains(reason), qPrintable(message));
    // The program did not remove, replace or fill the thing in its way.
    QVERIFY2(blockerUntouched(blocker, kind), qPrintable(blocker));
    // The steps after the failure did not run: the debug-mode switch beeps.
    QCOMPARE(m_beeps->count(), 0);
    // A buffer file met before the failure keeps its bytes.
    if (withBuffer)
        QCOMPARE(readFileBytes(userFolder + QStringLiteral("/buffFile.txt")), QByteArray("1.2.3\r\n"));
}

void AppTest::startedProgramRunsUntilItsWindowCloses()
{
    // An identity on file: no dialog, so nothing runs events before the loop.
    QVERIFY(QDir().mkpath(dataFolder(m_folders->documents())));
    writeFileBytes(dataFolder(m_folders->documents()) + QStringLiteral("/userSettingFile.txt"),
                   settingsFile("Org", "Name"));
    // A zero-delay timer fires only once runProgram() runs its loop. Closing the window there ends
    // the loop with 0.
    QTimer::singleShot(0, [] { getMainWindow()->close(); });
    QCOMPARE(runProgram(), 0);
    // One beep: the start-up ran through to the debug-mode switch.
    QCOMPARE(m_beeps->count(), 1);
    QVERIFY(m_dialogs->messages().isEmpty());
}

void AppTest::unreadableDefinitionsFileIsReportedAndKept_data()
{
    QTest::addColumn<Blocker>("kind");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("reason");
    // The content column is unused for the folder row.
    QTest::newRow("a folder in its place") << Blocker::Folder << QByteArray() << QStringLiteral("Is a directory");
    QByteArray latin1 = definitionsFile("3", {userDefinition("mine")}, "\n");
    // A lone 0xE9 is not valid UTF-8, so the whole file must be rejected rather than partly read.
    latin1.replace("メモ", "M\xE9mo");   // an accent as another program may save it
    QTest::newRow("not UTF-8") << Blocker::File << latin1 << QStringLiteral("not valid UTF-8");
    // 37 definitions whose memos pass the 1 MiB that is read.
    QList<QList<QByteArray>> long37;
    for (int i = 0; i < 37; ++i) {
        QList<QByteArray> definition = userDefinition("def" + QByteArray::number(i));
        definition[2] = QByteArray(30000, 'm');
        long37.append(definition);
    }
    QTest::newRow("definitions beyond 1 MiB")
        << Blocker::File << definitionsFile("0", long37, "\n") << QStringLiteral("File too large");
}

void AppTest::unreadableDefinitionsFileIsReportedAndKept()
{
    QFETCH(Blocker, kind);
    QFETCH(QByteArray, content);
    QFETCH(QString, reason);
    const QString shared = dataFolder(m_folders->sharedDocuments());
    const QString definitions = shared + QStringLiteral("/cardDefinitions.text");
    QVERIFY(QDir().mkpath(shared));
    // A folder stands where the definitions file belongs.
    if (kind == Blocker::Folder)
        QVERIFY(QDir().mkpath(definitions));
    else
        writeFileBytes(definitions, content);
    // A settings file on hand keeps the first-run dialog out of the way.
    QVERIFY(QDir().mkpath(dataFolder(m_folders->documents())));
    writeFileBytes(dataFolder(m_folders->documents()) + QStringLiteral("/userSettingFile.txt"),
                   settingsFile("Org", "Name"));

    // The program says so and runs on the built-in definitions.
    FirstRunAnswer notExpected({});
    mainWindow *window = getMainWindow();
    QVERIFY(window->startedUp());
    // Exactly one message, about the definitions file, and the start-up still ends in startedUp().
    QCOMPARE(m_dialogs->messages().size(), 1);
    const QString message = m_dialogs->messages().first();
    QVERIFY2(message.startsWith(definitions + QStringLiteral(": ")), qPrintable(message));
    QVERIFY2(message.contains(reason), qPrintable(message));
    QCOMPARE(window->cardListPopup()->count(), 3);
    // Start-up went on past the definitions and created the buffer file.
    QVERIFY(QFileInfo::exists(dataFolder(m_folders->documents()) + QStringLiteral("/buffFile.txt")));

    // Choosing another card is refused a save, and said so, rather than
    // writing over the file.
    window->cardListPopup()->setCurrentIndex(1);
    QCOMPARE(window->myCardProc.cardType, window->cardListPopup()->itemText(1));
    QCOMPARE(m_dialogs->messages().size(), 2);
    QVERIFY2(m_dialogs->messages().last().startsWith(definitions + QStringLiteral(": ")),
             qPrintable(m_dialogs->messages().last()));
    if (kind == Blocker::Folder)
        QVERIFY(QFileInfo(definitions).isDir());
    else
        QCOMPARE(readFileBytes(definitions), content);
}

void AppTest::definitionsFileWithCrEndings()
{
    // As an old editor saves it: every line ended by a lone CR.
    const QString definitions = dataFolder(m_folders->sharedDocuments()) + QStringLiteral("/cardDefinitions.text");
    QVERIFY(QDir().mkpath(QFileInfo(definitions).path()));
    // Index "4" selects the second user definition, after the three built-in types.
    const QByteArray content = definitionsFile("4", {userDefinition("一組"), userDefinition("二組")}, "\r");
    writeFileBytes(definitions, content);
    QVERIFY(QDir().mkpath(dataFolder(m_folders->documents())));
    writeFileBytes(dataFolder(m_folders->documents()) + QStringLiteral("/userSettingFile.txt"),
                   settingsFile("Org", "Name"));

    FirstRunAnswer notExpected({});
    mainWindow *window = getMainWindow();
    QVERIFY(window->startedUp());
    QVERIFY(m_dialogs->messages().isEmpty());
    QComboBox *popup = window->cardListPopup();
    // Three built-in entries plus the two from the file make five. The selection comes from the
    // index line.
    QCOMPARE(popup->count(), 5);
    QCOMPARE(popup->itemText(3), QStringLiteral("一組"));
    QCOMPARE(popup->itemText(4), QStringLiteral("二組"));
    QCOMPARE(popup->currentIndex(), 4);
    // Reading the file does not rewrite it.
    QCOMPARE(readFileBytes(definitions), content);

    // The next save keeps both, in the program's own line endings.
    popup->setCurrentIndex(3);
    QCOMPARE(readFileBytes(definitions),
             definitionsFile("3", {userDefinition("一組"), userDefinition("二組")}, "\n"));
}

void AppTest::hugeLineFilesAreReadWithinBounds_data()
{
    QTest::addColumn<QString>("file");
    QTest::newRow("settings file") << QStringLiteral("userSettingFile.txt");
    QTest::newRow("status file") << QStringLiteral("userStatusFile.txt");
}

void AppTest::hugeLineFilesAreReadWithinBounds()
{
    // 200 MB of which only the first lines mean anything: a sparse file, so
    // the test costs no disk.
    QFETCH(QString, file);
    // The other two files are also in place, so start-up neither writes them nor shows the dialog,
    // and the counters can be checked.
    const QString folder = dataFolder(m_folders->documents());
    QVERIFY(QDir().mkpath(folder));
    const QByteArray settings = settingsFile("Org", "Name");
    const QByteArray status = statusFile({"12", "3", "2", "1"});
    writeFileBytes(folder + QStringLiteral("/userSettingFile.txt"), settings);
    writeFileBytes(folder + QStringLiteral("/userStatusFile.txt"), status);
    writeFileBytes(folder + QStringLiteral("/buffFile.txt"), "1.2.3\r\n");
    const QString huge = folder + QLatin1Char('/') + file;
    // 200,000,000 bytes, about three times the 64 MiB buffer limit.
    constexpr qint64 hugeSize = 200'000'000;
    // The file's own bytes stay at its start, and zeros fill the rest through a hole.
    writeSparseFile(huge, readFileBytes(huge), hugeSize);

    // Only reads made during start-up fall between the two samples.
    const qint64 readBefore = bytesReadByProcess();
    FirstRunAnswer notExpected({});
    mainWindow *window = getMainWindow();
    const qint64 readAfter = bytesReadByProcess();
    QVERIFY(window->startedUp());
    QVERIFY2(m_dialogs->messages().isEmpty(), qPrintable(m_dialogs->messages().join(u'\n')));
    QCOMPARE(notExpected.timesShown(), 0);
    QCOMPARE(window->PelkoraUserName, QStringLiteral("Name"));
    QCOMPARE(window->PelkoraUserOrganization, QStringLiteral("Org"));
    // These counters come from the status file: 12, 3, 2 and 1 in file order.
    QCOMPARE(window->cardsInTotal, 12);
    QCOMPARE(window->cardsInRecent, 3);
    QCOMPARE(window->multiMarkCount, 2);
    QCOMPARE(window->multiMarkCards, 1);
    // Start-up did not truncate or rewrite the large file.
    QCOMPARE(QFileInfo(huge).size(), hugeSize);
    if (readBefore < 0 || readAfter < 0)
        QSKIP("this system does not tell how much a process has read");
    // Fewer than 16 MiB read in all, so the program stopped well short of the 200 MB.
    QVERIFY2(readAfter - readBefore < (qint64(16) << 20), qPrintable(QString::number(readAfter - readBefore)));
}

void AppTest::lineEndingsOfOtherPrograms_data()
{
    QTest::addColumn<QByteArray>("ending");
    QTest::newRow("CR") << QByteArray("\r");
    QTest::newRow("CR LF") << QByteArray("\r\n");
}

// The settings and status files as another program may save them: read line
// for line like the program's own, and left as they are.
void AppTest::lineEndingsOfOtherPrograms()
{
    QFETCH(QByteArray, ending);
    const QString folder = dataFolder(m_folders->documents());
    QVERIFY(QDir().mkpath(folder));
    QByteArray settings = settingsFile("Org", "Name");
    // Threshold and option as no start without the file would leave them.
    settings.replace("\n3\n", "\n7\n").replace("OneMark", "MultiMarks").replace('\n', ending);
    // The status file gets the same line endings.
    const QByteArray status = statusFile({"12", "3", "2", "1"}).replace('\n', ending);
    writeFileBytes(folder + QStringLiteral("/userSettingFile.txt"), settings);
    writeFileBytes(folder + QStringLiteral("/userStatusFile.txt"), status);
    writeFileBytes(folder + QStringLiteral("/buffFile.txt"), "1.2.3\r\n");

    FirstRunAnswer notExpected({});
    mainWindow *window = getMainWindow();
    QVERIFY(window->startedUp());
    QCOMPARE(notExpected.timesShown(), 0);
    QCOMPARE(window->PelkoraUserOrganization, QStringLiteral("Org"));
    QCOMPARE(window->PelkoraUserName, QStringLiteral("Name"));
    // Threshold 7 and the cleared one-mark option show that the values came from the file and not
    // from defaults.
    QCOMPARE(window->sensitiveValue()->text(), QStringLiteral("7"));
    QVERIFY(!window->onlyOneMarkCheckbox()->isChecked());
    QVERIFY(window->PelkoraSpaceToUnderbarFlg);
    QVERIFY(window->PelkoraIncludeUserNameInFilenameFLg);
    QCOMPARE((QList<qint64>{window->cardsInTotal, window->cardsInRecent, window->multiMarkCount,
                            window->multiMarkCards}),
             (QList<qint64>{12, 3, 2, 1}));
    // Both files keep their foreign line endings; nothing is written back.
    QCOMPARE(readFileBytes(folder + QStringLiteral("/userSettingFile.txt")), settings);
    QCOMPARE(readFileBytes(folder + QStringLiteral("/userStatusFile.txt")), status);
}

// ---- the end ----

void AppTest::closingTheMainWindowQuits_data()
{
    QTest::addColumn<bool>("byExitItem");
    QTest::addColumn<bool>("otherWindowOpen");
    // Closing the window and using the Exit item must both end the loop, even while another
    // top-level window is open.
    QTest::newRow("close") << false << false;
    QTest::newRow("close, another window open") << false << true;
    QTest::newRow("Exit item, another window open") << true << true;
}

void AppTest::closingTheMainWindowQuits()
{
    QFETCH(bool, byExitItem);
    QFETCH(bool, otherWindowOpen);
    // OK with only a name, so start-up runs through the dialog.
    FirstRunAnswer answer({true, {}, QStringLiteral("N")});
    mainWindow *window = getMainWindow();
    QVERIFY(window->startedUp());

    // An extra window that is still open, so ending the loop cannot depend on the last window
    // closing.
    QWidget other;
    if (otherWindowOpen)
        other.show();
    // Runs once runEventLoop() has started. With `window` as context it is dropped if the window
    // is gone.
    QTimer::singleShot(0, window, [window, byExitItem] {
        if (byExitItem)
            window->FileQuit()->trigger();
        else
            window->close();
    });
    // Should quitting fail, the loop still ends, with another code.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [] { quitEventLoop(99); });
    guard.start(20000);
    // 0 means the close itself ended the loop, before the guard's 99.
    QCOMPARE(runEventLoop(), 0);
    QVERIFY(!window->isVisible());
    QVERIFY(m_dialogs->messages().isEmpty());

    // A close outside the program's own loop leaves other loops working.
    window->show();
    window->close();
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&loop] { loop.exit(7); });
    QCOMPARE(loop.exec(), 7);
}

// The program itself under a virtual display, through the screenshot script.
void AppTest::programOnVirtualDisplay()
{
    // The test needs a virtual X display runner and a screenshot tool on PATH; without them it is
    // skipped.
    if (QStandardPaths::findExecutable(QStringLiteral("xvfb-run")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("import")).isEmpty())
        QSKIP("xvfb-run or import is not installed");
    // The program binary is expected in the same folder as this test binary.
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/pelkora");
    if (!QFileInfo(program).isExecutable())
        QSKIP("the program is not built beside the tests");
    // TEST_DATA_DIR is a build-time definition; the script sits three levels above it.
    const QString script = QDir::cleanPath(QStringLiteral(TEST_DATA_DIR "/../../../scripts/screenshots.sh"));
    QTemporaryDir out;
    QProcess run;
    // Output and errors are merged, so a failure message shows all of the script's output.
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QStringLiteral("bash"), {script, program, out.path()});
    // Three minutes at most for the script.
    QVERIFY(run.waitForFinished(180000));
    QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0,
             run.readAll().constData());
    // Each screenshot must exist and exceed 1000 bytes, so an empty or missing image fails.
    for (const char *shot : {"first-run.png", "main-window.png"})
        QVERIFY2(QFileInfo(out.filePath(QLatin1String(shot))).size() > 1000, shot);
}

// Creates the application object and runs every private slot of AppTest as a test, with init() and
// cleanup() around each.
QTEST_MAIN(AppTest)
#include "tst_app.moc"
