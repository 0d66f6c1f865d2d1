#pragma once

#include <QString>

namespace pendant {

// The tool number a tool field shows: its digits ("Tool 3" gives 3), 0 without any. Shared by
// the teaching page's replace and the tool selection.
inline int toolFieldNumber(const QString& text) {
    QString digits;
    for (const QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    bool ok = false;
    const int n = digits.toInt(&ok);
    return ok ? n : 0;
}

}  // namespace pendant
