// The editor's ways out: a definition to an export file and back from one, and
// closing the window. The file dialogs, the file itself and the import's
// messages belong to the processor; these handlers choose the slot, keep the
// list in step and leave the free slot clean.
#include "editor/carddefsettingwindow.h"

#include "carddef/cardproc.h"
#include "editor/definitionrules.h"

#include <QListWidget>

void cardDefSettingWindow::exportCardDefinitionButton_Action()
{
    // The button is enabled only for a selected user definition; the handler
    // holds to the same, whoever calls it.
    const int row = selectedRow();
    if (row < 0 || editor::isBuiltIn(processor().cda(row)))
        return;
    processor().exportCardDefinition(row, this);
}

void cardDefSettingWindow::inportCardDefinitionButton_Action()
{
    const int n = CardIDArrayListbox()->count();
    if (n >= editor::kMostDefinitions)
        return;
    CardProcClass &proc = processor();
    // The dialog and the message box, success or failure, are over once this returns.
    if (!proc.inportCardDefinition(n)) {
        // Slot n lies outside the list: nothing of a refused file, nor of
        // anything left there before, may come back with the next definition.
        proc.cda(n).eraseValues(QStringLiteral("1111111111"));
        return;
    }
    CardIDArrayListbox()->addItem(proc.cda(n).str(0));
    selectRow(n);
    storeChange();
}

void cardDefSettingWindow::closeCardDefButton_Action()
{
    // closeEvent brings the main window's card pop-up up to date, for this
    // button and for the title bar alike.
    close();
}
