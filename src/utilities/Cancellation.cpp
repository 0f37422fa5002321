#include "utilities/Cancellation.h"

CancellationToken::CancellationToken()
    : m_state(std::make_shared<CancellationSignal>())
{ }

void CancellationToken::cancel() const
{
    if (m_state->isCancelled)
        return;
    m_state->isCancelled = true;
    Q_EMIT m_state->cancelled();
}

void CancellationToken::onCancelled(QObject *context, std::function<void()> handler) const
{
    if (m_state->isCancelled) {
        handler();
        return;
    }
    QObject::connect(m_state.get(), &CancellationSignal::cancelled, context, std::move(handler),
                     Qt::SingleShotConnection);
}

// Its meta-object here rather than among all of the library's: the network process links this
// file alone, not every class of the program.
#include "moc_Cancellation.cpp"
