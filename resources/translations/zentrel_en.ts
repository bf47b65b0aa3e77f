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
</context>
</TS>
