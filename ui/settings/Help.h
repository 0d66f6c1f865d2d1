#pragma once

// The help viewer: the user guide's 22 page images with the contents tree, page turning and
// the page counter. HelpPages decides which page shows; Help wires the form "Help.ui".

#include <QList>
#include <QObject>

class QAction;
class QDialog;
class QLabel;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace pendant {

struct Services;

struct HelpPages {
    static constexpr int kCount = 24;
    int page = 1;  // current page, 1 to kCount

    void before() { page = page > 1 ? page - 1 : 1; }
    void after() { page = page < kCount ? page + 1 : kCount; }
    // A contents item: `topRow` of the top-level item, `childRow` of the child (-1 for a
    // top-level item). Anything else keeps the current page.
    void contents(int topRow, int childRow);
};

class Help : public QObject {
    Q_OBJECT
  public:
    explicit Help(const Services& services);

    QDialog* dialog() const { return dialog_; }
    int currentPage() const { return pages_.page; }

  public slots:
    void open_help();
    void showPage(int n);

  private:
    void itemClicked(QTreeWidgetItem* item);
    // Lets go of every page picture but that of page `keep` (0: all of them).
    void releasePictures(int keep);

    QWidget* window_;
    QAction* action_;
    QDialog* dialog_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    QLabel* now_ = nullptr;
    QTreeWidget* tree_ = nullptr;
    QList<QLabel*> pictures_;  // helpLabel_1 to helpLabel_24
    HelpPages pages_;
};

}  // namespace pendant
