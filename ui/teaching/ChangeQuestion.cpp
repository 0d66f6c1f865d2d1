/*
 * Shows a list of record changes in a table and asks for a yes or no before they are stored.
 * askChanges loads the form, has fillChangeTable write the rows, connects the two buttons to
 * accept and reject, and blocks until the dialog closes. fillChangeTable and markStandsOut work on
 * a table passed to them, so other screens can share the look.
 */
#include "ui/teaching/ChangeQuestion.h"

#include <QCoreApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <memory>

#include "ui/forms/FormLoader.h"
#include "ui/kit/MsgBox.h"
#include "ui/kit/Shown.h"

namespace pendant {

namespace {

const QColor kStandsOut(0xFF, 0xE0, 0x8A);

// Leaves out the editable flag, so the cell can be selected but not typed in. The item has no
// owner until setItem gives it to a table.
QTableWidgetItem* item(const QString& text, bool centre = false) {
    auto* it = new QTableWidgetItem(text);
    it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (centre)
        it->setTextAlignment(Qt::AlignCenter);
    return it;
}

}  // namespace

// A cell without an item is left alone, so call this after setItem. The item's font is copied,
// made bold and set back, which keeps its other properties.
void markStandsOut(QTableWidget* table, int row, int column) {
    if (QTableWidgetItem* it = table->item(row, column)) {
        it->setBackground(kStandsOut);
        QFont f = it->font();
        f.setBold(true);
        it->setFont(f);
    }
}

// Sets only the rows: the table must bring its five columns from the form. Earlier contents are
// dropped, so it can be called again on the same table.
void fillChangeTable(QTableWidget* t, const std::vector<ChangeRow>& rows) {
    // The headers are the form's (translated with it).
    t->clearContents();
    t->setRowCount(0);
    t->verticalHeader()->hide();
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setRowCount(int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        const ChangeRow& c = rows[std::size_t(r)];
        t->setRowHeight(r, 44);
        t->setItem(r, 0, item(c.record));
        t->setItem(r, 1, item(c.kind, true));
        t->setItem(r, 2, item(c.member));
        auto* b = item(c.before);
        auto* a = item(c.after);
        // Right alignment lines up the decimals of numbers shown with the same number of places.
        b->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        a->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        t->setItem(r, 3, b);
        t->setItem(r, 4, a);
        if (c.standsOut) {
            markStandsOut(t, r, 3);
            markStandsOut(t, r, 4);
        }
    }
    t->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    t->horizontalHeader()->setStretchLastSection(true);
}

bool askChanges(QWidget* parent, const QString& title, const QString& text,
                const std::vector<ChangeRow>& changes) {
    // The pointer deletes the dialog on every way out, although it may have a parent; otherwise
    // each question would stay alive until the parent went.
    std::unique_ptr<QDialog> d(
        forms::loadFormAs<QDialog>(QStringLiteral("ChangeQuestion.ui"), parent));
    d->setWindowFlags(MsgBox::kFlags);
    d->setModal(true);
    d->setWindowTitle(shown(title));
    forms::child<QLabel>(d.get(), "cqTitleLbl")->setText(shown(title));
    // Unlike the title, the question is set as given, so callers pass text that is already
    // translated.
    forms::child<QLabel>(d.get(), "cqTextLbl")->setText(text);
    fillChangeTable(forms::child<QTableWidget>(d.get(), "cqTable"), changes);
    // The note about highlighting appears only if at least one row is marked.
    bool marked = false;
    for (const ChangeRow& c : changes)
        marked = marked || c.standsOut;
    forms::child<QLabel>(d.get(), "cqHighlightLbl")->setVisible(marked);
    QObject::connect(forms::child<QPushButton>(d.get(), "cqYesBtn"), &QPushButton::clicked, d.get(),
                     &QDialog::accept);
    QObject::connect(forms::child<QPushButton>(d.get(), "cqNoBtn"), &QPushButton::clicked, d.get(),
                     &QDialog::reject);
    // Centres on the parent's whole window, not on the parent widget. For a 1280 x 800 window at
    // the origin and an 800 x 600 dialog, (639, 399) - (399, 299) places it at (240, 100).
    if (QWidget* top = parent ? parent->window() : nullptr)
        d->move(top->geometry().center() - d->rect().center());
    return d->exec() == QDialog::Accepted;
}

}  // namespace pendant
