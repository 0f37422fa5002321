#include "AccessibleTree.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

namespace AccessibleTree {

QProcess *startReader(const QStringList &arguments, QObject *parent)
{
    auto *reader = new QProcess(parent);
    reader->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The system's Python: python3-gi and the Atspi typelib are Debian packages.
    reader->start(QStringLiteral("/usr/bin/python3"),
                  QStringList { QStringLiteral(BRIMLARK_ATSPI_READER) } + arguments);
    return reader;
}

QList<Node> read(qint64 pid)
{
    QObject owner;
    QProcess *reader = startReader(
        { QStringLiteral("tree"), QString::number(pid ? pid : QCoreApplication::applicationPid()) },
        &owner);
    if (!QTest::qWaitFor([&] { return reader->state() == QProcess::NotRunning; }, 30000)
        || reader->exitCode() != 0)
        return {};
    QList<Node> nodes;
    for (const QByteArray &line : reader->readAllStandardOutput().split('\n')) {
        const QJsonObject entry = QJsonDocument::fromJson(line).object();
        if (entry.isEmpty())
            continue;
        QStringList states;
        for (const QJsonValue &state : entry[QStringLiteral("states")].toArray())
            states << state.toString();
        nodes.append({ entry[QStringLiteral("depth")].toInt(),
                       entry[QStringLiteral("role")].toString(),
                       entry[QStringLiteral("name")].toString(),
                       entry.contains(QStringLiteral("text"))
                           ? std::optional(entry[QStringLiteral("text")].toString())
                           : std::nullopt,
                       states });
    }
    return nodes;
}

const Node *find(const QList<Node> &nodes, const QString &role, const QString &name)
{
    for (const Node &node : nodes) {
        if (node.role == role && node.name == name)
            return &node;
    }
    return nullptr;
}

std::string describe(const QList<Node> &nodes)
{
    QString lines;
    for (const Node &node : nodes)
        lines += QString(node.depth * 2, QLatin1Char(' ')) + node.role + QStringLiteral(" \"")
            + node.name + QStringLiteral("\"\n");
    return lines.toStdString();
}

} // namespace AccessibleTree
