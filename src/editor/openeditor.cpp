// The main window's two ways into the card definition editor: a press on the
// caption "カード：" and the menu item "カード設計編集".
#include "editor/carddefsettingwindow.h"
#include "mainwindow/mainwindow.h"

namespace {

// Not modal: the call returns at once and the main window stays usable. An
// editor already open comes to the front as it is.
void showEditor()
{
    cardDefSettingWindow *editor = getCardDefSettingWindow();
    editor->show();
    editor->raise();
    editor->activateWindow();
}

} // namespace

bool mainWindow::labelCardType_MouseDown(int, int)
{
    showEditor();
    return false;
}

bool mainWindow::_CardDefineItem_Action()
{
    showEditor();
    return true;
}
