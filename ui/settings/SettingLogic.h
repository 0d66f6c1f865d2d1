#pragma once

// The settings page's decisions, without widgets: the clock fields and their checks, the
// service information and memo files, and the texts the page shows.

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "base/Settings.h"

namespace pendant {

// yearEdit, monthEdit, dayEdit, hourEdit, minuteEdit, secondEdit.
using ClockFields = std::array<QString, 6>;

// 1 when the fields make a date and time the clocks take; 2 to 7 name the first bad field
// (year ... second); 0 when a field is not a number (ASCII digits only).
int checkClock(const ClockFields& fields);
// "Please check the Year!" ... "Please check the Second!" for 2 to 7, else
// "Please check the Date/Time!".
QString clockErrorText(int result);
// getCurrentDateTimeBtn: the display text without blanks, "-", ":" and "." cut into the
// six fields (4, 2, 2, 2, 2, 2 characters).
ClockFields clockFieldsFrom(const QString& displayText);
// What dateTimeEdit shows for a pendant clock text ("2024-01-05 09:03:07"): the pendant
// form shows it as it is, the desktop form as "2024.01.05   09:03:07".
QString clockDisplayText(DeviceForm form, const std::string& clockText);

// What dateTimeEditBtn does once the question was answered: both clocks to what the fields
// show. Each writer throws on failure (SSH included), which the box then names.
struct ClockWriters {
    using Write = std::function<void(int y, int mo, int d, int h, int mi, int s)>;
    Write pendant;     // the pendant's clock chip; empty where the form has none (desktop)
    Write controller;  // the controller's clock
};
struct ClockOutcome {
    bool shown = false;  // false: nothing to pop up (No with good fields)
    QString title, text;
};
ClockOutcome setClock(const ClockFields& fields, bool yes, const ClockWriters& write);

// Writes `text` to `path` through a temporary file in the same folder and a rename, so the
// file holds either the old or the new text whole. False (and a warning) on failure.
bool writeWhole(const QString& path, const QString& text);

// The four service information lines; a missing file is first written with `defaults`.
QStringList loadAsInfo(const QString& path, const QStringList& defaults);
bool saveAsInfo(const QString& path, const QStringList& lines);
QStringList defaultAsInfo(const Settings& s);

// The highlight limits typed on the settings page (millimetres, degrees): each a number more
// than 0 and at most 1000 (the settings file's rule); nullopt with `error` naming the field.
struct HighlightLimits {
    double millimetres = 10.0;
    double degrees = 5.0;
};
std::optional<HighlightLimits> parseHighlightLimits(const QString& millimetres,
                                                    const QString& degrees, QString& error);
// A limit as its field shows it: "10", "2.5".
QString highlightText(double value);

// The memo as stored: every line followed by a line end. Reading gives one entry per line;
// a missing file is created empty.
QString memoFileText(const QString& plainText);
QStringList loadMemo(const QString& path);

// The packages the update's chooser offers: the .deb files (any case) in `media` and in the
// folders down to two levels below it (a USB stick's mount folder and a folder on it), by
// path. Hidden entries and links to folders are left out: a link loop on a stick cannot
// hold the page.
QStringList updatePackages(const QString& media);

}  // namespace pendant
