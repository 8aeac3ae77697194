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
};

// Every dialog the program shows goes through here, so tests can script the
// answers. The Qt implementation is installed by default.
class Dialogs
{
public:
    virtual ~Dialogs() = default;

    // A plain-text message with one OK button.
    virtual void message(QWidget *parent, const QString &text) = 0;
    virtual ConfirmAnswer confirm(QWidget *parent, const ConfirmRequest &request) = 0;
    // The chosen absolute path, or the empty text when cancelled.
    virtual QString saveFile(QWidget *parent, const FileRequest &request) = 0;
    virtual QString openFile(const FileRequest &request) = 0;

    static Dialogs &current();
    // Installs `dialogs` (not owned); nullptr restores the Qt implementation.
    static void install(Dialogs *dialogs);
};

// Shortcut for Dialogs::current().message(...).
void showMessage(QWidget *parent, const QString &text);

} // namespace platform
