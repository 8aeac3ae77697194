// Adding and removing definitions: new, duplicate and delete. Each keeps row i
// of the list on slot i, and the main window's card pop-up and the definitions
// file in step with the slots before it returns.
#include "editor/carddefsettingwindow.h"

#include "carddef/cardproc.h"
#include "editor/definitionrules.h"
#include "mainwindow/mainwindow.h"

#include <QListWidget>
#include <QSignalBlocker>

#include <algorithm>

namespace {

const QString allFields = QStringLiteral("1111111111");

} // namespace

void cardDefSettingWindow::newSettingButton_Action()
{
    const int c = CardIDArrayListbox()->count();
    if (c >= editor::kMostDefinitions)
        return;
    const mainWindow *main = getMainWindow();
    const cardDefinitionClass added = editor::newCardDefinition(main->YYYYMMDDString(), main->PelkoraUserName,
                                                                main->PelkoraUserOrganization);
    if (!definitionsFileHolds(c, added))
        return;
    processor().cda(c) = added;
    CardIDArrayListbox()->addItem(added.str(0));
    selectRow(c);
    storeChange();
}

void cardDefSettingWindow::duplicateSettingButton_Action()
{
    const int t = CardIDArrayListbox()->count();
    const int s = selectedRow();
    if (t >= editor::kMostDefinitions || s < 0)
        return;
    const mainWindow *main = getMainWindow();
    const cardDefinitionClass copy = editor::duplicatedCardDefinition(
            processor().cda(s), main->YYYYMMDDString(), main->PelkoraUserName, main->PelkoraUserOrganization);
    if (!definitionsFileHolds(t, copy))
        return;
    processor().cda(t) = copy;
    CardIDArrayListbox()->addItem(copy.str(0));
    selectRow(t);
    storeChange();
}

void cardDefSettingWindow::deleteSettingButton_Action()
{
    const int a = selectedRow();
    const int n = CardIDArrayListbox()->count();
    CardProcClass &proc = processor();
    if (a < 0 || a >= n || editor::isBuiltIn(proc.cda(a)))
        return;

    for (int i = a; i < n - 1; ++i) {
        cardDefinitionClass &d = proc.cda(i);
        d.copyValues(proc.cda(i + 1), allFields);
        // A name of blanks alone would be trimmed to nothing, end the list
        // here and lose every later definition: it moves as it stands.
        if (d.str(0).isEmpty())
            d.str(0) = proc.cda(i + 1).str(0);
    }
    proc.cda(n - 1).eraseValues(allFields);
    // The main window's chosen definition keeps its place among the others:
    // one after the deleted moves up with it, and in place of the deleted
    // itself comes the one that took its slot, or the last when none did.
    // storeChange selects it in the main window's pop-up and stores it.
    qint64 &chosen = proc.cdaCardTypeNumb;
    if (chosen > a)
        --chosen;
    chosen = std::min<qint64>(chosen, n - 2);

    {
        const QSignalBlocker ownChange(CardIDArrayListbox());
        delete CardIDArrayListbox()->takeItem(a);
        // The moved definitions were trimmed: the rows show them as stored.
        for (int i = a; i < n - 1; ++i)
            CardIDArrayListbox()->item(i)->setText(proc.cda(i).str(0));
    }
    selectRow(-1);
    storeChange();
}
