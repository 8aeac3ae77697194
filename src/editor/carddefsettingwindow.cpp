// The editor window itself: its controls and their places, its keys, and the
// one-at-a-time accessor. What the handlers do is in the other files here.
#include "editor/carddefsettingwindow.h"

#include "editor/framedpanel.h"
#include "mainwindow/mainwindow.h"
#include "platform/ioerror.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include <initializer_list>
#include <limits>

namespace {

constexpr QSize kContentSize{645, 495};

constexpr QColor kPanelFill{0xF2, 0xF2, 0xF2};
constexpr QColor kPanelTopLeftEdge{0xB3, 0xB5, 0xB5};
constexpr QColor kPanelBottomRightEdge{0xD9, 0xD9, 0xD9};
constexpr QColor kBoxBackground{0xFF, 0xFF, 0xFF};
constexpr QColor kDarkText{0x00, 0x00, 0x00};

QPointer<cardDefSettingWindow> &openEditor()
{
    static QPointer<cardDefSettingWindow> window;
    return window;
}

// Places are given in the window's pixels, also for controls inside the
// panel or a group box; the window cannot be resized, so they never move.
void placeAt(QWidget *control, QRect inWindow)
{
    const QPoint parentInWindow = control->parentWidget()->mapTo(control->window(), QPoint(0, 0));
    control->setGeometry(inWindow.translated(-parentInWindow));
}

// The palette groups a colour is set in. A colour of the enabled groups only
// leaves the disabled look to the style, so an inactive panel shows as such.
constexpr std::initializer_list<QPalette::ColorGroup> kEnabledGroups{QPalette::Active, QPalette::Inactive};
constexpr std::initializer_list<QPalette::ColorGroup> kAllGroups{QPalette::Active, QPalette::Inactive,
                                                                 QPalette::Disabled};

// Dark text on the panel's light fill, and white boxes, whatever the
// desktop's theme.
void setColour(QWidget *widget, QPalette::ColorRole role, const QColor &colour,
               std::initializer_list<QPalette::ColorGroup> groups)
{
    QPalette palette = widget->palette();
    for (const auto group : groups)
        palette.setColor(group, role, colour);
    widget->setPalette(palette);
}

QPushButton *makeButton(QWidget *parent, const char *name, const QString &caption, QRect at)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    placeAt(button, at);
    return button;
}

QLabel *makeLabel(QWidget *parent, const char *name, const QString &text, QRect at,
                  Qt::Alignment alignment = Qt::AlignLeft)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setAlignment(alignment | Qt::AlignVCenter);
    label->setWordWrap(false);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    // A label only names what is beside it; greyed with the inactive panel
    // it would read as if the caption itself were off, so it stays black.
    setColour(label, label->foregroundRole(), kDarkText, kAllGroups);
    placeAt(label, at);
    return label;
}

QGroupBox *makeGroupBox(QWidget *parent, const char *name, const QString &title, QRect at)
{
    auto *box = new QGroupBox(title, parent);
    box->setObjectName(QLatin1String(name));
    placeAt(box, at);
    return box;
}

// The two buttons of one group box are one group: the box makes them exclusive.
QRadioButton *makeRadio(QGroupBox *box, const char *name, const QString &caption, QRect at)
{
    auto *radio = new QRadioButton(caption, box);
    radio->setObjectName(QLatin1String(name));
    placeAt(radio, at);
    return radio;
}

QLineEdit *makeTextBox(QWidget *parent, const char *name, QRect at)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setMaxLength(std::numeric_limits<int>::max());
    setColour(box, QPalette::Base, kBoxBackground, kAllGroups);
    setColour(box, QPalette::Text, kDarkText, kEnabledGroups);
    placeAt(box, at);
    return box;
}

// A bound handler as the event calls it: an error it raises (a definitions
// file that cannot be written, above all) is reported in one message box and
// the window stays live.
template <typename Handler>
auto guarded(cardDefSettingWindow *window, Handler handler)
{
    return [window, handler] { platform::runGuarded([window, handler] { (window->*handler)(); }); };
}

} // namespace

cardDefSettingWindow::cardDefSettingWindow(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    Layout();
    CreateControls();
}

void cardDefSettingWindow::Layout()
{
    setWindowTitle(QStringLiteral("カード設計定義"));
    // A window of its own over the main window, which stays usable; close
    // button only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    setWindowModality(Qt::NonModal);
    setFixedSize(kContentSize);
}

void cardDefSettingWindow::CreateControls()
{
    _CreateControls0();
}

void cardDefSettingWindow::_CreateControls0()
{
    m_cardEditRect = new editor::FramedPanel(this, kPanelFill, kPanelTopLeftEdge, kPanelBottomRightEdge);
    m_cardEditRect->setObjectName(QStringLiteral("cardEditRect"));
    setColour(m_cardEditRect, QPalette::WindowText, kDarkText, kEnabledGroups);
    placeAt(m_cardEditRect, {287, 44, 338, 383});
    m_cardEditRect->setEnabled(false);

    m_saveEditButton = makeButton(m_cardEditRect, "saveEditButton", QStringLiteral("完了"), {466, 387, 80, 20});
    // The window's default button: Return and Enter reach it through
    // keyPressEvent wherever the focus is, and it takes them itself too.
    m_saveEditButton->setDefault(true);
    m_saveEditButton->setAutoDefault(true);
    connect(m_saveEditButton, &QPushButton::clicked, this,
            guarded(this, &cardDefSettingWindow::saveEditButton_Action));

    m_cancelEditButton = makeButton(m_cardEditRect, "cancelEditButton", QStringLiteral("中止"),
                                    {365, 387, 80, 20});
    // Not auto-default: a focused "中止" would take Return and cancel the
    // edit that Return is meant to finish.
    m_cancelEditButton->setAutoDefault(false);
    connect(m_cancelEditButton, &QPushButton::clicked, this,
            guarded(this, &cardDefSettingWindow::cancelEditButton_Action));

    m_cardDefClmOrderGroupBox = makeGroupBox(m_cardEditRect, "cardDefClmOrderGroupBox",
                                             QStringLiteral("マーク並び順"), {351, 176, 134, 65});
    m_markOrder1to0RB = makeRadio(m_cardDefClmOrderGroupBox, "markOrder1to0RB", QStringLiteral("1234567890"),
                                  {364, 215, 109, 20});
    m_markOrder0to9RB = makeRadio(m_cardDefClmOrderGroupBox, "markOrder0to9RB", QStringLiteral("0123456789"),
                                  {364, 198, 109, 20});

    m_cardDefID = makeTextBox(m_cardEditRect, "cardDefID", {307, 81, 298, 22});
    m_Label3 = makeLabel(m_cardEditRect, "Label3", QStringLiteral("カード設計ＩＤ"), {307, 61, 100, 20});
    m_cardDefString = makeTextBox(m_cardEditRect, "cardDefString", {309, 135, 298, 22});
    m_Label4 = makeLabel(m_cardEditRect, "Label4", QStringLiteral("設計定義文字列"), {309, 115, 159, 20});

    m_cardDefClmOrderGroupBox1 = makeGroupBox(m_cardEditRect, "cardDefClmOrderGroupBox1",
                                              QStringLiteral("カードサイズ"), {497, 176, 100, 65});
    m_Columns12RB = makeRadio(m_cardDefClmOrderGroupBox1, "Columns12RB", QStringLiteral("12 桁"),
                              {516, 198, 71, 20});
    m_Columns15RB = makeRadio(m_cardDefClmOrderGroupBox1, "Columns15RB", QStringLiteral("15 桁"),
                              {516, 215, 71, 20});

    m_Label5 = makeLabel(m_cardEditRect, "Label5", QStringLiteral("メモ"), {312, 253, 126, 20});

    m_cardDefDisc = new QPlainTextEdit(m_cardEditRect);
    m_cardDefDisc->setObjectName(QStringLiteral("cardDefDisc"));
    // Tab moves on; Return starts a new line of the memo.
    m_cardDefDisc->setTabChangesFocus(true);
    m_cardDefDisc->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_cardDefDisc->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_cardDefDisc->setFrameShape(QFrame::StyledPanel);
    setColour(m_cardDefDisc, QPalette::Base, Qt::transparent, kAllGroups);
    setColour(m_cardDefDisc, QPalette::Text, kDarkText, kEnabledGroups);
    placeAt(m_cardDefDisc, {307, 273, 293, 94});
    m_cardDefDisc->setEnabled(false);

    m_preparedLabel = makeLabel(m_cardEditRect, "preparedLabel", QString(), {424, 61, 174, 20}, Qt::AlignRight);

    m_CardIDArrayListbox = new QListWidget(this);
    m_CardIDArrayListbox->setObjectName(QStringLiteral("CardIDArrayListbox"));
    m_CardIDArrayListbox->setSelectionMode(QAbstractItemView::SingleSelection);
    m_CardIDArrayListbox->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_CardIDArrayListbox->setDragDropMode(QAbstractItemView::NoDragDrop);
    m_CardIDArrayListbox->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_CardIDArrayListbox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    placeAt(m_CardIDArrayListbox, {20, 44, 240, 383});
    connect(m_CardIDArrayListbox, &QListWidget::itemSelectionChanged, this,
            guarded(this, &cardDefSettingWindow::CardIDArrayListbox_Change));

    m_newSettingButton = makeButton(this, "newSettingButton", QStringLiteral("新規"), {20, 431, 80, 20});
    connect(m_newSettingButton, &QPushButton::clicked, this,
            guarded(this, &cardDefSettingWindow::newSettingButton_Action));
    m_deleteSettingButton = makeButton(this, "deleteSettingButton", QStringLiteral("削除"), {180, 431, 80, 20});
    m_deleteSettingButton->setEnabled(false);
    connect(m_deleteSettingButton, &QPushButton::clicked, this,
            guarded(this, &cardDefSettingWindow::deleteSettingButton_Action));
    m_duplicateSettingButton = makeButton(this, "duplicateSettingButton", QStringLiteral("複製"),
                                          {100, 431, 80, 20});
    m_duplicateSettingButton->setEnabled(false);
    connect(m_duplicateSettingButton, &QPushButton::clicked, this,
            guarded(this, &cardDefSettingWindow::duplicateSettingButton_Action));
    m_editSettingButton = makeButton(this, "editSettingButton", QStringLiteral("編集"), {287, 455, 80, 20});
    m_editSettingButton->setEnabled(false);
    connect(m_editSettingButton, &QPushButton::clicked, this,
            guarded(this, &cardDefSettingWindow::editSettingButton_Action));

    m_Label2 = makeLabel(this, "Label2", QStringLiteral("カード設計ＩＤ一覧"), {20, 20, 211, 20});

    m_closeCardDefButton = makeButton(this, "closeCardDefButton", QStringLiteral("閉じる"), {545, 455, 80, 20});
    connect(m_closeCardDefButton, &QPushButton::clicked, this,
            guarded(this, &cardDefSettingWindow::closeCardDefButton_Action));
    m_exportCardDefinitionButton = makeButton(this, "exportCardDefinitionButton", QStringLiteral("エクスポート"),
                                              {20, 455, 119, 20});
    m_exportCardDefinitionButton->setEnabled(false);
    connect(m_exportCardDefinitionButton, &QPushButton::clicked, this,
            guarded(this, &cardDefSettingWindow::exportCardDefinitionButton_Action));
    m_inportCardDefinitionButton = makeButton(this, "inportCardDefinitionButton", QStringLiteral("インポート"),
                                              {141, 455, 119, 20});
    connect(m_inportCardDefinitionButton, &QPushButton::clicked, this,
            guarded(this, &cardDefSettingWindow::inportCardDefinitionButton_Action));

    m_Label6 = makeLabel(this, "Label6", QStringLiteral("カード設計の編集"), {287, 20, 211, 20});

    const QList<QWidget *> focusOrder{
        m_CardIDArrayListbox, m_newSettingButton, m_deleteSettingButton, m_duplicateSettingButton,
        m_editSettingButton, m_saveEditButton, m_cancelEditButton, m_markOrder0to9RB,
        m_markOrder1to0RB, m_cardDefID, m_cardDefString, m_Columns12RB,
        m_Columns15RB, m_cardDefDisc, m_closeCardDefButton, m_exportCardDefinitionButton,
        m_inportCardDefinitionButton,
    };
    for (qsizetype i = 1; i < focusOrder.size(); ++i)
        setTabOrder(focusOrder.at(i - 1), focusOrder.at(i));
}

// ---- control accessors ----

editor::FramedPanel *cardDefSettingWindow::cardEditRect() const { return m_cardEditRect; }
QPushButton *cardDefSettingWindow::saveEditButton() const { return m_saveEditButton; }
QPushButton *cardDefSettingWindow::cancelEditButton() const { return m_cancelEditButton; }
QGroupBox *cardDefSettingWindow::cardDefClmOrderGroupBox() const { return m_cardDefClmOrderGroupBox; }
QRadioButton *cardDefSettingWindow::markOrder1to0RB() const { return m_markOrder1to0RB; }
QRadioButton *cardDefSettingWindow::markOrder0to9RB() const { return m_markOrder0to9RB; }
QLineEdit *cardDefSettingWindow::cardDefID() const { return m_cardDefID; }
QLabel *cardDefSettingWindow::Label3() const { return m_Label3; }
QLineEdit *cardDefSettingWindow::cardDefString() const { return m_cardDefString; }
QLabel *cardDefSettingWindow::Label4() const { return m_Label4; }
QGroupBox *cardDefSettingWindow::cardDefClmOrderGroupBox1() const { return m_cardDefClmOrderGroupBox1; }
QRadioButton *cardDefSettingWindow::Columns12RB() const { return m_Columns12RB; }
QRadioButton *cardDefSettingWindow::Columns15RB() const { return m_Columns15RB; }
QLabel *cardDefSettingWindow::Label5() const { return m_Label5; }
QPlainTextEdit *cardDefSettingWindow::cardDefDisc() const { return m_cardDefDisc; }
QLabel *cardDefSettingWindow::preparedLabel() const { return m_preparedLabel; }
QListWidget *cardDefSettingWindow::CardIDArrayListbox() const { return m_CardIDArrayListbox; }
QPushButton *cardDefSettingWindow::newSettingButton() const { return m_newSettingButton; }
QPushButton *cardDefSettingWindow::deleteSettingButton() const { return m_deleteSettingButton; }
QPushButton *cardDefSettingWindow::duplicateSettingButton() const { return m_duplicateSettingButton; }
QPushButton *cardDefSettingWindow::editSettingButton() const { return m_editSettingButton; }
QLabel *cardDefSettingWindow::Label2() const { return m_Label2; }
QPushButton *cardDefSettingWindow::closeCardDefButton() const { return m_closeCardDefButton; }
QPushButton *cardDefSettingWindow::exportCardDefinitionButton() const { return m_exportCardDefinitionButton; }
QPushButton *cardDefSettingWindow::inportCardDefinitionButton() const { return m_inportCardDefinitionButton; }
QLabel *cardDefSettingWindow::Label6() const { return m_Label6; }

// ---- keys and closing ----

void cardDefSettingWindow::keyPressEvent(QKeyEvent *event)
{
    // Reached only by keys the focused control leaves alone: the memo keeps
    // Return for its new lines, the text boxes pass it on.
    QPushButton *pressed = nullptr;
    if (event->matches(QKeySequence::Cancel))
        pressed = cancelEditButton();
    else if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        pressed = saveEditButton();
    if (!pressed) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    // Enabled only in the editing state: the panel gates both buttons.
    if (pressed->isEnabled())
        pressed->click();
}

void cardDefSettingWindow::storeChange()
{
    // The editor is not modal: the operator may pick a row of the main
    // window's pop-up while it is open, and the rows are matched to slots by
    // position. A stale row would name one definition and read under
    // another, so the pop-up follows every change at once. It is refilled
    // before the write, so that it matches the slots also when the write
    // fails. During a read it compiles nothing: that read goes on as it
    // began.
    CardProcClass &proc = processor();
    proc.setupCardListPopupAfterEdit();
    proc.saveCardDefinitions();
}

void cardDefSettingWindow::closeEvent(QCloseEvent *event)
{
    // Every change has brought the pop-up and the plan up to date already;
    // this holds to the same rule in case anything else changed the slots.
    // A change whose write failed is written now, or it would live in memory
    // alone. A failed write is reported; the window closes all the same.
    platform::runGuarded([] {
        CardProcClass &proc = processor();
        const bool compiled = proc.setupCardListPopupAfterEdit();
        if (compiled || proc.definitionsFileBehind())
            proc.saveCardDefinitions();
    });
    if (openEditor() == this)
        openEditor().clear();
    QWidget::closeEvent(event);
}

CardProcClass &cardDefSettingWindow::processor()
{
    return getMainWindow()->myCardProc;
}

cardDefSettingWindow *getCardDefSettingWindow()
{
    QPointer<cardDefSettingWindow> &open = openEditor();
    if (!open) {
        auto *created = new cardDefSettingWindow(getMainWindow());
        open = created;
        created->show();
        created->Event_Open();
    }
    return open;
}
