#include "ui/settings/Help.h"

#include <QAction>
#include <QDialog>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>

#include "base/Log.h"
#include "ui/forms/FormLoader.h"
#include "ui/forms/MainForm.h"
#include "ui/kit/Services.h"

namespace pendant {

namespace {

bool hasPicture(const QLabel* label) {
    return !label->pixmap(Qt::ReturnByValue).isNull();
}

}  // namespace

void HelpPages::contents(int topRow, int childRow) {
    // The program's history (pages 23 and 24) follows the guide's first five chapters.
    static const int topPages[] = {2, 3, 8, 21, 22, 23};
    if (childRow < 0) {
        if (topRow >= 0 && topRow < 6)
            page = topPages[topRow];
    } else if (topRow == 1 && childRow + 3 <= 7) {
        page = childRow + 3;
    } else if (topRow == 2 && childRow + 8 <= 20) {
        page = childRow + 8;
    } else if (topRow == 5 && childRow + 23 <= kCount) {
        page = childRow + 23;
    }
}

Help::Help(const Services& services)
    : QObject(services.root), window_(services.root), action_(services.form->actionHelp) {
    QWidget* window = window_;
    using forms::child;
    dialog_ = forms::loadFormAs<QDialog>(QStringLiteral("Help.ui"), window);
    dialog_->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    stack_ = child<QStackedWidget>(dialog_, QStringLiteral("helpPageList"));
    now_ = child<QLabel>(dialog_, QStringLiteral("helpNowPage"));
    tree_ = child<QTreeWidget>(dialog_, QStringLiteral("userGuideTreeView"));
    child<QLabel>(dialog_, QStringLiteral("helpAllPage"))
        ->setText(QString::number(HelpPages::kCount));
    child<QLabel>(dialog_, QStringLiteral("helpLogo"))
        ->setStyleSheet(QStringLiteral("border-image: url(../image/Main/logo.png);"));
    // A page's picture is decoded when the page shows and let go when it is left: the 24
    // pages held at once would be the largest part of the program's memory. Kept out of the
    // pixmap cache, which would hold each one on; drawn at the label's size, as the border
    // image the form names for it was.
    for (int n = 1; n <= HelpPages::kCount; ++n) {
        auto* label = child<QLabel>(dialog_, QStringLiteral("helpLabel_%1").arg(n));
        forms::dropHeldStyleSheet(label);
        label->setStyleSheet(QString());
        pictures_ << label;
    }
    tree_->setStyleSheet(QStringLiteral(
        "QTreeWidget { background: white; font: 12pt \"esamanru\"; font-weight: 500; }"
        " QTreeWidget::item { height: 40px; }"
        " QScrollBar:vertical { width: 30px; } QScrollBar:horizontal { height: 30px; }"));
    tree_->expandAll();
    connect(tree_, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item, int) { itemClicked(item); });
    connect(child<QPushButton>(dialog_, QStringLiteral("helpBeforeBtn")), &QPushButton::clicked,
            this, [this] {
                LOG_INFO("go to before page");
                pages_.before();
                showPage(pages_.page);
            });
    connect(child<QPushButton>(dialog_, QStringLiteral("helpAfterBtn")), &QPushButton::clicked,
            this, [this] {
                LOG_INFO("go to after page");
                pages_.after();
                showPage(pages_.page);
            });
    connect(child<QPushButton>(dialog_, QStringLiteral("helpCloseBtn")), &QPushButton::clicked,
            this, [this] {
                action_->setChecked(false);
                dialog_->close();
                releasePictures(0);
                // Nothing of the viewer stays while it is closed: its background goes with its
                // sheet, and its window buffer (4 MiB at full screen), which a hidden window
                // keeps, goes when it is made a child for a moment; both come back when it opens.
                forms::holdUntilShown(dialog_);
                const Qt::WindowFlags flags = dialog_->windowFlags();
                dialog_->setParent(window_, Qt::Widget);
                dialog_->setParent(window_, flags);
            });
    connect(action_, &QAction::triggered, this, &Help::open_help);
    dialog_->hide();
}

void Help::open_help() {
    pages_.page = 1;
    showPage(1);
    dialog_->setGeometry(0, 0, 1280, 800);
    dialog_->show();
    dialog_->raise();
}

void Help::showPage(int n) {
    pages_.page = n;
    releasePictures(n);
    QLabel* label = pictures_.value(n - 1);
    if (label && !hasPicture(label))
        forms::whenShown(label, "image", [label, n] {
            QImageReader reader(
                QStringLiteral("../image/Help/help_%1.png").arg(n, 2, 10, QLatin1Char('0')));
            if (reader.size().isValid() && reader.size() != label->size())
                reader.setScaledSize(label->size());
            QImage image = reader.read();
            if (image.isNull())
                LOG_WARNING("help page {}: {}", n, reader.errorString().toStdString());
            label->setPixmap(QPixmap::fromImage(std::move(image)));
        });
    stack_->setCurrentWidget(
        forms::child<QWidget>(dialog_, QStringLiteral("userGuidePage%1").arg(n)));
    now_->setText(QString::number(n));
}

void Help::releasePictures(int keep) {
    for (int i = 0; i < pictures_.size(); ++i)
        if (i != keep - 1 && hasPicture(pictures_[i]))
            pictures_[i]->clear();
}

void Help::itemClicked(QTreeWidgetItem* item) {
    if (!item)
        return;
    if (QTreeWidgetItem* parent = item->parent())
        pages_.contents(tree_->indexOfTopLevelItem(parent), parent->indexOfChild(item));
    else
        pages_.contents(tree_->indexOfTopLevelItem(item), -1);
    showPage(pages_.page);
}

}  // namespace pendant
