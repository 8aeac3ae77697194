#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QWidget>

namespace platform {

// Pixel placement of controls in a window: a control keeps the rectangle it is
// given at the window's design size and moves or stretches with the edges it
// is anchored to when its parent is resized. Anchored to two opposite edges it
// stretches; to one of them it moves with it; to neither it keeps its place.
class AnchoredPlacement : public QObject
{
    Q_OBJECT
public:
    // `container` is the widget whose resizing moves the controls; `designSize`
    // is its size for which the given rectangles hold.
    AnchoredPlacement(QWidget *container, QSize designSize);

    void place(QWidget *control, QRect designRect, Qt::Edges anchors);

    // Applies the rule for the container's current size (done on every resize).
    void update();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A control deleted before the container is dropped at the next update.
    struct Entry { QPointer<QWidget> control; QRect rect; Qt::Edges anchors; };

    void apply(const Entry &entry) const;

    QWidget *m_container;
    QSize m_designSize;
    QList<Entry> m_entries;
};

} // namespace platform
