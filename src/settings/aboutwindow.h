#pragma once

#include "platform/nocanceldialog.h"

class QLabel;
class QLineEdit;
class QPushButton;
class mainWindow;

// The about box, which at the first start also asks for the user's name and
// organisation. While the main window holds neither, both fields are open for
// entry and OK stores them there; once either is held, the fields only show
// them and OK just closes the box. It never writes a file: that is left to the
// caller. It deletes itself once closed.
class aboutWindow : public platform::NoCancelDialog
{
    Q_OBJECT
public:
    // Builds the box over `owner`, whose identity it shows and sets, and runs
    // its open step. Use getAboutWindow(), which keeps it to one at a time.
    explicit aboutWindow(mainWindow *owner);

    QPushButton *OKButton() const;
    QLabel *Label1() const;
    QLabel *Label2() const;
    QLabel *Label3() const;
    QLabel *Label5() const;
    QLabel *Label6() const;
    QLabel *Label7() const;
    QLineEdit *UserOrganazationTextField() const;
    QLineEdit *UserNameTextField() const;

    void OKButton_Action();
    void Event_Open();

private:
    void Layout();
    void CreateControls();
    void _CreateControls0();

    mainWindow *m_owner;

    // Controls, created in _CreateControls0 in this order.
    QPushButton *m_OKButton = nullptr;
    QLabel *m_Label1 = nullptr;
    QLabel *m_Label2 = nullptr;
    QLabel *m_Label3 = nullptr;
    QLabel *m_Label5 = nullptr;
    QLabel *m_Label6 = nullptr;
    QLabel *m_Label7 = nullptr;
    QLineEdit *m_UserOrganazationTextField = nullptr;
    QLineEdit *m_UserNameTextField = nullptr;
};

// The one about window: the one that is open, or a new one over the main
// window when none is. Show it with exec().
aboutWindow *getAboutWindow();
