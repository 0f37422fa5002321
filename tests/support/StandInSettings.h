#pragma once

#include <QByteArray>
#include <QString>

class ChatStandIn;

// The user's settings file of a test session, pointed at the chat-completions stand-in.
namespace StandInSettings {

// Where the program reads the user's settings file.
QString settingsFilePath();
// Writes the user's settings file so that the program talks to `standIn`, followed by
// `extraLines`.
bool writeSettingsFor(const ChatStandIn &standIn, const QByteArray &extraLines = {});

} // namespace StandInSettings
