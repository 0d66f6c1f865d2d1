/*
 * Composes the style sheets shared by the screens from the palette, and puts images and fitted
 * texts on labels. Style sheet images and icons pass through one check that logs a missing file
 * but still returns its path, while label images are only loaded once the label shows. Fitted
 * texts build on showText: the text is set in the current language first and then measured.
 */
#include "ui/kit/Styles.h"

#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QPixmap>
#include <QVariant>

#include "base/Log.h"
#include "ui/forms/FormLoader.h"
#include "ui/kit/Shown.h"

namespace pendant {

namespace {

// Relative, so it resolves against the working directory of the process.
const QString kImage = QStringLiteral("../image/");

// An image that does not exist would silently draw nothing; name it in the log.
QString checkedImage(const QString& path) {
    const QString full = kImage + path;
    if (!QFile::exists(full))
        LOG_WARNING("image not found: {}", full.toStdString());
    return full;
}

}  // namespace

QString Styles::imagePath(const QString& path) {
    return kImage + path;
}

QString Styles::url(const QString& path) {
    return "url(" + checkedImage(path) + ")";
}

// font(22) gives `font: bold 22pt "esamanru";`. The closing semicolon is part of the result, so
// the templates below put no separator after the place that takes it.
QString Styles::font(int pointSize, bool bold) {
    return QStringLiteral("font: %1 %2pt \"esamanru\";")
        .arg(bold ? QStringLiteral("bold") : QStringLiteral("normal"))
        .arg(pointSize);
}

QIcon Styles::icon(const QString& path) {
    return forms::icon(checkedImage(path));
}

void setImage(QLabel* label, const QString& path) {
    label->setScaledContents(true);
    // Decoded when the label first shows; a later choice before then replaces this one.
    forms::whenShown(label, "image", [label, full = kImage + path] {
        // A null pixmap covers both a missing file and one that cannot be decoded. It is set all
        // the same, which leaves the label without an image.
        QPixmap pixmap(full);
        if (pixmap.isNull())
            LOG_WARNING("image not found: {}", full.toStdString());
        label->setPixmap(pixmap);
    });
}

// Without a pressed image there is no pressed rule, and the button keeps its normal image while
// held.
QString Styles::imageButton(const QString& normal, const QString& pressed) {
    QString s = "QPushButton { border-image: " + url(normal) +
                "; outline: none; background-color: transparent; }";
    if (!pressed.isEmpty())
        s += "QPushButton:pressed { border-image: " + url(pressed) + "; }";
    return s;
}

QString Styles::blueJointButton() {
    return QStringLiteral(
               "QPushButton { background-color: %1; color: white; %2 border-radius: 8px;"
               " border: 3px solid %3; }"
               "QPushButton:pressed { background-color: %4; border: 3px solid %5; }")
        .arg(kBlue, font(22), kBlueBorder, kPressed, kPressedBorder);
}

QString Styles::greyJointButton() {
    return QStringLiteral(
               "QPushButton { background-color: %1; color: white; %2 border-radius: 5px; }")
        .arg(kInactive, font(22));
}

// The checked rule stands last because, of equally specific rules, the later one wins: a checked
// button keeps the running colour even while pressed, and takes only the border and icon of the
// pressed rule.
QString Styles::blueMoveButton(const QString& iconPath, const QString& pressedIcon) {
    return QStringLiteral(
               "QPushButton { background-color: %1; color: white; %2 border-radius: 5px;"
               " border: 3px solid %3; background-image: %4; background-repeat: no-repeat;"
               " background-position: top center; }"
               "QPushButton:pressed { background-color: %5; border: 3px solid %6;"
               " background-image: %7; }"
               "QPushButton:checked { background-color: %8; color: black; }")
        .arg(kBlue, font(14), kBlueBorder, url(iconPath), kPressed, kPressedBorder,
             url(pressedIcon), kRunning);
}

QString Styles::greyMoveButton(const QString& iconPath) {
    return QStringLiteral(
               "QPushButton { background-color: %1; color: white; %2 border-radius: 5px;"
               " background-image: %3; background-repeat: no-repeat;"
               " background-position: top center; }")
        .arg(kInactive, font(14), url(iconPath));
}

// The radius is turned into a string because this form of arg(), which fills all places in one
// pass, takes strings only.
QString Styles::actionButton(int pointSize, int radius) {
    return QStringLiteral(
               "QPushButton { background-color: %1; color: white; %2 border-radius: %3px;"
               " border: 3px solid %4; }"
               "QPushButton:pressed { background-color: %5; border: 3px solid %6; }"
               "QPushButton:disabled { background-color: %7; border: 3px solid %8; }")
        .arg(kBlue, font(pointSize), QString::number(radius), kBlueBorder, kPressed, kPressedBorder,
             kDisabled, kDisabledBorder);
}

namespace {

// Tries the sizes downwards and stops at the first that fits. For 14 down to 10 it measures 14,
// 13, 12 and 11; if none fits, 10 is used unmeasured. With a frame of 3, a 200 x 50 label leaves
// 186 x 40 for the text.
void fitFont(QLabel* label, int smallest, int largest, int frame) {
    // A blank's width of air inside the border on each side.
    const QRect room = label->rect().adjusted(frame + 4, frame + 2, -frame - 4, -frame - 2);
    const QString text = label->text();
    QFont f = label->font();
    int size = largest;
    for (; size > smallest; --size) {
        f.setPointSize(size);
        // Words wrap at the width of the room, so a result that is too wide means a single word
        // that cannot be broken.
        const QRect need =
            QFontMetrics(f).boundingRect(room, Qt::AlignCenter | Qt::TextWordWrap, text);
        if (need.width() <= room.width() && need.height() <= room.height())
            break;
    }
    f.setPointSize(size);
    if (label->font() != f)
        label->setFont(f);
}

}  // namespace

void showFittedText(QLabel* label, const QString& english, int smallest, int largest, int frame) {
    // The poller shows its status every cycle: measure only what is new.
    const char* kFitted = "pendantFittedText";
    // The comparison is on the English text alone, so a repeat of it is not fitted again for a new
    // label size or other limits.
    const QVariant before = label->property(kFitted);
    if (before.isValid() && before.toString() == english)
        return;
    label->setProperty(kFitted, english);
    // showText first: after a language change the text is in the new language before it is
    // measured again.
    showText(label, english);
    fitFont(label, smallest, largest, frame);
    // Registered on the first call only, so a language change fits with the limits of that call.
    // The Keeper runs its entries in the order they were added, and showText added its own first,
    // so the new text is in place when it is measured.
    if (!before.isValid())
        onLanguageChange(
            label, [label, smallest, largest, frame] { fitFont(label, smallest, largest, frame); });
}

}  // namespace pendant
