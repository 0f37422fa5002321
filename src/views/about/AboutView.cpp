#include "views/about/AboutView.h"

#include "views/tray/BrimlarkIcon.h"
#include "views/widgets/DesktopStyle.h"
#include "views/widgets/ProminentButton.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QLabel *secondaryLabel(const QString &text, qreal size, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(DesktopStyle::systemFont(size));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, DesktopStyle::secondaryText(palette));
    label->setPalette(palette);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

} // namespace

AboutView::AboutView(std::function<void()> onClose, QWidget *parent)
    : QWidget(parent)
{
    setFixedWidth(340);
    auto *layout = new QVBoxLayout(this);
    layout->setSpacing(16);
    layout->setContentsMargins(24, 24, 24, 24);

    auto *icon = new QLabel(this);
    icon->setPixmap(BrimlarkIcon::applicationIcon().pixmap(QSize(128, 128)));
    icon->setFixedSize(128, 128);
    layout->addWidget(icon, 0, Qt::AlignHCenter);

    auto *name = new QLabel(QStringLiteral("Brimlark"), this);
    name->setFont(DesktopStyle::systemFont(22, QFont::DemiBold));
    name->setAlignment(Qt::AlignCenter);
    layout->addWidget(name);

    layout->addWidget(secondaryLabel(versionText(), 10, this));

    QLabel *description = secondaryLabel(descriptionText(), 13, this);
    description->setWordWrap(true);
    description->setContentsMargins(8, 0, 8, 0);
    layout->addWidget(description);

    auto *divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    layout->addWidget(divider);

    auto *close = new ProminentButton(tr("&Close"), this);
    close->setDefault(true);
    connect(close, &QPushButton::clicked, this, [onClose] {
        if (onClose)
            onClose();
    });
    layout->addWidget(close, 0, Qt::AlignHCenter);
}

QString AboutView::versionText()
{
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? tr("Version Unknown") : tr("Version %1").arg(version);
}

QString AboutView::descriptionText()
{
    return tr("A lightweight tray app that explains selected text or screen regions using AI. "
              "Supports custom actions with configurable hotkeys and prompts.");
}
