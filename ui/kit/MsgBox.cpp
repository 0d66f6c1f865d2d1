#include "ui/kit/MsgBox.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QShowEvent>

#include "ui/kit/Shown.h"

namespace pendant {

namespace {

// QMessageBox refits itself to its text on every layout request, also after it shows; the
// pendant's boxes keep at least their given size, centred where the geometry centres them.
void holdGeometry(QMessageBox& box, const QRect& g) {
    const QSize size(qMax(box.width(), g.width()), qMax(box.height(), g.height()));
    if (box.size() != size) {
        box.setFixedSize(size);
        // Qt drops the request its own refit leaves; this resize must not start another.
        QCoreApplication::removePostedEvents(&box, QEvent::LayoutRequest);
    }
    QRect placed(QPoint(), size);
    placed.moveCenter(g.center());
    if (box.pos() != placed.topLeft())
        box.move(placed.topLeft());
}

class CallBox : public QMessageBox {
  public:
    explicit CallBox(QWidget* parent) : QMessageBox(parent) {}
    MsgBox::TitleBand title;

  protected:
    void showEvent(QShowEvent* event) override {
        title.show(*this);
        QMessageBox::showEvent(event);
        holdGeometry(*this, MsgBox::kCallGeometry);
    }
    void resizeEvent(QResizeEvent* event) override {
        QMessageBox::resizeEvent(event);
        title.place(*this);
    }
    bool event(QEvent* event) override {
        const bool done = QMessageBox::event(event);
        if (event->type() == QEvent::LayoutRequest && isVisible())
            holdGeometry(*this, MsgBox::kCallGeometry);
        return done;
    }
};

void centreLabel(QMessageBox& box) {
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
        label->setAlignment(Qt::AlignCenter);
}

void prepareCallBox(QMessageBox& box, const QString& title, const QString& text) {
    box.setWindowFlags(MsgBox::kFlags);
    box.setGeometry(MsgBox::kCallGeometry);
    box.setStyleSheet(MsgBox::styleSheetFor(MsgBox::kCallGeometry.height()));
    box.setWindowTitle(shown(title));
    box.setText(shown(text));
    centreLabel(box);
}

}  // namespace

void MsgBox::TitleBand::show(QMessageBox& box) {
    QLayout* layout = box.layout();
    if (!label) {
        label = new QLabel(&box);
        label->setObjectName(QLatin1String(kTitleLabel));
        label->setAlignment(Qt::AlignCenter);
        if (layout)
            base = layout->contentsMargins();
    }
    const QString title = box.windowTitle();
    label->setText(title);
    label->setVisible(!title.isEmpty());
    const int band = title.isEmpty() ? 0 : label->sizeHint().height();
    if (layout)
        layout->setContentsMargins(base.left(), base.top() + band, base.right(), base.bottom());
    place(box);
}

void MsgBox::TitleBand::place(QMessageBox& box) {
    if (label && label->isVisible())
        label->setGeometry(base.left(), base.top(), box.width() - base.left() - base.right(),
                           label->sizeHint().height());
}

MsgBox::MsgBox(QWidget* parent) : QMessageBox(parent) {
    setWindowFlags(kFlags);
    setGeometry(kSharedGeometry);
    setStyleSheet(styleSheetFor(kSharedGeometry.height()));
    centreLabel(*this);
    connect(&popup_msgbox_show, &TriggerSignal::triggered_str_str, this,
            &MsgBox::Popup_MsgBox_show);
}

QString MsgBox::styleSheetFor(int minHeight) {
    return QStringLiteral(
               "QMessageBox { background-color: #D6D6D6; font: bold 15pt \"esamanru\";"
               " min-width: 640px; min-height: %1px; }"
               "QMessageBox QLabel { background-color: transparent; min-height: 100px; }"
               "QMessageBox QLabel#msgBoxTitleLbl { min-height: 0px; color: #203864;"
               " font: bold 17pt \"esamanru\"; }"
               "QMessageBox QPushButton { background-color: #3672DF; color: white;"
               " font: bold 24pt \"esamanru\"; border-radius: 5px; border: 3px solid #2E5599;"
               " width: 200px; min-height: 50px; }"
               "QMessageBox QPushButton:pressed { background-color: #78C3FF;"
               " border: 3px solid #5B86A8; }"
               // Buttons in the order they were added (YES before NO) on every platform.
               "QDialogButtonBox { button-layout: 0; }")
        .arg(minHeight);
}

void MsgBox::showEvent(QShowEvent* event) {
    title_.show(*this);
    QMessageBox::showEvent(event);
    holdGeometry(*this, kSharedGeometry);
}

void MsgBox::resizeEvent(QResizeEvent* event) {
    QMessageBox::resizeEvent(event);
    title_.place(*this);
}

bool MsgBox::event(QEvent* event) {
    const bool done = QMessageBox::event(event);
    if (event->type() == QEvent::LayoutRequest && isVisible())
        holdGeometry(*this, kSharedGeometry);
    return done;
}

void MsgBox::Popup_MsgBox_show(const QString& title, const QString& text) {
    const Message m(title, text);
    if (running_) {
        if (m != shown_ && !queue_.contains(m))
            queue_.append(m);
        return;
    }
    // Each message opens the box anew, a window of its own showing at that moment.
    running_ = true;
    for (Message next = m;;) {
        shown_ = next;
        setWindowTitle(shown(next.first));
        setText(shown(next.second));
        exec();
        if (queue_.isEmpty())
            break;
        next = queue_.takeFirst();
    }
    shown_ = Message();
    running_ = false;
}

void MsgBox::Popup_MsgBox(const QString& title, const QString& text) {
    CallBox box(parentWidget());
    prepareCallBox(box, title, text);
    QPushButton* ok =
        box.addButton(shown(QT_TRANSLATE_NOOP("pendant", "&OK")), QMessageBox::YesRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.exec();
}

QMessageBox::StandardButton MsgBox::Popup_MsgBox_Choice(const QString& title, const QString& text) {
    reply = QMessageBox::No;
    CallBox box(parentWidget());
    prepareCallBox(box, title, text);
    QPushButton* yes =
        box.addButton(shown(QT_TRANSLATE_NOOP("pendant", "&YES")), QMessageBox::YesRole);
    QPushButton* no =
        box.addButton(shown(QT_TRANSLATE_NOOP("pendant", "&NO")), QMessageBox::NoRole);
    box.setEscapeButton(no);
    box.exec();
    if (box.clickedButton() == yes)
        reply = QMessageBox::Yes;
    return reply;
}

}  // namespace pendant
