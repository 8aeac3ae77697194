// The fault matrix: what an operator's computer can throw at the program while
// it reads cards, on real files in temporary folders and with the fake reader
// on a pseudo-terminal. For every row: the program goes on, one clear message
// names the file or the reader, and every line read before the fault is in
// the buffer file afterwards (or, where the buffer file itself cannot be
// written, the earlier file is intact and the lines reach it once the fault
// is gone).
#include "mainwindow/mainwindow.h"
#include "platform/serialportlist.h"
#include "reader/readercommands.h"
#include "support/beepcounter.h"
#include "support/fakereader.h"
#include "support/filebytes.h"
#include "support/scripteddialogs.h"
#include "support/tempfolders.h"
#include "support/whenready.h"
#include "support/windowfiles.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

using readercommands::idleCaption;

namespace {

const QByteArray kCardData = FakeReader::cardData({"1@", " ", "2931", "0@5@"});
const QString kCardEmpty = QStringLiteral("Card empty");
const QString kNoReply = QStringLiteral("No reply after 'Send Card");
const QString kSerialError = QStringLiteral("An error occured while reading data from the device.");
const QString kLostCard = QStringLiteral("Time out in 1st reading card (1)");

QList<FakeCard> deck(int cards)
{
    return QList<FakeCard>(cards, FakeReader::card(kCardData));
}

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// A small tmpfs over a folder for the life of the object. Only root may
// mount, and not in every container: isValid() says whether it worked.
class TmpfsMount
{
public:
    TmpfsMount(const QString &folder, const char *options)
        : m_folder(QFile::encodeName(folder))
    {
        m_mounted = ::mount("tmpfs", m_folder.constData(), "tmpfs", 0, options) == 0;
        if (!m_mounted)
            m_error = systemError();
    }
    ~TmpfsMount()
    {
        if (m_mounted)
            ::umount2(m_folder.constData(), MNT_DETACH);
    }
    TmpfsMount(const TmpfsMount &) = delete;
    TmpfsMount &operator=(const TmpfsMount &) = delete;

    bool isValid() const { return m_mounted; }
    QString error() const { return m_error; }
    // Read-only holds for root too.
    bool setReadOnly(bool readOnly)
    {
        const unsigned long flags = MS_REMOUNT | (readOnly ? MS_RDONLY : 0);
        return ::mount("tmpfs", m_folder.constData(), "tmpfs", flags, nullptr) == 0;
    }

private:
    QByteArray m_folder;
    bool m_mounted = false;
    QString m_error;
};

// The append-only flag of a folder: new entries can be made in it, but no
// entry replaced or removed, root or not. A file written beside its target
// and moved over it then fails at the very last step, the commit.
bool setAppendOnly(const QString &folder, bool on, QString *error = nullptr)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) {
        if (error)
            *error = systemError();
        return false;
    }
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        flags = on ? flags | FS_APPEND_FL : flags & ~FS_APPEND_FL;
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    if (!done && error)
        *error = systemError();
    ::close(fd);
    return done;
}

// Fills the file system of `folder` to the last byte.
void fillUp(const QString &path)
{
    QFile filler(path);
    QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(4096, 'f');
    while (filler.write(block) == block.size()) {
    }
    while (filler.write("f", 1) == 1) {
    }
}

} // namespace

class FaultMatrix : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void fileFaults_data();
    void fileFaults();
    void readerFaults_data();
    void readerFaults();
    void repliesSplitAtEveryByte_data();
    void repliesSplitAtEveryByte();
    void secondReadDuringARead();
    void windowClosedDuringARead_data();
    void windowClosedDuringARead();

private:
    void makeWindow();
    // A run with `cards` cards in the hopper; it ends at the empty hopper.
    void read(int cards);
    QStringList viewLines() const;
    void verifyBufferHoldsView(int lines);

    std::unique_ptr<TempFolders> m_folders;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<BeepCounter> m_beeps;
    std::unique_ptr<FakeReader> m_reader;
    std::unique_ptr<TmpfsMount> m_mount;
    std::unique_ptr<mainWindow> m_window;
    QString m_dataFolder;
    QString m_decoded;   // the line of kCardData
};

void FaultMatrix::init()
{
    m_folders = std::make_unique<TempFolders>();
    QVERIFY(m_folders->isValid());
    m_dataFolder = QDir(m_folders->documents()).filePath(QStringLiteral("Pelkorafolder"));
    QVERIFY(QDir().mkpath(m_dataFolder));
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_beeps = std::make_unique<BeepCounter>();
    m_reader = std::make_unique<FakeReader>();
    QVERIFY(m_reader->isValid());
    m_reader->useAsOnlyPort();
}

void FaultMatrix::cleanup()
{
    m_window.reset();
    setAppendOnly(m_dataFolder, false);
    m_mount.reset();
    m_reader.reset();
    platform::SerialPortList::setProvider({});
    m_beeps.reset();
    m_dialogs.reset();
    m_folders.reset();
}

void FaultMatrix::makeWindow()
{
    m_window = windowWithFilesIn(m_dataFolder);
    QVERIFY(readyToRead(*m_window));
    m_window->myCardProc.buffStr.setText(QString::fromLatin1(kCardData));
    m_decoded = m_window->myCardProc.getCertainString();
    m_window->multiMarkCount = 0;
    m_window->multiMarkCards = 0;
    QVERIFY(!m_decoded.isEmpty());
}

void FaultMatrix::read(int cards)
{
    m_reader->setDeck(deck(cards));
    m_window->goButton()->click();
}

QStringList FaultMatrix::viewLines() const
{
    QStringList lines = m_window->dataViewText().split(QLatin1Char('\r'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

void FaultMatrix::verifyBufferHoldsView(int lines)
{
    QCOMPARE(viewLines(), QStringList(lines, m_decoded));
    QCOMPARE(readFileBytes(m_window->buffFIle), (m_window->dataViewText() + QLatin1Char('\n')).toUtf8());
}

// ------------------------------------------------------------------ files

void FaultMatrix::fileFaults_data()
{
    // What fails, and the file that the one message must name (in the user
    // data folder, or the shared one for the definitions file).
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("named");

    QTest::newRow("data folder replaced by a file") << "folder is a file" << "buffFile.txt";
    QTest::newRow("data folder read-only (a read-only mount)") << "read-only" << "buffFile.txt";
    QTest::newRow("buffer file replaced by a folder") << "buffer is a folder" << "buffFile.txt";
    QTest::newRow("status file replaced by a folder") << "status is a folder" << "userStatusFile.txt";
    QTest::newRow("settings file replaced by a folder") << "settings is a folder" << "userSettingFile.txt";
    QTest::newRow("definitions file replaced by a folder") << "definitions is a folder"
                                                            << "cardDefinitions.text";
    QTest::newRow("atomic commit fails (the move is refused)") << "commit" << "buffFile.txt";
    QTest::newRow("disk full (a small tmpfs)") << "full" << "buffFile.txt";
}

void FaultMatrix::fileFaults()
{
    QFETCH(QString, fault);
    QFETCH(QString, named);

    if (fault == QLatin1String("read-only") || fault == QLatin1String("full")) {
        m_mount = std::make_unique<TmpfsMount>(m_dataFolder, fault == QLatin1String("full") ? "size=64k" : "size=1m");
        if (!m_mount->isValid())
            QSKIP(qPrintable(QStringLiteral("no tmpfs can be mounted here (%1): the test needs root with "
                                            "the right to mount").arg(m_mount->error())));
    }
    makeWindow();
    mainWindow &w = *m_window;
    const QString sharedFolder = QFileInfo(w.myCardProc.cardDefFile).path();
    const QString namedPath = QDir(named == QLatin1String("cardDefinitions.text") ? sharedFolder : m_dataFolder)
                                  .filePath(named);

    // Three lines read and stored before the fault.
    read(3);
    QCOMPARE(m_dialogs->messages(), QStringList{kCardEmpty});
    verifyBufferHoldsView(3);
    const QByteArray storedBefore = readFileBytes(w.buffFIle);
    m_dialogs->clear();

    // Where the buffer file stored before the fault is while it lasts.
    QString earlierBuffer = w.buffFIle;
    const QString aside = QDir(m_folders->root()).filePath(QStringLiteral("aside"));
    auto replaceByFolder = [&](const QString &path) {
        QVERIFY(QDir().rename(path, aside));
        QVERIFY(QDir().mkpath(path));
        writeFileBytes(QDir(path).filePath(QStringLiteral("inside")), "x");
    };
    auto putBack = [&](const QString &path) {
        QVERIFY(QDir(path).removeRecursively());
        QVERIFY(QDir().rename(aside, path));
    };
    const QString filler = QDir(m_dataFolder).filePath(QStringLiteral("filler"));
    QString why;

    // ---- the fault ----
    if (fault == QLatin1String("folder is a file")) {
        QVERIFY(QDir().rename(m_dataFolder, aside));
        writeFileBytes(m_dataFolder, "x");
        earlierBuffer = QDir(aside).filePath(QStringLiteral("buffFile.txt"));
    } else if (fault == QLatin1String("read-only")) {
        QVERIFY(m_mount->setReadOnly(true));
    } else if (fault == QLatin1String("buffer is a folder")) {
        replaceByFolder(w.buffFIle);
        earlierBuffer = aside;
    } else if (fault == QLatin1String("status is a folder")) {
        replaceByFolder(w.userStatusFile);
    } else if (fault == QLatin1String("settings is a folder")) {
        w.saveUserSetting();
        replaceByFolder(w.userSettingFile);
    } else if (fault == QLatin1String("definitions is a folder")) {
        replaceByFolder(w.myCardProc.cardDefFile);
    } else if (fault == QLatin1String("commit")) {
        if (!setAppendOnly(m_dataFolder, true, &why))
            QSKIP(qPrintable(QStringLiteral("the append-only flag cannot be set on a folder here (%1)").arg(why)));
    } else if (fault == QLatin1String("full")) {
        fillUp(filler);
    }

    // ---- what the operator does meanwhile ----
    const bool readsCards = !fault.startsWith(QLatin1String("settings")) && !fault.startsWith(QLatin1String("definitions"));
    if (fault == QLatin1String("settings is a folder"))
        w.senseArrows_Up();
    else if (fault == QLatin1String("definitions is a folder"))
        w.cardListPopup()->setCurrentIndex(1);
    else
        read(2);

    // The file's box, with the system's reason; after a read, the read's own
    // message too, which the failed write does not hide.
    const QStringList messages = m_dialogs->messages();
    QCOMPARE(messages.size(), readsCards ? 2 : 1);
    QVERIFY2(messages.first().startsWith(namedPath + QStringLiteral(": ")), qPrintable(messages.first()));
    QVERIFY(messages.first().size() > namedPath.size() + 2);
    if (readsCards)
        QCOMPARE(messages.at(1), kCardEmpty);
    QVERIFY(!w.isReading());
    QVERIFY(!w.myOMR.isOpen());
    QCOMPARE(w.goButton()->text(), idleCaption());
    QCOMPARE(viewLines(), QStringList(readsCards ? 5 : 3, m_decoded));
    if (fault == QLatin1String("status is a folder")) {
        // The buffer goes first: its lines are stored, only the counters are not.
        verifyBufferHoldsView(5);
    } else {
        // A failed write leaves the earlier file as it was.
        QCOMPARE(readFileBytes(earlierBuffer), storedBefore);
    }

    // ---- the fault is mended: the next read stores every line ----
    if (fault == QLatin1String("folder is a file")) {
        QVERIFY(QFile::remove(m_dataFolder));
        QVERIFY(QDir().rename(aside, m_dataFolder));
    } else if (fault == QLatin1String("read-only")) {
        QVERIFY(m_mount->setReadOnly(false));
    } else if (fault == QLatin1String("buffer is a folder")) {
        putBack(w.buffFIle);
    } else if (fault == QLatin1String("status is a folder")) {
        putBack(w.userStatusFile);
    } else if (fault == QLatin1String("settings is a folder")) {
        putBack(w.userSettingFile);
    } else if (fault == QLatin1String("definitions is a folder")) {
        putBack(w.myCardProc.cardDefFile);
        // The card read next is read under the first definition again, and
        // that choice is stored.
        w.cardListPopup()->setCurrentIndex(0);
        QCOMPARE(m_dialogs->messages().size(), 1);
        QCOMPARE(readFileBytes(w.myCardProc.cardDefFile).split('\n').value(1), QByteArray("0"));
    } else if (fault == QLatin1String("commit")) {
        QVERIFY(setAppendOnly(m_dataFolder, false));
    } else if (fault == QLatin1String("full")) {
        QVERIFY(QFile::remove(filler));
    }
    m_dialogs->clear();
    read(1);
    QCOMPARE(m_dialogs->messages(), QStringList{kCardEmpty});
    const int total = readsCards ? 6 : 4;
    verifyBufferHoldsView(total);
    QCOMPARE(readFileBytes(w.userStatusFile).split('\n').value(10), QByteArray::number(total));
}

// ----------------------------------------------------------------- reader

void FaultMatrix::readerFaults_data()
{
    // Five cards in the hopper; the third one meets the fault.
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("lines");

    QTest::newRow("reader silent") << "silent" << QStringList{kNoReply} << 2;
    QTest::newRow("reader silent after the count") << "silent data"
                                                   << QStringList{kCardEmpty + QLatin1Char('\n') + kLostCard} << 4;
    QTest::newRow("garbage for a status") << "garbage status" << QStringList{QStringLiteral("\x15\xff\x7f#")} << 2;
    QTest::newRow("garbage for a count") << "garbage count" << QStringList{kCardEmpty} << 5;
    QTest::newRow("garbage for card data") << "garbage data" << QStringList{kCardEmpty} << 5;
    QTest::newRow("reader hangs up mid-run")
        << "hang-up" << QStringList{kSerialError, kNoReply + QLatin1Char('\n') + kLostCard} << 2;
}

void FaultMatrix::readerFaults()
{
    QFETCH(QString, fault);
    QFETCH(QStringList, messages);
    QFETCH(int, lines);
    makeWindow();
    mainWindow &w = *m_window;

    QList<FakeCard> cards = deck(5);
    FakeCard &third = cards[2];
    if (fault == QLatin1String("silent")) {
        third.statusShape.silent = true;
    } else if (fault == QLatin1String("silent data")) {
        third.dataShape.silent = true;
    } else if (fault == QLatin1String("garbage status")) {
        third.status = "\x15\xff\x7f#";
    } else if (fault == QLatin1String("garbage count")) {
        third.count = QByteArray("\xfe?\x00", 3);
    } else if (fault == QLatin1String("garbage data")) {
        QByteArray junk;
        for (int i = 0; i < 256; ++i)
            junk += char(i * 37 % 256);
        third.data = junk + '\r' + junk.left(11) + '\r' + junk.mid(40, 7) + '\r' + junk.right(9) + '\r';
    } else if (fault == QLatin1String("hang-up")) {
        third.dataShape.hangUpAtByte = 6;
    }
    m_reader->setDeck(cards);

    w.goButton()->click();

    QCOMPARE(m_dialogs->messages(), messages);
    QVERIFY(!w.isReading());
    QVERIFY(!w.myOMR.isOpen());
    QCOMPARE(w.goButton()->text(), idleCaption());
    QStringList view = viewLines();
    QCOMPARE(view.size(), lines);
    // Whatever the third card gave, the lines of the cards before it are
    // there, first, as they were read, and the buffer file holds the view.
    QCOMPARE(view.mid(0, 2), QStringList(2, m_decoded));
    QCOMPARE(readFileBytes(w.buffFIle), (w.dataViewText() + QLatin1Char('\n')).toUtf8());
}

void FaultMatrix::repliesSplitAtEveryByte_data()
{
    QTest::addColumn<QString>("reply");
    QTest::addColumn<int>("at");
    for (int at = 1; at < 3; ++at)
        QTest::addRow("count split after byte %d", at) << "count" << at;
    for (int at = 1; at < kCardData.size(); ++at)
        QTest::addRow("data split after byte %d", at) << "data" << at;
}

void FaultMatrix::repliesSplitAtEveryByte()
{
    QFETCH(QString, reply);
    QFETCH(int, at);
    makeWindow();
    mainWindow &w = *m_window;
    FakeCard card = FakeReader::card(kCardData);
    FakeReplyShape &shape = reply == QLatin1String("count") ? card.countShape : card.dataShape;
    shape.splitAt = {at};
    shape.gapMs = 40;
    m_reader->setDeck({card});

    w.testButton()->click();

    QCOMPARE(m_dialogs->messages(), QStringList());
    verifyBufferHoldsView(1);
}

// ------------------------------------------------------------ the operator

void FaultMatrix::secondReadDuringARead()
{
    makeWindow();
    mainWindow &w = *m_window;
    m_reader->setDeck(deck(20));
    // The test button, its menu item and the start button's stop during a run.
    WhenReady press([this] { return m_reader->cardsFed() == 3; }, [this] {
        m_window->testButton()->click();
        m_window->testOMRMenu()->trigger();
        m_window->goButton()->click();
    });

    w.goButton()->click();

    QVERIFY(press.done());
    QCOMPARE(m_beeps->count(), 2);   // no read inside the read, but no silence either
    QCOMPARE(m_dialogs->messages(), QStringList{readercommands::stopMessage()});
    QCOMPARE(w.cardsInRecent, qint64(3));
    verifyBufferHoldsView(3);
}

void FaultMatrix::windowClosedDuringARead_data()
{
    QTest::addColumn<bool>("bufferWritable");
    QTest::newRow("lines stored") << true;
    QTest::newRow("buffer file cannot be written") << false;
}

void FaultMatrix::windowClosedDuringARead()
{
    QFETCH(bool, bufferWritable);
    makeWindow();
    mainWindow &w = *m_window;
    w.show();
    if (!bufferWritable)
        QVERIFY(QDir().mkpath(QDir(w.buffFIle).filePath(QStringLiteral("in the way"))));
    m_reader->setDeck(deck(50));
    WhenReady closing([this] { return m_reader->cardsFed() == 4; }, [this] { m_window->close(); });

    w.goButton()->click();

    QVERIFY(closing.done());
    QVERIFY(!w.isReading());
    QVERIFY(!w.myOMR.isOpen());
    QCOMPARE(viewLines(), QStringList(4, m_decoded));
    if (bufferWritable) {
        // The operator is leaving: no box, and the lines are kept.
        QVERIFY(!w.isVisible());
        QCOMPARE(m_dialogs->messages(), QStringList());
        verifyBufferHoldsView(4);
    } else {
        // The lines could not be stored: the window stays, with them in view,
        // and says why, and why the read ended.
        QVERIFY(w.isVisible());
        const QStringList messages = m_dialogs->messages();
        QCOMPARE(messages.size(), 2);
        QVERIFY2(messages.first().startsWith(w.buffFIle + QStringLiteral(": ")), qPrintable(messages.first()));
        QCOMPARE(messages.at(1), readercommands::stopMessage());
    }
}

QTEST_MAIN(FaultMatrix)
#include "tst_faults.moc"
