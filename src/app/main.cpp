#include "app/BrimlarkApp.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("brimlark"));
    QApplication::setApplicationDisplayName(QStringLiteral("Brimlark"));
    QApplication::setApplicationVersion(QStringLiteral(BRIMLARK_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("org.brimlark.Brimlark"));
    // A tray program: closing its last window (the popup) must not end it.
    QApplication::setQuitOnLastWindowClosed(false);

    BrimlarkApp brimlark;
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &app,
                     [&brimlark] { brimlark.terminate(); });
    brimlark.launch();
    return app.exec();
}
