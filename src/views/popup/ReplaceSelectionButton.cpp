#include "views/popup/ReplaceSelectionButton.h"

#include "views/popup/PopupState.h"
#include "views/popup/PopupSymbols.h"
#include "views/popup/PopupText.h"
#include "views/widgets/DesktopStyle.h"

namespace {
constexpr int symbolSize = 11;
} // namespace

ReplaceSelectionButton::ReplaceSelectionButton(PopupState &state, QWidget *parent)
    : QPushButton(parent)
    , m_state(state)
{
    setObjectName(QStringLiteral("replaceSelectionButton"));
    setFont(DesktopStyle::systemFont(11));
    setIconSize(QSize(symbolSize, symbolSize));
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::ArrowCursor);
    setIcon(popupSymbolIcon(QStringLiteral("text.cursor"), symbolSize,
                            DesktopStyle::primaryText(palette())));
    connect(this, &QPushButton::clicked, this, &ReplaceSelectionButton::replaceRequested);
    for (const auto change :
         { &PopupState::isLoadingChanged, &PopupState::conversationHistoryChanged,
           &PopupState::noteChanged, &PopupState::replaceUnavailableReasonChanged,
           &PopupState::isReplacingChanged })
        connect(&m_state, change, this, &ReplaceSelectionButton::updateLook);
    updateLook();
}

QString ReplaceSelectionButton::explanation() const
{
    if (!m_state.replaceUnavailableReason().isEmpty())
        return m_state.replaceUnavailableReason();
    if (m_state.isReplacing())
        return tr("Pasting the answer over the selection...");
    if (m_state.isLoading())
        return tr("Available once the answer is complete");
    // A cut-off answer would replace the whole selection with part of what it should be.
    if (m_state.note())
        return tr("Only a complete answer can replace the selection: %1").arg(*m_state.note());
    if (!hasReplacement(m_state.conversationHistory()))
        return tr("There is no answer to replace the selection with");
    return tr("Paste this answer over the selected text, in the window it came from");
}

bool ReplaceSelectionButton::canReplace(const PopupState &state)
{
    return !state.isLoading() && !state.isReplacing() && !state.note()
        && state.replaceUnavailableReason().isEmpty()
        && hasReplacement(state.conversationHistory());
}

void ReplaceSelectionButton::updateLook()
{
    const bool isEnabled = canReplace(m_state);
    const QString label = m_state.isReplacing() ? tr("Replacing...") : tr("Replace Selection");
    if (text() != label)
        setText(label);
    if (this->isEnabled() != isEnabled)
        setEnabled(isEnabled);
    const QString tip = explanation();
    if (toolTip() != tip) {
        setToolTip(tip);
        setAccessibleDescription(tip);
    }
}
