#pragma once

#include <QFunctionPointer>
#include <QString>
#include <QStringList>

// A part of the program kept in a module of its own, so that the program maps it and the
// libraries it pulls in only where it is needed. A module is loaded only from fixed places, and
// only when it is a regular file that nobody but root or the user can change.
namespace RunTimeModule {

// The fixed places of `fileName` for a program in `programDirectory`, in order: its install
// location, then the program's own folder (a build that was not installed).
QStringList locations(const QString &programDirectory, const QString &fileName);
// The fixed places for the running program.
QStringList locations(const QString &fileName);

// Where a part of the program was found, or why it could not be used.
struct Location
{
    // The candidate that was found, or the one the error is about.
    QString path;
    // Why it cannot be used, in a phrase ("the file does not exist"); empty when it can.
    QString error;

    // The sentence for a part that could not be used, naming it as `partName` ("network
    // module") and what failed (`verb`, "loaded"), without a full stop.
    QString failure(const QString &partName, const QString &verb = QStringLiteral("loaded")) const;
};

struct EntryPoint : Location
{
    // Null when the module could not be loaded.
    QFunctionPointer function = nullptr;
};

// The first of `candidates` that exists, when it and its folder may be trusted: regular, owned
// by root or the user, and writable by nobody else. Links are followed to what they lead to.
Location locate(const QStringList &candidates);

// `entryPointName` of the first of `candidates` that exists. The module stays loaded for the rest
// of the process, since what it made may outlive every caller.
EntryPoint load(const QStringList &candidates, const char *entryPointName);

} // namespace RunTimeModule
