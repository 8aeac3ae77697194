// The read-data view, its buffer file, the counters, the output files and the
// debug log.
#include "mainwindow/mainwindow.h"
#include "mainwindow/outputformat.h"
#include "platform/clock.h"
#include "platform/ioerror.h"
#include "platform/serialportlist.h"
#include "platform/textfile.h"
#include "support/beepcounter.h"
#include "support/fakereader.h"
#include "support/filebytes.h"
#include "support/scripteddialogs.h"
#include "support/tempfolders.h"
#include "support/windowfiles.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

using outputformat::OutputForm;
using platform::ConfirmAnswer;

namespace {

const QDateTime kSeventhOfMarch(QDate(2024, 3, 7), QTime(9, 5, 3));
const QString kStamp = QStringLiteral("20240307_090503");

} // namespace

// Each test function gets fresh temporary folders, scripted dialogs, a beep counter and a pinned
// clock from init(). The first group checks the outputformat functions on their own; the second
// builds a mainWindow over those folders and drives its handlers directly.
class ReadDataTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every test function. The clock is pinned here, so every stamp a test sees is
    // kStamp unless that test sets another clock.
    void init();
    void cleanup();

    // ---- rules ----
    void convertViewText_data();
    void convertViewText();
    void timeStamp_data();
    void timeStamp();
    void suggestedOutputName_data();
    void suggestedOutputName();
    void counterLabelText();
    void viewTextFromBuffer_data();
    void viewTextFromBuffer();

    // ---- the window ----
    void counterLabelFollowsCheckBox();
    void timeStampComesFromClock();
    void saveAsWritesChosenFile_data();
    void saveAsWritesChosenFile();
    void saveAsWithEmptyViewAsksNothing();
    void saveAsCancelledWritesNothing();
    void saveAsFailureIsReported();
    void clearConfirmed();
    void clearCancelled();
    void clearFailingAtBufferKeepsViewAndCounters();
    void bufferRoundTrip_data();
    void bufferRoundTrip();
    void bufferFileLoads_data();
    void bufferFileLoads();
    void missingBufferFileLoadsEmptyView();
    void failedBufferWriteKeepsFilesAndView();
    void appendShowsLineAndScrollsToEnd();
    void clearOrSaveDuringRun_data();
    void clearOrSaveDuringRun();
    void debugLogKeepsEntriesOnlyWhileShown();
    void debugLogSave();
    void debugLogEmptySavesNothing();
    void debugModeSwitchOnlyBeeps();

private:
    QString dataFile(const QString &name) const { return QDir(m_folders->documents()).filePath(name); }

    // The four helpers are rebuilt for each test; m_window stays null after init() and is made by
    // whichever window test needs it.
    std::unique_ptr<TempFolders> m_folders;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<mainWindow> m_window;
    std::unique_ptr<BeepCounter> m_beeps;
};

void ReadDataTest::init()
{
    m_folders = std::make_unique<TempFolders>();
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_beeps = std::make_unique<BeepCounter>();
    platform::setClock([] { return kSeventhOfMarch; });
}

// Runs after every test function. The window goes first, before the folders and dialog script it
// was built with are destroyed, and the clock is handed an empty function to undo the pinning from
// init().
void ReadDataTest::cleanup()
{
    m_window.reset();
    platform::setClock({});
    m_beeps.reset();
    m_dialogs.reset();
    m_folders.reset();
}

// ---------------------------------------------------------------- rules

void ReadDataTest::convertViewText_data()
{
    QTest::addColumn<QString>("view");
    QTest::addColumn<QString>("csv");
    QTest::addColumn<QString>("tab");

    // Trace of the first view: '.' and '|' split fields, '_' becomes a blank and '-' is kept, so
    // "12.3_.4" gives "12", "3 " and "4". CSV quotes each field and joins with commas, TAB joins
    // with tabs, and records are joined by CR with no CR after the last one.
    QTest::newRow("two lines, every separator")
            << "12.3_.4\r5-6|7\r"
            << "\"12\",\"3 \",\"4\"\r\"5-6\",\"7\"" << "12\t3 \t4\r5-6\t7";
    // A line with no separator is a single field, and its leading zero survives because the field
    // is copied as text.
    QTest::newRow("line without separators is one field") << "0123\r" << "\"0123\"" << "0123";
    // The empty record stays in place: in CSV it is a quoted empty field, and in TAB it is nothing
    // between two CRs.
    QTest::newRow("empty line inside") << "1.2\r\r3\r" << "\"1\",\"2\"\r\"\"\r\"3\""
                                       << "1\t2\r\r3";
    QTest::newRow("blank columns") << "_._\r" << "\" \",\" \"" << " \t ";
    // A separator at the end still opens a field, so the line ends in an empty one.
    QTest::newRow("separator at the end of a line") << "1-2|\r" << "\"1-2\",\"\"" << "1-2\t";
    QTest::newRow("multiple mark and blank kept") << "#12 .3\r" << "\"#12 \",\"3\"" << "#12 \t3";
    // Input ending without CR gives the same output as input ending with it.
    QTest::newRow("last record without CR is closed") << "1.2" << "\"1\",\"2\"" << "1\t2";
    QTest::newRow("non-ASCII copied") << "あ.い\r" << "\"あ\",\"い\"" << "あ\tい";
}

void ReadDataTest::convertViewText()
{
    QFETCH(QString, view);
    QFETCH(QString, csv);
    QFETCH(QString, tab);
    // Both output forms are checked against the same view text in each row.
    QCOMPARE(outputformat::convertViewText(view, OutputForm::Csv), csv);
    QCOMPARE(outputformat::convertViewText(view, OutputForm::Tab), tab);
}

// Rows check the yyyyMMdd_HHmmss shape on a 24-hour clock, with every part zero-padded: 09:05:03
// becomes 090503 and midnight becomes 000000.
void ReadDataTest::timeStamp_data()
{
    QTest::addColumn<QDateTime>("when");
    QTest::addColumn<QString>("stamp");
    QTest::newRow("padded parts") << kSeventhOfMarch << kStamp;
    QTest::newRow("end of year") << QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59))
                                 << "19991231_235959";
    QTest::newRow("midnight") << QDateTime(QDate(2000, 1, 1), QTime(0, 0, 0))
                              << "20000101_000000";
    QTest::newRow("noon, two-digit parts") << QDateTime(QDate(2031, 10, 28), QTime(12, 34, 56))
                                           << "20311028_123456";
}

void ReadDataTest::timeStamp()
{
    QFETCH(QDateTime, when);
    QFETCH(QString, stamp);
    QCOMPARE(outputformat::timeStamp(when), stamp);
}

void ReadDataTest::suggestedOutputName_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("withUser");
    QTest::addColumn<QString>("definition");
    QTest::addColumn<bool>("withDefinition");
    QTest::addColumn<QString>("name");

    const QString def = QStringLiteral("01230 X150 Z");
    // The user name and the definition name are joined with nothing between them, then an
    // underscore and the stamp follow.
    QTest::newRow("both") << "Y" << true << def << true << "Y01230 X150 Z_" + kStamp;
    QTest::newRow("user only") << "Y" << true << def << false << "Y_" + kStamp;
    QTest::newRow("definition only") << "Y" << false << def << true << "01230 X150 Z_" + kStamp;
    // With neither part, the fixed prefix is followed directly by the stamp, with no underscore.
    QTest::newRow("neither") << "Y" << false << def << false << "読取データ" + kStamp;
    // An empty name counts as absent even when its flag is on; the definition's value is ignored
    // when its flag is off.
    QTest::newRow("empty user, no definition") << "" << true << def << false << "読取データ" + kStamp;
    QTest::newRow("empty user, definition") << "" << true << def << true << "01230 X150 Z_" + kStamp;
    QTest::newRow("both empty") << "" << true << "" << true << "読取データ" + kStamp;
    // Each '/' becomes '_' in both parts: "a/b" and "1/2" give "a_b1_2_" followed by the stamp.
    QTest::newRow("slashes cannot name a folder")
            << "a/b" << true << "1/2" << true << "a_b1_2_" + kStamp;
}

void ReadDataTest::suggestedOutputName()
{
    QFETCH(QString, user);
    QFETCH(bool, withUser);
    QFETCH(QString, definition);
    QFETCH(bool, withDefinition);
    QFETCH(QString, name);
    QCOMPARE(outputformat::suggestedOutputName(user, withUser, definition, withDefinition, kStamp),
             name);
}

void ReadDataTest::counterLabelText()
{
    // The fields are given in the order total, recent, multi-mark count, multi-mark cards. The
    // flag adds the last two after a double ideographic space, and the first two are always shown.
    const outputformat::CardCounters counters{12, 3, 5, 2};
    QCOMPARE(outputformat::counterLabelText(counters, false),
             QStringLiteral("読み込みデータ\u3000保持全数: 12\u3000直近: 3"));
    QCOMPARE(outputformat::counterLabelText(counters, true),
             QStringLiteral("読み込みデータ\u3000保持全数: 12\u3000直近: 3"
                            "\u3000\u3000複印個数: 5\u3000複印枚数: 2"));
}

void ReadDataTest::viewTextFromBuffer_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("view");
    // The buffer file holds the view plus one '\n' added by the writer. Loading drops exactly one
    // trailing '\n', then ends a last record that lacks a CR with one.
    QTest::newRow("empty file") << "" << "";
    QTest::newRow("only a line ending") << "\n" << "";
    QTest::newRow("as written") << "1.2\r3\r\n" << "1.2\r3\r";
    QTest::newRow("no line ending") << "1.2\r3\r" << "1.2\r3\r";
    QTest::newRow("last record without CR") << "1.2\r3\n" << "1.2\r3\r";
    // Trace: "1\r\n\n" loses its final '\n' and becomes "1\r\n". The remaining '\n' is then a last
    // record without CR, so it is closed, giving "1\r\n\r".
    QTest::newRow("only one line ending is the writer's") << "1\r\n\n" << "1\r\n\r";
    // "\r\n" loses its '\n' and leaves one empty record.
    QTest::newRow("a single empty record") << "\r\n" << "\r";
}

void ReadDataTest::viewTextFromBuffer()
{
    QFETCH(QString, file);
    QFETCH(QString, view);
    QCOMPARE(outputformat::viewTextFromBuffer(file), view);
}

// ---------------------------------------------------------------- the window

namespace {

// Writes the four public counter fields directly, so label and clear tests start from known
// nonzero values without running a read.
void setCounters(mainWindow &w, qint64 total, qint64 recent, qint64 count, qint64 cards)
{
    w.cardsInTotal = total;
    w.cardsInRecent = recent;
    w.multiMarkCount = count;
    w.multiMarkCards = cards;
}

} // namespace

void ReadDataTest::counterLabelFollowsCheckBox()
{
    m_window = windowWithFilesIn(m_folders->documents());
    setCounters(*m_window, 7, 2, 4, 1);

    m_window->onlyOneMarkCheckbox()->setChecked(false);
    // The label is rebuilt only by this call, so it is called after each checkbox change before
    // the text is read.
    m_window->showCardsInLabel();
    QCOMPARE(m_window->cardsInLabel()->text(),
             QStringLiteral("読み込みデータ\u3000保持全数: 7\u3000直近: 2"));

    m_window->onlyOneMarkCheckbox()->setChecked(true);
    m_window->showCardsInLabel();
    QCOMPARE(m_window->cardsInLabel()->text(),
             QStringLiteral("読み込みデータ\u3000保持全数: 7\u3000直近: 2"
                            "\u3000\u3000複印個数: 4\u3000複印枚数: 1"));
}

void ReadDataTest::timeStampComesFromClock()
{
    m_window = windowWithFilesIn(m_folders->documents());
    // The stamp is read from the clock at every call, not when the window is built: the second
    // call sees the clock set after construction.
    QCOMPARE(m_window->YYYYMMDDString(), kStamp);
    platform::setClock([] { return QDateTime(QDate(2025, 11, 30), QTime(23, 0, 9)); });
    QCOMPARE(m_window->YYYYMMDDString(), QStringLiteral("20251130_230009"));
}

void ReadDataTest::saveAsWritesChosenFile_data()
{
    QTest::addColumn<bool>("csv");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QByteArray>("bytes");
    // The expected bytes are the converted view text with one '\n' appended by the writer; CR
    // still separates the records inside.
    QTest::newRow("CSV") << true << "Text File (*.csv)"
                         << QByteArray("\"12\",\"3 \",\"4\"\r\"5-6\",\"7\"\n");
    QTest::newRow("TAB") << false << "Text File (*.txt)" << QByteArray("12\t3 \t4\r5-6\t7\n");
}

void ReadDataTest::saveAsWritesChosenFile()
{
    QFETCH(bool, csv);
    QFETCH(QString, filter);
    QFETCH(QByteArray, bytes);

    m_window = windowWithFilesIn(m_folders->documents());
    m_window->PelkoraSaveAsCSVFormatFlg = csv;
    m_window->PelkoraUserName = QStringLiteral("Y");
    m_window->PelkoraIncludeUserNameInFilenameFLg = true;
    m_window->PelkoraIncludeCardDefNameInFilenameFLg = true;
    // Only str(1) of definition 0 reaches the name: the suggested name checked below is "Y0123_"
    // plus the stamp, with no trace of "first" or "other".
    m_window->myCardProc.cda(0).str(0) = QStringLiteral("first");
    m_window->myCardProc.cda(0).str(1) = QStringLiteral("0123");
    m_window->myCardProc.cda(1).str(1) = QStringLiteral("other");
    m_window->setDataViewText(QStringLiteral("12.3_.4\r5-6|7\r"));

    const QString chosen = QDir(m_folders->root()).filePath(QStringLiteral("out"));
    // The old contents are longer than the new ones, so the byte comparison below fails unless the
    // chosen file is rewritten from empty.
    writeFileBytes(chosen, "old contents that are longer than the new ones\n");
    // The queued path is the answer the next save dialog returns; every request the window makes
    // is recorded for the checks that follow.
    m_dialogs->queuePath(chosen);
    QVERIFY(m_window->_saveAsItem_Action());

    const auto saves = m_dialogs->requests(QStringLiteral("save"));
    QCOMPARE(saves.size(), 1);
    QCOMPARE(saves[0].parent.data(), m_window.get());
    QCOMPARE(saves[0].file.title, QStringLiteral("名前をつけて保存"));
    QCOMPARE(saves[0].file.prompt, QStringLiteral("読み取りデータに名前をつけて保存します。"));
    // The dialog opens in the documents folder the window was built over.
    QCOMPARE(saves[0].file.startFolder, m_folders->documents());
    QCOMPARE(saves[0].file.suggestedName, "Y0123_" + kStamp);
    QCOMPARE(saves[0].file.filter, filter);
    QCOMPARE(readFileBytes(chosen), bytes);
    QVERIFY(m_dialogs->messages().isEmpty());
    // Saving leaves the view as it was.
    QCOMPARE(m_window->dataViewText(), QStringLiteral("12.3_.4\r5-6|7\r"));
}

void ReadDataTest::saveAsWithEmptyViewAsksNothing()
{
    m_window = windowWithFilesIn(m_folders->documents());
    // With an empty view, the handler returns before asking anything, so the queued path is never
    // consumed and no file appears.
    m_window->setDataViewText(QString());
    m_dialogs->queuePath(QDir(m_folders->root()).filePath(QStringLiteral("out")));
    m_window->saveAsButton_Action();
    QVERIFY(m_dialogs->requests().isEmpty());
    QVERIFY(!QFile::exists(QDir(m_folders->root()).filePath(QStringLiteral("out"))));
}

void ReadDataTest::saveAsCancelledWritesNothing()
{
    m_window = windowWithFilesIn(m_folders->documents());
    m_window->setDataViewText(QStringLiteral("1\r"));
    m_window->saveAsButton_Action();   // no path queued: the dialog is cancelled
    QCOMPARE(m_dialogs->requests(QStringLiteral("save")).size(), 1);
    QVERIFY(m_dialogs->messages().isEmpty());
    // QDir::Files lists only files, so the documents folder under the root does not count; the
    // root holds no files after a cancel.
    QCOMPARE(QDir(m_folders->root()).entryList(QDir::Files), QStringList());
}

void ReadDataTest::saveAsFailureIsReported()
{
    m_window = windowWithFilesIn(m_folders->documents());
    m_window->setDataViewText(QStringLiteral("1\r"));
    // The parent folder does not exist, so the write fails; one message naming the path is
    // expected, and the view is left as it was.
    m_dialogs->queuePath(QDir(m_folders->root()).filePath(QStringLiteral("no such folder/out")));
    m_window->saveAsButton_Action();
    QCOMPARE(m_dialogs->messages().size(), 1);
    QVERIFY(m_dialogs->messages()[0].contains(QStringLiteral("no such folder/out")));
    QCOMPARE(m_window->dataViewText(), QStringLiteral("1\r"));
}

// Confirming wipes the view, the widget, all four counters and the label, then rewrites the buffer
// file and the user status file. The label shows the multi-mark part because the checkbox was
// checked first.
void ReadDataTest::clearConfirmed()
{
    m_window = windowWithFilesIn(m_folders->documents());
    m_window->onlyOneMarkCheckbox()->setChecked(true);
    m_window->setDataViewText(QStringLiteral("1\r2\r"));
    setCounters(*m_window, 2, 1, 3, 1);

    m_dialogs->queueConfirm(ConfirmAnswer::Action);
    QVERIFY(m_window->_clearDataMenu_Action());

    const auto confirms = m_dialogs->requests(QStringLiteral("confirm"));
    QCOMPARE(confirms.size(), 1);
    QCOMPARE(confirms[0].parent.data(), m_window.get());
    QCOMPARE(confirms[0].confirm.message, QStringLiteral("読み取りデータを消去しますか?"));
    QCOMPARE(confirms[0].confirm.explanation,
             QStringLiteral("保存されていないデータは、失われてしまいます。"));
    QCOMPARE(confirms[0].confirm.actionCaption, QStringLiteral("消去"));
    QVERIFY(confirms[0].confirm.alternateCaption.isEmpty());

    QCOMPARE(m_window->dataViewText(), QString());
    QCOMPARE(m_window->DataViewArea()->toPlainText(), QString());
    QCOMPARE(m_window->cardsInTotal, 0);
    QCOMPARE(m_window->cardsInRecent, 0);
    QCOMPARE(m_window->multiMarkCount, 0);
    QCOMPARE(m_window->multiMarkCards, 0);
    QCOMPARE(m_window->cardsInLabel()->text(),
             QStringLiteral("読み込みデータ\u3000保持全数: 0\u3000直近: 0"
                            "\u3000\u3000複印個数: 0\u3000複印枚数: 0"));
    // An empty view is stored as the writer's single '\n', the same form as the empty row of
    // bufferRoundTrip.
    QCOMPARE(readFileBytes(m_window->buffFIle), QByteArray("\n"));
    const QList<QByteArray> status = readFileBytes(m_window->userStatusFile).split('\n');
    // At least 14 lines are needed so mid(10, 4) returns four entries; the test expects those four
    // lines to read "0" after the clear.
    QVERIFY(status.size() >= 14);
    QCOMPARE(status.mid(10, 4), (QList<QByteArray>{"0", "0", "0", "0"}));
}

// A cancelled confirm changes nothing and creates neither the buffer file nor the status file.
void ReadDataTest::clearCancelled()
{
    m_window = windowWithFilesIn(m_folders->documents());
    m_window->setDataViewText(QStringLiteral("1\r2\r"));
    setCounters(*m_window, 2, 1, 3, 1);

    m_dialogs->queueConfirm(ConfirmAnswer::Cancel);
    m_window->clearDataButton_Action();

    QCOMPARE(m_dialogs->requests(QStringLiteral("confirm")).size(), 1);
    QCOMPARE(m_window->dataViewText(), QStringLiteral("1\r2\r"));
    QCOMPARE(m_window->cardsInTotal, 2);
    QCOMPARE(m_window->multiMarkCount, 3);
    QVERIFY(!QFile::exists(m_window->buffFIle));
    QVERIFY(!QFile::exists(m_window->userStatusFile));
}

void ReadDataTest::clearFailingAtBufferKeepsViewAndCounters()
{
    m_window = windowWithFilesIn(m_folders->documents());
    // The buffer path lies under a missing folder, so writing the buffer fails when the clear is
    // confirmed.
    m_window->buffFIle = QDir(m_folders->root()).filePath(QStringLiteral("gone/buffFile.txt"));
    m_window->setDataViewText(QStringLiteral("1\r2\r"));
    setCounters(*m_window, 2, 1, 3, 1);

    m_dialogs->queueConfirm(ConfirmAnswer::Action);
    m_window->clearDataButton_Action();

    // One error message is expected; view, widget and counters keep their old values, and the
    // status file is not created, so the test expects the failure to stop the clear before the
    // status file is written.
    QCOMPARE(m_dialogs->messages().size(), 1);
    QCOMPARE(m_window->dataViewText(), QStringLiteral("1\r2\r"));
    // The widget shows each CR as a line break: "1\r2\r" displays as "1\n2\n".
    QCOMPARE(m_window->DataViewArea()->toPlainText(), QStringLiteral("1\n2\n"));
    QCOMPARE(m_window->cardsInTotal, 2);
    QCOMPARE(m_window->cardsInRecent, 1);
    QVERIFY(!QFile::exists(m_window->userStatusFile));
}

void ReadDataTest::bufferRoundTrip_data()
{
    QTest::addColumn<QString>("view");
    QTest::newRow("empty") << "";
    QTest::newRow("one line") << "12.3_.4\r";
    QTest::newRow("empty line inside") << "1\r\r2\r";
    QTest::newRow("non-ASCII") << "あ|い\r";
}

// The file is the UTF-8 view plus one '\n', and loading removes exactly that '\n'. If the loader
// kept it, each restart would add a line and the bytes would drift.
void ReadDataTest::bufferRoundTrip()
{
    QFETCH(QString, view);
    m_window = windowWithFilesIn(m_folders->documents());

    // Several restarts in a row: nothing may creep in.
    m_window->setDataViewText(view);
    m_window->saveDataViewArea();
    const QByteArray written = readFileBytes(m_window->buffFIle);
    QCOMPARE(written, view.toUtf8() + '\n');
    for (int restart = 0; restart < 3; ++restart) {
        // The view is overwritten with other text first, so the following check passes only if the
        // load really replaces the view.
        m_window->setDataViewText(QStringLiteral("something else\r"));
        m_window->loadDataViewArea();
        QCOMPARE(m_window->dataViewText(), view);
        m_window->saveDataViewArea();
        QCOMPARE(readFileBytes(m_window->buffFIle), written);
    }
}

void ReadDataTest::bufferFileLoads_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("view");
    QTest::newRow("empty file") << QByteArray() << "";
    QTest::newRow("only a line ending") << QByteArray("\n") << "";
    // A file ending in '\n' alone loses that '\n' on load, and the record is closed with a CR:
    // "1.2\n" becomes "1.2\r".
    QTest::newRow("written by an editor") << QByteArray("1.2\n") << "1.2\r";
}

void ReadDataTest::bufferFileLoads()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, view);
    m_window = windowWithFilesIn(m_folders->documents());
    writeFileBytes(m_window->buffFIle, file);
    m_window->loadDataViewArea();
    QCOMPARE(m_window->dataViewText(), view);
    // The widget text must equal displayText() of the stored view.
    QCOMPARE(m_window->DataViewArea()->toPlainText(), outputformat::displayText(view));
}

// No buffer file exists yet in fresh folders; loading then empties the view rather than keeping
// "1\r".
void ReadDataTest::missingBufferFileLoadsEmptyView()
{
    m_window = windowWithFilesIn(m_folders->documents());
    m_window->setDataViewText(QStringLiteral("1\r"));
    m_window->loadDataViewArea();
    QCOMPARE(m_window->dataViewText(), QString());
}

void ReadDataTest::failedBufferWriteKeepsFilesAndView()
{
    m_window = windowWithFilesIn(m_folders->documents());
    m_window->setDataViewText(QStringLiteral("1\r"));
    // The first save writes the status file as well, so its bytes can be kept for comparison after
    // the failure.
    m_window->saveDataViewArea();
    const QByteArray statusBefore = readFileBytes(m_window->userStatusFile);

    // A folder standing where the file should be cannot be replaced by a file.
    m_window->buffFIle = QDir(m_folders->root()).filePath(QStringLiteral("blocked"));
    QVERIFY(QDir(m_folders->root()).mkdir(QStringLiteral("blocked")));
    m_window->setDataViewText(QStringLiteral("1\r2\r"));
    m_window->cardsInTotal = 2;
    // The save must throw platform::IoError. The view and the changed counter stay, and the status
    // file keeps its earlier bytes even though cardsInTotal changed.
    QVERIFY_THROWS_EXCEPTION(platform::IoError, m_window->saveDataViewArea());

    QCOMPARE(m_window->dataViewText(), QStringLiteral("1\r2\r"));
    QCOMPARE(m_window->cardsInTotal, 2);
    QCOMPARE(readFileBytes(m_window->userStatusFile), statusBefore);
}

void ReadDataTest::appendShowsLineAndScrollsToEnd()
{
    m_window = windowWithFilesIn(m_folders->documents());
    // The window is shown and exposed so the view has real geometry; 200 lines overflow this
    // height, which gives the scroll bar a maximum above 0.
    m_window->resize(900, 540);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));

    m_window->setDataViewText(QStringLiteral("a.b\r"));
    QString expected = QStringLiteral("a.b\r");
    for (int i = 0; i < 200; ++i) {
        const QString line = QString::number(i) + QStringLiteral("|x_");
        m_window->appendReadDataLine(line);
        // Each appended line is stored in the view with one CR after it.
        expected += line + QChar(u'\r');
    }
    QCOMPARE(m_window->dataViewText(), expected);
    QCOMPARE(m_window->DataViewArea()->toPlainText(), outputformat::displayText(expected));

    QScrollBar *bar = m_window->DataViewArea()->verticalScrollBar();
    QVERIFY(bar->maximum() > 0);
    QCOMPARE(bar->value(), bar->maximum());
    // The user scrolls up; the next card brings the newest line back into view.
    bar->setValue(0);
    m_window->appendReadDataLine(QStringLiteral("last"));
    // After the user scrolls to the top, one more append moves the bar back to its maximum.
    QCOMPARE(bar->value(), bar->maximum());
}

void ReadDataTest::clearOrSaveDuringRun_data()
{
    QTest::addColumn<bool>("clear");
    QTest::newRow("clear") << true;
    QTest::newRow("save") << false;
}

// The buttons stay live during a run: their handlers run nested inside the
// read's waits, and the read goes on from what they leave.
void ReadDataTest::clearOrSaveDuringRun()
{
    QFETCH(bool, clear);
    FakeReader reader;
    QVERIFY(reader.isValid());
    // The fake reader is set up as the only serial port before the window is built, so the run
    // below talks to it.
    reader.useAsOnlyPort();
    constexpr int cards = 5;
    // Five identical cards, each with the fields "1@" and "2@"; after the last one the hopper is
    // empty and the run stops.
    reader.setDeck(QList<FakeCard>(cards, FakeReader::card(FakeReader::cardData({"1@", "2@"}))));
    m_window = windowWithFilesIn(m_folders->documents());
    QVERIFY(readyToRead(*m_window));
    // One old line and a total of 1 before the run, so a save expects 1 + 5 lines at the end.
    m_window->setDataViewText(QStringLiteral("old\r"));
    m_window->cardsInTotal = 1;

    const QString chosen = QDir(m_folders->root()).filePath(QStringLiteral("out"));
    // Scripts the answer the button's dialog will get: confirm for clear, a path for save.
    if (clear)
        m_dialogs->queueConfirm(ConfirmAnswer::Action);
    else
        m_dialogs->queuePath(chosen);
    QString viewAtPress;
    // What the user sees when the dialog comes up: a read holds the painting
    // of its last line until the next card, which must not hide it here.
    bool askedOverPaintedView = false;
    QStringList shownAtAsking;
    // Only the first request is looked at: it records whether both widgets are painting, and which
    // lines the view shows at that moment.
    m_dialogs->setOnRequest([&](const ScriptedDialogs::Request &) {
        if (!shownAtAsking.isEmpty())
            return;
        askedOverPaintedView = m_window->DataViewArea()->updatesEnabled() && m_window->cardsInLabel()->updatesEnabled();
        shownAtAsking = m_window->DataViewArea()->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    });
    // The go click below returns only when the run is over, so this 1 ms timer fires inside the
    // read's waits. It waits until three cards are fed and then stops itself, so the button is
    // pressed only once.
    QTimer press;
    QObject::connect(&press, &QTimer::timeout, [&] {
        if (reader.cardsFed() < 3)
            return;
        press.stop();
        // The stored view is taken just before the click; the dialog's view and the saved file are
        // compared against it.
        viewAtPress = m_window->dataViewText();
        (clear ? m_window->clearDataButton() : m_window->saveAsButton())->click();
    });
    press.start(1);
    m_window->goButton()->click();
    platform::SerialPortList::setProvider({});

    QVERIFY(!viewAtPress.isEmpty());
    QVERIFY(askedOverPaintedView);
    // The view splits on CR and the widget on '\n'; dropping empty parts on both sides makes the
    // lists comparable.
    QCOMPARE(shownAtAsking, viewAtPress.split(QLatin1Char('\r'), Qt::SkipEmptyParts));
    // The run ends at the empty hopper, and nothing else was reported.
    QCOMPARE(m_dialogs->messages(), QStringList{QStringLiteral("Card empty")});
    const QString view = m_window->dataViewText();
    // Each record ends in one CR, so counting CRs counts the lines.
    const qint64 lines = view.count(QChar(u'\r'));
    if (clear) {
        // Only the cards read after the clearing, and counted from 0.
        QVERIFY(lines > 0 && lines < cards);
        QCOMPARE(m_window->cardsInTotal, lines);
        QCOMPARE(m_window->cardsInRecent, lines);
    } else {
        // The saved file holds only the view at the press, converted and ended with '\n'; cards
        // read after the press are not in it.
        QCOMPARE(readFileBytes(chosen), m_window->changeOutString(viewAtPress).toUtf8() + '\n');
        QCOMPARE(lines, 1 + cards);
        QCOMPARE(m_window->cardsInTotal, 1 + cards);
    }
    // In both cases the buffer file matches the final view plus the writer's '\n'.
    QCOMPARE(readFileBytes(m_window->buffFIle), view.toUtf8() + '\n');
}

void ReadDataTest::debugLogKeepsEntriesOnlyWhileShown()
{
    m_window = windowWithFilesIn(m_folders->documents());
    QPlainTextEdit *log = m_window->logArea();
    // The log starts hidden, and entries given while it is hidden are dropped, not held back.
    QVERIFY(log->isHidden());
    m_window->logView(QStringLiteral("ignored"));
    QCOMPARE(log->toPlainText(), QString());

    log->show();
    m_window->logView(QStringLiteral("A "));
    m_window->logView(QStringLiteral("B"));
    m_window->logView(QStringLiteral("C"));
    m_window->logView(QString());
    // The four entries leave "A B\nC\n\n": "A " and "B" share one line, and the empty entry adds
    // an empty line.
    QCOMPARE(log->toPlainText(), QStringLiteral("A B\nC\n\n"));

    log->hide();
    m_window->logView(QStringLiteral("after"));
    // Hiding the log again stops new entries but keeps what is already there.
    QCOMPARE(log->toPlainText(), QStringLiteral("A B\nC\n\n"));
}

void ReadDataTest::debugLogSave()
{
    m_window = windowWithFilesIn(m_folders->documents());
    m_window->logArea()->show();
    m_window->logView(QStringLiteral("A "));
    m_window->logView(QStringLiteral("B"));

    const QString chosen = QDir(m_folders->root()).filePath(QStringLiteral("log"));
    m_dialogs->queuePath(chosen);
    m_window->debugLogFileOutButton_Action();

    const auto saves = m_dialogs->requests(QStringLiteral("save"));
    QCOMPARE(saves.size(), 1);
    QCOMPARE(saves[0].parent.data(), m_window.get());
    QCOMPARE(saves[0].file.title, QStringLiteral("デバッグログの保存"));
    QCOMPARE(saves[0].file.prompt, QStringLiteral("デバッグログに名前をつけて保存します。"));
    // Unlike the data save, this dialog opens in the desktop folder.
    QCOMPARE(saves[0].file.startFolder, m_folders->desktop());
    QCOMPARE(saves[0].file.suggestedName, "debug_Log_" + kStamp);
    QCOMPARE(saves[0].file.filter, QStringLiteral("Text File (*.txt)"));
    // The two entries are written as one line ended with CR LF.
    QCOMPARE(readFileBytes(chosen), QByteArray("A B\r\n"));

    // A failed write is reported, not thrown into the event loop.
    m_dialogs->queuePath(QDir(m_folders->root()).filePath(QStringLiteral("gone/log")));
    m_window->debugLogFileOutButton_Action();
    QCOMPARE(m_dialogs->messages().size(), 1);
}

void ReadDataTest::debugLogEmptySavesNothing()
{
    m_window = windowWithFilesIn(m_folders->documents());
    // The log is hidden, so nothing is kept; with an empty log the save asks no dialog and writes
    // no file.
    m_window->logView(QStringLiteral("hidden, so not kept"));
    m_dialogs->queuePath(QDir(m_folders->root()).filePath(QStringLiteral("log")));
    m_window->debugLogFileOutButton_Action();
    QVERIFY(m_dialogs->requests().isEmpty());
    QVERIFY(!QFile::exists(QDir(m_folders->root()).filePath(QStringLiteral("log"))));
}

void ReadDataTest::debugModeSwitchOnlyBeeps()
{
    m_window = windowWithFilesIn(m_folders->documents());
    // With the flag already set, the action returns true and beeps once, but neither shows the log
    // nor clears the flag.
    m_window->debugModeFlg = true;
    QVERIFY(m_window->_changeDebugMode_Action());
    QCOMPARE(m_beeps->count(), 1);
    QVERIFY(m_window->logArea()->isHidden());
    QVERIFY(m_window->debugModeFlg);
}

// QTEST_MAIN builds the application and runs each private slot in declaration order, with init()
// and cleanup() around it. The moc include is needed because the Q_OBJECT class is defined in this
// .cpp.
QTEST_MAIN(ReadDataTest)
#include "tst_readdata.moc"
