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

struct EntryPoint
{
    // Null when the module could not be loaded.
    QFunctionPointer function = nullptr;
    // The candidate that was loaded, or the one the error is about.
    QString path;
    // Why it could not be loaded, in a phrase ("the file does not exist").
    QString error;

    // The sentence for a module that could not be loaded, naming it as `moduleName` ("network
    // module"), without a full stop.
    QString failure(const QString &moduleName) const;
};

// `entryPointName` of the first of `candidates` that exists. The module stays loaded for the rest
// of the process, since what it made may outlive every caller.
EntryPoint load(const QStringList &candidates, const char *entryPointName);

} // namespace RunTimeModule
