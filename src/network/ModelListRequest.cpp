#include "network/ModelListRequest.h"

#include "network/ChatStreamTransfer.h"
#include "network/ReplyDisposal.h"
#include "utilities/Logging.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QSet>

#include <algorithm>

namespace {

using Result = ModelListRequest::Result;

Result failure(const QString &error)
{
    return { {}, error };
}

// A name that survives the trip through the field and the settings file unchanged.
bool isUsableModelName(const QString &id)
{
    return !id.isEmpty() && id.size() <= ModelListRequest::maximumIdLength && id.trimmed() == id
        && std::none_of(id.begin(), id.end(),
                        [](QChar c) { return c.category() == QChar::Other_Control; });
}

Result modelsIn(const QByteArray &body)
{
    QJsonParseError parseError {};
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return failure(ModelListRequest::tr("The server's model list is not JSON."));
    const QJsonValue data = document.object().value(QLatin1String("data"));
    if (!data.isArray()) {
        return failure(ModelListRequest::tr(
            "The server's answer is not a model list: it has no \"data\" array."));
    }
    const QJsonArray entries = data.toArray();
    if (entries.size() > ModelListRequest::maximumModels) {
        return failure(ModelListRequest::tr("The server lists more than %1 models.")
                           .arg(ModelListRequest::maximumModels));
    }
    QStringList models;
    QSet<QString> seen;
    for (qsizetype index = 0; index < entries.size(); ++index) {
        const QJsonValue id = entries.at(index).toObject().value(QLatin1String("id"));
        if (!id.isString()) {
            return failure(ModelListRequest::tr("The server's answer is not a model list: entry %1 "
                                                "has no \"id\" text.")
                               .arg(index + 1));
        }
        const QString name = id.toString();
        if (!isUsableModelName(name)) {
            return failure(ModelListRequest::tr("Entry %1 of the server's model list is no usable "
                                                "name (empty, over %2 characters, or with control "
                                                "characters or outer blanks).")
                               .arg(index + 1)
                               .arg(ModelListRequest::maximumIdLength));
        }
        if (!seen.contains(name)) {
            seen.insert(name);
            models.append(name);
        }
    }
    if (models.isEmpty())
        return failure(ModelListRequest::tr("The server lists no models."));
    return { models, {} };
}

QString statusProblem(int status, bool sentKey)
{
    if (status == 401 || status == 403) {
        return sentKey
            ? ModelListRequest::tr("The server refused the stored API key (HTTP %1).").arg(status)
            : ModelListRequest::tr("The server wants an API key (HTTP %1), and none is stored.")
                  .arg(status);
    }
    // llama.cpp's server, for one, can be built without the endpoint.
    if (status == 404)
        return ModelListRequest::tr(
            "This server does not list its models (HTTP 404); type the name.");
    return ModelListRequest::tr("The server answered HTTP %1 when asked for its models.")
        .arg(status);
}

QString timeoutProblem()
{
    return ModelListRequest::tr("The server did not send its model list within %1 seconds.")
        .arg(std::chrono::duration_cast<std::chrono::seconds>(ModelListRequest::timeout).count());
}

} // namespace

ModelListRequest::ModelListRequest(QNetworkReply *reply, const CancellationToken &token,
                                   Handler onFinished, QObject *parent)
    : QObject(parent)
    , m_reply(reply)
    , m_onFinished(std::move(onFinished))
{
    // What arrives is read at once; this only keeps a busy main thread from piling it up.
    ChatStreamTransfer::limitReadBuffer(reply, 64 * 1024);
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, [this] { finish(failure(timeoutProblem())); });
    m_deadline.start(timeout);
    connect(reply, &QNetworkReply::metaDataChanged, this, &ModelListRequest::checkStatus);
    connect(reply, &QNetworkReply::readyRead, this, &ModelListRequest::readAvailable);
    connect(reply, &QNetworkReply::finished, this, &ModelListRequest::handleFinished);
    token.onCancelled(this, [this] { stop(); });
}

ModelListRequest::~ModelListRequest()
{
    // Destroyed with its transport while still running: nobody is left to tell.
    if (!m_done && m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
}

void ModelListRequest::checkStatus()
{
    if (m_done)
        return;
    const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && status.toInt() != 200)
        finish(failure(
            statusProblem(status.toInt(), m_reply->request().hasRawHeader("Authorization"))));
}

void ModelListRequest::readAvailable()
{
    checkStatus();
    if (m_done)
        return;
    m_body.append(m_reply->read(maximumBytes + 1 - m_body.size()));
    if (m_body.size() > maximumBytes) {
        finish(failure(ModelListRequest::tr("The server's model list is larger than %1 MiB.")
                           .arg(maximumBytes / (1024 * 1024))));
    }
}

void ModelListRequest::handleFinished()
{
    readAvailable();
    if (m_done)
        return;
    switch (m_reply->error()) {
    case QNetworkReply::NoError:
        return finish(modelsIn(m_body));
    case QNetworkReply::OperationCanceledError:
        // Only the transfer timeout cancels a reply that we did not abort ourselves.
        return finish(failure(timeoutProblem()));
    default:
        return finish(failure(ModelListRequest::tr("The model list could not be read: %1")
                                  .arg(m_reply->errorString())));
    }
}

void ModelListRequest::finish(const Result &result)
{
    if (m_done)
        return;
    const Handler onFinished = std::move(m_onFinished);
    stop();
    qCDebug(lcNetwork, "The model list request ended: %ls",
            qUtf16Printable(result.error.isEmpty()
                                ? QStringLiteral("%1 models").arg(result.models.size())
                                : result.error));
    onFinished(result);
}

void ModelListRequest::stop()
{
    if (m_done)
        return;
    m_done = true;
    m_deadline.stop();
    if (m_reply) {
        m_reply->disconnect(this);
        abortAndDeleteLater(m_reply);
    }
    deleteLater();
}
