#include "support/LoggedMessages.h"

#include <QMutexLocker>

namespace {
LoggedMessages *s_current = nullptr;
QtMessageHandler s_previous = nullptr;
} // namespace

LoggedMessages::LoggedMessages()
{
    Q_ASSERT(!s_current);
    s_current = this;
    s_previous = qInstallMessageHandler(&LoggedMessages::handle);
}

LoggedMessages::~LoggedMessages()
{
    qInstallMessageHandler(s_previous);
    s_current = nullptr;
}

QStringList LoggedMessages::texts(const char *category, QtMsgType type) const
{
    const QMutexLocker lock(&m_mutex);
    QStringList texts;
    for (const Message &message : m_messages) {
        if (message.type == type && message.category == QLatin1String(category))
            texts.append(message.text);
    }
    return texts;
}

void LoggedMessages::handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    const QLatin1String category(context.category ? context.category : "");
    if (!category.startsWith(QLatin1String("brimlark."))) {
        s_previous(type, context, text);
        return;
    }
    const QMutexLocker lock(&s_current->m_mutex);
    s_current->m_messages.append({ category, type, text });
}
