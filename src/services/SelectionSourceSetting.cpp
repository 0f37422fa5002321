#include "services/SelectionSourceSetting.h"

#include "services/settings/PreferencesStore.h"
#include "utilities/Logging.h"

SelectionSourceSetting::SelectionSourceSetting(PreferencesStore &preferences, QObject *parent)
    : QObject(parent)
    , m_preferences(preferences)
{
    const QString stored = m_preferences.stringValue(key).value_or(QString());
    if (const std::optional<Source> source = sourceNamed(stored)) {
        m_source = *source;
        return;
    }
    qCWarning(lcSettings, "%ls",
              qUtf16Printable(
                  // A line on standard error: English, as all of them.
                  QStringLiteral("The setting %1 has the unknown value \"%2\": it must be copy "
                                 "or primary. Brimlark copies the selection meanwhile, as with "
                                 "copy; the line stays as it is until the choice is changed in "
                                 "the menu.")
                      .arg(key, stored.trimmed())));
}

void SelectionSourceSetting::setSource(Source source)
{
    m_preferences.setData(key, nameOf(source).toUtf8());
    if (m_source == source)
        return;
    m_source = source;
    Q_EMIT sourceChanged(m_source);
}

std::optional<SelectionSourceSetting::Source>
SelectionSourceSetting::sourceNamed(const QString &value)
{
    const QString name = value.trimmed();
    if (name.isEmpty() || name.compare(nameOf(Source::copy), Qt::CaseInsensitive) == 0)
        return Source::copy;
    if (name.compare(nameOf(Source::primary), Qt::CaseInsensitive) == 0)
        return Source::primary;
    return std::nullopt;
}

QString SelectionSourceSetting::nameOf(Source source)
{
    switch (source) {
    case Source::copy:
        break;
    case Source::primary:
        return QStringLiteral("primary");
    }
    return QStringLiteral("copy");
}
