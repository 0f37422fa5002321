#pragma once

#include <QFunctionPointer>
#include <QLibrary>
#include <QString>
#include <QStringList>

#include <memory>

// Loads one of the program's run-time modules, which hold code that not every start needs. A
// module is loaded only from fixed places, and only when it is a regular file that nobody but
// root or the user can change.
class ModuleLoader
{
public:
    // Why the module could not be loaded: the file meant, and the reason.
    struct Failure
    {
        QString path;
        QString reason;
    };

    // The fixed places of the module `fileName` for a program in `programDirectory`, in order:
    // its install location, then the program's own folder (a build that was not installed).
    static QStringList locations(const QString &programDirectory, const QString &fileName);

    // Looks only at these files, in order.
    explicit ModuleLoader(QStringList candidates);

    // The entry point `name` of the first candidate that exists. Loads the module on the first
    // call and keeps it loaded; throws Failure when it is missing, unsafe or lacks the entry
    // point (and tries again on the next call).
    QFunctionPointer entryPoint(const char *name);

private:
    QStringList m_candidates;
    // Never unloaded (QLibrary does not unload when destroyed): what it made may outlive us.
    std::unique_ptr<QLibrary> m_library;
};
