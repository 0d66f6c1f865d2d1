#pragma once

#include <QIcon>
#include <QString>

class QLabel;

namespace pendant {

// The pendant's palette and the style sheets the screens share. Image paths are under
// "../image/"; an image that does not exist would silently draw nothing, so it is named in
// the log.
struct Styles {
    static constexpr const char* kBlue = "#3672DF";
    static constexpr const char* kBlueBorder = "#2E5599";
    static constexpr const char* kPressed = "#78C3FF";
    static constexpr const char* kPressedBorder = "#5B86A8";
    static constexpr const char* kDisabled = "#D6D6D6";
    static constexpr const char* kDisabledBorder = "#B3B3B3";
    static constexpr const char* kInactive = "#6E6E6E";
    static constexpr const char* kRunning = "#FFC107";

    static QString imageButton(const QString& normal, const QString& pressed = {});
    static QString blueJointButton();
    static QString greyJointButton();
    static QString blueMoveButton(const QString& icon, const QString& pressedIcon);
    static QString greyMoveButton(const QString& icon);
    static QString actionButton(int pointSize, int radius);

    // "../image/" + `path`, unchecked.
    static QString imagePath(const QString& path);
    // "url(../image/path)" for a style sheet.
    static QString url(const QString& path);
    // The "esamanru" face at `pointSize`, as a style sheet's font line.
    static QString font(int pointSize, bool bold = true);
    static QIcon icon(const QString& path);
};

// Shows `english` on `label` in the language in force (showText), word-wrapped and centred,
// in the largest point size from `largest` down to `smallest` at which it fits inside the
// label's `frame` px border (`smallest` when none does), again after a language change.
// The label's font is its own: its style sheet names none.
void showFittedText(QLabel* label, const QString& english, int smallest, int largest, int frame);

// "../image/" + `path`, loaded for a label when it first shows; a file that cannot be loaded
// is logged by name.
void setImage(QLabel* label, const QString& path);

}  // namespace pendant
