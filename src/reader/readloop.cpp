// The read loop and the reader controls: start, stop and test, the port list
// that follows the ports present, and the serial connection's events.
#include "mainwindow/mainwindow.h"

#include "platform/beep.h"
#include "platform/dialogs.h"
#include "platform/ioerror.h"
#include "platform/serialportlist.h"
#include "reader/readercommands.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>

using namespace readercommands;

void mainWindow::goReadCards(int count)
{
    if (m_reading) {
        platform::beep();   // one read at a time
        return;
    }
    m_reading = true;
    myCardProc.holdPlanForRead();
    m_readIsRun = count > 1;
    m_lostCards = 0;
    m_serialErrorShown = false;
    bool completed = false;
    {
        // However the read ends, an error included, the window is left ready
        // for the next one and the operator can pick another port.
        const auto restore = qScopeGuard([this, &completed] {
            closeReaderPort();
            holdReadDisplay(false);
            goButton()->setText(idleCaption());
            DevicesPopupMenu()->setEnabled(true);
            m_reading = false;
            m_readIsRun = false;
            // What the editor stored during the read comes into force for the
            // next one. A failed write has its own box, after the read's.
            platform::runGuarded([this] {
                if (myCardProc.releasePlanAfterRead())
                    myCardProc.saveCardDefinitions();
            });
            // A quit is not carried out over a read that failed: the operator
            // has been told and the lines are still in the view.
            if (!completed)
                m_quitAfterRead = false;
            try {
                showCardsInLabel();
            } catch (...) {
            }
        });

        cardsInRecent = 0;
        if (m_readIsRun)
            goButton()->setText(runCaption());
        doOpenPort();
        doInit();

        QString message;
        for (int card = 1;;) {
            bool ends = false;
            doSendCard();
            if (gError == QLatin1String("0")) {
                doReadCard();
                ++cardsInRecent;
                ++cardsInTotal;
                showCardsInLabel();
            } else {
                message = setErrMesStr(gError);
                ends = true;
            }
            if (++card > count)
                ends = true;
            if (abortReading) {
                message = stopMessage();
                ends = true;
            }
            if (ends)
                break;
        }

        // The last card's line and counters have no next settle to wait for,
        // and the boxes below must stand over the whole read.
        holdReadDisplay(false);
        closeReaderPort();
        // The view to the buffer file, and with it the counters to the
        // status file. A failed write has its own box and does not take the
        // place of the read's message: the lines are still in the view, and
        // the operator still needs to know which cards were lost.
        if (!platform::runGuarded([this] { saveDataViewArea(); }))
            m_quitAfterRead = false;
        if (m_lostCards > 0) {
            const QString lost = lostCardsLine(m_lostCards);
            message = message.isEmpty() ? lost : message + QLatin1Char('\n') + lost;
        }
        // When the window was closed meanwhile the operator is leaving, not
        // waiting to be told why the read stopped.
        if (!message.isEmpty() && !m_quitAfterRead)
            platform::showMessage(this, message);
        completed = true;
    }
    if (m_quitAfterRead) {
        // The window was closed during the read; now it can go.
        m_quitAfterRead = false;
        close();
    }
}

void mainWindow::holdReadDisplay(bool hold)
{
    // A card's line and counters are painted in the settle of the next
    // card's data, 100 ms that pass anyway, rather than in the short polls
    // that come first, where every millisecond adds to the card. In a
    // visible window that painting took 1 to 3 ms a card, more when the
    // window system was slow to take the picture. Where no such settle
    // follows (a lost card, the read's end, a modal window) the hold is let
    // go at once.
    DataViewArea()->setUpdatesEnabled(!hold);
    cardsInLabel()->setUpdatesEnabled(!hold);
}

bool mainWindow::event(QEvent *event)
{
    // A modal window opened during a read (a box, a file dialog, the about
    // box) holds the read beneath it until it closes, so a view held for the
    // next card's settle would stay a card behind all that time. Qt tells
    // this window it is blocked whenever any modal window opens, before that
    // window is painted: one place that a dialog added later cannot miss.
    if (event->type() == QEvent::WindowBlocked)
        holdReadDisplay(false);
    return QMainWindow::event(event);
}

void mainWindow::goOneCard()
{
    goReadCards(1);
}

void mainWindow::goManyCards()
{
    goReadCards(cardsPerRun);
}

void mainWindow::goButton_Action()
{
    platform::runGuarded([this] {
        if (!m_reading) {
            abortReading = false;
            goManyCards();
        } else if (m_readIsRun) {
            // Seen by the loop once the current card is done.
            abortReading = true;
        } else {
            platform::beep();   // a test read is under way
        }
    });
}

bool mainWindow::_readCardMenu_Action()
{
    goButton_Action();
    return true;
}

void mainWindow::testButton_Action()
{
    platform::runGuarded([this] {
        if (m_reading) {
            platform::beep();
            return;
        }
        abortReading = false;
        goOneCard();
    });
}

bool mainWindow::_testOMRMenu_Action()
{
    testButton_Action();
    return true;
}

void mainWindow::DeviceListUpdator_Action()
{
    platform::runGuarded([this] {
        // Scanning the system's ports takes milliseconds, which a read's
        // short reply polls would feel on every tick. During a read the
        // pop-up is disabled and the open line keeps its port anyway, so the
        // first tick after the read brings the rows up to date.
        if (m_reading)
            return;
        QComboBox *popup = DevicesPopupMenu();
        const int oldCount = popup->count();
        const QList<platform::SerialPortEntry> ports = platform::SerialPortList::ports();
        // The operator's choice survives the ticks while the count holds.
        if (ports.size() == oldCount)
            return;
        popup->clear();
        for (const platform::SerialPortEntry &port : ports)
            popup->addItem(port.displayName);
        popup->setCurrentIndex(ports.size() < oldCount ? 0 : popup->count() - 1);
    });
}

void mainWindow::DevicesPopupMenu_Change()
{
    const bool portChosen = DevicesPopupMenu()->currentIndex() != -1;
    goButton()->setEnabled(portChosen);
    testButton()->setEnabled(portChosen);
}

void mainWindow::myOMR_DataReceived()
{
    // Replies are taken by polling in the exchange itself.
}

void mainWindow::myOMR_Error(QSerialPort::SerialPortError error)
{
    // The program's own open, RTS, DTR and close calls report what the line
    // cannot do; only a failure of the line itself is the operator's concern.
    if (error == QSerialPort::NoError || m_ownPortCalls > 0)
        return;
    platform::runGuarded([this] {
        // A broken line left open raises the same error again at once.
        closeReaderPort();
        if (m_serialErrorBoxOpen || (m_reading && m_serialErrorShown))
            return;
        m_serialErrorShown = true;
        m_serialErrorBoxOpen = true;
        const auto shown = qScopeGuard([this] { m_serialErrorBoxOpen = false; });
        platform::beep();
        platform::showMessage(this, serialErrorMessage());
    });
}
