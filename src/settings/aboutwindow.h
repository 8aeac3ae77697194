#pragma once

#include <QDialog>

// The about box, which at the first start also asks for the user's name and
// organisation.
class aboutWindow : public QDialog
{
    Q_OBJECT
public:
    explicit aboutWindow(QWidget *parent = nullptr);
};

// The one about window, created when none is open.
aboutWindow *getAboutWindow();
