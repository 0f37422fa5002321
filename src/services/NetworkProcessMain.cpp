// The program's network process: it carries out the program's HTTP(S) requests, reading them
// from standard input and writing what comes of them to standard output, until the program
// closes its input.

#include "services/NetworkProcessHost.h"
#include "services/QtNetworkAccess.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdio>
#include <cstring>

#include <unistd.h>

int main(int argc, char **argv)
{
    // A program that went away shows as a failed write, not as a signal that ends us mid-frame.
    std::signal(SIGPIPE, SIG_IGN);
    if (argc != 2 || std::strcmp(argv[1], NetworkProcessProtocol::version) != 0) {
        std::fprintf(stderr,
                     "brimlark-network: started by another version of Brimlark (this one speaks "
                     "version %s of its messages)\n",
                     NetworkProcessProtocol::version);
        return 2;
    }
    // The reports get a descriptor of their own, and standard output becomes standard error: a
    // line that a library prints cannot land in the middle of a frame.
    const int reports = ::dup(STDOUT_FILENO);
    if (reports < 0 || ::dup2(STDERR_FILENO, STDOUT_FILENO) < 0) {
        std::perror("brimlark-network");
        return 1;
    }
    QCoreApplication application(argc, argv);
    QtNetworkAccess access;
    NetworkProcessHost host(access, STDIN_FILENO, reports);
    QObject::connect(&host, &NetworkProcessHost::inputEnded, &application, &QCoreApplication::quit);
    return application.exec();
}
