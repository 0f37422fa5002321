#pragma once

#include "models/CustomAction.h"

#include <QList>
#include <QString>

#include <optional>

// The action a user names on the command line: by identifier, else by its exact name, else by
// its name in any letter case; the first match in list order.
std::optional<CustomAction> actionMatching(const QList<CustomAction> &actions,
                                           const QString &nameOrID);
