#pragma once

// Model environments of the teaching page's jog and move buttons, the auxiliary-axis display
// and the servo-dependent motion sets, as lists of widget changes keyed on the model code.

#include <QString>
#include <QStringList>
#include <optional>
#include <string>

#include "ui/kit/WidgetChange.h"

namespace pendant {

// What Activate_JogBtn applies for a model code; empty for a code without an environment
// (KTJ and unknown codes).
WidgetChanges environmentChanges(const std::string& code);

// The teaching page with auxiliary axes (KTEW, RQMY, RQMN, RQMNU), given the status line's
// axis count: the switch button shown, the joints and auxiliary axes the robot lacks greyed,
// only robot coordinate system 1 left.
WidgetChanges withAuxChanges(const std::string& code, int numAxes);
// Without auxiliary axes: J7 and J8 hidden, the auxiliary tab gone.
WidgetChanges withoutAuxChanges();
// Joints from `first` to 8 greyed out; auxiliary axes from `first` to 4 greyed out.
WidgetChanges greyJointsFrom(int first);
WidgetChanges greyAuxFrom(int first);

// The buttons the servo switches for a model: enabled by servo on, disabled by servo off.
struct MotionSet {
    QStringList onEnables;
    QStringList offDisables;
};
// None for a code outside the table (KTJ, unknown codes).
std::optional<MotionSet> motionSet(const std::string& code, int numAxes);

// The five cover labels of the motion areas.
const QStringList& coverLabels();
// The three covers of the jog areas (also shown during a step move).
const QStringList& jogCoverLabels();
// The look of a cover label: a translucent panel with its text centred.
QString coverStyle(int pointSize);

}  // namespace pendant
