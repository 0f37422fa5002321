#include "app/AppDelegate.h"
#include "app/BrimlarkApp.h"
#include "app/CommandLine.h"
#include "app/InterfaceTranslations.h"
#include "app/SingleInstance.h"
#include "app/TerminationSignals.h"
#include "platform/DisplayProbe.h"
#include "utilities/Logging.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QThreadPool>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <malloc.h>
#include <unistd.h>

namespace {

void setIdentity()
{
    // Also the class part of every window's WM_CLASS, which the desktop entry's StartupWMClass
    // names, and the Id and Title of the tray icon's StatusNotifierItem.
    QCoreApplication::setApplicationName(QStringLiteral("Brimlark"));
    QCoreApplication::setApplicationVersion(QStringLiteral(BRIMLARK_VERSION));
}

void printLine(std::FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

// What the command line asks before any display is opened: help, version, or a request to the
// running instance. Returns the exit status when the program ends here.
std::optional<int> settleWithoutDisplay(int argc, char **argv, SingleInstance &instance,
                                        CommandLine &commandLine)
{
    QCoreApplication core(argc, argv);
    setIdentity();
    commandLine = CommandLine::parse(QCoreApplication::arguments());
    if (commandLine.exitStatus) {
        printLine(stdout, commandLine.standardOutput);
        printLine(stderr, commandLine.standardError);
        return commandLine.exitStatus;
    }
    const SingleInstance::Claim claim = instance.claim(commandLine.request);
    switch (claim.outcome) {
    case SingleInstance::Claim::Outcome::handedOver:
        if (claim.reply.isOk)
            return 0;
        printLine(stderr, QStringLiteral("brimlark: %1\n").arg(claim.reply.error));
        return 1;
    case SingleInstance::Claim::Outcome::failed:
        printLine(stderr, QStringLiteral("brimlark: %1.\n").arg(claim.error));
        return 1;
    case SingleInstance::Claim::Outcome::primary:
        break;
    }
    if (commandLine.request.kind == InstanceRequest::Kind::runAction
        || commandLine.request.kind == InstanceRequest::Kind::quit) {
        printLine(stderr, QStringLiteral("brimlark: Brimlark is not running.\n"));
        return 1;
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char **argv)
{
    useBrimlarkMessageStyle();
    // Output nobody reads any more (`brimlark | head -1`, a launcher's log reader gone) fails
    // the write instead of ending the program.
    std::signal(SIGPIPE, SIG_IGN);
    // All threads share one malloc arena. In arenas of their own, the blocks the network and
    // display threads free stay scattered between live ones, and about 0.7 MiB more is kept
    // after a popup closes; a tray program's few threads never contend for the one arena.
    mallopt(M_ARENA_MAX, 1);
    SingleInstance instance;
    CommandLine commandLine;
    if (const std::optional<int> status = settleWithoutDisplay(argc, argv, instance, commandLine))
        return *status;
    if (const QString problem = displayProblem(); !problem.isEmpty()) {
        qCWarning(lcApp, "%ls", qUtf16Printable(problem));
        return 1;
    }

    QApplication app(argc, argv);
    setIdentity();
    QApplication::setApplicationDisplayName(QStringLiteral("Brimlark"));
    // The Wayland app_id; panels on X11 go by WM_CLASS.
    QApplication::setDesktopFileName(QStringLiteral("org.brimlark.Brimlark"));
    // A tray program: closing its last window (the popup) must not end it.
    QApplication::setQuitOnLastWindowClosed(false);
    // The command line, the lines on standard error and the settings stay English: scripts and
    // bug reports read them. Everything in a window comes in the user's language.
    const InterfaceTranslations translations(QLocale::system().uiLanguages(),
                                             QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    // The raster engine splits large fills over the global pool, which would otherwise start a
    // thread per core and keep them for half a minute; a tray program's small windows gain
    // nothing from that.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
    QThreadPool::globalInstance()->setExpiryTimeout(2000);

    BrimlarkApp brimlark;
    // Also reached when the session manager ends the session.
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &app,
                     [&brimlark] { brimlark.terminate(); });
    // Started from a terminal (`make run`), say where the program went and how it ends.
    if (isatty(STDOUT_FILENO)) {
        printLine(stdout,
                  QStringLiteral("Brimlark now runs in the system tray. End it with Quit in its "
                                 "menu, %1 --quit, or Ctrl+C here.\n")
                      .arg(QCoreApplication::arguments().constFirst()));
    }
    brimlark.launch();
    // Taken over once launched: a quit during the launch's waits would be lost before the main
    // event loop runs (until then the signals end the program as they normally do).
    TerminationSignals terminationSignals;
    QObject::connect(&terminationSignals, &TerminationSignals::terminationRequested, &app,
                     &QCoreApplication::quit);
    // Requests are served from the main event loop on, never from a wait inside the launch: a
    // quit asked for before the loop runs would be lost.
    QTimer::singleShot(0, &app, [&instance, &brimlark] {
        QString listenError;
        const bool isListening = instance.listen(
            [&brimlark](const InstanceRequest &request) {
                return brimlark.delegate().handleInstanceRequest(request);
            },
            &listenError);
        if (!isListening)
            qCWarning(lcApp, "Later starts of Brimlark cannot reach this one: %ls",
                      qUtf16Printable(listenError));
    });
    if (commandLine.hasExplicitRequest)
        QTimer::singleShot(0, &app, [&brimlark] { brimlark.delegate().showPopover(); });
    return app.exec();
}
