#pragma once

#include <QColor>
#include <QFrame>

namespace editor {

// A panel with its own fill and a one-pixel border whose top and left edges
// are darker than its bottom and right edges, so that it looks sunk into the
// window. Disabling it disables every control inside it, as for any widget.
class FramedPanel : public QFrame
{
    Q_OBJECT
public:
    FramedPanel(QWidget *parent, QColor fill, QColor topLeftEdge, QColor bottomRightEdge);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_fill;
    QColor m_topLeftEdge;
    QColor m_bottomRightEdge;
};

} // namespace editor
