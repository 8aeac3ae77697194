#pragma once

#include "platform/nocanceldialog.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class mainWindow;

namespace platform {
class ClickableLabel;
class UpDownArrows;
}

// The preferences window. It copies the main window's settings into its own
// controls when it opens, lets the operator edit those copies, and only OK
// carries them back, writes the user settings file and closes it. Closing it
// from the title bar drops the edits. It is not modal: the main window stays
// usable while it is open. It deletes itself once closed.
//
// labelSense, sensitiveValue and senseArrows share their names with the main
// window's threshold controls; they are this window's own copies.
class UserSettingWindow : public platform::NoCancelDialog
{
    Q_OBJECT
public:
    // Builds the window over `owner`, whose settings it edits, and runs its
    // open step. Use getUserSettingWindow(), which keeps it to one at a time.
    explicit UserSettingWindow(mainWindow *owner);

    QLabel *Label1() const;
    QLabel *Label2() const;
    QLineEdit *UserOrganazationTextField() const;
    QLineEdit *UserNameTextField() const;
    QLabel *Label3() const;
    QCheckBox *showUnderBarCheckBox() const;
    QLabel *Label4() const;
    QCheckBox *OnlyOneMarkCheckBox() const;
    QPushButton *OKButton() const;
    QLabel *Label5() const;
    QCheckBox *includeUserNameCheckbox() const;
    platform::UpDownArrows *senseArrows() const;
    platform::ClickableLabel *labelSense() const;
    QLabel *Label6() const;
    QLabel *sensitiveValue() const;
    QCheckBox *showVerticalBarAtTabCheckBox() const;
    QLabel *labelEAComDefValue() const;
    QLabel *EAComDefValue() const;
    platform::UpDownArrows *EAComDefArrows() const;
    QCheckBox *saveAsCSVFormat() const;
    QCheckBox *includeCardIDNameCheckbox() const;

    void OKButton_Action();
    void senseArrows_Up();
    void senseArrows_Down();
    bool labelSense_MouseDown(int x, int y);
    void EAComDefArrows_Up();
    void EAComDefArrows_Down();

    void Event_Open();
    // Shows or hides the reader command value's caption, value and arrows.
    void EAComDefValueControls(bool visible);

private:
    void Layout();
    void CreateControls();
    void _CreateControls0();

    mainWindow *m_owner;

    // Controls, created in _CreateControls0 in this order.
    QLabel *m_Label1 = nullptr;
    QLabel *m_Label2 = nullptr;
    QLineEdit *m_UserOrganazationTextField = nullptr;
    QLineEdit *m_UserNameTextField = nullptr;
    QLabel *m_Label3 = nullptr;
    QCheckBox *m_showUnderBarCheckBox = nullptr;
    QLabel *m_Label4 = nullptr;
    QCheckBox *m_OnlyOneMarkCheckBox = nullptr;
    QPushButton *m_OKButton = nullptr;
    QLabel *m_Label5 = nullptr;
    QCheckBox *m_includeUserNameCheckbox = nullptr;
    platform::UpDownArrows *m_senseArrows = nullptr;
    platform::ClickableLabel *m_labelSense = nullptr;
    QLabel *m_Label6 = nullptr;
    QLabel *m_sensitiveValue = nullptr;
    QCheckBox *m_showVerticalBarAtTabCheckBox = nullptr;
    QLabel *m_labelEAComDefValue = nullptr;
    QLabel *m_EAComDefValue = nullptr;
    platform::UpDownArrows *m_EAComDefArrows = nullptr;
    QCheckBox *m_saveAsCSVFormat = nullptr;
    QCheckBox *m_includeCardIDNameCheckbox = nullptr;
};

// The one preferences window: the one that is open, or a new one over the
// main window when none is. Show it with show(); it is not modal.
UserSettingWindow *getUserSettingWindow();
