// The floor of the pendant bench: a minimal Qt program, linked with Qt alone, that loads the
// main form with the bare QUiLoader (no Designer plugins), shows and paints it, and prints
// "resident-MiB build-seconds first-paint-seconds". Run from the staged working folder.

#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPixmapCache>
#include <QUiLoader>
#include <cstdio>
#include <fstream>

#include "bench/app/FirstPaint.h"

using namespace bench;

namespace {

double residentMiB() {
    std::ifstream in("/proc/self/statm");
    double size = 0, rss = 0;
    in >> size >> rss;
    return rss * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // the pendant's cache size: the floor holds each image once too
    QPixmapCache::setCacheLimit(64 * 1024);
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
    std::printf("%.1f %.3f %.3f\n", residentMiB(), build, paint.painted);
    return 0;
}
