// The program's network process: it carries out the program's HTTP(S) requests, reading them
// from standard input and writing what comes of them to standard output, until the program
// closes its input.

#include "services/NetworkProcessHost.h"
#include "services/QtNetworkAccess.h"

#include <QCoreApplication>

#include <csignal>

#include <unistd.h>

int main(int argc, char **argv)
{
    // A program that went away shows as a failed write, not as a signal that ends us mid-frame.
    std::signal(SIGPIPE, SIG_IGN);
    QCoreApplication application(argc, argv);
    QtNetworkAccess access;
    NetworkProcessHost host(access, STDIN_FILENO, STDOUT_FILENO);
    QObject::connect(&host, &NetworkProcessHost::inputEnded, &application, &QCoreApplication::quit);
    return application.exec();
}
