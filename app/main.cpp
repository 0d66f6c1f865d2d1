#include <QApplication>
#include <cstdio>

#include "app/base/Log.h"
#include "app/base/Settings.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    std::string config = "pendant.ini";
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i)
        if (args[i] == "--config" && i + 1 < args.size()) config = args[++i].toStdString();
    try {
        pendant::setSettings(pendant::Settings::load(config));
    } catch (const pendant::SettingsError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 2;
    }
    pendant::touchFile("./memo.txt");
    pendant::initLog("./Infolog");
    LOG_INFO("pendant started");
    return 0;
}
