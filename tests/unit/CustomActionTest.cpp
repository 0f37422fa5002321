#include "models/CustomAction.h"

#include "support/CustomActionPrinting.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <map>
#include <stdexcept>

namespace {

using HotkeyCombo = CustomAction::HotkeyCombo;
using InputType = CustomAction::InputType;

constexpr quint64 shift = ModifierFlag::shift;
constexpr quint64 control = ModifierFlag::control;
constexpr quint64 option = ModifierFlag::option;
constexpr quint64 command = ModifierFlag::command;

TEST(HotkeyCombo, KeyTextOfEveryCode)
{
    const std::map<quint16, QString> table = {
        { 0, "A" },
        { 1, "S" },
        { 2, "D" },
        { 3, "F" },
        { 4, "H" },
        { 5, "G" },
        { 6, "Z" },
        { 7, "X" },
        { 8, "C" },
        { 9, "V" },
        { 11, "B" },
        { 12, "Q" },
        { 13, "W" },
        { 14, "E" },
        { 15, "R" },
        { 16, "Y" },
        { 17, "T" },
        { 18, "1" },
        { 19, "2" },
        { 20, "3" },
        { 21, "4" },
        { 22, "6" },
        { 23, "5" },
        { 24, "=" },
        { 25, "9" },
        { 26, "7" },
        { 27, "-" },
        { 28, "8" },
        { 29, "0" },
        { 30, "]" },
        { 31, "O" },
        { 32, "U" },
        { 33, "[" },
        { 34, "I" },
        { 35, "P" },
        { 36, u"\u23CE"_qs },
        { 37, "L" },
        { 38, "J" },
        { 39, "'" },
        { 40, "K" },
        { 41, ";" },
        { 42, "\\" },
        { 43, "," },
        { 44, "/" },
        { 45, "N" },
        { 46, "M" },
        { 47, "." },
        { 48, u"\u21E5"_qs },
        { 49, u"\u2423"_qs },
        { 50, "`" },
        { 51, u"\u232B"_qs },
        { 53, u"\u238B"_qs },
        { 123, u"\u2190"_qs },
        { 124, u"\u2192"_qs },
        { 125, u"\u2193"_qs },
        { 126, u"\u2191"_qs },
    };
    ASSERT_EQ(table.size(), 56u);
    // Every code of the 16-bit space: the 56 keys show their text, all others "?".
    for (int code = 0; code <= 0xFFFF; ++code) {
        const auto found = table.find(static_cast<quint16>(code));
        const QString expected = found == table.end() ? QStringLiteral("?") : found->second;
        ASSERT_EQ(HotkeyCombo::keyCodeToString(static_cast<quint16>(code)), expected)
            << "key code " << code;
        ASSERT_EQ((HotkeyCombo { static_cast<quint16>(code), 0 }.displayString()), expected);
    }
}

TEST(HotkeyCombo, DisplayStringOrdersModifiersAndIgnoresOtherBits)
{
    struct Case
    {
        quint16 keyCode;
        quint64 modifiers;
        QString expected;
    };
    const Case cases[] = {
        { 0, control | option | shift | command, u"⌃⌥⇧⌘A"_qs },
        { 0, command | shift, u"⇧⌘A"_qs },
        { 0, command | control, u"⌃⌘A"_qs },
        { 0, shift | option, u"⌥⇧A"_qs },
        { 0, command | option, u"⌥⌘A"_qs },
        { 10, option, u"⌥?"_qs },
        { 52, 0, u"?"_qs },
        { 127, control, u"⌃?"_qs },
        { 53, 0, u"⎋"_qs },
        { 49, shift, u"⇧␣"_qs },
        // Caps lock, the function-key bit and everything else outside the mask do not show.
        { 14, option | shift | ModifierFlag::capsLock, u"⌥⇧E"_qs },
        { 14, option | shift | 0x800000, u"⌥⇧E"_qs },
        { 14, ~hotkeyModifierMask, u"E"_qs },
        { 14, ~quint64(0), u"⌃⌥⇧⌘E"_qs },
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.expected.toStdString());
        EXPECT_EQ((HotkeyCombo { testCase.keyCode, testCase.modifiers }.displayString()),
                  testCase.expected);
    }
}

// How the program shows a hotkey: in the words of Linux desktops, modifiers in the order of the
// symbol form, the stored bits outside the mask ignored.
TEST(HotkeyCombo, LinuxDisplayStringNamesModifiersAndKeysInWords)
{
    struct Case
    {
        quint16 keyCode;
        quint64 modifiers;
        QString expected;
    };
    const Case cases[] = {
        { 14, option | shift, u"Alt+Shift+E"_qs },
        { 0, command | shift | option | control, u"Ctrl+Alt+Shift+Super+A"_qs },
        { 40, command | control, u"Ctrl+Super+K"_qs },
        { 36, control, u"Ctrl+Return"_qs },
        { 48, option, u"Alt+Tab"_qs },
        { 49, shift, u"Shift+Space"_qs },
        { 51, control | option, u"Ctrl+Alt+Backspace"_qs },
        { 53, 0, u"Escape"_qs },
        { 123, shift, u"Shift+Left"_qs },
        { 126, option, u"Alt+Up"_qs },
        { 27, control, u"Ctrl+-"_qs },
        { 10, option, u"Alt+?"_qs },
        { 122, control, u"Ctrl+?"_qs },
        { 14, option | shift | ModifierFlag::capsLock | 0x800000, u"Alt+Shift+E"_qs },
        { 14, ~hotkeyModifierMask, u"E"_qs },
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.expected.toStdString());
        EXPECT_EQ((HotkeyCombo { testCase.keyCode, testCase.modifiers }.linuxDisplayString()),
                  testCase.expected);
    }
}

TEST(HotkeyCombo, ModifierConstants)
{
    EXPECT_EQ(hotkeyModifierMask, 0x1E0000u);
    EXPECT_EQ(option | shift, 655360u);
}

TEST(CustomAction, DefaultActions)
{
    const QList<CustomAction> defaults = CustomAction::defaultActions();
    ASSERT_EQ(defaults.size(), 3);
    EXPECT_EQ(defaults[0], CustomAction::defaultExplainText);
    EXPECT_EQ(defaults[1], CustomAction::defaultExplainScreen);
    EXPECT_EQ(defaults[2], CustomAction::defaultTranslate);

    EXPECT_EQ(CustomAction::explainTextID.toString(QUuid::WithoutBraces),
              QStringLiteral("00000000-0000-0000-0000-000000000001"));
    EXPECT_EQ(CustomAction::explainScreenID.toString(QUuid::WithoutBraces),
              QStringLiteral("00000000-0000-0000-0000-000000000002"));
    EXPECT_EQ(CustomAction::translateID.toString(QUuid::WithoutBraces),
              QStringLiteral("00000000-0000-0000-0000-000000000003"));

    const QString names[] = { "Explain Selected Text", "Explain Screen Region",
                              "Translate to English" };
    const QString displays[] = { u"⌥⇧E"_qs, u"⌥⇧S"_qs, u"⌥⇧T"_qs };
    const QString linuxDisplays[] = { u"Alt+Shift+E"_qs, u"Alt+Shift+S"_qs, u"Alt+Shift+T"_qs };
    const QUuid ids[] = { CustomAction::explainTextID, CustomAction::explainScreenID,
                          CustomAction::translateID };
    const InputType inputs[] = { InputType::textSelection, InputType::screenCapture,
                                 InputType::textSelection };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(defaults[i].id, ids[i]);
        EXPECT_EQ(defaults[i].name, names[i]);
        EXPECT_EQ(defaults[i].hotkey.modifiers, 0xA0000u);
        EXPECT_EQ(defaults[i].hotkey.displayString(), displays[i]);
        EXPECT_EQ(defaults[i].hotkey.linuxDisplayString(), linuxDisplays[i]);
        EXPECT_EQ(defaults[i].inputType, inputs[i]);
        EXPECT_TRUE(defaults[i].isDefault);
    }

    const QString explain = CustomAction::defaultExplainText.prompt;
    EXPECT_EQ(explain.size(), 373);
    EXPECT_EQ(CustomAction::defaultExplainScreen.prompt, explain);
    EXPECT_TRUE(
        explain.startsWith(QStringLiteral("Explain the following text concisely. If it's")));
    EXPECT_TRUE(explain.endsWith(QStringLiteral("how to pronounce it.\n\nText: {text}")));
    const QString translate = CustomAction::defaultTranslate.prompt;
    EXPECT_EQ(translate,
              QStringLiteral("Translate the following text to English. Only provide the "
                             "translation, nothing else. No explanations, no notes, "
                             "just the translated text.\n\nText: {text}"));
    EXPECT_EQ(translate.size(), 151);
    EXPECT_FALSE(explain.contains(QChar(0x2019)));
}

TEST(CustomAction, InputTypeRawValues)
{
    EXPECT_EQ(CustomAction::rawValue(InputType::textSelection), QStringLiteral("Text Selection"));
    EXPECT_EQ(CustomAction::rawValue(InputType::screenCapture),
              QStringLiteral("Screen Capture (OCR)"));
    EXPECT_EQ(CustomAction::inputTypeFromRawValue(QStringLiteral("Screen Capture (OCR)")),
              InputType::screenCapture);
    EXPECT_EQ(CustomAction::inputTypeFromRawValue(QStringLiteral("text selection")), std::nullopt);
    EXPECT_EQ(CustomAction::inputTypeFromRawValue(QStringLiteral("Screen Capture")), std::nullopt);
}

TEST(CustomAction, EqualityComparesAllFields)
{
    CustomAction renamed = CustomAction::defaultTranslate;
    renamed.name = QStringLiteral("Other");
    EXPECT_FALSE(renamed == CustomAction::defaultTranslate);
    CustomAction otherModifiers = CustomAction::defaultTranslate;
    otherModifiers.hotkey.modifiers |= ModifierFlag::capsLock;
    EXPECT_FALSE(otherModifiers == CustomAction::defaultTranslate);
    CustomAction copy = CustomAction::defaultTranslate;
    EXPECT_EQ(copy, CustomAction::defaultTranslate);
}

// --- Stored JSON form ---

const CustomAction userAction { QUuid(QStringLiteral("6f1c2a3b-4d5e-4f60-8a7b-9c0d1e2f3a4b")),
                                QStringLiteral("Zusammenfassen \"kurz\" \u2014 \U0001F600"),
                                { 0xFFFF, ~quint64(0) },
                                QStringLiteral("Line 1\nLine 2\t\\ {text} {text}"),
                                InputType::screenCapture,
                                false };

// Compact JSON has no blank between tokens; inside strings (the prompts) blanks are content.
int whitespaceOutsideStrings(const QByteArray &json)
{
    int count = 0;
    bool inString = false;
    for (qsizetype i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (inString && c == '\\')
            ++i;
        else if (c == '"')
            inString = !inString;
        else if (!inString && (c == ' ' || c == '\n' || c == '\t' || c == '\r'))
            ++count;
    }
    return count;
}

TEST(CustomActionJson, EncodesCompactWithUpperCaseIdentifiers)
{
    const QByteArray json = encodeCustomActions({ CustomAction::defaultTranslate, userAction });
    EXPECT_EQ(whitespaceOutsideStrings(json), 0);
    EXPECT_TRUE(json.contains("\"id\":\"6F1C2A3B-4D5E-4F60-8A7B-9C0D1E2F3A4B\""));
    EXPECT_TRUE(json.contains("\"modifiers\":18446744073709551615"));

    // Checked with a second JSON reader: the shape and the values of the translate example.
    const QJsonArray array = QJsonDocument::fromJson(json).array();
    ASSERT_EQ(array.size(), 2);
    const QJsonObject translate = array[0].toObject();
    const QStringList keys = translate.keys();
    EXPECT_EQ(QSet<QString>(keys.cbegin(), keys.cend()),
              (QSet<QString> { "id", "name", "hotkey", "prompt", "inputType", "isDefault" }));
    EXPECT_EQ(translate["id"].toString(), QStringLiteral("00000000-0000-0000-0000-000000000003"));
    EXPECT_EQ(translate["name"].toString(), QStringLiteral("Translate to English"));
    EXPECT_EQ(translate["hotkey"].toObject()["keyCode"].toInteger(), 17);
    EXPECT_EQ(translate["hotkey"].toObject()["modifiers"].toInteger(), 655360);
    EXPECT_EQ(translate["prompt"].toString(), CustomAction::defaultTranslate.prompt);
    EXPECT_EQ(translate["inputType"].toString(), QStringLiteral("Text Selection"));
    EXPECT_EQ(translate["isDefault"], QJsonValue(true));
    EXPECT_EQ(array[1].toObject()["inputType"].toString(), QStringLiteral("Screen Capture (OCR)"));
}

TEST(CustomActionJson, RoundTripsEveryField)
{
    const QList<CustomAction> actions = { CustomAction::defaultExplainText, userAction,
                                          CustomAction::defaultExplainScreen };
    EXPECT_EQ(decodeCustomActions(encodeCustomActions(actions)), actions);
    EXPECT_EQ(decodeCustomActions(encodeCustomActions({})), QList<CustomAction>());
    EXPECT_EQ(decodeCustomActions("[]"), QList<CustomAction>());
}

// The option is stored only when set: lists written before it existed, and every list that
// does not use it, keep their exact form, and read back with it off.
TEST(CustomActionJson, ReplacesSelectionIsStoredOnlyWhenSet)
{
    CustomAction replacing = CustomAction::defaultTranslate;
    replacing.replacesSelection = true;
    EXPECT_FALSE(replacing == CustomAction::defaultTranslate);

    const QJsonArray array =
        QJsonDocument::fromJson(encodeCustomActions({ replacing, userAction })).array();
    EXPECT_EQ(array[0].toObject()["replacesSelection"], QJsonValue(true));
    EXPECT_FALSE(array[1].toObject().contains(QStringLiteral("replacesSelection")));

    const QList<CustomAction> read = decodeCustomActions(encodeCustomActions({ replacing, userAction }));
    ASSERT_EQ(read.size(), 2);
    EXPECT_TRUE(read[0].replacesSelection);
    EXPECT_FALSE(read[1].replacesSelection);
    EXPECT_EQ(read, (QList<CustomAction> { replacing, userAction }));
}

// One stored action object; null arguments keep the usual values.
QByteArray actionJson(const char *id = nullptr, const char *keyCode = "14",
                      const char *modifiers = "655360")
{
    return QByteArray("{\"id\":") + (id ? id : "\"00000000-0000-0000-0000-00000000000A\"")
        + ",\"name\":\"N\",\"hotkey\":{\"keyCode\":" + keyCode + ",\"modifiers\":" + modifiers
        + "},\"prompt\":\"P {text}\",\"inputType\":\"Text Selection\",\"isDefault\":false}";
}

TEST(CustomActionJson, ReadsEitherCaseAndTheExtremes)
{
    const QList<CustomAction> lower =
        decodeCustomActions("[" + actionJson("\"6f1c2a3b-4d5e-4f60-8a7b-9c0d1e2f3a4b\"") + "]");
    const QList<CustomAction> upper =
        decodeCustomActions("[" + actionJson("\"6F1C2A3B-4D5E-4F60-8A7B-9C0D1E2F3A4B\"") + "]");
    ASSERT_EQ(lower.size(), 1);
    EXPECT_EQ(lower[0].id, upper[0].id);
    EXPECT_EQ(lower[0].id, userAction.id);

    const QList<CustomAction> extremes = decodeCustomActions(
        "["
        + actionJson("\"00000000-0000-0000-0000-000000000000\"", "65535", "18446744073709551615")
        + "," + actionJson("\"00000000-0000-0000-0000-000000000001\"", "0", "0") + "]");
    ASSERT_EQ(extremes.size(), 2);
    EXPECT_TRUE(extremes[0].id.isNull());
    EXPECT_EQ(extremes[0].hotkey.keyCode, 65535);
    EXPECT_EQ(extremes[0].hotkey.modifiers, 18446744073709551615u);
    EXPECT_EQ(extremes[1].hotkey, (HotkeyCombo { 0, 0 }));
    EXPECT_EQ(extremes[1].id, CustomAction::explainTextID);
    EXPECT_EQ(extremes[1].name, QStringLiteral("N"));
    EXPECT_EQ(extremes[1].prompt, QStringLiteral("P {text}"));
    EXPECT_FALSE(extremes[1].isDefault);
    EXPECT_FALSE(extremes[1].replacesSelection) << "a record of an older list";

    // Keys the format does not know are ignored.
    QByteArray extra = actionJson();
    extra.insert(1, "\"color\":\"red\",");
    EXPECT_EQ(decodeCustomActions("[" + extra + "]").size(), 1);
}

TEST(CustomActionJson, RejectsEveryBrokenRecord)
{
    const QByteArray good = actionJson();
    struct Case
    {
        const char *name;
        QByteArray record;
    };
    auto without = [&](const char *key) {
        // Removes "key":value from the good record by rebuilding it through QJsonObject.
        QJsonObject object = QJsonDocument::fromJson(good).object();
        if (QByteArray(key).startsWith("hotkey.")) {
            QJsonObject hotkey = object["hotkey"].toObject();
            hotkey.remove(QString::fromLatin1(key + 7));
            object["hotkey"] = hotkey;
        } else {
            object.remove(QString::fromLatin1(key));
        }
        return QJsonDocument(object).toJson(QJsonDocument::Compact);
    };
    auto replaced = [&](const QByteArray &from, const QByteArray &to) {
        QByteArray record = good;
        EXPECT_TRUE(record.contains(from)) << from.constData();
        return record.replace(from, to);
    };
    const Case cases[] = {
        { "no id", without("id") },
        { "no name", without("name") },
        { "no hotkey", without("hotkey") },
        { "no prompt", without("prompt") },
        { "no inputType", without("inputType") },
        { "no isDefault", without("isDefault") },
        { "no keyCode", without("hotkey.keyCode") },
        { "no modifiers", without("hotkey.modifiers") },
        { "id is a number", actionJson("1") },
        { "id is not a UUID", actionJson("\"not-a-uuid\"") },
        { "id with braces", actionJson("\"{00000000-0000-0000-0000-00000000000A}\"") },
        { "id without hyphens", actionJson("\"000000000000000000000000000000000000\"") },
        { "id with a bad digit", actionJson("\"00000000-0000-0000-0000-00000000000G\"") },
        { "name is null", replaced("\"name\":\"N\"", "\"name\":null") },
        { "prompt is a number", replaced("\"prompt\":\"P {text}\"", "\"prompt\":5") },
        { "hotkey is an array", replaced("{\"keyCode\":14,\"modifiers\":655360}", "[14,655360]") },
        { "keyCode 65536", actionJson(nullptr, "65536") },
        { "keyCode -1", actionJson(nullptr, "-1") },
        { "keyCode 1.5", actionJson(nullptr, "1.5") },
        { "keyCode as text", actionJson(nullptr, "\"14\"") },
        { "modifiers 2^64", actionJson(nullptr, "14", "18446744073709551616") },
        { "modifiers -1", actionJson(nullptr, "14", "-1") },
        { "modifiers 1.5", actionJson(nullptr, "14", "1.5") },
        { "modifiers 1e3", actionJson(nullptr, "14", "1e3") },
        { "modifiers true", actionJson(nullptr, "14", "true") },
        { "inputType without (OCR)", replaced("\"Text Selection\"", "\"Screen Capture\"") },
        { "inputType in other case", replaced("\"Text Selection\"", "\"text selection\"") },
        { "isDefault as a number", replaced("\"isDefault\":false", "\"isDefault\":0") },
        { "isDefault as text", replaced("\"isDefault\":false", "\"isDefault\":\"false\"") },
        { "replacesSelection as text",
          replaced("\"isDefault\":false", "\"isDefault\":false,\"replacesSelection\":\"yes\"") },
        { "replacesSelection null",
          replaced("\"isDefault\":false", "\"isDefault\":false,\"replacesSelection\":null") },
    };
    for (const Case &testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // Alone, and as the one bad record among good ones: the whole list fails.
        EXPECT_THROW(decodeCustomActions("[" + testCase.record + "]"), std::runtime_error);
        EXPECT_THROW(decodeCustomActions("[" + good + "," + testCase.record + "," + good + "]"),
                     std::runtime_error);
    }
    EXPECT_EQ(decodeCustomActions("[" + good + "," + good + "]").size(), 2);
}

TEST(CustomActionJson, RejectsDataThatIsNoActionList)
{
    const QByteArray cases[] = { "",     "not json", "{}", "null", "[1]",
                                 "[[]]", "[{}]",     "[",  "[] x", "[]]" };
    for (const QByteArray &data : cases) {
        SCOPED_TRACE(data.constData());
        EXPECT_THROW(decodeCustomActions(data), std::runtime_error);
    }
}

} // namespace
