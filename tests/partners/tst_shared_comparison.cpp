// The comparison of a joint workout: scripted replies of shared_compare.
#include "partners/shared_comparison_view.h"
#include "partners_test_support.h"
#include "platform/preference_keys.h"
#include "support/refresh_check.h"

#include <QLabel>

using namespace ztl;
using namespace ztl::partners;
using namespace Qt::StringLiterals;

namespace {

const QByteArray waiting = R"({"partner_finished":false,"partner_name":"Ana",
  "me":{"sets":6,"volume":1250.5,"duration_seconds":2700},"partner":{"sets":2,"volume":300,"duration_seconds":600},
  "exercises":[{"exercise_id":1,"name":"Genuflexiuni","me":{"best_weight":62.5,"best_reps":8,"volume":500,"sets":3},
                "partner":{"best_weight":100,"best_reps":5,"volume":1500,"sets":3}},
               {"exercise_id":2,"name":"Ramat"}]})";

// The texts of a card, label by label.
QStringList textsOf(QWidget* card)
{
    QStringList out;
    if (auto* self = qobject_cast<QLabel*>(card))
        out.append(self->text());
    for (QLabel* l : card->findChildren<QLabel*>())
        out.append(l->text());
    return out;
}

} // namespace

class TestSharedComparison : public test::PersonalTestCase {
    Q_OBJECT

    std::unique_ptr<SharedComparisonView> shown()
    {
        auto view = std::make_unique<SharedComparisonView>(*context, 71);
        view->resize(420, 700);
        view->show();
        return view;
    }

private slots:
    void init() { QVERIFY(startPersonal()); }
    void cleanup() { stopApp(); }

    // While the partner trains: the waiting card first, the partner's totals, and "—" in every
    // partner cell of the exercises.
    void partnerNotFinished()
    {
        (*server)->failNext(u"shared_compare"_s, 200, waiting);
        auto view = shown();
        QVERIFY(view->list().rowWidget(u"spinner"_s));
        QTRY_VERIFY(view->controller().state().data);
        QCOMPARE(server->requests(u"shared_compare"_s).first().queryValue(u"id"_s), u"71"_s);
        QVERIFY(view->list().rows().first().signature.startsWith(u"waiting|"_s));
        QCOMPARE(textsOf(view->list().rowWidget(u"waiting|"_s)),
                 QStringList{u"Ana nu a terminat încă. Te anunțăm când termină."_s});
        QCOMPARE(textsOf(view->list().rowWidget(u"totals|"_s)),
                 (QStringList{u"Tu"_s, u"Ana"_s, u"Volum"_s, u"1250.5 kg"_s, u"300 kg"_s, u"Serii"_s, u"6"_s, u"2"_s,
                              u"Durată"_s, u"45min"_s, u"10min"_s}));
        QCOMPARE(textsOf(view->list().rowWidget(u"ex|"_s)),
                 (QStringList{u"Genuflexiuni"_s, u"Tu"_s, u"Ana"_s, u"Cea mai bună serie"_s, u"62.5 kg × 8"_s, u"—"_s,
                              u"Volum"_s, u"500 kg"_s, u"—"_s}));
    }

    // A failed refresh puts its text in place of the cards; a good one brings them back.
    void failedRefreshReplacesTheCards()
    {
        QByteArray finished = waiting;
        finished.replace("\"partner_finished\":false", "\"partner_finished\":true");
        (*server)->failNext(u"shared_compare"_s, 200, finished);
        auto view = shown();
        QTRY_VERIFY(view->controller().state().data);
        QVERIFY(!view->list().rowWidget(u"waiting|"_s));
        QVERIFY(textsOf(view->list().rowWidget(u"ex|"_s)).contains(u"100 kg × 5"_s));
        (*server)->failNext(u"shared_compare"_s, 500, R"({"error":"Comparația nu e gata."})");
        QTest::keyClick(view.get(), Qt::Key_F5);
        QVERIFY(!view->list().rowWidget(u"spinner"_s)); // no spinner once cards were loaded
        QTRY_VERIFY(view->controller().state().error);
        QCOMPARE(view->list().count(), 1);
        QCOMPARE(textsOf(view->list().rowWidget(u"error|"_s)), QStringList{u"Comparația nu e gata."_s});
        (*server)->failNext(u"shared_compare"_s, 200, finished);
        QTest::keyClick(view.get(), Qt::Key_F5);
        QTRY_VERIFY(view->list().rowWidget(u"totals|"_s));
        QVERIFY(!view->controller().state().error);
    }

    // "Reîncarcă" in the sheet's bar and F5 load again, the button turning while the reply comes;
    // the cards stay meanwhile.
    void reloadsByItsButtonAndF5()
    {
        auto view = shown();
        QVERIFY(QTest::qWaitForWindowActive(view.get()));
        QTRY_VERIFY(view->list().rowWidget(u"totals|"_s));
        test::checkRefresh(*view, *server, u"shared_compare"_s);
        QVERIFY(view->list().rowWidget(u"totals|"_s));
        QVERIFY(!view->list().rowWidget(u"spinner"_s));
    }

    // An undecodable reply is the invalid-reply text.
    void invalidReply()
    {
        (*server)->failNext(u"shared_compare"_s, 200, R"({"me":{"sets":1,"volume":1,"duration_seconds":1},"exercises":[]})");
        auto view = shown();
        QTRY_VERIFY(view->controller().state().error);
        QCOMPARE(*view->controller().state().error, u"Răspuns invalid de la server."_s);
    }
};

QTEST_MAIN(TestSharedComparison)
#include "tst_shared_comparison.moc"
