#pragma once

// The question before a store that shows what will change: a title, the question, and a
// table of the records' members with their old and new values, those past the highlight
// limits marked. The history screen's change tables use the same table look.

#include <QString>
#include <vector>

#include "ui/teaching/HistoryLogic.h"

class QTableWidget;
class QWidget;

namespace pendant {

// Runs the question (ChangeQuestion.ui) modally over `parent`; true for YES. Escape and any
// other way of closing give no.
bool askChanges(QWidget* parent, const QString& title, const QString& text,
                const std::vector<ChangeRow>& changes);

// Fills a five-column table of a form (record, change, member, before, after) with `rows`.
void fillChangeTable(QTableWidget* table, const std::vector<ChangeRow>& rows);

// The look of a cell that stands out.
void markStandsOut(QTableWidget* table, int row, int column);

}  // namespace pendant
