// The application object, its data folders and the program's start-up.
#include "app/app.h"
#include "firstrunanswer.h"
#include "mainwindow/mainwindow.h"
#include "platform/ioerror.h"
#include "platform/knownfolders.h"
#include "support/beepcounter.h"
#include "support/filebytes.h"
#include "support/scripteddialogs.h"
#include "support/tempfolders.h"

#include <QAction>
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

namespace {

QByteArray lines(const QList<QByteArray> &items)
{
    QByteArray bytes;
    for (const QByteArray &item : items)
        bytes += item + '\n';
    return bytes;
}

const QByteArray kNewCardDefinitions = lines({"Pelkora Card type definitions ..", "0", "", "", "", "",
                                               "", "", "", ""});
const QByteArray kEmptyBuffer = "\n";
const QByteArray kZeroStatus = lines({"User status file for Pelkora.", "version 1.00", ".3", ".4", ".5",
                                       ".6", ".7", ".8", ".9", ".10", "0", "0", "0", "0", "", "", "",
                                       "", ""});

QByteArray settingsFile(const QByteArray &organization, const QByteArray &name)
{
    QList<QByteArray> items = {"User setting file for Pelkora.", "version 1.00", organization, name,
                               "3", "1", "L7", "L8", "L9", "L10", "OneMark", "SpaceToUnderbar",
                               "Period", "includeCardDefNameInFilename", "saveAs CSV Format.",
                               "includeUserNameInFilename"};
    for (int i = 0; i < 13; ++i)
        items.append(QByteArray());
    return lines(items);
}

QString dataFolder(const QString &parent)
{
    return QDir(parent).filePath(QStringLiteral("Pelkorafolder"));
}

} // namespace

class AppTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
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
    void unreadableDefinitionsFileIsReportedAndKept();

    void closingTheMainWindowQuits_data();
    void closingTheMainWindowQuits();

    void programOnVirtualDisplay();

private:
    std::unique_ptr<TempFolders> m_folders;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<BeepCounter> m_beeps;
};

void AppTest::init()
{
    m_folders = std::make_unique<TempFolders>();
    QVERIFY(m_folders->isValid());
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_beeps = std::make_unique<BeepCounter>();
}

void AppTest::cleanup()
{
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
    QTest::newRow("CR LF between letters") << QStringLiteral("A\r\nB") << QStringLiteral("A<CR><LF>B");
    QTest::newRow("LF CR") << QStringLiteral("\n\r") << QStringLiteral("<LF><CR>");
    QTest::newRow("several lines") << QStringLiteral("一行目\n二行目\n\n")
                                   << QStringLiteral("一行目<LF>二行目<LF><LF>");
    QTest::newRow("none") << QStringLiteral("memo") << QStringLiteral("memo");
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
    QCOMPARE(App::MarkertoEOL(QStringLiteral("a<CR>b")), QStringLiteral("a\rb"));
    // Only the markers as the program writes them are taken back.
    QCOMPARE(App::MarkertoEOL(QStringLiteral("a<cr>b<Lf>")), QStringLiteral("a<cr>b<Lf>"));
}

// ---- data folders ----

void AppTest::dataFolderMadeWithItsParents()
{
    const QString documents = m_folders->root() + QStringLiteral("/no/such/documents");
    platform::SpecialFolders::setOverride(documents, m_folders->sharedDocuments(), m_folders->desktop());
    const QString expected = dataFolder(documents);
    QCOMPARE(App::getMyDocFolderItem(), expected);
    QVERIFY(QFileInfo(expected).isDir());
    // A second call finds it and changes nothing.
    QCOMPARE(App::getMyDocFolderItem(), expected);
    QCOMPARE(App::getSharedDecFolderItem(), dataFolder(m_folders->sharedDocuments()));
    QVERIFY(QFileInfo(dataFolder(m_folders->sharedDocuments())).isDir());
}

void AppTest::dataFolderBlocked_data()
{
    QTest::addColumn<bool>("shared");
    QTest::addColumn<bool>("fileInParentsPlace");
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
    if (fileInParentsPlace) {
        blocker = parent + QStringLiteral("/file");
        platform::SpecialFolders::setOverride(
            shared ? m_folders->documents() : blocker + QStringLiteral("/docs"),
            shared ? blocker + QStringLiteral("/docs") : m_folders->sharedDocuments(),
            m_folders->desktop());
    }
    writeFileBytes(blocker, "not a folder");

    try {
        shared ? App::getSharedDecFolderItem() : App::getMyDocFolderItem();
        QFAIL("no error for a blocked data folder");
    } catch (const platform::IoError &error) {
        QVERIFY2(error.subject().endsWith(QStringLiteral("Pelkorafolder")), qPrintable(error.subject()));
        QVERIFY(error.subject().startsWith(blocker));
        QVERIFY(!error.reason().isEmpty());
        QVERIFY(error.number() != 0);
    }
    QCOMPARE(readFileBytes(blocker), QByteArray("not a folder"));
}

// ---- start-up ----

void AppTest::firstStartInEmptyFolders()
{
    const QString userFolder = dataFolder(m_folders->documents());
    const QString sharedFolder = dataFolder(m_folders->sharedDocuments());
    mainWindow *seenWhileOpen = nullptr;
    bool definitionsBeforeDialog = false;
    bool bufferBeforeDialog = true;
    bool statusBeforeDialog = true;
    FirstRunAnswer answer({}, [&] {
        seenWhileOpen = getMainWindow();
        definitionsBeforeDialog = QFileInfo::exists(sharedFolder + QStringLiteral("/cardDefinitions.text"));
        bufferBeforeDialog = QFileInfo::exists(userFolder + QStringLiteral("/buffFile.txt"));
        statusBeforeDialog = QFileInfo::exists(userFolder + QStringLiteral("/userStatusFile.txt"));
    });

    mainWindow *window = getMainWindow();
    QVERIFY(window->startedUp());
    QCOMPARE(answer.timesShown(), 1);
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
    QVERIFY(!QFileInfo::exists(userFolder + QStringLiteral("/userSettingFile.txt")));
    QCOMPARE(window->userSettingFile, userFolder + QStringLiteral("/userSettingFile.txt"));
    QCOMPARE(window->buffFIle, userFolder + QStringLiteral("/buffFile.txt"));
    QCOMPARE(window->userStatusFile, userFolder + QStringLiteral("/userStatusFile.txt"));

    QCOMPARE(window->cardListPopup()->count(), 3);
    QCOMPARE(window->cardListPopup()->currentIndex(), 0);
    QCOMPARE(window->myCardProc.cardType, QStringLiteral("学校用062"));
    QVERIFY(window->dataViewText().isEmpty());
    QVERIFY(window->saveAsItem()->isEnabled());
    QVERIFY(window->About()->isEnabled());
    QVERIFY(window->debugModeFlg);
    QCOMPARE(m_beeps->count(), 1);   // the debug-mode switch
    QVERIFY(window->logArea()->isHidden());
    QCOMPARE(window->cardsInLabel()->text(),
             QStringLiteral("読み込みデータ　保持全数: 0　直近: 0　　複印個数: 0　複印枚数: 0"));
    QVERIFY(m_dialogs->messages().isEmpty());
}

void AppTest::firstRunDialogUntilAnIdentityIsGiven()
{
    const QString settings = dataFolder(m_folders->documents()) + QStringLiteral("/userSettingFile.txt");
    {
        FirstRunAnswer closed({});
        QVERIFY(getMainWindow()->startedUp());
        QCOMPARE(closed.timesShown(), 1);
        QVERIFY(!QFileInfo::exists(settings));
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
        QCOMPARE(readFileBytes(settings), settingsFile("北高校", "山田 太郎"));
        destroyMainWindow();
    }
    {
        FirstRunAnswer notExpected({});
        mainWindow *window = getMainWindow();
        QVERIFY(window->startedUp());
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
    QTest::newRow("name only") << QByteArray() << QByteArray("Y");
    QTest::newRow("organisation only") << QByteArray("Org") << QByteArray();
    QTest::newRow("a blank") << QByteArray(" ") << QByteArray();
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
    QTest::addColumn<QString>("blocked");   // relative to the temporary root
    QTest::addColumn<bool>("asFolder");     // the blocker is a folder, else a file
    QTest::addColumn<bool>("withSettings");
    QTest::newRow("user data folder is a file")
        << QStringLiteral("documents/Pelkorafolder") << false << false;
    QTest::newRow("documents folder is a file") << QStringLiteral("documents") << false << false;
    QTest::newRow("shared data folder is a file")
        << QStringLiteral("shared/Pelkorafolder") << false << false;
    QTest::newRow("settings file unreadable")
        << QStringLiteral("documents/Pelkorafolder/userSettingFile.txt") << true << false;
    QTest::newRow("buffer file unreadable")
        << QStringLiteral("documents/Pelkorafolder/buffFile.txt") << true << true;
    QTest::newRow("status file cannot be written")
        << QStringLiteral("documents/Pelkorafolder/userStatusFile.txt") << true << true;
}

void AppTest::startupFailureReportsAndStops()
{
    QFETCH(QString, blocked);
    QFETCH(bool, asFolder);
    QFETCH(bool, withSettings);
    const QDir root(m_folders->root());
    const QString blocker = root.filePath(blocked);
    QVERIFY(QDir().mkpath(QFileInfo(blocker).path()));
    if (asFolder)
        QVERIFY(QDir().mkpath(blocker));
    else {
        QVERIFY(!QFileInfo(blocker).isDir() || QDir(blocker).removeRecursively());
        writeFileBytes(blocker, "x");
    }
    if (withSettings)
        writeFileBytes(dataFolder(m_folders->documents()) + QStringLiteral("/userSettingFile.txt"),
                       settingsFile("Org", "Name"));

    FirstRunAnswer notExpected({});
    mainWindow *window = getMainWindow();
    QVERIFY(!window->startedUp());
    QCOMPARE(notExpected.timesShown(), 0);
    const QStringList messages = m_dialogs->messages();
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.first().contains(QFileInfo(blocker).fileName()), qPrintable(messages.first()));
    QVERIFY2(messages.first().contains(QStringLiteral(": ")), qPrintable(messages.first()));
    // The steps after the failure did not run.
    QVERIFY(!window->debugModeFlg);
    QCOMPARE(m_beeps->count(), 0);
}

void AppTest::unreadableDefinitionsFileIsReportedAndKept()
{
    // A folder where the definitions file should be: it cannot be read, so
    // the program says so and runs on the built-in definitions.
    const QString shared = dataFolder(m_folders->sharedDocuments());
    const QString definitions = shared + QStringLiteral("/cardDefinitions.text");
    QVERIFY(QDir().mkpath(definitions));
    QVERIFY(QDir().mkpath(dataFolder(m_folders->documents())));
    writeFileBytes(dataFolder(m_folders->documents()) + QStringLiteral("/userSettingFile.txt"),
                   settingsFile("Org", "Name"));

    FirstRunAnswer notExpected({});
    mainWindow *window = getMainWindow();
    QVERIFY(window->startedUp());
    QCOMPARE(m_dialogs->messages().size(), 1);
    QVERIFY2(m_dialogs->messages().first().contains(QStringLiteral("cardDefinitions.text")),
             qPrintable(m_dialogs->messages().first()));
    QCOMPARE(window->cardListPopup()->count(), 3);
    QVERIFY(QFileInfo::exists(dataFolder(m_folders->documents()) + QStringLiteral("/buffFile.txt")));

    // Choosing another card is refused a save rather than writing over the file.
    window->cardListPopup()->setCurrentIndex(1);
    QVERIFY(QFileInfo(definitions).isDir());
}

// ---- the end ----

void AppTest::closingTheMainWindowQuits_data()
{
    QTest::addColumn<bool>("byExitItem");
    QTest::addColumn<bool>("otherWindowOpen");
    QTest::newRow("close") << false << false;
    QTest::newRow("close, another window open") << false << true;
    QTest::newRow("Exit item, another window open") << true << true;
}

void AppTest::closingTheMainWindowQuits()
{
    QFETCH(bool, byExitItem);
    QFETCH(bool, otherWindowOpen);
    FirstRunAnswer answer({true, {}, QStringLiteral("N")});
    mainWindow *window = getMainWindow();
    QVERIFY(window->startedUp());

    QWidget other;
    if (otherWindowOpen)
        other.show();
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
    if (QStandardPaths::findExecutable(QStringLiteral("xvfb-run")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("import")).isEmpty())
        QSKIP("xvfb-run or import is not installed");
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/pelkora");
    if (!QFileInfo(program).isExecutable())
        QSKIP("the program is not built beside the tests");
    const QString script = QDir::cleanPath(QStringLiteral(TEST_DATA_DIR "/../../../scripts/screenshots.sh"));
    QTemporaryDir out;
    QProcess run;
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(QStringLiteral("bash"), {script, program, out.path()});
    QVERIFY(run.waitForFinished(180000));
    QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0,
             run.readAll().constData());
    for (const char *shot : {"first-run.png", "main-window.png"})
        QVERIFY2(QFileInfo(out.filePath(QLatin1String(shot))).size() > 1000, shot);
}

QTEST_MAIN(AppTest)
#include "tst_app.moc"
