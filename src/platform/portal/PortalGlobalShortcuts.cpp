#include "platform/portal/PortalGlobalShortcuts.h"

#include "platform/portal/PortalNames.h"
#include "platform/portal/PortalRequest.h"
#include "platform/portal/PortalShortcutTrigger.h"
#include "utilities/Logging.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>

#include <optional>

using namespace std::chrono_literals;

namespace {

// One entry of the portal's a(sa{sv}) shortcut lists.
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
constexpr int closeTimeoutMs = 10000;
// KDE's backend names a program's shortcuts after its session's token where the portal knows
// no application id for it (a program not started from its desktop entry): a token that stays
// the same keeps them under one name from start to start, and keys that the user changed stay.
const QString sessionToken = QStringLiteral("brimlark");
const QString shortcutsKey = QStringLiteral("shortcuts");

QList<PortalShortcut> portalShortcuts(const QList<HotkeyGrab> &grabs)
{
    QList<PortalShortcut> shortcuts;
    for (const HotkeyGrab &grab : grabs) {
        QVariantMap properties { { QStringLiteral("description"), grab.description } };
        const QString trigger = portalShortcutTrigger(grab.combo);
        if (!trigger.isEmpty())
            properties.insert(QStringLiteral("preferred_trigger"), trigger);
        shortcuts << PortalShortcut { grab.id, properties };
    }
    return shortcuts;
}

// The identifiers in an a(sa{sv}) list of shortcuts; nothing for a value of another type.
std::optional<QSet<QString>> shortcutIdsIn(const QVariant &value)
{
    if (value.metaType() != QMetaType::fromType<QDBusArgument>())
        return std::nullopt;
    const auto argument = value.value<QDBusArgument>();
    if (argument.currentSignature() != QLatin1String("a(sa{sv})"))
        return std::nullopt;
    QSet<QString> ids;
    for (const PortalShortcut &shortcut : qdbus_cast<QList<PortalShortcut>>(argument))
        ids.insert(shortcut.id);
    return ids;
}

QString sessionPathFrom(const QVariantMap &results)
{
    const QVariant handle = results.value(QStringLiteral("session_handle"));
    if (handle.metaType() == QMetaType::fromType<QDBusObjectPath>())
        return handle.value<QDBusObjectPath>().path();
    return handle.toString();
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
    , m_activated(
          bus, PortalNames::path, PortalNames::globalShortcuts, QStringLiteral("Activated"),
          [this](const QDBusMessage &message) { handleActivated(message); }, this)
    , m_shortcutsChanged(
          bus, PortalNames::path, PortalNames::globalShortcuts, QStringLiteral("ShortcutsChanged"),
          [this](const QDBusMessage &message) { handleShortcutsChanged(message); }, this)
{
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<QList<PortalShortcut>>();
    m_syncTimer.setSingleShot(true);
    m_syncTimer.setInterval(0);
    connect(&m_syncTimer, &QTimer::timeout, this, &PortalGlobalShortcuts::sync);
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
    if (!m_session.isEmpty())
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
        if (!m_session.isEmpty())
            closeSession();
        m_asked.clear();
        return;
    }
    if (m_wanted == m_asked)
        return;
    if (m_session.isEmpty())
        createSession(m_wanted, sessionToken);
    else
        replaceSession();
}

void PortalGlobalShortcuts::createSession(const QList<HotkeyGrab> &grabs, const QString &token)
{
    m_asked = grabs;
    m_unbound.clear();
    // Known before the answer, so that a press right after the desktop took the shortcuts
    // counts.
    m_session = PortalRequest::handlePath(m_bus, QStringLiteral("session"), token);
    auto *request = new PortalRequest(m_bus, sessionTimeout, this);
    m_pending = request;
    connect(
        request, &PortalRequest::finished, this,
        [this, request, grabs, token](PortalRequest::Outcome outcome, const QVariantMap &results) {
            request->deleteLater();
            m_pending = nullptr;
            if (outcome == PortalRequest::Outcome::success) {
                if (const QString path = sessionPathFrom(results); !path.isEmpty())
                    m_session = path;
                bind();
                return;
            }
            m_session.clear();
            // A backend that outlived a restart of the portal still holds our session of
            // that name.
            if (outcome == PortalRequest::Outcome::failed && token == sessionToken) {
                createSession(grabs, PortalRequest::uniqueToken());
                return;
            }
            reportUnbound(problemOf(outcome));
            m_syncTimer.start();
        });
    request->start(PortalNames::globalShortcuts, QStringLiteral("CreateSession"), {},
                   { { QStringLiteral("session_handle_token"), token },
                     { shortcutsKey, QVariant::fromValue(portalShortcuts(grabs)) } });
}

void PortalGlobalShortcuts::bind()
{
    auto *request = new PortalRequest(m_bus, bindTimeout, this);
    m_pending = request;
    connect(request, &PortalRequest::finished, this,
            [this, request](PortalRequest::Outcome outcome, const QVariantMap &results) {
                request->deleteLater();
                m_pending = nullptr;
                if (outcome != PortalRequest::Outcome::success) {
                    reportUnbound(problemOf(outcome));
                } else if (const auto ids = shortcutIdsIn(results.value(shortcutsKey))) {
                    acceptBound(*ids);
                } else {
                    // Some backends answer a confirmed bind without the list.
                    listShortcuts();
                    return;
                }
                m_syncTimer.start();
            });
    request->start(PortalNames::globalShortcuts, QStringLiteral("BindShortcuts"),
                   { QVariant::fromValue(QDBusObjectPath(m_session)),
                     QVariant::fromValue(portalShortcuts(m_asked)), QString() },
                   {});
}

void PortalGlobalShortcuts::listShortcuts()
{
    auto *request = new PortalRequest(m_bus, sessionTimeout, this);
    m_pending = request;
    connect(request, &PortalRequest::finished, this,
            [this, request](PortalRequest::Outcome outcome, const QVariantMap &results) {
                request->deleteLater();
                m_pending = nullptr;
                if (outcome == PortalRequest::Outcome::success)
                    acceptBound(
                        shortcutIdsIn(results.value(shortcutsKey)).value_or(QSet<QString>()));
                else
                    reportUnbound(problemOf(outcome));
                m_syncTimer.start();
            });
    request->start(PortalNames::globalShortcuts, QStringLiteral("ListShortcuts"),
                   { QVariant::fromValue(QDBusObjectPath(m_session)) }, {});
}

void PortalGlobalShortcuts::replaceSession()
{
    // The new session takes this one's token: it may be asked for only once the portal let
    // this one go.
    auto *closing = new QDBusPendingCallWatcher(closeSession(), this);
    m_pending = closing;
    connect(closing, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher *call) {
                call->deleteLater();
                m_pending = nullptr;
                m_syncTimer.start();
            });
}

QDBusPendingCall PortalGlobalShortcuts::closeSession()
{
    const QDBusPendingCall call = m_bus.asyncCall(
        QDBusMessage::createMethodCall(PortalNames::service, m_session, PortalNames::session,
                                       QStringLiteral("Close")),
        closeTimeoutMs);
    m_session.clear();
    return call;
}

void PortalGlobalShortcuts::forgetPortal()
{
    delete m_pending;
    m_session.clear();
    m_asked.clear();
}

void PortalGlobalShortcuts::acceptBound(const QSet<QString> &boundIds)
{
    QSet<QString> unbound;
    QStringList names;
    for (const HotkeyGrab &grab : std::as_const(m_asked)) {
        if (boundIds.contains(grab.id))
            continue;
        unbound.insert(grab.id);
        names << QStringLiteral("%1 (%2)").arg(
            grab.description, grab.combo.linuxDisplayString(HotkeyCombo::Wording::english));
    }
    if (unbound == m_unbound)
        return;
    m_unbound = unbound;
    if (unbound.isEmpty())
        return;
    report(QStringLiteral("the desktop bound %1 of %2; not bound: %3")
               .arg(m_asked.size() - unbound.size())
               .arg(m_asked.size())
               .arg(names.join(QStringLiteral(", "))));
    if (m_unboundHandler)
        m_unboundHandler();
}

void PortalGlobalShortcuts::reportUnbound(const QString &problem)
{
    for (const HotkeyGrab &grab : std::as_const(m_asked))
        m_unbound.insert(grab.id);
    report(problem);
    if (m_unboundHandler)
        m_unboundHandler();
}

void PortalGlobalShortcuts::handleActivated(const QDBusMessage &message)
{
    if (message.signature() != QLatin1String("osta{sv}") || !m_pressHandler)
        return;
    const QVariantList arguments = message.arguments();
    if (arguments.at(0).value<QDBusObjectPath>().path() != m_session)
        return;
    // The portal activates only what it bound, and only what the session was offered.
    const QString id = arguments.at(1).toString();
    for (const HotkeyGrab &grab : std::as_const(m_asked)) {
        if (grab.id == id) {
            m_pressHandler(
                InputEvent { InputEventType::keyDown, grab.combo.keyCode, grab.combo.modifiers });
            return;
        }
    }
}

void PortalGlobalShortcuts::handleShortcutsChanged(const QDBusMessage &message)
{
    // While a request is out, its answer tells the same and more.
    if (message.signature() != QLatin1String("oa(sa{sv})") || m_pending)
        return;
    const QVariantList arguments = message.arguments();
    if (m_session.isEmpty() || arguments.at(0).value<QDBusObjectPath>().path() != m_session)
        return;
    if (const auto ids = shortcutIdsIn(arguments.at(1)))
        acceptBound(*ids);
}

void PortalGlobalShortcuts::report(const QString &problem)
{
    qCWarning(lcHotkeys, "Failed to bind global shortcuts: %ls", qUtf16Printable(problem));
}
