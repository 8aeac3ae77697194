// The main window: its controls and their placing, its bindings, the menu
// element accessors, the threshold arrows, the check box and the card pop-up.
#include "mainwindow/mainwindow.h"

#include "mainwindow/mainmenubar.h"
#include "platform/anchoredplacement.h"
#include "platform/beep.h"
#include "platform/clickablelabel.h"
#include "platform/ioerror.h"
#include "platform/leadingnumber.h"
#include "platform/updownarrows.h"
#include "settings/aboutwindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

// The content area's design size: the window is resized to it plus the menu bar, it is the
// content's minimum size, and every rectangle given to m_placement is in this 900×540 space.
constexpr QSize kContentSize{900, 540};
constexpr QSize kLargestContentSize{32000, 32000};
// The port list timer ticks every half second.
constexpr int kPortListPeriodMs = 500;
// The threshold label steps only within 1 to 16, both ends included; stepThreshold beeps at either
// end.
constexpr qint64 kThresholdMin = 1;
constexpr qint64 kThresholdMax = 16;

// The data view and the log keep their light background and dark text under
// a dark theme too: the read data are compared with the cards by eye.
constexpr QColor kDataViewBackground{0xF7, 0xFB, 0xFB};
constexpr QColor kLogBackground{0xF3, 0xF6, 0xF6};
// One dark text colour serves both the data view and the log.
constexpr QColor kViewText{0x10, 0x10, 0x10};

// The log covers the right-hand part of the data view, inside it.
constexpr QSize kDataViewDesignSize{867, 466};
// In the data view's own 867×466 space: x 579 plus width 288 is 867, so the log reaches the view's
// right edge and spans its full height.
constexpr QRect kLogAreaInDataView{579, 0, 288, 466};

constexpr Qt::Edges kLeftTop = Qt::LeftEdge | Qt::TopEdge;
constexpr Qt::Edges kTopRight = Qt::TopEdge | Qt::RightEdge;
constexpr Qt::Edges kAllEdges = Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge;

void setViewColours(QPlainTextEdit *view, const QColor &background)
{
    QPalette palette = view->palette();
    // All three groups are set, so the colours hold whether the window is active or inactive and
    // whether the view is enabled or disabled.
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, background);
        palette.setColor(group, QPalette::Text, kViewText);
    }
    view->setPalette(palette);
}

QPlainTextEdit *makeTextView(QWidget *parent, const char *name, const QColor &background)
{
    auto *view = new QPlainTextEdit(parent);
    view->setObjectName(QLatin1String(name));
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // With no horizontal bar, long lines rely on QPlainTextEdit's default wrapping at the widget's
    // width.
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setFrameShape(QFrame::StyledPanel);
    setViewColours(view, background);
    return view;
}

// Neither the start button nor the debug-log button takes the Return key:
// a stray Return must not start a read or open a save dialog.
QPushButton *makeButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

// Serves both QLabel and platform::ClickableLabel. Plain text keeps a caption from being taken as
// rich text. Vertical centring is always added to the horizontal alignment passed in.
template <typename Label>
Label *makeLabel(QWidget *parent, const char *name, const QString &text, Qt::Alignment alignment)
{
    auto *label = new Label(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

QComboBox *makePopup(QWidget *parent, const char *name)
{
    auto *popup = new QComboBox(parent);
    popup->setObjectName(QLatin1String(name));
    return popup;
}

// A bound handler as the event calls it. The handlers guard their own bodies;
// this is the last line that keeps an exception from reaching Qt's event loop.
template <typename Handler>
auto guarded(mainWindow *window, Handler handler)
{
    // The lambda holds the raw window pointer and the member pointer. Every connection made with
    // it passes the window as its context object, so Qt drops the connection when the window is
    // destroyed.
    return [window, handler] { platform::runGuarded([window, handler] { (window->*handler)(); }); };
}

} // namespace

// myCardProc gets the window as its host before any control exists; the host methods further down
// read controls that only _CreateControls0 creates.
mainWindow::mainWindow(QWidget *parent)
    : QMainWindow(parent),
      myCardProc(*this)
{
    // Order matters: Layout creates the content widget, m_placement and the menu bar.
    // _CreateControls0 places controls through m_placement, and AddMenuHandlers finds its items in
    // the bar.
    Layout();
    CreateControls();
    AddMenuHandlers();
}

mainWindow::~mainWindow()
{
    // The port outlives nothing of the window: closing it while the members
    // are being torn down must not reach the window's error handler.
    QObject::disconnect(&myOMR, nullptr, this, nullptr);
    // Closed only after the disconnect, so any signal from closing the port reaches no handler of
    // a window being torn down.
    myOMR.close();
}

// ---- building the window ----

void mainWindow::Layout()
{
    // The bar becomes the window's own. barOf, and through it the menu accessors and
    // AddMenuHandlers, find it again as the menu widget.
    setMenuBar(getMainMenuBar());
    setWindowTitle(QStringLiteral("Pelkora"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);

    auto *content = new QWidget(this);
    content->setObjectName(QStringLiteral("content"));
    content->setMinimumSize(kContentSize);
    content->setMaximumSize(kLargestContentSize);
    setCentralWidget(content);
    m_placement = new platform::AnchoredPlacement(content, kContentSize);
    // The height adds the menu bar's, so the content below it gets the full 540 pixels of its
    // design height.
    resize(kContentSize.width(), kContentSize.height() + menuBar()->sizeHint().height());
}

void mainWindow::CreateControls()
{
    _CreateControls0();
}

void mainWindow::_CreateControls0()
{
    QWidget *content = centralWidget();

    // The rectangle below spans x 20 to 887 and y 42 to 508, leaving room for the top row of
    // controls and the bottom row of buttons.
    m_DataViewArea = makeTextView(content, "DataViewArea", kDataViewBackground);
    m_DataViewArea->setReadOnly(true);
    // The program holds the view's text; an undo step in the widget could
    // only make the two differ.
    m_DataViewArea->setUndoRedoEnabled(false);
    m_placement->place(m_DataViewArea, {20, 42, 867, 466}, kAllEdges);

    // The log is a child of the data view, so its rectangle is in the view's coordinates. It
    // starts hidden, and logView records entries only while it is not hidden.
    m_logArea = makeTextView(m_DataViewArea, "logArea", kLogBackground);
    m_logArea->hide();
    // A second placement for the view's own children, with the same 867×466 design size as the
    // view's rectangle above.
    auto *logPlacement = new platform::AnchoredPlacement(m_DataViewArea, kDataViewDesignSize);
    logPlacement->place(m_logArea, kLogAreaInDataView,
                        Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge);

    m_goButton = makeButton(content, "goButton", QStringLiteral("読取実行"));
    m_placement->place(m_goButton, {815, 8, 72, 20}, kTopRight);
    connect(m_goButton, &QPushButton::clicked, this, guarded(this, &mainWindow::goButton_Action));

    myOMR.setObjectName(QStringLiteral("myOMR"));
    // QSerialPort keeps these line settings and applies them when the port is opened.
    myOMR.setBaudRate(QSerialPort::Baud38400);
    myOMR.setDataBits(QSerialPort::Data7);
    myOMR.setParity(QSerialPort::NoParity);
    myOMR.setStopBits(QSerialPort::TwoStop);
    myOMR.setFlowControl(QSerialPort::NoFlowControl);
    connect(&myOMR, &QSerialPort::readyRead, this, guarded(this, &mainWindow::myOMR_DataReceived));
    // errorOccurred passes the error code, so this connection uses its own lambda instead of
    // guarded, which only calls handlers without arguments.
    connect(&myOMR, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError error) {
        platform::runGuarded([this, error] { myOMR_Error(error); });
    });

    DeviceListUpdator.setObjectName(QStringLiteral("DeviceListUpdator"));
    DeviceListUpdator.setInterval(kPortListPeriodMs);
    connect(&DeviceListUpdator, &QTimer::timeout, this,
            guarded(this, &mainWindow::DeviceListUpdator_Action));
    // Starts at construction, so the port list timer fires as soon as the event loop runs.
    DeviceListUpdator.start();

    m_cardsInLabel = makeLabel<QLabel>(content, "cardsInLabel", QStringLiteral("読み取りデータ"),
                                       Qt::AlignHCenter);
    // A strip between the clear button, which ends at x 158, and the save button, which starts at
    // x 730.
    m_placement->place(m_cardsInLabel, {164, 510, 562, 20},
                       Qt::LeftEdge | Qt::RightEdge | Qt::BottomEdge);

    m_testButton = makeButton(content, "testButton", QStringLiteral("テスト"));
    m_placement->place(m_testButton, {758, 8, 53, 20}, kTopRight);
    connect(m_testButton, &QPushButton::clicked, this, guarded(this, &mainWindow::testButton_Action));

    m_Label1 = makeLabel<QLabel>(content, "Label1", QStringLiteral("ポート: "), Qt::AlignLeft);
    m_Label1->setEnabled(false);
    m_placement->place(m_Label1, {20, 8, 50, 20}, kLeftTop);

    m_DevicesPopupMenu = makePopup(content, "DevicesPopupMenu");
    m_placement->place(m_DevicesPopupMenu, {67, 10, 92, 20}, kLeftTop);
    connect(m_DevicesPopupMenu, &QComboBox::currentIndexChanged, this,
            guarded(this, &mainWindow::DevicesPopupMenu_Change));

    m_labelCardType = makeLabel<platform::ClickableLabel>(content, "labelCardType",
                                                          QStringLiteral("カード："), Qt::AlignLeft);
    m_placement->place(m_labelCardType, {252, 8, 53, 22}, kLeftTop);
    // The press position is passed on to the handler; the handler's bool result is dropped.
    connect(m_labelCardType, &platform::ClickableLabel::pressed, this,
            [this](int x, int y) { platform::runGuarded([=, this] { labelCardType_MouseDown(x, y); }); });

    m_onlyOneMarkCheckbox = new QCheckBox(QStringLiteral("単印列の複印に#を付加"), content);
    m_onlyOneMarkCheckbox->setObjectName(QStringLiteral("onlyOneMarkCheckbox"));
    // Checked until the settings loader sets the box from the settings file.
    m_onlyOneMarkCheckbox->setChecked(true);
    m_placement->place(m_onlyOneMarkCheckbox, {589, 6, 152, 25}, kTopRight);
    // clicked, not toggled: the settings loader sets the box without a click
    // and must not have the settings file written while it reads it.
    connect(m_onlyOneMarkCheckbox, &QCheckBox::clicked, this,
            guarded(this, &mainWindow::onlyOneMarkCheckbox_Action));

    m_clearDataButton = makeButton(content, "clearDataButton", QStringLiteral("読み取りデータ消去"));
    m_placement->place(m_clearDataButton, {20, 510, 138, 20}, Qt::LeftEdge | Qt::BottomEdge);
    connect(m_clearDataButton, &QPushButton::clicked, this,
            guarded(this, &mainWindow::clearDataButton_Action));

    m_saveAsButton = makeButton(content, "saveAsButton", QStringLiteral("名前をつけて保存"));
    m_placement->place(m_saveAsButton, {730, 510, 157, 20}, Qt::RightEdge | Qt::BottomEdge);
    connect(m_saveAsButton, &QPushButton::clicked, this, guarded(this, &mainWindow::saveAsButton_Action));

    m_senseArrows = new platform::UpDownArrows(content);
    m_senseArrows->setObjectName(QStringLiteral("senseArrows"));
    m_placement->place(m_senseArrows, {227, 9, 13, 23}, kLeftTop);
    connect(m_senseArrows, &platform::UpDownArrows::up, this, guarded(this, &mainWindow::senseArrows_Up));
    connect(m_senseArrows, &platform::UpDownArrows::down, this,
            guarded(this, &mainWindow::senseArrows_Down));

    // Starts at 3, inside the 1 to 16 range that the arrows keep.
    m_sensitiveValue = makeLabel<QLabel>(content, "sensitiveValue", QStringLiteral("3"), Qt::AlignRight);
    m_placement->place(m_sensitiveValue, {198, 9, 24, 20}, kLeftTop);

    m_labelSense = makeLabel<platform::ClickableLabel>(content, "labelSense",
                                                       QStringLiteral("閾値："), Qt::AlignRight);
    m_placement->place(m_labelSense, {167, 9, 44, 20}, kLeftTop);
    connect(m_labelSense, &platform::ClickableLabel::pressed, this,
            [this](int x, int y) { platform::runGuarded([=, this] { labelSense_MouseDown(x, y); }); });

    m_cardListPopup = makePopup(content, "cardListPopup");
    m_placement->place(m_cardListPopup, {305, 8, 211, 22}, kLeftTop);
    // Only a change of the selection runs the handler; the program's own
    // refills block the signal (setCardListRows).
    connect(m_cardListPopup, &QComboBox::currentIndexChanged, this,
            guarded(this, &mainWindow::cardListPopup_Change));

    m_debugLogFileOutButton = makeButton(content, "debugLogFileOutButton",
                                         QStringLiteral("デバックログ出力"));
    m_placement->place(m_debugLogFileOutButton, {606, 511, 120, 20}, kLeftTop);
    connect(m_debugLogFileOutButton, &QPushButton::clicked, this,
            guarded(this, &mainWindow::debugLogFileOutButton_Action));

    // The Tab chain starts at the log view and ends at the debug-log button; labels and the arrows
    // are not in it.
    setTabOrder(m_logArea, m_goButton);
    setTabOrder(m_goButton, m_DataViewArea);
    setTabOrder(m_DataViewArea, m_testButton);
    setTabOrder(m_testButton, m_DevicesPopupMenu);
    setTabOrder(m_DevicesPopupMenu, m_onlyOneMarkCheckbox);
    setTabOrder(m_onlyOneMarkCheckbox, m_clearDataButton);
    setTabOrder(m_clearDataButton, m_saveAsButton);
    setTabOrder(m_saveAsButton, m_cardListPopup);
    setTabOrder(m_cardListPopup, m_debugLogFileOutButton);
}

// ---- control accessors ----

QPlainTextEdit *mainWindow::DataViewArea() const { return m_DataViewArea; }
QPlainTextEdit *mainWindow::logArea() const { return m_logArea; }
QPushButton *mainWindow::goButton() const { return m_goButton; }
QLabel *mainWindow::cardsInLabel() const { return m_cardsInLabel; }
QPushButton *mainWindow::testButton() const { return m_testButton; }
QLabel *mainWindow::Label1() const { return m_Label1; }
QComboBox *mainWindow::DevicesPopupMenu() const { return m_DevicesPopupMenu; }
platform::ClickableLabel *mainWindow::labelCardType() const { return m_labelCardType; }
QCheckBox *mainWindow::onlyOneMarkCheckbox() const { return m_onlyOneMarkCheckbox; }
QPushButton *mainWindow::clearDataButton() const { return m_clearDataButton; }
QPushButton *mainWindow::saveAsButton() const { return m_saveAsButton; }
platform::UpDownArrows *mainWindow::senseArrows() const { return m_senseArrows; }
QLabel *mainWindow::sensitiveValue() const { return m_sensitiveValue; }
platform::ClickableLabel *mainWindow::labelSense() const { return m_labelSense; }
QComboBox *mainWindow::cardListPopup() const { return m_cardListPopup; }
QPushButton *mainWindow::debugLogFileOutButton() const { return m_debugLogFileOutButton; }

// ---- handlers of this window ----

void mainWindow::onlyOneMarkCheckbox_Action()
{
    platform::runGuarded([this] { saveUserSetting(); });
    // The label follows the box even when the settings could not be written.
    showCardsInLabel();
}

namespace {

// One step of the threshold label; a step past 1 or 16 only beeps. The
// settings are written only when the text changed.
void stepThreshold(mainWindow &window, bool up)
{
    // The label's text is the only store of the threshold. For example, "16" stepped up beeps and
    // stays, and "3" stepped down becomes "2".
    const qint64 value = platform::leadingNumber(window.sensitiveValue()->text());
    const bool canStep = up ? value < kThresholdMax : value > kThresholdMin;
    if (!canStep) {
        platform::beep();
        return;
    }
    window.sensitiveValue()->setText(QString::number(up ? value + 1 : value - 1));
    // Saved after the label has changed, so the settings file gets the new text.
    platform::runGuarded([&window] { window.saveUserSetting(); });
}

} // namespace

void mainWindow::senseArrows_Up()
{
    stepThreshold(*this, true);
}

void mainWindow::senseArrows_Down()
{
    stepThreshold(*this, false);
}

void mainWindow::cardListPopup_Change()
{
    // Both calls share one guarded block: if resetting the definition throws, the definitions are
    // not saved.
    platform::runGuarded([this] {
        myCardProc.resetCardDefinition();
        myCardProc.saveCardDefinitions();
    });
}

bool mainWindow::_About_Action()
{
    // exec() is modal; the handler returns only when the about window closes.
    getAboutWindow()->exec();
    return true;
}

// ---- menu elements ----

namespace {
MainMenuBar *barOf(const QMainWindow *window)
{
    return qobject_cast<MainMenuBar *>(window->menuWidget());
}
} // namespace

// Each accessor looks its element up by its own stringized name. That name must match the object
// name MainMenuBar gave the element, or the accessor returns nullptr.
#define PELKORA_MENU_ITEM(name) \
    QAction *mainWindow::name() const { return barOf(this)->item(QStringLiteral(#name)); }
#define PELKORA_MENU(name) \
    QMenu *mainWindow::name() const { return barOf(this)->menu(QStringLiteral(#name)); }

PELKORA_MENU(OMRMenu)
PELKORA_MENU_ITEM(About)
PELKORA_MENU_ITEM(UntitledSeparator)
PELKORA_MENU_ITEM(changeDebugMode)
PELKORA_MENU_ITEM(CardDefineItem)
PELKORA_MENU_ITEM(doPreference)
PELKORA_MENU_ITEM(UntitledSeparator0)
PELKORA_MENU_ITEM(readCardMenu)
PELKORA_MENU_ITEM(testOMRMenu)
PELKORA_MENU(EditMenu)
PELKORA_MENU_ITEM(EditSelectAll)
PELKORA_MENU_ITEM(EditSeparator2)
PELKORA_MENU_ITEM(EditClear)
PELKORA_MENU_ITEM(EditPaste)
PELKORA_MENU_ITEM(EditCopy)
PELKORA_MENU_ITEM(EditCut)
PELKORA_MENU_ITEM(EditSeparator1)
PELKORA_MENU_ITEM(EditUndo)
PELKORA_MENU(FileMenu)
PELKORA_MENU_ITEM(FileQuit)
PELKORA_MENU_ITEM(clearDataMenu)
PELKORA_MENU_ITEM(saveAsItem)

#undef PELKORA_MENU_ITEM
#undef PELKORA_MENU

void mainWindow::AddMenuHandlers()
{
    // Pairs an item's object name with the menu action it triggers; guarded drops the action's
    // bool result.
    struct Binding
    {
        const char *item;
        bool (mainWindow::*action)();
    };
    static constexpr Binding bindings[] = {
        {"About", &mainWindow::_About_Action},
        {"saveAsItem", &mainWindow::_saveAsItem_Action},
        {"clearDataMenu", &mainWindow::_clearDataMenu_Action},
        {"readCardMenu", &mainWindow::_readCardMenu_Action},
        {"testOMRMenu", &mainWindow::_testOMRMenu_Action},
        {"CardDefineItem", &mainWindow::_CardDefineItem_Action},
        {"changeDebugMode", &mainWindow::_changeDebugMode_Action},
        {"doPreference", &mainWindow::_doPreference_Action},
    };
    MainMenuBar *bar = barOf(this);
    for (const Binding &binding : bindings) {
        // If a name is missing from the bar, item() returns nullptr and Qt makes no connection, so
        // that action stays unbound.
        connect(bar->item(QLatin1String(binding.item)), &QAction::triggered, this,
                guarded(this, binding.action));
    }
}

// ---- CardProcHost ----

QString mainWindow::thresholdText() const
{
    // The raw label text; turning it into a number is left to the host's caller.
    return sensitiveValue()->text();
}

bool mainWindow::onlyOneMark() const
{
    return onlyOneMarkCheckbox()->isChecked();
}

bool mainWindow::spaceToUnderbar() const
{
    return PelkoraSpaceToUnderbarFlg;
}

bool mainWindow::verticalBarAtTab() const
{
    return PelkoraVerticalBarAtTabFlg;
}

void mainWindow::addMultiMarks(qint64 marks, qint64 cards)
{
    // The counts are added to the totals; nothing here resets them.
    multiMarkCount += marks;
    multiMarkCards += cards;
}

void mainWindow::setCardListRows(const QStringList &rows, int selectedIndex)
{
    QComboBox *popup = cardListPopup();
    // Blocks currentIndexChanged while the rows are refilled; otherwise clear, addItems and
    // setCurrentIndex would each run cardListPopup_Change, which resets and saves the card
    // definitions.
    const QSignalBlocker programsOwnChange(popup);
    popup->clear();
    popup->addItems(rows);
    // For example, with three rows an index of 1 selects row 1 and an index of 5 selects row 0. An
    // index of -1, or no rows at all, selects nothing and disables the popup.
    const bool anyRow = !rows.isEmpty() && selectedIndex >= 0;
    // A stored index beyond the rows (a hand-edited definitions file, say)
    // selects the first row rather than none.
    popup->setCurrentIndex(!anyRow ? -1 : selectedIndex < rows.size() ? selectedIndex : 0);
    // The popup accepts a choice only while a row is selected.
    popup->setEnabled(anyRow);
}

int mainWindow::cardListSelectedIndex() const
{
    // -1 while nothing is selected, as after an empty refill.
    return cardListPopup()->currentIndex();
}

QString mainWindow::userName() const
{
    return PelkoraUserName;
}

QString mainWindow::userOrganization() const
{
    return PelkoraUserOrganization;
}
