/*
 * Builds two arrow buttons that fill the widget as its upper and lower halves, and forwards their
 * clicks as the up and down signals; neither the buttons nor the widget take focus.
 */
#include "platform/updownarrows.h"

#include <QResizeEvent>
#include <QToolButton>

namespace platform {

namespace {
QToolButton *arrowButton(QWidget *parent, Qt::ArrowType arrow, const QString &name)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setArrowType(arrow);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}
} // namespace

UpDownArrows::UpDownArrows(QWidget *parent)
    : QWidget(parent),
      m_up(arrowButton(this, Qt::UpArrow, QStringLiteral("up"))),
      m_down(arrowButton(this, Qt::DownArrow, QStringLiteral("down")))
{
    setFocusPolicy(Qt::NoFocus);
    connect(m_up, &QToolButton::clicked, this, &UpDownArrows::up);
    connect(m_down, &QToolButton::clicked, this, &UpDownArrows::down);
}

void UpDownArrows::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Integer halving gives any odd pixel to the lower button: a height of 21 makes the upper one
    // 10 and the lower one 11.
    const int upperHeight = height() / 2;
    m_up->setGeometry(0, 0, width(), upperHeight);
    m_down->setGeometry(0, upperHeight, width(), height() - upperHeight);
}

} // namespace platform
