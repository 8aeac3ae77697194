#pragma once

#include "settings/aboutwindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <functional>

// Answers the modal first-run (about) dialog while the start-up waits in it:
// a timer looks for the open dialog, lets the test look around, fills the two
// fields and presses OK, or closes the dialog as the title bar's button does.
class FirstRunAnswer
{
public:
    struct Answer
    {
        bool pressOk = false;
        QString organization;
        QString name;
    };

    explicit FirstRunAnswer(Answer answer, std::function<void()> whileOpen = {})
        : m_answer(std::move(answer)),
          m_whileOpen(std::move(whileOpen))
    {
        m_poll.setInterval(5);
        QObject::connect(&m_poll, &QTimer::timeout, [this] { lookForDialog(); });
        m_poll.start();
    }

    int timesShown() const { return m_timesShown; }

private:
    void lookForDialog()
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<aboutWindow *>(widget);
            if (!dialog || !dialog->isVisible() || m_answered.contains(QPointer<aboutWindow>(dialog)))
                continue;
            m_answered.append(QPointer<aboutWindow>(dialog));
            ++m_timesShown;
            if (m_whileOpen)
                m_whileOpen();
            if (m_answer.pressOk) {
                dialog->UserOrganazationTextField()->setText(m_answer.organization);
                dialog->UserNameTextField()->setText(m_answer.name);
                dialog->OKButton()->click();
            } else {
                dialog->close();
            }
        }
    }

    Answer m_answer;
    std::function<void()> m_whileOpen;
    QTimer m_poll;
    QList<QPointer<aboutWindow>> m_answered;
    int m_timesShown = 0;
};
