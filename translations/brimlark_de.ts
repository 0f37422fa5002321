<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>APIKeyField</name>
    <message>
        <source>API Key</source>
        <translation>API-Schlüssel</translation>
    </message>
    <message>
        <source>Hide API Key</source>
        <translation>API-Schlüssel verbergen</translation>
    </message>
    <message>
        <source>Show API Key</source>
        <translation>API-Schlüssel anzeigen</translation>
    </message>
</context>
<context>
    <name>APIKeyForm</name>
    <message>
        <source>&amp;Test Connection</source>
        <translation>Verbindung &amp;testen</translation>
    </message>
</context>
<context>
    <name>APIKeyInputView</name>
    <message>
        <source>&amp;Save</source>
        <translation>S&amp;peichern</translation>
    </message>
    <message>
        <source>&amp;Remove Key</source>
        <translation>Schlüssel &amp;entfernen</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
</context>
<context>
    <name>AboutView</name>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Schließen</translation>
    </message>
    <message>
        <source>Version Unknown</source>
        <translation>Version unbekannt</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>A lightweight tray app that explains selected text or screen regions using AI. Supports custom actions with configurable hotkeys and prompts.</source>
        <translation>Ein schlankes Programm im Systemabschnitt, das markierten Text oder Bildschirmbereiche mit KI erklärt. Eigene Aktionen mit einstellbaren Tastenkürzeln und Prompts sind möglich.</translation>
    </message>
</context>
<context>
    <name>AboutWindowController</name>
    <message>
        <source>About Brimlark</source>
        <translation>Über Brimlark</translation>
    </message>
</context>
<context>
    <name>ActionCommands</name>
    <message>
        <source>Open System Settings → Keyboard → Shortcuts, choose &quot;Add New&quot; → &quot;Command or Script...&quot;, paste the command and record its keys.</source>
        <translation>Öffnen Sie Systemeinstellungen → Tastatur → Kurzbefehle, wählen Sie „Neu hinzufügen“ → „Befehl oder Skript …“, fügen Sie den Befehl ein und nehmen Sie seine Tasten auf.</translation>
    </message>
    <message>
        <source>Open Settings → Keyboard → View and Customize Shortcuts → Custom Shortcuts, add a shortcut, paste the command and set its keys.</source>
        <translation>Öffnen Sie Einstellungen → Tastatur → Tastenkombinationen anzeigen und anpassen → Eigene Tastenkombinationen, fügen Sie eine Tastenkombination hinzu, fügen Sie den Befehl ein und legen Sie seine Tasten fest.</translation>
    </message>
    <message>
        <source>Add a line to ~/.config/sway/config for each action, for example bindsym Mod1+Shift+e exec COMMAND, then reload sway.</source>
        <translation>Fügen Sie für jede Aktion eine Zeile in ~/.config/sway/config ein, zum Beispiel bindsym Mod1+Shift+e exec BEFEHL, und laden Sie sway dann neu.</translation>
    </message>
    <message>
        <source>Add a line to ~/.config/hypr/hyprland.conf for each action, for example bind = ALT SHIFT, E, exec, COMMAND.</source>
        <translation>Fügen Sie für jede Aktion eine Zeile in ~/.config/hypr/hyprland.conf ein, zum Beispiel bind = ALT SHIFT, E, exec, BEFEHL.</translation>
    </message>
    <message>
        <source>Open your desktop&apos;s keyboard shortcut settings, add a custom shortcut that runs the command and give it the keys you like.</source>
        <translation>Öffnen Sie die Tastenkürzel-Einstellungen Ihrer Arbeitsumgebung, legen Sie ein eigenes Tastenkürzel an, das den Befehl ausführt, und geben Sie ihm die gewünschten Tasten.</translation>
    </message>
</context>
<context>
    <name>ActionCommandsWindow</name>
    <message>
        <source>Keyboard Shortcuts for Brimlark</source>
        <translation>Tastenkürzel für Brimlark</translation>
    </message>
    <message>
        <source>This desktop does not let programs have hotkeys of their own. Give each action its keys in the desktop&apos;s shortcut settings, with the command beside it.</source>
        <translation>Diese Arbeitsumgebung erlaubt Programmen keine eigenen Tastenkürzel. Legen Sie die Tasten jeder Aktion in den Tastenkürzel-Einstellungen der Arbeitsumgebung fest, mit dem Befehl daneben.</translation>
    </message>
    <message>
        <source>The desktop did not bind all of Brimlark&apos;s hotkeys. Give the actions whose hotkeys do nothing their keys in the desktop&apos;s shortcut settings, with the command beside each.</source>
        <translation>Die Arbeitsumgebung hat nicht alle Tastenkürzel von Brimlark eingerichtet. Legen Sie für die Aktionen, deren Tastenkürzel nichts bewirken, die Tasten in den Tastenkürzel-Einstellungen der Arbeitsumgebung fest, jeweils mit dem Befehl daneben.</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>ActionEditorView</name>
    <message>
        <source>Edit Action</source>
        <translation>Aktion bearbeiten</translation>
    </message>
    <message>
        <source>New Action</source>
        <translation>Neue Aktion</translation>
    </message>
    <message>
        <source>Action name</source>
        <translation>Name der Aktion</translation>
    </message>
    <message>
        <source>&amp;Name</source>
        <translation>&amp;Name</translation>
    </message>
    <message>
        <source>Hotkey</source>
        <translation>Tastenkürzel</translation>
    </message>
    <message>
        <source>&amp;Text Selection</source>
        <translation>&amp;Textauswahl</translation>
    </message>
    <message>
        <source>Uses currently highlighted text from any application</source>
        <translation>Verwendet den gerade markierten Text aus einem beliebigen Programm</translation>
    </message>
    <message>
        <source>Sc&amp;reen Capture</source>
        <translation>&amp;Bildschirmaufnahme</translation>
    </message>
    <message>
        <source>Captures a screen region and extracts text using OCR</source>
        <translation>Nimmt einen Bildschirmbereich auf und liest den Text darin per Texterkennung (OCR)</translation>
    </message>
    <message>
        <source>Input</source>
        <translation>Eingabe</translation>
    </message>
    <message>
        <source>Use {text} where the selected text should be inserted</source>
        <translation>{text} steht für die Stelle, an der der markierte Text eingesetzt wird</translation>
    </message>
    <message>
        <source>&amp;Prompt</source>
        <translation>&amp;Prompt</translation>
    </message>
    <message>
        <source>C&amp;hange</source>
        <translation>Än&amp;dern</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
    <message>
        <source>Press keys...</source>
        <translation>Tasten drücken …</translation>
    </message>
    <message>
        <source>Untitled Action</source>
        <translation>Unbenannte Aktion</translation>
    </message>
    <message>
        <source>Hold Shift, Ctrl, Alt or Super and press a key</source>
        <translation>Umschalt, Strg, Alt oder Super gedrückt halten und eine Taste drücken</translation>
    </message>
    <message>
        <source>R&amp;eplace the selection when the answer is complete</source>
        <translation>Auswahl &amp;ersetzen, sobald die Antwort vollständig ist</translation>
    </message>
    <message>
        <source>The answer is pasted over the selected text as soon as it has arrived, and the popup closes; the application&apos;s Undo brings the text back</source>
        <translation>Die Antwort wird anstelle des markierten Textes eingefügt, sobald sie vollständig da ist, und das Antwortfenster schließt sich; „Rückgängig“ im Programm holt den Text zurück</translation>
    </message>
</context>
<context>
    <name>ActionRow</name>
    <message>
        <source>Default</source>
        <translation>Standard</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Bearbeiten</translation>
    </message>
    <message>
        <source>De&amp;lete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>Delete (Alt+L)</source>
        <comment>Names the access key of the Delete button</comment>
        <translation>Löschen (Alt+L)</translation>
    </message>
    <message>
        <source>Are you sure you want to delete &quot;%1&quot;? This action cannot be undone.</source>
        <translation>Möchten Sie „%1“ wirklich löschen? Dies kann nicht rückgängig gemacht werden.</translation>
    </message>
    <message>
        <source>Delete Action</source>
        <translation>Aktion löschen</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Löschen</translation>
    </message>
    <message>
        <source>Edit %1</source>
        <comment>The Edit button of an action&apos;s row</comment>
        <translation>%1 bearbeiten</translation>
    </message>
    <message>
        <source>Delete %1</source>
        <comment>The Delete button of an action&apos;s row</comment>
        <translation>%1 löschen</translation>
    </message>
</context>
<context>
    <name>ActionRun</name>
    <message>
        <source>API key not configured. Click the Brimlark icon in the system tray to set up your API key.</source>
        <translation>Kein API-Schlüssel eingerichtet. Klicken Sie im Systemabschnitt auf das Brimlark-Symbol, um Ihren API-Schlüssel festzulegen.</translation>
    </message>
</context>
<context>
    <name>ActionsSettingsView</name>
    <message>
        <source>Actions</source>
        <translation>Aktionen</translation>
    </message>
    <message>
        <source>No Actions</source>
        <translation>Keine Aktionen</translation>
    </message>
    <message>
        <source>Create actions with your own hotkeys and prompts.</source>
        <translation>Legen Sie Aktionen mit eigenen Tastenkürzeln und Prompts an.</translation>
    </message>
    <message>
        <source>Restore De&amp;fault Actions</source>
        <translation>Standard&amp;aktionen wiederherstellen</translation>
    </message>
    <message>
        <source>&amp;Add Action</source>
        <translation>Aktion &amp;hinzufügen</translation>
    </message>
    <message>
        <source>&amp;Restore Defaults</source>
        <translation>&amp;Standards wiederherstellen</translation>
    </message>
    <message>
        <source>Ser&amp;vice...</source>
        <translation>&amp;Dienst …</translation>
    </message>
    <message>
        <source>The server and model the actions use</source>
        <translation>Der Server und das Modell, die die Aktionen verwenden</translation>
    </message>
    <message>
        <source>&amp;Done</source>
        <translation>&amp;Fertig</translation>
    </message>
</context>
<context>
    <name>AppDelegate</name>
    <message>
        <source>Getting text...</source>
        <translation>Text wird abgerufen …</translation>
    </message>
    <message>
        <source>Extracting text from image...</source>
        <translation>Text wird aus dem Bild gelesen …</translation>
    </message>
    <message>
        <source>Selected Text Not Available</source>
        <translation>Markierter Text nicht verfügbar</translation>
    </message>
    <message>
        <source>This desktop&apos;s compositor does not let other programs read the selected text, so Brimlark cannot see it here. Please log in to an X11 session (for example &quot;GNOME on Xorg&quot; on the login screen) and start Brimlark again.</source>
        <translation>Der Compositor dieser Arbeitsumgebung lässt andere Programme den markierten Text nicht lesen, daher kann Brimlark ihn hier nicht sehen. Bitte melden Sie sich in einer X11-Sitzung an (zum Beispiel „GNOME auf Xorg“ im Anmeldebildschirm) und starten Sie Brimlark erneut.</translation>
    </message>
    <message>
        <source>Accessibility Permission Required</source>
        <translation>Berechtigung für Barrierefreiheit erforderlich</translation>
    </message>
    <message>
        <source>Brimlark needs an X11 session to copy selected text and to see its hotkeys. Please log in to an X11 session (for example &quot;GNOME on Xorg&quot; on the login screen) and start Brimlark again.</source>
        <translation>Brimlark braucht eine X11-Sitzung, um markierten Text zu kopieren und seine Tastenkürzel zu erkennen. Bitte melden Sie sich in einer X11-Sitzung an (zum Beispiel „GNOME auf Xorg“ im Anmeldebildschirm) und starten Sie Brimlark erneut.</translation>
    </message>
    <message>
        <source>This desktop offers no screenshots to other programs, so Brimlark cannot capture screen regions for OCR here. Please install the desktop&apos;s screenshot portal (xdg-desktop-portal with the backend for this desktop) and try again.</source>
        <translation>Diese Arbeitsumgebung bietet anderen Programmen keine Bildschirmfotos an, daher kann Brimlark hier keine Bildschirmbereiche für die Texterkennung aufnehmen. Bitte installieren Sie das Bildschirmfoto-Portal der Arbeitsumgebung (xdg-desktop-portal mit dem Backend für diese Arbeitsumgebung) und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Brimlark needs an X11 session to capture screen regions for OCR. Please log in to an X11 session (for example &quot;GNOME on Xorg&quot; on the login screen) and start Brimlark again.</source>
        <translation>Brimlark braucht eine X11-Sitzung, um Bildschirmbereiche für die Texterkennung aufzunehmen. Bitte melden Sie sich in einer X11-Sitzung an (zum Beispiel „GNOME auf Xorg“ im Anmeldebildschirm) und starten Sie Brimlark erneut.</translation>
    </message>
    <message>
        <source>Screen Recording Permission Required</source>
        <translation>Berechtigung für Bildschirmaufnahmen erforderlich</translation>
    </message>
</context>
<context>
    <name>BrimlarkError</name>
    <message>
        <source>API error: %1</source>
        <translation>API-Fehler: %1</translation>
    </message>
    <message>
        <source>API key not configured. Please set your OpenAI API key in settings.</source>
        <translation>Kein API-Schlüssel eingerichtet. Bitte legen Sie Ihren OpenAI-API-Schlüssel in den Einstellungen fest.</translation>
    </message>
    <message>
        <source>No text selected. Please highlight some text and try again.</source>
        <translation>Kein Text markiert. Bitte markieren Sie einen Text und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Clipboard is empty. Please select some text first.</source>
        <translation>Die Zwischenablage ist leer. Bitte markieren Sie zuerst einen Text.</translation>
    </message>
    <message>
        <source>Invalid response from API</source>
        <translation>Ungültige Antwort der API</translation>
    </message>
    <message>
        <source>Brimlark cannot read the selected text in this session. Log in to an X11 session (for example &quot;GNOME on Xorg&quot; on the login screen), or use a Wayland desktop that shares the selection (KDE Plasma, sway), and try again.</source>
        <translation>Brimlark kann den markierten Text in dieser Sitzung nicht lesen. Melden Sie sich in einer X11-Sitzung an (zum Beispiel „GNOME auf Xorg“ im Anmeldebildschirm) oder verwenden Sie eine Wayland-Arbeitsumgebung, die die Auswahl teilt (KDE Plasma, sway), und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>Keys are still held down. Release all keys and try again.</source>
        <translation>Es sind noch Tasten gedrückt. Lassen Sie alle Tasten los und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>The clipboard holds more than Brimlark can save and restore (64 MiB), so it did not copy the selection and left the clipboard as it was. Copy something smaller, or clear the clipboard, and try again.</source>
        <translation>Die Zwischenablage enthält mehr, als Brimlark sichern und wiederherstellen kann (64 MiB). Deshalb wurde die Auswahl nicht kopiert und die Zwischenablage blieb unverändert. Kopieren Sie etwas Kleineres oder leeren Sie die Zwischenablage und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>The application that owns the clipboard did not hand over its contents within 5 seconds, so Brimlark did not copy the selection and left the clipboard as it was. Try again, or copy something else first.</source>
        <translation>Das Programm, dem die Zwischenablage gehört, hat ihren Inhalt nicht innerhalb von 5 Sekunden übergeben. Deshalb hat Brimlark die Auswahl nicht kopiert und die Zwischenablage unverändert gelassen. Versuchen Sie es erneut oder kopieren Sie zuerst etwas anderes.</translation>
    </message>
    <message>
        <source>The selected text is larger than Brimlark can read, so nothing was sent. Select less text and try again.</source>
        <translation>Der markierte Text ist größer, als Brimlark lesen kann, daher wurde nichts gesendet. Markieren Sie weniger Text und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>The application that holds the selected text did not hand it over in time, so nothing was sent. Try again.</source>
        <translation>Das Programm mit dem markierten Text hat ihn nicht rechtzeitig übergeben, daher wurde nichts gesendet. Versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>The focused window did not copy its selection, so nothing was sent. Brimlark runs on X11 inside a Wayland session and can copy only from X11 windows: select the text in an X11 window, or start Brimlark with its Wayland backend (without BRIMLARK_PLATFORM=x11).</source>
        <translation>Das fokussierte Fenster hat seine Auswahl nicht kopiert, daher wurde nichts gesendet. Brimlark läuft unter X11 in einer Wayland-Sitzung und kann nur aus X11-Fenstern kopieren: Markieren Sie den Text in einem X11-Fenster oder starten Sie Brimlark mit seinem Wayland-Backend (ohne BRIMLARK_PLATFORM=x11).</translation>
    </message>
</context>
<context>
    <name>ChatStreamHandlers</name>
    <message>
        <source>The answer was cut off before the service finished.</source>
        <translation>Die Antwort wurde abgeschnitten, bevor der Dienst fertig war.</translation>
    </message>
    <message>
        <source>The answer reached the length limit.</source>
        <translation>Die Antwort hat die Längenbegrenzung erreicht.</translation>
    </message>
    <message>
        <source>The service stopped the answer (content filter).</source>
        <translation>Der Dienst hat die Antwort abgebrochen (Inhaltsfilter).</translation>
    </message>
    <message>
        <source>The answer was too long and was cut.</source>
        <translation>Die Antwort war zu lang und wurde gekürzt.</translation>
    </message>
</context>
<context>
    <name>ChatStreamReader</name>
    <message>
        <source>The service sent a line longer than 1 MiB, so the answer was stopped.</source>
        <translation>Der Dienst hat eine Zeile von mehr als 1 MiB gesendet, daher wurde die Antwort abgebrochen.</translation>
    </message>
    <message>
        <source>The service reported an error.</source>
        <translation>Der Dienst hat einen Fehler gemeldet.</translation>
    </message>
</context>
<context>
    <name>ChatStreamTransfer</name>
    <message>
        <source>[API key]</source>
        <comment>Stands for the API key where the service quoted it</comment>
        <translation>[API-Schlüssel]</translation>
    </message>
</context>
<context>
    <name>ConversationView</name>
    <message>
        <source>Getting explanation...</source>
        <translation>Erklärung wird abgerufen …</translation>
    </message>
    <message>
        <source>Thinking...</source>
        <translation>Denkt nach …</translation>
    </message>
    <message>
        <source>Answer, loading</source>
        <translation>Antwort, wird geladen</translation>
    </message>
    <message>
        <source>Answer</source>
        <translation>Antwort</translation>
    </message>
</context>
<context>
    <name>CustomAction</name>
    <message>
        <source>Explain Selected Text</source>
        <translation>Markierten Text erklären</translation>
    </message>
    <message>
        <source>Explain Screen Region</source>
        <translation>Bildschirmbereich erklären</translation>
    </message>
    <message>
        <source>Translate to English</source>
        <translation>Ins Englische übersetzen</translation>
    </message>
    <message>
        <source>Text Selection</source>
        <translation>Textauswahl</translation>
    </message>
    <message>
        <source>Screen Capture (OCR)</source>
        <translation>Bildschirmaufnahme (OCR)</translation>
    </message>
</context>
<context>
    <name>DurableFile</name>
    <message>
        <source>it is a folder, not a file</source>
        <translation>sie ist ein Ordner, keine Datei</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>sie ist keine reguläre Datei</translation>
    </message>
    <message>
        <source>it is larger than %1 KiB</source>
        <translation>sie ist größer als %1 KiB</translation>
    </message>
</context>
<context>
    <name>ExplanationPopupController</name>
    <message>
        <source>Brimlark answer</source>
        <translation>Antwort von Brimlark</translation>
    </message>
</context>
<context>
    <name>FailureMessage</name>
    <message>
        <source>The operation couldn&apos;t be completed.</source>
        <translation>Der Vorgang konnte nicht abgeschlossen werden.</translation>
    </message>
</context>
<context>
    <name>FeedDownloader</name>
    <message>
        <source>The update feed is larger than %1 KiB.</source>
        <translation>Der Update-Feed ist größer als %1 KiB.</translation>
    </message>
    <message>
        <source>The update feed did not answer in time.</source>
        <translation>Der Update-Feed hat nicht rechtzeitig geantwortet.</translation>
    </message>
    <message>
        <source>The update feed could not be reached: %1</source>
        <translation>Der Update-Feed ist nicht erreichbar: %1</translation>
    </message>
    <message>
        <source>The update feed answered HTTP %1.</source>
        <translation>Der Update-Feed hat mit HTTP %1 geantwortet.</translation>
    </message>
</context>
<context>
    <name>FirstLaunchAPIKeyView</name>
    <message>
        <source>&amp;Save &amp;&amp; Continue</source>
        <translation>&amp;Speichern und fortfahren</translation>
    </message>
    <message>
        <source>Welcome to Brimlark</source>
        <translation>Willkommen bei Brimlark</translation>
    </message>
    <message>
        <source>&amp;API Key</source>
        <translation>&amp;API-Schlüssel</translation>
    </message>
    <message>
        <source>&amp;Get an API key from OpenAI</source>
        <translation>API-Schlüssel bei OpenAI &amp;erhalten</translation>
    </message>
</context>
<context>
    <name>FirstLaunchWindow</name>
    <message>
        <source>Welcome to Brimlark</source>
        <translation>Willkommen bei Brimlark</translation>
    </message>
</context>
<context>
    <name>FollowUpSection</name>
    <message>
        <source>Ask a follow-up question...</source>
        <translation>Eine Folgefrage stellen …</translation>
    </message>
    <message>
        <source>Follow-up question</source>
        <translation>Folgefrage</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Senden</translation>
    </message>
    <message>
        <source>Send (Return)</source>
        <translation>Senden (Eingabetaste)</translation>
    </message>
    <message>
        <source>Copied!</source>
        <translation>Kopiert!</translation>
    </message>
    <message>
        <source>Copy Result</source>
        <translation>Ergebnis kopieren</translation>
    </message>
</context>
<context>
    <name>HotkeyCombo</name>
    <message>
        <source>Ctrl</source>
        <translation>Strg</translation>
    </message>
    <message>
        <source>Alt</source>
        <translation>Alt</translation>
    </message>
    <message>
        <source>Shift</source>
        <translation>Umschalt</translation>
    </message>
    <message>
        <source>Super</source>
        <translation>Super</translation>
    </message>
    <message>
        <source>Return</source>
        <translation>Eingabe</translation>
    </message>
    <message>
        <source>Tab</source>
        <translation>Tab</translation>
    </message>
    <message>
        <source>Space</source>
        <translation>Leertaste</translation>
    </message>
    <message>
        <source>Backspace</source>
        <translation>Rücktaste</translation>
    </message>
    <message>
        <source>Escape</source>
        <translation>Esc</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Links</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Rechts</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Unten</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Oben</translation>
    </message>
</context>
<context>
    <name>HotkeyWarning</name>
    <message>
        <source>&quot;%1&quot; already uses %2: only the action listed first will run.</source>
        <translation>„%1“ verwendet bereits %2: Nur die zuerst aufgeführte Aktion wird ausgeführt.</translation>
    </message>
    <message>
        <source>Another application already uses %1: this hotkey will not work while it does.</source>
        <translation>Ein anderes Programm verwendet bereits %1: Solange es das tut, funktioniert dieses Tastenkürzel nicht.</translation>
    </message>
</context>
<context>
    <name>KeyAudience</name>
    <message>
        <source>OpenAI API &amp;Key</source>
        <translation>OpenAI-API-&amp;Schlüssel</translation>
    </message>
    <message>
        <source>API &amp;Key</source>
        <translation>API-&amp;Schlüssel</translation>
    </message>
    <message>
        <source>the chat service set in your settings</source>
        <translation>den in Ihren Einstellungen festgelegten Chat-Dienst</translation>
    </message>
    <message>
        <source>the chat service at %1</source>
        <translation>den Chat-Dienst unter %1</translation>
    </message>
    <message>
        <source>Enter your OpenAI API key to use Brimlark. Your key is stored securely in your system keyring.</source>
        <translation>Geben Sie Ihren OpenAI-API-Schlüssel ein, um Brimlark zu verwenden. Ihr Schlüssel wird sicher im Schlüsselbund Ihres Systems gespeichert.</translation>
    </message>
    <message>
        <source>Enter the API key of %1 to use Brimlark. Your key is stored securely in your system keyring.</source>
        <translation>Geben Sie den API-Schlüssel für %1 ein, um Brimlark zu verwenden. Ihr Schlüssel wird sicher im Schlüsselbund Ihres Systems gespeichert.</translation>
    </message>
    <message>
        <source>To get started, enter your OpenAI API key. This key is stored securely in your system keyring and is only used to communicate with the OpenAI API.</source>
        <translation>Geben Sie zum Einstieg Ihren OpenAI-API-Schlüssel ein. Der Schlüssel wird sicher im Schlüsselbund Ihres Systems gespeichert und nur für die Verbindung mit der OpenAI-API verwendet.</translation>
    </message>
    <message>
        <source>To get started, enter the API key of %1. This key is stored securely in your system keyring and is only sent to that service.</source>
        <translation>Geben Sie zum Einstieg den API-Schlüssel für %1 ein. Der Schlüssel wird sicher im Schlüsselbund Ihres Systems gespeichert und nur an diesen Dienst gesendet.</translation>
    </message>
</context>
<context>
    <name>KeychainManager</name>
    <message>
        <source>The API key stored in the system keyring is not valid text, so Brimlark cannot use it. Set your API key again.</source>
        <translation>Der im Schlüsselbund gespeicherte API-Schlüssel ist kein gültiger Text, daher kann Brimlark ihn nicht verwenden. Legen Sie Ihren API-Schlüssel erneut fest.</translation>
    </message>
    <message>
        <source>The system keyring is locked, so Brimlark cannot read your API key. Unlock it (in the keyring&apos;s unlock prompt, in Passwords and Keys or in KWalletManager) and try again.</source>
        <translation>Der Schlüsselbund ist gesperrt, daher kann Brimlark Ihren API-Schlüssel nicht lesen. Entsperren Sie ihn (in der Entsperrabfrage des Schlüsselbunds, in „Passwörter und Verschlüsselung“ oder in der KWallet-Verwaltung) und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>The system keyring did not answer within %1 seconds. Try again; if it keeps happening, restart gnome-keyring or KWallet.</source>
        <translation>Der Schlüsselbund hat nicht innerhalb von %1 Sekunden geantwortet. Versuchen Sie es erneut; wenn das immer wieder passiert, starten Sie gnome-keyring oder KWallet neu.</translation>
    </message>
    <message>
        <source>No Secret Service is running, so Brimlark cannot read your API key. Install and start gnome-keyring or KWallet (most desktops start one at login), then try again.</source>
        <translation>Es läuft kein Secret Service, daher kann Brimlark Ihren API-Schlüssel nicht lesen. Installieren und starten Sie gnome-keyring oder KWallet (die meisten Arbeitsumgebungen starten einen bei der Anmeldung) und versuchen Sie es dann erneut.</translation>
    </message>
    <message>
        <source>The system keyring could not be read (%1). Try again; if it keeps happening, restart gnome-keyring or KWallet.</source>
        <translation>Der Schlüsselbund konnte nicht gelesen werden (%1). Versuchen Sie es erneut; wenn das immer wieder passiert, starten Sie gnome-keyring oder KWallet neu.</translation>
    </message>
</context>
<context>
    <name>KeyringProblemText</name>
    <message>
        <source>No Secret Service is running, so the key cannot be stored. Start gnome-keyring or KWallet and try again.</source>
        <translation>Es läuft kein Secret Service, daher kann der Schlüssel nicht gespeichert werden. Starten Sie gnome-keyring oder KWallet und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>The system keyring is locked. Unlock it and try again.</source>
        <translation>Der Schlüsselbund ist gesperrt. Entsperren Sie ihn und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>The system keyring did not answer. Try again.</source>
        <translation>Der Schlüsselbund hat nicht geantwortet. Versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>The system keyring refused to store the key.</source>
        <translation>Der Schlüsselbund hat das Speichern des Schlüssels abgelehnt.</translation>
    </message>
    <message>
        <source>This key cannot be stored: it is longer than %1 bytes or holds characters that cannot be stored as text.</source>
        <translation>Dieser Schlüssel kann nicht gespeichert werden: Er ist länger als %1 Bytes oder enthält Zeichen, die sich nicht als Text speichern lassen.</translation>
    </message>
    <message>
        <source>This key holds characters that cannot be stored. Type or paste it again.</source>
        <translation>Dieser Schlüssel enthält Zeichen, die sich nicht speichern lassen. Geben Sie ihn erneut ein oder fügen Sie ihn erneut ein.</translation>
    </message>
    <message>
        <source>This key is too long to store: %1 bytes, where an API key has at most %2. Check that only the key was pasted.</source>
        <translation>Dieser Schlüssel ist zu lang zum Speichern: %1 Bytes, ein API-Schlüssel hat höchstens %2. Prüfen Sie, ob nur der Schlüssel eingefügt wurde.</translation>
    </message>
</context>
<context>
    <name>LaunchAtLoginCheckBox</name>
    <message>
        <source>Start Brimlark at &amp;login</source>
        <translation>Brimlark bei der A&amp;nmeldung starten</translation>
    </message>
    <message>
        <source>Also switched with &quot;Launch at Login&quot; in the tray menu</source>
        <translation>Lässt sich auch mit „Beim Anmelden starten“ im Menü des Systemabschnitts umschalten</translation>
    </message>
</context>
<context>
    <name>ModelListRequest</name>
    <message>
        <source>The server&apos;s model list is not JSON.</source>
        <translation>Die Modellliste des Servers ist kein JSON.</translation>
    </message>
    <message>
        <source>The server&apos;s answer is not a model list: it has no &quot;data&quot; array.</source>
        <translation>Die Antwort des Servers ist keine Modellliste: Ihr fehlt das Array „data“.</translation>
    </message>
    <message>
        <source>The server lists more than %1 models.</source>
        <translation>Der Server führt mehr als %1 Modelle auf.</translation>
    </message>
    <message>
        <source>The server&apos;s answer is not a model list: entry %1 has no &quot;id&quot; text.</source>
        <translation>Die Antwort des Servers ist keine Modellliste: Eintrag %1 hat keinen Text „id“.</translation>
    </message>
    <message>
        <source>Entry %1 of the server&apos;s model list is no usable name (empty, over %2 characters, or with control characters or outer blanks).</source>
        <translation>Eintrag %1 der Modellliste des Servers ist kein brauchbarer Name (leer, länger als %2 Zeichen oder mit Steuerzeichen oder Leerzeichen am Rand).</translation>
    </message>
    <message>
        <source>The server lists no models.</source>
        <translation>Der Server führt keine Modelle auf.</translation>
    </message>
    <message>
        <source>The server refused the stored API key (HTTP %1).</source>
        <translation>Der Server hat den gespeicherten API-Schlüssel abgelehnt (HTTP %1).</translation>
    </message>
    <message>
        <source>The server wants an API key (HTTP %1), and none is stored.</source>
        <translation>Der Server verlangt einen API-Schlüssel (HTTP %1), und es ist keiner gespeichert.</translation>
    </message>
    <message>
        <source>This server does not list its models (HTTP 404); type the name.</source>
        <translation>Dieser Server führt seine Modelle nicht auf (HTTP 404); geben Sie den Namen ein.</translation>
    </message>
    <message>
        <source>The server answered HTTP %1 when asked for its models.</source>
        <translation>Der Server hat auf die Frage nach seinen Modellen mit HTTP %1 geantwortet.</translation>
    </message>
    <message>
        <source>The server did not send its model list within %1 seconds.</source>
        <translation>Der Server hat seine Modellliste nicht innerhalb von %1 Sekunden gesendet.</translation>
    </message>
    <message>
        <source>The server&apos;s model list is larger than %1 MiB.</source>
        <translation>Die Modellliste des Servers ist größer als %1 MiB.</translation>
    </message>
    <message>
        <source>The model list could not be read: %1</source>
        <translation>Die Modellliste konnte nicht gelesen werden: %1</translation>
    </message>
</context>
<context>
    <name>OCRError</name>
    <message>
        <source>OCR error: %1</source>
        <translation>Fehler bei der Texterkennung: %1</translation>
    </message>
    <message>
        <source>Could not process the captured image.</source>
        <translation>Das aufgenommene Bild konnte nicht verarbeitet werden.</translation>
    </message>
    <message>
        <source>No text found in the selected region.</source>
        <translation>Im ausgewählten Bereich wurde kein Text gefunden.</translation>
    </message>
</context>
<context>
    <name>OmissionNote</name>
    <message>
        <source>Only the first %1 of %2 blocks are shown.</source>
        <translation>Nur die ersten %1 von %2 Blöcken werden angezeigt.</translation>
    </message>
    <message>
        <source>Only the first %1 of %2 items are shown.</source>
        <translation>Nur die ersten %1 von %2 Einträgen werden angezeigt.</translation>
    </message>
    <message>
        <source>Only the first %1 of %2 rows are shown.</source>
        <translation>Nur die ersten %1 von %2 Zeilen werden angezeigt.</translation>
    </message>
    <message>
        <source>Only the first %1 of %2 columns are shown.</source>
        <translation>Nur die ersten %1 von %2 Spalten werden angezeigt.</translation>
    </message>
</context>
<context>
    <name>OpenAIAPIService</name>
    <message>
        <source>The API key contains a line break or another control character. Please enter it again in settings.</source>
        <translation>Der API-Schlüssel enthält einen Zeilenumbruch oder ein anderes Steuerzeichen. Bitte geben Sie ihn in den Einstellungen erneut ein.</translation>
    </message>
</context>
<context>
    <name>OpenAIEndpointConfiguration</name>
    <message>
        <source>it must be a URL such as https://api.openai.com/v1 (or http://localhost:8080/v1 for a server on this computer).</source>
        <translation>sie muss eine URL wie https://api.openai.com/v1 sein (oder http://localhost:8080/v1 für einen Server auf diesem Rechner).</translation>
    </message>
    <message>
        <source>it must not contain a user name, a query or a fragment.</source>
        <translation>sie darf keinen Benutzernamen, keine Abfrage und kein Fragment enthalten.</translation>
    </message>
    <message>
        <source>plain http:// is allowed only for a server on this computer (localhost, 127.0.0.1 or ::1); use https:// for %1.</source>
        <translation>unverschlüsseltes http:// ist nur für einen Server auf diesem Rechner erlaubt (localhost, 127.0.0.1 oder ::1); verwenden Sie https:// für %1.</translation>
    </message>
    <message>
        <source>it must be the absolute path of a PEM file.</source>
        <translation>sie muss der absolute Pfad einer PEM-Datei sein.</translation>
    </message>
    <message>
        <source>cannot read %1: %2.</source>
        <translation>%1 kann nicht gelesen werden: %2.</translation>
    </message>
    <message>
        <source>%1 holds no PEM certificate.</source>
        <translation>%1 enthält kein PEM-Zertifikat.</translation>
    </message>
    <message>
        <source>The setting %1 is not usable: %2</source>
        <translation>Die Einstellung %1 ist nicht verwendbar: %2</translation>
    </message>
    <message>
        <source>%1 Nothing is sent to any chat service until Brimlark can read it: correct the file, then start Brimlark again.</source>
        <comment>%1 is the reason the settings file cannot be read</comment>
        <translation>%1 Bis Brimlark sie lesen kann, wird nichts an einen Chat-Dienst gesendet: Berichtigen Sie die Datei und starten Sie Brimlark dann erneut.</translation>
    </message>
</context>
<context>
    <name>PopupHeader</name>
    <message>
        <source>Close (Escape)</source>
        <translation>Schließen (Esc)</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Schließen</translation>
    </message>
</context>
<context>
    <name>ReleaseFeed</name>
    <message>
        <source>The update feed is larger than %1 KiB.</source>
        <translation>Der Update-Feed ist größer als %1 KiB.</translation>
    </message>
    <message>
        <source>The update feed is not a JSON object.</source>
        <translation>Der Update-Feed ist kein JSON-Objekt.</translation>
    </message>
    <message>
        <source>The update feed names no valid version.</source>
        <translation>Der Update-Feed nennt keine gültige Version.</translation>
    </message>
    <message>
        <source>The update feed&apos;s download page is not an http or https address.</source>
        <translation>Die Download-Seite im Update-Feed ist keine http- oder https-Adresse.</translation>
    </message>
    <message>
        <source>The update feed&apos;s notes are not text.</source>
        <translation>Die Hinweise im Update-Feed sind kein Text.</translation>
    </message>
</context>
<context>
    <name>ReplaceSelectionButton</name>
    <message>
        <source>Pasting the answer over the selection...</source>
        <translation>Die Antwort wird anstelle der Auswahl eingefügt …</translation>
    </message>
    <message>
        <source>Available once the answer is complete</source>
        <translation>Verfügbar, sobald die Antwort vollständig ist</translation>
    </message>
    <message>
        <source>Only a complete answer can replace the selection: %1</source>
        <translation>Nur eine vollständige Antwort kann die Auswahl ersetzen: %1</translation>
    </message>
    <message>
        <source>There is no answer to replace the selection with</source>
        <translation>Es gibt keine Antwort, die die Auswahl ersetzen könnte</translation>
    </message>
    <message>
        <source>Paste this answer over the selected text, in the window it came from</source>
        <translation>Diese Antwort anstelle des markierten Textes einfügen, in dem Fenster, aus dem er stammt</translation>
    </message>
    <message>
        <source>Replacing...</source>
        <translation>Wird ersetzt …</translation>
    </message>
    <message>
        <source>Replace Selection</source>
        <translation>Auswahl ersetzen</translation>
    </message>
</context>
<context>
    <name>ReplacementError</name>
    <message>
        <source>This answer is about a screen region, so there is no selection to replace. Use Copy Result and paste it yourself.</source>
        <translation>Diese Antwort gehört zu einem Bildschirmbereich, daher gibt es keine Auswahl, die ersetzt werden könnte. Verwenden Sie „Ergebnis kopieren“ und fügen Sie die Antwort selbst ein.</translation>
    </message>
    <message>
        <source>Brimlark does not know which window the text came from, so it did not replace anything. Use Copy Result and paste it yourself.</source>
        <translation>Brimlark weiß nicht, aus welchem Fenster der Text stammt, daher wurde nichts ersetzt. Verwenden Sie „Ergebnis kopieren“ und fügen Sie die Antwort selbst ein.</translation>
    </message>
    <message>
        <source>The window the text came from has been closed, so there is no selection to replace.</source>
        <translation>Das Fenster, aus dem der Text stammt, wurde geschlossen, daher gibt es keine Auswahl mehr, die ersetzt werden könnte.</translation>
    </message>
    <message>
        <source>The window the text came from could not be brought back to the front, so the answer was not pasted. Your clipboard is as it was.</source>
        <translation>Das Fenster, aus dem der Text stammt, ließ sich nicht wieder in den Vordergrund holen, daher wurde die Antwort nicht eingefügt. Ihre Zwischenablage ist wie zuvor.</translation>
    </message>
    <message>
        <source>The window the text came from has no paste shortcut for the clipboard, so the answer was not pasted. Use Copy Result and paste it yourself.</source>
        <translation>Das Fenster, aus dem der Text stammt, hat kein Tastenkürzel zum Einfügen aus der Zwischenablage, daher wurde die Antwort nicht eingefügt. Verwenden Sie „Ergebnis kopieren“ und fügen Sie die Antwort selbst ein.</translation>
    </message>
    <message>
        <source>Keys are still held down, so the answer was not pasted. Release all keys and try again. Your clipboard is as it was.</source>
        <translation>Es sind noch Tasten gedrückt, daher wurde die Antwort nicht eingefügt. Lassen Sie alle Tasten los und versuchen Sie es erneut. Ihre Zwischenablage ist wie zuvor.</translation>
    </message>
    <message>
        <source>The clipboard holds more than Brimlark can save and restore (64 MiB), so it did not paste the answer and left the clipboard as it was.</source>
        <translation>Die Zwischenablage enthält mehr, als Brimlark sichern und wiederherstellen kann (64 MiB). Deshalb hat Brimlark die Antwort nicht eingefügt und die Zwischenablage unverändert gelassen.</translation>
    </message>
    <message>
        <source>The application that owns the clipboard did not hand over its contents within 5 seconds, so Brimlark did not paste the answer and left the clipboard as it was.</source>
        <translation>Das Programm, dem die Zwischenablage gehört, hat ihren Inhalt nicht innerhalb von 5 Sekunden übergeben. Deshalb hat Brimlark die Antwort nicht eingefügt und die Zwischenablage unverändert gelassen.</translation>
    </message>
    <message>
        <source>The window did not take the answer within 2 seconds of its paste shortcut, so nothing was replaced. Your clipboard is as it was.</source>
        <translation>Das Fenster hat die Antwort nicht innerhalb von 2 Sekunden nach dem Tastenkürzel zum Einfügen übernommen, daher wurde nichts ersetzt. Ihre Zwischenablage ist wie zuvor.</translation>
    </message>
</context>
<context>
    <name>ReplyErrors</name>
    <message numerus="yes">
        <source>The request timed out: the service sent nothing for %n second(s).</source>
        <translation>
            <numerusform>Zeitüberschreitung der Anfrage: Der Dienst hat %n Sekunde lang nichts gesendet.</numerusform>
            <numerusform>Zeitüberschreitung der Anfrage: Der Dienst hat %n Sekunden lang nichts gesendet.</numerusform>
        </translation>
    </message>
    <message>
        <source>The service closed the connection without answering. The request was not sent again, since the service may have received it already.</source>
        <translation>Der Dienst hat die Verbindung ohne Antwort geschlossen. Die Anfrage wurde nicht erneut gesendet, da der Dienst sie möglicherweise schon erhalten hat.</translation>
    </message>
</context>
<context>
    <name>ServiceErrorText</name>
    <message>
        <source>Try again now.</source>
        <translation>Versuchen Sie es jetzt erneut.</translation>
    </message>
    <message numerus="yes">
        <source>Try again in %n second(s).</source>
        <translation>
            <numerusform>Versuchen Sie es in %n Sekunde erneut.</numerusform>
            <numerusform>Versuchen Sie es in %n Sekunden erneut.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Try again in %n minute(s).</source>
        <translation>
            <numerusform>Versuchen Sie es in %n Minute erneut.</numerusform>
            <numerusform>Versuchen Sie es in %n Minuten erneut.</numerusform>
        </translation>
    </message>
    <message>
        <source>Try again after %1.</source>
        <translation>Versuchen Sie es nach %1 Uhr erneut.</translation>
    </message>
    <message>
        <source>Set a new API key from the Brimlark icon in the system tray.</source>
        <translation>Legen Sie über das Brimlark-Symbol im Systemabschnitt einen neuen API-Schlüssel fest.</translation>
    </message>
    <message>
        <source>Check the server URL and model in the settings.</source>
        <translation>Prüfen Sie Server-URL und Modell in den Einstellungen.</translation>
    </message>
</context>
<context>
    <name>ServiceSettingsView</name>
    <message>
        <source>Service</source>
        <translation>Dienst</translation>
    </message>
    <message>
        <source>Server &amp;URL</source>
        <translation>Server-&amp;URL</translation>
    </message>
    <message>
        <source>&amp;Model</source>
        <translation>&amp;Modell</translation>
    </message>
    <message>
        <source>An empty field uses the default. The settings file keeps these as apiBaseURL and model.</source>
        <translation>Ein leeres Feld verwendet die Voreinstellung. Die Einstellungsdatei speichert diese Werte als apiBaseURL und model.</translation>
    </message>
    <message>
        <source>&amp;Test Connection</source>
        <translation>Verbindung &amp;testen</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Abbrechen</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Speichern</translation>
    </message>
</context>
<context>
    <name>SettingsFile</name>
    <message>
        <source>The settings file %1 cannot be read: %2.</source>
        <translation>Die Einstellungsdatei %1 kann nicht gelesen werden: %2.</translation>
    </message>
</context>
<context>
    <name>StyledTextLabel</name>
    <message>
        <source>Copy</source>
        <translation>Kopieren</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Alles auswählen</translation>
    </message>
</context>
<context>
    <name>TesseractEngine</name>
    <message>
        <source>&quot;%1&quot; is not a list of text recognition languages such as &quot;eng+deu&quot;.</source>
        <translation>„%1“ ist keine Liste von Sprachen für die Texterkennung wie „eng+deu“.</translation>
    </message>
    <message>
        <source>The text recognition language &quot;%1&quot; is not installed. Install the package %2 (sudo apt install %2).</source>
        <translation>Die Sprache „%1“ für die Texterkennung ist nicht installiert. Installieren Sie das Paket %2 (sudo apt install %2).</translation>
    </message>
    <message>
        <source>Tesseract could not load the languages &quot;%1&quot;.</source>
        <translation>Tesseract konnte die Sprachen „%1“ nicht laden.</translation>
    </message>
    <message>
        <source>Text recognition took longer than %1 seconds.</source>
        <translation>Die Texterkennung hat länger als %1 Sekunden gedauert.</translation>
    </message>
    <message>
        <source>Tesseract could not read the image.</source>
        <translation>Tesseract konnte das Bild nicht lesen.</translation>
    </message>
</context>
<context>
    <name>TestResult</name>
    <message>
        <source>Connection failed</source>
        <translation>Verbindung fehlgeschlagen</translation>
    </message>
</context>
<context>
    <name>TestResultRow</name>
    <message>
        <source>Connection successful!</source>
        <translation>Verbindung erfolgreich!</translation>
    </message>
</context>
<context>
    <name>TrayMenu</name>
    <message>
        <source>Brimlark Menu</source>
        <translation>Brimlark-Menü</translation>
    </message>
    <message>
        <source>No actions configured</source>
        <translation>Keine Aktionen eingerichtet</translation>
    </message>
    <message>
        <source>&amp;Manage Actions...</source>
        <translation>Aktionen &amp;verwalten …</translation>
    </message>
    <message>
        <source>The actions settings window is not available in this version.</source>
        <translation>Das Fenster für die Aktionseinstellungen ist in dieser Version nicht verfügbar.</translation>
    </message>
    <message>
        <source>Set API &amp;Key...</source>
        <translation>API-&amp;Schlüssel festlegen …</translation>
    </message>
    <message>
        <source>&amp;Launch at Login</source>
        <translation>Beim &amp;Anmelden starten</translation>
    </message>
    <message>
        <source>Check for &amp;Updates...</source>
        <translation>Nach A&amp;ktualisierungen suchen …</translation>
    </message>
    <message>
        <source>&amp;About Brimlark</source>
        <translation>&amp;Über Brimlark</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Beenden</translation>
    </message>
    <message>
        <source>Read Selection &amp;Directly</source>
        <translation>Auswahl &amp;direkt lesen</translation>
    </message>
    <message>
        <source>In a Wayland session Brimlark always reads the highlighted text directly.</source>
        <translation>In einer Wayland-Sitzung liest Brimlark den markierten Text immer direkt.</translation>
    </message>
    <message>
        <source>Take the highlighted text as it is, without sending a copy shortcut and without touching the clipboard.</source>
        <translation>Den markierten Text direkt übernehmen, ohne Kopier-Tastenkürzel und ohne die Zwischenablage anzutasten.</translation>
    </message>
</context>
<context>
    <name>UnreadableActionsAlert</name>
    <message>
        <source>Your list is kept unchanged under the key %1 in that file. To get it back, correct it there, rename the key to %2 and start Brimlark again.</source>
        <translation>Ihre Liste bleibt unverändert unter dem Schlüssel %1 in dieser Datei erhalten. Um sie zurückzubekommen, berichtigen Sie sie dort, benennen Sie den Schlüssel in %2 um und starten Sie Brimlark erneut.</translation>
    </message>
    <message>
        <source>Your list stays unchanged under the key %1 in that file: correct it there and start Brimlark again. If you change the actions in Brimlark first, the unreadable list is kept under the key %2.</source>
        <translation>Ihre Liste bleibt unverändert unter dem Schlüssel %1 in dieser Datei: Berichtigen Sie sie dort und starten Sie Brimlark erneut. Wenn Sie vorher die Aktionen in Brimlark ändern, wird die unlesbare Liste unter dem Schlüssel %2 aufbewahrt.</translation>
    </message>
    <message>
        <source>Saved Actions Could Not Be Read</source>
        <translation>Gespeicherte Aktionen konnten nicht gelesen werden</translation>
    </message>
    <message>
        <source>Brimlark could not read the actions saved in %1: %2</source>
        <translation>Brimlark konnte die in %1 gespeicherten Aktionen nicht lesen: %2</translation>
    </message>
</context>
<context>
    <name>UpdateCheckDialog</name>
    <message>
        <source>Software Update</source>
        <translation>Softwareaktualisierung</translation>
    </message>
    <message>
        <source>A new version of Brimlark is available.</source>
        <translation>Eine neue Version von Brimlark ist verfügbar.</translation>
    </message>
    <message>
        <source>Brimlark %1 is available; you have version %2.</source>
        <translation>Brimlark %1 ist verfügbar; Sie haben Version %2.</translation>
    </message>
    <message>
        <source>Open Download Page</source>
        <translation>Download-Seite öffnen</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Später</translation>
    </message>
    <message>
        <source>You&apos;re up to date!</source>
        <translation>Sie sind auf dem neuesten Stand!</translation>
    </message>
    <message>
        <source>Brimlark %1 is currently the newest version.</source>
        <translation>Brimlark %1 ist derzeit die neueste Version.</translation>
    </message>
    <message>
        <source>Brimlark could not check for updates.</source>
        <translation>Brimlark konnte nicht nach Aktualisierungen suchen.</translation>
    </message>
</context>
<context>
    <name>UpdateManager</name>
    <message>
        <source>No update feed is configured: set %1 in the settings file to check for updates.</source>
        <translation>Es ist kein Update-Feed eingerichtet: Legen Sie %1 in der Einstellungsdatei fest, um nach Aktualisierungen zu suchen.</translation>
    </message>
    <message>
        <source>The setting %1 is not usable: it must be an https:// address without a user name.</source>
        <translation>Die Einstellung %1 ist nicht verwendbar: Sie muss eine https://-Adresse ohne Benutzernamen sein.</translation>
    </message>
    <message>
        <source>A check for updates is running.</source>
        <translation>Die Suche nach Aktualisierungen läuft.</translation>
    </message>
</context>
<context>
    <name>WaylandScreenCapture</name>
    <message>
        <source>The desktop offers no screenshots to other programs. Install its screenshot portal (xdg-desktop-portal and the backend for this desktop) and try again.</source>
        <translation>Die Arbeitsumgebung bietet anderen Programmen keine Bildschirmfotos an. Installieren Sie ihr Bildschirmfoto-Portal (xdg-desktop-portal und das Backend für diese Arbeitsumgebung) und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>The desktop did not let Brimlark take a screenshot. If it asked, allow screenshots for Brimlark and try again.</source>
        <translation>Die Arbeitsumgebung hat Brimlark kein Bildschirmfoto aufnehmen lassen. Falls sie nachgefragt hat, erlauben Sie Bildschirmfotos für Brimlark und versuchen Sie es erneut.</translation>
    </message>
    <message>
        <source>KDE&apos;s screenshot portal can save screenshots only in your pictures folder, %1, which does not exist. Create that folder and try again: Brimlark deletes every screenshot there as soon as it has read it.</source>
        <translation>Das Bildschirmfoto-Portal von KDE kann Bildschirmfotos nur in Ihrem Bilderordner %1 speichern, und dieser existiert nicht. Legen Sie den Ordner an und versuchen Sie es erneut: Brimlark löscht dort jedes Bildschirmfoto, sobald es gelesen ist.</translation>
    </message>
    <message>
        <source>KDE&apos;s screenshot portal can save screenshots only in your pictures folder, %1, which is not a folder you can write to. Make it one and try again: Brimlark deletes every screenshot there as soon as it has read it.</source>
        <translation>Das Bildschirmfoto-Portal von KDE kann Bildschirmfotos nur in Ihrem Bilderordner %1 speichern, und in diesen Ordner können Sie nicht schreiben. Ändern Sie das und versuchen Sie es erneut: Brimlark löscht dort jedes Bildschirmfoto, sobald es gelesen ist.</translation>
    </message>
    <message>
        <source>The desktop took a screenshot, but Brimlark could not read its picture file.</source>
        <translation>Die Arbeitsumgebung hat ein Bildschirmfoto aufgenommen, aber Brimlark konnte die Bilddatei nicht lesen.</translation>
    </message>
    <message>
        <source>The desktop did not take the screenshot within %1 seconds. Try again.</source>
        <translation>Die Arbeitsumgebung hat das Bildschirmfoto nicht innerhalb von %1 Sekunden aufgenommen. Versuchen Sie es erneut.</translation>
    </message>
</context>
<context>
    <name>WindowActivation</name>
    <message>
        <source>Brimlark cannot type into other windows on this desktop, so it cannot paste the answer over the selection. That needs an X11 session, or a Wayland compositor that lends other programs a virtual keyboard (sway and other wlroots compositors). Use Copy Result and paste it yourself.</source>
        <translation>Brimlark kann in dieser Arbeitsumgebung nicht in andere Fenster tippen und die Antwort daher nicht anstelle der Auswahl einfügen. Dafür braucht es eine X11-Sitzung oder einen Wayland-Compositor, der anderen Programmen eine virtuelle Tastatur leiht (sway und andere wlroots-Compositoren). Verwenden Sie „Ergebnis kopieren“ und fügen Sie die Antwort selbst ein.</translation>
    </message>
</context>
</TS>
