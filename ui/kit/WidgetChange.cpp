/*
 * Turns decisions about widgets into plain records and later plays those records onto the live
 * widgets. The small builder functions fill in a value and touch no widget, so the deciding code
 * can run without a screen. applyChanges then walks the list from front to back, finds each target
 * by object name and picks the widget call by kind. Where two records overwrite the same property,
 * the later one stands, and lastChange reports that same record.
 */
#include "ui/kit/WidgetChange.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QWidget>

#include "base/Log.h"
#include "ui/forms/FormLoader.h"
#include "ui/kit/Styles.h"

namespace pendant {

namespace {

// `text` does several jobs: it carries a style sheet, picture path, caption, page name or cell
// text depending on `kind`. Row and column start at 0, and only the tab and table builders fill
// them in.
WidgetChange make(WidgetChange::Kind kind, const QString& name, bool on, const QString& text) {
    WidgetChange c{kind, name, on, text, 0, 0};
    return c;
}

}  // namespace

WidgetChange enabledChange(const QString& name, bool on) {
    return make(WidgetChange::Kind::Enabled, name, on, {});
}
WidgetChange visibleChange(const QString& name, bool on) {
    return make(WidgetChange::Kind::Visible, name, on, {});
}
WidgetChange styleChange(const QString& name, const QString& sheet) {
    return make(WidgetChange::Kind::Style, name, false, sheet);
}
WidgetChange addStyleChange(const QString& name, const QString& sheet) {
    return make(WidgetChange::Kind::AddStyle, name, false, sheet);
}
WidgetChange imageChange(const QString& name, const QString& path) {
    return make(WidgetChange::Kind::Image, name, false, path);
}
WidgetChange textChange(const QString& name, const QString& text) {
    return make(WidgetChange::Kind::Text, name, false, text);
}
WidgetChange tabEnabledChange(const QString& tabWidget, int index, bool on) {
    WidgetChange c = make(WidgetChange::Kind::TabEnabled, tabWidget, on, {});
    // The tab index travels in `row`, where applyChanges reads it back; `column` has no meaning
    // for this kind.
    c.row = index;
    return c;
}
WidgetChange currentChange(const QString& stack, const QString& page) {
    // `text` holds the object name of the page, not a caption the user sees.
    return make(WidgetChange::Kind::Current, stack, false, page);
}
WidgetChange tableTextChange(const QString& table, int row, int column, const QString& text) {
    WidgetChange c = make(WidgetChange::Kind::TableText, table, false, text);
    c.row = row;
    c.column = column;
    return c;
}

std::optional<WidgetChange> lastChange(const WidgetChanges& changes, const QString& name,
                                       WidgetChange::Kind kind) {
    // Each match overwrites the one before, so the scan ends with the last. Cells are not told
    // apart: after table changes to (0, 0) and (2, 1) of one table, the result is the one for (2,
    // 1). The result is a copy and stays valid when the list goes away.
    std::optional<WidgetChange> found;
    for (const WidgetChange& c : changes)
        if (c.name == name && c.kind == kind)
            found = c;
    return found;
}

void applyChanges(QWidget* root, const WidgetChanges& changes) {
    for (const WidgetChange& c : changes) {
        // The search covers the descendants of `root` but not `root` itself, so a change that
        // names `root` ends up in the warning below.
        QWidget* w = root->findChild<QWidget*>(c.name);
        if (!w) {
            LOG_WARNING("widget not found: {}", c.name.toStdString());
            continue;
        }
        switch (c.kind) {
            case WidgetChange::Kind::Enabled:
                w->setEnabled(c.on);
                break;
            case WidgetChange::Kind::Visible:
                w->setVisible(c.on);
                break;
            case WidgetChange::Kind::Style:
                w->setStyleSheet(c.text);
                break;
            case WidgetChange::Kind::AddStyle:
                forms::addStyleSheet(w, c.text);
                break;
            case WidgetChange::Kind::Image:
                if (auto* label = qobject_cast<QLabel*>(w)) {
                    // The form draws its picture as a border image; the new one replaces it.
                    forms::dropHeldStyleSheet(label);
                    label->setStyleSheet(QString());
                    setImage(label, c.text);
                }
                break;
            case WidgetChange::Kind::Text:
                // A widget that is none of these three classes keeps its text, and nothing is
                // logged.
                if (auto* label = qobject_cast<QLabel*>(w))
                    label->setText(c.text);
                else if (auto* button = qobject_cast<QAbstractButton*>(w))
                    button->setText(c.text);
                else if (auto* edit = qobject_cast<QLineEdit*>(w))
                    edit->setText(c.text);
                break;
            case WidgetChange::Kind::TabEnabled:
                if (auto* tabs = qobject_cast<QTabWidget*>(w))
                    tabs->setTabEnabled(c.row, c.on);
                break;
            case WidgetChange::Kind::Current:
                if (auto* stack = qobject_cast<QStackedWidget*>(w)) {
                    // Searching below the stack keeps an object of the same name elsewhere in the
                    // window from being picked. When no page is found, the current one stays in
                    // front.
                    if (QWidget* page = stack->findChild<QWidget*>(c.text))
                        stack->setCurrentWidget(page);
                    else
                        LOG_WARNING("page not found: {}", c.text.toStdString());
                }
                break;
            case WidgetChange::Kind::TableText:
                if (auto* table = qobject_cast<QTableWidget*>(w)) {
                    // The table grows to fit, because it cannot take an item outside its bounds.
                    // With 3 rows, a change to row 5 sets the count to 6 and leaves rows 3 and 4
                    // empty. It is not shrunk here.
                    if (c.row >= table->rowCount())
                        table->setRowCount(c.row + 1);
                    if (c.column >= table->columnCount())
                        table->setColumnCount(c.column + 1);
                    auto* item = table->item(c.row, c.column);
                    // A cell that was never filled has no item. The new one belongs to the table
                    // after setItem; an existing item is reused, so its font, colours and
                    // alignment survive the new text.
                    if (!item)
                        table->setItem(c.row, c.column, item = new QTableWidgetItem);
                    item->setText(c.text);
                }
                break;
        }
    }
}

}  // namespace pendant
