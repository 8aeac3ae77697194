#pragma once

#include <QString>

class QPlainTextEdit;

namespace textview {

// Adds the program's text (CR as line break) at the end of what the text box
// shows and scrolls to the end. Only the new text is laid out, so the cost does
// not grow with what the box already holds.
void appendAndScroll(QPlainTextEdit *view, const QString &text);

} // namespace textview
