<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>APIKeyField</name>
    <message>
        <source>API Key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hide API Key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Show API Key</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>APIKeyForm</name>
    <message>
        <source>&amp;Test Connection</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>APIKeyInputView</name>
    <message>
        <source>&amp;Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Remove Key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AboutView</name>
    <message>
        <source>&amp;Close</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version Unknown</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A lightweight tray app that explains selected text or screen regions using AI. Supports custom actions with configurable hotkeys and prompts.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AboutWindowController</name>
    <message>
        <source>About Brimlark</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ActionCommands</name>
    <message>
        <source>Open System Settings → Keyboard → Shortcuts, choose &quot;Add New&quot; → &quot;Command or Script...&quot;, paste the command and record its keys.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Settings → Keyboard → View and Customize Shortcuts → Custom Shortcuts, add a shortcut, paste the command and set its keys.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add a line to ~/.config/sway/config for each action, for example bindsym Mod1+Shift+e exec COMMAND, then reload sway.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Add a line to ~/.config/hypr/hyprland.conf for each action, for example bind = ALT SHIFT, E, exec, COMMAND.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open your desktop&apos;s keyboard shortcut settings, add a custom shortcut that runs the command and give it the keys you like.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ActionCommandsWindow</name>
    <message>
        <source>Keyboard Shortcuts for Brimlark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This desktop does not let programs have hotkeys of their own. Give each action its keys in the desktop&apos;s shortcut settings, with the command beside it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The desktop did not bind all of Brimlark&apos;s hotkeys. Give the actions whose hotkeys do nothing their keys in the desktop&apos;s shortcut settings, with the command beside each.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ActionEditorView</name>
    <message>
        <source>Edit Action</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>New Action</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Action name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Name</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hotkey</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Text Selection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Uses currently highlighted text from any application</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sc&amp;reen Capture</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Captures a screen region and extracts text using OCR</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Input</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Use {text} where the selected text should be inserted</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Prompt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C&amp;hange</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Press keys...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Untitled Action</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Hold Shift, Ctrl, Alt or Super and press a key</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ActionRow</name>
    <message>
        <source>Default</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>De&amp;lete</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete (Alt+L)</source>
        <comment>Names the access key of the Delete button</comment>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Are you sure you want to delete &quot;%1&quot;? This action cannot be undone.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Delete Action</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ActionRun</name>
    <message>
        <source>API key not configured. Click the Brimlark icon in the system tray to set up your API key.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ActionsSettingsView</name>
    <message>
        <source>Actions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Actions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Create actions with your own hotkeys and prompts.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Restore De&amp;fault Actions</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Add Action</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Restore Defaults</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ser&amp;vice...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server and model the actions use</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Done</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>AppDelegate</name>
    <message>
        <source>Getting text...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Extracting text from image...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Selected Text Not Available</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This desktop&apos;s compositor does not let other programs read the selected text, so Brimlark cannot see it here. Please log in to an X11 session (for example &quot;GNOME on Xorg&quot; on the login screen) and start Brimlark again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Accessibility Permission Required</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brimlark needs an X11 session to copy selected text and to see its hotkeys. Please log in to an X11 session (for example &quot;GNOME on Xorg&quot; on the login screen) and start Brimlark again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This desktop offers no screenshots to other programs, so Brimlark cannot capture screen regions for OCR here. Please install the desktop&apos;s screenshot portal (xdg-desktop-portal with the backend for this desktop) and try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brimlark needs an X11 session to capture screen regions for OCR. Please log in to an X11 session (for example &quot;GNOME on Xorg&quot; on the login screen) and start Brimlark again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Screen Recording Permission Required</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BlockStackView</name>
    <message>
        <source>blocks</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>BrimlarkError</name>
    <message>
        <source>API error: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>API key not configured. Please set your OpenAI API key in settings.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No text selected. Please highlight some text and try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clipboard is empty. Please select some text first.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Invalid response from API</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brimlark cannot read the selected text in this session. Log in to an X11 session (for example &quot;GNOME on Xorg&quot; on the login screen), or use a Wayland desktop that shares the selection (KDE Plasma, sway), and try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keys are still held down. Release all keys and try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The clipboard holds more than Brimlark can save and restore (64 MiB), so it did not copy the selection and left the clipboard as it was. Copy something smaller, or clear the clipboard, and try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The application that owns the clipboard did not hand over its contents within 5 seconds, so Brimlark did not copy the selection and left the clipboard as it was. Try again, or copy something else first.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The selected text is larger than Brimlark can read, so nothing was sent. Select less text and try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The application that holds the selected text did not hand it over in time, so nothing was sent. Try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The focused window did not copy its selection, so nothing was sent. Brimlark runs on X11 inside a Wayland session and can copy only from X11 windows: select the text in an X11 window, or start Brimlark with its Wayland backend (without BRIMLARK_PLATFORM=x11).</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ChatStreamHandlers</name>
    <message>
        <source>The answer was cut off before the service finished.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The answer reached the length limit.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The service stopped the answer (content filter).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The answer was too long and was cut.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ChatStreamReader</name>
    <message>
        <source>The service sent a line longer than 1 MiB, so the answer was stopped.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The service reported an error.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ChatStreamTransfer</name>
    <message>
        <source>[API key]</source>
        <comment>Stands for the API key where the service quoted it</comment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ConversationView</name>
    <message>
        <source>Getting explanation...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Thinking...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Answer, loading</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Answer</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CustomAction</name>
    <message>
        <source>Explain Selected Text</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Explain Screen Region</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Translate to English</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>DurableFile</name>
    <message>
        <source>it is a folder, not a file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is larger than %1 KiB</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ExplanationPopupController</name>
    <message>
        <source>Brimlark answer</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FailureMessage</name>
    <message>
        <source>The operation couldn&apos;t be completed.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FeedDownloader</name>
    <message>
        <source>The update feed is larger than %1 KiB.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The update feed did not answer in time.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The update feed could not be reached: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The update feed answered HTTP %1.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FirstLaunchAPIKeyView</name>
    <message>
        <source>&amp;Save &amp;&amp; Continue</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Welcome to Brimlark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;API Key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Get an API key from OpenAI</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FirstLaunchWindow</name>
    <message>
        <source>Welcome to Brimlark</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FollowUpSection</name>
    <message>
        <source>Ask a follow-up question...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Follow-up question</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Send (Return)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copied!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Copy Result</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HotkeyCombo</name>
    <message>
        <source>Ctrl</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Alt</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Shift</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Super</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Return</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tab</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Space</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Backspace</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Escape</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Left</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Right</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Down</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Up</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>HotkeyWarning</name>
    <message>
        <source>&quot;%1&quot; already uses %2: only the action listed first will run.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Another application already uses %1: this hotkey will not work while it does.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KeyAudience</name>
    <message>
        <source>OpenAI API &amp;Key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>API &amp;Key</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the chat service set in your settings</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the chat service at %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter your OpenAI API key to use Brimlark. Your key is stored securely in your system keyring.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Enter the API key of %1 to use Brimlark. Your key is stored securely in your system keyring.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To get started, enter your OpenAI API key. This key is stored securely in your system keyring and is only used to communicate with the OpenAI API.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>To get started, enter the API key of %1. This key is stored securely in your system keyring and is only sent to that service.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KeychainManager</name>
    <message>
        <source>The API key stored in the system keyring is not valid text, so Brimlark cannot use it. Set your API key again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The system keyring is locked, so Brimlark cannot read your API key. Unlock it (in the keyring&apos;s unlock prompt, in Passwords and Keys or in KWalletManager) and try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The system keyring did not answer within %1 seconds. Try again; if it keeps happening, restart gnome-keyring or KWallet.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No Secret Service is running, so Brimlark cannot read your API key. Install and start gnome-keyring or KWallet (most desktops start one at login), then try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The system keyring could not be read (%1). Try again; if it keeps happening, restart gnome-keyring or KWallet.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>KeyringProblemText</name>
    <message>
        <source>No Secret Service is running, so the key cannot be stored. Start gnome-keyring or KWallet and try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The system keyring is locked. Unlock it and try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The system keyring did not answer. Try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The system keyring refused to store the key.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This key cannot be stored: it is longer than %1 bytes or holds characters that cannot be stored as text.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This key holds characters that cannot be stored. Type or paste it again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This key is too long to store: %1 bytes, where an API key has at most %2. Check that only the key was pasted.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>LaunchAtLoginCheckBox</name>
    <message>
        <source>Start Brimlark at &amp;login</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Also switched with &quot;Launch at Login&quot; in the tray menu</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ListBlockView</name>
    <message>
        <source>items</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ModelListRequest</name>
    <message>
        <source>The server&apos;s model list is not JSON.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server&apos;s answer is not a model list: it has no &quot;data&quot; array.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server lists more than %1 models.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server&apos;s answer is not a model list: entry %1 has no &quot;id&quot; text.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Entry %1 of the server&apos;s model list is no usable name (empty, over %2 characters, or with control characters or outer blanks).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server lists no models.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server refused the stored API key (HTTP %1).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server wants an API key (HTTP %1), and none is stored.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>This server does not list its models (HTTP 404); type the name.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server answered HTTP %1 when asked for its models.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server did not send its model list within %1 seconds.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The server&apos;s model list is larger than %1 MiB.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The model list could not be read: %1</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OCRError</name>
    <message>
        <source>OCR error: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not process the captured image.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No text found in the selected region.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OmissionNote</name>
    <message>
        <source>Only the first %1 of %2 %3 are shown.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OpenAIAPIService</name>
    <message>
        <source>The API key contains a line break or another control character. Please enter it again in settings.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>OpenAIEndpointConfiguration</name>
    <message>
        <source>it must be a URL such as https://api.openai.com/v1 (or http://localhost:8080/v1 for a server on this computer).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it must not contain a user name, a query or a fragment.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>plain http:// is allowed only for a server on this computer (localhost, 127.0.0.1 or ::1); use https:// for %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it must be the absolute path of a PEM file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>cannot read %1: %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 holds no PEM certificate.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The setting %1 is not usable: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 Nothing is sent to any chat service until Brimlark can read it: correct the file, then start Brimlark again.</source>
        <comment>%1 is the reason the settings file cannot be read</comment>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>PopupHeader</name>
    <message>
        <source>Close (Escape)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Close</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ReleaseFeed</name>
    <message>
        <source>The update feed is larger than %1 KiB.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The update feed is not a JSON object.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The update feed names no valid version.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The update feed&apos;s download page is not an http or https address.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The update feed&apos;s notes are not text.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ReplyErrors</name>
    <message numerus="yes">
        <source>The request timed out: the service sent nothing for %n second(s).</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>The service closed the connection without answering. The request was not sent again, since the service may have received it already.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ServiceErrorText</name>
    <message>
        <source>Try again now.</source>
        <translation type="unfinished"></translation>
    </message>
    <message numerus="yes">
        <source>Try again in %n second(s).</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Try again in %n minute(s).</source>
        <translation type="unfinished">
            <numerusform></numerusform>
            <numerusform></numerusform>
        </translation>
    </message>
    <message>
        <source>Try again after %1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set a new API key from the Brimlark icon in the system tray.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check the server URL and model in the settings.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ServiceSettingsView</name>
    <message>
        <source>Service</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Server &amp;URL</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Model</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>An empty field uses the default. The settings file keeps these as apiBaseURL and model.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Test Connection</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SettingsFile</name>
    <message>
        <source>The settings file %1 cannot be read: %2.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>StyledTextLabel</name>
    <message>
        <source>Copy</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Select All</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TableGridView</name>
    <message>
        <source>columns</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>rows</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TesseractEngine</name>
    <message>
        <source>&quot;%1&quot; is not a list of text recognition languages such as &quot;eng+deu&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The text recognition language &quot;%1&quot; is not installed. Install the package %2 (sudo apt install %2).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tesseract could not load the languages &quot;%1&quot;.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Text recognition took longer than %1 seconds.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Tesseract could not read the image.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TestResult</name>
    <message>
        <source>Connection failed</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TestResultRow</name>
    <message>
        <source>Connection successful!</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TrayMenu</name>
    <message>
        <source>Brimlark Menu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No actions configured</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Manage Actions...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The actions settings window is not available in this version.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Set API &amp;Key...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Launch at Login</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Check for &amp;Updates...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;About Brimlark</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UnreadableActionsAlert</name>
    <message>
        <source>Your list is kept unchanged under the key %1 in that file. To get it back, correct it there, rename the key to %2 and start Brimlark again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Your list stays unchanged under the key %1 in that file: correct it there and start Brimlark again. If you change the actions in Brimlark first, the unreadable list is kept under the key %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Saved Actions Could Not Be Read</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brimlark could not read the actions saved in %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UpdateCheckDialog</name>
    <message>
        <source>Software Update</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A new version of Brimlark is available.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brimlark %1 is available; you have version %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open Download Page</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Later</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>You&apos;re up to date!</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brimlark %1 is currently the newest version.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Brimlark could not check for updates.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>UpdateManager</name>
    <message>
        <source>No update feed is configured: set %1 in the settings file to check for updates.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The setting %1 is not usable: it must be an https:// address without a user name.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A check for updates is running.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>WaylandScreenCapture</name>
    <message>
        <source>The desktop offers no screenshots to other programs. Install its screenshot portal (xdg-desktop-portal and the backend for this desktop) and try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The desktop did not let Brimlark take a screenshot. If it asked, allow screenshots for Brimlark and try again.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>KDE&apos;s screenshot portal can save screenshots only in your pictures folder, %1, which does not exist. Create that folder and try again: Brimlark deletes every screenshot there as soon as it has read it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>KDE&apos;s screenshot portal can save screenshots only in your pictures folder, %1, which is not a folder you can write to. Make it one and try again: Brimlark deletes every screenshot there as soon as it has read it.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The desktop took a screenshot, but Brimlark could not read its picture file.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The desktop did not take the screenshot within %1 seconds. Try again.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
