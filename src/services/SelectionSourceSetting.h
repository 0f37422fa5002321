#pragma once

#include <QObject>
#include <QString>

#include <optional>

class PreferencesStore;

// Where the selected text comes from, the setting "selectionSource": a copy that the focused
// application is asked for ("copy", the clipboard saved and put back around it), or the
// highlighted text itself ("primary", X11's PRIMARY selection), read without sending any key
// and without touching the clipboard.
class SelectionSourceSetting : public QObject
{
    Q_OBJECT
    Q_PROPERTY(Source source READ source WRITE setSource NOTIFY sourceChanged)

public:
    enum class Source {
        copy,
        primary,
    };
    Q_ENUM(Source)

    static inline const QString key = QStringLiteral("selectionSource");

    // Reads the setting once; a value it does not know is reported on standard error and counts
    // as "copy", and the line stays in the file as it is.
    explicit SelectionSourceSetting(PreferencesStore &preferences, QObject *parent = nullptr);

    Source source() const { return m_source; }
    // Stores the choice in the settings file and tells observers.
    void setSource(Source source);

    // The source a stored value names (blanks around it and letter case do not count; a blank
    // value is the default), or std::nullopt for a value that names none.
    static std::optional<Source> sourceNamed(const QString &value);
    static QString nameOf(Source source);

Q_SIGNALS:
    void sourceChanged(SelectionSourceSetting::Source source);

private:
    PreferencesStore &m_preferences;
    Source m_source = Source::copy;
};
