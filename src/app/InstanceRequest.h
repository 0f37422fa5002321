#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// What a second start of the program asks of the running one.
struct InstanceRequest
{
    enum class Kind { showMenu, runAction, quit };

    Kind kind = Kind::showMenu;
    // The action's name or identifier; only for runAction.
    QString action;

    friend bool operator==(const InstanceRequest &, const InstanceRequest &) = default;

    // One line of JSON, newline included.
    QByteArray toLine() const;
    // Reads one line without its newline; none when it is not a request of this form.
    static std::optional<InstanceRequest> fromLine(const QByteArray &line);
};

// The running instance's answer: done, or why not.
struct InstanceReply
{
    bool isOk = true;
    QString error;

    friend bool operator==(const InstanceReply &, const InstanceReply &) = default;

    QByteArray toLine() const;
    static std::optional<InstanceReply> fromLine(const QByteArray &line);
};

// Requests and replies are short; a longer line is refused rather than buffered.
constexpr qsizetype maximumInstanceLineBytes = 8192;
