#include "app/InstanceRequest.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

const QString kindKey = QStringLiteral("request");
const QString actionKey = QStringLiteral("action");
const QString errorKey = QStringLiteral("error");

QString kindName(InstanceRequest::Kind kind)
{
    switch (kind) {
    case InstanceRequest::Kind::showMenu:
        return QStringLiteral("showMenu");
    case InstanceRequest::Kind::runAction:
        return QStringLiteral("runAction");
    case InstanceRequest::Kind::quit:
        return QStringLiteral("quit");
    }
    return {};
}

std::optional<QJsonObject> objectFromLine(const QByteArray &line)
{
    if (line.size() > maximumInstanceLineBytes)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(line, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    return document.object();
}

QByteArray lineFromObject(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

} // namespace

QByteArray InstanceRequest::toLine() const
{
    QJsonObject object { { kindKey, kindName(kind) } };
    if (kind == Kind::runAction)
        object.insert(actionKey, action);
    return lineFromObject(object);
}

std::optional<InstanceRequest> InstanceRequest::fromLine(const QByteArray &line)
{
    const std::optional<QJsonObject> object = objectFromLine(line);
    if (!object)
        return std::nullopt;
    const QString name = object->value(kindKey).toString();
    for (Kind kind : { Kind::showMenu, Kind::runAction, Kind::quit }) {
        if (name != kindName(kind))
            continue;
        if (kind != Kind::runAction)
            return InstanceRequest { kind, {} };
        const QJsonValue action = object->value(actionKey);
        if (!action.isString() || action.toString().isEmpty())
            return std::nullopt;
        return InstanceRequest { kind, action.toString() };
    }
    return std::nullopt;
}

QByteArray InstanceReply::toLine() const
{
    QJsonObject object { { QStringLiteral("ok"), isOk } };
    if (!isOk)
        object.insert(errorKey, error);
    return lineFromObject(object);
}

std::optional<InstanceReply> InstanceReply::fromLine(const QByteArray &line)
{
    const std::optional<QJsonObject> object = objectFromLine(line);
    if (!object || !object->value(QStringLiteral("ok")).isBool())
        return std::nullopt;
    const bool isOk = object->value(QStringLiteral("ok")).toBool();
    return InstanceReply { isOk, isOk ? QString() : object->value(errorKey).toString() };
}
