#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <string>

class QObject;
class QProcess;

// What a screen reader reads of this process over the AT-SPI bus (tests/support/atspi_tree.py,
// in a process of its own while this one keeps its event loop turning: Qt answers the reader's
// calls on the main thread).
namespace AccessibleTree {

struct Node
{
    int depth;
    QString role;
    QString name;
    std::optional<QString> text;
    QStringList states;

    bool has(const char *state) const { return states.contains(QLatin1String(state)); }
};

// The reader with `arguments` (see the script), owned by `parent`.
QProcess *startReader(const QStringList &arguments, QObject *parent);

// The showing objects of the process `pid` (this one when 0), depth first: in reading order.
// Empty when the reader found none.
QList<Node> read(qint64 pid = 0);

const Node *find(const QList<Node> &nodes, const QString &role, const QString &name);

// The tree as a failure message shows it: one node a line, indented by depth.
std::string describe(const QList<Node> &nodes);

} // namespace AccessibleTree
