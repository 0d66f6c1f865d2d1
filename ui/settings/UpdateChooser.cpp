/*
 * Builds a modal, frameless dialog that lists the packages found on one media folder and hands
 * back the path of the chosen one. The constructor lays out fixed-position widgets, connects them
 * and ends with a first refresh, which the Refresh button can repeat. Each row keeps its full path
 * as item data, and that data is the only source of the result. Selecting a row enables Open; Open
 * and Cancel end the modal loop, after which choose() reads the selection while the dialog still
 * exists.
 */
#include "ui/settings/UpdateChooser.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScroller>

#include "ui/kit/Shown.h"
#include "ui/kit/Styles.h"
#include "ui/settings/SettingLogic.h"

namespace pendant {

namespace {

// All positions below are worked out from these sizes in pixels; the dialog is fixed, so no layout
// adjusts them.
constexpr int kWidth = 900, kHeight = 640, kRowHeight = 76;

// QT_TRANSLATE_NOOP only marks the literals for the translation tools; they stay English here and
// are handed to showText when the widgets are built.
const char* const kTitle = QT_TRANSLATE_NOOP("pendant", "Open SW update file");
const char* const kNone = QT_TRANSLATE_NOOP(
    "pendant", "No update file (.deb) on the update media.\nPut the USB stick in, then Refresh.");
const char* const kOpen = QT_TRANSLATE_NOOP("pendant", "Open");
const char* const kCancel = QT_TRANSLATE_NOOP("pendant", "Cancel");
const char* const kRefresh = QT_TRANSLATE_NOOP("pendant", "Refresh");

// Places a button in the bottom row, 200 wide from y = 640 - 96 = 544. The parent owns it and
// deletes it.
QPushButton* button(QWidget* parent, const char* name, const char* text, int x) {
    auto* b = new QPushButton(parent);
    b->setObjectName(QLatin1String(name));
    showText(b, QString::fromLatin1(text));
    b->setGeometry(x, kHeight - 96, 200, 76);
    b->setStyleSheet(Styles::actionButton(18, 8));
    return b;
}

}  // namespace

UpdateChooser::UpdateChooser(const QString& media, QWidget* parent)
    : QDialog(parent), media_(media) {
    setObjectName(QStringLiteral("updateChooser"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setModal(true);
    setFixedSize(kWidth, kHeight);
    // The selector names the object set above, so the background and border stay on the dialog and
    // do not spread to its child widgets.
    setStyleSheet(QStringLiteral("QDialog#updateChooser { background: #CCE1F1;"
                                 " border: 3px solid %1; }")
                      .arg(Styles::kBlueBorder));

    auto* title = new QLabel(this);
    title->setObjectName(QStringLiteral("updateChooserTitle"));
    showText(title, QString::fromLatin1(kTitle));
    title->setAlignment(Qt::AlignCenter);
    title->setGeometry(16, 14, kWidth - 32, 56);
    title->setStyleSheet(Styles::font(18) +
                         QStringLiteral(" color: white; background: #203864; border-radius: 5px;"));

    auto* folder = new QLabel(QDir::toNativeSeparators(media), this);
    folder->setObjectName(QStringLiteral("updateMediaLbl"));
    folder->setGeometry(20, 78, kWidth - 40, 36);
    folder->setStyleSheet(Styles::font(13, false) + QStringLiteral(" color: #203864;"));

    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("updateFileList"));
    // The height is 640 - 120 - 112 = 408, so the list ends at y = 528, 16 pixels above the
    // buttons.
    list_->setGeometry(16, 120, kWidth - 32, kHeight - 120 - 112);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    // Scrolling by pixel lets the list follow a finger; scrolling by item would jump a whole row
    // at a time.
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setTextElideMode(Qt::ElideMiddle);
    list_->setStyleSheet(
        QStringLiteral(
            "QListWidget { background: white; border: 2px solid %1; border-radius: 5px;"
            " %2 color: black; }"
            " QListWidget::item { border-bottom: 1px solid #B3B3B3; padding-left: 12px; }"
            " QListWidget::item:selected { background: %3; color: black; }"
            " QScrollBar:vertical { width: 44px; }")
            .arg(Styles::kBlueBorder, Styles::font(16, false), Styles::kPressed));
    // A finger drags the list; a touch without a drag still chooses a row.
    QScroller::grabGesture(list_->viewport(), QScroller::LeftMouseButtonGesture);

    // Covers the same area as the list; refresh() shows one of the two.
    empty_ = new QLabel(this);
    empty_->setObjectName(QStringLiteral("updateEmptyLbl"));
    showText(empty_, QString::fromLatin1(kNone));
    empty_->setGeometry(list_->geometry());
    empty_->setAlignment(Qt::AlignCenter);
    empty_->setWordWrap(true);
    empty_->setStyleSheet(Styles::font(16) + QStringLiteral(" color: #203864;"));

    auto* again = button(this, "updateRefreshBtn", kRefresh, 16);
    // Cancel starts at 900 - 432 = 468 and ends at 668; Open starts at 684, leaving a gap of 16.
    auto* cancel = button(this, "updateCancelBtn", kCancel, kWidth - 432);
    open_ = button(this, "updateOpenBtn", kOpen, kWidth - 216);
    connect(again, &QPushButton::clicked, this, &UpdateChooser::refresh);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(open_, &QPushButton::clicked, this, &QDialog::accept);
    connect(list_, &QListWidget::itemSelectionChanged, this,
            [this] { open_->setEnabled(!chosen().isEmpty()); });
    // Must come last: it uses the list, the empty label and the Open button.
    refresh();
}

// Clearing the list drops the selection, so a choice made before a refresh has to be made again,
// unless a single package is left.
void UpdateChooser::refresh() {
    list_->clear();
    const QDir root(media_);
    for (const QString& path : updatePackages(media_)) {
        const QFileInfo f(path);
        // For media /media, a package in /media/usb/new gives "usb/new"; one directly in /media
        // gives ".", and its row then shows the file name alone.
        const QString where = root.relativeFilePath(f.absolutePath());
        // The file's name, and below it the folder it is in on the media.
        auto* item = new QListWidgetItem(
            where == QLatin1String(".") ? f.fileName() : f.fileName() + QLatin1Char('\n') + where,
            list_);
        // The row's text holds only the name and folder, so the full path is kept here for
        // chosen().
        item->setData(Qt::UserRole, path);
        item->setSizeHint(QSize(0, kRowHeight));
        item->setToolTip(path);
    }
    list_->setVisible(list_->count() > 0);
    empty_->setVisible(list_->count() == 0);
    // A sole package is selected at once, leaving only Open to press.
    if (list_->count() == 1)
        list_->setCurrentRow(0);
    // Set directly, because an empty first listing changes no selection and so sends no signal,
    // and a new button starts enabled.
    open_->setEnabled(!chosen().isEmpty());
}

// Single selection allows at most one item, so the first is the choice.
QString UpdateChooser::chosen() const {
    const QList<QListWidgetItem*> items = list_->selectedItems();
    return items.isEmpty() ? QString() : items.first()->data(Qt::UserRole).toString();
}

QString UpdateChooser::choose(QWidget* parent, const QString& media) {
    UpdateChooser chooser(media, parent);
    // A dialog is placed in screen coordinates, hence mapToGlobal. Over a 1280 x 800 parent the
    // offset is (190, 80).
    if (parent)
        chooser.move(parent->mapToGlobal(
            QPoint((parent->width() - kWidth) / 2, (parent->height() - kHeight) / 2)));
    return chooser.exec() == QDialog::Accepted ? chooser.chosen() : QString();
}

}  // namespace pendant
