#pragma once

#include "services/ReleaseFeed.h"

#include <QString>

#include <optional>

// The outcome of one look at the update feed.
struct UpdateCheckResult
{
    enum class Outcome { updateAvailable, upToDate, failed };

    Outcome outcome = Outcome::failed;
    QString currentVersion;
    // updateAvailable and upToDate: what the feed says.
    std::optional<ReleaseFeed> release;
    // failed: why, in one sentence.
    QString error;
};
