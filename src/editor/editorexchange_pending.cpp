// Placeholders until the export, import and close buttons are written: the
// buttons exist and are bound, and do nothing yet. Replace this file whole.
#include "editor/carddefsettingwindow.h"

void cardDefSettingWindow::closeCardDefButton_Action() {}
void cardDefSettingWindow::exportCardDefinitionButton_Action() {}
void cardDefSettingWindow::inportCardDefinitionButton_Action() {}
