#include "platform/clickablelabel.h"

#include <QMouseEvent>
#include <QPointer>

namespace platform {

void ClickableLabel::mousePressEvent(QMouseEvent *event)
{
    // A handler may close the window that holds the label.
    const QPointer<ClickableLabel> self(this);
    const QPoint at = event->position().toPoint();
    emit pressed(at.x(), at.y());
    if (!self)
        return;
    QLabel::mousePressEvent(event);
    // Not taken, so the press still reaches the parent as for a plain label.
    event->ignore();
}

} // namespace platform
