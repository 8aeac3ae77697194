#include "mainwindow/textview.h"

#include "mainwindow/outputformat.h"

#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>

namespace textview {

void appendAndScroll(QPlainTextEdit *view, const QString &text)
{
    // A cursor of our own leaves the user's selection where it is.
    QTextCursor end(view->document());
    end.movePosition(QTextCursor::End);
    end.insertText(outputformat::displayText(text));
    QScrollBar *bar = view->verticalScrollBar();
    bar->setValue(bar->maximum());
}

} // namespace textview
