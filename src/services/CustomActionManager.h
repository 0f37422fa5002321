#pragma once

#include "models/CustomAction.h"

#include <QList>
#include <QObject>
#include <QUuid>

#include <optional>

class PreferencesStore;

// The single owner of the user's custom actions: keeps them in list order, publishes every
// change and persists the whole list after each one.
class CustomActionManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QList<CustomAction> actions READ actions NOTIFY actionsChanged)
    Q_PROPERTY(bool hasMissingDefaultActions READ hasMissingDefaultActions NOTIFY actionsChanged)

public:
    static inline const QString userDefaultsKey = QStringLiteral("customActions");
    static inline const QString hasInitializedKey = QStringLiteral("hasInitializedDefaultActions");
    static inline const QString promptMigrationKey =
        QStringLiteral("hasUpdatedDefaultPrompts_v1.4");
    // Where an unreadable stored list goes when the first save replaces it, so it is not lost.
    static inline const QString unreadableKey = QStringLiteral("customActionsUnreadable");

    // Loads the stored list, seeds the defaults once and updates the default prompts once.
    explicit CustomActionManager(PreferencesStore &preferences, QObject *parent = nullptr);

    const QList<CustomAction> &actions() const { return m_actions; }
    bool hasMissingDefaultActions() const;
    // Why the stored list could not be read at start; empty when it could (or there was none).
    QString loadProblem() const { return m_loadProblem; }
    // True once a save has moved the unreadable list to `unreadableKey`.
    bool hasKeptUnreadableList() const { return !m_loadProblem.isEmpty() && !m_unreadableList; }

    void addAction(const CustomAction &action);
    void updateAction(const CustomAction &action);
    void deleteAction(const CustomAction &action);
    std::optional<CustomAction> getAction(const QUuid &id) const;
    void restoreDefaultActions();
    void saveActions();

Q_SIGNALS:
    void actionsChanged();

private:
    void loadActions();
    void initializeDefaultActionsIfNeeded();
    void migrateDefaultPromptsIfNeeded();
    void setActions(QList<CustomAction> actions);

    PreferencesStore &m_preferences;
    QList<CustomAction> m_actions;
    QString m_loadProblem;
    // The bytes that could not be read, until a save has put them under `unreadableKey`.
    std::optional<QByteArray> m_unreadableList;
};
