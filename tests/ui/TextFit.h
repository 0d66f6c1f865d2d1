/*
 * Walks a widget tree and returns one line of text for each label, button, title, tab, header
 * section or line edit that is too small for what it shows; an empty list means that none was
 * found. clippedTexts picks the measure by the widget's class, textSize supplies the plain text's
 * size, and describe turns a misfit into a line for a test's failure message. Sizes are read as
 * they stand, so the form must have been laid out before the call. Polishing the widgets for their
 * style is done here.
 */
#pragma once

// Finds texts that do not fit their widget as shown: labels, buttons, group box titles, tab
// titles, header sections and line edits whose text is wider or taller than the room the
// widget gives it (its style sheet's font, padding and borders included).

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTableWidget>
#include <QTreeWidget>
#include <QWidget>

namespace pendant::test {

// Width and height of a plain text in `fm`, line by line.
inline QSize textSize(const QFontMetrics& fm, const QString& text) {
    int w = 0;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString& l : lines)
        w = std::max(w, fm.horizontalAdvance(l));
    // The first line takes the font's height and each further one the line spacing: with height 15
    // and spacing 17, three lines need 15 + 2 * 17 = 49. An empty text still counts as one line.
    return {w, fm.height() + (lines.size() - 1) * fm.lineSpacing()};
}

// Line breaks in the text are written as \n so that each misfit stays on one line, such as: title
// "Save\nall": needs 60x32, has 48x32.
inline QString describe(const QWidget* w, const QString& text, const QSize& need,
                        const QSize& room) {
    return QStringLiteral("%1 \"%2\": needs %3x%4, has %5x%6")
        .arg(w->objectName(), QString(text).replace(QLatin1Char('\n'), QLatin1String("\\n")))
        .arg(need.width())
        .arg(need.height())
        .arg(room.width())
        .arg(room.height());
}

// Every text under `root` (itself included) that is visible with it and does not fit.
inline QStringList clippedTexts(QWidget* root) {
    QStringList out;
    // findChildren returns descendants at every depth but not root itself, hence the prepend.
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* w : widgets) {
        // Asks whether the widget would show if root did, so a form that was never shown can be
        // checked, while explicitly hidden parts are left out.
        if (w != root && !w->isVisibleTo(root))
            continue;
        // Qt names its own helper widgets with this prefix, for example a scroll area's viewport.
        if (w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        // Has to come before font() is read: a style sheet's font is applied only when the widget
        // is polished.
        w->ensurePolished();
        const QFontMetrics fm(w->font());
        if (auto* l = qobject_cast<QLabel*>(w)) {
            if (l->text().isEmpty() || l->textFormat() == Qt::RichText)
                continue;
            const QRect room =
                l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
            QSize need = textSize(fm, l->text());
            if (l->wordWrap()) {
                // Wraps the text at the available width, with a height large enough never to limit
                // it. The needed width is then at most the room's, unless one word is wider: in a
                // room of 100, a word of 120 raises the need to 120 and is reported.
                const QRect r = fm.boundingRect(QRect(0, 0, room.width(), 100000),
                                                Qt::TextWordWrap | int(l->alignment()), l->text());
                need = {std::min(need.width(), room.width()), r.height()};
                // A single word longer than the line cannot wrap.
                for (const QString& word : l->text().split(QRegExp(QStringLiteral("\\s+"))))
                    need.setWidth(std::max(need.width(), fm.horizontalAdvance(word)));
            }
            if (need.width() > room.width() || need.height() > room.height())
                out << describe(l, l->text(), need, room.size());
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            if (b->text().isEmpty())
                continue;
            // The size hint includes what the style adds around the text, but only its width is
            // used.
            const QSize need = b->sizeHint();
            // The height of a button is the form's: only the text lines must fit in it.
            const QSize text = textSize(fm, b->text());
            if (need.width() > b->width() || text.height() > b->height())
                out << describe(b, b->text(), {need.width(), text.height()}, b->size());
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            if (g->title().isEmpty())
                continue;
            QStyleOptionGroupBox o;
            o.initFrom(g);
            o.text = g->title();
            o.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
            const QRect label =
                g->style()->subControlRect(QStyle::CC_GroupBox, &o, QStyle::SC_GroupBoxLabel, g);
            // The style says where the title starts, and the text width is added to that: a start
            // at 10 and a title of 95 need 105.
            const int need = label.x() + fm.horizontalAdvance(g->title());
            if (need > g->width())
                out << describe(g, g->title(), {need, fm.height()}, g->size());
        } else if (auto* t = qobject_cast<QTabBar*>(w)) {
            for (int i = 0; i < t->count(); ++i) {
                // The height is copied from the tab itself, so only the width can fail.
                const QSize need(
                    QFontMetrics(t->font()).horizontalAdvance(t->tabText(i)) +
                        t->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, t),
                    t->tabRect(i).height());
                const QRect has = t->tabRect(i);
                if (need.width() > has.width())
                    out << describe(t, t->tabText(i), need, has.size());
            }
        } else if (auto* h = qobject_cast<QHeaderView*>(w)) {
            if (h->isHidden() || !h->model())
                continue;
            for (int s = 0; s < h->count(); ++s) {
                const QString text =
                    h->model()->headerData(s, h->orientation(), Qt::DisplayRole).toString();
                if (text.isEmpty() || h->isSectionHidden(s))
                    continue;
                // Eight pixels are added to the text width, so a 50 pixel text needs 58. Only
                // horizontal headers are compared, and the report carries the name of the header's
                // parent, which is the table or tree.
                const QSize need = textSize(QFontMetrics(h->font()), text) + QSize(8, 0);
                if (h->orientation() == Qt::Horizontal && need.width() > h->sectionSize(s))
                    out << describe(h->parentWidget(), text, need,
                                    {h->sectionSize(s), h->height()});
            }
        } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
            // An empty field shows its placeholder, so that is measured instead. Echo modes other
            // than Normal do not draw the text as typed and are skipped.
            const QString text = e->text().isEmpty() ? e->placeholderText() : e->text();
            if (text.isEmpty() || e->echoMode() != QLineEdit::Normal)
                continue;
            const QSize need = textSize(fm, text) + QSize(8, 0);
            if (need.width() > e->width())
                out << describe(e, text, need, e->size());
        }
    }
    return out;
}

}  // namespace pendant::test
