#pragma once

#include "reader/readerreplies.h"
#include "support/fakereader.h"

#include <QByteArray>
#include <QList>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

// A reader line driven poll by poll: it records every command and every
// yield, and makes bytes arrive after a given number of yields. No time
// passes in a yield, so a run of 200 cards takes milliseconds and every count
// is exact. The test answers commands in `onWrite`.
class ScriptedLine : public readerreplies::ReaderLine
{
public:
    // `bytes` are waiting once `afterYields` more yields have been made.
    void arrive(const QByteArray &bytes, int afterYields = 0)
    {
        if (afterYields <= 0)
            m_waiting += bytes;
        else
            m_arrivals.append({int(yields.size()) + afterYields, bytes});
    }

    void write(const QByteArray &command) override
    {
        writes.append(command);
        traceWrite(FakeReader::classify(command.chopped(command.endsWith('\r') ? 1 : 0)));
        if (onWrite)
            onWrite(command.chopped(command.endsWith('\r') ? 1 : 0));
    }
    qint64 bytesWaiting() override { return m_waiting.size(); }
    QByteArray takeAll() override { return std::exchange(m_waiting, {}); }
    void yield(int ms) override
    {
        yields.append(ms);
        traceYield(ms);
        for (qsizetype i = 0; i < m_arrivals.size();) {
            if (m_arrivals[i].first <= yields.size()) {
                m_waiting += m_arrivals[i].second;
                m_arrivals.removeAt(i);
            } else {
                ++i;
            }
        }
        if (onYield)
            onYield(ms);
    }
    QByteArray takeStale() override { return takeAll(); }

    // Called with each command, without its CR.
    std::function<void(const QByteArray &command)> onWrite;
    // Called at the end of each yield, as an event handled in it would be.
    std::function<void(int ms)> onYield;

    QList<QByteArray> writes;
    QList<int> yields;
    // Commands and yields in order, the yields in runs: "? 2*1 count 1*1
    // data 1*10 1*100" is a send-card command and two 1 ms yields, and so on.
    QString trace() const { return m_trace.join(QLatin1Char(' ')); }
    void clearRecord()
    {
        writes.clear();
        m_trace.clear();
        m_run = 0;
    }

private:
    void traceWrite(FakeReader::Command kind)
    {
        using Command = FakeReader::Command;
        static const QHash<Command, QString> names{
            {Command::Cancel, "CAN"}, {Command::Init1, "init1"}, {Command::Init2, "init2"},
            {Command::Init3, "init3"}, {Command::DL, "DL"}, {Command::DD, "DD"},
            {Command::SendCard, "?"}, {Command::Count, "count"}, {Command::Data, "data"},
            {Command::Other, "other"}};
        m_trace.append(names.value(kind));
        m_run = 0;
    }
    void traceYield(int ms)
    {
        if (m_run > 0 && m_runMs == ms) {
            m_trace.last() = QStringLiteral("%1*%2").arg(++m_run).arg(ms);
        } else {
            m_run = 1;
            m_runMs = ms;
            m_trace.append(QStringLiteral("1*%1").arg(ms));
        }
    }

    QStringList m_trace;
    int m_run = 0;
    int m_runMs = 0;
    QByteArray m_waiting;
    QList<std::pair<int, QByteArray>> m_arrivals;
};
