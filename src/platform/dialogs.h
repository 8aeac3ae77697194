#pragma once

#include <QString>

class QWidget;

namespace platform {

struct ConfirmRequest
{
    QString message;
    QString explanation;
    QString actionCaption;
    QString alternateCaption;   // empty: the button is not shown
    QString cancelCaption;
};

enum class ConfirmAnswer { Action, Alternate, Cancel };

struct FileRequest
{
    QString title;
    QString prompt;
    QString startFolder;
    QString suggestedName;  // save dialog only
    QString filter;         // e.g. "Text File (*.csv)"
    QString defaultSuffix;  // save dialog only, without the dot: e.g. "cdef"
};

// The name a save dialog gives for `path` with this default suffix: `path`
// itself when the suffix is empty or its file name already ends in it (in any
// letter case), else `path` with "." and the suffix added. The dialog asks
// about replacing this name, so it must be the name that is then written.
QString withDefaultSuffix(const QString &path, const QString &suffix);

// Every dialog the program shows goes through here, so tests can script the
// answers. The Qt implementation is installed by default.
class Dialogs
{
public:
    virtual ~Dialogs() = default;

    // A plain-text message with one OK button.
    virtual void message(QWidget *parent, const QString &text) = 0;
    virtual ConfirmAnswer confirm(QWidget *parent, const ConfirmRequest &request) = 0;
    // The chosen absolute path, or the empty text when cancelled. The path
    // carries the request's default suffix (withDefaultSuffix), and when a
    // file of that name exists the user has agreed to replace it; declining
    // goes back to the dialog.
    virtual QString saveFile(QWidget *parent, const FileRequest &request) = 0;
    virtual QString openFile(const FileRequest &request) = 0;

    static Dialogs &current();
    // Installs `dialogs` (not owned); nullptr restores the Qt implementation.
    static void install(Dialogs *dialogs);
};

// Shortcut for Dialogs::current().message(...).
void showMessage(QWidget *parent, const QString &text);

} // namespace platform
