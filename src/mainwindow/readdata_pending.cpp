// Placeholders until the read data and the debug log are written.
// Delete each definition as its real one lands.
#include "mainwindow/mainwindow.h"

void mainWindow::clearDataButton_Action() {}
void mainWindow::saveAsButton_Action() {}
bool mainWindow::_saveAsItem_Action() { return true; }
bool mainWindow::_clearDataMenu_Action() { return true; }
void mainWindow::saveDataViewArea() {}
void mainWindow::loadDataViewArea() {}
void mainWindow::doSaveAsData() {}
QString mainWindow::changeOutString(const QString &) const { return {}; }
QString mainWindow::YYYYMMDDString() const { return {}; }
void mainWindow::doClearData() {}
void mainWindow::showCardsInLabel() {}
void mainWindow::setDataViewText(const QString &text) { m_dataViewText = text; }
void mainWindow::appendReadDataLine(const QString &line) { m_dataViewText += line + QLatin1Char('\r'); }
