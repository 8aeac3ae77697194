/*
 * Swallows the cancel key so it neither closes the dialog nor reaches QDialog.
 */
#include "platform/nocanceldialog.h"

#include <QKeyEvent>

namespace platform {

void NoCancelDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace platform
