// The debug log: entries kept while the log view is shown, and its file.
#include "mainwindow/mainwindow.h"

#include "mainwindow/outputformat.h"
#include "mainwindow/textview.h"
#include "platform/beep.h"
#include "platform/dialogs.h"
#include "platform/ioerror.h"
#include "platform/knownfolders.h"
#include "platform/textfile.h"

#include <QPlainTextEdit>

void mainWindow::debugLogFileOutButton_Action()
{
    // Run guarded, so an error from the dialog or from the write stops here instead of leaving the
    // button's handler.
    platform::runGuarded([this] { doSaveDebugLog(); });
}

bool mainWindow::_changeDebugMode_Action()
{
    doChangeDebugMode();
    return true;
}

void mainWindow::logView(const QString &entry)
{
    // Whether the view is switched on, not whether its window is on screen.
    if (logArea()->isHidden())
        return;
    // The formatted entry is kept in m_logText as well as appended to the view, so the saved file
    // and the view receive the same text.
    const QString added = outputformat::logEntryText(entry);
    m_logText += added;
    textview::appendAndScroll(logArea(), added);
}

void mainWindow::doChangeDebugMode()
{
    // Only beeps: debugModeFlg and the log view are left as they are.
    platform::beep();
}

void mainWindow::doSaveDebugLog()
{
    // An empty log opens no dialog and writes no file.
    if (m_logText.isEmpty())
        return;

    platform::FileRequest request;
    request.title = QStringLiteral("デバッグログの保存");
    request.prompt = QStringLiteral("デバッグログに名前をつけて保存します。");
    request.startFolder = platform::SpecialFolders::desktop();
    request.suggestedName = outputformat::suggestedDebugLogName(YYYYMMDDString());
    request.filter = QStringLiteral("Text File (*.txt)");

    const QString path = platform::Dialogs::current().saveFile(this, request);
    // No path from the dialog: nothing is written.
    if (path.isEmpty())
        return;
    // Unlike the buffer file, no size limit is passed here.
    platform::TextFile::writeWhole(path, m_logText);
}
