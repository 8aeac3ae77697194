#pragma once

#include <QLabel>

namespace platform {

// A label that reports mouse presses. The press is not taken: the event goes
// on to the parent as for a plain label.
class ClickableLabel : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void pressed(int x, int y);

protected:
    void mousePressEvent(QMouseEvent *event) override;
};

} // namespace platform
