#pragma once

#include <QString>
#include <QUuid>

// One entry of the popup's conversation. Identity and role are fixed when the message is
// created; the content grows while an answer streams in.
class ConversationMessage
{
public:
    // `role` is "user" or "assistant"; the message gets a fresh random (version 4) identifier.
    ConversationMessage(const QString &role, const QString &content)
        : m_id(QUuid::createUuid())
        , m_role(role)
        , m_content(content)
    { }

    const QUuid &id() const { return m_id; }
    const QString &role() const { return m_role; }
    const QString &content() const { return m_content; }
    void setContent(const QString &content) { m_content = content; }

    friend bool operator==(const ConversationMessage &, const ConversationMessage &) = default;

private:
    // No setters for these: a message keeps its identity and role for life, while the list that
    // holds the messages can still copy and move them.
    QUuid m_id;
    QString m_role;
    QString m_content;
};
