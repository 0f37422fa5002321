#include "models/CustomAction.h"

#include <QCoreApplication>

#include <nlohmann/json.hpp>

#include <stdexcept>
#include <utility>

namespace {

const QString explainPrompt = QStringLiteral(
    "Explain the following text concisely. If it's a word or phrase, give the definition and "
    "usage. If it's a sentence or paragraph, explain the meaning. If it's code, explain what it "
    "does. If it's in a foreign language, translate it and explain. For short foreign language "
    "text (words or short phrases), also include English phonetics showing how to pronounce "
    "it.\n\nText: {text}");

const QString translatePrompt = QStringLiteral(
    "Translate the following text to English. Only provide the translation, nothing else. No "
    "explanations, no notes, just the translated text.\n\nText: {text}");

constexpr quint64 optionShift = ModifierFlag::option | ModifierFlag::shift;

using Json = nlohmann::json;

[[noreturn]] void fail(const std::string &message)
{
    throw std::runtime_error(message);
}

const Json &requireKey(const Json &object, const char *key, const std::string &where)
{
    const auto found = object.find(key);
    if (found == object.end())
        fail(where + ": the key \"" + key + "\" is missing");
    return *found;
}

QString requireString(const Json &object, const char *key, const std::string &where)
{
    const Json &value = requireKey(object, key, where);
    if (!value.is_string())
        fail(where + ": \"" + key + "\" is not a string");
    return QString::fromStdString(value.get<std::string>());
}

quint64 requireUnsigned(const Json &object, const char *key, quint64 maximum,
                        const std::string &where)
{
    const Json &value = requireKey(object, key, where);
    // The parser keeps integers exact: non-negative ones up to 2^64 - 1 are "unsigned", negative
    // ones "integer"; anything larger, or with a fraction or exponent, is a float.
    if (!value.is_number_unsigned())
        fail(where + ": \"" + key + "\" is not an integer in 0 to " + std::to_string(maximum));
    const quint64 number = value.get<quint64>();
    if (number > maximum)
        fail(where + ": \"" + key + "\" is not an integer in 0 to " + std::to_string(maximum));
    return number;
}

Json encodeAction(const CustomAction &action)
{
    Json object {
        {"id", action.id.toString(QUuid::WithoutBraces).toUpper().toStdString()},
        {"name", action.name.toStdString()},
        {"hotkey", {{"keyCode", action.hotkey.keyCode}, {"modifiers", action.hotkey.modifiers}}},
        {"prompt", action.prompt.toStdString()},
        {"inputType", CustomAction::rawValue(action.inputType).toStdString()},
        {"isDefault", action.isDefault},
    };
    if (action.replacesSelection)
        object["replacesSelection"] = true;
    return object;
}

CustomAction decodeAction(const Json &object, const std::string &where)
{
    if (!object.is_object())
        fail(where + " is not an object");

    const QString idText = requireString(object, "id", where);
    const QUuid id = QUuid::fromString(idText);
    // QUuid also takes braces, and gives the nil UUID for text it cannot read.
    const bool isNilText = idText == QLatin1String("00000000-0000-0000-0000-000000000000");
    if (idText.size() != 36 || (id.isNull() && !isNilText))
        fail(where + ": \"id\" is not a UUID");

    const Json &hotkey = requireKey(object, "hotkey", where);
    if (!hotkey.is_object())
        fail(where + ": \"hotkey\" is not an object");
    const std::string hotkeyWhere = where + " hotkey";
    const auto keyCode = static_cast<quint16>(requireUnsigned(hotkey, "keyCode", 65535, hotkeyWhere));
    const quint64 modifiers = requireUnsigned(hotkey, "modifiers", UINT64_MAX, hotkeyWhere);

    const std::optional<CustomAction::InputType> inputType
        = CustomAction::inputTypeFromRawValue(requireString(object, "inputType", where));
    if (!inputType)
        fail(where + ": \"inputType\" is not a known input type");

    const Json &isDefault = requireKey(object, "isDefault", where);
    if (!isDefault.is_boolean())
        fail(where + ": \"isDefault\" is not a boolean");

    // Optional: lists stored before the option existed have no such key.
    bool replacesSelection = false;
    if (const auto found = object.find("replacesSelection"); found != object.end()) {
        if (!found->is_boolean())
            fail(where + ": \"replacesSelection\" is not a boolean");
        replacesSelection = found->get<bool>();
    }

    return CustomAction {id,
                         requireString(object, "name", where),
                         {keyCode, modifiers},
                         requireString(object, "prompt", where),
                         *inputType,
                         isDefault.get<bool>(),
                         replacesSelection};
}

} // namespace

QString CustomAction::rawValue(InputType inputType)
{
    switch (inputType) {
    case InputType::textSelection:
        return QStringLiteral("Text Selection");
    case InputType::screenCapture:
        return QStringLiteral("Screen Capture (OCR)");
    }
    Q_UNREACHABLE();
}

QString CustomAction::displayName(InputType inputType)
{
    switch (inputType) {
    case InputType::textSelection:
        return QCoreApplication::translate("CustomAction", "Text Selection");
    case InputType::screenCapture:
        return QCoreApplication::translate("CustomAction", "Screen Capture (OCR)");
    }
    Q_UNREACHABLE();
}

std::optional<CustomAction::InputType> CustomAction::inputTypeFromRawValue(const QString &rawValue)
{
    for (InputType candidate : {InputType::textSelection, InputType::screenCapture}) {
        if (CustomAction::rawValue(candidate) == rawValue)
            return candidate;
    }
    return std::nullopt;
}

const QUuid CustomAction::explainTextID {QStringLiteral("00000000-0000-0000-0000-000000000001")};
const QUuid CustomAction::explainScreenID {QStringLiteral("00000000-0000-0000-0000-000000000002")};
const QUuid CustomAction::translateID {QStringLiteral("00000000-0000-0000-0000-000000000003")};

// The names are translated where they are shown (displayName), never where they are stored.
const CustomAction CustomAction::defaultExplainText {
    explainTextID, QStringLiteral(QT_TRANSLATE_NOOP("CustomAction", "Explain Selected Text")),
    {KeyCode::e, optionShift}, explainPrompt, InputType::textSelection, true};
const CustomAction CustomAction::defaultExplainScreen {
    explainScreenID, QStringLiteral(QT_TRANSLATE_NOOP("CustomAction", "Explain Screen Region")),
    {KeyCode::s, optionShift}, explainPrompt, InputType::screenCapture, true};
const CustomAction CustomAction::defaultTranslate {
    translateID, QStringLiteral(QT_TRANSLATE_NOOP("CustomAction", "Translate to English")),
    {KeyCode::t, optionShift}, translatePrompt, InputType::textSelection, true};

QList<CustomAction> CustomAction::defaultActions()
{
    return {defaultExplainText, defaultExplainScreen, defaultTranslate};
}

QString CustomAction::displayName() const
{
    // Also after an edit that kept the name: the user renamed nothing.
    for (const CustomAction &original : defaultActions()) {
        if (id == original.id && name == original.name)
            return QCoreApplication::translate("CustomAction", original.name.toUtf8().constData());
    }
    return name;
}

QByteArray encodeCustomActions(const QList<CustomAction> &actions)
{
    Json array = Json::array();
    for (const CustomAction &action : actions)
        array.push_back(encodeAction(action));
    return QByteArray::fromStdString(array.dump());
}

QList<CustomAction> decodeCustomActions(const QByteArray &json)
{
    const Json document = Json::parse(json.constBegin(), json.constEnd(), nullptr, false);
    if (document.is_discarded())
        fail("the stored data is not valid JSON");
    if (!document.is_array())
        fail("the stored data is not a JSON array");
    QList<CustomAction> actions;
    actions.reserve(static_cast<qsizetype>(document.size()));
    for (std::size_t index = 0; index < document.size(); ++index)
        actions << decodeAction(document[index], "action " + std::to_string(index));
    return actions;
}
