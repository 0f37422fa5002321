#include "network/OpenAIEndpointConfiguration.h"

#include "services/settings/DurableFile.h"
#include "services/settings/PreferencesStore.h"
#include "utilities/Logging.h"

#include <QCoreApplication>
#include <QDir>
#include <QSslCertificate>

#include <array>
#include <cerrno>

#include <arpa/inet.h>

namespace {

using Configuration = OpenAIEndpointConfiguration;

const QString chatCompletionsPath = QStringLiteral("/chat/completions");
// The system's whole CA bundle is about 200 KiB.
constexpr qint64 maximumCaFileSize = 4 * 1024 * 1024;

bool isLoopbackHost(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    // QUrl has already put an address host into its plain form.
    const QByteArray text = host.toLatin1();
    in_addr v4 {};
    if (::inet_pton(AF_INET, text.constData(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6 {};
    if (::inet_pton(AF_INET6, text.constData(), &v6) != 1)
        return false;
    return IN6_IS_ADDR_LOOPBACK(&v6) || (IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127);
}

// Each returns an error text, or an empty string when the value was applied.
QString applyBaseURL(const QString &value, Configuration &configuration)
{
    const QUrl url(value, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != "https" && scheme != "http")) {
        return QCoreApplication::translate(
            "OpenAIEndpointConfiguration",
            "it must be a URL such as https://api.openai.com/v1 "
            "(or http://localhost:8080/v1 for a server on this computer).");
    }
    if (!url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment())
        return QCoreApplication::translate(
            "OpenAIEndpointConfiguration",
            "it must not contain a user name, a query or a fragment.");
    if (scheme == "http" && !isLoopbackHost(url.host())) {
        return QCoreApplication::translate(
                   "OpenAIEndpointConfiguration",
                   "plain http:// is allowed only for a server on this computer "
                   "(localhost, 127.0.0.1 or ::1); use https:// for %1.")
            .arg(url.host());
    }
    QString path = url.path();
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    // Someone who pastes the whole endpoint gets what they meant.
    if (!path.endsWith(chatCompletionsPath))
        path += chatCompletionsPath;
    QUrl endpoint = url;
    endpoint.setScheme(scheme);
    endpoint.setPath(path);
    configuration.chatCompletionsURL = endpoint;
    return {};
}

QString applyCaCertificates(const QString &value, Configuration &configuration)
{
    QString path = value;
    if (path.startsWith(QLatin1String("~/")))
        path = QDir::homePath() + path.mid(1);
    if (!QDir::isAbsolutePath(path))
        return QCoreApplication::translate("OpenAIEndpointConfiguration",
                                           "it must be the absolute path of a PEM file.");
    const DurableFile::ReadResult file = DurableFile::read(path, maximumCaFileSize);
    if (!file.exists)
        return QCoreApplication::translate("OpenAIEndpointConfiguration", "cannot read %1: %2.")
            .arg(path, qt_error_string(ENOENT));
    if (!file.error.isEmpty())
        return QCoreApplication::translate("OpenAIEndpointConfiguration", "cannot read %1: %2.")
            .arg(path, file.error);
    if (QSslCertificate::fromData(file.content).isEmpty())
        return QCoreApplication::translate("OpenAIEndpointConfiguration",
                                           "%1 holds no PEM certificate.")
            .arg(path);
    configuration.extraCaCertificates = file.content;
    return {};
}

QString applyModel(const QString &value, Configuration &configuration)
{
    configuration.model = value;
    return {};
}

struct StringSetting
{
    const char *key;
    QString (*apply)(const QString &value, Configuration &configuration);
};

// Every setting of the chat client, each once. A missing or blank value keeps the default of
// the field it sets.
constexpr std::array<StringSetting, 3> settings = { {
    { "apiBaseURL", applyBaseURL },
    { "caCertificates", applyCaCertificates },
    { "model", applyModel },
} };

QString settingProblem(const StringSetting &setting, const QString &value,
                       Configuration &configuration)
{
    if (value.isEmpty())
        return {};
    const QString error = setting.apply(value, configuration);
    if (error.isEmpty())
        return {};
    return QCoreApplication::translate("OpenAIEndpointConfiguration",
                                       "The setting %1 is not usable: %2")
        .arg(QString::fromLatin1(setting.key), error);
}

} // namespace

QString OpenAIEndpointConfiguration::problemWith(const QString &key, const QString &value)
{
    Configuration scratch;
    for (const StringSetting &setting : settings) {
        if (key == QLatin1String(setting.key))
            return settingProblem(setting, value.trimmed(), scratch);
    }
    return {};
}

QUrl OpenAIEndpointConfiguration::defaultChatCompletionsURL()
{
    return QUrl(QStringLiteral("https://api.openai.com/v1/chat/completions"));
}

QUrl OpenAIEndpointConfiguration::modelsURL() const
{
    QString path = chatCompletionsURL.path();
    path.chop(chatCompletionsPath.size());
    QUrl models = chatCompletionsURL;
    models.setPath(path + QStringLiteral("/models"));
    return models;
}

QString OpenAIEndpointConfiguration::defaultModel()
{
    return QStringLiteral("gpt-4o-mini");
}

OpenAIEndpointConfiguration
OpenAIEndpointConfiguration::fromPreferences(const PreferencesStore &preferences,
                                             const QMap<QString, QString> &overrides)
{
    Configuration configuration;
    // Defaults in place of settings that exist but cannot be read would send the text to
    // whichever service is the default, not to the one the user chose. The store reported it.
    if (const QString readError = preferences.readError(); !readError.isEmpty()) {
        configuration.problem =
            QCoreApplication::translate("OpenAIEndpointConfiguration",
                                        "%1 Nothing is sent to any chat service until Brimlark "
                                        "can read it: correct the file, then start Brimlark "
                                        "again.",
                                        "%1 is the reason the settings file cannot be read")
                .arg(readError);
        return configuration;
    }
    QStringList problems;
    for (const StringSetting &setting : settings) {
        const QString key = QString::fromLatin1(setting.key);
        const QString value =
            overrides.value(key, preferences.stringValue(key).value_or(QString())).trimmed();
        if (const QString problem = settingProblem(setting, value, configuration);
            !problem.isEmpty())
            problems.append(problem);
    }
    configuration.problem = problems.join(QLatin1Char(' '));
    if (!configuration.isUsable()) {
        qCWarning(lcNetwork, "Failed to load the chat service settings: %ls",
                  qUtf16Printable(configuration.problem));
    }
    return configuration;
}
