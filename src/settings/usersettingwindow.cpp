#include "settings/usersettingwindow.h"

#include "mainwindow/mainwindow.h"
#include "platform/anchoredplacement.h"
#include "platform/beep.h"
#include "platform/clickablelabel.h"
#include "platform/ioerror.h"
#include "platform/leadingnumber.h"
#include "platform/updownarrows.h"
#include "settings/usersettingsfile.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

#include <limits>

namespace {

constexpr QSize windowSize{456, 311};
constexpr QSize smallestSize{64, 64};
constexpr QSize largestSize{32000, 32000};
constexpr Qt::Edges topLeft = Qt::TopEdge | Qt::LeftEdge;

// The threshold and the reader command value are stepped within these.
constexpr qint64 smallestStep = 1;
constexpr qint64 largestStep = 16;

void setTextColours(QWidget *control, const QColor *background)
{
    QPalette palette = control->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::WindowText, Qt::black);
        palette.setColor(group, QPalette::Text, Qt::black);
        if (background)
            palette.setColor(group, QPalette::Base, *background);
    }
    control->setPalette(palette);
}

// Every label of the window: one line of text, right-aligned, not selectable.
// The four labels of the threshold row overlap their neighbours and paint no
// background, so that neither hides the other's text.
template <typename Label>
Label *makeLabel(QWidget *parent, const char *name, const QString &text, bool opaque)
{
    auto *label = new Label(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setWordWrap(false);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->setAutoFillBackground(opaque);
    setTextColours(label, nullptr);
    return label;
}

QLineEdit *makeTextField(QWidget *parent, const char *name)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(QLatin1String(name));
    field->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A name or an organisation may be as long as the user likes.
    field->setMaxLength(std::numeric_limits<int>::max());
    const QColor white(Qt::white);
    setTextColours(field, &white);
    return field;
}

QCheckBox *makeCheckBox(QWidget *parent, const char *name, const QString &caption)
{
    auto *box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    box->setChecked(false);
    return box;
}

platform::UpDownArrows *makeArrows(QWidget *parent, const char *name)
{
    auto *arrows = new platform::UpDownArrows(parent);
    arrows->setObjectName(QLatin1String(name));
    return arrows;
}

// One step of a value label; a step past 1 or 16 only beeps. A text without a
// leading number counts as 0, and a value already beyond the range (from a
// hand-edited settings file) can only be stepped back towards it.
void stepValue(QLabel *label, bool up)
{
    const qint64 value = platform::leadingNumber(label->text());
    const bool canStep = up ? value < largestStep : value > smallestStep;
    if (!canStep) {
        platform::beep();
        return;
    }
    label->setText(QString::number(up ? value + 1 : value - 1));
}

// A bound handler as the event calls it, so that no exception reaches Qt.
template <typename Handler>
auto guarded(UserSettingWindow *window, Handler handler)
{
    return [window, handler] { platform::runGuarded([window, handler] { (window->*handler)(); }); };
}

} // namespace

UserSettingWindow::UserSettingWindow(mainWindow *owner)
    : platform::NoCancelDialog(owner),
      m_owner(owner)
{
    setAttribute(Qt::WA_DeleteOnClose);
    Layout();
    CreateControls();
    Event_Open();
}

void UserSettingWindow::Layout()
{
    setWindowTitle(QStringLiteral("Untitled"));
    // A window of its own beside the main window, not a dialog over it.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setWindowModality(Qt::NonModal);
    setMinimumSize(smallestSize);
    setMaximumSize(largestSize);
    resize(windowSize);
}

void UserSettingWindow::CreateControls()
{
    _CreateControls0();
}

void UserSettingWindow::_CreateControls0()
{
    auto *placement = new platform::AnchoredPlacement(this, windowSize);
    const auto place = [placement](QWidget *control, QRect rect) {
        placement->place(control, rect, topLeft);
    };

    m_Label1 = makeLabel<QLabel>(this, "Label1", QStringLiteral("所属"), true);
    place(m_Label1, {20, 44, 56, 19});
    m_Label2 = makeLabel<QLabel>(this, "Label2", QStringLiteral("氏名"), true);
    place(m_Label2, {20, 70, 56, 19});
    m_UserOrganazationTextField = makeTextField(this, "UserOrganazationTextField");
    place(m_UserOrganazationTextField, {88, 41, 346, 22});
    m_UserNameTextField = makeTextField(this, "UserNameTextField");
    place(m_UserNameTextField, {88, 70, 346, 22});
    m_Label3 = makeLabel<QLabel>(this, "Label3", QStringLiteral("表示"), true);
    place(m_Label3, {20, 172, 56, 19});
    m_showUnderBarCheckBox = makeCheckBox(
            this, "showUnderBarCheckBox",
            QStringLiteral("読み取った空白は、_（アンダースペース）で表示する。"));
    place(m_showUnderBarCheckBox, {88, 171, 346, 20});
    m_Label4 = makeLabel<QLabel>(this, "Label4", QStringLiteral("読み取り"), true);
    place(m_Label4, {20, 115, 56, 19});
    m_OnlyOneMarkCheckBox = makeCheckBox(this, "OnlyOneMarkCheckBox",
                                         QStringLiteral("単印列の複印に#を付加"));
    place(m_OnlyOneMarkCheckBox, {88, 114, 346, 20});

    m_OKButton = new QPushButton(QStringLiteral("OK"), this);
    m_OKButton->setObjectName(QStringLiteral("OKButton"));
    m_OKButton->setDefault(true);
    place(m_OKButton, {356, 271, 80, 20});
    connect(m_OKButton, &QPushButton::clicked, this, guarded(this, &UserSettingWindow::OKButton_Action));

    m_Label5 = makeLabel<QLabel>(this, "Label5", QStringLiteral("保存"), true);
    place(m_Label5, {20, 226, 56, 19});
    m_includeUserNameCheckbox = makeCheckBox(this, "includeUserNameCheckbox",
                                             QStringLiteral("ファイル名に利用者の「氏名」を含む。"));
    place(m_includeUserNameCheckbox, {89, 225, 346, 20});

    m_senseArrows = makeArrows(this, "senseArrows");
    place(m_senseArrows, {150, 135, 13, 23});
    connect(m_senseArrows, &platform::UpDownArrows::up, this,
            guarded(this, &UserSettingWindow::senseArrows_Up));
    connect(m_senseArrows, &platform::UpDownArrows::down, this,
            guarded(this, &UserSettingWindow::senseArrows_Down));

    m_labelSense = makeLabel<platform::ClickableLabel>(this, "labelSense", QStringLiteral("閾値："), false);
    place(m_labelSense, {88, 135, 44, 20});
    connect(m_labelSense, &platform::ClickableLabel::pressed, this,
            [this](int x, int y) { platform::runGuarded([=, this] { labelSense_MouseDown(x, y); }); });

    m_Label6 = makeLabel<QLabel>(this, "Label6", QStringLiteral("利用者　"), true);
    place(m_Label6, {20, 20, 56, 19});

    m_sensitiveValue = makeLabel<QLabel>(this, "sensitiveValue", QStringLiteral("4"), false);
    place(m_sensitiveValue, {119, 135, 27, 20});
    // It lies over the end of the caption "閾値：": a press there belongs to
    // the caption beneath.
    m_sensitiveValue->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_showVerticalBarAtTabCheckBox = makeCheckBox(
            this, "showVerticalBarAtTabCheckBox",
            QStringLiteral("列の区切り(TAB)を | （縦棒）で表示する。"));
    place(m_showVerticalBarAtTabCheckBox, {88, 193, 346, 20});

    m_labelEAComDefValue = makeLabel<QLabel>(this, "labelEAComDefValue",
                                             QStringLiteral("EAコマンドDefference値："), false);
    place(m_labelEAComDefValue, {219, 135, 181, 20});
    m_EAComDefValue = makeLabel<QLabel>(this, "EAComDefValue", QStringLiteral("4"), false);
    place(m_EAComDefValue, {390, 135, 22, 20});
    m_EAComDefArrows = makeArrows(this, "EAComDefArrows");
    place(m_EAComDefArrows, {417, 135, 13, 23});
    connect(m_EAComDefArrows, &platform::UpDownArrows::up, this,
            guarded(this, &UserSettingWindow::EAComDefArrows_Up));
    connect(m_EAComDefArrows, &platform::UpDownArrows::down, this,
            guarded(this, &UserSettingWindow::EAComDefArrows_Down));

    m_saveAsCSVFormat = makeCheckBox(this, "saveAsCSVFormat", QStringLiteral("CSV形式で出力する。"));
    place(m_saveAsCSVFormat, {88, 264, 248, 20});
    m_includeCardIDNameCheckbox = makeCheckBox(this, "includeCardIDNameCheckbox",
                                               QStringLiteral("ファイル名に「カード設計名」を含む。"));
    place(m_includeCardIDNameCheckbox, {88, 244, 346, 20});

    // The focus goes down the window in this order; labels and arrows take none.
    const QList<QWidget *> focusOrder{
        m_UserOrganazationTextField, m_UserNameTextField, m_showUnderBarCheckBox,
        m_OnlyOneMarkCheckBox, m_OKButton, m_includeUserNameCheckbox,
        m_showVerticalBarAtTabCheckBox, m_saveAsCSVFormat, m_includeCardIDNameCheckbox,
    };
    for (qsizetype i = 1; i < focusOrder.size(); ++i)
        setTabOrder(focusOrder[i - 1], focusOrder[i]);
}

QLabel *UserSettingWindow::Label1() const { return m_Label1; }
QLabel *UserSettingWindow::Label2() const { return m_Label2; }
QLineEdit *UserSettingWindow::UserOrganazationTextField() const { return m_UserOrganazationTextField; }
QLineEdit *UserSettingWindow::UserNameTextField() const { return m_UserNameTextField; }
QLabel *UserSettingWindow::Label3() const { return m_Label3; }
QCheckBox *UserSettingWindow::showUnderBarCheckBox() const { return m_showUnderBarCheckBox; }
QLabel *UserSettingWindow::Label4() const { return m_Label4; }
QCheckBox *UserSettingWindow::OnlyOneMarkCheckBox() const { return m_OnlyOneMarkCheckBox; }
QPushButton *UserSettingWindow::OKButton() const { return m_OKButton; }
QLabel *UserSettingWindow::Label5() const { return m_Label5; }
QCheckBox *UserSettingWindow::includeUserNameCheckbox() const { return m_includeUserNameCheckbox; }
platform::UpDownArrows *UserSettingWindow::senseArrows() const { return m_senseArrows; }
platform::ClickableLabel *UserSettingWindow::labelSense() const { return m_labelSense; }
QLabel *UserSettingWindow::Label6() const { return m_Label6; }
QLabel *UserSettingWindow::sensitiveValue() const { return m_sensitiveValue; }
QCheckBox *UserSettingWindow::showVerticalBarAtTabCheckBox() const { return m_showVerticalBarAtTabCheckBox; }
QLabel *UserSettingWindow::labelEAComDefValue() const { return m_labelEAComDefValue; }
QLabel *UserSettingWindow::EAComDefValue() const { return m_EAComDefValue; }
platform::UpDownArrows *UserSettingWindow::EAComDefArrows() const { return m_EAComDefArrows; }
QCheckBox *UserSettingWindow::saveAsCSVFormat() const { return m_saveAsCSVFormat; }
QCheckBox *UserSettingWindow::includeCardIDNameCheckbox() const { return m_includeCardIDNameCheckbox; }

void UserSettingWindow::Event_Open()
{
    UserOrganazationTextField()->setText(m_owner->PelkoraUserOrganization);
    UserNameTextField()->setText(m_owner->PelkoraUserName);
    OnlyOneMarkCheckBox()->setChecked(m_owner->onlyOneMarkCheckbox()->isChecked());
    sensitiveValue()->setText(m_owner->sensitiveValue()->text());
    showUnderBarCheckBox()->setChecked(m_owner->PelkoraSpaceToUnderbarFlg);
    showVerticalBarAtTabCheckBox()->setChecked(m_owner->PelkoraVerticalBarAtTabFlg);
    includeUserNameCheckbox()->setChecked(m_owner->PelkoraIncludeUserNameInFilenameFLg);
    includeCardIDNameCheckbox()->setChecked(m_owner->PelkoraIncludeCardDefNameInFilenameFLg);
    saveAsCSVFormat()->setChecked(m_owner->PelkoraSaveAsCSVFormatFlg);
    EAComDefValue()->setText(QString::number(m_owner->PelkoraEAComDefValue));
    EAComDefValueControls(m_owner->debugModeFlg);
}

void UserSettingWindow::senseArrows_Up()
{
    stepValue(sensitiveValue(), true);
}

void UserSettingWindow::senseArrows_Down()
{
    stepValue(sensitiveValue(), false);
}

void UserSettingWindow::EAComDefArrows_Up()
{
    stepValue(EAComDefValue(), true);
}

void UserSettingWindow::EAComDefArrows_Down()
{
    stepValue(EAComDefValue(), false);
}

bool UserSettingWindow::labelSense_MouseDown(int, int)
{
    // isHidden, not isVisible: the window itself may not be on screen yet.
    EAComDefValueControls(labelEAComDefValue()->isHidden());
    return false;
}

void UserSettingWindow::EAComDefValueControls(bool visible)
{
    EAComDefArrows()->setVisible(visible);
    EAComDefValue()->setVisible(visible);
    labelEAComDefValue()->setVisible(visible);
}

void UserSettingWindow::OKButton_Action()
{
    mainWindow &owner = *m_owner;
    // A line break pasted into a box would split the line the text gets in the
    // settings file, so it is kept as a blank, as the about box does. The text
    // is otherwise stored as typed, untrimmed, empty included.
    owner.PelkoraUserOrganization = singleLineText(UserOrganazationTextField()->text());
    owner.PelkoraUserName = singleLineText(UserNameTextField()->text());
    // setChecked does not emit clicked(): the check box's own handler would
    // write the settings file before the other values are stored.
    owner.onlyOneMarkCheckbox()->setChecked(OnlyOneMarkCheckBox()->isChecked());
    owner.sensitiveValue()->setText(sensitiveValue()->text());
    owner.PelkoraSpaceToUnderbarFlg = showUnderBarCheckBox()->isChecked();
    owner.PelkoraVerticalBarAtTabFlg = showVerticalBarAtTabCheckBox()->isChecked();
    owner.PelkoraIncludeUserNameInFilenameFLg = includeUserNameCheckbox()->isChecked();
    owner.PelkoraIncludeCardDefNameInFilenameFLg = includeCardIDNameCheckbox()->isChecked();
    owner.PelkoraSaveAsCSVFormatFlg = saveAsCSVFormat()->isChecked();
    // Stored even while the controls are hidden.
    owner.PelkoraEAComDefValue = platform::leadingNumber(EAComDefValue()->text());
    // The counter label shows the multiple-mark counts only with the
    // only-one-mark option, which may just have changed.
    owner.showCardsInLabel();

    // A failed write has been reported; the values are stored in the main
    // window all the same, and the window stays open so OK can be tried again.
    if (platform::runGuarded([&owner] { owner.saveUserSetting(); }))
        accept();
}

UserSettingWindow *getUserSettingWindow()
{
    return platform::oneDialog<UserSettingWindow>([] { return new UserSettingWindow(getMainWindow()); });
}

// ---- the main window's ways into the preferences ----

namespace {
void showUserSettingWindow()
{
    UserSettingWindow *window = getUserSettingWindow();
    const bool wasOpen = window->isVisible();
    // show() alone leaves a minimised window minimised; it comes back in the
    // state it was minimised from, maximised included.
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    // Asked for again while open, it comes to the front with its edits.
    if (wasOpen) {
        window->raise();
        window->activateWindow();
    }
}
} // namespace

bool mainWindow::labelSense_MouseDown(int, int)
{
    showUserSettingWindow();
    return false;
}

bool mainWindow::_doPreference_Action()
{
    showUserSettingWindow();
    return true;
}
