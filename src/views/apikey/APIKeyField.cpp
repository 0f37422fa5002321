#include "views/apikey/APIKeyField.h"

#include "views/popup/PopupSymbols.h"
#include "views/widgets/DesktopStyle.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

APIKeyField::APIKeyField(Tooltips tooltips, QWidget *parent)
    : QWidget(parent)
    , m_field(new QLineEdit(this))
    , m_showHide(new QToolButton(this))
    , m_tooltips(tooltips)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(13);
    m_field->setFont(mono);
    m_field->setPlaceholderText(QStringLiteral("sk-..."));
    m_field->setEchoMode(QLineEdit::Password);
    // The key never goes to an input method's history or suggestions.
    m_field->setInputMethodHints(Qt::ImhSensitiveData | Qt::ImhNoPredictiveText
                                 | Qt::ImhNoAutoUppercase);
    m_field->setAccessibleName(tr("API Key"));
    layout->addWidget(m_field, 1);
    m_showHide->setAutoRaise(true);
    m_showHide->setFocusPolicy(Qt::TabFocus);
    // Its access key, as it has no text to mark one in.
    m_showHide->setShortcut(showHideShortcut);
    m_showHide->setIconSize(QSize(16, 16));
    layout->addWidget(m_showHide);
    connect(m_field, &QLineEdit::textChanged, this, &APIKeyField::textChanged);
    connect(m_showHide, &QToolButton::clicked, this, [this] { setShowKey(!m_showKey); });
    updateShowHide();
}

QString APIKeyField::text() const
{
    return m_field->text();
}

void APIKeyField::setText(const QString &text)
{
    m_field->setText(text);
}

void APIKeyField::setShowKey(bool showKey)
{
    m_showKey = showKey;
    m_field->setEchoMode(showKey ? QLineEdit::Normal : QLineEdit::Password);
    updateShowHide();
}

void APIKeyField::updateShowHide()
{
    const QString symbol = m_showKey ? QStringLiteral("eye.slash") : QStringLiteral("eye");
    m_showHide->setIcon(popupSymbolIcon(symbol, 16, DesktopStyle::secondaryText(palette())));
    const QString label = m_showKey ? tr("Hide API Key") : tr("Show API Key");
    m_showHide->setAccessibleName(label);
    m_showHide->setToolTip(m_tooltips == Tooltips::shown ? QStringLiteral("%1 (%2)").arg(
                               label, showHideShortcut.toString(QKeySequence::NativeText))
                                                         : QString());
}
