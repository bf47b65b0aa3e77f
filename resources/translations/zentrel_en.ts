<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ro_RO">
<context>
    <name>Zentrel</name>
    <message>
        <source>Renunți la modificări?</source>
        <translation>Discard changes?</translation>
    </message>
    <message>
        <source>Continuă editarea</source>
        <translation>Keep editing</translation>
    </message>
    <message>
        <source>Renunță</source>
        <translation>Discard</translation>
    </message>
    <message>
        <source>Nu m-am putut conecta la server. Verifică internetul.</source>
        <translation>Could not connect to the server. Check your internet connection.</translation>
    </message>
    <message>
        <source>Adresa serverului este invalidă.</source>
        <translation>The server address is invalid.</translation>
    </message>
    <message>
        <source>Adresa serverului trebuie să înceapă cu https://.</source>
        <translation>The server address must start with https://.</translation>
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
    <message>
        <source>Antrenamentele tale, mereu cu tine</source>
        <translation>Your workouts, always with you</translation>
    </message>
    <message>
        <source>Gestionează clienți, programe și progres</source>
        <translation>Manage clients, programs and progress</translation>
    </message>
    <message>
        <source>Ai uitat parola?</source>
        <translation>Forgot your password?</translation>
    </message>
    <message>
        <source>Ascunde parola</source>
        <translation>Hide password</translation>
    </message>
    <message>
        <source>Verifică adresa de email pentru a continua.</source>
        <translation>Verify your email address to continue.</translation>
    </message>
    <message>
        <source>Te-am trimis să-ți verifici adresa de email%@. Deschide linkul primit pe email pentru a-ți activa contul.</source>
        <translation>We sent you an email to verify your address%@. Open the link in that email to activate your account.</translation>
    </message>
    <message>
        <source>Retrimite emailul de verificare</source>
        <translation>Resend verification email</translation>
    </message>
    <message>
        <source>Dacă adresa este asociată unui cont neverificat, vei primi un nou email de verificare.</source>
        <translation>If the address belongs to an unverified account, you will receive a new verification email.</translation>
    </message>
    <message>
        <source>Setările telefonului</source>
        <translation>System settings</translation>
    </message>
    <message>
        <source>Cont nou</source>
        <translation>New account</translation>
    </message>
    <message>
        <source>Tip de cont</source>
        <translation>Account type</translation>
    </message>
    <message>
        <source>Client (cu antrenor)</source>
        <translation>Client (with a trainer)</translation>
    </message>
    <message>
        <source>Alege-ți antrenorul și începe.</source>
        <translation>Choose your trainer and get started.</translation>
    </message>
    <message>
        <source>Antrenează-te independent, fără antrenor.</source>
        <translation>Train on your own, without a trainer.</translation>
    </message>
    <message>
        <source>Gestionează clienți și antrenamente.</source>
        <translation>Manage clients and workouts.</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>Prenume *</source>
        <translation>First name *</translation>
    </message>
    <message>
        <source>Nume *</source>
        <translation>Last name *</translation>
    </message>
    <message>
        <source>Telefon (opțional)</source>
        <translation>Phone (optional)</translation>
    </message>
    <message>
        <source>Gen</source>
        <translation>Gender</translation>
    </message>
    <message>
        <source>Masculin</source>
        <translation>Male</translation>
    </message>
    <message>
        <source>Feminin</source>
        <translation>Female</translation>
    </message>
    <message>
        <source>Altul</source>
        <translation>Other</translation>
    </message>
    <message>
        <source>Parolă * (minim 12 caractere)</source>
        <translation>Password * (at least 12 characters)</translation>
    </message>
    <message>
        <source>Documente legale</source>
        <translation>Legal documents</translation>
    </message>
    <message>
        <source>Am citit și accept Termenii și condițiile Zentrel</source>
        <translation>I have read and accept the Zentrel Terms and Conditions</translation>
    </message>
    <message>
        <source>Vezi Termenii și condiții</source>
        <translation>View the Terms and Conditions</translation>
    </message>
    <message>
        <source>Am luat la cunoștință Politica de confidențialitate</source>
        <translation>I acknowledge the Privacy Policy</translation>
    </message>
    <message>
        <source>Vezi Politica de confidențialitate</source>
        <translation>View the Privacy Policy</translation>
    </message>
    <message>
        <source>După creare, îți verifici adresa de email și intri în cont.</source>
        <translation>After creating it, verify your email address and sign in.</translation>
    </message>
    <message>
        <source>Mergi la autentificare</source>
        <translation>Go to sign in</translation>
    </message>
    <message>
        <source>Versiune nouă</source>
        <translation>New version</translation>
    </message>
    <message>
        <source>Descarcă actualizarea și înlocuiește aplicația din Applications.</source>
        <translation>Download the update and replace the app in Applications.</translation>
    </message>
    <message>
        <source>Această secțiune vine în curând.</source>
        <translation>This section is coming soon.</translation>
    </message>
    <message>
        <source>Sigur vrei să te deconectezi?</source>
        <translation>Are you sure you want to sign out?</translation>
    </message>
    <message>
        <source>Deconectare</source>
        <translation>Sign out</translation>
    </message>
    <message>
        <source>Anulează</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Mod personal</source>
        <translation>Personal mode</translation>
    </message>
    <message>
        <source>Te antrenezi tu</source>
        <translation>You do the training</translation>
    </message>
    <message>
        <source>Antrenamentele clienților</source>
        <translation>Your clients' workouts</translation>
    </message>
    <message>
        <source>Selectat</source>
        <translation>Selected</translation>
    </message>
    <message>
        <source>Tu te antrenezi. Noi ținem progresul.</source>
        <translation>You train. We keep the progress.</translation>
    </message>
    <message>
        <source>Exercițiu personal</source>
        <translation>Personal exercise</translation>
    </message>
    <message>
        <source>Editează exercițiul</source>
        <translation>Edit exercise</translation>
    </message>
    <message>
        <source>Poză</source>
        <translation>Photo</translation>
    </message>
    <message>
        <source>Detalii</source>
        <translation>Details</translation>
    </message>
    <message>
        <source>Nume exercițiu *</source>
        <translation>Exercise name *</translation>
    </message>
    <message>
        <source>Grupa musculară</source>
        <translation>Muscle group</translation>
    </message>
    <message>
        <source>Echipament (ex: aparat Technogym)</source>
        <translation>Equipment (e.g. Technogym machine)</translation>
    </message>
    <message>
        <source>Salvează</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Șterge exercițiul</source>
        <translation>Delete exercise</translation>
    </message>
    <message>
        <source>Ștergi definitiv acest exercițiu personal?</source>
        <translation>Permanently delete this personal exercise?</translation>
    </message>
    <message>
        <source>Șterge</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>Schimbă fotografia</source>
        <translation>Change photo</translation>
    </message>
    <message>
        <source>Șterge fotografia</source>
        <translation>Remove photo</translation>
    </message>
    <message>
        <source>Fă o fotografie</source>
        <translation>Take a photo</translation>
    </message>
    <message>
        <source>Alege din galerie</source>
        <translation>Choose from gallery</translation>
    </message>
    <message>
        <source>Serverul nu a răspuns la timp. Verifică conexiunea și încearcă din nou.</source>
        <translation>The server did not respond in time. Check your connection and try again.</translation>
    </message>
    <message>
        <source>Exercițiul nu a putut fi șters.</source>
        <translation>The exercise could not be deleted.</translation>
    </message>
    <message>
        <source>Imagini</source>
        <translation>Images</translation>
    </message>
    <message>
        <source>Fă fotografia</source>
        <translation>Take photo</translation>
    </message>
    <message>
        <source>Nicio cameră disponibilă.</source>
        <translation>No camera available.</translation>
    </message>
    <message>
        <source>Piept</source>
        <translation>Chest</translation>
    </message>
    <message>
        <source>Spate</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Umeri</source>
        <translation>Shoulders</translation>
    </message>
    <message>
        <source>Biceps</source>
        <translation>Biceps</translation>
    </message>
    <message>
        <source>Triceps</source>
        <translation>Triceps</translation>
    </message>
    <message>
        <source>Cvadriceps</source>
        <translation>Quadriceps</translation>
    </message>
    <message>
        <source>Femurali</source>
        <translation>Hamstrings</translation>
    </message>
    <message>
        <source>Fesieri</source>
        <translation>Glutes</translation>
    </message>
    <message>
        <source>Gambe</source>
        <translation>Calves</translation>
    </message>
    <message>
        <source>Abdomen</source>
        <translation>Abs</translation>
    </message>
    <message>
        <source>Trapez</source>
        <translation>Traps</translation>
    </message>
    <message>
        <source>Antebrațe</source>
        <translation>Forearms</translation>
    </message>
    <message>
        <source>Corp întreg</source>
        <translation>Full body</translation>
    </message>
    <message>
        <source>Se încarcă…</source>
        <translation>Loading…</translation>
    </message>
    <message>
        <source>Eroare</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Încearcă din nou</source>
        <translation>Try again</translation>
    </message>
    <message>
        <source>Secțiune</source>
        <translation>Section</translation>
    </message>
    <message>
        <source>Exercițiile aplicației</source>
        <translation>App exercises</translation>
    </message>
    <message>
        <source>Exercițiile antrenorului</source>
        <translation>Trainer's exercises</translation>
    </message>
    <message>
        <source>Caută exercițiu…</source>
        <translation>Search exercise…</translation>
    </message>
    <message>
        <source>Rezultate</source>
        <translation>Results</translation>
    </message>
    <message>
        <source>Niciun exercițiu.</source>
        <translation>No exercises.</translation>
    </message>
    <message>
        <source>Niciun exercițiu personal încă. Apasă + pentru a adăuga.</source>
        <translation>No personal exercises yet. Tap + to add one.</translation>
    </message>
    <message>
        <source>1 exercițiu</source>
        <translation>1 exercise</translation>
    </message>
    <message>
        <source>Editează</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>Ștergi definitiv acest exercițiu?</source>
        <translation>Delete this exercise permanently?</translation>
    </message>
    <message>
        <source>Ștergerea este definitivă. Exercițiile deja puse în antrenamente rămân în istoric.</source>
        <translation>Deletion is permanent. Exercises already placed in workouts stay in the history.</translation>
    </message>
    <message>
        <source>Înapoi</source>
        <translation>Back</translation>
    </message>
    <message>
        <source>Reîncarcă</source>
        <translation>Reload</translation>
    </message>
    <message>
        <source>Exercițiu nou</source>
        <translation>New exercise</translation>
    </message>
    <message>
        <source>★ Favorite</source>
        <translation>★ Favourites</translation>
    </message>
    <message>
        <source>Recente</source>
        <translation>Recent</translation>
    </message>
    <message>
        <source>Al tău</source>
        <translation>Yours</translation>
    </message>
    <message>
        <source>Implicite</source>
        <translation>Defaults</translation>
    </message>
    <message>
        <source>Există exerciții implicite cu nume apropiat: </source>
        <translation>There are default exercises with a similar name: </translation>
    </message>
    <message>
        <source>. Poți continua dacă e intenționat.</source>
        <translation>. You can continue if this is intended.</translation>
    </message>
    <message>
        <source>Operația nu a reușit.</source>
        <translation>The operation did not succeed.</translation>
    </message>
    <message>
        <source>Scoate din favorite</source>
        <translation>Remove from favourites</translation>
    </message>
    <message>
        <source>Adaugă la favorite</source>
        <translation>Add to favourites</translation>
    </message>
    <message>
        <source>al tău</source>
        <translation>yours</translation>
    </message>
    <message>
        <source>Caută exercițiu sau echipament</source>
        <translation>Search exercise or equipment</translation>
    </message>
    <message>
        <source>Ascunde nefolosite</source>
        <translation>Hide unused</translation>
    </message>
    <message>
        <source>Ștergi definitiv &quot;%@&quot;?</source>
        <translation>Delete &quot;%@&quot; permanently?</translation>
    </message>
    <message>
        <source>Adaugă</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Alege exercițiu</source>
        <translation>Choose exercise</translation>
    </message>
    <message>
        <source>Bibliotecă</source>
        <translation>Library</translation>
    </message>
    <message>
        <source>Exercițiile mele</source>
        <translation>My exercises</translation>
    </message>
    <message>
        <source>Caută exercițiu...</source>
        <translation>Search exercise...</translation>
    </message>
    <message>
        <source>Exercițiile tale personale</source>
        <translation>Your personal exercises</translation>
    </message>
    <message>
        <source>Previzualizare</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>Descriere</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>Instrucțiuni</source>
        <translation>Instructions</translation>
    </message>
    <message>
        <source>Adaugă exercițiul</source>
        <translation>Add the exercise</translation>
    </message>
    <message>
        <source>Săptămâna asta</source>
        <translation>This week</translation>
    </message>
    <message>
        <source>Săptămâna trecută</source>
        <translation>Last week</translation>
    </message>
    <message>
        <source>Săptămâna din</source>
        <translation>Week of</translation>
    </message>
    <message>
        <source>Nicio finalizare încă</source>
        <translation>Nothing finished yet</translation>
    </message>
    <message>
        <source>Niciun rezultat</source>
        <translation>No results</translation>
    </message>
    <message>
        <source>Nicio potrivire pentru „%@”.</source>
        <translation>No match for “%@”.</translation>
    </message>
    <message>
        <source>Antrenamentele finalizate vor apărea aici.</source>
        <translation>Finished workouts will appear here.</translation>
    </message>
    <message>
        <source>Antrenorul tău nu ți-a programat încă niciun antrenament.</source>
        <translation>Your trainer has not scheduled any workout for you yet.</translation>
    </message>
    <message>
        <source>Nu ai antrenamente încă.</source>
        <translation>You have no workouts yet.</translation>
    </message>
    <message>
        <source>Istoric</source>
        <translation>History</translation>
    </message>
    <message>
        <source>De la antrenor</source>
        <translation>From your trainer</translation>
    </message>
    <message>
        <source>Caută antrenament…</source>
        <translation>Search workouts…</translation>
    </message>
    <message>
        <source>Apasă pe un antrenament pentru detalii.</source>
        <translation>Tap a workout for its details.</translation>
    </message>
    <message>
        <source>Clic dreapta sau butoanele rândului: Șterge / Copiază.</source>
        <translation>Right-click or the row's buttons: Delete / Copy.</translation>
    </message>
    <message>
        <source>Sursă</source>
        <translation>Source</translation>
    </message>
    <message>
        <source>Toate</source>
        <translation>All</translation>
    </message>
    <message>
        <source>Zizazaze</source>
        <translation>Zizazaze</translation>
    </message>
    <message>
        <source>Solo</source>
        <translation>Solo</translation>
    </message>
    <message>
        <source>Copiază</source>
        <translation>Copy</translation>
    </message>
    <message>
        <source>Antrenament nou</source>
        <translation>New workout</translation>
    </message>
    <message>
        <source>Antrenament liber — începe acum</source>
        <translation>Free workout — start now</translation>
    </message>
    <message>
        <source>Antrenament programat — planifică</source>
        <translation>Scheduled workout — plan it</translation>
    </message>
    <message>
        <source>Antrenează-te cu un partener</source>
        <translation>Train with a partner</translation>
    </message>
    <message>
        <source>Trimite un antrenament și faceți-l împreună.</source>
        <translation>Send a workout and do it together.</translation>
    </message>
    <message>
        <source>%d de făcut: invitații sau antrenamente comune</source>
        <translation>%d to do: invitations or joint workouts</translation>
    </message>
    <message>
        <source>Antrenament liber</source>
        <translation>Free workout</translation>
    </message>
    <message>
        <source>Se pregătește…</source>
        <translation>Getting ready…</translation>
    </message>
    <message>
        <source>Creează-ți antrenamentul pe loc, adaugă exerciții, seturi și repetări, în ritmul tău.</source>
        <translation>Build your workout on the spot: add exercises, sets and reps at your own pace.</translation>
    </message>
    <message>
        <source>Alegi exercițiile</source>
        <translation>You pick the exercises</translation>
    </message>
    <message>
        <source>Îl construiești pe loc</source>
        <translation>You build it as you go</translation>
    </message>
    <message>
        <source>Îl finalizezi când vrei</source>
        <translation>You finish when you want</translation>
    </message>
    <message>
        <source>Niciun antrenament liber activ</source>
        <translation>No free workout in progress</translation>
    </message>
    <message>
        <source>Alege primul exercițiu — antrenamentul se creează automat și îl finalizezi când vrei tu.</source>
        <translation>Pick the first exercise — the workout is created automatically and you finish it whenever you like.</translation>
    </message>
    <message>
        <source>ÎNCEPE ANTRENAMENTUL LIBER</source>
        <translation>START FREE WORKOUT</translation>
    </message>
    <message>
        <source>Repetă un antrenament anterior</source>
        <translation>Repeat a previous workout</translation>
    </message>
    <message>
        <source>Adaugă exercițiu</source>
        <translation>Add exercise</translation>
    </message>
    <message>
        <source>Se adaugă…</source>
        <translation>Adding…</translation>
    </message>
    <message>
        <source>În desfășurare</source>
        <translation>In progress</translation>
    </message>
    <message>
        <source>Opțiuni exercițiu</source>
        <translation>Exercise options</translation>
    </message>
    <message>
        <source>Adaugă o serie</source>
        <translation>Add a set</translation>
    </message>
    <message>
        <source>Scoate exercițiul</source>
        <translation>Remove exercise</translation>
    </message>
    <message>
        <source>Serie</source>
        <translation>Set</translation>
    </message>
    <message>
        <source>Șterge seria</source>
        <translation>Delete set</translation>
    </message>
    <message>
        <source>Scoți „</source>
        <translation>Remove “</translation>
    </message>
    <message>
        <source>” din antrenament?</source>
        <translation>” from the workout?</translation>
    </message>
    <message>
        <source>Seriile lui (inclusiv cele bifate) se șterg din acest antrenament.</source>
        <translation>Its sets (including the ticked ones) are deleted from this workout.</translation>
    </message>
    <message>
        <source>Finalizezi antrenamentul?</source>
        <translation>Finish the workout?</translation>
    </message>
    <message>
        <source>Datele antrenamentului vor fi salvate în istoric.</source>
        <translation>The workout's data will be saved to your history.</translation>
    </message>
    <message>
        <source>Finalizează</source>
        <translation>Finish</translation>
    </message>
    <message>
        <source>Finalizează antrenamentul</source>
        <translation>Finish workout</translation>
    </message>
    <message>
        <source>Pauză între serii</source>
        <translation>Rest between sets</translation>
    </message>
    <message>
        <source>Ajustează (±15 sec)</source>
        <translation>Adjust (±15 sec)</translation>
    </message>
    <message>
        <source>Serii</source>
        <translation>Sets</translation>
    </message>
    <message>
        <source>Repetări țintă</source>
        <translation>Target reps</translation>
    </message>
    <message>
        <source>Greutate (opțional)</source>
        <translation>Weight (optional)</translation>
    </message>
    <message>
        <source>ADAUGĂ ȘI EXECUTĂ</source>
        <translation>ADD AND START</translation>
    </message>
    <message>
        <source>fără pauză</source>
        <translation>no rest</translation>
    </message>
    <message>
        <source>Denumește antrenamentul</source>
        <translation>Name the workout</translation>
    </message>
    <message>
        <source>Apare așa în istoric și îl poți repeta oricând cu „Repetă azi”.</source>
        <translation>It shows like this in your history and you can repeat it anytime with “Repeat today”.</translation>
        <translation>It shows like this in your history, and you can repeat it any time with “Repeat today”.</translation>
    </message>
    <message>
        <source>ex: Piept + Triceps</source>
        <translation>e.g. Chest + Triceps</translation>
    </message>
    <message>
        <source>Scoaterea exercițiului</source>
        <translation>Removing the exercise</translation>
    </message>
    <message>
        <source>Ștergerea seriei</source>
        <translation>Deleting the set</translation>
    </message>
    <message>
        <source>Nu mai este loc pe disc: antrenamentul este păstrat doar pe server până se eliberează spațiu.</source>
        <translation>The disk is full: the workout is kept only on the server until space is freed.</translation>
    </message>
    <message>
        <source>Denumirea antrenamentului</source>
        <translation>Naming the workout</translation>
    </message>
    <message>
        <source> va fi disponibilă după actualizarea serverului.</source>
        <translation> will be available after the server is updated.</translation>
        <source>Începe un antrenament și alege exercițiile după cum vrei.</source>
        <translation>Start a workout and pick the exercises as you like.</translation>
    </message>
    <message>
        <source>Antrenează-te liber, în plus față de programul antrenorului tău.</source>
        <translation>Train freely, on top of your trainer's programme.</translation>
    </message>
    <message>
        <source>Antrenamentele antrenorului</source>
        <translation>Your trainer's workouts</translation>
    </message>
    <message>
        <source>Execută antrenamentele programate de antrenorul tău.</source>
        <translation>Do the workouts your trainer scheduled.</translation>
    </message>
    <message>
        <source>Antrenament programat</source>
        <translation>Scheduled workout</translation>
    </message>
    <message>
        <source>Execută antrenamentele pregătite pentru tine și urmează programul stabilit.</source>
        <translation>Do the workouts prepared for you and follow the set programme.</translation>
    </message>
    <message>
        <source>Istoric antrenamente</source>
        <translation>Workout history</translation>
    </message>
    <message>
        <source>Vezi antrenamentele finalizate și consultă activitatea ta anterioară.</source>
        <translation>See your finished workouts and look back at your activity.</translation>
    </message>
    <message>
        <source>Antrenament comun</source>
        <translation>Joint workout</translation>
        <source>Antrenament</source>
        <translation>Workout</translation>
    </message>
    <message>
        <source>Note</source>
        <translation>Notes</translation>
    </message>
    <message>
        <source>Acest antrenament nu are exerciții încă.</source>
        <translation>This workout has no exercises yet.</translation>
    </message>
    <message>
        <source>Calorii estimate — durata antrenamentului × greutatea ta (ca în Apple Health).</source>
        <translation>Estimated calories — workout duration × your weight (as in Apple Health).</translation>
    </message>
    <message>
        <source>Calorii măsurate de Apple Health pentru această sesiune.</source>
        <translation>Calories measured by Apple Health for this session.</translation>
    </message>
    <message>
        <source>Puls mediu: %lld bpm</source>
        <translation>Average heart rate: %lld bpm</translation>
    </message>
    <message>
        <source>Antrenament finalizat</source>
        <translation>Workout completed</translation>
    </message>
    <message>
        <source>Repetă azi</source>
        <translation>Repeat today</translation>
    </message>
    <message>
        <source>Continuă antrenamentul</source>
        <translation>Continue workout</translation>
    </message>
    <message>
        <source>Începe antrenamentul</source>
        <translation>Start workout</translation>
    </message>
    <message>
        <source>Execută pentru client (Coach Mode)</source>
        <translation>Run for the client (Coach Mode)</translation>
    </message>
    <message>
        <source>Modifică antrenamentul</source>
        <translation>Edit workout</translation>
    </message>
    <message>
        <source>%lld serii</source>
        <translation>%lld sets</translation>
    </message>
    <message>
        <source>%lld repetări</source>
        <translation>%lld reps</translation>
    </message>
    <message>
        <source>pauză %llds</source>
        <translation>rest %llds</translation>
    </message>
    <message>
        <source>Apple Health</source>
        <translation>Apple Health</translation>
    </message>
    <message>
        <source>Indisponibil pe acest dispozitiv</source>
        <translation>Unavailable on this device</translation>
    </message>
    <message>
        <source>Antrenament activ pe Apple Watch</source>
        <translation>Workout active on Apple Watch</translation>
    </message>
    <message>
        <source>Sesiunea este gestionată de ceas; iPhone-ul nu pornește alta.</source>
        <translation>The watch manages the session; the iPhone does not start another.</translation>
    </message>
    <message>
        <source>Apple Health conectat</source>
        <translation>Apple Health connected</translation>
    </message>
    <message>
        <source>Neconectat</source>
        <translation>Not connected</translation>
    </message>
    <message>
        <source>Deconectează Apple Health</source>
        <translation>Disconnect Apple Health</translation>
    </message>
    <message>
        <source>Conectează Apple Health</source>
        <translation>Connect Apple Health</translation>
    </message>
    <message>
        <source>Antrenamentele finalizate se salvează automat în Apple Health (durată + calorii — reale dacă Apple le măsoară, estimate altfel). Greutatea adăugată în Progres se salvează în Health, iar greutățile din alte surse ajung în istoricul tău. Pașii de azi apar pe Acasă. Permisiunile se pot revoca din Setări &gt; Health &gt; Acces date.</source>
        <translation>Finished workouts are saved to Apple Health automatically (duration + calories — measured if Apple measures them, estimated otherwise). Weight added in Progress is saved to Health, and weights from other sources reach your history. Today's steps appear on Home. Permissions can be revoked in Settings &gt; Health &gt; Data Access.</translation>
    </message>
    <message>
        <source>Citim greutatea, pulsul, energia și pașii din Apple Health; salvăm acolo antrenamentele finalizate și greutatea introdusă în Zentrel.</source>
        <translation>We read weight, heart rate, energy and steps from Apple Health; we save finished workouts and the weight entered in Zentrel there.</translation>
    </message>
    <message>
        <source>Citim din Apple Health: greutatea, pulsul, energia arsă și pașii.</source>
        <translation>We read from Apple Health: weight, heart rate, active energy and steps.</translation>
    </message>
    <message>
        <source>Scriem antrenamentele finalizate (durată + calorii) și greutatea adăugată în Progres.</source>
        <translation>We write finished workouts (duration + calories) and the weight added in Progress.</translation>
    </message>
    <message>
        <source>Datele rămân pe dispozitiv și nu sunt trimise către serverul Zentrel.</source>
        <translation>Weights and strength workouts from Apple Health reach your history on the Zentrel server; the rest of the data stays on the device.</translation>
    </message>
    <message>
        <source>Continuă</source>
        <translation>Continue</translation>
    </message>
    <message>
        <source>pași azi · din Apple Health</source>
        <translation>steps today · from Apple Health</translation>
    </message>
    <message>
        <source>Pași azi din Apple Health: %@</source>
        <translation>Steps today from Apple Health: %@</translation>
    </message>
    <message>
        <source>Mod personal activ</source>
        <translation>Personal mode on</translation>
    </message>
    <message>
        <source>Folosești aplicația ca un cont Solo: antrenamente libere, progres și parteneri. Clienții tăi rămân în modul antrenor.</source>
        <translation>You use the app as a Solo account: free workouts, progress and partners. Your clients stay in trainer mode.</translation>
    </message>
    <message>
        <source>Înapoi la modul antrenor</source>
        <translation>Back to trainer mode</translation>
    </message>
    <message>
        <source>Antrenează-te pentru tine</source>
        <translation>Train for yourself</translation>
    </message>
    <message>
        <source>Fă-ți propriile antrenamente, ca un cont Solo: antrenament liber, progres și parteneri. Clienții tăi nu sunt afectați.</source>
        <translation>Do your own workouts, like a Solo account: free workout, progress and partners. Your clients are not affected.</translation>
    </message>
    <message>
        <source>Pornește modul personal</source>
        <translation>Start personal mode</translation>
    </message>
    <message>
        <source>Înălțime</source>
        <translation>Height</translation>
    </message>
    <message>
        <source>Obiectiv</source>
        <translation>Goal</translation>
    </message>
    <message>
        <source>Data nașterii</source>
        <translation>Date of birth</translation>
    </message>
    <message>
        <source>Telefon</source>
        <translation>Phone</translation>
    </message>
    <message>
        <source>Sunet pauză</source>
        <translation>Rest sound</translation>
    </message>
    <message>
        <source>Activat</source>
        <translation>On</translation>
    </message>
    <message>
        <source>Dezactivat</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>Adresa folosește http fără criptare: parola și datele tale ar circula necriptate până la server. Continui?</source>
        <translation>This address uses http without encryption: your password and your data would travel unencrypted to the server. Continue?</translation>
    </message>
    <message>
        <source>Adresa trebuie să înceapă cu http:// sau https:// și să conțină un server.</source>
        <translation>The address must start with http:// or https:// and name a server.</translation>
    </message>
    <message>
        <source>Masă musculară</source>
        <translation>Muscle gain</translation>
    </message>
    <message>
        <source>Slăbire</source>
        <translation>Fat loss</translation>
    </message>
    <message>
        <source>Menținere</source>
        <translation>Maintenance</translation>
    </message>
    <message>
        <source>Forță</source>
        <translation>Strength</translation>
    </message>
    <message>
        <source>Fitness general</source>
        <translation>General fitness</translation>
    </message>
    <message>
        <source>Date personale</source>
        <translation>Personal data</translation>
    </message>
    <message>
        <source>Schimbarea se aplică imediat. Fără selector la telefon: Setări → Zentrel → Language.</source>
        <translation>The change applies at once. Without a picker on the phone: Settings → Zentrel → Language.</translation>
    </message>
    <message>
        <source>Feedback</source>
        <translation>Feedback</translation>
    </message>
    <message>
        <source>Server</source>
        <translation>Server</translation>
    </message>
    <message>
        <source>Date și confidențialitate</source>
        <translation>Data and privacy</translation>
    </message>
    <message>
        <source>Poți descărca o copie a datelor asociate contului tău Zentrel. Ștergerea contului este permanentă.</source>
        <translation>You can download a copy of the data of your Zentrel account. Deleting the account is permanent.</translation>
    </message>
    <message>
        <source>Aplicație</source>
        <translation>App</translation>
    </message>
    <message>
        <source>Aplicația folosește același server și aceleași date ca site-ul Zentrel.</source>
        <translation>The app uses the same server and the same data as the Zentrel website.</translation>
    </message>
    <message>
        <source>Se generează…</source>
        <translation>Generating…</translation>
    </message>
    <message>
        <source>Descarcă datele mele</source>
        <translation>Download my data</translation>
    </message>
    <message>
        <source>Cont demo</source>
        <translation>Demo account</translation>
    </message>
    <message>
        <source>Parteneri de antrenament</source>
        <translation>Training partners</translation>
    </message>
    <message>
        <source>Trimite feedback</source>
        <translation>Send feedback</translation>
    </message>
    <message>
        <source>Spune-ne ce funcționează bine și ce ar trebui îmbunătățit. Mesajul ajunge direct la echipa Zentrel.</source>
        <translation>Tell us what works well and what should be improved. The message goes straight to the Zentrel team.</translation>
    </message>
    <message>
        <source>Adresă</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>Editează profilul</source>
        <translation>Edit profile</translation>
    </message>
    <message>
        <source>Termeni și condiții</source>
        <translation>Terms and conditions</translation>
    </message>
    <message>
        <source>Politica de confidențialitate</source>
        <translation>Privacy policy</translation>
    </message>
    <message>
        <source>Salvează / trimite exportul</source>
        <translation>Save / send the export</translation>
    </message>
    <message>
        <source>Șterge contul</source>
        <translation>Delete account</translation>
    </message>
    <message>
        <source>Exportul este gata</source>
        <translation>The export is ready</translation>
    </message>
    <message>
        <source>Deschide dosarul</source>
        <translation>Open the folder</translation>
    </message>
    <message>
        <source>Salvează o copie…</source>
        <translation>Save a copy…</translation>
    </message>
    <message>
        <source>Versiune aplicație</source>
        <translation>App version</translation>
    </message>
    <message>
        <source>Site</source>
        <translation>Website</translation>
    </message>
    <message>
        <source>Adresă server</source>
        <translation>Server address</translation>
    </message>
    <message>
        <source>Adresa serverului Zentrel (inclusiv /zentrel). Schimbă doar dacă administratorul îți comunică alta.</source>
        <translation>The address of the Zentrel server (including /zentrel). Change it only if your administrator gives you another.</translation>
    </message>
    <message>
        <source>Adresă fără criptare</source>
        <translation>Unencrypted address</translation>
    </message>
    <message>
        <source>Folosește adresa</source>
        <translation>Use the address</translation>
    </message>
    <message>
        <source>Nume</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Înălțime (cm)</source>
        <translation>Height (cm)</translation>
    </message>
    <message>
        <source>Înălțimea trebuie să fie un număr, de exemplu 180.</source>
        <translation>The height must be a number, for example 180.</translation>
    </message>
    <message>
        <source>Setează data nașterii</source>
        <translation>Set date of birth</translation>
    </message>
    <message>
        <source>Data</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Antrenorul vede antrenamentele mele solo</source>
        <translation>My trainer sees my solo workouts</translation>
    </message>
    <message>
        <source>Antrenorul tău vede doar antrenamentele pe care ți le programează. Aici îi permiți să vadă și solo-urile tale finalizate, fără să le modifice.</source>
        <translation>Your trainer sees only the workouts they schedule for you. Here you let them also see your finished solo workouts, without changing them.</translation>
    </message>
    <message>
        <source>Bipurile cronometrului de pauză în timpul antrenamentului.</source>
        <translation>The rest timer's beeps during the workout.</translation>
    </message>
    <message>
        <source>Ștergerea contului este permanentă.

Datele asociate contului vor fi șterse în măsura în care nu există o obligație legală sau alt temei pentru păstrarea anumitor date.</source>
        <translation>Deleting the account is permanent.

The data of the account will be deleted unless a legal obligation or another ground requires keeping some of it.</translation>
    </message>
    <message>
        <source>Confirmă cu parola</source>
        <translation>Confirm with your password</translation>
    </message>
    <message>
        <source>Parola curentă</source>
        <translation>Current password</translation>
    </message>
    <message>
        <source>Șterge definitiv contul</source>
        <translation>Delete the account for good</translation>
    </message>
    <message>
        <source>Se șterge…</source>
        <translation>Deleting…</translation>
    </message>
    <message>
        <source>Categorie</source>
        <translation>Category</translation>
    </message>
    <message>
        <source>Mesaj</source>
        <translation>Message</translation>
    </message>
    <message>
        <source>Feedback-ul a fost trimis cu succes.</source>
        <translation>Your feedback was sent.</translation>
    </message>
    <message>
        <source>Mulțumim pentru feedback!</source>
        <translation>Thank you for your feedback!</translation>
    </message>
    <message>
        <source>Se trimite…</source>
        <translation>Sending…</translation>
    </message>
    <message>
        <source>Introdu un mesaj.</source>
        <translation>Enter a message.</translation>
    </message>
    <message>
        <source>Dosarul exporturilor nu poate fi creat.</source>
        <translation>The exports folder cannot be created.</translation>
    </message>
</context>
</TS>
