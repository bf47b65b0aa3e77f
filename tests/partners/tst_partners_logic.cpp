/*
 * Pins down the rules and Romanian wording of the partners screens through functions that take
 * plain values and return text, flags or rows. Nothing here needs a server or a window, and the
 * tests share no state. Small builders make the inputs, the _data slots list the cases, and the
 * slots of the same name compare results exactly. RevisionWatch is the exception among the tested
 * code: it remembers its earlier calls, so the order of calls matters there. Many cases are about
 * absent values and letter case, because the statuses and reasons tested here are matched exactly
 * as written.
 */
#include "core/formatters.h"
#include "partners/partners_logic.h"

#include <QtTest>

using namespace ztl::partners;
using ztl::Workout;
using namespace Qt::StringLiterals;

// Needed for the table columns of these types in inviteSection, rowTexts and bannerText.
Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(ztl::partners::SharedStatus)

namespace {

// Sets just the three values that decide the invite section; the rest of the overview keeps its
// defaults.
PartnersOverview overview(std::optional<bool> eligible, std::optional<bool> suspended, std::optional<QString> reason)
{
    PartnersOverview o;
    o.eligible = eligible;
    o.suspended = suspended;
    o.reason = std::move(reason);
    return o;
}

// Fills the partner's side and leaves the user's own at its defaults, since the banner text is
// about the partner. A status without a name needs an explicit std::nullopt, because leaving the
// argument out gives "Ana".
SharedStatus status(const QString& state, qint64 done, qint64 total, std::optional<QString> name = u"Ana"_s)
{
    SharedStatus s;
    s.partner = {state, done, total};
    s.partnerName = std::move(name);
    return s;
}

} // namespace

class TestPartnersLogic : public QObject {
    Q_OBJECT
private slots:
    // Only blanks and tabs at the ends go; the address needs "@" and "." and nothing else.
    void email_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("sent");
        // Validity is asked of the text as typed, blanks included, so isEmailValid must cope with
        // untrimmed input.
        QTest::newRow("blanks around") << u" \tana@ex.ro  "_s << true << u"ana@ex.ro"_s;
        QTest::newRow("no at") << u"ana.ex.ro"_s << false << u"ana.ex.ro"_s;
        QTest::newRow("no dot") << u"ana@exro"_s << false << u"ana@exro"_s;
        // The check looks for the two signs and nothing more: no name, domain or order is
        // required.
        QTest::newRow("only the two signs") << u"@."_s << true << u"@."_s;
        // trimBlanks is narrower than QString::trimmed(), which would also remove the line break.
        QTest::newRow("a line break stays") << u"ana@ex.ro\n"_s << true << u"ana@ex.ro\n"_s;
        QTest::newRow("empty") << QString() << false << QString();
    }
    void email()
    {
        QFETCH(QString, typed);
        QFETCH(bool, valid);
        QFETCH(QString, sent);
        QCOMPARE(isEmailValid(typed), valid);
        QCOMPARE(trimBlanks(typed), sent);
    }

    // The invite section: suspension first (by flag or reason), then the form, then why not.
    void inviteSection_data()
    {
        QTest::addColumn<bool>("eligible");
        QTest::addColumn<bool>("suspended");
        QTest::addColumn<std::optional<QString>>("reason");
        QTest::addColumn<bool>("form");
        QTest::addColumn<QString>("notice");
        // ZTL_SUPPORT_EMAIL has to be a string literal supplied by the build, as QStringLiteral
        // takes nothing else.
        const QString suspendedText = u"Funcția a fost suspendată — contactează "_s + QStringLiteral(ZTL_SUPPORT_EMAIL);
        const QString shortText = u"Fă un antrenament liber ca să activezi partenerii"_s;
        const QString longText = u"Partenerii de antrenament sunt disponibili pentru conturile Solo și pentru clienții care au "
                                 "făcut cel puțin un antrenament liber."_s;
        // The form and the notice exclude each other: the notice is empty here, where the form
        // shows, and filled in the rows below.
        QTest::newRow("eligible") << true << false << std::optional<QString>() << true << QString();
        // The reason alone is enough to suspend, even with eligible true and the flag false.
        QTest::newRow("reason SUSPENDED, no flag") << true << false << std::optional<QString>(u"SUSPENDED"_s) << false << suspendedText;
        QTest::newRow("suspended while eligible") << true << true << std::optional<QString>() << false << suspendedText;
        QTest::newRow("no solo workout") << false << false << std::optional<QString>(u"NO_SOLO_WORKOUT"_s) << false << shortText;
        // Reasons are matched with their case, so the lower-case one counts as unknown and gets
        // the general text, just as no reason does.
        QTest::newRow("the reason in lower case") << false << false << std::optional<QString>(u"no_solo_workout"_s) << false << longText;
        QTest::newRow("no reason") << false << false << std::optional<QString>() << false << longText;
    }
    void inviteSection()
    {
        QFETCH(bool, eligible);
        QFETCH(bool, suspended);
        QFETCH(std::optional<QString>, reason);
        QFETCH(bool, form);
        QFETCH(QString, notice);
        const PartnersOverview o = overview(eligible, suspended, reason);
        QCOMPARE(canInvite(o), form);
        QCOMPARE(inviteNotice(o), notice);
        // An absent `eligible` counts as not eligible.
        QVERIFY(!canInvite(overview(std::nullopt, std::nullopt, std::nullopt)));
    }

    void remainingCount()
    {
        PartnersOverview o;
        // An overview with no count filled in reads as 0 left, not as the full 10.
        QCOMPARE(remainingText(o), u"0/10 invitații rămase azi"_s);
        o.remainingToday = 3;
        QCOMPARE(remainingText(o), u"3/10 invitații rămase azi"_s);
    }

    // One value goes through two functions: rowDateText, which wants a date, and
    // sentInvitationStatusLabel, which wants a status. What one of them understands is mostly
    // foreign to the other, so each row also tests a fallback.
    void rowTexts_data()
    {
        QTest::addColumn<std::optional<QString>>("value");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("status");
        QTest::newRow("absent") << std::optional<QString>() << u"—"_s << u"—"_s;
        // The date comes from the first ten characters, "2024-05-01". The expected text is made
        // with displayDate too, so this row checks the cut and not the date format. As a status
        // the value is unknown and comes back unchanged.
        QTest::newRow("date and time") << std::optional<QString>(u"2024-05-01 18:30:00"_s) << ztl::displayDate(u"2024-05-01"_s)
                                       << u"2024-05-01 18:30:00"_s;
        // Seven characters are too few for a date, which gives the dash.
        QTest::newRow("short") << std::optional<QString>(u"2024-05"_s) << u"—"_s << u"2024-05"_s;
        // Ten characters are not enough by themselves; they must also parse as a date.
        QTest::newRow("ten characters, no date") << std::optional<QString>(u"abcdefghij"_s) << u"—"_s << u"abcdefghij"_s;
        QTest::newRow("pending") << std::optional<QString>(u"pending"_s) << u"—"_s << u"În așteptare"_s;
        // Statuses are matched in lower case only, so this one is shown raw instead of translated.
        QTest::newRow("pending in capitals") << std::optional<QString>(u"PENDING"_s) << u"—"_s << u"PENDING"_s;
        QTest::newRow("expired") << std::optional<QString>(u"expired"_s) << u"—"_s << u"Expirată"_s;
        QTest::newRow("accepted") << std::optional<QString>(u"accepted"_s) << u"—"_s << u"Acceptată"_s;
        QTest::newRow("declined") << std::optional<QString>(u"declined"_s) << u"—"_s << u"Respinsă"_s;
        QTest::newRow("cancelled") << std::optional<QString>(u"cancelled"_s) << u"—"_s << u"Anulată"_s;
    }
    void rowTexts()
    {
        QFETCH(std::optional<QString>, value);
        QFETCH(QString, date);
        QFETCH(QString, status);
        QCOMPARE(rowDateText(value), date);
        QCOMPARE(sentInvitationStatusLabel(value), status);
    }

    // The five ways into the report sheet carry their kind, id, name and follow-up.
    void reportTargets()
    {
        // A partner without a name is reported as "—", so the sheet has something to show.
        Partner unnamed{17, std::nullopt, std::nullopt};
        ReceivedInvite invite{9, u"Dan"_s, std::nullopt, std::nullopt, std::nullopt};
        const ReportTarget t = reportPartner(unnamed, FollowUp::BlockPartner);
        QCOMPARE(t, (ReportTarget{u"partnership"_s, 17, u"—"_s, FollowUp::BlockPartner}));
        // Kind and id together: an invitation with id 17 would get a different identity from
        // partnership 17.
        QCOMPARE(t.identity(), u"partnership-17"_s);
        QCOMPARE(reportInvitation(invite, FollowUp::DeclineBlock),
                 (ReportTarget{u"invitation"_s, 9, u"Dan"_s, FollowUp::DeclineBlock}));
        QCOMPARE(reportSuccessText(FollowUp::None), u"Raportul a fost trimis."_s);
        QCOMPARE(reportSuccessText(FollowUp::BlockPartner), u"Raportul a fost trimis, iar utilizatorul a fost blocat."_s);
        QCOMPARE(reportSuccessText(FollowUp::RemovePartner), u"Raportul a fost trimis, iar partenerul a fost eliminat."_s);
        // Declining with a block tells the user the same as blocking a partner, since both end in
        // a block.
        QCOMPARE(reportSuccessText(FollowUp::DeclineBlock), u"Raportul a fost trimis, iar utilizatorul a fost blocat."_s);
    }

    // Details keep their first 500 characters as the user sees them.
    void reportDetails_data()
    {
        // "visible" counts characters as the user sees them, while "kept" is an ordinary QString,
        // whose length counts UTF-16 units. The rows below are chosen so that the two counts
        // differ.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qsizetype>("visible");
        QTest::addColumn<QString>("kept");
        const QString a600(600, u'a');
        QTest::newRow("600 letters") << a600 << qsizetype(500) << a600.left(500);
        QString accented;
        // 501 pairs make 1002 units. The limit keeps 500 whole characters, which is 1000 units; a
        // plain left(500) would keep only 250 letters.
        for (int i = 0; i < 501; ++i)
            accented += u"a\u0306"_s; // a letter and its combining breve: one character
        QTest::newRow("combining accents") << accented << qsizetype(500) << accented.left(1000);
        QString emoji;
        // Each emoji takes two UTF-16 units, so 300 of them are 600 units but still under 500
        // characters, and nothing may be cut.
        for (int i = 0; i < 300; ++i)
            emoji += u"💪"_s;
        QTest::newRow("emoji under the limit") << emoji << qsizetype(300) << emoji;
        QTest::newRow("ă counts once") << u"ăîș"_s << qsizetype(3) << u"ăîș"_s;
    }
    void reportDetails()
    {
        QFETCH(QString, typed);
        QFETCH(qsizetype, visible);
        QFETCH(QString, kept);
        const QString clamped = clampDetails(typed);
        QCOMPARE(clamped, kept);
        // Measured on the clamped text, so the two functions have to agree on what one character
        // is.
        QCOMPARE(visibleLength(clamped), visible);
    }

    void shareable()
    {
        const auto workout = [](qint64 id, std::optional<QString> status, std::optional<qint64> trainer) {
            Workout w;
            w.id = id;
            w.status = std::move(status);
            w.trainerID = trainer;
            return w;
        };
        // Two of the five drop out: 2 for its status "COMPLETED" and 4 for its trainer, which is
        // all that sets it apart from 5. Workout 3 stays because "completed" in lower case does
        // not match, and 1 because a missing status does not exclude it.
        const QList<Workout> all{workout(1, std::nullopt, std::nullopt), workout(2, u"COMPLETED"_s, std::nullopt),
                                 workout(3, u"completed"_s, std::nullopt), workout(4, u"SCHEDULED"_s, 7),
                                 workout(5, u"SCHEDULED"_s, std::nullopt)};
        QList<qint64> ids;
        for (const Workout& w : shareableWorkouts(all))
            ids.append(w.id);
        // A list comparison, so the original order must be kept as well.
        QCOMPARE(ids, (QList<qint64>{1, 3, 5}));
    }

    // The hub's rows: the headline's two wordings, the accept label, the active row's buttons.
    void hubRows()
    {
        QCOMPARE(invitationHeadline(u"Ana"_s, u"Picioare"_s), u"Ana te invită să te antrenezi împreună: „Picioare”"_s);
        // An empty workout name counts as no name, and the headline falls back to the partner
        // invitation.
        QCOMPARE(invitationHeadline(u"Ana"_s, u""_s), u"Ana vrea să fie partenerul tău de antrenament"_s);
        QCOMPARE(invitationHeadline(u"Ana"_s, std::nullopt), u"Ana vrea să fie partenerul tău de antrenament"_s);
        // Here empty and absent differ, unlike in the headline: an empty text still promises a
        // start, and only an absent one gives the plain label.
        QCOMPARE(acceptLabel(u""_s), u"Acceptă și începe"_s);
        QCOMPARE(acceptLabel(std::nullopt), u"Acceptă"_s);
        // A fixed id of 1 will do, because startButtonOf is tested on the workout and the user's
        // own state.
        const auto item = [](std::optional<qint64> workout, std::optional<QString> state) {
            SharedItem i;
            i.id = 1;
            i.workoutId = workout;
            i.myState = std::move(state);
            return i;
        };
        QCOMPARE(startButtonOf(item(4, u"in_progress"_s)), StartButton::Continue);
        QCOMPARE(startButtonOf(item(4, u"finished"_s)), StartButton::None);
        QCOMPARE(startButtonOf(item(4, u"joined"_s)), StartButton::Start);
        // A missing state is treated like "joined": not started yet.
        QCOMPARE(startButtonOf(item(4, std::nullopt)), StartButton::Start);
        // Without a workout there is nothing to open, so even a session in progress gets no
        // button.
        QCOMPARE(startButtonOf(item(std::nullopt, u"in_progress"_s)), StartButton::None);
        QCOMPARE(sharedStateLabel(u"finished"_s), u"terminat"_s);
        QCOMPARE(sharedStateLabel(u"in_progress"_s), u"în desfășurare"_s);
        QCOMPARE(sharedStateLabel(u"joined"_s), u"nepornit"_s);
        QCOMPARE(sharedStateLabel(std::nullopt), u"nepornit"_s);
    }

    void bannerText_data()
    {
        QTest::addColumn<SharedStatus>("status");
        QTest::addColumn<QString>("text");
        // The exercise shown is the number done plus one: 0 done means the partner is at the
        // first.
        QTest::newRow("starting") << status(u"in_progress"_s, 0, 6) << u"Ana · exercițiul 1 din 6"_s;
        QTest::newRow("two of five done") << status(u"in_progress"_s, 2, 5) << u"Ana · exercițiul 3 din 5"_s;
        // 6 done would give 7 of 6, so the number is capped at the total.
        QTest::newRow("all done, still in progress") << status(u"in_progress"_s, 6, 6) << u"Ana · exercițiul 6 din 6"_s;
        // Both numbers are raised to at least 1, so an empty workout does not read "1 din 0".
        QTest::newRow("no exercises") << status(u"in_progress"_s, 0, 0) << u"Ana · exercițiul 1 din 1"_s;
        QTest::newRow("finished") << status(u"finished"_s, 6, 6) << u"Ana · a terminat"_s;
        QTest::newRow("empty state") << status(QString(), 0, 6) << u"Ana · nu a început încă"_s;
        // States are matched with their case; an unknown one reads as not started, even with one
        // exercise done.
        QTest::newRow("other state") << status(u"IN_PROGRESS"_s, 1, 6) << u"Ana · nu a început încă"_s;
        QTest::newRow("no name") << status(u"finished"_s, 1, 1, std::nullopt) << u"— · a terminat"_s;
    }
    void bannerText()
    {
        // Inside this slot the fetched value hides the helper function status().
        QFETCH(SharedStatus, status);
        QFETCH(QString, text);
        QCOMPARE(bannerStatusText(status), text);
        // No answer yet gives a bare dash, different from a known status that lacks a name.
        QCOMPARE(bannerStatusText(std::nullopt), u"—"_s);
    }

    // Each distinct new revision counts once; the first is only recorded; an absent one neither
    // counts nor is forgotten.
    void revisions_data()
    {
        QTest::addColumn<QStringList>("cycles"); // "" for a reply without a revision
        QTest::addColumn<QList<bool>>("changes");
        // Traced: the first 3 is recorded, the second 3 is equal, the absent one is skipped, and 4
        // differs from the remembered 3, so only the last reports a change.
        QTest::newRow("3 3 absent 4") << QStringList{u"3"_s, u"3"_s, u""_s, u"4"_s} << QList<bool>{false, false, false, true};
        QTest::newRow("3 then 3") << QStringList{u"3"_s, u"3"_s} << QList<bool>{false, false};
        // The first revision seen is the baseline even when replies without one came before it.
        QTest::newRow("absent then 7") << QStringList{u""_s, u"7"_s} << QList<bool>{false, false};
        // Had the absent reply cleared the memory, the second 5 would become a new baseline; it
        // reports no change either way, so the row with 4 above is what proves the memory is kept.
        QTest::newRow("5 absent 5") << QStringList{u"5"_s, u""_s, u"5"_s} << QList<bool>{false, false, false};
        // Each revision is compared with the one before it, not with all seen so far, so going
        // back to 1 is a change again.
        QTest::newRow("1 2 1") << QStringList{u"1"_s, u"2"_s, u"1"_s} << QList<bool>{false, true, true};
    }
    void revisions()
    {
        QFETCH(QStringList, cycles);
        QFETCH(QList<bool>, changes);
        // One watch for the whole row, since each answer depends on the revisions passed in
        // before.
        RevisionWatch watch;
        QList<bool> got;
        // A QStringList cannot hold an absent entry, so the empty text is turned into std::nullopt
        // here.
        for (const QString& c : cycles)
            got.append(watch.changed(c.isEmpty() ? std::nullopt : std::optional<QString>(c)));
        QCOMPARE(got, changes);
    }

    // The comparison's cells: the partner's totals whenever present, the partner's exercise
    // cells only once the partner has finished.
    void comparison()
    {
        SharedCompare c;
        c.partnerFinished = false;
        c.partnerName = u"Ana"_s;
        // In order: sets, volume in kg and duration in seconds; 2700 seconds are shown as 45min.
        c.me = {3, 1250.5, 2700};
        // The duration of 0 is shown as "—" rather than as zero minutes.
        c.partner = SharedCompare::Side{4, 100, 0};
        // In order: weight, repetitions and volume of the exercise; the last number appears in
        // none of the expected rows. The partner's side is filled in although the partner has not
        // finished, so that hiding it can be tested.
        SharedCompare::Ex squat{1, u"Genuflexiuni"_s, SharedCompare::ExSide{62.5, 8, 500, 3},
                                SharedCompare::ExSide{100, 5, 1500, 3}};
        // An exercise the user has no result for, while the partner does.
        SharedCompare::Ex row{2, u"Ramat"_s, std::nullopt, SharedCompare::ExSide{40, 10, 400, 1}};
        QCOMPARE(waitingText(c), u"Ana nu a terminat încă. Te anunțăm când termină."_s);
        // The partner is still training, yet the totals already show in the second column.
        QCOMPARE(totalsRows(c), (QList<CompareRow>{{u"Volum"_s, u"1250.5 kg"_s, u"100 kg"_s},
                                                  {u"Serii"_s, u"3"_s, u"4"_s},
                                                  {u"Durată"_s, u"45min"_s, u"—"_s}}));
        // The partner's 100 kg × 5 is in the data but stays hidden until partnerFinished is set.
        QCOMPARE(exerciseRows(c, squat), (QList<CompareRow>{{u"Cea mai bună serie"_s, u"62.5 kg × 8"_s, u"—"_s},
                                                           {u"Volum"_s, u"500 kg"_s, u"—"_s}}));
        c.partnerFinished = true;
        // An empty text means there is nothing to wait for.
        QCOMPARE(waitingText(c), QString());
        QCOMPARE(exerciseRows(c, squat), (QList<CompareRow>{{u"Cea mai bună serie"_s, u"62.5 kg × 8"_s, u"100 kg × 5"_s},
                                                           {u"Volum"_s, u"500 kg"_s, u"1500 kg"_s}}));
        // The rows stay even with one side missing; its cells turn into dashes and the partner's
        // remain in the second column.
        QCOMPARE(exerciseRows(c, row), (QList<CompareRow>{{u"Cea mai bună serie"_s, u"—"_s, u"40 kg × 10"_s},
                                                         {u"Volum"_s, u"—"_s, u"400 kg"_s}}));
        c.partner.reset();
        c.partnerName.reset();
        // Without a partner the table keeps its three rows, with dashes in the partner's column,
        // although partnerFinished is still true.
        QCOMPARE(totalsRows(c), (QList<CompareRow>{{u"Volum"_s, u"1250.5 kg"_s, u"—"_s},
                                                  {u"Serii"_s, u"3"_s, u"—"_s},
                                                  {u"Durată"_s, u"45min"_s, u"—"_s}}));
        QCOMPARE(partnerDisplayName(c), u"—"_s);
    }
};

QTEST_GUILESS_MAIN(TestPartnersLogic)
#include "tst_partners_logic.moc"
