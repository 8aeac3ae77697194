// Placeholders until the reader exchange and the read loop are written.
// Delete each definition as its real one lands.
#include "mainwindow/mainwindow.h"

void mainWindow::goButton_Action() {}
void mainWindow::myOMR_DataReceived() {}
void mainWindow::myOMR_Error(QSerialPort::SerialPortError) {}
void mainWindow::DeviceListUpdator_Action() {}
void mainWindow::testButton_Action() {}
void mainWindow::DevicesPopupMenu_Change() {}
bool mainWindow::_readCardMenu_Action() { return true; }
bool mainWindow::_testOMRMenu_Action() { return true; }
void mainWindow::goReadCards(int) {}
void mainWindow::goOneCard() {}
void mainWindow::goManyCards() {}
void mainWindow::doInit() {}
void mainWindow::doSendCard() {}
void mainWindow::doReadCard() {}
bool mainWindow::getReply(int, int) { return false; }
void mainWindow::doOpenPort() {}
QString mainWindow::setErrMesStr(const QString &) const { return {}; }
QString mainWindow::getReadAllColumns(int, int) { return {}; }
