#include "platform/portal/PortalGlobalShortcuts.h"

#include "platform/portal/GlobalShortcutsPortalSignals.h"
#include "platform/portal/PortalNames.h"
#include "platform/portal/PortalRequest.h"
#include "platform/portal/PortalShortcutTrigger.h"
#include "utilities/Logging.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>

using namespace std::chrono_literals;

namespace {

// One entry of BindShortcuts' a(sa{sv}).
struct PortalShortcut
{
    QString id;
    QVariantMap properties;
};

QDBusArgument &operator<<(QDBusArgument &argument, const PortalShortcut &shortcut)
{
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument &operator>>(const QDBusArgument &argument, PortalShortcut &shortcut)
{
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

} // namespace

Q_DECLARE_METATYPE(PortalShortcut)

namespace {

constexpr auto sessionTimeout = 30s;
// Binding may show the user a dialog to confirm the shortcuts.
constexpr auto bindTimeout = 3min;

QString sessionPathFrom(const QVariantMap &results)
{
    const QVariant handle = results.value(QStringLiteral("session_handle"));
    if (handle.metaType() == QMetaType::fromType<QDBusObjectPath>())
        return handle.value<QDBusObjectPath>().path();
    return handle.toString();
}

// The shortcuts the desktop bound, as its answer lists them.
qsizetype boundCount(const QVariantMap &results)
{
    const QVariant shortcuts = results.value(QStringLiteral("shortcuts"));
    if (shortcuts.metaType() != QMetaType::fromType<QDBusArgument>())
        return 0;
    QList<PortalShortcut> bound;
    shortcuts.value<QDBusArgument>() >> bound;
    return bound.size();
}

QString problemOf(PortalRequest::Outcome outcome)
{
    switch (outcome) {
    case PortalRequest::Outcome::cancelled:
        return QStringLiteral("the request was cancelled");
    case PortalRequest::Outcome::timedOut:
        return QStringLiteral("the desktop portal did not answer in time");
    default:
        return QStringLiteral("the desktop portal refused them");
    }
}

} // namespace

PortalGlobalShortcuts::PortalGlobalShortcuts(const QDBusConnection &bus)
    : m_bus(bus)
    , m_portalWatcher(PortalNames::service, bus, QDBusServiceWatcher::WatchForOwnerChange)
    , m_signals(std::make_unique<GlobalShortcutsPortalSignals>(bus))
{
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<QList<PortalShortcut>>();
    m_syncTimer.setSingleShot(true);
    m_syncTimer.setInterval(0);
    connect(&m_syncTimer, &QTimer::timeout, this, &PortalGlobalShortcuts::sync);
    connect(m_signals.get(), &GlobalShortcutsPortalSignals::Activated, this,
            [this](const QDBusObjectPath &session, const QString &id) {
                handleActivated(session, id);
            });
    // A portal that restarts has forgotten our session; one that stops takes it along.
    connect(&m_portalWatcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString &, const QString &, const QString &newOwner) {
                forgetPortal();
                if (!newOwner.isEmpty())
                    m_syncTimer.start();
            });
}

PortalGlobalShortcuts::~PortalGlobalShortcuts()
{
    delete m_pending;
    closeSession();
}

QList<HotkeyCombo> PortalGlobalShortcuts::setGrabs(const QList<HotkeyGrab> &grabs)
{
    m_wanted = grabs;
    // Callers change the set in bursts (a check for a taken combination grabs and restores):
    // only the last set of a burst reaches the portal.
    m_syncTimer.start();
    return {};
}

void PortalGlobalShortcuts::sync()
{
    if (m_pending)
        return; // runs again when the answer is in
    if (m_wanted.isEmpty()) {
        closeSession();
        m_asked.clear();
        return;
    }
    if (m_wanted == m_asked)
        return;
    if (m_session.isEmpty())
        createSession();
    else
        bind(m_wanted);
}

void PortalGlobalShortcuts::createSession()
{
    auto *request = new PortalRequest(m_bus, sessionTimeout, this);
    m_pending = request;
    connect(request, &PortalRequest::finished, this,
            [this, request](PortalRequest::Outcome outcome, const QVariantMap &results) {
                request->deleteLater();
                m_pending = nullptr;
                m_session = outcome == PortalRequest::Outcome::success ? sessionPathFrom(results)
                                                                       : QString();
                if (m_session.isEmpty()) {
                    m_asked = m_wanted;
                    report(problemOf(outcome));
                }
                m_syncTimer.start();
            });
    request->start(PortalNames::globalShortcuts, QStringLiteral("CreateSession"), {},
                   { { QStringLiteral("session_handle_token"), PortalRequest::uniqueToken() } });
}

void PortalGlobalShortcuts::bind(const QList<HotkeyGrab> &grabs)
{
    QList<PortalShortcut> shortcuts;
    for (const HotkeyGrab &grab : grabs) {
        QVariantMap properties { { QStringLiteral("description"), grab.description } };
        const QString trigger = portalShortcutTrigger(grab.combo);
        if (!trigger.isEmpty())
            properties.insert(QStringLiteral("preferred_trigger"), trigger);
        shortcuts << PortalShortcut { grab.id, properties };
    }
    m_asked = grabs;
    auto *request = new PortalRequest(m_bus, bindTimeout, this);
    m_pending = request;
    connect(request, &PortalRequest::finished, this,
            [this, request, grabs](PortalRequest::Outcome outcome, const QVariantMap &results) {
                request->deleteLater();
                m_pending = nullptr;
                if (outcome != PortalRequest::Outcome::success)
                    report(problemOf(outcome));
                else if (boundCount(results) == 0)
                    report(QStringLiteral("the desktop bound none of them"));
                else
                    m_bound = grabs;
                m_syncTimer.start();
            });
    request->start(PortalNames::globalShortcuts, QStringLiteral("BindShortcuts"),
                   { QVariant::fromValue(QDBusObjectPath(m_session)),
                     QVariant::fromValue(shortcuts), QString() },
                   {});
}

void PortalGlobalShortcuts::closeSession()
{
    if (!m_session.isEmpty()) {
        m_bus.asyncCall(QDBusMessage::createMethodCall(
            PortalNames::service, m_session, PortalNames::session, QStringLiteral("Close")));
    }
    m_session.clear();
    m_bound.clear();
}

void PortalGlobalShortcuts::forgetPortal()
{
    delete m_pending;
    m_session.clear();
    m_bound.clear();
    m_asked.clear();
}

void PortalGlobalShortcuts::handleActivated(const QDBusObjectPath &sessionHandle,
                                            const QString &shortcutId)
{
    if (sessionHandle.path() != m_session || !m_handler)
        return;
    for (const HotkeyGrab &grab : std::as_const(m_bound)) {
        if (grab.id == shortcutId) {
            m_handler(
                InputEvent { InputEventType::keyDown, grab.combo.keyCode, grab.combo.modifiers });
            return;
        }
    }
}

void PortalGlobalShortcuts::report(const QString &problem)
{
    qCWarning(lcHotkeys, "Failed to bind global shortcuts: %ls", qUtf16Printable(problem));
    if (m_unboundHandler)
        m_unboundHandler();
}
