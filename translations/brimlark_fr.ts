<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr">
<context>
    <name>APIKeyField</name>
    <message>
        <source>API Key</source>
        <translation>Clé d’API</translation>
    </message>
    <message>
        <source>Hide API Key</source>
        <translation>Masquer la clé d’API</translation>
    </message>
    <message>
        <source>Show API Key</source>
        <translation>Afficher la clé d’API</translation>
    </message>
</context>
<context>
    <name>APIKeyForm</name>
    <message>
        <source>&amp;Test Connection</source>
        <translation>&amp;Tester la connexion</translation>
    </message>
</context>
<context>
    <name>APIKeyInputView</name>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Enregistrer</translation>
    </message>
    <message>
        <source>&amp;Remove Key</source>
        <translation>&amp;Supprimer la clé</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Annuler</translation>
    </message>
</context>
<context>
    <name>AboutView</name>
    <message>
        <source>&amp;Close</source>
        <translation>&amp;Fermer</translation>
    </message>
    <message>
        <source>Version Unknown</source>
        <translation>Version inconnue</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>A lightweight tray app that explains selected text or screen regions using AI. Supports custom actions with configurable hotkeys and prompts.</source>
        <translation>Une application légère de la zone de notification qui explique le texte sélectionné ou des zones de l’écran à l’aide de l’IA. Elle prend en charge des actions personnalisées avec des raccourcis clavier et des prompts configurables.</translation>
    </message>
</context>
<context>
    <name>AboutWindowController</name>
    <message>
        <source>About Brimlark</source>
        <translation>À propos de Brimlark</translation>
    </message>
</context>
<context>
    <name>ActionCommands</name>
    <message>
        <source>Open System Settings → Keyboard → Shortcuts, choose &quot;Add New&quot; → &quot;Command or Script...&quot;, paste the command and record its keys.</source>
        <translation>Ouvrez Configuration du système → Clavier → Raccourcis, choisissez «&#x202f;Ajouter nouveau&#x202f;» → «&#x202f;Commande ou script…&#x202f;», collez la commande et enregistrez ses touches.</translation>
    </message>
    <message>
        <source>Open Settings → Keyboard → View and Customize Shortcuts → Custom Shortcuts, add a shortcut, paste the command and set its keys.</source>
        <translation>Ouvrez Paramètres → Clavier → Afficher et personnaliser les raccourcis → Raccourcis personnalisés, ajoutez un raccourci, collez la commande et définissez ses touches.</translation>
    </message>
    <message>
        <source>Add a line to ~/.config/sway/config for each action, for example bindsym Mod1+Shift+e exec COMMAND, then reload sway.</source>
        <translation>Ajoutez une ligne à ~/.config/sway/config pour chaque action, par exemple bindsym Mod1+Shift+e exec COMMANDE, puis rechargez sway.</translation>
    </message>
    <message>
        <source>Add a line to ~/.config/hypr/hyprland.conf for each action, for example bind = ALT SHIFT, E, exec, COMMAND.</source>
        <translation>Ajoutez une ligne à ~/.config/hypr/hyprland.conf pour chaque action, par exemple bind = ALT SHIFT, E, exec, COMMANDE.</translation>
    </message>
    <message>
        <source>Open your desktop&apos;s keyboard shortcut settings, add a custom shortcut that runs the command and give it the keys you like.</source>
        <translation>Ouvrez les paramètres des raccourcis clavier de votre bureau, ajoutez un raccourci personnalisé qui lance la commande et attribuez-lui les touches de votre choix.</translation>
    </message>
</context>
<context>
    <name>ActionCommandsWindow</name>
    <message>
        <source>Keyboard Shortcuts for Brimlark</source>
        <translation>Raccourcis clavier pour Brimlark</translation>
    </message>
    <message>
        <source>This desktop does not let programs have hotkeys of their own. Give each action its keys in the desktop&apos;s shortcut settings, with the command beside it.</source>
        <translation>Ce bureau ne permet pas aux programmes d’avoir leurs propres raccourcis clavier. Attribuez des touches à chaque action dans les paramètres des raccourcis du bureau, avec la commande indiquée à côté.</translation>
    </message>
    <message>
        <source>The desktop did not bind all of Brimlark&apos;s hotkeys. Give the actions whose hotkeys do nothing their keys in the desktop&apos;s shortcut settings, with the command beside each.</source>
        <translation>Le bureau n’a pas activé tous les raccourcis clavier de Brimlark. Attribuez des touches aux actions dont le raccourci est sans effet dans les paramètres des raccourcis du bureau, avec la commande indiquée à côté de chacune.</translation>
    </message>
    <message>
        <source>Copy</source>
        <translation>Copier</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
</context>
<context>
    <name>ActionEditorView</name>
    <message>
        <source>Edit Action</source>
        <translation>Modifier l’action</translation>
    </message>
    <message>
        <source>New Action</source>
        <translation>Nouvelle action</translation>
    </message>
    <message>
        <source>Action name</source>
        <translation>Nom de l’action</translation>
    </message>
    <message>
        <source>&amp;Name</source>
        <translation>&amp;Nom</translation>
    </message>
    <message>
        <source>Hotkey</source>
        <translation>Raccourci clavier</translation>
    </message>
    <message>
        <source>&amp;Text Selection</source>
        <translation>&amp;Sélection de texte</translation>
    </message>
    <message>
        <source>Uses currently highlighted text from any application</source>
        <translation>Utilise le texte actuellement sélectionné dans n’importe quelle application</translation>
    </message>
    <message>
        <source>Sc&amp;reen Capture</source>
        <translation>&amp;Capture d’écran</translation>
    </message>
    <message>
        <source>Captures a screen region and extracts text using OCR</source>
        <translation>Capture une zone de l’écran et en extrait le texte par reconnaissance de caractères (OCR)</translation>
    </message>
    <message>
        <source>Input</source>
        <translation>Entrée</translation>
    </message>
    <message>
        <source>Use {text} where the selected text should be inserted</source>
        <translation>Placez {text} là où le texte sélectionné doit être inséré</translation>
    </message>
    <message>
        <source>&amp;Prompt</source>
        <translation>&amp;Prompt</translation>
    </message>
    <message>
        <source>C&amp;hange</source>
        <translation>&amp;Modifier</translation>
    </message>
    <message>
        <source>Save</source>
        <translation>Enregistrer</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Annuler</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Annuler</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Enregistrer</translation>
    </message>
    <message>
        <source>Press keys...</source>
        <translation>Appuyez sur les touches…</translation>
    </message>
    <message>
        <source>Untitled Action</source>
        <translation>Action sans titre</translation>
    </message>
    <message>
        <source>Hold Shift, Ctrl, Alt or Super and press a key</source>
        <translation>Maintenez Maj, Ctrl, Alt ou Super et appuyez sur une touche</translation>
    </message>
    <message>
        <source>R&amp;eplace the selection when the answer is complete</source>
        <translation>Remp&amp;lacer la sélection dès que la réponse est complète</translation>
    </message>
    <message>
        <source>The answer is pasted over the selected text as soon as it has arrived, and the popup closes; the application&apos;s Undo brings the text back</source>
        <translation>La réponse est collée à la place du texte sélectionné dès qu’elle est arrivée, et la fenêtre de réponse se ferme&#x202f;; la commande Annuler de l’application rétablit le texte</translation>
    </message>
</context>
<context>
    <name>ActionRow</name>
    <message>
        <source>Default</source>
        <translation>Par défaut</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Modifier</translation>
    </message>
    <message>
        <source>De&amp;lete</source>
        <translation>&amp;Supprimer</translation>
    </message>
    <message>
        <source>Delete (Alt+L)</source>
        <comment>Names the access key of the Delete button</comment>
        <translation>Supprimer (Alt+S)</translation>
    </message>
    <message>
        <source>Are you sure you want to delete &quot;%1&quot;? This action cannot be undone.</source>
        <translation>Voulez-vous vraiment supprimer «&#x202f;%1&#x202f;»&#x202f;? Cette opération est irréversible.</translation>
    </message>
    <message>
        <source>Delete Action</source>
        <translation>Supprimer l’action</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Annuler</translation>
    </message>
    <message>
        <source>&amp;Delete</source>
        <translation>&amp;Supprimer</translation>
    </message>
    <message>
        <source>Edit %1</source>
        <comment>The Edit button of an action&apos;s row</comment>
        <translation>Modifier %1</translation>
    </message>
    <message>
        <source>Delete %1</source>
        <comment>The Delete button of an action&apos;s row</comment>
        <translation>Supprimer %1</translation>
    </message>
</context>
<context>
    <name>ActionRun</name>
    <message>
        <source>API key not configured. Click the Brimlark icon in the system tray to set up your API key.</source>
        <translation>Aucune clé d’API n’est configurée. Cliquez sur l’icône de Brimlark dans la zone de notification pour configurer votre clé d’API.</translation>
    </message>
</context>
<context>
    <name>ActionsSettingsView</name>
    <message>
        <source>Actions</source>
        <translation>Actions</translation>
    </message>
    <message>
        <source>No Actions</source>
        <translation>Aucune action</translation>
    </message>
    <message>
        <source>Create actions with your own hotkeys and prompts.</source>
        <translation>Créez des actions avec vos propres raccourcis clavier et prompts.</translation>
    </message>
    <message>
        <source>Restore De&amp;fault Actions</source>
        <translation>Restaurer les actions par dé&amp;faut</translation>
    </message>
    <message>
        <source>&amp;Add Action</source>
        <translation>&amp;Ajouter une action</translation>
    </message>
    <message>
        <source>&amp;Restore Defaults</source>
        <translation>&amp;Restaurer les actions par défaut</translation>
    </message>
    <message>
        <source>Ser&amp;vice...</source>
        <translation>Ser&amp;vice…</translation>
    </message>
    <message>
        <source>The server and model the actions use</source>
        <translation>Le serveur et le modèle qu’utilisent les actions</translation>
    </message>
    <message>
        <source>&amp;Done</source>
        <translation>&amp;Terminé</translation>
    </message>
</context>
<context>
    <name>AppDelegate</name>
    <message>
        <source>Getting text...</source>
        <translation>Récupération du texte…</translation>
    </message>
    <message>
        <source>Extracting text from image...</source>
        <translation>Extraction du texte de l’image…</translation>
    </message>
    <message>
        <source>Selected Text Not Available</source>
        <translation>Texte sélectionné indisponible</translation>
    </message>
    <message>
        <source>This desktop&apos;s compositor does not let other programs read the selected text, so Brimlark cannot see it here. Please log in to an X11 session (for example &quot;GNOME on Xorg&quot; on the login screen) and start Brimlark again.</source>
        <translation>Le compositeur de ce bureau ne permet pas aux autres programmes de lire le texte sélectionné&#x202f;: Brimlark ne peut donc pas le voir ici. Ouvrez une session X11 (par exemple «&#x202f;GNOME sur Xorg&#x202f;» sur l’écran de connexion) et relancez Brimlark.</translation>
    </message>
    <message>
        <source>Accessibility Permission Required</source>
        <translation>Autorisation d’accessibilité requise</translation>
    </message>
    <message>
        <source>Brimlark needs an X11 session to copy selected text and to see its hotkeys. Please log in to an X11 session (for example &quot;GNOME on Xorg&quot; on the login screen) and start Brimlark again.</source>
        <translation>Brimlark a besoin d’une session X11 pour copier le texte sélectionné et détecter ses raccourcis clavier. Ouvrez une session X11 (par exemple «&#x202f;GNOME sur Xorg&#x202f;» sur l’écran de connexion) et relancez Brimlark.</translation>
    </message>
    <message>
        <source>This desktop offers no screenshots to other programs, so Brimlark cannot capture screen regions for OCR here. Please install the desktop&apos;s screenshot portal (xdg-desktop-portal with the backend for this desktop) and try again.</source>
        <translation>Ce bureau ne propose pas de captures d’écran aux autres programmes&#x202f;: Brimlark ne peut donc pas capturer ici de zones de l’écran pour la reconnaissance de texte. Installez le portail de capture d’écran du bureau (xdg-desktop-portal avec le moteur pour ce bureau) et réessayez.</translation>
    </message>
    <message>
        <source>Brimlark needs an X11 session to capture screen regions for OCR. Please log in to an X11 session (for example &quot;GNOME on Xorg&quot; on the login screen) and start Brimlark again.</source>
        <translation>Brimlark a besoin d’une session X11 pour capturer des zones de l’écran pour la reconnaissance de texte. Ouvrez une session X11 (par exemple «&#x202f;GNOME sur Xorg&#x202f;» sur l’écran de connexion) et relancez Brimlark.</translation>
    </message>
    <message>
        <source>Screen Recording Permission Required</source>
        <translation>Autorisation d’enregistrement de l’écran requise</translation>
    </message>
</context>
<context>
    <name>BrimlarkError</name>
    <message>
        <source>API error: %1</source>
        <translation>Erreur de l’API&#x202f;: %1</translation>
    </message>
    <message>
        <source>API key not configured. Please set your OpenAI API key in settings.</source>
        <translation>Aucune clé d’API n’est configurée. Définissez votre clé d’API OpenAI dans les paramètres.</translation>
    </message>
    <message>
        <source>No text selected. Please highlight some text and try again.</source>
        <translation>Aucun texte sélectionné. Sélectionnez du texte et réessayez.</translation>
    </message>
    <message>
        <source>Clipboard is empty. Please select some text first.</source>
        <translation>Le presse-papiers est vide. Sélectionnez d’abord du texte.</translation>
    </message>
    <message>
        <source>Invalid response from API</source>
        <translation>Réponse de l’API non valide</translation>
    </message>
    <message>
        <source>Brimlark cannot read the selected text in this session. Log in to an X11 session (for example &quot;GNOME on Xorg&quot; on the login screen), or use a Wayland desktop that shares the selection (KDE Plasma, sway), and try again.</source>
        <translation>Brimlark ne peut pas lire le texte sélectionné dans cette session. Ouvrez une session X11 (par exemple «&#x202f;GNOME sur Xorg&#x202f;» sur l’écran de connexion) ou utilisez un bureau Wayland qui partage la sélection (KDE Plasma, sway), puis réessayez.</translation>
    </message>
    <message>
        <source>Keys are still held down. Release all keys and try again.</source>
        <translation>Des touches sont encore enfoncées. Relâchez toutes les touches et réessayez.</translation>
    </message>
    <message>
        <source>The clipboard holds more than Brimlark can save and restore (64 MiB), so it did not copy the selection and left the clipboard as it was. Copy something smaller, or clear the clipboard, and try again.</source>
        <translation>Le presse-papiers contient plus que ce que Brimlark peut sauvegarder et restaurer (64 Mio)&#x202f;: la sélection n’a donc pas été copiée et le presse-papiers est resté tel quel. Copiez quelque chose de plus petit ou videz le presse-papiers, puis réessayez.</translation>
    </message>
    <message>
        <source>The application that owns the clipboard did not hand over its contents within 5 seconds, so Brimlark did not copy the selection and left the clipboard as it was. Try again, or copy something else first.</source>
        <translation>L’application propriétaire du presse-papiers n’en a pas transmis le contenu en moins de 5 secondes&#x202f;: Brimlark n’a donc pas copié la sélection et a laissé le presse-papiers tel quel. Réessayez ou copiez d’abord autre chose.</translation>
    </message>
    <message>
        <source>The selected text is larger than Brimlark can read, so nothing was sent. Select less text and try again.</source>
        <translation>Le texte sélectionné dépasse ce que Brimlark peut lire&#x202f;: rien n’a donc été envoyé. Sélectionnez moins de texte et réessayez.</translation>
    </message>
    <message>
        <source>The application that holds the selected text did not hand it over in time, so nothing was sent. Try again.</source>
        <translation>L’application qui contient le texte sélectionné ne l’a pas transmis à temps&#x202f;: rien n’a donc été envoyé. Réessayez.</translation>
    </message>
    <message>
        <source>The focused window did not copy its selection, so nothing was sent. Brimlark runs on X11 inside a Wayland session and can copy only from X11 windows: select the text in an X11 window, or start Brimlark with its Wayland backend (without BRIMLARK_PLATFORM=x11).</source>
        <translation>La fenêtre active n’a pas copié sa sélection&#x202f;: rien n’a donc été envoyé. Brimlark fonctionne sous X11 dans une session Wayland et ne peut copier que depuis des fenêtres X11&#x202f;: sélectionnez le texte dans une fenêtre X11 ou lancez Brimlark avec son moteur Wayland (sans BRIMLARK_PLATFORM=x11).</translation>
    </message>
</context>
<context>
    <name>ChatStreamHandlers</name>
    <message>
        <source>The answer was cut off before the service finished.</source>
        <translation>La réponse a été interrompue avant que le service ait terminé.</translation>
    </message>
    <message>
        <source>The answer reached the length limit.</source>
        <translation>La réponse a atteint la longueur maximale.</translation>
    </message>
    <message>
        <source>The service stopped the answer (content filter).</source>
        <translation>Le service a arrêté la réponse (filtre de contenu).</translation>
    </message>
    <message>
        <source>The answer was too long and was cut.</source>
        <translation>La réponse était trop longue et a été tronquée.</translation>
    </message>
</context>
<context>
    <name>ChatStreamReader</name>
    <message>
        <source>The service sent a line longer than 1 MiB, so the answer was stopped.</source>
        <translation>Le service a envoyé une ligne de plus de 1 Mio&#x202f;: la réponse a donc été arrêtée.</translation>
    </message>
    <message>
        <source>The service reported an error.</source>
        <translation>Le service a signalé une erreur.</translation>
    </message>
</context>
<context>
    <name>ChatStreamTransfer</name>
    <message>
        <source>[API key]</source>
        <comment>Stands for the API key where the service quoted it</comment>
        <translation>[clé d’API]</translation>
    </message>
</context>
<context>
    <name>ConversationView</name>
    <message>
        <source>Getting explanation...</source>
        <translation>Obtention de l’explication…</translation>
    </message>
    <message>
        <source>Thinking...</source>
        <translation>Réflexion en cours…</translation>
    </message>
    <message>
        <source>Answer, loading</source>
        <translation>Réponse, en cours de chargement</translation>
    </message>
    <message>
        <source>Answer</source>
        <translation>Réponse</translation>
    </message>
</context>
<context>
    <name>CustomAction</name>
    <message>
        <source>Explain Selected Text</source>
        <translation>Expliquer le texte sélectionné</translation>
    </message>
    <message>
        <source>Explain Screen Region</source>
        <translation>Expliquer une zone de l’écran</translation>
    </message>
    <message>
        <source>Translate to English</source>
        <translation>Traduire en anglais</translation>
    </message>
    <message>
        <source>Text Selection</source>
        <translation>Sélection de texte</translation>
    </message>
    <message>
        <source>Screen Capture (OCR)</source>
        <translation>Capture d’écran (OCR)</translation>
    </message>
</context>
<context>
    <name>DurableFile</name>
    <message>
        <source>it is a folder, not a file</source>
        <translation>c’est un dossier, pas un fichier</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>ce n’est pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>it is larger than %1 KiB</source>
        <translation>il dépasse %1 Kio</translation>
    </message>
</context>
<context>
    <name>ExplanationPopupController</name>
    <message>
        <source>Brimlark answer</source>
        <translation>Réponse de Brimlark</translation>
    </message>
</context>
<context>
    <name>FailureMessage</name>
    <message>
        <source>The operation couldn&apos;t be completed.</source>
        <translation>L’opération n’a pas pu être menée à bien.</translation>
    </message>
</context>
<context>
    <name>FeedDownloader</name>
    <message>
        <source>The update feed is larger than %1 KiB.</source>
        <translation>Le flux de mises à jour dépasse %1 Kio.</translation>
    </message>
    <message>
        <source>The update feed did not answer in time.</source>
        <translation>Le flux de mises à jour n’a pas répondu à temps.</translation>
    </message>
    <message>
        <source>The update feed could not be reached: %1</source>
        <translation>Le flux de mises à jour est injoignable&#x202f;: %1</translation>
    </message>
    <message>
        <source>The update feed answered HTTP %1.</source>
        <translation>Le flux de mises à jour a répondu HTTP %1.</translation>
    </message>
</context>
<context>
    <name>FirstLaunchAPIKeyView</name>
    <message>
        <source>&amp;Save &amp;&amp; Continue</source>
        <translation>&amp;Enregistrer et continuer</translation>
    </message>
    <message>
        <source>Welcome to Brimlark</source>
        <translation>Bienvenue dans Brimlark</translation>
    </message>
    <message>
        <source>&amp;API Key</source>
        <translation>&amp;Clé d’API</translation>
    </message>
    <message>
        <source>&amp;Get an API key from OpenAI</source>
        <translation>&amp;Obtenir une clé d’API auprès d’OpenAI</translation>
    </message>
</context>
<context>
    <name>FirstLaunchWindow</name>
    <message>
        <source>Welcome to Brimlark</source>
        <translation>Bienvenue dans Brimlark</translation>
    </message>
</context>
<context>
    <name>FollowUpSection</name>
    <message>
        <source>Ask a follow-up question...</source>
        <translation>Poser une question complémentaire…</translation>
    </message>
    <message>
        <source>Follow-up question</source>
        <translation>Question complémentaire</translation>
    </message>
    <message>
        <source>Send</source>
        <translation>Envoyer</translation>
    </message>
    <message>
        <source>Send (Return)</source>
        <translation>Envoyer (Entrée)</translation>
    </message>
    <message>
        <source>Copied!</source>
        <translation>Copié&#x202f;!</translation>
    </message>
    <message>
        <source>Copy Result</source>
        <translation>Copier le résultat</translation>
    </message>
</context>
<context>
    <name>HotkeyCombo</name>
    <message>
        <source>Ctrl</source>
        <translation>Ctrl</translation>
    </message>
    <message>
        <source>Alt</source>
        <translation>Alt</translation>
    </message>
    <message>
        <source>Shift</source>
        <translation>Maj</translation>
    </message>
    <message>
        <source>Super</source>
        <translation>Super</translation>
    </message>
    <message>
        <source>Return</source>
        <translation>Entrée</translation>
    </message>
    <message>
        <source>Tab</source>
        <translation>Tab</translation>
    </message>
    <message>
        <source>Space</source>
        <translation>Espace</translation>
    </message>
    <message>
        <source>Backspace</source>
        <translation>Retour arrière</translation>
    </message>
    <message>
        <source>Escape</source>
        <translation>Échap</translation>
    </message>
    <message>
        <source>Left</source>
        <translation>Gauche</translation>
    </message>
    <message>
        <source>Right</source>
        <translation>Droite</translation>
    </message>
    <message>
        <source>Down</source>
        <translation>Bas</translation>
    </message>
    <message>
        <source>Up</source>
        <translation>Haut</translation>
    </message>
</context>
<context>
    <name>HotkeyWarning</name>
    <message>
        <source>&quot;%1&quot; already uses %2: only the action listed first will run.</source>
        <translation>«&#x202f;%1&#x202f;» utilise déjà %2&#x202f;: seule l’action placée en premier dans la liste sera exécutée.</translation>
    </message>
    <message>
        <source>Another application already uses %1: this hotkey will not work while it does.</source>
        <translation>Une autre application utilise déjà %1&#x202f;: ce raccourci clavier ne fonctionnera pas tant qu’elle l’utilise.</translation>
    </message>
</context>
<context>
    <name>KeyAudience</name>
    <message>
        <source>OpenAI API &amp;Key</source>
        <translation>&amp;Clé d’API OpenAI</translation>
    </message>
    <message>
        <source>API &amp;Key</source>
        <translation>&amp;Clé d’API</translation>
    </message>
    <message>
        <source>the chat service set in your settings</source>
        <translation>du service de discussion défini dans vos paramètres</translation>
    </message>
    <message>
        <source>the chat service at %1</source>
        <translation>du service de discussion à l’adresse %1</translation>
    </message>
    <message>
        <source>Enter your OpenAI API key to use Brimlark. Your key is stored securely in your system keyring.</source>
        <translation>Saisissez votre clé d’API OpenAI pour utiliser Brimlark. Votre clé est conservée en sécurité dans le trousseau de clés du système.</translation>
    </message>
    <message>
        <source>Enter the API key of %1 to use Brimlark. Your key is stored securely in your system keyring.</source>
        <translation>Saisissez la clé d’API %1 pour utiliser Brimlark. Votre clé est conservée en sécurité dans le trousseau de clés du système.</translation>
    </message>
    <message>
        <source>To get started, enter your OpenAI API key. This key is stored securely in your system keyring and is only used to communicate with the OpenAI API.</source>
        <translation>Pour commencer, saisissez votre clé d’API OpenAI. Cette clé est conservée en sécurité dans le trousseau de clés du système et ne sert qu’à communiquer avec l’API d’OpenAI.</translation>
    </message>
    <message>
        <source>To get started, enter the API key of %1. This key is stored securely in your system keyring and is only sent to that service.</source>
        <translation>Pour commencer, saisissez la clé d’API %1. Cette clé est conservée en sécurité dans le trousseau de clés du système et n’est envoyée qu’à ce service.</translation>
    </message>
</context>
<context>
    <name>KeychainManager</name>
    <message>
        <source>The API key stored in the system keyring is not valid text, so Brimlark cannot use it. Set your API key again.</source>
        <translation>La clé d’API enregistrée dans le trousseau de clés n’est pas un texte valide&#x202f;: Brimlark ne peut donc pas l’utiliser. Définissez à nouveau votre clé d’API.</translation>
    </message>
    <message>
        <source>The system keyring is locked, so Brimlark cannot read your API key. Unlock it (in the keyring&apos;s unlock prompt, in Passwords and Keys or in KWalletManager) and try again.</source>
        <translation>Le trousseau de clés est verrouillé&#x202f;: Brimlark ne peut donc pas lire votre clé d’API. Déverrouillez-le (dans la fenêtre de déverrouillage du trousseau, dans «&#x202f;Mots de passe et clés&#x202f;» ou dans le gestionnaire KWallet) et réessayez.</translation>
    </message>
    <message>
        <source>The system keyring did not answer within %1 seconds. Try again; if it keeps happening, restart gnome-keyring or KWallet.</source>
        <translation>Le trousseau de clés n’a pas répondu en moins de %1 secondes. Réessayez&#x202f;; si le problème persiste, redémarrez gnome-keyring ou KWallet.</translation>
    </message>
    <message>
        <source>No Secret Service is running, so Brimlark cannot read your API key. Install and start gnome-keyring or KWallet (most desktops start one at login), then try again.</source>
        <translation>Aucun service Secret Service n’est en cours d’exécution&#x202f;: Brimlark ne peut donc pas lire votre clé d’API. Installez et lancez gnome-keyring ou KWallet (la plupart des bureaux en lancent un à l’ouverture de session), puis réessayez.</translation>
    </message>
    <message>
        <source>The system keyring could not be read (%1). Try again; if it keeps happening, restart gnome-keyring or KWallet.</source>
        <translation>Impossible de lire le trousseau de clés (%1). Réessayez&#x202f;; si le problème persiste, redémarrez gnome-keyring ou KWallet.</translation>
    </message>
</context>
<context>
    <name>KeyringProblemText</name>
    <message>
        <source>No Secret Service is running, so the key cannot be stored. Start gnome-keyring or KWallet and try again.</source>
        <translation>Aucun service Secret Service n’est en cours d’exécution&#x202f;: la clé ne peut donc pas être enregistrée. Lancez gnome-keyring ou KWallet et réessayez.</translation>
    </message>
    <message>
        <source>The system keyring is locked. Unlock it and try again.</source>
        <translation>Le trousseau de clés est verrouillé. Déverrouillez-le et réessayez.</translation>
    </message>
    <message>
        <source>The system keyring did not answer. Try again.</source>
        <translation>Le trousseau de clés n’a pas répondu. Réessayez.</translation>
    </message>
    <message>
        <source>The system keyring refused to store the key.</source>
        <translation>Le trousseau de clés a refusé d’enregistrer la clé.</translation>
    </message>
    <message>
        <source>This key cannot be stored: it is longer than %1 bytes or holds characters that cannot be stored as text.</source>
        <translation>Impossible d’enregistrer cette clé&#x202f;: elle dépasse %1 octets ou contient des caractères qui ne peuvent pas être enregistrés sous forme de texte.</translation>
    </message>
    <message>
        <source>This key holds characters that cannot be stored. Type or paste it again.</source>
        <translation>Cette clé contient des caractères qui ne peuvent pas être enregistrés. Saisissez-la ou collez-la à nouveau.</translation>
    </message>
    <message>
        <source>This key is too long to store: %1 bytes, where an API key has at most %2. Check that only the key was pasted.</source>
        <translation>Cette clé est trop longue pour être enregistrée&#x202f;: %1 octets, alors qu’une clé d’API en compte au plus %2. Vérifiez que vous n’avez collé que la clé.</translation>
    </message>
</context>
<context>
    <name>LaunchAtLoginCheckBox</name>
    <message>
        <source>Start Brimlark at &amp;login</source>
        <translation>&amp;Lancer Brimlark à l’ouverture de session</translation>
    </message>
    <message>
        <source>Also switched with &quot;Launch at Login&quot; in the tray menu</source>
        <translation>Se règle aussi avec «&#x202f;Lancer à l’ouverture de session&#x202f;» dans le menu de la zone de notification</translation>
    </message>
</context>
<context>
    <name>ModelListRequest</name>
    <message>
        <source>The server&apos;s model list is not JSON.</source>
        <translation>La liste des modèles du serveur n’est pas du JSON.</translation>
    </message>
    <message>
        <source>The server&apos;s answer is not a model list: it has no &quot;data&quot; array.</source>
        <translation>La réponse du serveur n’est pas une liste de modèles&#x202f;: il lui manque le tableau «&#x202f;data&#x202f;».</translation>
    </message>
    <message>
        <source>The server lists more than %1 models.</source>
        <translation>Le serveur propose plus de %1 modèles.</translation>
    </message>
    <message>
        <source>The server&apos;s answer is not a model list: entry %1 has no &quot;id&quot; text.</source>
        <translation>La réponse du serveur n’est pas une liste de modèles&#x202f;: l’entrée %1 n’a pas de texte «&#x202f;id&#x202f;».</translation>
    </message>
    <message>
        <source>Entry %1 of the server&apos;s model list is no usable name (empty, over %2 characters, or with control characters or outer blanks).</source>
        <translation>L’entrée %1 de la liste des modèles du serveur n’est pas un nom utilisable (vide, plus de %2 caractères, ou avec des caractères de contrôle ou des espaces aux extrémités).</translation>
    </message>
    <message>
        <source>The server lists no models.</source>
        <translation>Le serveur ne propose aucun modèle.</translation>
    </message>
    <message>
        <source>The server refused the stored API key (HTTP %1).</source>
        <translation>Le serveur a refusé la clé d’API enregistrée (HTTP %1).</translation>
    </message>
    <message>
        <source>The server wants an API key (HTTP %1), and none is stored.</source>
        <translation>Le serveur demande une clé d’API (HTTP %1) et aucune n’est enregistrée.</translation>
    </message>
    <message>
        <source>This server does not list its models (HTTP 404); type the name.</source>
        <translation>Ce serveur ne liste pas ses modèles (HTTP 404)&#x202f;; saisissez le nom.</translation>
    </message>
    <message>
        <source>The server answered HTTP %1 when asked for its models.</source>
        <translation>Le serveur a répondu HTTP %1 à la demande de ses modèles.</translation>
    </message>
    <message>
        <source>The server did not send its model list within %1 seconds.</source>
        <translation>Le serveur n’a pas envoyé sa liste de modèles en moins de %1 secondes.</translation>
    </message>
    <message>
        <source>The server&apos;s model list is larger than %1 MiB.</source>
        <translation>La liste des modèles du serveur dépasse %1 Mio.</translation>
    </message>
    <message>
        <source>The model list could not be read: %1</source>
        <translation>Impossible de lire la liste des modèles&#x202f;: %1</translation>
    </message>
</context>
<context>
    <name>OCRError</name>
    <message>
        <source>OCR error: %1</source>
        <translation>Erreur de reconnaissance de texte&#x202f;: %1</translation>
    </message>
    <message>
        <source>Could not process the captured image.</source>
        <translation>Impossible de traiter l’image capturée.</translation>
    </message>
    <message>
        <source>No text found in the selected region.</source>
        <translation>Aucun texte trouvé dans la zone sélectionnée.</translation>
    </message>
</context>
<context>
    <name>OmissionNote</name>
    <message>
        <source>Only the first %1 of %2 blocks are shown.</source>
        <translation>Seuls les %1 premiers blocs sur %2 sont affichés.</translation>
    </message>
    <message>
        <source>Only the first %1 of %2 items are shown.</source>
        <translation>Seuls les %1 premiers éléments sur %2 sont affichés.</translation>
    </message>
    <message>
        <source>Only the first %1 of %2 rows are shown.</source>
        <translation>Seules les %1 premières lignes sur %2 sont affichées.</translation>
    </message>
    <message>
        <source>Only the first %1 of %2 columns are shown.</source>
        <translation>Seules les %1 premières colonnes sur %2 sont affichées.</translation>
    </message>
</context>
<context>
    <name>OpenAIAPIService</name>
    <message>
        <source>The API key contains a line break or another control character. Please enter it again in settings.</source>
        <translation>La clé d’API contient un saut de ligne ou un autre caractère de contrôle. Saisissez-la à nouveau dans les paramètres.</translation>
    </message>
</context>
<context>
    <name>OpenAIEndpointConfiguration</name>
    <message>
        <source>it must be a URL such as https://api.openai.com/v1 (or http://localhost:8080/v1 for a server on this computer).</source>
        <translation>il faut une URL comme https://api.openai.com/v1 (ou http://localhost:8080/v1 pour un serveur sur cet ordinateur).</translation>
    </message>
    <message>
        <source>it must not contain a user name, a query or a fragment.</source>
        <translation>l’URL ne doit contenir ni nom d’utilisateur, ni requête, ni fragment.</translation>
    </message>
    <message>
        <source>plain http:// is allowed only for a server on this computer (localhost, 127.0.0.1 or ::1); use https:// for %1.</source>
        <translation>le simple http:// n’est autorisé que pour un serveur sur cet ordinateur (localhost, 127.0.0.1 ou&#x202f;::1)&#x202f;; utilisez https:// pour %1.</translation>
    </message>
    <message>
        <source>it must be the absolute path of a PEM file.</source>
        <translation>il faut le chemin absolu d’un fichier PEM.</translation>
    </message>
    <message>
        <source>cannot read %1: %2.</source>
        <translation>impossible de lire %1&#x202f;: %2.</translation>
    </message>
    <message>
        <source>%1 holds no PEM certificate.</source>
        <translation>%1 ne contient aucun certificat PEM.</translation>
    </message>
    <message>
        <source>The setting %1 is not usable: %2</source>
        <translation>Le paramètre %1 est inutilisable&#x202f;: %2</translation>
    </message>
    <message>
        <source>%1 Nothing is sent to any chat service until Brimlark can read it: correct the file, then start Brimlark again.</source>
        <comment>%1 is the reason the settings file cannot be read</comment>
        <translation>%1 Rien n’est envoyé à aucun service de discussion tant que Brimlark ne peut pas le lire&#x202f;: corrigez le fichier, puis relancez Brimlark.</translation>
    </message>
</context>
<context>
    <name>PopupHeader</name>
    <message>
        <source>Close (Escape)</source>
        <translation>Fermer (Échap)</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Fermer</translation>
    </message>
</context>
<context>
    <name>ReleaseFeed</name>
    <message>
        <source>The update feed is larger than %1 KiB.</source>
        <translation>Le flux de mises à jour dépasse %1 Kio.</translation>
    </message>
    <message>
        <source>The update feed is not a JSON object.</source>
        <translation>Le flux de mises à jour n’est pas un objet JSON.</translation>
    </message>
    <message>
        <source>The update feed names no valid version.</source>
        <translation>Le flux de mises à jour n’indique aucune version valide.</translation>
    </message>
    <message>
        <source>The update feed&apos;s download page is not an http or https address.</source>
        <translation>La page de téléchargement du flux de mises à jour n’est pas une adresse http ou https.</translation>
    </message>
    <message>
        <source>The update feed&apos;s notes are not text.</source>
        <translation>Les notes du flux de mises à jour ne sont pas du texte.</translation>
    </message>
</context>
<context>
    <name>ReplaceSelectionButton</name>
    <message>
        <source>Pasting the answer over the selection...</source>
        <translation>Collage de la réponse à la place de la sélection…</translation>
    </message>
    <message>
        <source>Available once the answer is complete</source>
        <translation>Disponible dès que la réponse est complète</translation>
    </message>
    <message>
        <source>Only a complete answer can replace the selection: %1</source>
        <translation>Seule une réponse complète peut remplacer la sélection&#x202f;: %1</translation>
    </message>
    <message>
        <source>There is no answer to replace the selection with</source>
        <translation>Aucune réponse ne peut remplacer la sélection</translation>
    </message>
    <message>
        <source>Paste this answer over the selected text, in the window it came from</source>
        <translation>Coller cette réponse à la place du texte sélectionné, dans la fenêtre d’où il provient</translation>
    </message>
    <message>
        <source>Replacing...</source>
        <translation>Remplacement…</translation>
    </message>
    <message>
        <source>Replace Selection</source>
        <translation>Remplacer la sélection</translation>
    </message>
</context>
<context>
    <name>ReplacementError</name>
    <message>
        <source>This answer is about a screen region, so there is no selection to replace. Use Copy Result and paste it yourself.</source>
        <translation>Cette réponse porte sur une zone de l’écran&#x202f;: il n’y a donc pas de sélection à remplacer. Utilisez «&#x202f;Copier le résultat&#x202f;» et collez la réponse vous-même.</translation>
    </message>
    <message>
        <source>Brimlark does not know which window the text came from, so it did not replace anything. Use Copy Result and paste it yourself.</source>
        <translation>Brimlark ne sait pas de quelle fenêtre provient le texte&#x202f;: rien n’a donc été remplacé. Utilisez «&#x202f;Copier le résultat&#x202f;» et collez la réponse vous-même.</translation>
    </message>
    <message>
        <source>The window the text came from has been closed, so there is no selection to replace.</source>
        <translation>La fenêtre d’où provient le texte a été fermée&#x202f;: il n’y a donc plus de sélection à remplacer.</translation>
    </message>
    <message>
        <source>The window the text came from could not be brought back to the front, so the answer was not pasted. Your clipboard is as it was.</source>
        <translation>La fenêtre d’où provient le texte n’a pas pu être ramenée au premier plan&#x202f;: la réponse n’a donc pas été collée. Votre presse-papiers est tel qu’il était.</translation>
    </message>
    <message>
        <source>The window the text came from has no paste shortcut for the clipboard, so the answer was not pasted. Use Copy Result and paste it yourself.</source>
        <translation>La fenêtre d’où provient le texte n’a pas de raccourci pour coller le presse-papiers&#x202f;: la réponse n’a donc pas été collée. Utilisez «&#x202f;Copier le résultat&#x202f;» et collez la réponse vous-même.</translation>
    </message>
    <message>
        <source>Keys are still held down, so the answer was not pasted. Release all keys and try again. Your clipboard is as it was.</source>
        <translation>Des touches sont encore enfoncées&#x202f;: la réponse n’a donc pas été collée. Relâchez toutes les touches et réessayez. Votre presse-papiers est tel qu’il était.</translation>
    </message>
    <message>
        <source>The clipboard holds more than Brimlark can save and restore (64 MiB), so it did not paste the answer and left the clipboard as it was.</source>
        <translation>Le presse-papiers contient plus que ce que Brimlark peut sauvegarder et restaurer (64&#x202f;Mio)&#x202f;: Brimlark n’a donc pas collé la réponse et a laissé le presse-papiers tel quel.</translation>
    </message>
    <message>
        <source>The application that owns the clipboard did not hand over its contents within 5 seconds, so Brimlark did not paste the answer and left the clipboard as it was.</source>
        <translation>L’application propriétaire du presse-papiers n’en a pas transmis le contenu en moins de 5&#x202f;secondes&#x202f;: Brimlark n’a donc pas collé la réponse et a laissé le presse-papiers tel quel.</translation>
    </message>
    <message>
        <source>The window did not take the answer within 2 seconds of its paste shortcut, so nothing was replaced. Your clipboard is as it was.</source>
        <translation>La fenêtre n’a pas pris la réponse dans les 2&#x202f;secondes qui ont suivi son raccourci de collage&#x202f;: rien n’a donc été remplacé. Votre presse-papiers est tel qu’il était.</translation>
    </message>
</context>
<context>
    <name>ReplyErrors</name>
    <message numerus="yes">
        <source>The request timed out: the service sent nothing for %n second(s).</source>
        <translation>
            <numerusform>Délai dépassé&#x202f;: le service n’a rien envoyé pendant %n seconde.</numerusform>
            <numerusform>Délai dépassé&#x202f;: le service n’a rien envoyé pendant %n secondes.</numerusform>
        </translation>
    </message>
    <message>
        <source>The service closed the connection without answering. The request was not sent again, since the service may have received it already.</source>
        <translation>Le service a fermé la connexion sans répondre. La requête n’a pas été renvoyée, car le service l’a peut-être déjà reçue.</translation>
    </message>
</context>
<context>
    <name>ServiceErrorText</name>
    <message>
        <source>Try again now.</source>
        <translation>Réessayez maintenant.</translation>
    </message>
    <message numerus="yes">
        <source>Try again in %n second(s).</source>
        <translation>
            <numerusform>Réessayez dans %n seconde.</numerusform>
            <numerusform>Réessayez dans %n secondes.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>Try again in %n minute(s).</source>
        <translation>
            <numerusform>Réessayez dans %n minute.</numerusform>
            <numerusform>Réessayez dans %n minutes.</numerusform>
        </translation>
    </message>
    <message>
        <source>Try again after %1.</source>
        <translation>Réessayez après %1.</translation>
    </message>
    <message>
        <source>Set a new API key from the Brimlark icon in the system tray.</source>
        <translation>Définissez une nouvelle clé d’API depuis l’icône de Brimlark dans la zone de notification.</translation>
    </message>
    <message>
        <source>Check the server URL and model in the settings.</source>
        <translation>Vérifiez l’URL du serveur et le modèle dans les paramètres.</translation>
    </message>
</context>
<context>
    <name>ServiceSettingsView</name>
    <message>
        <source>Service</source>
        <translation>Service</translation>
    </message>
    <message>
        <source>Server &amp;URL</source>
        <translation>&amp;URL du serveur</translation>
    </message>
    <message>
        <source>&amp;Model</source>
        <translation>&amp;Modèle</translation>
    </message>
    <message>
        <source>An empty field uses the default. The settings file keeps these as apiBaseURL and model.</source>
        <translation>Un champ vide utilise la valeur par défaut. Le fichier de configuration les enregistre sous apiBaseURL et model.</translation>
    </message>
    <message>
        <source>&amp;Test Connection</source>
        <translation>&amp;Tester la connexion</translation>
    </message>
    <message>
        <source>&amp;Cancel</source>
        <translation>&amp;Annuler</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>&amp;Enregistrer</translation>
    </message>
</context>
<context>
    <name>SettingsFile</name>
    <message>
        <source>The settings file %1 cannot be read: %2.</source>
        <translation>Impossible de lire le fichier de configuration %1&#x202f;: %2.</translation>
    </message>
</context>
<context>
    <name>StyledTextLabel</name>
    <message>
        <source>Copy</source>
        <translation>Copier</translation>
    </message>
    <message>
        <source>Select All</source>
        <translation>Tout sélectionner</translation>
    </message>
</context>
<context>
    <name>TesseractEngine</name>
    <message>
        <source>&quot;%1&quot; is not a list of text recognition languages such as &quot;eng+deu&quot;.</source>
        <translation>«&#x202f;%1&#x202f;» n’est pas une liste de langues de reconnaissance de texte telle que «&#x202f;eng+fra&#x202f;».</translation>
    </message>
    <message>
        <source>The text recognition language &quot;%1&quot; is not installed. Install the package %2 (sudo apt install %2).</source>
        <translation>La langue de reconnaissance de texte «&#x202f;%1&#x202f;» n’est pas installée. Installez le paquet %2 (sudo apt install %2).</translation>
    </message>
    <message>
        <source>Tesseract could not load the languages &quot;%1&quot;.</source>
        <translation>Tesseract n’a pas pu charger les langues «&#x202f;%1&#x202f;».</translation>
    </message>
    <message>
        <source>Text recognition took longer than %1 seconds.</source>
        <translation>La reconnaissance de texte a duré plus de %1 secondes.</translation>
    </message>
    <message>
        <source>Tesseract could not read the image.</source>
        <translation>Tesseract n’a pas pu lire l’image.</translation>
    </message>
</context>
<context>
    <name>TestResult</name>
    <message>
        <source>Connection failed</source>
        <translation>Échec de la connexion</translation>
    </message>
</context>
<context>
    <name>TestResultRow</name>
    <message>
        <source>Connection successful!</source>
        <translation>Connexion réussie&#x202f;!</translation>
    </message>
</context>
<context>
    <name>TrayMenu</name>
    <message>
        <source>Brimlark Menu</source>
        <translation>Menu de Brimlark</translation>
    </message>
    <message>
        <source>No actions configured</source>
        <translation>Aucune action configurée</translation>
    </message>
    <message>
        <source>&amp;Manage Actions...</source>
        <translation>&amp;Gérer les actions…</translation>
    </message>
    <message>
        <source>The actions settings window is not available in this version.</source>
        <translation>La fenêtre de paramètres des actions n’est pas disponible dans cette version.</translation>
    </message>
    <message>
        <source>Set API &amp;Key...</source>
        <translation>Définir la &amp;clé d’API…</translation>
    </message>
    <message>
        <source>&amp;Launch at Login</source>
        <translation>&amp;Lancer à l’ouverture de session</translation>
    </message>
    <message>
        <source>Check for &amp;Updates...</source>
        <translation>Rechercher des &amp;mises à jour…</translation>
    </message>
    <message>
        <source>&amp;About Brimlark</source>
        <translation>À &amp;propos de Brimlark</translation>
    </message>
    <message>
        <source>&amp;Quit</source>
        <translation>&amp;Quitter</translation>
    </message>
    <message>
        <source>Read Selection &amp;Directly</source>
        <translation>Lire la sélection &amp;directement</translation>
    </message>
    <message>
        <source>In a Wayland session Brimlark always reads the highlighted text directly.</source>
        <translation>Dans une session Wayland, Brimlark lit toujours directement le texte sélectionné.</translation>
    </message>
    <message>
        <source>Take the highlighted text as it is, without sending a copy shortcut and without touching the clipboard.</source>
        <translation>Prendre le texte sélectionné tel quel, sans envoyer de raccourci de copie et sans toucher au presse-papiers.</translation>
    </message>
</context>
<context>
    <name>UnreadableActionsAlert</name>
    <message>
        <source>Your list is kept unchanged under the key %1 in that file. To get it back, correct it there, rename the key to %2 and start Brimlark again.</source>
        <translation>Votre liste est conservée telle quelle sous la clé %1 dans ce fichier. Pour la récupérer, corrigez-la dans le fichier, renommez la clé en %2 et relancez Brimlark.</translation>
    </message>
    <message>
        <source>Your list stays unchanged under the key %1 in that file: correct it there and start Brimlark again. If you change the actions in Brimlark first, the unreadable list is kept under the key %2.</source>
        <translation>Votre liste reste telle quelle sous la clé %1 dans ce fichier&#x202f;: corrigez-la dans le fichier et relancez Brimlark. Si vous modifiez d’abord les actions dans Brimlark, la liste illisible est conservée sous la clé %2.</translation>
    </message>
    <message>
        <source>Saved Actions Could Not Be Read</source>
        <translation>Impossible de lire les actions enregistrées</translation>
    </message>
    <message>
        <source>Brimlark could not read the actions saved in %1: %2</source>
        <translation>Brimlark n’a pas pu lire les actions enregistrées dans %1&#x202f;: %2</translation>
    </message>
</context>
<context>
    <name>UpdateCheckDialog</name>
    <message>
        <source>Software Update</source>
        <translation>Mise à jour du logiciel</translation>
    </message>
    <message>
        <source>A new version of Brimlark is available.</source>
        <translation>Une nouvelle version de Brimlark est disponible.</translation>
    </message>
    <message>
        <source>Brimlark %1 is available; you have version %2.</source>
        <translation>Brimlark %1 est disponible&#x202f;; vous avez la version %2.</translation>
    </message>
    <message>
        <source>Open Download Page</source>
        <translation>Ouvrir la page de téléchargement</translation>
    </message>
    <message>
        <source>Later</source>
        <translation>Plus tard</translation>
    </message>
    <message>
        <source>You&apos;re up to date!</source>
        <translation>Vous êtes à jour&#x202f;!</translation>
    </message>
    <message>
        <source>Brimlark %1 is currently the newest version.</source>
        <translation>Brimlark %1 est actuellement la version la plus récente.</translation>
    </message>
    <message>
        <source>Brimlark could not check for updates.</source>
        <translation>Brimlark n’a pas pu rechercher de mises à jour.</translation>
    </message>
</context>
<context>
    <name>UpdateManager</name>
    <message>
        <source>No update feed is configured: set %1 in the settings file to check for updates.</source>
        <translation>Aucun flux de mises à jour n’est configuré&#x202f;: définissez %1 dans le fichier de configuration pour rechercher des mises à jour.</translation>
    </message>
    <message>
        <source>The setting %1 is not usable: it must be an https:// address without a user name.</source>
        <translation>Le paramètre %1 est inutilisable&#x202f;: il faut une adresse https:// sans nom d’utilisateur.</translation>
    </message>
    <message>
        <source>A check for updates is running.</source>
        <translation>Une recherche de mises à jour est en cours.</translation>
    </message>
</context>
<context>
    <name>WaylandScreenCapture</name>
    <message>
        <source>The desktop offers no screenshots to other programs. Install its screenshot portal (xdg-desktop-portal and the backend for this desktop) and try again.</source>
        <translation>Le bureau ne propose pas de captures d’écran aux autres programmes. Installez son portail de capture d’écran (xdg-desktop-portal et le moteur pour ce bureau) et réessayez.</translation>
    </message>
    <message>
        <source>The desktop did not let Brimlark take a screenshot. If it asked, allow screenshots for Brimlark and try again.</source>
        <translation>Le bureau n’a pas laissé Brimlark faire de capture d’écran. S’il vous l’a demandé, autorisez les captures d’écran pour Brimlark et réessayez.</translation>
    </message>
    <message>
        <source>KDE&apos;s screenshot portal can save screenshots only in your pictures folder, %1, which does not exist. Create that folder and try again: Brimlark deletes every screenshot there as soon as it has read it.</source>
        <translation>Le portail de capture d’écran de KDE ne peut enregistrer les captures que dans votre dossier Images, %1, qui n’existe pas. Créez ce dossier et réessayez&#x202f;: Brimlark y supprime chaque capture dès qu’il l’a lue.</translation>
    </message>
    <message>
        <source>KDE&apos;s screenshot portal can save screenshots only in your pictures folder, %1, which is not a folder you can write to. Make it one and try again: Brimlark deletes every screenshot there as soon as it has read it.</source>
        <translation>Le portail de capture d’écran de KDE ne peut enregistrer les captures que dans votre dossier Images, %1, dans lequel vous ne pouvez pas écrire. Rendez-le accessible en écriture et réessayez&#x202f;: Brimlark y supprime chaque capture dès qu’il l’a lue.</translation>
    </message>
    <message>
        <source>The desktop took a screenshot, but Brimlark could not read its picture file.</source>
        <translation>Le bureau a fait une capture d’écran, mais Brimlark n’a pas pu lire le fichier image.</translation>
    </message>
    <message>
        <source>The desktop did not take the screenshot within %1 seconds. Try again.</source>
        <translation>Le bureau n’a pas fait la capture d’écran en moins de %1 secondes. Réessayez.</translation>
    </message>
</context>
<context>
    <name>WindowActivation</name>
    <message>
        <source>Brimlark cannot type into other windows on this desktop, so it cannot paste the answer over the selection. That needs an X11 session, or a Wayland compositor that lends other programs a virtual keyboard (sway and other wlroots compositors). Use Copy Result and paste it yourself.</source>
        <translation>Brimlark ne peut pas saisir de texte dans les autres fenêtres de ce bureau&#x202f;: il ne peut donc pas coller la réponse à la place de la sélection. Il faut pour cela une session X11, ou un compositeur Wayland qui prête un clavier virtuel aux autres programmes (sway et les autres compositeurs wlroots). Utilisez «&#x202f;Copier le résultat&#x202f;» et collez la réponse vous-même.</translation>
    </message>
</context>
</TS>
