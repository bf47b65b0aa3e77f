// A joint workout on the session screens: the execution screen of the sample's joint workout
// shows the partner's progress, and a summary of a joint workout opens the comparison.
#include "execution/workout_execution_view.h"
#include "partners/partner_banner.h"
#include "partners_test_support.h"
#include "platform/preference_keys.h"
#include "session/session_views.h"

#include <QPushButton>

using namespace ztl;
using namespace Qt::StringLiterals;

class TestJointSession : public test::PersonalTestCase {
    Q_OBJECT
private slots:
    void init() { QVERIFY(startPersonal()); }
    void cleanup() { stopApp(); }

    // The workout of an active joint workout: once shared_overview names it, the banner asks
    // for that joint workout's status and shows the partner.
    void executionShowsThePartner()
    {
        WorkoutExecutionView view(*context, {621, u"Forță – ziua B"_s, std::nullopt, std::nullopt});
        view.resize(420, 800);
        view.show();
        QTRY_VERIFY(view.findChild<partners::SharedPartnerBanner*>());
        QVERIFY(server->waitForRequests(u"shared_status"_s));
        QCOMPARE(server->requests(u"shared_status"_s).first().queryValue(u"id"_s), u"71"_s);
        QTRY_COMPARE(view.findChild<QLabel*>(u"bannerText"_s)->text(), u"Maria Ionescu · exercițiul 1 din 2"_s);
    }

    // A workout that belongs to no joint workout has no banner.
    void noBannerWithoutAJointWorkout()
    {
        WorkoutExecutionView view(*context, {625, u"Cardio"_s, std::nullopt, std::nullopt});
        view.resize(420, 800);
        view.show();
        QVERIFY(server->waitForRequests(u"shared_overview"_s));
        QTest::qWait(200);
        QVERIFY(!view.findChild<partners::SharedPartnerBanner*>());
        QVERIFY(server->requests(u"shared_status"_s).isEmpty());
    }

    // The summary of a joint workout carries the card; its click asks for the comparison.
    void summaryCardAsksForTheComparison()
    {
        SessionSummaryView plain(std::nullopt, 60, 0, std::nullopt);
        QVERIFY(!plain.findChild<QPushButton*>(u"sharedCompareCard"_s));
        SessionSummaryView joint(std::nullopt, 60, 0, 71);
        QList<qint64> asked;
        connect(&joint, &SessionSummaryView::compareRequested, this, [&](qint64 id) { asked.append(id); });
        auto* card = joint.findChild<QPushButton*>(u"sharedCompareCard"_s);
        QVERIFY(card);
        QCOMPARE(card->text(), u"Compară cu partenerul"_s);
        joint.show();
        QTest::mouseClick(card, Qt::LeftButton);
        QCOMPARE(asked, QList<qint64>{71});
    }
};

QTEST_MAIN(TestJointSession)
#include "tst_joint_session.moc"
