#pragma once

#include <QString>

class QObject;

namespace pendant {

// The text of the field that a keypad, a keyboard or a selection dialog writes into: a line
// edit, a text editor, a label, or a table (its first selected cell, else its current one).
// Anything else reads as empty and takes no text. A line edit takes the text as if typed
// (textEdited is emitted).
QString targetText(const QObject* target);
// False when the target cannot hold a text (or is gone).
bool setTargetText(QObject* target, const QString& text);

}  // namespace pendant
