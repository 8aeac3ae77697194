#pragma once

#include <QDialog>
#include <QPointer>

namespace platform {

// A dialog without a cancel button: the cancel key does nothing, while the
// title bar's close button still closes it without anything being stored.
class NoCancelDialog : public QDialog
{
    Q_OBJECT
public:
    using QDialog::QDialog;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

// The one dialog of a kind: the one that is open, or a new one from `make`
// when none is. It is forgotten as soon as it closes, not only once it is
// deleted, so a request made in between gets a fresh dialog.
template <class Dialog, class Make>
Dialog *oneDialog(Make make)
{
    static QPointer<Dialog> open;
    if (!open) {
        open = make();
        QObject::connect(open, &QDialog::finished, open, [] { open.clear(); });
    }
    return open;
}

} // namespace platform
