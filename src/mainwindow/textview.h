#pragma once

#include <QString>

class QPlainTextEdit;

namespace textview {

// Adds the program's text (CR as line break) at the end of what the text box
// shows and scrolls to the end. Only the new text is laid out; what is left of
// the cost growing with the box's size is the document's own block index, a
// few microseconds between a hundred lines and a hundred thousand.
void appendAndScroll(QPlainTextEdit *view, const QString &text);

} // namespace textview
