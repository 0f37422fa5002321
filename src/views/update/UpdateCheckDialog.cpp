#include "views/update/UpdateCheckDialog.h"

#include "views/tray/BrimlarkIcon.h"

#include <QDesktopServices>
#include <QPushButton>

UpdateCheckDialog::UpdateCheckDialog(const UpdateCheckResult &result, QWidget *parent)
    : QMessageBox(parent)
{
    setObjectName(QStringLiteral("UpdateCheckDialog"));
    setWindowTitle(tr("Software Update"));
    setWindowIcon(BrimlarkIcon::applicationIcon());
    setIconPixmap(BrimlarkIcon::applicationIcon().pixmap(64, 64));
    setTextFormat(Qt::PlainText);
    switch (result.outcome) {
    case UpdateCheckResult::Outcome::updateAvailable: {
        setText(tr("A new version of Brimlark is available."));
        QString details = tr("Brimlark %1 is available; you have version %2.")
                              .arg(result.release->version.toString(), result.currentVersion);
        if (!result.release->notes.isEmpty())
            details += QStringLiteral("\n\n") + result.release->notes;
        setInformativeText(details);
        QPushButton *download = addButton(tr("Open Download Page"), QMessageBox::AcceptRole);
        addButton(tr("Later"), QMessageBox::RejectRole);
        setDefaultButton(download);
        m_downloadButton = download;
        const QUrl page = result.release->downloadPage;
        connect(download, &QPushButton::clicked, this, [page] {
            if (isAcceptableDownloadPage(page))
                QDesktopServices::openUrl(page);
        });
        break;
    }
    case UpdateCheckResult::Outcome::upToDate:
        setText(tr("You're up to date!"));
        setInformativeText(
            tr("Brimlark %1 is currently the newest version.").arg(result.currentVersion));
        setStandardButtons(QMessageBox::Ok);
        break;
    case UpdateCheckResult::Outcome::failed:
        setIcon(QMessageBox::Warning);
        setText(tr("Brimlark could not check for updates."));
        setInformativeText(result.error);
        setStandardButtons(QMessageBox::Ok);
        break;
    }
}

UpdateCheckDialog *UpdateCheckDialog::present(const UpdateCheckResult &result)
{
    auto *dialog = new UpdateCheckDialog(result);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
    return dialog;
}
