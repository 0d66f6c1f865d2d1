/*
 * Reads and writes the text of whatever widget an input dialog serves, choosing the access by the
 * widget's type. A null target fails each cast, so it reads as empty and refuses a text.
 */
#include "ui/kit/TextTarget.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTextEdit>

namespace pendant {

namespace {

// Null when nothing is selected and the current cell holds no item; the table then reads as empty
// and takes no text.
QTableWidgetItem* cellOf(const QTableWidget* table) {
    const QList<QTableWidgetItem*> selected = table->selectedItems();
    return selected.isEmpty() ? table->currentItem() : selected.first();
}

}  // namespace

QString targetText(const QObject* target) {
    if (auto* e = qobject_cast<const QLineEdit*>(target))
        return e->text();
    if (auto* e = qobject_cast<const QTextEdit*>(target))
        return e->toPlainText();
    if (auto* e = qobject_cast<const QPlainTextEdit*>(target))
        return e->toPlainText();
    if (auto* l = qobject_cast<const QLabel*>(target))
        return l->text();
    if (auto* t = qobject_cast<const QTableWidget*>(target))
        if (QTableWidgetItem* item = cellOf(t))
            return item->text();
    return {};
}

bool setTargetText(QObject* target, const QString& text) {
    if (auto* e = qobject_cast<QLineEdit*>(target)) {
        // As typed, so that the field's textEdited watchers (the modified mark) see it.
        if (e->text() != text) {
            // insert() replaces the selection, so selecting everything first swaps the whole
            // content. An unchanged text is skipped above and leaves the modified mark alone.
            e->selectAll();
            e->insert(text);
            if (e->text() != text)  // a validator or length limit refused the edit
                e->setText(text);
        }
        return true;
    }
    if (auto* e = qobject_cast<QTextEdit*>(target)) {
        e->setPlainText(text);
        return true;
    }
    if (auto* e = qobject_cast<QPlainTextEdit*>(target)) {
        e->setPlainText(text);
        return true;
    }
    if (auto* l = qobject_cast<QLabel*>(target)) {
        l->setText(text);
        return true;
    }
    if (auto* t = qobject_cast<QTableWidget*>(target)) {
        if (QTableWidgetItem* item = cellOf(t)) {
            item->setText(text);
            return true;
        }
    }
    return false;
}

}  // namespace pendant
