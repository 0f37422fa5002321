#pragma once

#include "views/popup/ConversationMessage.h"

#include <QList>
#include <QString>

// The asked-about text as the popup header shows it: whole up to 100 user-perceived characters
// (extended grapheme clusters), otherwise its first 100 followed by "...".
QString truncatedOriginalText(const QString &originalText);

// What "Copy Result" puts on the clipboard: the assistant answers in order, separated by one
// empty line, without the user's questions and without white space at either end.
QString allContent(const QList<ConversationMessage> &conversation);

// What "Replace Selection" pastes over `selection`: the latest answer as received (its Markdown
// source: the place it goes is mostly plain text), with the white space at its ends replaced by
// that of the selection, so a selected line keeps its line break. Empty while the conversation
// does not end with an answer.
QString replacementText(const QList<ConversationMessage> &conversation, const QString &selection);
// Whether replacementText has something to paste, without building it: streamed answers ask
// this for every chunk.
bool hasReplacement(const QList<ConversationMessage> &conversation);
