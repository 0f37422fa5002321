#pragma once

#include "services/VersionNumber.h"

#include <QByteArrayView>
#include <QString>
#include <QUrl>

#include <optional>

// The newest release as the update feed describes it. The feed is one JSON object:
//
//     {"version": "0.2.0", "downloadPage": "https://example.org/brimlark/0.2.0",
//      "notes": "optional text shown with the offer"}
//
// Other keys are ignored. Nothing is downloaded from it: the user is only sent to the page.
struct ReleaseFeed
{
    static constexpr qsizetype maximumBytes = 256 * 1024;
    static constexpr qsizetype maximumNotesLength = 2000;

    VersionNumber version;
    QUrl downloadPage;
    QString notes;

    // Reads a feed's bytes; on failure `error` tells what is wrong, in one sentence. Pure: no
    // I/O, no global state, bounded by the input's size.
    static std::optional<ReleaseFeed> parse(QByteArrayView bytes, QString *error = nullptr);
};

// Whether `url` may be handed to the browser as a download page: http or https with a host.
bool isAcceptableDownloadPage(const QUrl &url);
