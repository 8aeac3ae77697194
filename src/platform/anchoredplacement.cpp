/*
 * Keeps each registered control's rectangle in step with its container's size. The constructor
 * watches the container for resize events, place records a control's design rectangle and anchors
 * and applies them at once, and every resize reruns the rule for all entries. Each axis is worked
 * out alone from how far the container has grown since its design size.
 */
#include "platform/anchoredplacement.h"

#include <QEvent>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace platform {

namespace {
// One axis of the rule: the start and length of a control along it, given how
// much the container grew (or shrank) along it since the design.
std::pair<int, int> placeOnAxis(int start, int length, int growth, bool nearAnchor, bool farAnchor)
{
    // Stretched by the growth and clamped at zero: a 100-wide control in a container 150 narrower
    // gets width 0, not -50.
    if (nearAnchor && farAnchor)
        return {start, std::max(0, length + growth)};
    // Anchored to the far edge only, it keeps its length and moves by the growth.
    if (farAnchor)
        return {start + growth, length};
    return {start, length};
}
} // namespace

AnchoredPlacement::AnchoredPlacement(QWidget *container, QSize designSize)
    : QObject(container),
      m_container(container),
      m_designSize(designSize)
{
    m_container->installEventFilter(this);
}

void AnchoredPlacement::place(QWidget *control, QRect designRect, Qt::Edges anchors)
{
    auto same = [control](const Entry &entry) { return entry.control == control; };
    // Placing a control again replaces its old entry rather than adding a second.
    m_entries.removeIf(same);
    m_entries.append({control, designRect, anchors});
    apply(m_entries.last());
}

void AnchoredPlacement::update()
{
    m_entries.removeIf([](const Entry &entry) { return entry.control.isNull(); });
    for (const Entry &entry : std::as_const(m_entries))
        apply(entry);
}

void AnchoredPlacement::apply(const Entry &entry) const
{
    if (!entry.control)
        return;
    const QSize growth = m_container->size() - m_designSize;
    const auto [x, width] = placeOnAxis(entry.rect.x(), entry.rect.width(), growth.width(),
                                        entry.anchors.testFlag(Qt::LeftEdge),
                                        entry.anchors.testFlag(Qt::RightEdge));
    const auto [y, height] = placeOnAxis(entry.rect.y(), entry.rect.height(), growth.height(),
                                         entry.anchors.testFlag(Qt::TopEdge),
                                         entry.anchors.testFlag(Qt::BottomEdge));
    entry.control->setGeometry(x, y, width, height);
}

bool AnchoredPlacement::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_container && event->type() == QEvent::Resize)
        update();
    return QObject::eventFilter(watched, event);
}

} // namespace platform
