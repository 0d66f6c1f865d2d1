#include "ui/settings/SettingLogic.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTextStream>

#include "base/Log.h"

namespace pendant {

namespace {

bool digitsOnly(const QString& s) {
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

void addPackages(const QString& folder, int levelsBelow, QStringList& out) {
    const QDir dir(folder);
    for (const QFileInfo& f :
         dir.entryInfoList(QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase))
        if (f.suffix().compare(QLatin1String("deb"), Qt::CaseInsensitive) == 0)
            out << f.absoluteFilePath();
    if (levelsBelow == 0)
        return;
    for (const QFileInfo& d :
         dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase))
        if (!d.isSymLink())
            addPackages(d.absoluteFilePath(), levelsBelow - 1, out);
}

// Digits only; more than nine of them is out of every range.
long long fieldNumber(const QString& s) {
    return s.size() > 9 ? 1000000000LL : s.toLongLong();
}

}  // namespace

int checkClock(const ClockFields& f) {
    int result = 1;
    if (f[0].size() != 4)
        result = 2;
    else
        for (int i = 1; i < 6; ++i)
            if (f[i].size() < 1 || f[i].size() > 2) {
                result = i + 2;
                break;
            }
    for (const QString& s : f)
        if (!digitsOnly(s))
            return 0;
    static const long long lo[6] = {2021, 1, 1, 0, 0, 0}, hi[6] = {2121, 12, 31, 23, 59, 59};
    for (int i = 0; i < 6; ++i) {
        const long long v = fieldNumber(f[i]);
        if (v < lo[i] || v > hi[i])
            return i + 2;
    }
    if (result == 1 &&
        !QDate::isValid(static_cast<int>(fieldNumber(f[0])), static_cast<int>(fieldNumber(f[1])),
                        static_cast<int>(fieldNumber(f[2]))))
        return 4;
    return result;
}

QString clockErrorText(int result) {
    static const char* const names[] = {
        QT_TRANSLATE_NOOP("pendant", "Year"),   QT_TRANSLATE_NOOP("pendant", "Month"),
        QT_TRANSLATE_NOOP("pendant", "Day"),    QT_TRANSLATE_NOOP("pendant", "Hour"),
        QT_TRANSLATE_NOOP("pendant", "Minute"), QT_TRANSLATE_NOOP("pendant", "Second")};
    if (result >= 2 && result <= 7)
        return QStringLiteral("Please check the %1!").arg(QLatin1String(names[result - 2]));
    return QStringLiteral(QT_TRANSLATE_NOOP("pendant", "Please check the Date/Time!"));
}

ClockFields clockFieldsFrom(const QString& displayText) {
    QString s = displayText;
    for (const char* cut : {" ", "-", ":", "."})
        s.remove(QLatin1String(cut));
    return {s.mid(0, 4), s.mid(4, 2), s.mid(6, 2), s.mid(8, 2), s.mid(10, 2), s.mid(12, 2)};
}

QString clockDisplayText(DeviceForm form, const std::string& clockText) {
    const QString t = QString::fromStdString(clockText);
    if (form == DeviceForm::Pendant || t.size() < 19)
        return t;
    return QString(t.left(10)).replace(QLatin1Char('-'), QLatin1Char('.')) + QStringLiteral("   ") +
           t.mid(11);
}

ClockOutcome setClock(const ClockFields& f, bool yes, const ClockWriters& write) {
    const QString dateTimeError = QStringLiteral(QT_TRANSLATE_NOOP("pendant", "Date/Time error!"));
    const int result = checkClock(f);
    if (result != 1)
        return {true, dateTimeError, clockErrorText(result)};
    if (!yes)
        return {};
    LOG_INFO("year:{},month:{},day:{},hour:{},minute:{},second:{}", f[0].toStdString(),
             f[1].toStdString(), f[2].toStdString(), f[3].toStdString(), f[4].toStdString(),
             f[5].toStdString());
    const int v[6] = {f[0].toInt(), f[1].toInt(), f[2].toInt(),
                      f[3].toInt(), f[4].toInt(), f[5].toInt()};
    auto failed = [&](const char* which, const std::exception& e) {
        LOG_WARNING("time set: {}: {}", which, e.what());
        return ClockOutcome{true, dateTimeError,
                            QStringLiteral("%1 could not be set:\n%2")
                                .arg(QLatin1String(which), QString::fromUtf8(e.what()))};
    };
    if (write.pendant) {
        try {
            write.pendant(v[0], v[1], v[2], v[3], v[4], v[5]);
        } catch (const std::exception& e) {
            return failed(QT_TRANSLATE_NOOP("pendant", "The pendant clock"), e);
        }
    }
    try {
        if (!write.controller)
            throw std::runtime_error("no connection to the controller");
        write.controller(v[0], v[1], v[2], v[3], v[4], v[5]);
    } catch (const std::exception& e) {
        ClockOutcome o = failed(QT_TRANSLATE_NOOP("pendant", "The controller's clock"), e);
        if (write.pendant)
            o.text = QStringLiteral("The pendant clock is set.\n") + o.text;
        return o;
    }
    LOG_INFO("time ok");
    QString text = QStringLiteral(QT_TRANSLATE_NOOP("pendant", "Time Setup Ok"));
    if (!write.pendant)
        text += QStringLiteral(QT_TRANSLATE_NOOP(
            "pendant", "\n(the controller's clock; this computer keeps its own)"));
    return {true, QStringLiteral(QT_TRANSLATE_NOOP("pendant", "Time Set")), text};
}

bool writeWhole(const QString& path, const QString& text) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        LOG_WARNING("cannot write {}: {}", path.toStdString(), file.errorString().toStdString());
        return false;
    }
    const QByteArray bytes = text.toUtf8();
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        LOG_WARNING("cannot write {}: {}", path.toStdString(), file.errorString().toStdString());
        return false;
    }
    return true;
}

static QStringList readLines(const QString& path) {
    QFile file(path);
    QStringList lines;
    if (!file.open(QIODevice::ReadOnly))
        return lines;
    QTextStream in(&file);
    in.setCodec("UTF-8");
    while (!in.atEnd())
        lines << in.readLine();
    return lines;
}

QStringList defaultAsInfo(const Settings& s) {
    return {QString::fromStdString(s.asCompany), QString::fromStdString(s.asEmail),
            QString::fromStdString(s.asPhone), QString::fromStdString(s.asSite)};
}

bool saveAsInfo(const QString& path, const QStringList& lines) {
    QString text;
    for (const QString& l : lines)
        text += l + QLatin1Char('\n');
    return writeWhole(path, text);
}

QStringList loadAsInfo(const QString& path, const QStringList& defaults) {
    if (!QFile::exists(path))
        saveAsInfo(path, defaults);
    QStringList lines = readLines(path);
    while (lines.size() < 4)
        lines << QString();
    return lines.mid(0, 4);
}

QString memoFileText(const QString& plainText) {
    QString text;
    for (const QString& l : plainText.split(QLatin1Char('\n')))
        text += l + QLatin1Char('\n');
    return text;
}

QStringList loadMemo(const QString& path) {
    if (!QFile::exists(path))
        writeWhole(path, QString());
    return readLines(path);
}

QStringList updatePackages(const QString& media) {
    QStringList out;
    if (!media.isEmpty())
        addPackages(media, 2, out);
    return out;
}

std::optional<HighlightLimits> parseHighlightLimits(const QString& millimetres,
                                                    const QString& degrees, QString& error) {
    const auto read = [](const QString& text) -> std::optional<double> {
        bool ok = false;
        const double v = text.trimmed().toDouble(&ok);
        if (!ok || !(v > 0.0) || v > 1000.0)
            return std::nullopt;
        return v;
    };
    const std::optional<double> mm = read(millimetres);
    const std::optional<double> deg = read(degrees);
    if (!mm || !deg) {
        const QString field =
            !mm ? QStringLiteral("mm") : QCoreApplication::translate("pendant", "degrees");
        error = QCoreApplication::translate(
                    "pendant", "Please check the %1: a number more than 0 and at most 1000.")
                    .arg(field);
        return std::nullopt;
    }
    return HighlightLimits{*mm, *deg};
}

QString highlightText(double value) {
    return QString::number(value);
}

}  // namespace pendant
