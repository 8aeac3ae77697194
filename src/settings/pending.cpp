// Placeholders until the settings files and the about window are written.
// Delete each definition as its real one lands.
#include "mainwindow/mainwindow.h"
#include "settings/aboutwindow.h"

aboutWindow::aboutWindow(QWidget *parent) : QDialog(parent) {}
aboutWindow *getAboutWindow() { return new aboutWindow(getMainWindow()); }

void mainWindow::loadUserSetting() {}
void mainWindow::saveUserSetting() {}
void mainWindow::loadUserStatus() {}
void mainWindow::saveUserStatus() {}
