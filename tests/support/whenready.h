#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

// Runs `action` once, as soon as `condition` holds, from the event loop that
// the read's waits keep turning, as a press by the operator would come.
class WhenReady : public QObject
{
public:
    WhenReady(std::function<bool()> condition, std::function<void()> action)
        : m_condition(std::move(condition)), m_action(std::move(action))
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            if (!m_done && m_condition()) {
                m_done = true;
                m_timer.stop();
                m_action();
            }
        });
        m_timer.start(1);
    }
    bool done() const { return m_done; }

private:
    std::function<bool()> m_condition;
    std::function<void()> m_action;
    QTimer m_timer;
    bool m_done = false;
};
