/*
 * Paints a panel in three colours of its own: the whole rectangle filled, then a one-pixel line
 * inside each edge, bottom and right in one colour, top and left in the other.
 */
#include "editor/framedpanel.h"

#include <QPainter>

namespace editor {

FramedPanel::FramedPanel(QWidget *parent, QColor fill, QColor topLeftEdge, QColor bottomRightEdge)
    : QFrame(parent),
      m_fill(fill),
      m_topLeftEdge(topLeftEdge),
      m_bottomRightEdge(bottomRightEdge)
{
    setFrameShape(QFrame::NoFrame);
}

void FramedPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect area = rect();
    painter.fillRect(area, m_fill);
    painter.setPen(m_bottomRightEdge);
    painter.drawLine(area.bottomLeft(), area.bottomRight());
    painter.drawLine(area.topRight(), area.bottomRight());
    // Drawn last, the top and left lines take over the top-right and bottom-left corner pixels
    // that the bottom and right lines had just drawn.
    painter.setPen(m_topLeftEdge);
    painter.drawLine(area.topLeft(), area.topRight());
    painter.drawLine(area.topLeft(), area.bottomLeft());
}

} // namespace editor
