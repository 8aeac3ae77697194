// Filling the list and showing the selected definition (the listing state).
#include "editor/carddefsettingwindow.h"

#include "app/app.h"
#include "carddef/cardproc.h"
#include "editor/definitionrules.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

namespace {

// An exclusive group keeps one button selected; showing no definition needs
// the group left with none.
void deselect(QRadioButton *button)
{
    button->setAutoExclusive(false);
    button->setChecked(false);
    button->setAutoExclusive(true);
}

} // namespace

void cardDefSettingWindow::Event_Open()
{
    const CardProcClass &proc = processor();
    QListWidget *list = CardIDArrayListbox();
    // A row is added without selecting it, so no selection handling runs here.
    for (int slot = 0; slot < editor::kMostDefinitions && !proc.cda(slot).str(0).isEmpty(); ++slot)
        list->addItem(proc.cda(slot).str(0));
    // A list without a current row makes the first row current when it gets
    // the focus: the row would look chosen while none is, and the first Down
    // would go to the second row. Once a current row has been set through
    // the view, even none, the list leaves it alone.
    list->setCurrentIndex(QModelIndex());
}

void cardDefSettingWindow::showBeginnings()
{
    // Setting a text leaves the cursor after its end; a text longer than its
    // box would then show its end, and a name is told by its beginning.
    cardDefID()->setCursorPosition(0);
    cardDefString()->setCursorPosition(0);
}

int cardDefSettingWindow::selectedRow() const
{
    const QList<QListWidgetItem *> selected = CardIDArrayListbox()->selectedItems();
    return selected.isEmpty() ? -1 : CardIDArrayListbox()->row(selected.first());
}

void cardDefSettingWindow::selectRow(int row)
{
    {
        // The handler runs once below, for the final selection, also when
        // the selection did not change.
        const QSignalBlocker ownChange(CardIDArrayListbox());
        if (row < 0) {
            CardIDArrayListbox()->clearSelection();
            CardIDArrayListbox()->setCurrentRow(-1);
        } else {
            CardIDArrayListbox()->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
        }
    }
    CardIDArrayListbox_Change();
}

void cardDefSettingWindow::CardIDArrayListbox_Change()
{
    const int row = selectedRow();
    if (row < 0) {
        closeCardDefButton()->setEnabled(true);
        newSettingButton()->setEnabled(true);
        duplicateSettingButton()->setEnabled(false);
        deleteSettingButton()->setEnabled(false);
        editSettingButton()->setEnabled(false);
        exportCardDefinitionButton()->setEnabled(false);
        inportCardDefinitionButton()->setEnabled(true);
        cardDefID()->clear();
        cardDefString()->clear();
        cardDefDisc()->clear();
        deselect(Columns12RB());
        deselect(Columns15RB());
        deselect(markOrder0to9RB());
        deselect(markOrder1to0RB());
        preparedLabel()->clear();
        return;
    }

    closeCardDefButton()->setEnabled(true);
    const bool roomLeft = CardIDArrayListbox()->count() < editor::kMostDefinitions;
    newSettingButton()->setEnabled(roomLeft);
    duplicateSettingButton()->setEnabled(roomLeft);
    inportCardDefinitionButton()->setEnabled(roomLeft);

    const cardDefinitionClass &d = processor().cda(row);
    cardDefID()->setText(d.str(0));
    cardDefString()->setText(d.str(1));
    showBeginnings();
    cardDefDisc()->setPlainText(App::MarkertoEOL(d.str(2)));
    // Anything but exactly "12" or "0123456789" shows as the other choice;
    // selecting one button of a group deselects the other.
    (d.str(3) == u"12" ? Columns12RB() : Columns15RB())->setChecked(true);
    (d.str(4) == u"0123456789" ? markOrder0to9RB() : markOrder1to0RB())->setChecked(true);

    const bool locked = editor::isBuiltIn(d);
    preparedLabel()->setText(locked ? QStringLiteral("既定組込　編集不可") : QString());
    deleteSettingButton()->setEnabled(!locked);
    editSettingButton()->setEnabled(!locked);
    exportCardDefinitionButton()->setEnabled(!locked);
}
