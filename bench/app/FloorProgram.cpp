// The floor of the pendant bench: a minimal Qt program, linked with Qt alone, that loads the
// main form with the bare QUiLoader (no Designer plugins), shows and paints it, and prints
// "resident-MiB build-seconds first-paint-seconds" and on a second line its resident memory
// by mapping (bench/app/Memory.h). Run from the staged working folder; the bench starts it
// with its own environment (no X11 GL integration).

#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QPixmapCache>
#include <QUiLoader>
#include <cstdio>

#include "bench/app/FirstPaint.h"
#include "bench/app/Memory.h"

using namespace bench;

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // the pendant's cache size: the floor holds each image once too
    QPixmapCache::setCacheLimit(64 * 1024);
    // the pendant's fonts, which its forms name
    for (const char* font :
         {"../Font/esamanru-Light.ttf", "../Font/esamanru-Medium.ttf", "../Font/esamanru-Bold.ttf"})
        QFontDatabase::addApplicationFont(QString::fromLatin1(font));
    FirstPaint paint("QMainWindow");
    QFile f(QStringLiteral("../_uiFiles/TP_9.ui"));
    if (!f.open(QIODevice::ReadOnly))
        return 1;
    const QStringList paths = QCoreApplication::libraryPaths();
    QCoreApplication::setLibraryPaths({});
    QUiLoader loader;
    QCoreApplication::setLibraryPaths(paths);
    loader.setWorkingDirectory(QDir::current());
    const auto t0 = Clock::now();
    QWidget* w = loader.load(&f);
    if (!w)
        return 1;
    const double build = seconds(Clock::now() - t0);
    w->setGeometry(0, 0, 1280, 800);
    w->show();
    waitFor([&] { return paint.done(); }, 10);
    waitFor([] { return false; }, 1);
    std::printf("%.1f %.3f %.3f\n%s\n", residentMiB(), build, paint.painted,
                formatMappings(residentByMapping()).c_str());
    return 0;
}
