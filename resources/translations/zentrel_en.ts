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
        <source>1 rezultat</source>
        <translation>1 result</translation>
    </message>
    <message>
        <source>%lld rezultate</source>
        <translation>%lld results</translation>
    </message>
    <message>
        <source>Adăugat la favorite</source>
        <translation>Added to favourites</translation>
    </message>
    <message>
        <source>Scos din favorite</source>
        <translation>Removed from favourites</translation>
    </message>
    <message>
        <source>Închide previzualizarea</source>
        <translation>Close the preview</translation>
    </message>
    <message>
        <source>Opțiuni avansate afișate</source>
        <translation>Advanced options shown</translation>
    </message>
    <message>
        <source>Opțiuni avansate ascunse</source>
        <translation>Advanced options hidden</translation>
    </message>
    <message>
        <source>Exercițiul %lld: %@</source>
        <translation>Exercise %lld: %@</translation>
    </message>
    <message>
        <source>Exercițiul %lld</source>
        <translation>Exercise %lld</translation>
    </message>
    <message>
        <source>Mutat pe poziția %lld din %lld</source>
        <translation>Moved to position %lld of %lld</translation>
    </message>
    <message>
        <source>Exercițiu șters</source>
        <translation>Exercise removed</translation>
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
        <source>Antrenamentul s-a pierdut pe server</source>
        <translation>The workout was lost on the server</translation>
    </message>
    <message>
        <source>Serverul nu mai are antrenamentul liber în curs: exercițiile și seriile bifate până acum s-au pierdut.</source>
        <translation>The server no longer has the free workout in progress: the exercises and sets ticked so far are lost.</translation>
    </message>
    <message>
        <source>Începi unul nou cu exercițiul ales?</source>
        <translation>Start a new one with the chosen exercise?</translation>
    </message>
    <message>
        <source>Începi unul nou?</source>
        <translation>Start a new one?</translation>
    </message>
    <message>
        <source>Începe unul nou</source>
        <translation>Start a new one</translation>
    </message>
    <message>
        <source>1 secundă</source>
        <translation>1 second</translation>
    </message>
    <message>
        <source>%lld de secunde</source>
        <translation>%lld seconds</translation>
    </message>
    <message>
        <source>%lld secunde</source>
        <translation>%lld seconds</translation>
    </message>
    <message>
        <source>1 minut</source>
        <translation>1 minute</translation>
    </message>
    <message>
        <source>%lld de minute</source>
        <translation>%lld minutes</translation>
    </message>
    <message>
        <source>%lld minute</source>
        <translation>%lld minutes</translation>
    </message>
    <message>
        <source>%@ și %@</source>
        <translation>%@ and %@</translation>
    </message>
    <message>
        <source>Denumire salvată</source>
        <translation>Name saved</translation>
    </message>
    <message>
        <source>Salvează denumirea</source>
        <translation>Save the name</translation>
    </message>
    <message>
        <source>durată %@</source>
        <translation>duration %@</translation>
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
    </message>
    <message>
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
    </message>
    <message>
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
        <source>Mod antrenor activ</source>
        <translation>Trainer mode on</translation>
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
        <source>Adresa trebuie să folosească https: pe http, parola și datele tale ar circula necriptate.</source>
        <translation>The address must use https: over http, your password and data would travel unencrypted.</translation>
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
        <source>Copia nu a putut fi salvată.</source>
        <translation>The copy could not be saved.</translation>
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
        <source>Zentrel</source>
        <translation>Zentrel</translation>
    </message>
    <message>
        <source>Email</source>
        <translation>Email</translation>
    </message>
    <message>
        <source>Română</source>
        <translation>Română</translation>
    </message>
    <message>
        <source>English</source>
        <translation>English</translation>
    </message>
    <message>
        <source>Alte exerciții</source>
        <translation>Other exercises</translation>
    </message>
    <message>
        <source>Email *</source>
        <translation>Email *</translation>
    </message>
    <message>
        <source>Antrenament existent</source>
        <translation>Existing workout</translation>
    </message>
    <message>
        <source>SESIUNE ACTIVĂ</source>
        <translation>ACTIVE SESSION</translation>
    </message>
    <message>
        <source>ANTRENAMENT PROGRAMAT</source>
        <translation>SCHEDULED WORKOUT</translation>
    </message>
    <message>
        <source>CONTINUĂ (Coach Mode)</source>
        <translation>CONTINUE (Coach Mode)</translation>
    </message>
    <message>
        <source>ÎNCEPE (Coach Mode)</source>
        <translation>START (Coach Mode)</translation>
    </message>
    <message>
        <source>Niciun antrenament încă.</source>
        <translation>No workouts yet.</translation>
    </message>
    <message>
        <source>Greutate</source>
        <translation>Weight</translation>
    </message>
    <message>
        <source>Nicio măsurătoare. Apasă + pentru a adăuga greutate și măsurători.</source>
        <translation>No measurements. Tap + to add weight and measurements.</translation>
    </message>
    <message>
        <source>Măsurători corp</source>
        <translation>Body measurements</translation>
    </message>
    <message>
        <source>Sesiuni recente</source>
        <translation>Recent sessions</translation>
    </message>
    <message>
        <source>Adaugă măsurători</source>
        <translation>Add measurements</translation>
    </message>
    <message>
        <source>Adaugă notă</source>
        <translation>Add note</translation>
    </message>
    <message>
        <source>Client creat. Emailul de validare a plecat spre el.</source>
        <translation>Client created. The validation email is on its way.</translation>
    </message>
    <message>
        <source>Prenume</source>
        <translation>First name</translation>
    </message>
    <message>
        <source>Clientul primește un email cu link de setare a parolei și validare a contului.</source>
        <translation>The client gets an email with a link to set a password and validate the account.</translation>
    </message>
    <message>
        <source>Notă nouă</source>
        <translation>New note</translation>
    </message>
    <message>
        <source>În curs</source>
        <translation>In progress</translation>
    </message>
    <message>
        <source>Niciun antrenament în curs.</source>
        <translation>No workout in progress.</translation>
    </message>
    <message>
        <source>Client nou</source>
        <translation>New client</translation>
    </message>
    <message>
        <source>Creează</source>
        <translation>Create</translation>
    </message>
    <message>
        <source>Date client</source>
        <translation>Client details</translation>
    </message>
    <message>
        <source>inactiv</source>
        <translation>inactive</translation>
    </message>
    <message>
        <source>grăsime</source>
        <translation>fat</translation>
    </message>
    <message>
        <source>Talie</source>
        <translation>Waist</translation>
    </message>
    <message>
        <source>Șolduri</source>
        <translation>Hips</translation>
    </message>
    <message>
        <source>Braț L</source>
        <translation>Arm L</translation>
    </message>
    <message>
        <source>Braț R</source>
        <translation>Arm R</translation>
    </message>
    <message>
        <source>Femural L</source>
        <translation>Thigh L</translation>
    </message>
    <message>
        <source>Femural R</source>
        <translation>Thigh R</translation>
    </message>
    <message>
        <source>Gât</source>
        <translation>Neck</translation>
    </message>
    <message>
        <source>fără valori</source>
        <translation>no values</translation>
    </message>
    <message>
        <source>în desfășurare</source>
        <translation>in progress</translation>
    </message>
    <message>
        <source>%lld programate</source>
        <translation>%lld scheduled</translation>
    </message>
    <message>
        <source>fără activitate</source>
        <translation>no activity</translation>
    </message>
    <message>
        <source>%lld din %lld clienți — folosește căutarea pentru a filtra</source>
        <translation>%lld of %lld clients — use search to filter</translation>
    </message>
    <message>
        <source>Niciun client</source>
        <translation>No clients</translation>
    </message>
    <message>
        <source>Clienții tăi vor apărea aici.</source>
        <translation>Your clients will appear here.</translation>
    </message>
    <message>
        <source>Nicio potrivire</source>
        <translation>No match</translation>
    </message>
    <message>
        <source>Încearcă alt termen de căutare.</source>
        <translation>Try another search term.</translation>
    </message>
    <message>
        <source>A apărut o eroare. Încearcă din nou.</source>
        <translation>Something went wrong. Try again.</translation>
    </message>
    <message>
        <source>Cererea a fost trimisă.</source>
        <translation>The request was sent.</translation>
    </message>
    <message>
        <source>Cererea a fost anulată.</source>
        <translation>The request was cancelled.</translation>
    </message>
    <message>
        <source>Cerere în așteptare</source>
        <translation>Request pending</translation>
    </message>
    <message>
        <source>Anulează cererea</source>
        <translation>Cancel request</translation>
    </message>
    <message>
        <source>Atinge pentru a trimite cererea</source>
        <translation>Tap to send the request</translation>
    </message>
    <message>
        <source>Antrenorul va primi cererea și o poate aproba.</source>
        <translation>The trainer will get the request and can approve it.</translation>
    </message>
    <message>
        <source>Niciun antrenor disponibil momentan.</source>
        <translation>No trainer available right now.</translation>
    </message>
    <message>
        <source>Antrenorul meu</source>
        <translation>My trainer</translation>
    </message>
    <message>
        <source>Vizualizare</source>
        <translation>View</translation>
    </message>
    <message>
        <source>Aprobări</source>
        <translation>Approvals</translation>
    </message>
    <message>
        <source>Nicio cerere în așteptare.</source>
        <translation>No pending requests.</translation>
    </message>
    <message>
        <source>Cereri în așteptare:</source>
        <translation>Pending requests:</translation>
    </message>
    <message>
        <source>Caută client…</source>
        <translation>Search client…</translation>
    </message>
    <message>
        <source>Sesiune reluată</source>
        <translation>Session resumed</translation>
    </message>
    <message>
        <source>Sesiune activă</source>
        <translation>Active session</translation>
    </message>
    <message>
        <source>Se pregătește sesiunea…</source>
        <translation>Preparing the session…</translation>
    </message>
    <message>
        <source>Mai ai serii necompletate. Finalizezi oricum?</source>
        <translation>Some sets are not done yet. Finish anyway?</translation>
    </message>
    <message>
        <source>Finalizează oricum</source>
        <translation>Finish anyway</translation>
    </message>
    <message>
        <source>ALEGE EXERCIȚIUL</source>
        <translation>CHOOSE THE EXERCISE</translation>
    </message>
    <message>
        <source>Atinge pentru a schimba</source>
        <translation>Tap to change</translation>
    </message>
    <message>
        <source>Mută mai sus</source>
        <translation>Move up</translation>
    </message>
    <message>
        <source>Mută mai jos</source>
        <translation>Move down</translation>
    </message>
    <message>
        <source>Repetări</source>
        <translation>Reps</translation>
    </message>
    <message>
        <source>Greutate (kg)</source>
        <translation>Weight (kg)</translation>
    </message>
    <message>
        <source>Pauză (sec)</source>
        <translation>Rest (sec)</translation>
    </message>
    <message>
        <source>Durata (sec)</source>
        <translation>Duration (sec)</translation>
    </message>
    <message>
        <source>Distanța (m)</source>
        <translation>Distance (m)</translation>
    </message>
    <message>
        <source>Mod greutate</source>
        <translation>Weight mode</translation>
    </message>
    <message>
        <source>Aceeași greutate</source>
        <translation>Same weight</translation>
    </message>
    <message>
        <source>Mod repetări</source>
        <translation>Reps mode</translation>
    </message>
    <message>
        <source>Aceleași repetări</source>
        <translation>Same reps</translation>
    </message>
    <message>
        <source>Tempo (ex: 2-1-2)</source>
        <translation>Tempo (e.g. 2-1-2)</translation>
    </message>
    <message>
        <source>Creștere pe serii</source>
        <translation>Increase per set</translation>
    </message>
    <message>
        <source>⚙ Opțiuni avansate (activate)</source>
        <translation>⚙ Advanced options (on)</translation>
    </message>
    <message>
        <source>⚙ Opțiuni avansate</source>
        <translation>⚙ Advanced options</translation>
    </message>
    <message>
        <source>Seria %lld (kg)</source>
        <translation>Set %lld (kg)</translation>
    </message>
    <message>
        <source>Seria %lld (repetări)</source>
        <translation>Set %lld (reps)</translation>
    </message>
    <message>
        <source>Se creează o copie nouă ca „Programat”, cu aceleași exerciții. Originalul rămâne neschimbat.</source>
        <translation>A new copy is created as “Scheduled”, with the same exercises. The original stays unchanged.</translation>
    </message>
    <message>
        <source>Data vine pre-completată cu mâine — atinge câmpul de data pentru a alege altă zi.</source>
        <translation>The date is set to tomorrow — tap the date field to pick another day.</translation>
    </message>
    <message>
        <source>Folosește antrenamentul</source>
        <translation>Use the workout</translation>
    </message>
    <message>
        <source>Creează copia</source>
        <translation>Create copy</translation>
    </message>
    <message>
        <source>Data nouă</source>
        <translation>New date</translation>
    </message>
    <message>
        <source>Titlu (opțional — se păstrează originalul)</source>
        <translation>Title (optional — the original is kept)</translation>
    </message>
    <message>
        <source>Ștergi definitiv „%@”?</source>
        <translation>Delete “%@” permanently?</translation>
    </message>
    <message>
        <source>Nicio potrivire.</source>
        <translation>No match.</translation>
    </message>
    <message>
        <source>Profilul nu este încărcat. Încearcă din nou.</source>
        <translation>The profile is not loaded. Try again.</translation>
    </message>
    <message>
        <source>Copia nu a putut fi creată.</source>
        <translation>The copy could not be created.</translation>
    </message>
    <message>
        <source>· %@</source>
        <translation>· %@</translation>
    </message>
    <message>
        <source>Caută titlu sau client…</source>
        <translation>Search title or client…</translation>
    </message>
    <message>
        <source>Niciun antrenament</source>
        <translation>No workouts</translation>
    </message>
    <message>
        <source>Folosește</source>
        <translation>Use</translation>
    </message>
    <message>
        <source>Titlu (ex: Piept + Triceps)</source>
        <translation>Title (e.g. Chest + Triceps)</translation>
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
    <message>
        <source>Ora programării</source>
        <translation>Scheduled time</translation>
    </message>
    <message>
        <source>Ora</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Programare pentru client</source>
        <translation>Schedule for a client</translation>
    </message>
    <message>
        <source>Note (opțional)</source>
        <translation>Notes (optional)</translation>
    </message>
    <message>
        <source>Exerciții (%lld)</source>
        <translation>Exercises (%lld)</translation>
    </message>
    <message>
        <source>Succes</source>
        <translation>Success</translation>
    </message>
    <message>
        <source>Antrenamentul a fost salvat cu succes.</source>
        <translation>The workout was saved.</translation>
    </message>
    <message>
        <source>Se verifică dacă antrenamentul a fost salvat…</source>
        <translation>Checking whether the workout was saved…</translation>
    </message>
    <message>
        <source>Antrenamentul nu a fost salvat. Încearcă din nou.</source>
        <translation>The workout was not saved. Try again.</translation>
    </message>
    <message>
        <source>Se verifică dacă clientul a fost creat…</source>
        <translation>Checking whether the client was created…</translation>
    </message>
    <message>
        <source>Clientul nu a fost creat. Încearcă din nou.</source>
        <translation>The client was not created. Try again.</translation>
    </message>
    <message>
        <source>Portofelul de chei nu a răspuns. Intră în cont cu parola.</source>
        <translation>The keyring did not answer. Sign in with your password.</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Editează antrenament</source>
        <translation>Edit workout</translation>
    </message>
    <message>
        <source>fără progres de %d săpt.</source>
        <translation>no progress for %d wk</translation>
    </message>
    <message>
        <source>Volum</source>
        <translation>Volume</translation>
    </message>
    <message>
        <source>Minute</source>
        <translation>Minutes</translation>
    </message>
    <message>
        <source>Recorduri noi</source>
        <translation>New records</translation>
    </message>
    <message>
        <source>Neantrenat</source>
        <translation>Untrained</translation>
    </message>
    <message>
        <source>Slab</source>
        <translation>Weak</translation>
    </message>
    <message>
        <source>săpt.</source>
        <translation>wk</translation>
    </message>
    <message>
        <source>Ultimele 30 de zile</source>
        <translation>Last 30 days</translation>
    </message>
    <message>
        <source>față de cele 30 dinainte</source>
        <translation>compared with the 30 before</translation>
    </message>
    <message>
        <source>Forță estimată (1RM)</source>
        <translation>Estimated strength (1RM)</translation>
    </message>
    <message>
        <source>Estimare după formula Epley, din seriile tale cu 1–12 repetări.</source>
        <translation>Epley formula estimate, from your sets of 1–12 reps.</translation>
    </message>
    <message>
        <source>Încă nu avem destule date: completează același exercițiu în cel puțin 2 antrenamente, cu greutate și 1–12 repetări.</source>
        <translation>Not enough data yet: do the same exercise in at least 2 workouts, with weight and 1–12 reps.</translation>
    </message>
    <message>
        <source>Cel mai bun</source>
        <translation>Best</translation>
    </message>
    <message>
        <source>Echilibru muscular</source>
        <translation>Muscle balance</translation>
    </message>
    <message>
        <source>Seturi pe grupă musculară în ultimele 4 săptămâni.</source>
        <translation>Sets per muscle group in the last 4 weeks.</translation>
    </message>
    <message>
        <source>Fără seturi finalizate încă.</source>
        <translation>No sets finished yet.</translation>
    </message>
    <message>
        <source>Consistență</source>
        <translation>Consistency</translation>
    </message>
    <message>
        <source>Pe săptămână</source>
        <translation>Per week</translation>
    </message>
    <message>
        <source>Serie curentă</source>
        <translation>Current streak</translation>
    </message>
    <message>
        <source>Cea mai bună serie</source>
        <translation>Best streak</translation>
    </message>
    <message>
        <source>Activitate pe 12 luni</source>
        <translation>12-month activity</translation>
    </message>
    <message>
        <source>Platouri</source>
        <translation>Plateaus</translation>
    </message>
    <message>
        <source>Exerciții fără progres de cel puțin 4 săptămâni.</source>
        <translation>Exercises with no progress for at least 4 weeks.</translation>
    </message>
    <message>
        <source>Niciun platou — continuă tot așa!</source>
        <translation>No plateaus — keep it up!</translation>
    </message>
    <message>
        <source>Încearcă să crești greutatea, repetările sau să schimbi varianta.</source>
        <translation>Try raising the weight or the reps, or switch to another variation.</translation>
    </message>
    <message>
        <source>Progres avansat</source>
        <translation>Advanced progress</translation>
    </message>
    <message>
        <source>Nicio dată încă. Termină câteva antrenamente ca să vezi analizele.</source>
        <translation>No data yet. Finish a few workouts to see the insights.</translation>
    </message>
    <message>
        <source>Femural stâng</source>
        <translation>Left thigh</translation>
    </message>
    <message>
        <source>Femural drept</source>
        <translation>Right thigh</translation>
    </message>
    <message>
        <source>Brahial L</source>
        <translation>Arm L</translation>
    </message>
    <message>
        <source>Brahial R</source>
        <translation>Arm R</translation>
    </message>
    <message>
        <source>Ștergi înregistrarea „%@”?</source>
        <translation>Delete the entry “%@”?</translation>
    </message>
    <message>
        <source>Grăsime corporală</source>
        <translation>Body fat</translation>
    </message>
    <message>
        <source>Braț stâng</source>
        <translation>Left arm</translation>
    </message>
    <message>
        <source>Braț drept</source>
        <translation>Right arm</translation>
    </message>
    <message>
        <source>Maxim</source>
        <translation>Maximum</translation>
    </message>
    <message>
        <source>Minim</source>
        <translation>Minimum</translation>
    </message>
    <message>
        <source>Diferență</source>
        <translation>Difference</translation>
    </message>
    <message>
        <source>Evoluție</source>
        <translation>Trend</translation>
    </message>
    <message>
        <source>Nicio măsurătoare încă.</source>
        <translation>No measurements yet.</translation>
    </message>
    <message>
        <source>Istoric măsurători</source>
        <translation>Measurement history</translation>
    </message>
    <message>
        <source>Nicio înregistrare.</source>
        <translation>No entries.</translation>
    </message>
    <message>
        <source>Nicio măsurătoare</source>
        <translation>No measurements</translation>
    </message>
    <message>
        <source>Apasă + pentru a adăuga greutate și măsurători.</source>
        <translation>Tap + to add weight and measurements.</translation>
    </message>
    <message>
        <source>Pentru clientul</source>
        <translation>For client</translation>
    </message>
    <message>
        <source>—</source>
        <translation>—</translation>
    </message>
    <message>
        <source>Greutate (opțional la adăugare)</source>
        <translation>Weight (optional when adding)</translation>
    </message>
    <message>
        <source>Grăsime corporală (%)</source>
        <translation>Body fat (%)</translation>
    </message>
    <message>
        <source>Măsurători corp (cm)</source>
        <translation>Body measurements (cm)</translation>
    </message>
    <message>
        <source>Dată</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>Măsurat la</source>
        <translation>Measured on</translation>
    </message>
    <message>
        <source>Se salvează greutatea și/sau măsurătorile completate, ca pe site.</source>
        <translation>Saves the weight and/or the measurements filled in, as on the website.</translation>
    </message>
    <message>
        <source>Modificările se salvează peste înregistrarea existentă.</source>
        <translation>Changes are saved over the existing entry.</translation>
    </message>
    <message>
        <source>Se salvează…</source>
        <translation>Saving…</translation>
    </message>
    <message>
        <source>Valoare actuală</source>
        <translation>Current value</translation>
    </message>
    <message>
        <source>Volum antrenamente (kg)</source>
        <translation>Workout volume (kg)</translation>
    </message>
    <message>
        <source>Calorii arse pe antrenamente (kcal)</source>
        <translation>Calories burned in workouts (kcal)</translation>
    </message>
    <message>
        <source>Fără măsurători</source>
        <translation>No measurements</translation>
    </message>
    <message>
        <source>Antrenorul tău poate adăuga măsurători de greutate de pe site.</source>
        <translation>Your trainer can add weight measurements on the website.</translation>
    </message>
    <message>
        <source>Fără antrenamente finalizate</source>
        <translation>No finished workouts</translation>
    </message>
    <message>
        <source>Volumul apare după ce finalizezi sesiuni de antrenament.</source>
        <translation>Volume appears once you finish workout sessions.</translation>
    </message>
    <message>
        <source>Caloriile apar după sesiuni de ≥ 5 minute — aceeași estimare pe care o trimitem în Apple Health.</source>
        <translation>Calories appear after sessions of ≥ 5 minutes — the same estimate we send to Apple Health.</translation>
    </message>
    <message>
        <source>Caloriile apar după sesiuni de ≥ 5 minute.</source>
        <translation>Calories appear after sessions of ≥ 5 minutes.</translation>
    </message>
    <message>
        <source>Nu există înregistrări de grăsime corporală.</source>
        <translation>There are no body fat entries.</translation>
    </message>
    <message>
        <source>Recorduri personale</source>
        <translation>Personal records</translation>
    </message>
    <message>
        <source>Completează serii cu greutate reală pentru a-ți apărea recordurile.</source>
        <translation>Complete sets with real weight to see your records here.</translation>
    </message>
    <message>
        <source>Măsurători</source>
        <translation>Measurements</translation>
    </message>
    <message>
        <source>Nicio măsurătoare încă. Apasă + pentru a adăuga greutate și măsurători.</source>
        <translation>No measurements yet. Tap + to add weight and measurements.</translation>
    </message>
    <message>
        <source>Record personal</source>
        <translation>Personal record</translation>
    </message>
    <message>
        <source>Creștere totală</source>
        <translation>Total gain</translation>
    </message>
    <message>
        <source>Evoluția greutății maxime</source>
        <translation>Top weight over time</translation>
    </message>
    <message>
        <source>Nu există antrenamente cu greutăți reale în perioada selectată.</source>
        <translation>No workouts with real weights in the selected period.</translation>
    </message>
    <message>
        <source>Nicio sesiune cu greutăți reale în perioada selectată.</source>
        <translation>No sessions with real weights in the selected period.</translation>
    </message>
    <message>
        <source>Fără recorduri</source>
        <translation>No records</translation>
    </message>
    <message>
        <source>Cele mai mari creșteri</source>
        <translation>Biggest gains</translation>
    </message>
    <message>
        <source>Date insuficiente</source>
        <translation>Not enough data</translation>
    </message>
    <message>
        <source>Evoluția pe exerciții va apărea când vor există cel puțin două antrenamente în perioada selectată.</source>
        <translation>Progress per exercise will appear once there are at least two workouts in the selected period.</translation>
    </message>
    <message>
        <source>4 săpt.</source>
        <translation>4 wk</translation>
    </message>
    <message>
        <source>3 luni</source>
        <translation>3 mo</translation>
    </message>
    <message>
        <source>6 luni</source>
        <translation>6 mo</translation>
    </message>
    <message>
        <source>1 an</source>
        <translation>1 yr</translation>
    </message>
    <message>
        <source>Tot</source>
        <translation>All</translation>
    </message>
    <message>
        <source>Calorii</source>
        <translation>Calories</translation>
    </message>
    <message>
        <source>Grăsime</source>
        <translation>Body fat</translation>
    </message>
    <message>
        <source>Perioadă</source>
        <translation>Period</translation>
    </message>
    <message>
        <source>Grafic</source>
        <translation>Chart</translation>
    </message>
    <message>
        <source>Ultima valoare %@, pe %@</source>
        <translation>Last value %@, on %@</translation>
    </message>
    <message>
        <source>Între %@ și %@</source>
        <translation>Between %@ and %@</translation>
    </message>
    <message>
        <source>Măsurătoare salvată</source>
        <translation>Measurement saved</translation>
    </message>
    <message>
        <source>Recorduri</source>
        <translation>Records</translation>
    </message>
    <message>
        <source>Toate măsurătorile</source>
        <translation>All measurements</translation>
    </message>
    <message>
        <source>Forță, echilibru muscular, consistență.</source>
        <translation>Strength, muscle balance, consistency.</translation>
    </message>
    <message>
        <source>Vezi toate</source>
        <translation>See all</translation>
    </message>
    <message>
        <source>Pauză</source>
        <translation>Rest</translation>
    </message>
    <message>
        <source>rest</source>
        <translation>left</translation>
    </message>
    <message>
        <source>În continuare</source>
        <translation>Up next</translation>
    </message>
    <message>
        <source>-15s</source>
        <translation>-15s</translation>
    </message>
    <message>
        <source>+15s</source>
        <translation>+15s</translation>
    </message>
    <message>
        <source>Sari peste</source>
        <translation>Skip</translation>
    </message>
    <message>
        <source>Următoarea: </source>
        <translation>Next: </translation>
    </message>
    <message>
        <source>seria</source>
        <translation>set</translation>
    </message>
    <message>
        <source>Coach Mode — seriile se înregistrează pentru </source>
        <translation>Coach Mode — sets are recorded for </translation>
    </message>
    <message>
        <source>client</source>
        <translation>the client</translation>
    </message>
    <message>
        <source>durată</source>
        <translation>duration</translation>
    </message>
    <message>
        <source>volum ridicat</source>
        <translation>volume lifted</translation>
    </message>
    <message>
        <source>serii completate</source>
        <translation>sets completed</translation>
    </message>
    <message>
        <source>pauze</source>
        <translation>rests</translation>
    </message>
    <message>
        <source>%@ kg</source>
        <translation>%@ kg</translation>
    </message>
    <message>
        <source>(+%@)</source>
        <translation>(+%@)</translation>
    </message>
    <message>
        <source>țintă —</source>
        <translation>target —</translation>
    </message>
    <message>
        <source>țintă</source>
        <translation>target</translation>
    </message>
    <message>
        <source>finalizat</source>
        <translation>done</translation>
    </message>
    <message>
        <source>Gata</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>Tap pentru închidere</source>
        <translation>Tap to close</translation>
    </message>
    <message>
        <source>Antrenament finalizat!</source>
        <translation>Workout completed!</translation>
    </message>
    <message>
        <source>Rezumat</source>
        <translation>Summary</translation>
    </message>
    <message>
        <source>serii</source>
        <translation>sets</translation>
    </message>
    <message>
        <source>kg volum</source>
        <translation>kg volume</translation>
    </message>
    <message>
        <source>exerciții</source>
        <translation>exercises</translation>
    </message>
    <message>
        <source>Termină antrenamentul</source>
        <translation>End workout</translation>
    </message>
    <message>
        <source>Debifează seria </source>
        <translation>Untick set </translation>
    </message>
    <message>
        <source>Bifează seria </source>
        <translation>Tick set </translation>
    </message>
    <message>
        <source>Data trecută</source>
        <translation>Last time</translation>
    </message>
    <message>
        <source>Record</source>
        <translation>Record</translation>
    </message>
    <message>
        <source>pauză</source>
        <translation>rest</translation>
    </message>
    <message>
        <source>Durată</source>
        <translation>Duration</translation>
    </message>
    <message>
        <source>Pauze</source>
        <translation>Rests</translation>
    </message>
    <message>
        <source>Ridicate</source>
        <translation>Lifted</translation>
    </message>
    <message>
        <source>Modifică</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>SOLO</source>
        <translation>SOLO</translation>
    </message>
    <message>
        <source>% față de săptămâna trecută</source>
        <translation>% vs. last week</translation>
    </message>
    <message>
        <source>%@ nu a terminat încă. Te anunțăm când termină.</source>
        <translation>%@ hasn't finished yet. We'll let you know when they do.</translation>
    </message>
    <message>
        <source>%@ te invită să te antrenezi împreună: „%@”</source>
        <translation>%@ invites you to train together: “%@”</translation>
    </message>
    <message>
        <source>%@ vrea să fie partenerul tău de antrenament</source>
        <translation>%@ wants to be your training partner</translation>
    </message>
    <message>
        <source>%@ · a terminat</source>
        <translation>%@ · finished</translation>
    </message>
    <message>
        <source>%@ · exercițiul %d din %d</source>
        <translation>%@ · exercise %d of %d</translation>
    </message>
    <message>
        <source>%@ · nu a început încă</source>
        <translation>%@ · hasn't started yet</translation>
    </message>
    <message>
        <source>%d/10 invitații rămase azi</source>
        <translation>%d/10 invitations left today</translation>
    </message>
    <message>
        <source>%lld antrenamente finalizate</source>
        <translation>%lld workouts completed</translation>
    </message>
    <message>
        <source>1 antrenament finalizat</source>
        <translation>1 workout completed</translation>
    </message>
    <message>
        <source>ANTRENAMENTE</source>
        <translation>WORKOUTS</translation>
    </message>
    <message>
        <source>ANTRENAMENTUL MEU</source>
        <translation>MY WORKOUT</translation>
    </message>
    <message>
        <source>Abuz</source>
        <translation>Abuse</translation>
    </message>
    <message>
        <source>Acceptată</source>
        <translation>Accepted</translation>
    </message>
    <message>
        <source>Acceptă</source>
        <translation>Accept</translation>
    </message>
    <message>
        <source>Acceptă și începe</source>
        <translation>Accept and start</translation>
    </message>
    <message>
        <source>Acum sunteți parteneri de antrenament.</source>
        <translation>You are now training partners.</translation>
    </message>
    <message>
        <source>Altceva</source>
        <translation>Something else</translation>
    </message>
    <message>
        <source>Antrenament activ</source>
        <translation>Active workout</translation>
    </message>
    <message>
        <source>Antrenament finalizat pe Apple Watch</source>
        <translation>Workout finished on Apple Watch</translation>
    </message>
    <message>
        <source>Antrenament pornit pe Apple Watch</source>
        <translation>Workout started on Apple Watch</translation>
    </message>
    <message>
        <source>Antrenamente comune active</source>
        <translation>Active joint workouts</translation>
    </message>
    <message>
        <source>Antrenamentul comun e gata.</source>
        <translation>The joint workout is ready.</translation>
    </message>
    <message>
        <source>Anulată</source>
        <translation>Cancelled</translation>
    </message>
    <message>
        <source>Astăzi</source>
        <translation>Today</translation>
    </message>
    <message>
        <source>Blocați</source>
        <translation>Blocked</translation>
    </message>
    <message>
        <source>Blochează</source>
        <translation>Block</translation>
    </message>
    <message>
        <source>Blochezi pe %@?</source>
        <translation>Block %@?</translation>
    </message>
    <message>
        <source>Bun venit, </source>
        <translation>Welcome, </translation>
    </message>
    <message>
        <source>CONTINUĂ ANTRENAMENTUL</source>
        <translation>CONTINUE WORKOUT</translation>
    </message>
    <message>
        <source>Calorii săpt.</source>
        <translation>Kcal/wk</translation>
    </message>
    <message>
        <source>Ce facem azi?</source>
        <translation>What are we doing today?</translation>
    </message>
    <message>
        <source>Comparație</source>
        <translation>Comparison</translation>
    </message>
    <message>
        <source>Compară</source>
        <translation>Compare</translation>
    </message>
    <message>
        <source>Compară cu partenerul</source>
        <translation>Compare with your partner</translation>
    </message>
    <message>
        <source>Deblochează</source>
        <translation>Unblock</translation>
    </message>
    <message>
        <source>Deschide caloriile pe săptămâni</source>
        <translation>Open calories by week</translation>
    </message>
    <message>
        <source>Deschide evoluția greutății</source>
        <translation>Open weight trend</translation>
    </message>
    <message>
        <source>Deschide istoricul antrenamentelor</source>
        <translation>Open workout history</translation>
    </message>
    <message>
        <source>Deschide volumul pe săptămâni</source>
        <translation>Open volume by week</translation>
    </message>
    <message>
        <source>Detalii (opțional)</source>
        <translation>Details (optional)</translation>
    </message>
    <message>
        <source>Diferența</source>
        <translation>Difference</translation>
    </message>
    <message>
        <source>Doar blochează</source>
        <translation>Block only</translation>
    </message>
    <message>
        <source>Doar elimină</source>
        <translation>Remove only</translation>
    </message>
    <message>
        <source>EVOLUȚIA GREUTĂȚII CORPORALE</source>
        <translation>BODY WEIGHT TREND</translation>
    </message>
    <message>
        <source>Elimini partenerul %@?</source>
        <translation>Remove partner %@?</translation>
    </message>
    <message>
        <source>Elimină</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>Email prieten</source>
        <translation>Friend's email</translation>
    </message>
    <message>
        <source>Expirată</source>
        <translation>Expired</translation>
    </message>
    <message>
        <source>Filtru</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>Finalizate recent</source>
        <translation>Recently completed</translation>
    </message>
    <message>
        <source>Funcția a fost suspendată — contactează suport@zentrel.ro</source>
        <translation>This feature has been suspended — contact suport@zentrel.ro</translation>
    </message>
    <message>
        <source>Fă un antrenament liber ca să activezi partenerii</source>
        <translation>Do a free workout to unlock partners</translation>
    </message>
    <message>
        <source>GRĂSIME CORPORALĂ</source>
        <translation>BODY FAT</translation>
    </message>
    <message>
        <source>Invitația a fost anulată.</source>
        <translation>The invitation was cancelled.</translation>
    </message>
    <message>
        <source>Invitația a fost respinsă.</source>
        <translation>The invitation was declined.</translation>
    </message>
    <message>
        <source>Invitația a fost trimisă lui %@.</source>
        <translation>The invitation was sent to %@.</translation>
    </message>
    <message>
        <source>Invitația a fost trimisă.</source>
        <translation>The invitation was sent.</translation>
    </message>
    <message>
        <source>Invitația a fost trimisă. Când acceptă, primește antrenamentul.</source>
        <translation>The invitation was sent. Once accepted, they get the workout.</translation>
    </message>
    <message>
        <source>Invitația va fi respinsă și nu vei mai primi invitații de la această persoană. Vrei să raportezi și acest utilizator?</source>
        <translation>The invitation will be declined and you won't get invitations from this person again. Do you also want to report this user?</translation>
    </message>
    <message>
        <source>Invitații</source>
        <translation>Invitations</translation>
    </message>
    <message>
        <source>Invitații primite</source>
        <translation>Invitations received</translation>
    </message>
    <message>
        <source>Invitații trimise</source>
        <translation>Invitations sent</translation>
    </message>
    <message>
        <source>Invită</source>
        <translation>Invite</translation>
    </message>
    <message>
        <source>Invită prieteni, vezi partenerii, blochează sau raportează.</source>
        <translation>Invite friends, see your partners, block or report.</translation>
    </message>
    <message>
        <source>Invită un prieten</source>
        <translation>Invite a friend</translation>
    </message>
    <message>
        <source>Luna aceasta</source>
        <translation>This month</translation>
    </message>
    <message>
        <source>Luna curentă</source>
        <translation>Current month</translation>
    </message>
    <message>
        <source>Luna trecută</source>
        <translation>Last month</translation>
    </message>
    <message>
        <source>Marchează ca citită</source>
        <translation>Mark as read</translation>
    </message>
    <message>
        <source>Marcată ca citită</source>
        <translation>Marked as read</translation>
    </message>
    <message>
        <source>Marchează tot</source>
        <translation>Mark all</translation>
    </message>
    <message>
        <source>Marchează tot ca citit</source>
        <translation>Mark all as read</translation>
    </message>
    <message>
        <source>Mesaj de la antrenor</source>
        <translation>Message from your trainer</translation>
    </message>
    <message>
        <source>Motiv</source>
        <translation>Reason</translation>
    </message>
    <message>
        <source>Necitite</source>
        <translation>Unread</translation>
    </message>
    <message>
        <source>Nicio notificare</source>
        <translation>No notifications</translation>
    </message>
    <message>
        <source>Niciun antrenament astăzi</source>
        <translation>No workout today</translation>
    </message>
    <message>
        <source>Niciun antrenament cu volum încă.</source>
        <translation>No workouts with volume yet.</translation>
    </message>
    <message>
        <source>Niciun antrenament finalizat încă.</source>
        <translation>No completed workouts yet.</translation>
    </message>
    <message>
        <source>Niciun antrenament în această săptămână.</source>
        <translation>No workouts this week.</translation>
    </message>
    <message>
        <source>Niciun antrenament în această zi.</source>
        <translation>No workouts on this day.</translation>
    </message>
    <message>
        <source>Notificări, %lld necitite</source>
        <translation>Notifications, %lld unread</translation>
    </message>
    <message>
        <source>Notificările tale vor apărea aici.</source>
        <translation>Your notifications will appear here.</translation>
    </message>
    <message>
        <source>Nu ai notificări necitite.</source>
        <translation>You have no unread notifications.</translation>
    </message>
    <message>
        <source>Nu ai un antrenament de trimis încă. Începe un Antrenament liber, adaugă exerciții și apasă „Trimite partenerului”.</source>
        <translation>You don't have a workout to send yet. Start a Free workout, add exercises and press “Send to partner”.</translation>
    </message>
    <message>
        <source>Nu ai încă parteneri de antrenament.</source>
        <translation>You have no training partners yet.</translation>
    </message>
    <message>
        <source>OBIECTIV</source>
        <translation>GOAL</translation>
    </message>
    <message>
        <source>Parteneri</source>
        <translation>Partners</translation>
    </message>
    <message>
        <source>Parteneri din %@</source>
        <translation>Partners since %@</translation>
    </message>
    <message>
        <source>Partenerii de antrenament sunt disponibili pentru conturile Solo și pentru clienții care au făcut cel puțin un antrenament liber.</source>
        <translation>Training partners are available for Solo accounts and for clients who have done at least one free workout.</translation>
    </message>
    <message>
        <source>Partenerul a fost eliminat.</source>
        <translation>The partner was removed.</translation>
    </message>
    <message>
        <source>Partenerul a modificat antrenamentul — l-am actualizat</source>
        <translation>Your partner changed the workout — we updated it</translation>
    </message>
    <message>
        <source>Partenerul primește o copie a antrenamentului, fără greutățile tale. La final comparați rezultatele.</source>
        <translation>Your partner gets a copy of the workout, without your weights. At the end you compare results.</translation>
    </message>
    <message>
        <source>Partenerul primește o copie a antrenamentului, fără greutățile tale. Voi vedeți doar cât a avansat celălalt; la final comparați rezultatele.</source>
        <translation>Your partner gets a copy of the workout, without your weights. You only see how far the other has got; at the end you compare results.</translation>
    </message>
    <message>
        <source>Pe antrenament</source>
        <translation>Per workout</translation>
    </message>
    <message>
        <source>Pe zile (ultimele 30)</source>
        <translation>By day (last 30)</translation>
    </message>
    <message>
        <source>Previzualizează exercițiile</source>
        <translation>Preview exercises</translation>
    </message>
    <message>
        <source>Prietenul primește invitația în aplicație sau pe email. Invitația expiră după 72 de ore.</source>
        <translation>Your friend gets the invitation in the app or by email. It expires after 72 hours.</translation>
    </message>
    <message>
        <source>Prietenul primește o singură invitație. Când acceptă, devine partenerul tău și primește antrenamentul.</source>
        <translation>Your friend gets a single invitation. Once they accept, they become your partner and get the workout.</translation>
    </message>
    <message>
        <source>Primită pe %@</source>
        <translation>Received on %@</translation>
    </message>
    <message>
        <source>Programat · </source>
        <translation>Scheduled · </translation>
    </message>
    <message>
        <source>Programate</source>
        <translation>Scheduled</translation>
    </message>
    <message>
        <source>Raportează</source>
        <translation>Report</translation>
    </message>
    <message>
        <source>Raportează și blochează</source>
        <translation>Report and block</translation>
    </message>
    <message>
        <source>Raportează și elimină</source>
        <translation>Report and remove</translation>
    </message>
    <message>
        <source>Raportul a fost trimis, iar partenerul a fost eliminat.</source>
        <translation>The report was sent and the partner was removed.</translation>
    </message>
    <message>
        <source>Raportul a fost trimis, iar utilizatorul a fost blocat.</source>
        <translation>The report was sent and the user was blocked.</translation>
    </message>
    <message>
        <source>Raportul a fost trimis.</source>
        <translation>The report was sent.</translation>
    </message>
    <message>
        <source>Respinge</source>
        <translation>Decline</translation>
    </message>
    <message>
        <source>Respinsă</source>
        <translation>Declined</translation>
    </message>
    <message>
        <source>Sau invită un prieten nou</source>
        <translation>Or invite a new friend</translation>
    </message>
    <message>
        <source>Sesiune Watch recuperată și salvată în Apple Health</source>
        <translation>Watch session recovered and saved to Apple Health</translation>
    </message>
    <message>
        <source>Spam</source>
        <translation>Spam</translation>
    </message>
    <message>
        <source>SĂPTĂMÂNA ASTA</source>
        <translation>THIS WEEK</translation>
    </message>
    <message>
        <source>SĂPTĂMÂNA TA</source>
        <translation>YOUR WEEK</translation>
    </message>
    <message>
        <source>Săptămâna anterioară</source>
        <translation>Previous week</translation>
    </message>
    <message>
        <source>Săptămâna următoare</source>
        <translation>Next week</translation>
    </message>
    <message>
        <source>Trimite</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>Trimite partenerului</source>
        <translation>Send to partner</translation>
    </message>
    <message>
        <source>Trimite un antrenament</source>
        <translation>Send a workout</translation>
    </message>
    <message>
        <source>Tu</source>
        <translation>You</translation>
    </message>
    <message>
        <source>Ultimele 12 săptămâni</source>
        <translation>Last 12 weeks</translation>
    </message>
    <message>
        <source>Următorul programat</source>
        <translation>Next scheduled</translation>
    </message>
    <message>
        <source>Utilizatorul a fost blocat.</source>
        <translation>The user was blocked.</translation>
    </message>
    <message>
        <source>Utilizatorul a fost deblocat.</source>
        <translation>The user was unblocked.</translation>
    </message>
    <message>
        <source>VOLUM</source>
        <translation>VOLUME</translation>
    </message>
    <message>
        <source>Verifică cu antrenorul programul</source>
        <translation>Check your schedule with your trainer</translation>
    </message>
    <message>
        <source>Vezi progresul ›</source>
        <translation>See progress ›</translation>
    </message>
    <message>
        <source>Volum săpt.</source>
        <translation>Volume/wk</translation>
    </message>
    <message>
        <source>Vrei să raportezi și acest utilizator?</source>
        <translation>Do you also want to report this user?</translation>
    </message>
    <message>
        <source>antrenat</source>
        <translation>trained</translation>
    </message>
    <message>
        <source>ca săpt. trecută</source>
        <translation>same as last week</translation>
    </message>
    <message>
        <source>ce facem azi?</source>
        <translation>what are we doing today?</translation>
    </message>
    <message>
        <source>față de anterior</source>
        <translation>vs. previous</translation>
    </message>
    <message>
        <source>fără antrenament</source>
        <translation>no workout</translation>
    </message>
    <message>
        <source>kg ridicate</source>
        <translation>kg lifted</translation>
    </message>
    <message>
        <source>la fel ca anterior</source>
        <translation>same as before</translation>
    </message>
    <message>
        <source>nepornit</source>
        <translation>not started</translation>
    </message>
    <message>
        <source>progres</source>
        <translation>progress</translation>
    </message>
    <message>
        <source>rămăși</source>
        <translation>left</translation>
    </message>
    <message>
        <source>terminat</source>
        <translation>finished</translation>
    </message>
    <message>
        <source>vs. săpt. trecută</source>
        <translation>vs. last week</translation>
    </message>
    <message>
        <source>ÎNCEPE ANTRENAMENT LIBER</source>
        <translation>START FREE WORKOUT</translation>
    </message>
    <message>
        <source>ÎNCEPE ANTRENAMENTUL</source>
        <translation>START WORKOUT</translation>
    </message>
    <message>
        <source>În așteptare</source>
        <translation>Pending</translation>
    </message>
    <message>
        <source>Începe</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Începe un Antrenament liber</source>
        <translation>Start a Free workout</translation>
    </message>
    <message>
        <source>Șterge cititele</source>
        <translation>Delete read</translation>
    </message>
    <message>
        <source>Șterge notificarea</source>
        <translation>Delete notification</translation>
    </message>
    <message>
        <source>Șterge notificările citite</source>
        <translation>Delete read notifications</translation>
    </message>
    <message>
        <source>Apasă + pentru a crea primul antrenament.</source>
        <translation>Press + to create the first workout.</translation>
    </message>
    <message>
        <source>Alege clientul</source>
        <translation>Choose the client</translation>
    </message>
    <message>
        <source>Măsurători noi</source>
        <translation>New measurements</translation>
    </message>
    <message>
        <source>Modifică greutatea</source>
        <translation>Edit weight</translation>
    </message>
    <message>
        <source>Modifică măsurătorile</source>
        <translation>Edit measurements</translation>
    </message>
    <message>
        <source>Grupe musculare</source>
        <translation>Muscle groups</translation>
    </message>
    <message>
        <source>favorit</source>
        <translation>favourite</translation>
    </message>
    <message>
        <source>Detalii %@</source>
        <translation>%@ details</translation>
    </message>
    <message>
        <source>Detalii exercițiu</source>
        <translation>Exercise details</translation>
    </message>
    <message>
        <source>Seria </source>
        <translation>Set </translation>
    </message>
    <message>
        <source>Fotografie</source>
        <translation>Photo</translation>
    </message>
    <message>
        <source>Antrenamente pe lună</source>
        <translation>Workouts per month</translation>
    </message>
    <message>
        <source>în creștere</source>
        <translation>rising</translation>
    </message>
    <message>
        <source>în scădere</source>
        <translation>falling</translation>
    </message>
    <message>
        <source>constant</source>
        <translation>steady</translation>
    </message>
    <message>
        <source>De la %@ la %@</source>
        <translation>From %@ to %@</translation>
    </message>
    <message>
        <source>Scade pauza cu 15 secunde</source>
        <translation>Shorten the rest by 15 seconds</translation>
    </message>
    <message>
        <source>Crește pauza cu 15 secunde</source>
        <translation>Lengthen the rest by 15 seconds</translation>
    </message>
    <message>
        <source>Mai puține serii</source>
        <translation>Fewer sets</translation>
    </message>
    <message>
        <source>Mai multe serii</source>
        <translation>More sets</translation>
    </message>
    <message>
        <source>Mai puține repetări</source>
        <translation>Fewer reps</translation>
    </message>
    <message>
        <source>Mai multe repetări</source>
        <translation>More reps</translation>
    </message>
    <message>
        <source>necitită</source>
        <translation>unread</translation>
    </message>
    <message>
        <source>Creștere pe serii a greutății</source>
        <translation>Increase per set, weight</translation>
    </message>
    <message>
        <source>Creștere pe serii a repetărilor</source>
        <translation>Increase per set, reps</translation>
    </message>
    <message>
        <source>Se deschide în browser</source>
        <translation>Opens in the browser</translation>
    </message>
    <message>
        <source>Deschide un meniu</source>
        <translation>Opens a menu</translation>
    </message>
    <message>
        <source>Pagina nu a putut fi deschisă</source>
        <translation>The page could not be opened</translation>
    </message>
    <message>
        <source>Deschide adresa într-un browser:</source>
        <translation>Open the address in a browser:</translation>
    </message>
    <message>
        <source>Portul trebuie să fie un număr între 1 și 65535.</source>
        <translation>The port must be a number between 1 and 65535.</translation>
    </message>
    <message>
        <source>Adresa nu poate conține un nume de utilizator sau o parolă.</source>
        <translation>The address cannot contain a user name or a password.</translation>
    </message>
    <message>
        <source>Vezi toate recordurile</source>
        <translation>See all records</translation>
    </message>
    <message>
        <source>Vezi toate măsurătorile</source>
        <translation>See all measurements</translation>
    </message>
    <message>
        <source>Șterge căutarea</source>
        <translation>Clear search</translation>
    </message>
    <message>
        <source>Se închide cu Escape, Enter sau un clic</source>
        <translation>Closes with Escape, Enter or a click</translation>
    </message>
    <message>
        <source>Deschide înregistrarea</source>
        <translation>Opens the entry</translation>
    </message>
    <message>
        <source>%lld clienți</source>
        <translation>%lld clients</translation>
    </message>
    <message>
        <source>1 client</source>
        <translation>1 client</translation>
    </message>
    <message>
        <source>azi</source>
        <translation>today</translation>
    </message>
    <message>
        <source>Săptămâna ta</source>
        <translation>Your week</translation>
    </message>
    <message>
        <source>Profil salvat</source>
        <translation>Profile saved</translation>
    </message>
    <message>
        <source>Shift+F10 pentru meniu: Șterge notificarea</source>
        <translation>Shift+F10 for the menu: Delete notification</translation>
    </message>
    <message>
        <source>Shift+F10 pentru meniu: Marchează ca citită, Șterge notificarea</source>
        <translation>Shift+F10 for the menu: Mark as read, Delete notification</translation>
    </message>
    <message>
        <source>Ziua afișată</source>
        <translation>Day shown</translation>
    </message>
</context>
</TS>
