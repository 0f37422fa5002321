#include "models/CustomAction.h"

#include <nlohmann/json.hpp>

#include <array>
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

struct KeyName
{
    quint16 keyCode;
    const char16_t *symbol;
    const char16_t *word; // null: the symbol is also the word
};

constexpr std::array<KeyName, 56> keyNames = {{
    {0, u"A", nullptr},    {1, u"S", nullptr},        {2, u"D", nullptr},
    {3, u"F", nullptr},    {4, u"H", nullptr},        {5, u"G", nullptr},
    {6, u"Z", nullptr},    {7, u"X", nullptr},        {8, u"C", nullptr},
    {9, u"V", nullptr},    {11, u"B", nullptr},       {12, u"Q", nullptr},
    {13, u"W", nullptr},   {14, u"E", nullptr},       {15, u"R", nullptr},
    {16, u"Y", nullptr},   {17, u"T", nullptr},       {18, u"1", nullptr},
    {19, u"2", nullptr},   {20, u"3", nullptr},       {21, u"4", nullptr},
    {22, u"6", nullptr},   {23, u"5", nullptr},       {24, u"=", nullptr},
    {25, u"9", nullptr},   {26, u"7", nullptr},       {27, u"-", nullptr},
    {28, u"8", nullptr},   {29, u"0", nullptr},       {30, u"]", nullptr},
    {31, u"O", nullptr},   {32, u"U", nullptr},       {33, u"[", nullptr},
    {34, u"I", nullptr},   {35, u"P", nullptr},       {36, u"\u23CE", u"Return"},
    {37, u"L", nullptr},   {38, u"J", nullptr},       {39, u"'", nullptr},
    {40, u"K", nullptr},   {41, u";", nullptr},       {42, u"\\", nullptr},
    {43, u",", nullptr},   {44, u"/", nullptr},       {45, u"N", nullptr},
    {46, u"M", nullptr},   {47, u".", nullptr},       {48, u"\u21E5", u"Tab"},
    {49, u"\u2423", u"Space"}, {50, u"`", nullptr},   {51, u"\u232B", u"Backspace"},
    {53, u"\u238B", u"Escape"}, {123, u"\u2190", u"Left"}, {124, u"\u2192", u"Right"},
    {125, u"\u2193", u"Down"}, {126, u"\u2191", u"Up"},
}};

const KeyName *findKey(quint16 keyCode)
{
    for (const KeyName &key : keyNames) {
        if (key.keyCode == keyCode)
            return &key;
    }
    return nullptr;
}

struct ModifierName
{
    quint64 flag;
    const char16_t *symbol;
    const char16_t *word;
};

// Display order: Control, Option, Shift, Command, whatever order the keys were pressed in.
constexpr std::array<ModifierName, 4> modifierNames = {{
    {ModifierFlag::control, u"\u2303", u"Ctrl"},
    {ModifierFlag::option, u"\u2325", u"Alt"},
    {ModifierFlag::shift, u"\u21E7", u"Shift"},
    {ModifierFlag::command, u"\u2318", u"Super"},
}};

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
    return Json {
        {"id", action.id.toString(QUuid::WithoutBraces).toUpper().toStdString()},
        {"name", action.name.toStdString()},
        {"hotkey", {{"keyCode", action.hotkey.keyCode}, {"modifiers", action.hotkey.modifiers}}},
        {"prompt", action.prompt.toStdString()},
        {"inputType", CustomAction::rawValue(action.inputType).toStdString()},
        {"isDefault", action.isDefault},
    };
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

    return CustomAction {id,
                         requireString(object, "name", where),
                         {keyCode, modifiers},
                         requireString(object, "prompt", where),
                         *inputType,
                         isDefault.get<bool>()};
}

} // namespace

QString CustomAction::HotkeyCombo::keyCodeToString(quint16 keyCode)
{
    const KeyName *key = findKey(keyCode);
    return key ? QString::fromUtf16(key->symbol) : QStringLiteral("?");
}

QString CustomAction::HotkeyCombo::displayString() const
{
    QString text;
    for (const ModifierName &modifier : modifierNames) {
        if (modifiers & modifier.flag)
            text += QString::fromUtf16(modifier.symbol);
    }
    return text + keyCodeToString(keyCode);
}

QString CustomAction::HotkeyCombo::linuxDisplayString() const
{
    QStringList parts;
    for (const ModifierName &modifier : modifierNames) {
        if (modifiers & modifier.flag)
            parts << QString::fromUtf16(modifier.word);
    }
    const KeyName *key = findKey(keyCode);
    parts << (key ? QString::fromUtf16(key->word ? key->word : key->symbol) : QStringLiteral("?"));
    return parts.join(QLatin1Char('+'));
}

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

const CustomAction CustomAction::defaultExplainText {
    explainTextID,  QStringLiteral("Explain Selected Text"), {14, optionShift}, explainPrompt,
    InputType::textSelection, true};
const CustomAction CustomAction::defaultExplainScreen {
    explainScreenID, QStringLiteral("Explain Screen Region"), {1, optionShift}, explainPrompt,
    InputType::screenCapture, true};
const CustomAction CustomAction::defaultTranslate {
    translateID,    QStringLiteral("Translate to English"), {17, optionShift}, translatePrompt,
    InputType::textSelection, true};

QList<CustomAction> CustomAction::defaultActions()
{
    return {defaultExplainText, defaultExplainScreen, defaultTranslate};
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
