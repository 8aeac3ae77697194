#pragma once

#include <QMenuBar>

class QAction;
class QMenu;

// The program's one menu bar: "&File", "&Edit" and "OMR". Every element carries
// its name as its object name; the main window binds its menu actions to the
// items by those names. The quit item closes the main window (which ends the
// program); the edit items act on the text box that has the keyboard focus.
class MainMenuBar : public QMenuBar
{
    Q_OBJECT
public:
    explicit MainMenuBar(QWidget *parent = nullptr);

    // The item (separators and the quit item included) or the menu of that
    // name anywhere in the bar; nullptr when the bar has none.
    QAction *item(const QString &name) const;
    QMenu *menu(const QString &name) const;

private:
    void Untitled0();   // File
    void Untitled1();   // Edit
    void Untitled2();   // OMR

    QMenu *addMenuElement(const char *name, const QString &caption);
    QAction *addEntry(const char *menuName, const char *name, const QString &caption,
                      const char *shortcut);
    QAction *addSeparator(const char *menuName, const char *name);
};

// The one menu bar, built on first use. The main window takes it as its own
// (and with it its ownership); once that window is gone the next call builds
// a new bar.
MainMenuBar *getMainMenuBar();
