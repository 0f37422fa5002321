#pragma once

#include "app/InstanceRequest.h"

#include <QString>
#include <QStringList>

#include <optional>

// The program's command line, read with QCommandLineParser. Needs a QCoreApplication (for the
// program name in the help text), no display.
struct CommandLine
{
    // Set when the program ends at once (help, version, a usage error), with what it prints.
    std::optional<int> exitStatus;
    QString standardOutput;
    QString standardError;

    // What to ask of the running instance, or to do on start.
    InstanceRequest request;
    // False when no option named a request: then a running instance shows its menu and a
    // first start just starts.
    bool hasExplicitRequest = false;

    static CommandLine parse(const QStringList &arguments);
};
