#include "views/apikey/FirstLaunchWindow.h"

#include "views/apikey/APIKeyForm.h"
#include "views/apikey/FirstLaunchAPIKeyView.h"
#include "views/tray/BrimlarkIcon.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QVBoxLayout>

FirstLaunchWindow::FirstLaunchWindow(KeychainManager &keychain, OpenAIAPIService &service)
    : QWidget(nullptr,
              Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                  | Qt::WindowCloseButtonHint)
    , m_form(nullptr)
{
    setObjectName(QStringLiteral("FirstLaunchWindow"));
    setWindowTitle(QStringLiteral("Welcome to Brimlark"));
    setWindowIcon(BrimlarkIcon::applicationIcon());
    setAttribute(Qt::WA_DeleteOnClose);
    // Writing false closes the window; writing true changes nothing.
    m_form = new FirstLaunchAPIKeyView(
        keychain, service,
        [this](bool isPresented) {
            if (!isPresented)
                close();
        },
        this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_form, 0, Qt::AlignHCenter | Qt::AlignTop);
    setFixedSize(std::max(450, m_form->sizeHint().width()),
                 std::max(400, m_form->sizeHint().height()));
}

void FirstLaunchWindow::present()
{
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    show();
    raise();
    activateWindow();
    m_form->form()->keyField()->lineEdit()->setFocus();
}
