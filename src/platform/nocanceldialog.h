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
// deleted, so a request made in between gets a fresh dialog. `open` must
// outlive every dialog it holds (a function-local static does).
template <class Dialog, class Make>
Dialog *oneDialog(QPointer<Dialog> &open, Make make)
{
    if (!open) {
        open = make();
        QObject::connect(open, &QDialog::finished, open, [&open] { open.clear(); });
    }
    return open;
}

} // namespace platform
