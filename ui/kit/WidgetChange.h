#pragma once

// Widget changes decided by a logic class without touching a widget: a list of what to do
// to which object (by name), applied in order on the main thread. Tests read the lists.

#include <QString>
#include <optional>
#include <vector>

class QWidget;

namespace pendant {

struct WidgetChange {
    enum class Kind {
        Enabled,     // setEnabled(on)
        Visible,     // setVisible(on)
        Style,       // setStyleSheet(text)
        AddStyle,    // text added to the style sheet it has (the form's look stays)
        Image,       // a label's picture: "../image/" + text
        Text,        // setText(text) of a label, button or line edit
        TabEnabled,  // tab `row` of a tab widget, enabled when on
        TableText,   // cell (row, column) of a table widget
        Current,     // the page named `text` of a stacked widget
    };
    Kind kind;
    QString name;
    bool on = false;
    QString text;
    int row = 0;
    int column = 0;
};
using WidgetChanges = std::vector<WidgetChange>;

WidgetChange enabledChange(const QString& name, bool on);
WidgetChange visibleChange(const QString& name, bool on);
WidgetChange styleChange(const QString& name, const QString& sheet);
WidgetChange addStyleChange(const QString& name, const QString& sheet);
WidgetChange imageChange(const QString& name, const QString& path);
WidgetChange textChange(const QString& name, const QString& text);
WidgetChange tabEnabledChange(const QString& tabWidget, int index, bool on);
WidgetChange currentChange(const QString& stack, const QString& page);
WidgetChange tableTextChange(const QString& table, int row, int column, const QString& text);

// The last change of this kind to this object in the list; none when it is untouched.
std::optional<WidgetChange> lastChange(const WidgetChanges& changes, const QString& name,
                                       WidgetChange::Kind kind);

// Applies the changes to the objects of that name under `root`; a missing object is
// logged by name and skipped. Main thread only.
void applyChanges(QWidget* root, const WidgetChanges& changes);

}  // namespace pendant
