#include "services/CustomActionManager.h"

#include "services/settings/PreferencesStore.h"
#include "utilities/Logging.h"

#include <algorithm>
#include <exception>
#include <set>

namespace {

// Position of a default identifier in the canonical order; any other identifier ranks first.
int defaultRank(const QUuid &id)
{
    if (id == CustomAction::explainScreenID)
        return 1;
    if (id == CustomAction::translateID)
        return 2;
    return 0;
}

std::set<QUuid> defaultFlaggedIDs(const QList<CustomAction> &actions)
{
    std::set<QUuid> ids;
    for (const CustomAction &action : actions) {
        if (action.isDefault)
            ids.insert(action.id);
    }
    return ids;
}

// Several actions with one identifier come from two starts that seeded the defaults at once,
// or a crash between the writes of one start: the later ones are dropped. A later one that
// differs (an edited copy of a default, say) becomes an action of its own with a new identifier
// rather than being lost.
QList<CustomAction> withUniqueIDs(const QList<CustomAction> &actions)
{
    QList<CustomAction> unique;
    std::set<QUuid> ids;
    for (CustomAction action : actions) {
        if (ids.contains(action.id)) {
            const bool copy = std::any_of(unique.cbegin(), unique.cend(),
                                          [&](const CustomAction &kept) { return kept == action; });
            if (copy)
                continue;
            action.id = QUuid::createUuid();
        }
        ids.insert(action.id);
        unique.append(action);
    }
    return unique;
}

} // namespace

CustomActionManager::CustomActionManager(PreferencesStore &preferences, QObject *parent)
    : QObject(parent)
    , m_preferences(preferences)
{
    // Once both are done, a start only reads, without the file's lock: writers replace the file
    // whole, and taking the lock waits for the disk.
    if (m_preferences.boolValue(hasInitializedKey) && m_preferences.boolValue(promptMigrationKey)) {
        loadActions();
        return;
    }
    // Seeding must see the loaded list, and the prompt update the seeded one. One update: the
    // list and both flags reach the store together, so neither a crash nor a second instance
    // starting at the same time can see the defaults without the flag that says they are there.
    m_preferences.update([this] {
        loadActions();
        initializeDefaultActionsIfNeeded();
        migrateDefaultPromptsIfNeeded();
    });
}

bool CustomActionManager::hasMissingDefaultActions() const
{
    const std::set<QUuid> ids = defaultFlaggedIDs(m_actions);
    for (const CustomAction &defaultAction : CustomAction::defaultActions()) {
        if (!ids.contains(defaultAction.id))
            return true;
    }
    return false;
}

void CustomActionManager::addAction(const CustomAction &action)
{
    QList<CustomAction> actions = m_actions;
    actions.append(action);
    setActions(std::move(actions));
    saveActions();
}

void CustomActionManager::updateAction(const CustomAction &action)
{
    const auto sameID = [&](const CustomAction &each) { return each.id == action.id; };
    const auto found = std::find_if(m_actions.cbegin(), m_actions.cend(), sameID);
    if (found == m_actions.cend())
        return;
    QList<CustomAction> actions = m_actions;
    actions[found - m_actions.cbegin()] = action;
    setActions(std::move(actions));
    saveActions();
}

void CustomActionManager::deleteAction(const CustomAction &action)
{
    QList<CustomAction> actions = m_actions;
    actions.removeIf([&](const CustomAction &each) { return each.id == action.id; });
    setActions(std::move(actions));
    saveActions();
}

std::optional<CustomAction> CustomActionManager::getAction(const QUuid &id) const
{
    for (const CustomAction &action : m_actions) {
        if (action.id == id)
            return action;
    }
    return std::nullopt;
}

void CustomActionManager::restoreDefaultActions()
{
    // Taken once: a default inserted below does not count as present for the next one.
    const std::set<QUuid> presentIDs = defaultFlaggedIDs(m_actions);
    for (const CustomAction &defaultAction : CustomAction::defaultActions()) {
        if (presentIDs.contains(defaultAction.id))
            continue;
        // Before the first user action, or at the end when there is none.
        const auto firstUserAction =
            std::find_if(m_actions.cbegin(), m_actions.cend(),
                         [](const CustomAction &action) { return !action.isDefault; });
        QList<CustomAction> actions = m_actions;
        actions.insert(firstUserAction - m_actions.cbegin(), defaultAction);
        setActions(std::move(actions));
    }

    QList<CustomAction> sorted = m_actions;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const CustomAction &a, const CustomAction &b) {
                         if (!a.isDefault)
                             return false;
                         if (!b.isDefault)
                             return true;
                         return defaultRank(a.id) < defaultRank(b.id);
                     });
    setActions(std::move(sorted));
    saveActions();
}

void CustomActionManager::saveActions()
{
    QByteArray encoded;
    try {
        encoded = encodeCustomActions(m_actions);
    } catch (const std::exception &error) {
        qCWarning(lcActions, "Failed to save custom actions: %s", error.what());
        return;
    }
    if (!m_unreadableList) {
        m_preferences.setData(userDefaultsKey, encoded);
        return;
    }
    // The user's unreadable list (perhaps one typo away from right) moves aside in the same
    // write instead of being overwritten.
    m_preferences.update([&] {
        m_preferences.setData(unreadableKey, *m_unreadableList);
        m_preferences.setData(userDefaultsKey, encoded);
    });
    m_unreadableList.reset();
}

void CustomActionManager::loadActions()
{
    const std::optional<QByteArray> stored = m_preferences.data(userDefaultsKey);
    if (!stored)
        return;
    try {
        setActions(withUniqueIDs(decodeCustomActions(*stored)));
    } catch (const std::exception &error) {
        // The stored bytes stay as they are until the next save moves them aside.
        m_loadProblem = QString::fromUtf8(error.what());
        m_unreadableList = *stored;
        qCWarning(lcActions, "Failed to load custom actions: %ls", qUtf16Printable(m_loadProblem));
    }
}

void CustomActionManager::initializeDefaultActionsIfNeeded()
{
    if (m_preferences.boolValue(hasInitializedKey))
        return;
    // The fresh copies come first; a stored copy of a default is kept only where it differs.
    setActions(withUniqueIDs(CustomAction::defaultActions() + m_actions));
    saveActions();
    m_preferences.setBoolValue(hasInitializedKey, true);
}

void CustomActionManager::migrateDefaultPromptsIfNeeded()
{
    if (m_preferences.boolValue(promptMigrationKey))
        return;
    QList<CustomAction> actions = m_actions;
    bool changed = false;
    const QList<CustomAction> defaults = CustomAction::defaultActions();
    for (CustomAction &action : actions) {
        // Edited defaults carry isDefault false and keep whatever the user wrote.
        if (!action.isDefault)
            continue;
        const auto matching =
            std::find_if(defaults.cbegin(), defaults.cend(),
                         [&](const CustomAction &each) { return each.id == action.id; });
        if (matching != defaults.cend() && action.prompt != matching->prompt) {
            action.prompt = matching->prompt;
            changed = true;
        }
    }
    if (changed) {
        setActions(std::move(actions));
        saveActions();
    }
    m_preferences.setBoolValue(promptMigrationKey, true);
}

void CustomActionManager::setActions(QList<CustomAction> actions)
{
    m_actions = std::move(actions);
    Q_EMIT actionsChanged();
}
