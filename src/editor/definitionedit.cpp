// Editing a definition in the panel: edit, cancel and save ("完了").
#include "editor/carddefsettingwindow.h"

#include "carddef/cardproc.h"
#include "editor/definitionrules.h"
#include "editor/framedpanel.h"
#include "platform/beep.h"
#include "platform/dialogs.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

void cardDefSettingWindow::enableListButtons()
{
    closeCardDefButton()->setEnabled(true);
    newSettingButton()->setEnabled(true);
    deleteSettingButton()->setEnabled(true);
    duplicateSettingButton()->setEnabled(true);
    editSettingButton()->setEnabled(true);
    exportCardDefinitionButton()->setEnabled(true);
    inportCardDefinitionButton()->setEnabled(true);
    CardIDArrayListbox()->setEnabled(true);
}

bool cardDefSettingWindow::definitionsFileHolds(int slot, const cardDefinitionClass &definition)
{
    if (processor().definitionsFileHolds(slot, definition))
        return true;
    platform::showMessage(this, editor::definitionsFileFullMessage());
    return false;
}

void cardDefSettingWindow::editSettingButton_Action()
{
    // The listing state offers the button only for a selected user definition;
    // anything else is no edit at all.
    const int row = selectedRow();
    if (row < 0 || editor::isBuiltIn(processor().cda(row)))
        return;

    closeCardDefButton()->setEnabled(false);
    newSettingButton()->setEnabled(false);
    deleteSettingButton()->setEnabled(false);
    duplicateSettingButton()->setEnabled(false);
    editSettingButton()->setEnabled(false);
    exportCardDefinitionButton()->setEnabled(false);
    inportCardDefinitionButton()->setEnabled(false);
    CardIDArrayListbox()->setEnabled(false);
    cardEditRect()->setEnabled(true);
    cardDefDisc()->setEnabled(true);
    cardDefID()->setFocus();
}

void cardDefSettingWindow::cancelEditButton_Action()
{
    // The panel keeps what was typed, inactive, until the selection changes.
    cardEditRect()->setEnabled(false);
    showBeginnings();
    enableListButtons();
    CardIDArrayListbox()->setFocus();
}

void cardDefSettingWindow::saveEditButton_Action()
{
    const int n = selectedRow();
    if (n < 0)
        return;
    // An empty name would end the list of definitions there, and every later
    // one would be missing from the definitions file at the next start.
    if (editor::isBlankName(cardDefID()->text())) {
        platform::beep();
        cardDefID()->setFocus();
        return;
    }

    cardDefinitionClass edited = processor().cda(n);
    edited.str(0) = editor::singleLineField(cardDefID()->text());
    edited.str(1) = editor::singleLineField(cardDefString()->text());
    edited.str(2) = editor::memoToStore(edited.str(2), cardDefDisc()->toPlainText());
    edited.str(3) = Columns12RB()->isChecked() ? QStringLiteral("12") : QStringLiteral("15");
    edited.str(4) = markOrder0to9RB()->isChecked() ? QStringLiteral("0123456789") : QStringLiteral("1234567890");
    // The built-in flag stays as it was: only a user definition gets here.
    // Too large for the file, the edit stays open so that the memo can be
    // shortened; nothing is stored.
    if (!definitionsFileHolds(n, edited)) {
        cardDefDisc()->setFocus();
        return;
    }
    processor().cda(n) = edited;

    cardEditRect()->setEnabled(false);
    enableListButtons();
    CardIDArrayListbox()->item(n)->setText(edited.str(0));
    // The panel shows the definition as stored (a pasted line break is gone)
    // and the buttons are those of its listing state.
    selectRow(n);
    CardIDArrayListbox()->setFocus();
    storeChange();
}
