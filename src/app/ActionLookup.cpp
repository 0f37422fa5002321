#include "app/ActionLookup.h"

#include <QUuid>

#include <functional>

std::optional<CustomAction> actionMatching(const QList<CustomAction> &actions,
                                           const QString &nameOrID)
{
    const QUuid id = QUuid::fromString(nameOrID.trimmed());
    const std::function<bool(const CustomAction &)> rules[] = {
        [&](const CustomAction &action) { return !id.isNull() && action.id == id; },
        [&](const CustomAction &action) { return action.name == nameOrID; },
        [&](const CustomAction &action) {
            return action.name.compare(nameOrID, Qt::CaseInsensitive) == 0;
        },
        // The name the menu shows, in the user's language.
        [&](const CustomAction &action) {
            return action.displayName().compare(nameOrID, Qt::CaseInsensitive) == 0;
        },
    };
    for (const auto &matches : rules) {
        for (const CustomAction &action : actions) {
            if (matches(action))
                return action;
        }
    }
    return std::nullopt;
}
