#pragma once

// What the editor's test files share: definitions that tell themselves apart,
// the definitions file as it must be written, and the window's list and
// buttons read back.
#include "carddef/cardproc.h"
#include "support/comboboxrows.h"
#include "support/definitionsfile.h"
#include "support/recordfields.h"
#include "editor/carddefsettingwindow.h"
#include "mainwindow/mainwindow.h"

#include <QListWidget>
#include <QPushButton>

// A user definition whose fields tell it apart from every other: all but the
// card size, the mark order and the flag carry its name, so a field that a
// move, a copy or a new definition leaves behind shows. The name after "Z"
// adds nothing to the column plan.
inline cardDefinitionClass userDefinition(const QString &name)
{
    return definition({name, QStringLiteral("0123 X150 Z ") + name, QStringLiteral("memo ") + name,
                       QStringLiteral("15"), QStringLiteral("1234567890"), QStringLiteral("nonPrepared"),
                       QStringLiteral("maker ") + name, QStringLiteral("org ") + name, QStringLiteral("r8 ") + name,
                       QStringLiteral("r9 ") + name});
}

inline QList<cardDefinitionClass> userDefinitions(int count)
{
    QList<cardDefinitionClass> list;
    for (int i = 0; i < count; ++i)
        list << userDefinition(QStringLiteral("利用者定義%1").arg(i + 3));
    return list;
}

inline CardProcClass &proc()
{
    return getMainWindow()->myCardProc;
}

// The user definitions in use, slot 3 on.
inline QList<cardDefinitionClass> storedUserDefinitions()
{
    return userDefinitionsIn(proc());
}

inline QStringList rowsOf(const cardDefSettingWindow *w)
{
    QStringList rows;
    for (int i = 0; i < w->CardIDArrayListbox()->count(); ++i)
        rows << w->CardIDArrayListbox()->item(i)->text();
    return rows;
}

// "1" or "0" for close, new, duplicate, import, delete, edit and export.
inline QString buttonStates(const cardDefSettingWindow *w)
{
    QString states;
    for (const QPushButton *b : {w->closeCardDefButton(), w->newSettingButton(), w->duplicateSettingButton(),
                                 w->inportCardDefinitionButton(), w->deleteSettingButton(), w->editSettingButton(),
                                 w->exportCardDefinitionButton()})
        states += b->isEnabled() ? QLatin1Char('1') : QLatin1Char('0');
    return states;
}

inline QStringList emptyFields()
{
    return QStringList(cardDefinitionClass::kFieldCount, QString());
}

// The main window's card pop-up rows, which the editor refills when it closes.
inline QStringList cardPopupRows()
{
    return comboBoxRows(getMainWindow()->cardListPopup());
}
