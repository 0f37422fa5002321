#pragma once

#include "services/UpdateCheckResult.h"

#include <QMessageBox>

// Tells the outcome of an update check. A newer version comes with "Open Download Page",
// which opens its page in the browser (http and https pages only); nothing is downloaded.
class UpdateCheckDialog : public QMessageBox
{
    Q_OBJECT
public:
    explicit UpdateCheckDialog(const UpdateCheckResult &result, QWidget *parent = nullptr);

    // Shows a dialog for `result` that deletes itself when closed.
    static UpdateCheckDialog *present(const UpdateCheckResult &result);

    QAbstractButton *downloadButton() const { return m_downloadButton; }

private:
    QAbstractButton *m_downloadButton = nullptr;
};
