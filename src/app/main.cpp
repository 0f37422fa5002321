#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("brimlark"));
    QApplication::setApplicationVersion(QStringLiteral(BRIMLARK_VERSION));
    QApplication::setQuitOnLastWindowClosed(false);
    return app.exec();
}
