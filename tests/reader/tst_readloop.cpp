#include "suites.h"

#include "app/app.h"
#include "editor/carddefsettingwindow.h"
#include "mainwindow/mainwindow.h"
#include "platform/dialogs.h"
#include "platform/serialportlist.h"
#include "platform/updownarrows.h"
#include "platform/yieldevents.h"
#include "reader/readercommands.h"
#include "scriptedline.h"
#include "support/beepcounter.h"
#include "support/comboboxrows.h"
#include "support/definitionsfile.h"
#include "support/exportlines.h"
#include "support/fakereader.h"
#include "support/filebytes.h"
#include "support/laterstart.h"
#include "support/scripteddialogs.h"
#include "support/tempfolders.h"
#include "support/unusablefolder.h"
#include "support/whenready.h"
#include "support/windowfiles.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>

using readercommands::idleCaption;
using readercommands::runCaption;
using Command = FakeReader::Command;

Q_DECLARE_METATYPE(FakeReader::Command)

namespace {

const QByteArray kCardData = FakeReader::cardData({"1@", " ", "2931", "0@5@"});
const QString kStop = QStringLiteral("停止ボタンが押されました。");
const QString kSerialError = QStringLiteral("An error occured while reading data from the device.");
const QString kNoReply = QStringLiteral("No reply after 'Send Card");

QList<FakeCard> deck(int cards)
{
    return QList<FakeCard>(cards, FakeReader::card(kCardData));
}

// A reader over a scripted line: the cancel is answered with "0", each
// send-card command with the next of `statuses` (then "B"), the count with
// the number of lines of `data` in three digits and the data command with
// `data`, each after `delay` yields. A command kind in `silent` gets no
// answer; `oddCount` and `lastFieldDelay` change the answers of the card
// whose number (from 1) is `odd`: its count, and its data from `oddSplit`
// on (-1: the start of the last line) after `lastFieldDelay` yields.
struct ScriptedReader
{
    ScriptedLine line;
    QList<QByteArray> statuses;
    QByteArray data = kCardData;
    int delay = 0;
    QList<Command> silent;
    int fed = 0;
    int odd = 0;
    QByteArray oddCount;
    int lastFieldDelay = -1;
    qsizetype oddSplit = -1;
    std::function<void(Command)> afterAnswer;

    explicit ScriptedReader(int cards = 1) : statuses(cards, "0")
    {
        line.onWrite = [this](const QByteArray &command) { answer(command); };
    }

    void answer(const QByteArray &command)
    {
        const Command kind = FakeReader::classify(command);
        if (silent.contains(kind))
            return;
        switch (kind) {
        case Command::Cancel:
            line.arrive("0", delay);
            break;
        case Command::SendCard:
            line.arrive(fed < statuses.size() ? statuses[fed] : QByteArray("B"), delay);
            ++fed;
            break;
        case Command::Count:
            line.arrive(fed == odd && !oddCount.isEmpty()
                                ? oddCount
                                : QByteArray::number(data.count('\r')).rightJustified(3, '0'),
                        delay);
            break;
        case Command::Data:
            if (fed == odd && lastFieldDelay >= 0) {
                const qsizetype split = oddSplit >= 0 ? oddSplit : lastLineStart();
                line.arrive(data.left(split), delay);
                line.arrive(data.mid(split), lastFieldDelay);
            } else {
                line.arrive(data, delay);
            }
            break;
        default:
            break;
        }
        if (afterAnswer)
            afterAnswer(kind);
    }

    // After the CR (and LF) that ends the next-to-last line.
    qsizetype lastLineStart() const
    {
        const qsizetype lastEnd = data.endsWith("\r\n") ? data.size() - 2 : data.size() - 1;
        qsizetype start = data.lastIndexOf('\r', lastEnd - 1) + 1;
        return data.mid(start, 1) == "\n" ? start + 1 : start;
    }
};

// What the window shows of the read at a moment: whether the view and the
// counter label paint, the view's lines as the widget holds them, the label.
struct ShownRead
{
    bool painting = false;
    QStringList lines;
    QString label;
};

ShownRead shownRead(mainWindow &w)
{
    return {w.DataViewArea()->updatesEnabled() && w.cardsInLabel()->updatesEnabled(),
            w.DataViewArea()->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts),
            w.cardsInLabel()->text()};
}

// The counter label with the only-one-mark part, as the window starts.
QString counterLabel(qint64 total, qint64 recent, qint64 multiMarks, qint64 multiMarkCards)
{
    return QStringLiteral("読み込みデータ\u3000保持全数: %1\u3000直近: %2\u3000\u3000複印個数: %3\u3000複印枚数: %4")
            .arg(total).arg(recent).arg(multiMarks).arg(multiMarkCards);
}

// The line `w` reads from a card's `data`, its counters left as they were.
QString decodedIn(mainWindow &w, const QByteArray &data)
{
    const qint64 count = w.multiMarkCount;
    const qint64 cards = w.multiMarkCards;
    w.myCardProc.buffStr.setText(QString::fromLatin1(data));
    const QString line = w.myCardProc.getCertainString();
    w.multiMarkCount = count;
    w.multiMarkCards = cards;
    return line;
}

QStringList logLines(mainWindow &w)
{
    return w.logArea()->toPlainText().split(QLatin1Char('\n'));
}

// Log lines that end in `entry` (an entry after one that ends in a blank
// continues its line).
qsizetype logLinesEndingIn(mainWindow &w, const QString &entry)
{
    const QStringList lines = logLines(w);
    return std::count_if(lines.begin(), lines.end(), [&entry](const QString &line) { return line.endsWith(entry); });
}

// How a modal window comes up over a read.
enum class ModalWay { About, DebugLogSave, SettingsFailure };

} // namespace

Q_DECLARE_METATYPE(ModalWay)

class TestReadLoop : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void initialisationBytes_data();
    void initialisationBytes();
    void testRead();
    void runOf200Cards();
    void statusBEndsRun();
    void stopDuringCard_data();
    void stopDuringCard();
    void stopDuringErrorCard();
    void noAnswerToCancel();
    void noAnswerToSendCard();
    void lostCardsAreReported_data();
    void lostCardsAreReported();
    void splitReplies_data();
    void splitReplies();
    void lateBytesBeginTheNextReply();
    void crLfCardsReadAsCrCards_data();
    void crLfCardsReadAsCrCards();
    void inputWaitingAtOpenIsDiscarded();
    void hangUpMidRun();
    void noSecondReadDuringARun();
    void noRunDuringATestRead();
    void closingDuringRunQuitsAfterIt_data();
    void closingDuringRunQuitsAfterIt();
    void portNotOpen_data();
    void portNotOpen();
    void portListFollowsPorts();
    void opensThePortNowAtTheRow();
    void noPortScanDuringARead_data();
    void noPortScanDuringARead();
    void statusMessageOfWindow();

    void waitsOfATestRead_data();
    void waitsOfATestRead();
    void waitsOnTheSerialLine();
    void staleBytesAreNoReply_data();
    void staleBytesAreNoReply();
    void lostCountIsNotTheNextStatus();
    void initialisationEveryRead();
    void stopDuringTheLastCard();
    void counterLabelAfterEveryCard();
    void paintingWaitsForTheSettle();
    void boxesShowTheWholeRead_data();
    void boxesShowTheWholeRead();
    void modalWindowsShowTheReadSoFar_data();
    void modalWindowsShowTheReadSoFar();
    void lostCardLeavesNothingHeld_data();
    void lostCardLeavesNothingHeld();
    void statusFileAfterARead();
    void textsOfFailedOpeningAndInit();
    void failedFinalWrite_data();
    void failedFinalWrite();
    void editorChangesWaitForTheRunsEnd_data();
    void editorChangesWaitForTheRunsEnd();

private:
    void makeWindow();
    // The program's own main window, the one the editor reaches, started on
    // these user definitions with slot `chosen` chosen, in place of the
    // fixture's window.
    void startProgram(const QList<cardDefinitionClass> &stored, qint64 chosen);
    QString definitionsPath() const;
    void runTest();   // a test read, as the test button starts it
    void runMany();   // a run, as the start button starts it
    QString decoded(const QByteArray &data);
    QStringList viewLines() const;

    std::unique_ptr<TempFolders> m_folders;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<FakeReader> m_reader;
    std::unique_ptr<mainWindow> m_window;
    std::unique_ptr<BeepCounter> m_beeps;
    std::unique_ptr<ScriptedReader> m_scripted;
    // Reads over a scripted line in place of the serial one.
    ScriptedReader &scripted(int cards = 1);
};

ScriptedReader &TestReadLoop::scripted(int cards)
{
    m_scripted = std::make_unique<ScriptedReader>(cards);
    m_window->setReaderLine(&m_scripted->line);
    return *m_scripted;
}

void TestReadLoop::init()
{
    m_folders = std::make_unique<TempFolders>();
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_beeps = std::make_unique<BeepCounter>();
    m_reader = std::make_unique<FakeReader>();
    QVERIFY(m_reader->isValid());
    m_reader->useAsOnlyPort();
    makeWindow();
    QCOMPARE(m_window->DevicesPopupMenu()->currentIndex(), 0);
}

void TestReadLoop::cleanup()
{
    platform::setYieldObserver({});
    m_window.reset();
    m_scripted.reset();
    m_reader.reset();
    platform::SerialPortList::setProvider({});
    m_beeps.reset();
    m_dialogs.reset();
    m_folders.reset();
}

void TestReadLoop::makeWindow()
{
    m_window = windowWithFilesIn(m_folders->documents());
    QVERIFY(readyToRead(*m_window));
}

void TestReadLoop::startProgram(const QList<cardDefinitionClass> &stored, qint64 chosen)
{
    m_window.reset();
    QVERIFY(writeKnownIdentity(*m_folders));
    QVERIFY(QDir().mkpath(QFileInfo(definitionsPath()).path()));
    writeFileBytes(definitionsPath(), definitionsFileBytes(stored, chosen));
    // Owned here like the fixture's window; getMainWindow forgets it once deleted.
    m_window.reset(getMainWindow());
    QVERIFY(m_window->startedUp());
    m_window->DeviceListUpdator_Action();
}

QString TestReadLoop::definitionsPath() const
{
    return definitionsFileIn(*m_folders);
}

void TestReadLoop::runTest()
{
    m_window->testButton()->click();
}

void TestReadLoop::runMany()
{
    m_window->goButton()->click();
}

QString TestReadLoop::decoded(const QByteArray &data)
{
    return decodedIn(*m_window, data);
}

QStringList TestReadLoop::viewLines() const
{
    QStringList lines = m_window->dataViewText().split(QLatin1Char('\r'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// ------------------------------------------------------------ the exchange

void TestReadLoop::initialisationBytes_data()
{
    QTest::addColumn<QString>("threshold");
    QTest::addColumn<bool>("onlyOneMark");
    QTest::addColumn<qint64>("eaValue");
    QTest::addColumn<QByteArray>("dl");
    QTest::addColumn<QByteArray>("dd");
    QTest::newRow("3, only one mark") << "3" << true << qint64(5) << QByteArray("03") << QByteArray("01");
    QTest::newRow("3, value 5") << "3" << false << qint64(5) << QByteArray("03") << QByteArray("05");
    QTest::newRow("16, value 0") << "16" << false << qint64(0) << QByteArray("16") << QByteArray("00");
    QTest::newRow("loaded -5, value 123") << "-5" << false << qint64(123) << QByteArray("95") << QByteArray("23");
}

void TestReadLoop::initialisationBytes()
{
    QFETCH(QString, threshold);
    QFETCH(bool, onlyOneMark);
    QFETCH(qint64, eaValue);
    QFETCH(QByteArray, dl);
    QFETCH(QByteArray, dd);
    m_window->sensitiveValue()->setText(threshold);
    m_window->onlyOneMarkCheckbox()->setChecked(onlyOneMark);
    m_window->PelkoraEAComDefValue = eaValue;
    m_reader->setDeck(deck(1));

    runTest();

    const QByteArray expected = QByteArray("\x18\x0d" "\x13" "12\x0d" "\x10" "T\x0d" "\x02" "2\x0d")
            + "\x10" "DL" + dl + "\x0d" + "\x13" "DD" + dd + "\x0d"
            + "?\x0d" "\x05" "T\x0d" "\x10" "ED001004\x0d";
    QCOMPARE(m_reader->received(), expected);
}

void TestReadLoop::testRead()
{
    mainWindow &w = *m_window;
    m_reader->setDeck(deck(1));
    w.cardsInTotal = 7;
    w.cardsInRecent = 4;
    w.logArea()->show();   // the log keeps entries only while shown
    QStringList captions;
    bool popupDisabled = false;
    WhenReady during([this] { return m_reader->cardsFed() == 1; }, [&] {
        captions << m_window->goButton()->text();
        popupDisabled = !m_window->DevicesPopupMenu()->isEnabled();
    });

    runTest();

    QVERIFY(during.done());
    QCOMPARE(captions, QStringList{idleCaption()});
    QVERIFY(popupDisabled);
    QCOMPARE(w.goButton()->text(), idleCaption());
    QVERIFY(w.DevicesPopupMenu()->isEnabled());
    QVERIFY(!w.myOMR.isOpen());
    QVERIFY(!w.isReading());
    QCOMPARE(w.cardsInRecent, qint64(1));
    QCOMPARE(w.cardsInTotal, qint64(8));
    QCOMPARE(viewLines(), QStringList{decoded(kCardData)});
    QCOMPARE(readFileBytes(w.buffFIle), (w.dataViewText() + QLatin1Char('\n')).toUtf8());
    QVERIFY(QFile::exists(w.userStatusFile));
    QVERIFY(w.cardsInLabel()->text().contains(QStringLiteral("8")));
    // Neither a box nor an alert: the line's own refusals (RTS and DTR on a
    // pseudo-terminal) are no error.
    QCOMPARE(m_dialogs->messages(), QStringList());
    QCOMPARE(m_beeps->count(), 0);
    QCOMPARE(w.gError, QString());

    // The entries in the order of the exchange.
    const QString log = w.logArea()->toPlainText();
    qsizetype at = 0;
    for (const char *entry : {"Open Connection: ", " Successed.", " RequestToSend set to true",
                              "CAN CR: 48", "send one card: 0", "doReadCard",
                              "count Timing marks: 004", "1st time 004", "ED Command executed.",
                              "exit from getReadAllColumns,:0"}) {
        at = log.indexOf(QLatin1String(entry), at);
        QVERIFY2(at >= 0, entry);
    }
}

void TestReadLoop::runOf200Cards()
{
    mainWindow &w = *m_window;
    m_reader->setDeck(deck(201));
    QString caption;
    WhenReady during([this] { return m_reader->cardsFed() == 100; },
                     [&] { caption = m_window->goButton()->text(); });

    runMany();

    QCOMPARE(caption, runCaption());
    QCOMPARE(m_reader->cardsFed(), 200);
    QCOMPARE(m_reader->commandCount(Command::SendCard), 200);
    QCOMPARE(w.cardsInRecent, qint64(200));
    QCOMPARE(w.cardsInTotal, qint64(200));
    QCOMPARE(viewLines().size(), 200);
    QCOMPARE(m_dialogs->messages(), QStringList());
    QCOMPARE(w.goButton()->text(), idleCaption());
}

void TestReadLoop::statusBEndsRun()
{
    mainWindow &w = *m_window;
    w.cardsInTotal = 10;
    m_reader->setDeck(deck(36));   // card 37 finds the hopper empty: "B"

    runMany();

    QCOMPARE(m_reader->commandCount(Command::SendCard), 37);
    QCOMPARE(w.cardsInRecent, qint64(36));
    QCOMPARE(w.cardsInTotal, qint64(46));
    QCOMPARE(viewLines().size(), 36);
    QCOMPARE(m_dialogs->messages(), QStringList{QStringLiteral("Card empty")});
    QCOMPARE(w.goButton()->text(), idleCaption());
    QCOMPARE(readFileBytes(w.buffFIle).count('\r'), 36);
}

void TestReadLoop::stopDuringCard_data()
{
    QTest::addColumn<bool>("byMenu");
    QTest::newRow("start button") << false;
    QTest::newRow("menu item") << true;
}

void TestReadLoop::stopDuringCard()
{
    QFETCH(bool, byMenu);
    mainWindow &w = *m_window;
    m_reader->setDeck(deck(50));
    WhenReady stop([this] { return m_reader->cardsFed() == 10; }, [&] {
        if (byMenu)
            m_window->readCardMenu()->trigger();
        else
            m_window->goButton()->click();
    });

    runMany();

    QVERIFY(stop.done());
    QCOMPARE(m_reader->commandCount(Command::SendCard), 10);
    QCOMPARE(w.cardsInRecent, qint64(10));
    QCOMPARE(viewLines().size(), 10);   // card 10 was finished
    QCOMPARE(m_dialogs->messages(), QStringList{kStop});
    QVERIFY(w.abortReading);            // stays set until the next start
    QCOMPARE(m_beeps->count(), 0);

    // The next start clears it before reading.
    m_reader->setDeck(deck(2));
    m_dialogs->clear();
    runMany();
    QCOMPARE(w.cardsInRecent, qint64(2));
    QCOMPARE(m_dialogs->messages(), QStringList{QStringLiteral("Card empty")});
}

void TestReadLoop::stopDuringErrorCard()
{
    mainWindow &w = *m_window;
    QList<FakeCard> cards = deck(5);
    cards[4].status = "1";
    cards[4].statusShape.delayMs = 200;   // the press comes while it is awaited
    m_reader->setDeck(cards);
    WhenReady stop([this] { return m_reader->cardsFed() == 5; }, [this] { runMany(); });

    runMany();

    QVERIFY(stop.done());
    QCOMPARE(w.cardsInRecent, qint64(4));
    QCOMPARE(m_dialogs->messages(), QStringList{kStop});
}

void TestReadLoop::noAnswerToCancel()
{
    mainWindow &w = *m_window;
    FakeReplyShape silent;
    silent.silent = true;
    m_reader->setCancelReply("0", silent);
    m_reader->setDeck(deck(1));

    runTest();

    // None of the initialisation commands is sent; the card is read all the same.
    QCOMPARE(m_reader->commands().mid(0, 2), (QList<QByteArray>{"\x18", "?"}));
    QCOMPARE(w.cardsInRecent, qint64(1));
    QCOMPARE(viewLines().size(), 1);
    QCOMPARE(m_dialogs->messages(), QStringList());
}

void TestReadLoop::noAnswerToSendCard()
{
    mainWindow &w = *m_window;
    QList<FakeCard> cards = deck(3);
    cards[1].statusShape.silent = true;
    m_reader->setDeck(cards);

    runMany();

    QCOMPARE(w.cardsInRecent, qint64(1));
    QCOMPARE(w.gError, kNoReply);
    QCOMPARE(m_dialogs->messages(), QStringList{kNoReply});
}

void TestReadLoop::lostCardsAreReported_data()
{
    QTest::addColumn<bool>("countLost");
    QTest::newRow("data stop halfway") << false;
    QTest::newRow("no count") << true;
}

void TestReadLoop::lostCardsAreReported()
{
    QFETCH(bool, countLost);
    mainWindow &w = *m_window;
    QList<FakeCard> cards = deck(3);
    if (countLost) {
        cards[1].countShape.silent = true;
    } else {
        cards[1].count = "006";      // six lines announced, four sent
    }
    m_reader->setDeck(cards);
    w.logArea()->show();

    runMany();

    // The lost card is counted and the run goes on, but not silently.
    QCOMPARE(w.cardsInRecent, qint64(3));
    QCOMPARE(viewLines(), QStringList(2, decoded(kCardData)));
    QCOMPARE(m_dialogs->messages(),
             QStringList{QStringLiteral("Card empty\nTime out in 1st reading card (1)")});
    if (!countLost) {
        const QString log = w.logArea()->toPlainText();
        QVERIFY(log.contains(QStringLiteral("time out from getReadAllColumns")));
        QVERIFY(log.contains(QStringLiteral("exit from getReadAllColumns,:1010")));
        QVERIFY(log.contains(QStringLiteral("Time out in 1st reading card")));
    }

    // A test read that loses its only card has no message but that line.
    m_dialogs->clear();
    FakeCard lost = FakeReader::card(kCardData);
    lost.dataShape.silent = true;
    m_reader->setDeck({lost});
    runTest();
    QCOMPARE(m_dialogs->messages(), QStringList{QStringLiteral("Time out in 1st reading card (1)")});
}

void TestReadLoop::splitReplies_data()
{
    QTest::addColumn<QList<int>>("countSplit");
    QTest::addColumn<QList<int>>("dataSplit");
    QTest::addColumn<int>("gapMs");
    const int end = int(kCardData.size());
    QTest::newRow("count after 1 byte") << QList<int>{1} << QList<int>{} << 30;
    QTest::newRow("count after 2 bytes") << QList<int>{2} << QList<int>{} << 30;
    QTest::newRow("count byte by byte") << QList<int>{1, 2} << QList<int>{} << 15;
    QTest::newRow("data after first byte") << QList<int>{} << QList<int>{1} << 30;
    QTest::newRow("data right after a CR") << QList<int>{} << QList<int>{3} << 30;
    QTest::newRow("data right before a CR") << QList<int>{} << QList<int>{2} << 30;
    QTest::newRow("data before its last CR") << QList<int>{} << QList<int>{end - 1} << 30;
    QTest::newRow("last line after the others") << QList<int>{} << QList<int>{end - 5} << 60;
    QTest::newRow("data in many pieces") << QList<int>{} << QList<int>{1, 2, 3, 5, 8, 9, 12, 14} << 12;
    QTest::newRow("data spread near the time-out") << QList<int>{} << QList<int>{3, 5} << 400;
}

void TestReadLoop::splitReplies()
{
    QFETCH(QList<int>, countSplit);
    QFETCH(QList<int>, dataSplit);
    QFETCH(int, gapMs);
    FakeCard card = FakeReader::card(kCardData);
    card.countShape.splitAt = countSplit;
    card.countShape.gapMs = gapMs;
    card.dataShape.splitAt = dataSplit;
    card.dataShape.gapMs = gapMs;
    m_reader->setDeck({card, FakeReader::card(kCardData)});

    runMany();

    QCOMPARE(viewLines(), QStringList(2, decoded(kCardData)));
    QCOMPARE(m_dialogs->messages(), QStringList{QStringLiteral("Card empty")});
}

void TestReadLoop::crLfCardsReadAsCrCards_data()
{
    QTest::addColumn<int>("lateYields");   // -1: no pause
    QTest::addColumn<bool>("lfComesLate");
    QTest::newRow("at once") << -1 << false;
    // 10 ms, the settle, then 19 polls of 10 ms: 300 ms.
    QTest::newRow("last line 300 ms late") << 21 << false;
    QTest::newRow("last line and the LF before it 300 ms late") << 21 << true;
}

void TestReadLoop::crLfCardsReadAsCrCards()
{
    // Ten columns under the first built-in definition, whose plan is longer:
    // a column too many or too few shows in the line.
    QFETCH(int, lateYields);
    QFETCH(bool, lfComesLate);
    mainWindow &w = *m_window;
    w.PelkoraSpaceToUnderbarFlg = true;
    const QStringList columns{" ", "0@", "9@", " ", "9@2@", "6@", " ", "9@", " ", "6@"};
    QByteArray crLf;
    for (const QString &column : columns)
        crLf += column.toLatin1() + "\r\n";
    const QByteArray cr = FakeReader::cardData(columns);
    const QString crLine = decoded(cr);
    QCOMPARE(crLine, QStringLiteral("0.9_.#296_._.6"));

    const auto read = [&](const QByteArray &data, qsizetype split) {
        ScriptedReader &reader = scripted(2);
        reader.data = data;
        reader.odd = 1;
        reader.lastFieldDelay = lateYields;
        reader.oddSplit = split;
        w.setDataViewText(QString());
        runMany();
        return reader.line.trace();
    };
    const QString crTrace = read(cr, -1);
    QCOMPARE(viewLines(), QStringList(2, crLine));
    ScriptedReader probe;
    probe.data = crLf;
    const QString crLfTrace = read(crLf, lfComesLate ? probe.lastLineStart() - 1 : -1);

    // The same waits, the same lines, and nothing left over.
    QCOMPARE(crLfTrace, crTrace);
    QCOMPARE(viewLines(), QStringList(2, crLine));
    QCOMPARE(w.cardsInRecent, qint64(2));
    QCOMPARE(m_dialogs->messages(), QStringList(2, QStringLiteral("Card empty")));
}

void TestReadLoop::lateBytesBeginTheNextReply()
{
    FakeCard card = FakeReader::card(kCardData);
    card.statusShape.trailing = "\x06";
    card.statusShape.trailingDelayMs = 100;   // after the status was taken
    card.countShape.delayMs = 300;            // and before the count comes
    m_reader->setDeck({card});

    runTest();

    // The late byte heads the count text, which goes back to the reader as
    // it came; with no leading digits it asks for no fields, and the data's
    // first bytes complete the card.
    QCOMPARE(m_reader->commands(Command::Data), QList<QByteArray>{"\x10" "ED001\x06" "004"});
    QCOMPARE(m_window->cardsInRecent, qint64(1));
    QCOMPARE(viewLines(), QStringList{decoded(kCardData)});
}

void TestReadLoop::inputWaitingAtOpenIsDiscarded()
{
    // Left over from an earlier conversation. Kept, it would be taken as the
    // answer to the cancel command, whose own (slow) answer would then pass
    // for the first card's status and shift every reply after it.
    m_reader->send("B");
    // At the port before the read opens it: a byte still on its way when
    // the port opens is no longer input waiting at the open, and comes in
    // as an answer to whatever was asked last.
    QTRY_COMPARE(m_reader->waitingAtPort(), 1);
    FakeReplyShape slow;
    slow.delayMs = 30;
    m_reader->setCancelReply("0", slow);
    m_reader->setDeck(deck(1));

    runTest();

    QCOMPARE(m_reader->commands(Command::Data), QList<QByteArray>{"\x10" "ED001004"});
    QCOMPARE(m_window->cardsInRecent, qint64(1));
    QCOMPARE(viewLines(), QStringList{decoded(kCardData)});
    QCOMPARE(m_dialogs->messages(), QStringList());
}

void TestReadLoop::hangUpMidRun()
{
    mainWindow &w = *m_window;
    QList<FakeCard> cards = deck(10);
    cards[4].dataShape.hangUpAtByte = 6;
    m_reader->setDeck(cards);
    int errors = 0;
    connect(&w.myOMR, &QSerialPort::errorOccurred, this, [&errors](QSerialPort::SerialPortError e) {
        if (e == QSerialPort::ReadError || e == QSerialPort::ResourceError || e == QSerialPort::WriteError)
            ++errors;
    });
    QList<ShownRead> atBoxes;
    m_dialogs->setOnRequest([&](const ScriptedDialogs::Request &) { atBoxes << shownRead(w); });

    runMany();

    // One box for the line, the run's own box, and one failure of the line:
    // it is closed at once, before it can raise the same error again.
    QCOMPARE(m_dialogs->messages(),
             (QStringList{kSerialError, kNoReply + QStringLiteral("\nTime out in 1st reading card (1)")}));
    QCOMPARE(errors, 1);
    QCOMPARE(m_beeps->count(), 1);
    QCOMPARE(w.cardsInRecent, qint64(5));
    QCOMPARE(viewLines().size(), 4);
    // The line's box comes in the middle of card 5, before its settle: the
    // four cards before it are painted all the same.
    QCOMPARE(atBoxes.size(), 2);
    for (const ShownRead &shown : std::as_const(atBoxes)) {
        QVERIFY(shown.painting);
        QCOMPARE(shown.lines.size(), 4);
    }
    QVERIFY(!w.myOMR.isOpen());
    QVERIFY(!w.isReading());
    QCOMPARE(w.goButton()->text(), idleCaption());
    QVERIFY(w.DevicesPopupMenu()->isEnabled());
}

void TestReadLoop::noSecondReadDuringARun()
{
    mainWindow &w = *m_window;
    m_reader->setDeck(deck(20));
    // A stop first, then the test button and its menu item: they only beep,
    // and the stop request stands.
    WhenReady press([this] { return m_reader->cardsFed() == 3; }, [this] {
        runMany();
        runTest();
        m_window->testOMRMenu()->trigger();
    });

    runMany();

    QVERIFY(press.done());
    QCOMPARE(m_beeps->count(), 2);
    QCOMPARE(m_reader->commandCount(Command::Cancel), 1);
    QCOMPARE(w.cardsInRecent, qint64(3));
    QCOMPARE(m_dialogs->messages(), QStringList{kStop});
}

void TestReadLoop::noRunDuringATestRead()
{
    mainWindow &w = *m_window;
    FakeCard card = FakeReader::card(kCardData);
    card.statusShape.delayMs = 100;
    m_reader->setDeck({card, card});
    WhenReady press([this] { return m_reader->cardsFed() == 1; }, [this] {
        runMany();
        m_window->readCardMenu()->trigger();
    });

    runTest();

    QVERIFY(press.done());
    QCOMPARE(m_beeps->count(), 2);
    QVERIFY(!w.abortReading);
    QCOMPARE(m_reader->commandCount(Command::Cancel), 1);
    QCOMPARE(m_reader->commandCount(Command::SendCard), 1);
    QCOMPARE(w.cardsInRecent, qint64(1));
    QCOMPARE(m_dialogs->messages(), QStringList());
}

void TestReadLoop::closingDuringRunQuitsAfterIt_data()
{
    QTest::addColumn<bool>("byExitItem");
    QTest::newRow("window closed") << false;
    QTest::newRow("E&xit chosen") << true;
}

void TestReadLoop::closingDuringRunQuitsAfterIt()
{
    QFETCH(bool, byExitItem);
    mainWindow &w = *m_window;
    w.show();
    m_reader->setDeck(deck(50));
    WhenReady closing([this] { return m_reader->cardsFed() == 3; }, [this, byExitItem] {
        if (byExitItem)
            m_window->FileQuit()->trigger();
        else
            m_window->close();
    });
    QTimer::singleShot(0, this, [this] { runMany(); });
    bool gaveUp = false;
    QTimer::singleShot(60000, this, [&gaveUp] {
        gaveUp = true;
        quitEventLoop(1);
    });

    const int exitCode = runEventLoop();
    // Closing the last window also had Qt post its own quit, which comes
    // after the loop has ended. Left queued, it would be taken in a later
    // test and end every event loop of this process from then on at once:
    // a modal dialog's, and every wait.
    QCoreApplication::removePostedEvents(qApp, QEvent::Quit);

    QVERIFY(!gaveUp);
    QCOMPARE(exitCode, 0);
    QVERIFY(closing.done());
    QVERIFY(!w.isVisible());
    QVERIFY(!w.isReading());
    QCOMPARE(w.cardsInRecent, qint64(3));
    // The lines read so far are kept; the operator asked to quit, not to be told.
    QCOMPARE(readFileBytes(w.buffFIle).count('\r'), 3);
    QVERIFY(QFile::exists(w.userStatusFile));
    QCOMPARE(m_dialogs->messages(), QStringList());
}

// ---------------------------------------------------------------- the port

void TestReadLoop::portNotOpen_data()
{
    QTest::addColumn<bool>("vanished");
    QTest::newRow("no port selected") << false;
    QTest::newRow("port vanished") << true;
}

void TestReadLoop::portNotOpen()
{
    QFETCH(bool, vanished);
    mainWindow &w = *m_window;
    if (vanished) {
        // Gone since the last tick of the port list: the pop-up still shows
        // it, the list no longer has it.
        m_reader.reset();
        platform::SerialPortList::setProvider([] { return QList<platform::SerialPortEntry>{}; });
    } else {
        platform::SerialPortList::setProvider([] { return QList<platform::SerialPortEntry>{}; });
        w.DeviceListUpdator_Action();
        QCOMPARE(w.DevicesPopupMenu()->currentIndex(), -1);
    }
    w.DeviceListUpdator.stop();

    w.testButton_Action();   // the button itself may be disabled now

    QCOMPARE(m_beeps->count(), 1);
    QCOMPARE(m_dialogs->messages(), QStringList{kNoReply});
    QVERIFY(!w.myOMR.isOpen());
    QVERIFY(w.DevicesPopupMenu()->isEnabled());
    QCOMPARE(w.cardsInRecent, qint64(0));
}

void TestReadLoop::portListFollowsPorts()
{
    m_window.reset();
    QList<platform::SerialPortEntry> ports;
    platform::SerialPortList::setProvider([&ports] { return ports; });
    makeWindow();
    if (QTest::currentTestFailed())
        return;
    mainWindow &w = *m_window;
    w.DeviceListUpdator.stop();
    QComboBox *popup = w.DevicesPopupMenu();
    const auto rows = [popup] { return comboBoxRows(popup); };

    // No port: the pop-up stays empty and both buttons keep their state.
    QCOMPARE(popup->count(), 0);
    QVERIFY(w.goButton()->isEnabled());
    QVERIFY(w.testButton()->isEnabled());

    ports = {{"ttyS0", "/dev/ttyS0"}};
    w.DeviceListUpdator_Action();
    QCOMPARE(rows(), QStringList{"ttyS0"});
    QCOMPARE(popup->currentIndex(), 0);

    ports.append(platform::SerialPortEntry{"ttyUSB0", "/dev/ttyUSB0"});
    w.DeviceListUpdator_Action();
    QCOMPARE(rows(), (QStringList{"ttyS0", "ttyUSB0"}));
    QCOMPARE(popup->currentIndex(), 1);   // ports added: the last one

    popup->setCurrentIndex(0);             // the operator's choice
    ports[1] = {"ttyACM0", "/dev/ttyACM0"};   // one gone, one come: same count
    w.DeviceListUpdator_Action();
    QCOMPARE(rows(), (QStringList{"ttyS0", "ttyUSB0"}));
    QCOMPARE(popup->currentIndex(), 0);

    ports.removeFirst();
    w.DeviceListUpdator_Action();
    QCOMPARE(rows(), QStringList{"ttyACM0"});
    QCOMPARE(popup->currentIndex(), 0);   // ports removed: the first one
    QVERIFY(w.goButton()->isEnabled());

    ports.clear();
    w.DeviceListUpdator_Action();
    QCOMPARE(popup->count(), 0);
    QCOMPARE(popup->currentIndex(), -1);
    QVERIFY(!w.goButton()->isEnabled());
    QVERIFY(!w.testButton()->isEnabled());

    ports = {{"ttyS1", "/dev/ttyS1"}};
    w.DeviceListUpdator_Action();
    QVERIFY(w.goButton()->isEnabled());
    QVERIFY(w.testButton()->isEnabled());
}

void TestReadLoop::opensThePortNowAtTheRow()
{
    mainWindow &w = *m_window;
    w.DeviceListUpdator.stop();
    platform::SerialPortList::setProvider([] { return QList<platform::SerialPortEntry>{}; });
    w.DeviceListUpdator_Action();
    platform::SerialPortList::setProvider([] {
        return QList<platform::SerialPortEntry>{{"ttyUSB0", "/dev/pelkora-no-such-port"}};
    });
    w.DeviceListUpdator_Action();
    // One port gone and another come between two ticks: the count holds, so
    // the row stays as it was, and the read opens the port now at that index.
    m_reader->useAsOnlyPort();
    w.DeviceListUpdator_Action();
    QCOMPARE(w.DevicesPopupMenu()->currentText(), QStringLiteral("ttyUSB0"));
    m_reader->setDeck(deck(1));

    runTest();

    QCOMPARE(m_beeps->count(), 0);
    QCOMPARE(m_dialogs->messages(), QStringList());
    QCOMPARE(w.cardsInRecent, qint64(1));
    QCOMPARE(viewLines(), QStringList{decoded(kCardData)});
}

void TestReadLoop::noPortScanDuringARead_data()
{
    QTest::addColumn<bool>("added");
    QTest::addColumn<QStringList>("rowsAfter");
    QTest::addColumn<int>("selectedAfter");
    QTest::newRow("port added") << true << QStringList{"fakeReader", "ttyS0", "ttyUSB0"} << 2;
    QTest::newRow("port removed") << false << QStringList{"fakeReader"} << 0;
}

void TestReadLoop::noPortScanDuringARead()
{
    // A tick during a read leaves the system's ports alone, and with them
    // the pop-up; the first tick after the read brings it up to date.
    QFETCH(bool, added);
    QFETCH(QStringList, rowsAfter);
    QFETCH(int, selectedAfter);
    mainWindow &w = *m_window;
    w.DeviceListUpdator.stop();
    QList<platform::SerialPortEntry> ports{{"fakeReader", m_reader->portPath()}, {"ttyS0", "/dev/pelkora-no-such-port"}};
    int scans = 0;
    platform::SerialPortList::setProvider([&ports, &scans] {
        ++scans;
        return ports;
    });
    QComboBox *popup = w.DevicesPopupMenu();
    const auto rows = [popup] { return comboBoxRows(popup); };
    w.DeviceListUpdator_Action();
    popup->setCurrentIndex(0);
    const QStringList rowsBefore{"fakeReader", "ttyS0"};
    QCOMPARE(rows(), rowsBefore);
    ScriptedReader &reader = scripted(3);
    int scansInTick = -1;
    QStringList rowsInRead;
    reader.afterAnswer = [&](Command kind) {
        if (kind != Command::SendCard || reader.fed != 2)
            return;
        if (added)
            ports.append(platform::SerialPortEntry{"ttyUSB0", "/dev/pelkora-no-such-port-either"});
        else
            ports.removeLast();
        const int scansBefore = scans;
        w.DeviceListUpdator_Action();
        scansInTick = scans - scansBefore;
        rowsInRead = rows();
    };

    runMany();

    QCOMPARE(scansInTick, 0);
    QCOMPARE(rowsInRead, rowsBefore);
    QCOMPARE(rows(), rowsBefore);
    QCOMPARE(popup->currentIndex(), 0);
    QCOMPARE(w.cardsInRecent, qint64(3));

    w.DeviceListUpdator_Action();
    QCOMPARE(rows(), rowsAfter);
    QCOMPARE(popup->currentIndex(), selectedAfter);
}

void TestReadLoop::statusMessageOfWindow()
{
    QCOMPARE(m_window->setErrMesStr(QStringLiteral("B")), QStringLiteral("Card empty"));
    QCOMPARE(m_window->setErrMesStr(kNoReply), kNoReply);
    QCOMPARE(m_window->setErrMesStr(QStringLiteral("0")), QString());
}

// ------------------------------------------- waits, stale input, the end

void TestReadLoop::waitsOfATestRead_data()
{
    QTest::addColumn<int>("delay");
    QTest::addColumn<QList<Command>>("silent");
    QTest::addColumn<int>("lastFieldDelay");
    QTest::addColumn<QString>("trace");
    QTest::addColumn<int>("lines");
    QTest::addColumn<QString>("message");
    const QString init = QStringLiteral("init1 init2 init3 DL DD");
    const QString lost = QStringLiteral("Time out in 1st reading card (1)");
    QTest::newRow("answered at once") << 0 << QList<Command>{} << -1
            << "CAN 1*1 " + init + " ? 1*1 count 1*1 data 1*10 1*100" << 1 << QString();
    QTest::newRow("answered after a poll") << 1 << QList<Command>{} << -1
            << "CAN 2*1 " + init + " ? 2*1 count 2*1 data 1*10 1*100" << 1 << QString();
    QTest::newRow("cancel unanswered") << 0 << QList<Command>{Command::Cancel} << -1
            << "CAN 1001*1 ? 1*1 count 1*1 data 1*10 1*100" << 1 << QString();
    QTest::newRow("status unanswered") << 0 << QList<Command>{Command::SendCard} << -1
            << "CAN 1*1 " + init + " ? 501*1" << 0 << QStringLiteral("No reply after 'Send Card");
    QTest::newRow("count unanswered") << 0 << QList<Command>{Command::Count} << -1
            << "CAN 1*1 " + init + " ? 1*1 count 1001*1" << 0 << lost;
    QTest::newRow("data unanswered") << 0 << QList<Command>{Command::Data} << -1
            << "CAN 1*1 " + init + " ? 1*1 count 1*1 data 101*10" << 0 << lost;
    // All but the last line, then a pause past the settle: the card waits
    // for its last column instead of ending with an empty one.
    QTest::newRow("last column late") << 0 << QList<Command>{} << 4
            << "CAN 1*1 " + init + " ? 1*1 count 1*1 data 1*10 1*100 2*10 1*100" << 1 << QString();
    QTest::newRow("last column never") << 0 << QList<Command>{} << 100000
            << "CAN 1*1 " + init + " ? 1*1 count 1*1 data 1*10 1*100 100*10" << 0 << lost;
}

void TestReadLoop::waitsOfATestRead()
{
    QFETCH(int, delay);
    QFETCH(QList<Command>, silent);
    QFETCH(int, lastFieldDelay);
    QFETCH(QString, trace);
    QFETCH(int, lines);
    QFETCH(QString, message);
    ScriptedReader &reader = scripted();
    reader.delay = delay;
    reader.silent = silent;
    reader.odd = 1;
    reader.lastFieldDelay = lastFieldDelay;

    runTest();

    QCOMPARE(reader.line.trace(), trace);
    QCOMPARE(viewLines(), QStringList(lines, decoded(kCardData)));
    QCOMPARE(m_window->cardsInRecent, qint64(silent.contains(Command::SendCard) ? 0 : 1));
    QCOMPARE(m_dialogs->messages(), message.isEmpty() ? QStringList() : QStringList{message});
}

void TestReadLoop::waitsOnTheSerialLine()
{
    // The waits of the serial line are the program's event yields, of the
    // same lengths: one settle for a card, 101 data polls for a lost one.
    QList<int> yields;
    platform::setYieldObserver([&yields](int ms) { yields.append(ms); });
    QList<FakeCard> cards = deck(2);
    cards[1].dataShape.silent = true;
    m_reader->setDeck(cards);

    runTest();
    QCOMPARE(yields.count(readercommands::dataSettleMs), 1);
    QCOMPARE(yields.count(readercommands::dataPollMs), 1);
    QVERIFY(yields.count(readercommands::replyPollMs) >= 3);
    QCOMPARE(yields.size(), yields.count(1) + 2);

    yields.clear();
    runTest();
    QCOMPARE(yields.count(readercommands::dataSettleMs), 0);
    QCOMPARE(yields.count(readercommands::dataPollMs), 101);
}

void TestReadLoop::staleBytesAreNoReply_data()
{
    QTest::addColumn<Command>("before");
    QTest::addColumn<QByteArray>("stale");
    QTest::addColumn<QString>("logged");
    QTest::newRow("before the cancel") << Command::Cancel << QByteArray("B") << "B";
    QTest::newRow("before the send-card command") << Command::SendCard << QByteArray("00") << "00";
    QTest::newRow("before the count") << Command::Count << QByteArray("0") << "0";
    QTest::newRow("before the data") << Command::Data << QByteArray("\r2\x06") << "<0D>2<06>";
}

void TestReadLoop::staleBytesAreNoReply()
{
    QFETCH(Command, before);
    QFETCH(QByteArray, stale);
    QFETCH(QString, logged);
    mainWindow &w = *m_window;
    w.logArea()->show();
    ScriptedReader &reader = scripted();
    reader.delay = 1;
    // The stale bytes come in after the previous command's answer was taken,
    // or before the read when the cancel is the next command.
    if (before == Command::Cancel) {
        reader.line.arrive(stale);
    } else {
        const Command previous = before == Command::SendCard ? Command::Cancel
                : before == Command::Count ? Command::SendCard : Command::Count;
        reader.afterAnswer = [&reader, previous, stale](Command kind) {
            if (kind == previous)
                reader.line.arrive(stale, 2);
        };
    }

    runTest();

    // The card is read as if they had never come, and the log says what went.
    QCOMPARE(viewLines(), QStringList{decoded(kCardData)});
    QCOMPARE(reader.line.writes.last(), QByteArray("\x10" "ED001004\r"));
    QCOMPARE(w.cardsInRecent, qint64(1));
    QCOMPARE(m_dialogs->messages(), QStringList());
    QCOMPARE(logLinesEndingIn(w, QStringLiteral("stale bytes discarded: ") + logged), 1);
}

void TestReadLoop::lostCountIsNotTheNextStatus()
{
    // On the serial line: a count two bytes short loses its card; the two
    // bytes are still waiting when the next card is asked for, and taken as
    // its status they would end the run there, the card unread and unnamed.
    mainWindow &w = *m_window;
    w.logArea()->show();
    QList<FakeCard> cards = deck(2);
    cards[0].count = "00";
    m_reader->setDeck(cards);

    runMany();

    QCOMPARE(m_reader->cardsFed(), 2);
    QCOMPARE(w.cardsInRecent, qint64(2));
    QCOMPARE(viewLines(), QStringList{decoded(kCardData)});
    QCOMPARE(m_dialogs->messages(), QStringList{QStringLiteral("Card empty\nTime out in 1st reading card (1)")});
    QCOMPARE(logLinesEndingIn(w, QStringLiteral("stale bytes discarded: 00")), 1);
}

void TestReadLoop::initialisationEveryRead()
{
    mainWindow &w = *m_window;
    ScriptedReader &reader = scripted(2);
    w.sensitiveValue()->setText(QStringLiteral("7"));
    runTest();
    const QString first = reader.line.trace();
    reader.line.clearRecord();
    w.sensitiveValue()->setText(QStringLiteral("12"));
    w.onlyOneMarkCheckbox()->setChecked(true);
    runTest();

    QCOMPARE(reader.line.trace(), first);
    QCOMPARE(reader.line.writes.mid(0, 6),
             (QList<QByteArray>{"\x18\r", "\x13" "12\r", "\x10" "T\r", "\x02" "2\r", "\x10" "DL12\r", "\x13" "DD01\r"}));
}

void TestReadLoop::stopDuringTheLastCard()
{
    mainWindow &w = *m_window;
    ScriptedReader &reader = scripted(250);
    reader.line.onYield = [&](int) {
        if (reader.fed == readercommands::cardsPerRun && !w.abortReading)
            w.goButton()->click();
    };

    runMany();

    QVERIFY(w.abortReading);
    QCOMPARE(reader.fed, readercommands::cardsPerRun);
    QCOMPARE(w.cardsInRecent, qint64(readercommands::cardsPerRun));
    QCOMPARE(viewLines().size(), readercommands::cardsPerRun);
    QCOMPARE(m_dialogs->messages(), QStringList{kStop});
}

void TestReadLoop::counterLabelAfterEveryCard()
{
    mainWindow &w = *m_window;
    // Each card of kCardData has one multiple mark in a single-mark column.
    const auto label = [](int total, int recent, int multiple) {
        return QStringLiteral("読み込みデータ\u3000保持全数: %1\u3000直近: %2\u3000\u3000複印個数: %3\u3000複印枚数: %4")
                .arg(total).arg(recent).arg(multiple + 5).arg(multiple + 2);
    };
    QVERIFY(w.onlyOneMarkCheckbox()->isChecked());
    w.multiMarkCount = 5;
    w.multiMarkCards = 2;
    w.cardsInTotal = 7;
    w.cardsInRecent = 4;
    w.showCardsInLabel();
    ScriptedReader &reader = scripted(3);
    QStringList seen;   // the label as each send-card command goes out
    reader.afterAnswer = [&](Command kind) {
        if (kind == Command::SendCard)
            seen << w.cardsInLabel()->text();
    };

    runMany();

    QCOMPARE(seen, (QStringList{label(7, 4, 0), label(8, 1, 1), label(9, 2, 2), label(10, 3, 3)}));
    QCOMPARE(w.cardsInLabel()->text(), label(10, 3, 3));

    // A read that meets an empty hopper at once still shows its zero.
    reader.statuses.clear();
    runMany();
    QCOMPARE(w.cardsInLabel()->text(), label(10, 0, 3));
}

void TestReadLoop::paintingWaitsForTheSettle()
{
    // A card's line and counters are painted in the next card's settle, not
    // in the short polls that follow the card at once.
    mainWindow &w = *m_window;
    ScriptedReader &reader = scripted(3);
    const auto painting = [&w] { return w.DataViewArea()->updatesEnabled() && w.cardsInLabel()->updatesEnabled(); };
    QList<bool> atSendCard;
    QList<bool> inDataPolls;
    QList<bool> inSettles;
    reader.afterAnswer = [&](Command kind) {
        if (kind == Command::SendCard)
            atSendCard << painting();
    };
    reader.line.onYield = [&](int ms) {
        if (ms == readercommands::dataPollMs)
            inDataPolls << painting();
        else if (ms == readercommands::dataSettleMs)
            inSettles << painting();
    };

    runMany();

    QCOMPARE(atSendCard, (QList<bool>{true, false, false, false}));
    QCOMPARE(inDataPolls, (QList<bool>{true, false, false}));
    QCOMPARE(inSettles, QList<bool>(3, true));
    QVERIFY(painting());
}

void TestReadLoop::boxesShowTheWholeRead_data()
{
    QTest::addColumn<bool>("bufferFails");
    QTest::addColumn<bool>("lastCardLost");
    QTest::newRow("card empty after six cards") << false << false;
    QTest::newRow("failed write of the buffer file") << true << false;
    QTest::newRow("last card's data lost") << false << true;
}

void TestReadLoop::boxesShowTheWholeRead()
{
    // Every box of a read stands over all its cards: painted, in the view
    // and in the counter label.
    QFETCH(bool, bufferFails);
    QFETCH(bool, lastCardLost);
    mainWindow &w = *m_window;
    QVERIFY(w.onlyOneMarkCheckbox()->isChecked());
    w.cardsInTotal = 7;
    w.cardsInRecent = 4;
    w.multiMarkCount = 5;
    w.multiMarkCards = 2;
    if (bufferFails)
        QVERIFY(QDir().mkpath(w.buffFIle));   // a folder where the file goes
    ScriptedReader &reader = scripted(6);
    if (lastCardLost) {
        reader.odd = 6;
        reader.lastFieldDelay = 100000;
    }
    QList<ShownRead> atBoxes;
    m_dialogs->setOnRequest([&](const ScriptedDialogs::Request &) { atBoxes << shownRead(w); });

    runMany();

    const int lines = lastCardLost ? 5 : 6;
    QCOMPARE(m_dialogs->messages().size(), bufferFails ? 2 : 1);
    QCOMPARE(m_dialogs->messages().last(), lastCardLost ? QStringLiteral("Card empty\nTime out in 1st reading card (1)")
                                                        : QStringLiteral("Card empty"));
    QCOMPARE(atBoxes.size(), m_dialogs->messages().size());
    for (const ShownRead &shown : std::as_const(atBoxes)) {
        QVERIFY(shown.painting);
        QCOMPARE(shown.lines, QStringList(lines, decoded(kCardData)));
        // Each card of kCardData has one multiple mark in a single-mark column.
        QCOMPARE(shown.label, counterLabel(13, 6, 5 + lines, 2 + lines));
    }
}

void TestReadLoop::modalWindowsShowTheReadSoFar_data()
{
    QTest::addColumn<ModalWay>("way");
    QTest::addColumn<QByteArray>("windowClass");
    QTest::newRow("about") << ModalWay::About << QByteArray("aboutWindow");
    QTest::newRow("debug log save") << ModalWay::DebugLogSave << QByteArray("QFileDialog");
    QTest::newRow("settings failure box") << ModalWay::SettingsFailure << QByteArray("QMessageBox");
}

void TestReadLoop::modalWindowsShowTheReadSoFar()
{
    // A modal window opened in the middle of a run, between a card and the
    // settle that would paint it, stands over every card read so far. The
    // real dialogs come up here: it is Qt that tells the window it is blocked.
    QFETCH(ModalWay, way);
    QFETCH(QByteArray, windowClass);
    // The about box opens over the program's own main window, so the read
    // runs in that one, started up as the program starts it.
    m_window.reset();
    struct AtModal
    {
        QByteArray windowClass;
        ShownRead shown;
    };
    QList<AtModal> atModals;
    QTimer closer;
    connect(&closer, &QTimer::timeout, this, [&atModals] {
        if (auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            atModals.append({modal->metaObject()->className(), shownRead(*getMainWindow())});
            modal->reject();
        }
    });
    closer.start(10);
    ScriptedReader reader(6);
    mainWindow &w = *getMainWindow();
    const auto destroyed = qScopeGuard([] { destroyMainWindow(); });
    QVERIFY(w.startedUp());
    QCOMPARE(atModals.size(), 1);   // the first start's about box
    atModals.clear();
    w.DeviceListUpdator_Action();
    w.setReaderLine(&reader.line);
    QVERIFY(w.onlyOneMarkCheckbox()->isChecked());
    const QString line = decodedIn(w, kCardData);
    w.cardsInTotal = 7;
    w.cardsInRecent = 4;
    w.multiMarkCount = 5;
    w.multiMarkCards = 2;
    if (way == ModalWay::DebugLogSave)
        w.logArea()->show();   // the log keeps entries only while shown
    if (way == ModalWay::SettingsFailure)
        QVERIFY(QDir().mkpath(w.userSettingFile));   // a folder where the file goes
    platform::Dialogs::install(nullptr);
    const auto scriptedAgain = qScopeGuard([this] { platform::Dialogs::install(m_dialogs.get()); });
    reader.afterAnswer = [&](Command kind) {
        if (kind != Command::SendCard || reader.fed != 4)
            return;
        switch (way) {
        case ModalWay::About:
            w.About()->trigger();
            break;
        case ModalWay::DebugLogSave:
            w.debugLogFileOutButton()->click();
            break;
        case ModalWay::SettingsFailure:
            w.senseArrows()->upButton()->click();
            break;
        }
    };

    w.goButton()->click();

    // The window opened at card 4's send-card, then the run's own box at the
    // empty hopper.
    QCOMPARE(atModals.size(), 2);
    QCOMPARE(atModals[0].windowClass, windowClass);
    QVERIFY(atModals[0].shown.painting);
    QCOMPARE(atModals[0].shown.lines, QStringList(3, line));
    // Each card of kCardData has one multiple mark in a single-mark column.
    QCOMPARE(atModals[0].shown.label, counterLabel(10, 3, 8, 5));
    QCOMPARE(w.dataViewText(), QString(line + QLatin1Char('\r')).repeated(6));
}

void TestReadLoop::lostCardLeavesNothingHeld_data()
{
    QTest::addColumn<QByteArray>("count");
    QTest::addColumn<qsizetype>("lateFrom");   // the data from here on never comes
    QTest::newRow("count two bytes short") << QByteArray("00") << qsizetype(-1);
    QTest::newRow("no data at all") << QByteArray() << qsizetype(0);
    QTest::newRow("last line never") << QByteArray() << qsizetype(-1);
}

void TestReadLoop::lostCardLeavesNothingHeld()
{
    // A lost card has no line to hold and may have no settle: the card
    // before it is shown once it is lost, not at a later card's settle.
    QFETCH(QByteArray, count);
    QFETCH(qsizetype, lateFrom);
    mainWindow &w = *m_window;
    w.cardsInTotal = 7;
    w.multiMarkCount = 5;
    w.multiMarkCards = 2;
    ScriptedReader &reader = scripted(3);
    reader.odd = 2;
    reader.oddCount = count;
    if (count.isEmpty()) {
        reader.lastFieldDelay = 100000;
        reader.oddSplit = lateFrom;
    }
    QList<ShownRead> atThirdCard;
    reader.afterAnswer = [&](Command kind) {
        if (kind == Command::SendCard && reader.fed == 3)
            atThirdCard << shownRead(w);
    };

    runMany();

    QCOMPARE(atThirdCard.size(), 1);
    QVERIFY(atThirdCard[0].painting);
    QCOMPARE(atThirdCard[0].lines, QStringList{decoded(kCardData)});
    QCOMPARE(atThirdCard[0].label, counterLabel(9, 2, 6, 3));
    QCOMPARE(viewLines(), QStringList(2, decoded(kCardData)));
}

void TestReadLoop::statusFileAfterARead()
{
    mainWindow &w = *m_window;
    w.cardsInTotal = 7;
    w.cardsInRecent = 4;
    w.multiMarkCount = 5;
    w.multiMarkCards = 2;
    scripted(3);

    runMany();

    // Each card of kCardData has one multiple mark in a single-mark column.
    QCOMPARE(readFileBytes(w.userStatusFile),
             QByteArray("User status file for Pelkora.\nversion 1.00\n"
                        ".3\n.4\n.5\n.6\n.7\n.8\n.9\n.10\n"
                        "10\n3\n8\n5\n"
                        "\n\n\n\n\n"));
}

void TestReadLoop::textsOfFailedOpeningAndInit()
{
    mainWindow &w = *m_window;
    w.logArea()->show();
    m_reader.reset();
    platform::SerialPortList::setProvider([] { return QList<platform::SerialPortEntry>{}; });
    w.DeviceListUpdator.stop();
    ScriptedReader &reader = scripted(0);
    reader.silent = {Command::Cancel};

    w.testButton_Action();

    QCOMPARE(logLines(w).mid(0, 5), (QStringList{QStringLiteral("Open Connection: Port not open."), QString(),
                                                 QStringLiteral("CAN CR: (no reply)"),
                                                 QStringLiteral("no reply in doInit"),
                                                 QStringLiteral("send one card: B")}));
    QCOMPARE(m_beeps->count(), 1);
    QCOMPARE(m_dialogs->messages(), QStringList{QStringLiteral("Card empty")});
}

void TestReadLoop::failedFinalWrite_data()
{
    QTest::addColumn<bool>("bufferFails");
    QTest::newRow("buffer file") << true;
    QTest::newRow("status file") << false;
}

void TestReadLoop::failedFinalWrite()
{
    QFETCH(bool, bufferFails);
    mainWindow &w = *m_window;
    const QString blocked = bufferFails ? w.buffFIle : w.userStatusFile;
    QVERIFY(QDir().mkpath(blocked));   // a folder where the file goes
    ScriptedReader &reader = scripted(3);
    reader.silent = {};
    reader.odd = 2;
    reader.oddCount = "00";            // card 2 is lost

    runMany();

    const QStringList messages = m_dialogs->messages();
    QCOMPARE(messages.size(), 2);
    QVERIFY2(messages.at(0).contains(blocked), qPrintable(messages.at(0)));
    QCOMPARE(messages.at(1), QStringLiteral("Card empty\nTime out in 1st reading card (1)"));
    QCOMPARE(viewLines(), QStringList(2, decoded(kCardData)));
    QCOMPARE(w.cardsInRecent, qint64(3));
    QCOMPARE(w.goButton()->text(), idleCaption());
    QVERIFY(!w.isReading());
    if (!bufferFails)
        QCOMPARE(readFileBytes(w.buffFIle), (w.dataViewText() + QLatin1Char('\n')).toUtf8());
}

// ---------------------------------------------------------- the editor

void TestReadLoop::editorChangesWaitForTheRunsEnd_data()
{
    QTest::addColumn<QString>("change");       // made while card 3 of the run is read
    QTest::addColumn<QByteArrayList>("statuses");
    QTest::addColumn<QStringList>("names");    // the user definitions right after it
    QTest::addColumn<QString>("chosen");       // in the pop-up once the run has ended
    QTest::addColumn<QString>("nextLine");     // of the next read: "|" shows the end compiled
    QTest::addColumn<QString>("failsAtEnd");   // "" or the fault of the write at the run's end

    const QByteArrayList six(6, "0");
    const QByteArrayList errorAtFive{"0", "0", "0", "0", "D"};
    const QStringList all{"甲", "乙", "丙"};
    QTest::newRow("削除 of the chosen") << "削除 甲" << six << QStringList{"乙", "丙"} << "乙" << "42|5" << "";
    QTest::newRow("新規") << "新規" << six << all + QStringList{"新規カード設計"} << "甲" << "3.14" << "";
    QTest::newRow("複製") << "複製 乙" << six << all + QStringList{"乙の複製"} << "甲" << "3.14" << "";
    QTest::newRow("完了 of the chosen") << "完了 甲" << six << all << "甲" << "3|1|4" << "";
    QTest::newRow("インポート") << "インポート" << six << all + QStringList{"取込"} << "甲" << "3.14" << "";
    QTest::newRow("閉じる after 完了") << "完了 甲 閉じる" << six << all << "甲" << "3|1|4" << "";
    QTest::newRow("reader error ends the run") << "削除 甲" << errorAtFive << QStringList{"乙", "丙"} << "乙"
                                               << "42|5" << "";
    QTest::newRow("write at the end fails") << "完了 甲" << six << all << "甲" << "3|1|4" << "folder";
}

void TestReadLoop::editorChangesWaitForTheRunsEnd()
{
    // The editor is not modal: its buttons work while a run waits for the
    // reader. Every card of the run must still read as the run began.
    QFETCH(QString, change);
    QFETCH(QByteArrayList, statuses);
    QFETCH(QStringList, names);
    QFETCH(QString, chosen);
    QFETCH(QString, nextLine);
    QFETCH(QString, failsAtEnd);

    startProgram({kFirst, kSecond, kThird}, 3);
    mainWindow &w = *m_window;
    // Set after the start-up's compilation: only a later one puts "|"
    // between the groups.
    w.PelkoraVerticalBarAtTabFlg = true;
    QPointer<cardDefSettingWindow> editor = getCardDefSettingWindow();
    const QString exported = QDir(m_folders->documents()).filePath(QStringLiteral("in.cdef"));
    writeFileBytes(exported, utf8Lines(exportLines({"取込", "3 Z", "memo 取込", "12", "1234567890", "nonPrepared",
                                                    "maker", "org", "", ""})));
    ScriptedReader &reader = scripted();
    reader.statuses = statuses;
    reader.data = kCard.toLatin1();
    const QString unchanged = decoded(reader.data);
    QCOMPARE(unchanged, QStringLiteral("3.14"));

    QStringList rowsAtChange;
    QByteArray fileAtChange;
    std::unique_ptr<UnusableFolder> blocked;
    bool changed = false;
    reader.line.onYield = [&](int) {
        if (reader.fed != 3 || std::exchange(changed, true))
            return;
        const QStringList words = change.split(u' ');
        const QList<QListWidgetItem *> named = editor->CardIDArrayListbox()->findItems(words.value(1), Qt::MatchExactly);
        const int row = named.isEmpty() ? -1 : editor->CardIDArrayListbox()->row(named.first());
        if (words[0] == u"新規") {
            editor->newSettingButton()->click();
        } else if (words[0] == u"インポート") {
            m_dialogs->queuePath(exported);
            editor->inportCardDefinitionButton()->click();
        } else {
            editor->CardIDArrayListbox()->setCurrentRow(row);
            if (words[0] == u"削除") {
                editor->deleteSettingButton()->click();
            } else if (words[0] == u"複製") {
                editor->duplicateSettingButton()->click();
            } else {
                editor->editSettingButton()->click();
                editor->cardDefString()->setText(QStringLiteral("1 1 1 Z"));
                editor->saveEditButton()->click();
            }
        }
        if (words.last() == u"閉じる")
            editor->closeCardDefButton()->click();
        rowsAtChange = comboBoxRows(w.cardListPopup());
        fileAtChange = readFileBytes(definitionsPath());
        // Whatever is written from here on shows.
        writeFileBytes(definitionsPath(), "untouched\n");
        if (!failsAtEnd.isEmpty())
            blocked = std::make_unique<UnusableFolder>(QFileInfo(definitionsPath()).path());
    };

    runMany();

    QVERIFY(changed);
    const QList<cardDefinitionClass> stored = userDefinitionsIn(w.myCardProc);
    QCOMPARE(namesOf(stored), names);
    // At once: the pop-up lists the change and the file holds it.
    QCOMPARE(rowsAtChange, builtInNames + names);
    QCOMPARE(fileAtChange, definitionsFileBytes(stored, 3));
    // The run read every card as it began.
    QCOMPARE(viewLines(), QStringList(statuses.count("0"), unchanged));

    // Once it ended, what reads use of the chosen definition was compiled
    // and the file written, unless nothing of it changed; a failed write has
    // its own box, after the read's.
    QStringList messages = m_dialogs->messages();
    if (change == u"インポート")
        QVERIFY(messages.takeFirst().startsWith(QStringLiteral("以下のカードをインポートします。")));
    const bool compiled = nextLine.contains(u'|');
    QCOMPARE(messages.value(0), statuses.contains("D") ? QStringLiteral("Cover open") : QStringLiteral("Card empty"));
    if (blocked) {
        QVERIFY(blocked->isBlocked());
        QCOMPARE(messages.size(), 2);
        QVERIFY2(messages.at(1).contains(definitionsPath()), qPrintable(messages.at(1)));
        QVERIFY(blocked->restore());
        QCOMPARE(readFileBytes(definitionsPath()), QByteArray("untouched\n"));
    } else {
        QCOMPARE(messages.size(), 1);
        QCOMPARE(readFileBytes(definitionsPath()),
                 compiled ? definitionsFileBytes(stored, 3) : QByteArray("untouched\n"));
    }
    QCOMPARE(w.cardListPopup()->currentText(), chosen);
    QCOMPARE(w.cardListPopup()->currentIndex(), 3);

    // The next read decodes under the definition the pop-up shows.
    scripted().data = kCard.toLatin1();
    runTest();
    QCOMPARE(viewLines().last(), nextLine);
    QCOMPARE(decoded(kCard.toLatin1()), nextLine);
}

int runReadLoopTests(int argc, char **argv)
{
    TestReadLoop tests;
    return QTest::qExec(&tests, argc, argv);
}

#include "tst_readloop.moc"
