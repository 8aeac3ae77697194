#include "settings/aboutwindow.h"

#include "mainwindow/mainwindow.h"
#include "platform/anchoredplacement.h"
#include "settings/usersettingsfile.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <limits>

namespace {

constexpr QSize windowSize{468, 270};
constexpr Qt::Edges topLeft = Qt::TopEdge | Qt::LeftEdge;

const QString aboutTitle = QStringLiteral("Pelkora について");

// Every label of the box: one line of fixed text, centred, painted on its own
// background and not selectable.
QLabel *makeLabel(QWidget *parent, const char *name, const QString &text)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    label->setText(text);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(false);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->setAutoFillBackground(true);
    return label;
}

QLineEdit *makeTextField(QWidget *parent, const char *name)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(QLatin1String(name));
    field->setAlignment(Qt::AlignCenter);
    // A name or an organisation may be as long as the user likes.
    field->setMaxLength(std::numeric_limits<int>::max());
    return field;
}

} // namespace

aboutWindow::aboutWindow(mainWindow *owner)
    : platform::NoCancelDialog(owner),
      m_owner(owner)
{
    setAttribute(Qt::WA_DeleteOnClose);
    Layout();
    CreateControls();
    Event_Open();
}

void aboutWindow::Layout()
{
    setWindowTitle(aboutTitle);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    setFixedSize(windowSize);
}

void aboutWindow::CreateControls()
{
    _CreateControls0();
}

void aboutWindow::_CreateControls0()
{
    auto *placement = new platform::AnchoredPlacement(this, windowSize);

    m_OKButton = new QPushButton(QStringLiteral("OK"), this);
    m_OKButton->setObjectName(QStringLiteral("OKButton"));
    m_OKButton->setDefault(true);
    placement->place(m_OKButton, {194, 230, 80, 20}, topLeft);
    connect(m_OKButton, &QPushButton::clicked, this, &aboutWindow::OKButton_Action);

    // Label5 is made after Label1 and overlaps its lower edge: it lies on top.
    m_Label1 = makeLabel(this, "Label1", QStringLiteral("Pelkora ( for OMR card readers)"));
    placement->place(m_Label1, {69, 21, 330, 27}, topLeft);
    m_Label2 = makeLabel(this, "Label2", QStringLiteral("作成：Pelkora 開発チーム"));
    placement->place(m_Label2, {69, 74, 330, 19}, topLeft);
    m_Label3 = makeLabel(this, "Label3", QStringLiteral("お問い合わせは Pelkora 開発チームまで"));
    placement->place(m_Label3, {69, 93, 330, 22}, topLeft);
    m_Label5 = makeLabel(this, "Label5", QStringLiteral("version 1.15 (2026.09.30)"));
    placement->place(m_Label5, {69, 41, 330, 27}, topLeft);
    m_Label6 = makeLabel(this, "Label6", QStringLiteral("所属"));
    placement->place(m_Label6, {69, 128, 330, 19}, topLeft);
    m_Label7 = makeLabel(this, "Label7", QStringLiteral("利用者氏名"));
    placement->place(m_Label7, {69, 170, 330, 19}, topLeft);

    m_UserOrganazationTextField = makeTextField(this, "UserOrganazationTextField");
    placement->place(m_UserOrganazationTextField, {89, 146, 289, 22}, topLeft);
    m_UserNameTextField = makeTextField(this, "UserNameTextField");
    placement->place(m_UserNameTextField, {89, 191, 289, 22}, topLeft);

    setTabOrder(m_OKButton, m_UserOrganazationTextField);
    setTabOrder(m_UserOrganazationTextField, m_UserNameTextField);
}

QPushButton *aboutWindow::OKButton() const { return m_OKButton; }
QLabel *aboutWindow::Label1() const { return m_Label1; }
QLabel *aboutWindow::Label2() const { return m_Label2; }
QLabel *aboutWindow::Label3() const { return m_Label3; }
QLabel *aboutWindow::Label5() const { return m_Label5; }
QLabel *aboutWindow::Label6() const { return m_Label6; }
QLabel *aboutWindow::Label7() const { return m_Label7; }
QLineEdit *aboutWindow::UserOrganazationTextField() const { return m_UserOrganazationTextField; }
QLineEdit *aboutWindow::UserNameTextField() const { return m_UserNameTextField; }

void aboutWindow::Event_Open()
{
    UserNameTextField()->setText(m_owner->PelkoraUserName);
    UserOrganazationTextField()->setText(m_owner->PelkoraUserOrganization);
    // Once an identity is held (a single blank counts), the box only shows it;
    // it is changed in the preferences.
    if (!(m_owner->PelkoraUserName + m_owner->PelkoraUserOrganization).isEmpty()) {
        UserNameTextField()->setEnabled(false);
        UserOrganazationTextField()->setEnabled(false);
    } else {
        // Asked for on the first run, the organisation is what the operator
        // types first; the focus would otherwise rest on OK, first in the tab
        // order. Return still presses OK, the default button.
        UserOrganazationTextField()->setFocus();
    }
}

void aboutWindow::OKButton_Action()
{
    // A line break pasted into a field would split the line the text gets in
    // the settings file, the export file and the suggested file name, so it is
    // kept as a blank. The text is otherwise stored as typed, untrimmed.
    if (UserNameTextField()->isEnabled())
        m_owner->PelkoraUserName = singleLineText(UserNameTextField()->text());
    if (UserOrganazationTextField()->isEnabled())
        m_owner->PelkoraUserOrganization = singleLineText(UserOrganazationTextField()->text());
    accept();
}

aboutWindow *getAboutWindow()
{
    return platform::oneDialog<aboutWindow>([] { return new aboutWindow(getMainWindow()); });
}
