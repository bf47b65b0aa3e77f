<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ro_RO">
<context>
    <name>Zentrel</name>
    <message>
        <source>Nu m-am putut conecta la server. Verifică internetul.</source>
        <translation>Could not connect to the server. Check your internet connection.</translation>
    </message>
    <message>
        <source>Adresa serverului este invalidă.</source>
        <translation>The server address is invalid.</translation>
    </message>
    <message>
        <source>Sesiunea a expirat. Autentifică-te din nou.</source>
        <translation>Your session has expired. Please sign in again.</translation>
    </message>
    <message>
        <source>Emailul nu este verificat.</source>
        <translation>Your email address is not verified.</translation>
    </message>
    <message>
        <source>Răspuns invalid.</source>
        <translation>Invalid response.</translation>
    </message>
    <message>
        <source>Răspuns invalid de la server.</source>
        <translation>Invalid response from the server.</translation>
    </message>
    <message>
        <source>CSRF invalid. Reîncarcă pagina.</source>
        <translation>Invalid CSRF token. Reload the page.</translation>
    </message>
    <message>
        <source>Zentrel Zizazaze pentru Mac este doar pentru conturile de antrenor. Folosește aplicația Zentrel de pe telefon pentru contul tău.</source>
        <translation>Zentrel Zizazaze for Mac is for trainer accounts only. Use the Zentrel app on your phone for your account.</translation>
    </message>
    <message>
        <source>Zizazaze · mod personal</source>
        <translation>Zizazaze · personal mode</translation>
    </message>
    <message>
        <source>Utilizator</source>
        <translation>User</translation>
    </message>
    <message>
        <source>Superadmin</source>
        <translation>Superadmin</translation>
    </message>
    <message>
        <source>Client</source>
        <translation>Client</translation>
    </message>
    <message>
        <source>Fitness Solo</source>
        <translation>Fitness Solo</translation>
    </message>
    <message>
        <source>Exercițiu</source>
        <translation>Exercise</translation>
    </message>
    <message>
        <source>Tip</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Se conectează…</source>
        <translation>Connecting…</translation>
    </message>
    <message>
        <source>Intră în cont</source>
        <translation>Sign in</translation>
    </message>
    <message>
        <source>Parolă</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>Arată parola</source>
        <translation>Show password</translation>
    </message>
    <message>
        <source>Creează cont</source>
        <translation>Create account</translation>
    </message>
    <message>
        <source>Nu ai cont? Creează unul</source>
        <translation>Don't have an account? Create one</translation>
    </message>
    <message>
        <source>Înapoi la autentificare</source>
        <translation>Back to sign in</translation>
    </message>
    <message>
        <source>Limbă</source>
        <translation>Language</translation>
    </message>
    <message>
        <source>Închide</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Mai târziu</source>
        <translation>Later</translation>
    </message>
    <message>
        <source>Descarcă</source>
        <translation>Download</translation>
    </message>
    <message>
        <source>Acasă</source>
        <translation>Home</translation>
    </message>
    <message>
        <source>Clienți</source>
        <translation>Clients</translation>
    </message>
    <message>
        <source>Antrenamente</source>
        <translation>Workouts</translation>
    </message>
    <message>
        <source>Exerciții</source>
        <translation>Exercises</translation>
    </message>
    <message>
        <source>Progres</source>
        <translation>Progress</translation>
    </message>
    <message>
        <source>Notificări</source>
        <translation>Notifications</translation>
    </message>
    <message>
        <source>Profil</source>
        <translation>Profile</translation>
    </message>
    <message>
        <source>%lld exerciții</source>
        <translation>%lld exercises</translation>
    </message>
    <message>
        <source>%d/500 caractere</source>
        <translation>%d/500 characters</translation>
    </message>
</context>
</TS>
