#include "mainwindow/mainmenubar.h"

#include <QApplication>
#include <QComboBox>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextCursor>
#include <QTextEdit>

namespace {

enum class StandardEdit { Undo, Cut, Copy, Paste, Delete, SelectAll };

// What changes a box's text is refused on a read-only box: the read-data view
// shows what the program holds and must not drift from it.
bool changesText(StandardEdit edit)
{
    return edit == StandardEdit::Undo || edit == StandardEdit::Cut
        || edit == StandardEdit::Paste || edit == StandardEdit::Delete;
}

// Delete removes the selection only; with nothing selected it does nothing
// (QLineEdit::del() would take the character after the cursor).
void deleteSelection(QLineEdit *box)
{
    if (box->hasSelectedText())
        box->del();
}

template <typename Box>
void deleteSelection(Box *box)
{
    box->textCursor().removeSelectedText();
}

// QLineEdit, QPlainTextEdit and QTextEdit share these calls but no base that has them.
template <typename Box>
void applyEdit(Box *box, StandardEdit edit)
{
    if (box->isReadOnly() && changesText(edit))
        return;
    switch (edit) {
    case StandardEdit::Undo: box->undo(); break;
    case StandardEdit::Cut: box->cut(); break;
    case StandardEdit::Copy: box->copy(); break;
    case StandardEdit::Paste: box->paste(); break;
    case StandardEdit::Delete: deleteSelection(box); break;
    case StandardEdit::SelectAll: box->selectAll(); break;
    }
}

void applyToFocusedBox(StandardEdit edit)
{
    QWidget *focused = QApplication::focusWidget();
    if (auto *combo = qobject_cast<QComboBox *>(focused); combo && combo->lineEdit())
        focused = combo->lineEdit();
    if (auto *line = qobject_cast<QLineEdit *>(focused))
        applyEdit(line, edit);
    else if (auto *plain = qobject_cast<QPlainTextEdit *>(focused))
        applyEdit(plain, edit);
    else if (auto *rich = qobject_cast<QTextEdit *>(focused))
        applyEdit(rich, edit);
}

} // namespace

MainMenuBar::MainMenuBar(QWidget *parent)
    : QMenuBar(parent)
{
    Untitled0();
    Untitled1();
    Untitled2();
}

QAction *MainMenuBar::item(const QString &name) const
{
    return findChild<QAction *>(name);
}

QMenu *MainMenuBar::menu(const QString &name) const
{
    return findChild<QMenu *>(name);
}

QMenu *MainMenuBar::addMenuElement(const char *name, const QString &caption)
{
    auto *created = new QMenu(caption, this);
    created->setObjectName(QLatin1String(name));
    addMenu(created);
    return created;
}

QAction *MainMenuBar::addEntry(const char *menuName, const char *name, const QString &caption,
                               const char *shortcut)
{
    QMenu *owner = menu(QLatin1String(menuName));
    auto *entry = new QAction(caption, owner);
    entry->setObjectName(QLatin1String(name));
    entry->setShortcut(QKeySequence(QLatin1String(shortcut), QKeySequence::PortableText));
    // Only the quit item may be moved by platforms that have an application menu.
    entry->setMenuRole(QAction::NoRole);
    owner->addAction(entry);
    return entry;
}

QAction *MainMenuBar::addSeparator(const char *menuName, const char *name)
{
    QMenu *owner = menu(QLatin1String(menuName));
    // No text: a style draws a separator's text beside its line, and the
    // caption "-" only says that the element is a line.
    auto *separator = new QAction(owner);
    separator->setObjectName(QLatin1String(name));
    separator->setSeparator(true);
    separator->setMenuRole(QAction::NoRole);
    owner->addAction(separator);
    return separator;
}

void MainMenuBar::Untitled0()
{
    addMenuElement("FileMenu", QStringLiteral("&File"));
    addEntry("FileMenu", "saveAsItem", QStringLiteral("名前をつけて保存"), "Ctrl+S");
    addEntry("FileMenu", "clearDataMenu", QStringLiteral("データ消去"), "");
    QAction *quit = addEntry("FileMenu", "FileQuit", QStringLiteral("E&xit"), "");
    quit->setMenuRole(QAction::QuitRole);
    // Closing the main window is what ends the program (it waits for a read
    // under way); no question is asked.
    connect(quit, &QAction::triggered, this, [this] {
        if (QWidget *owner = window(); owner != this)
            owner->close();
    });
}

void MainMenuBar::Untitled1()
{
    addMenuElement("EditMenu", QStringLiteral("&Edit"));
    const auto bindEdit = [this](QAction *entry, StandardEdit edit) {
        connect(entry, &QAction::triggered, this, [edit] { applyToFocusedBox(edit); });
    };
    bindEdit(addEntry("EditMenu", "EditUndo", QStringLiteral("&Undo"), "Ctrl+Z"), StandardEdit::Undo);
    addSeparator("EditMenu", "EditSeparator1");
    bindEdit(addEntry("EditMenu", "EditCut", QStringLiteral("Cu&t"), "Ctrl+X"), StandardEdit::Cut);
    bindEdit(addEntry("EditMenu", "EditCopy", QStringLiteral("&Copy"), "Ctrl+C"), StandardEdit::Copy);
    bindEdit(addEntry("EditMenu", "EditPaste", QStringLiteral("&Paste"), "Ctrl+V"), StandardEdit::Paste);
    bindEdit(addEntry("EditMenu", "EditClear", QStringLiteral("&Delete"), ""), StandardEdit::Delete);
    addSeparator("EditMenu", "EditSeparator2");
    bindEdit(addEntry("EditMenu", "EditSelectAll", QStringLiteral("Select &All"), "Ctrl+A"),
             StandardEdit::SelectAll);
}

void MainMenuBar::Untitled2()
{
    addMenuElement("OMRMenu", QStringLiteral("OMR"));
    addEntry("OMRMenu", "testOMRMenu", QStringLiteral("テスト"), "Ctrl+T");
    addEntry("OMRMenu", "readCardMenu", QStringLiteral("読取実行"), "Ctrl+R");
    addSeparator("OMRMenu", "UntitledSeparator0");
    addEntry("OMRMenu", "doPreference", QStringLiteral("設定"), "");
    addEntry("OMRMenu", "CardDefineItem", QStringLiteral("カード設計編集"), "");
    addEntry("OMRMenu", "changeDebugMode", QStringLiteral("デバックモード"), "");
    addSeparator("OMRMenu", "UntitledSeparator");
    addEntry("OMRMenu", "About", QStringLiteral("Pelkoraついて"), "");
}

MainMenuBar *getMainMenuBar()
{
    static QPointer<MainMenuBar> bar;
    if (!bar)
        bar = new MainMenuBar;
    return bar;
}
