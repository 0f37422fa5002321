#pragma once

#include "views/markdown/BlockStackView.h"
#include "views/markdown/IncrementalMarkdownParser.h"

#include <QElapsedTimer>
#include <QString>
#include <QTimer>

// One answer rendered from Markdown: the stack of its blocks, so a scroll area can scroll it.
// Setting a text that extends the previous one (a streamed answer) re-reads only its open end.
// Texts are rendered at most once a frame, and only the latest: a stream that outpaces the
// screen costs no more.
class MarkdownTextView : public BlockStackView
{
    Q_OBJECT

public:
    explicit MarkdownTextView(QWidget *parent = nullptr);

    // Takes the text and renders it with the next frame (at once on the next turn of the event
    // loop when the last rendering is a frame ago); a newer text replaces one not yet shown.
    void setMarkdown(const QString &markdown);
    QString markdown() const { return m_markdown; }
    // Renders a text that is still waiting for its frame now.
    void renderPendingMarkdown();
    bool hasPendingMarkdown() const { return m_renderTimer.isActive(); }

    static constexpr int frameMilliseconds = 16;

protected:
    bool event(QEvent *event) override;

private:
    void render();

    IncrementalMarkdownParser m_parser;
    QString m_markdown; // the latest text, rendered or pending
    QTimer m_renderTimer;
    QElapsedTimer m_sinceRender;
};
