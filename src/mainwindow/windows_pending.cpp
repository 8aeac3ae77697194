// Placeholders until the preferences window and the card definition editor
// are written. Delete each definition as its real one lands.
#include "mainwindow/mainwindow.h"

bool mainWindow::labelSense_MouseDown(int, int) { return false; }
bool mainWindow::_doPreference_Action() { return true; }
