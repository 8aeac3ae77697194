// The main window: controls and their placing, the threshold arrows, the
// check box, the card pop-up, and the menu bar with its items.
#include "app/app.h"
#include "mainwindow/mainmenubar.h"
#include "mainwindow/mainwindow.h"
#include "platform/clickablelabel.h"
#include "platform/serialportlist.h"
#include "platform/updownarrows.h"
#include "settings/aboutwindow.h"
#include "support/beepcounter.h"
#include "support/fakereader.h"
#include "support/filebytes.h"
#include "support/laterstart.h"
#include "support/scripteddialogs.h"
#include "support/tempfolders.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <limits>
#include <memory>

namespace {

QByteArray lineOf(const QString &path, int number)
{
    const QList<QByteArray> lines = readFileBytes(path).split('\n');
    return number <= lines.size() ? lines.at(number - 1) : QByteArrayLiteral("<none>");
}

// Closes the modal about dialog the moment it shows, as its title bar would;
// counts how often that was.
class AboutCloser
{
public:
    // The poll has to run on a timer: a modal dialog blocks its caller, so only timer ticks reach
    // it while trigger() or startedUp() waits. The object must exist before the dialog opens.
    AboutCloser()
    {
        m_poll.setInterval(5);
        // Each tick scans every top-level widget for a visible aboutWindow. With a name set, it
        // types the name and clicks OK, as a first-run entry would. Without one, it closes the
        // dialog. Once the dialog is no longer visible, later ticks skip it, so each showing
        // should count once.
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                auto *about = qobject_cast<aboutWindow *>(widget);
                if (about && about->isVisible()) {
                    ++m_shown;
                    if (!m_name.isEmpty()) {
                        about->UserNameTextField()->setText(m_name);
                        about->OKButton()->click();
                    } else {
                        about->close();
                    }
                }
            }
        });
        m_poll.start();
    }
    // This must be called before the dialog shows. An empty name, the default, means the dialog is
    // only closed.
    void typeName(const QString &name) { m_name = name; }
    // This is how many times a visible about dialog was met, and is the count the tests compare
    // against.
    int shown() const { return m_shown; }

private:
    // The timer is a member, so polling stops when the AboutCloser goes out of scope. Each closer
    // only acts within the block that declares it.
    QTimer m_poll;
    QString m_name;
    int m_shown = 0;
};

} // namespace

// All test functions share the one main window from getMainWindow(). They run in declaration
// order, so each test puts back what it changes (threshold 3, counters 0, definitions saved, log
// area hidden) before the next one starts.
class MainWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    // This runs before every test function. It clears recorded dialogs and beeps and shrinks the
    // window back to its minimum, the size the geometry rows expect.
    void init();

    void oneWindow();
    void windowSettings();
    void controls_data();
    void controls();
    void controlStates();
    void focusOrder();
    void smallestSize();

    void thresholdArrows_data();
    void thresholdArrows();
    void thresholdKeptWhenSettingsCannotBeWritten();
    void checkBoxClickWritesSettings();
    void cardPopupChoiceCompilesAndSaves();
    void cardPopupRefillRunsNoHandler();
    void hostReadsTheWindow();
    void countersOfARead_data();
    void countersOfARead();

    void menuElements_data();
    void menuElements();
    void menuAccessors();
    void menuShortcuts_data();
    void menuShortcuts();
    void aboutItemShowsTheDialogModally();
    void debugModeItemBeeps();
    void editItemsLeaveTheDataViewAlone();
    void editItemsWorkOnAnEditableBox();

private:
    // getMainWindow() returns the same window on each call, as oneWindow checks, so the accessors
    // can call it freely.
    mainWindow *window() const { return getMainWindow(); }
    // This reads the window's current userSettingFile, so it follows any temporary redirection of
    // that path.
    QString settingsPath() const { return window()->userSettingFile; }
    QString definitionsPath() const { return definitionsFileIn(*m_folders); }

    std::unique_ptr<TempFolders> m_folders;
    std::unique_ptr<ScriptedDialogs> m_dialogs;
    std::unique_ptr<BeepCounter> m_beeps;
};

// The temporary folders and the scripted dialog and beep hooks must exist before the window first
// starts up, so its files land in the temporary folders and its start-up dialogs are caught.
void MainWindowTest::initTestCase()
{
    m_folders = std::make_unique<TempFolders>();
    QVERIFY(m_folders->isValid());
    m_dialogs = std::make_unique<ScriptedDialogs>();
    m_beeps = std::make_unique<BeepCounter>();
    // The first start shows the about dialog once to ask for a user name. This closer fills it in
    // and presses OK, and exactly one showing is required.
    AboutCloser firstRun;
    firstRun.typeName(QStringLiteral("テスト利用者"));
    QVERIFY(window()->startedUp());
    QCOMPARE(firstRun.shown(), 1);
}

// The window is destroyed first, so anything it writes while closing still finds the temporary
// folders and the dialog and beep hooks in place.
void MainWindowTest::cleanupTestCase()
{
    destroyMainWindow();
    m_beeps.reset();
    m_dialogs.reset();
    m_folders.reset();
}

void MainWindowTest::init()
{
    m_dialogs->clear();
    m_beeps->reset();
    window()->resize(window()->minimumSize());
    // QTRY polls because the window system may apply the resize after resize() returns. 900x540 is
    // the content size at the minimum window size.
    QTRY_COMPARE(window()->centralWidget()->size(), QSize(900, 540));
}

void MainWindowTest::oneWindow()
{
    mainWindow *first = getMainWindow();
    QCOMPARE(getMainWindow(), first);
    // The window's menu widget is the shared menu bar, and getMainMenuBar() also returns one
    // instance on every call.
    QCOMPARE(first->menuWidget(), getMainMenuBar());
    QCOMPARE(getMainMenuBar(), getMainMenuBar());
}

void MainWindowTest::windowSettings()
{
    QCOMPARE(window()->windowTitle(), QStringLiteral("Pelkora"));
    QVERIFY(window()->isVisible());
    QVERIFY(window()->menuBar()->isVisible());
    QVERIFY(window()->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(window()->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(window()->windowFlags().testFlag(Qt::WindowCloseButtonHint));
}

// atSmallest is the geometry at a 900x540 content area. For example, DataViewArea grows from
// 867x466 to 1067x626, so it stretches both ways. goButton moves from x 815 to 1015, so it keeps
// its distance from the right edge. Label1 does not move at all.
void MainWindowTest::controls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QRect>("atSmallest");
    QTest::addColumn<QRect>("grown");   // content 200 wider and 160 higher

    QTest::newRow("DataViewArea") << "DataViewArea" << "QPlainTextEdit" << ""
                                  << QRect(20, 42, 867, 466) << QRect(20, 42, 1067, 626);
    QTest::newRow("logArea") << "logArea" << "QPlainTextEdit" << ""
                             << QRect(579, 0, 288, 466) << QRect(779, 0, 288, 626);
    QTest::newRow("goButton") << "goButton" << "QPushButton" << "読取実行"
                              << QRect(815, 8, 72, 20) << QRect(1015, 8, 72, 20);
    // "*" in the text column means the text is not compared, because these labels show values that
    // change.
    QTest::newRow("cardsInLabel") << "cardsInLabel" << "QLabel" << "*"
                                  << QRect(164, 510, 562, 20) << QRect(164, 670, 762, 20);
    QTest::newRow("testButton") << "testButton" << "QPushButton" << "テスト"
                                << QRect(758, 8, 53, 20) << QRect(958, 8, 53, 20);
    QTest::newRow("Label1") << "Label1" << "QLabel" << "ポート: "
                            << QRect(20, 8, 50, 20) << QRect(20, 8, 50, 20);
    QTest::newRow("DevicesPopupMenu") << "DevicesPopupMenu" << "QComboBox" << ""
                                      << QRect(67, 10, 92, 20) << QRect(67, 10, 92, 20);
    QTest::newRow("labelCardType") << "labelCardType" << "platform::ClickableLabel" << "カード："
                                   << QRect(252, 8, 53, 22) << QRect(252, 8, 53, 22);
    QTest::newRow("onlyOneMarkCheckbox") << "onlyOneMarkCheckbox" << "QCheckBox"
                                         << "単印列の複印に#を付加"
                                         << QRect(589, 6, 152, 25) << QRect(789, 6, 152, 25);
    QTest::newRow("clearDataButton") << "clearDataButton" << "QPushButton" << "読み取りデータ消去"
                                     << QRect(20, 510, 138, 20) << QRect(20, 670, 138, 20);
    QTest::newRow("saveAsButton") << "saveAsButton" << "QPushButton" << "名前をつけて保存"
                                  << QRect(730, 510, 157, 20) << QRect(930, 670, 157, 20);
    QTest::newRow("senseArrows") << "senseArrows" << "platform::UpDownArrows" << ""
                                 << QRect(227, 9, 13, 23) << QRect(227, 9, 13, 23);
    QTest::newRow("sensitiveValue") << "sensitiveValue" << "QLabel" << "*"
                                    << QRect(198, 9, 24, 20) << QRect(198, 9, 24, 20);
    QTest::newRow("labelSense") << "labelSense" << "platform::ClickableLabel" << "閾値："
                                << QRect(167, 9, 44, 20) << QRect(167, 9, 44, 20);
    // Like the other top-left controls, the card pop-up has the same rectangle in both sizes.
    QTest::newRow("cardListPopup") << "cardListPopup" << "QComboBox" << ""
                                   << QRect(305, 8, 211, 22) << QRect(305, 8, 211, 22);
    // This button keeps its place in both sizes, unlike the other bottom-row controls, which move
    // down by 160.
    QTest::newRow("debugLogFileOutButton") << "debugLogFileOutButton" << "QPushButton"
                                           << "デバックログ出力"
                                           << QRect(606, 511, 120, 20) << QRect(606, 511, 120, 20);
}

void MainWindowTest::controls()
{
    QFETCH(QString, name);
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(QRect, atSmallest);
    QFETCH(QRect, grown);

    auto *control = window()->findChild<QWidget *>(name);
    QVERIFY(control);
    // inherits() compares the class name string, including a namespace such as platform::, so the
    // kind column must be written in full.
    QVERIFY2(control->inherits(qPrintable(kind)), control->metaObject()->className());
    // logArea lies inside the data view; everything else on the content area.
    QCOMPARE(control->parentWidget(),
             name == QLatin1String("logArea") ? window()->DataViewArea() : window()->centralWidget());
    // Text is checked only for buttons and labels. Rows of other kinds and "*" rows skip it.
    if (text != QLatin1String("*")) {
        if (auto *button = qobject_cast<QAbstractButton *>(control))
            QCOMPARE(button->text(), text);
        else if (auto *label = qobject_cast<QLabel *>(control))
            QCOMPARE(label->text(), text);
    }
    QCOMPARE(control->geometry(), atSmallest);

    // The window grows by 200x160, so the content goes from 900x540 to 1100x700. init() shrinks it
    // back before the next row.
    window()->resize(window()->size() + QSize(200, 160));
    QTRY_COMPARE(window()->centralWidget()->size(), QSize(1100, 700));
    QCOMPARE(control->geometry(), grown);
}

void MainWindowTest::controlStates()
{
    mainWindow *w = window();
    QVERIFY(!w->Label1()->isEnabled());
    QVERIFY(w->DataViewArea()->isReadOnly());
    QVERIFY(w->logArea()->isHidden());
    QVERIFY(!w->logArea()->isReadOnly());
    QCOMPARE(w->DataViewArea()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(w->DataViewArea()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // The exact base colours of both text areas are fixed. The text colour only has to be dark,
    // with a lightness below 64.
    QCOMPARE(w->DataViewArea()->palette().color(QPalette::Base), QColor(0xF7, 0xFB, 0xFB));
    QCOMPARE(w->logArea()->palette().color(QPalette::Base), QColor(0xF3, 0xF6, 0xF6));
    QVERIFY(w->DataViewArea()->palette().color(QPalette::Text).lightness() < 64);
    QVERIFY(w->sensitiveValue()->alignment().testFlag(Qt::AlignRight));
    QVERIFY(w->labelSense()->alignment().testFlag(Qt::AlignRight));
    QVERIFY(w->cardsInLabel()->alignment().testFlag(Qt::AlignHCenter));
    QCOMPARE(w->cardsInLabel()->textFormat(), Qt::PlainText);
    QCOMPARE(w->senseArrows()->focusPolicy(), Qt::NoFocus);
    // This covers every QPushButton under the window, so a button added later with default or
    // autoDefault set fails here, named by its objectName.
    for (QPushButton *button : w->findChildren<QPushButton *>()) {
        QVERIFY2(!button->isDefault() && !button->autoDefault(), qPrintable(button->objectName()));
    }
    // This timer refreshes the device list every 500 ms for as long as the window exists.
    QVERIFY(w->DeviceListUpdator.isActive());
    QCOMPARE(w->DeviceListUpdator.interval(), 500);
    QVERIFY(!w->myOMR.isOpen());
    // The serial settings are already in place while the port is closed: 38400 baud, 7 data bits,
    // no parity, two stop bits, no flow control.
    QCOMPARE(w->myOMR.baudRate(), 38400);
    QCOMPARE(w->myOMR.dataBits(), QSerialPort::Data7);
    QCOMPARE(w->myOMR.parity(), QSerialPort::NoParity);
    QCOMPARE(w->myOMR.stopBits(), QSerialPort::TwoStop);
    QCOMPARE(w->myOMR.flowControl(), QSerialPort::NoFlowControl);
}

void MainWindowTest::focusOrder()
{
    mainWindow *w = window();
    // The log area is shown so it can head the chain. Hidden widgets are skipped by the walk.
    w->logArea()->show();
    const QList<QWidget *> expected = {w->logArea(), w->goButton(), w->DataViewArea(),
                                       w->testButton(), w->DevicesPopupMenu(),
                                       w->onlyOneMarkCheckbox(), w->clearDataButton(),
                                       w->saveAsButton(), w->cardListPopup(),
                                       w->debugLogFileOutButton()};
    QList<QWidget *> chain;
    QWidget *next = w->logArea();
    // The walk starts at logArea and follows nextInFocusChain. It keeps widgets that take Tab
    // focus and are visible, enabled, in this window and not inside the menu bar. It stops back at
    // the start or after 40 kept widgets.
    do {
        if (next->focusPolicy() & Qt::TabFocus && next->isVisibleTo(w) && next->isEnabled()
            && next->window() == w && !w->menuWidget()->isAncestorOf(next))
            chain.append(next);
        next = next->nextInFocusChain();
    } while (next != w->logArea() && chain.size() < 40);
    // The log area is hidden again before the comparison, so a failed compare still leaves it
    // hidden for later tests.
    w->logArea()->hide();
    // Walked strictly: a control that takes the focus and should not (or an
    // inner part of one) is in the chain and fails.
    QCOMPARE(chain, expected);
}

void MainWindowTest::smallestSize()
{
    // 400x300 is below the minimum, so the minimum size must keep the content at 900x540.
    window()->resize(400, 300);
    // A fixed wait is used, not QTRY, because the expected size is the one already in place. A
    // polling compare would pass at once, before a late resize could arrive.
    QTest::qWait(20);
    QCOMPARE(window()->centralWidget()->size(), QSize(900, 540));
    QCOMPARE(window()->DataViewArea()->geometry(), QRect(20, 42, 867, 466));
}

// ---- the threshold ----

void MainWindowTest::thresholdArrows_data()
{
    // Each row gives the text to start from, the presses, the text after each press, and the total
    // beeps and settings writes across the presses.
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("presses");   // u: up, d: down
    QTest::addColumn<QStringList>("shown"); // after each press
    QTest::addColumn<int>("beeps");
    QTest::addColumn<int>("writes");

    // A refused step beeps, keeps the text and writes nothing: 16 does not go up and 1 does not go
    // down. 20, above that top, still steps down to 19.
    QTest::newRow("15 up up") << "15" << "uu" << QStringList{"16", "16"} << 1 << 1;
    QTest::newRow("3 down thrice") << "3" << "ddd" << QStringList{"2", "1", "1"} << 1 << 2;
    QTest::newRow("20 up") << "20" << "u" << QStringList{"20"} << 1 << 0;
    QTest::newRow("20 down") << "20" << "d" << QStringList{"19"} << 0 << 1;
    QTest::newRow("0 up") << "0" << "u" << QStringList{"1"} << 0 << 1;
    QTest::newRow("0 down") << "0" << "d" << QStringList{"0"} << 1 << 0;
    // Text that is not a number counts as 0 going up, giving 1. Going down is refused and the text
    // stays as it was.
    QTest::newRow("no number up") << "abc" << "u" << QStringList{"1"} << 0 << 1;
    QTest::newRow("no number down") << "abc" << "d" << QStringList{"abc"} << 1 << 0;
    QTest::newRow("empty up") << "" << "u" << QStringList{"1"} << 0 << 1;
    // 3.7 behaves as 3: up shows 4 and down shows 2.
    QTest::newRow("3.7 up") << "3.7" << "u" << QStringList{"4"} << 0 << 1;
    QTest::newRow("3.7 down") << "3.7" << "d" << QStringList{"2"} << 0 << 1;
    QTest::newRow("1 down up") << "1" << "du" << QStringList{"1", "2"} << 1 << 1;
}

void MainWindowTest::thresholdArrows()
{
    QFETCH(QString, start);
    QFETCH(QString, presses);
    QFETCH(QStringList, shown);
    QFETCH(int, beeps);
    QFETCH(int, writes);

    mainWindow *w = window();
    w->sensitiveValue()->setText(start);
    int written = 0;
    for (int i = 0; i < presses.size(); ++i) {
        // The settings file is removed before each press, so its presence afterwards shows whether
        // that press wrote it.
        QFile::remove(settingsPath());
        QToolButton *arrow = presses.at(i) == QLatin1Char('u') ? w->senseArrows()->upButton()
                                                               : w->senseArrows()->downButton();
        QTest::mouseClick(arrow, Qt::LeftButton);
        QCOMPARE(w->sensitiveValue()->text(), shown.at(i));
        if (QFileInfo::exists(settingsPath())) {
            ++written;
            QCOMPARE(lineOf(settingsPath(), 5), shown.at(i).toUtf8());
        }
    }
    QCOMPARE(m_beeps->count(), beeps);
    QCOMPARE(written, writes);
    QVERIFY(m_dialogs->messages().isEmpty());
    // The threshold is put back to 3 and saved, so later tests read the usual settings file.
    w->sensitiveValue()->setText(QStringLiteral("3"));
    w->saveUserSetting();
}

void MainWindowTest::thresholdKeptWhenSettingsCannotBeWritten()
{
    mainWindow *w = window();
    // The real file's bytes are kept, to prove later that the failed writes never reached it.
    const QByteArray before = readFileBytes(settingsPath());
    const QString saved = settingsPath();
    // A folder in the file's place makes every write of it fail.
    w->userSettingFile = QDir(m_folders->root()).filePath(QStringLiteral("settings-folder"));
    QVERIFY(QDir().mkpath(w->userSettingFile));
    w->sensitiveValue()->setText(QStringLiteral("3"));
    w->senseArrows_Up();
    QCOMPARE(w->sensitiveValue()->text(), QStringLiteral("4"));
    // The first failed write gives exactly one message, and it names the folder standing in for
    // the file.
    QCOMPARE(m_dialogs->messages().size(), 1);
    QVERIFY(m_dialogs->messages().first().contains(QStringLiteral("settings-folder")));
    // The window goes on: the next step works on what is shown.
    w->senseArrows_Up();
    QCOMPARE(w->sensitiveValue()->text(), QStringLiteral("5"));
    // The real path is restored before the final check, so later tests write to the real file
    // again.
    w->userSettingFile = saved;
    w->sensitiveValue()->setText(QStringLiteral("3"));
    QCOMPARE(readFileBytes(settingsPath()), before);
}

void MainWindowTest::checkBoxClickWritesSettings()
{
    mainWindow *w = window();
    // Non-zero counts let the label's multiple-mark part be checked when the box is ticked again.
    w->multiMarkCount = 4;
    w->multiMarkCards = 2;
    QVERIFY(w->onlyOneMarkCheckbox()->isChecked());
    QFile::remove(settingsPath());
    // The click lands at a fixed point near the left of the 152x25 box, not its centre, to toggle
    // it as a mouse click.
    QTest::mouseClick(w->onlyOneMarkCheckbox(), Qt::LeftButton, {}, QPoint(8, 12));
    QVERIFY(!w->onlyOneMarkCheckbox()->isChecked());
    QCOMPARE(lineOf(settingsPath(), 11), QByteArray("MultiMarks"));
    QVERIFY(!w->cardsInLabel()->text().contains(QStringLiteral("複印")));

    QFile::remove(settingsPath());
    QTest::mouseClick(w->onlyOneMarkCheckbox(), Qt::LeftButton, {}, QPoint(8, 12));
    QVERIFY(w->onlyOneMarkCheckbox()->isChecked());
    QCOMPARE(lineOf(settingsPath(), 11), QByteArray("OneMark"));
    QVERIFY(w->cardsInLabel()->text().endsWith(QStringLiteral("複印個数: 4　複印枚数: 2")));

    // The program's own change of the box writes nothing.
    QFile::remove(settingsPath());
    // setChecked toggles the box without a mouse, and the file must stay absent. So writing
    // follows the click, not every change of state.
    w->onlyOneMarkCheckbox()->setChecked(false);
    w->onlyOneMarkCheckbox()->setChecked(true);
    QVERIFY(!QFileInfo::exists(settingsPath()));
    // The counters are zeroed and the settings saved, leaving the shared window as it started.
    w->multiMarkCount = w->multiMarkCards = 0;
    w->saveUserSetting();
}

void MainWindowTest::cardPopupChoiceCompilesAndSaves()
{
    mainWindow *w = window();
    QComboBox *popup = w->cardListPopup();
    // Three card definitions are loaded from the definitions file.
    QCOMPARE(popup->count(), 3);
    popup->setCurrentIndex(2);   // as the user's choice does
    QCOMPARE(w->myCardProc.cdaCardTypeNumb, 2);
    QCOMPARE(w->myCardProc.cardType, QStringLiteral("総合カード052"));
    QCOMPARE(lineOf(definitionsPath(), 2), QByteArray("2"));

    // Choosing index 0 again restores the first card, and the file records it.
    popup->setCurrentIndex(0);
    QCOMPARE(w->myCardProc.cardType, QStringLiteral("学校用062"));
    QCOMPARE(lineOf(definitionsPath(), 2), QByteArray("0"));
}

void MainWindowTest::cardPopupRefillRunsNoHandler()
{
    mainWindow *w = window();
    // With the definitions file removed, any save during the refill would recreate it, which the
    // later existence checks would catch.
    QFile::remove(definitionsPath());
    w->setCardListRows({QStringLiteral("a"), QStringLiteral("b")}, 1);
    QCOMPARE(w->cardListPopup()->count(), 2);
    QCOMPARE(w->cardListSelectedIndex(), 1);
    QVERIFY(w->cardListPopup()->isEnabled());
    // A selection past the end falls back to 0. For example, 5 with one row gives index 0.
    w->setCardListRows({QStringLiteral("a")}, 5);
    QCOMPARE(w->cardListSelectedIndex(), 0);
    // An empty list with -1 leaves nothing selected and disables the pop-up.
    w->setCardListRows({}, -1);
    QCOMPARE(w->cardListSelectedIndex(), -1);
    QVERIFY(!w->cardListPopup()->isEnabled());
    QVERIFY(!QFileInfo::exists(definitionsPath()));

    // Refilling from the loaded definitions gives three rows, and that also writes no file.
    w->myCardProc.setupCardListPopup();
    QCOMPARE(w->cardListPopup()->count(), 3);
    QVERIFY(!QFileInfo::exists(definitionsPath()));
    // The definitions file is written again for the tests that follow.
    w->myCardProc.saveCardDefinitions();
}

void MainWindowTest::hostReadsTheWindow()
{
    mainWindow *w = window();
    // The window is used through its CardProcHost interface. Each getter reports the window's own
    // field or control.
    CardProcHost &host = *w;
    w->sensitiveValue()->setText(QStringLiteral("7"));
    QCOMPARE(host.thresholdText(), QStringLiteral("7"));
    w->sensitiveValue()->setText(QStringLiteral("3"));
    QCOMPARE(host.onlyOneMark(), w->onlyOneMarkCheckbox()->isChecked());
    w->PelkoraSpaceToUnderbarFlg = false;
    w->PelkoraVerticalBarAtTabFlg = true;
    QVERIFY(!host.spaceToUnderbar());
    QVERIFY(host.verticalBarAtTab());
    w->PelkoraSpaceToUnderbarFlg = true;
    w->PelkoraVerticalBarAtTabFlg = false;
    // addMultiMarks adds to both counters: 3 + 2 gives 5 marks, and 1 + 1 gives 2 cards.
    host.addMultiMarks(3, 1);
    host.addMultiMarks(2, 1);
    QCOMPARE(w->multiMarkCount, 5);
    QCOMPARE(w->multiMarkCards, 2);
    w->multiMarkCount = w->multiMarkCards = 0;
    QCOMPARE(host.userName(), w->PelkoraUserName);
    QCOMPARE(host.userOrganization(), w->PelkoraUserOrganization);
    QCOMPARE(host.sharedDataFolder(), QDir(m_folders->sharedDocuments()).filePath(QStringLiteral("Pelkorafolder")));
}

// Each list holds the four counters in the order of the comment. One card with two multiple marks
// is read.
void MainWindowTest::countersOfARead_data()
{
    QTest::addColumn<QList<qint64>>("before");   // total, recent, multiple marks, cards with them
    QTest::addColumn<QList<qint64>>("after");
    constexpr qint64 max = std::numeric_limits<qint64>::max();
    // From zero, total and recent become 1, marks go up by 2 and cards by 1.
    QTest::newRow("from zero") << QList<qint64>{0, 0, 0, 0} << QList<qint64>{1, 1, 2, 1};
    // Recent restarts at 1 for the new read: 7 becomes 1, while 40 becomes 41, 5 becomes 7 and 3
    // becomes 4.
    QTest::newRow("from stored counts") << QList<qint64>{40, 7, 5, 3} << QList<qint64>{41, 1, 7, 4};
    // Near the largest 64-bit value they stop there instead of turning negative.
    QTest::newRow("at the limit") << QList<qint64>{max, 7, max - 1, max} << QList<qint64>{max, 1, max, max};
}

// One card with two multiple marks, read from a reader as the test button
// does.
void MainWindowTest::countersOfARead()
{
    QFETCH(QList<qint64>, before);
    QFETCH(QList<qint64>, after);
    mainWindow *w = window();
    FakeReader reader;
    QVERIFY(reader.isValid());
    // The fake reader becomes the only port. Calling the update slot directly fills the device
    // pop-up now instead of waiting for the 500 ms timer.
    reader.useAsOnlyPort();
    w->DeviceListUpdator_Action();
    QCOMPARE(w->DevicesPopupMenu()->currentIndex(), 0);
    QVERIFY(w->onlyOneMarkCheckbox()->isChecked());
    QCOMPARE(w->cardListPopup()->currentIndex(), 0);
    w->cardsInTotal = before[0];
    w->cardsInRecent = before[1];
    w->multiMarkCount = before[2];
    w->multiMarkCards = before[3];
    // Columns 1 and 2 of the first built-in card each hold two marks.
    reader.setDeck({FakeReader::card(FakeReader::cardData({" ", "3948", "1928"}))});

    w->testButton()->click();

    // Everything to check is captured first and the window restored next. A failed QCOMPARE
    // returns from the test at once, so checking afterwards cannot leave the shared window
    // altered.
    const QString view = w->dataViewText();
    const QList<qint64> counters{w->cardsInTotal, w->cardsInRecent, w->multiMarkCount, w->multiMarkCards};
    const QString label = w->cardsInLabel()->text();
    const QList<QByteArray> stored = readFileBytes(w->userStatusFile).split('\n').mid(10, 4);
    // The port list goes back to the default provider, and the popup is refreshed so it drops the
    // fake reader before it is destroyed.
    platform::SerialPortList::setProvider({});
    w->DeviceListUpdator_Action();
    w->setDataViewText(QString());
    w->cardsInTotal = w->cardsInRecent = w->multiMarkCount = w->multiMarkCards = 0;
    w->saveDataViewArea();
    w->showCardsInLabel();

    // This is the line the view must hold for this card. Like every view line, it ends in '\r'.
    QCOMPARE(view, QStringLiteral("#34.#12\r"));
    QCOMPARE(counters, after);
    QList<QByteArray> counts;
    for (qint64 count : after)
        counts.append(QByteArray::number(count));
    // The label shows all four counters. Each count is checked as decimal text, including the
    // 64-bit maximum.
    QCOMPARE(label, QStringLiteral("読み込みデータ　保持全数: %1　直近: %2　　複印個数: %3　複印枚数: %4")
                        .arg(QString::fromLatin1(counts[0]), QString::fromLatin1(counts[1]),
                             QString::fromLatin1(counts[2]), QString::fromLatin1(counts[3])));
    // The counters stored in the status file are the same decimal text as in the label.
    QCOMPARE(stored, counts);
}

// ---- menus ----

void MainWindowTest::menuElements_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shortcut");

    // The table gives each item's menu, position, object name, caption and shortcut. A caption of
    // "-" marks a separator, and an empty shortcut means none.
    struct Row { const char *menu; int position; const char *name; const char *caption; const char *shortcut; };
    static const Row rows[] = {
        {"FileMenu", 0, "saveAsItem", "名前をつけて保存", "Ctrl+S"},
        {"FileMenu", 1, "clearDataMenu", "データ消去", ""},
        {"FileMenu", 2, "FileQuit", "E&xit", ""},
        {"EditMenu", 0, "EditUndo", "&Undo", "Ctrl+Z"},
        {"EditMenu", 1, "EditSeparator1", "-", ""},
        {"EditMenu", 2, "EditCut", "Cu&t", "Ctrl+X"},
        {"EditMenu", 3, "EditCopy", "&Copy", "Ctrl+C"},
        {"EditMenu", 4, "EditPaste", "&Paste", "Ctrl+V"},
        {"EditMenu", 5, "EditClear", "&Delete", ""},
        {"EditMenu", 6, "EditSeparator2", "-", ""},
        {"EditMenu", 7, "EditSelectAll", "Select &All", "Ctrl+A"},
        {"OMRMenu", 0, "testOMRMenu", "テスト", "Ctrl+T"},
        {"OMRMenu", 1, "readCardMenu", "読取実行", "Ctrl+R"},
        {"OMRMenu", 2, "UntitledSeparator0", "-", ""},
        {"OMRMenu", 3, "doPreference", "設定", ""},
        {"OMRMenu", 4, "CardDefineItem", "カード設計編集", ""},
        {"OMRMenu", 5, "changeDebugMode", "デバックモード", ""},
        {"OMRMenu", 6, "UntitledSeparator", "-", ""},
        {"OMRMenu", 7, "About", "Pelkoraついて", ""},
    };
    for (const Row &row : rows)
        QTest::newRow(row.name) << row.menu << row.position << row.name
                                << QString::fromUtf8(row.caption) << row.shortcut;
}

void MainWindowTest::menuElements()
{
    QFETCH(QString, menu);
    QFETCH(int, position);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, shortcut);

    QMenuBar *bar = window()->menuBar();
    QStringList menus;
    QStringList titles;
    for (QAction *action : bar->actions()) {
        menus.append(action->menu()->objectName());
        titles.append(action->text());
    }
    // Each row also checks the three menus of the bar and their titles, in order.
    QCOMPARE(menus, (QStringList{"FileMenu", "EditMenu", "OMRMenu"}));
    QCOMPARE(titles, (QStringList{"&File", "&Edit", "OMR"}));

    auto *owner = bar->findChild<QMenu *>(menu);
    QVERIFY(owner);
    // The File menu has three items. The Edit and OMR menus each have eight, separators included.
    QCOMPARE(owner->actions().size(), menu == QLatin1String("FileMenu") ? 3 : 8);
    QAction *element = owner->actions().at(position);
    QCOMPARE(element->objectName(), name);
    QCOMPARE(element->isSeparator(), caption == QLatin1String("-"));
    // A separator is the line alone: the style would draw any text beside it.
    QCOMPARE(element->text(), element->isSeparator() ? QString() : caption);
    QCOMPARE(element->shortcut(), QKeySequence(shortcut));
    QVERIFY(element->isVisible());
    QVERIFY(element->isEnabled());
    QVERIFY(!element->isCheckable());
    // Only FileQuit carries the quit role; every other item has none.
    QCOMPARE(element->menuRole(), name == QLatin1String("FileQuit") ? QAction::QuitRole : QAction::NoRole);
}

void MainWindowTest::menuAccessors()
{
    mainWindow *w = window();
    QMenuBar *bar = w->menuBar();
    const auto item = [bar](const char *name) { return bar->findChild<QAction *>(QLatin1String(name)); };
    const auto menu = [bar](const char *name) { return bar->findChild<QMenu *>(QLatin1String(name)); };
    QCOMPARE(w->FileMenu(), menu("FileMenu"));
    QCOMPARE(w->EditMenu(), menu("EditMenu"));
    QCOMPARE(w->OMRMenu(), menu("OMRMenu"));
    const QList<QPair<QAction *, const char *>> items = {
        {w->About(), "About"}, {w->UntitledSeparator(), "UntitledSeparator"},
        {w->changeDebugMode(), "changeDebugMode"}, {w->CardDefineItem(), "CardDefineItem"},
        {w->doPreference(), "doPreference"}, {w->UntitledSeparator0(), "UntitledSeparator0"},
        {w->readCardMenu(), "readCardMenu"}, {w->testOMRMenu(), "testOMRMenu"},
        {w->EditSelectAll(), "EditSelectAll"}, {w->EditSeparator2(), "EditSeparator2"},
        {w->EditClear(), "EditClear"}, {w->EditPaste(), "EditPaste"}, {w->EditCopy(), "EditCopy"},
        {w->EditCut(), "EditCut"}, {w->EditSeparator1(), "EditSeparator1"},
        {w->EditUndo(), "EditUndo"}, {w->FileQuit(), "FileQuit"},
        {w->clearDataMenu(), "clearDataMenu"}, {w->saveAsItem(), "saveAsItem"}};
    // QVERIFY2 comes first, so a null accessor fails with its name. Otherwise it would equal a
    // null findChild and pass.
    for (const auto &[accessed, name] : items) {
        QVERIFY2(accessed, name);
        QCOMPARE(accessed, item(name));
    }
}

void MainWindowTest::menuShortcuts_data()
{
    QTest::addColumn<QString>("item");
    // An empty sequence means the item is triggered directly, since clearDataMenu has no shortcut.
    QTest::addColumn<QKeySequence>("keys");   // empty: the item is chosen
    QTest::addColumn<int>("saveDialogs");
    QTest::addColumn<int>("confirmations");
    QTest::addColumn<int>("cardsRead");
    QTest::newRow("Ctrl+S saves") << "saveAsItem" << QKeySequence(Qt::CTRL | Qt::Key_S) << 1 << 0 << 0;
    QTest::newRow("clearing asks first") << "clearDataMenu" << QKeySequence() << 0 << 1 << 0;
    QTest::newRow("Ctrl+T reads one card") << "testOMRMenu" << QKeySequence(Qt::CTRL | Qt::Key_T) << 0 << 0 << 1;
    // A run reads all three cards in the deck, while the test item reads only one.
    QTest::newRow("Ctrl+R starts a run") << "readCardMenu" << QKeySequence(Qt::CTRL | Qt::Key_R) << 0 << 0 << 3;
}

// Each shortcut (or choice) runs its own item's action, told apart by what
// the action does: a save dialog, the clearing's confirmation, one card read
// or a run through the whole deck.
void MainWindowTest::menuShortcuts()
{
    QFETCH(QString, item);
    QFETCH(QKeySequence, keys);
    QFETCH(int, saveDialogs);
    QFETCH(int, confirmations);
    QFETCH(int, cardsRead);
    mainWindow *w = window();
    FakeReader reader;
    QVERIFY(reader.isValid());
    reader.useAsOnlyPort();
    w->DeviceListUpdator_Action();
    reader.setDeck(QList<FakeCard>(3, FakeReader::card(FakeReader::cardData({" ", "39"}))));
    // The view gets a line, so the save and clear actions have data to act on.
    w->setDataViewText(QStringLiteral("1.2\r"));
    m_dialogs->clear();
    // The window must be active for the key sequence to reach the menu shortcuts.
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    QAction *action = w->menuBar()->findChild<QAction *>(item);
    QVERIFY(action);
    // Exactly one triggered signal shows the keys reached this item once, not some other item.
    QSignalSpy spy(action, &QAction::triggered);

    if (keys.isEmpty())
        action->trigger();
    else
        QTest::keySequence(w, keys);

    // Results are captured before the window is restored, for the same early-return reason as in
    // countersOfARead.
    const int saves = int(m_dialogs->requests(QStringLiteral("save")).size());
    const int confirms = int(m_dialogs->requests(QStringLiteral("confirm")).size());
    const int fed = reader.cardsFed();
    platform::SerialPortList::setProvider({});
    w->DeviceListUpdator_Action();
    w->setDataViewText(QString());
    w->cardsInTotal = w->cardsInRecent = w->multiMarkCount = w->multiMarkCards = 0;
    w->saveDataViewArea();
    w->showCardsInLabel();
    m_dialogs->clear();

    QCOMPARE(spy.size(), 1);
    QCOMPARE(saves, saveDialogs);
    QCOMPARE(confirms, confirmations);
    QCOMPARE(fed, cardsRead);
}

void MainWindowTest::aboutItemShowsTheDialogModally()
{
    mainWindow *w = window();
    const QByteArray settings = readFileBytes(settingsPath());
    // No name is typed, so the closer closes the dialog without OK. The settings bytes must then
    // stay as they were.
    AboutCloser closer;
    QVERIFY(w->About()->isEnabled());
    w->About()->trigger();
    // trigger() returns only once the dialog has closed.
    QCOMPARE(closer.shown(), 1);
    QCOMPARE(readFileBytes(settingsPath()), settings);
    // Calling the slot directly also shows the dialog once more and returns true.
    QVERIFY(w->_About_Action());
    QCOMPARE(closer.shown(), 2);
}

void MainWindowTest::debugModeItemBeeps()
{
    mainWindow *w = window();
    // The debug mode item beeps once and sets the flag, but does not show the log area.
    w->changeDebugMode()->trigger();
    QCOMPARE(m_beeps->count(), 1);
    QVERIFY(w->logArea()->isHidden());
    QVERIFY(w->debugModeFlg);
}

void MainWindowTest::editItemsLeaveTheDataViewAlone()
{
    mainWindow *w = window();
    QPlainTextEdit *view = w->DataViewArea();
    const QString savedText = w->dataViewText();
    // The read-only view is filled with two lines. shown keeps its text as the editor holds it, to
    // compare after each attempted edit.
    w->setDataViewText(QStringLiteral("1.2.3\r"));
    w->appendReadDataLine(QStringLiteral("4.5.6"));
    const QString shown = view->toPlainText();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    view->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), view);

    QApplication::clipboard()->setText(QStringLiteral("pasted"));
    w->EditSelectAll()->trigger();
    // The sizes are compared, not the strings, because selectedText() puts U+2029 where the editor
    // holds line breaks. Each break is still one character, so equal size means all of it is
    // selected.
    QCOMPARE(view->textCursor().selectedText().size(), shown.size());
    // Undo, cut, paste and delete from the menu must leave the read-only view unchanged.
    for (QAction *item : {w->EditUndo(), w->EditCut(), w->EditPaste(), w->EditClear()})
        item->trigger();
    QCOMPARE(view->toPlainText(), shown);
    // The same edits by key, plus Backspace, must change neither the view nor the clipboard.
    for (const QKeySequence &keys : {QKeySequence(QKeySequence::Undo), QKeySequence(QKeySequence::Cut),
                                     QKeySequence(QKeySequence::Paste), QKeySequence(Qt::Key_Delete),
                                     QKeySequence(Qt::Key_Backspace)})
        QTest::keySequence(view, keys);
    QCOMPARE(view->toPlainText(), shown);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("pasted"));

    // Select all and copy still work on the read-only view, so its whole text reaches the
    // clipboard.
    w->EditSelectAll()->trigger();
    w->EditCopy()->trigger();
    QCOMPARE(QApplication::clipboard()->text(), shown);
    w->setDataViewText(savedText);
}

void MainWindowTest::editItemsWorkOnAnEditableBox()
{
    mainWindow *w = window();
    // The log area is editable, so the same menu items must act on it normally.
    QPlainTextEdit *box = w->logArea();
    box->show();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));
    box->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), box);
    QTest::keyClicks(box, QStringLiteral("abc"));

    w->EditSelectAll()->trigger();
    w->EditCut()->trigger();
    QCOMPARE(box->toPlainText(), QString());
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("abc"));
    // Pasting twice gives "abcabc", and one undo takes back only the second paste.
    w->EditPaste()->trigger();
    w->EditPaste()->trigger();
    QCOMPARE(box->toPlainText(), QStringLiteral("abcabc"));
    w->EditUndo()->trigger();
    QCOMPARE(box->toPlainText(), QStringLiteral("abc"));
    w->EditSelectAll()->trigger();
    w->EditClear()->trigger();
    QCOMPARE(box->toPlainText(), QString());

    // The box is emptied and hidden again, since later tests expect the log area hidden.
    box->clear();
    box->hide();
}

// QTEST_MAIN creates the application and runs the private slots in declaration order, which the
// shared window state relies on.
QTEST_MAIN(MainWindowTest)
#include "tst_mainwindow.moc"
