// The partner banner's poll: at once, then a pause after each answer (shortened here), none
// once the banner is gone; the revision rule and its notice.
#include "partners/partner_banner.h"
#include "partners_test_support.h"
#include "platform/haptics.h"
#include "platform/preference_keys.h"

#include <QLabel>

using namespace ztl;
using namespace ztl::partners;
using namespace Qt::StringLiterals;

namespace {


QByteArray statusReply(qint64 done, const char* rev)
{
    QJsonObject o{{u"me"_s, QJsonObject{{u"state"_s, u"in_progress"_s}, {u"done"_s, 0}, {u"total"_s, 4}}},
                  {u"partner"_s, QJsonObject{{u"state"_s, u"in_progress"_s}, {u"done"_s, done}, {u"total"_s, 4}}},
                  {u"partner_name"_s, u"Maria"_s}};
    if (rev)
        o.insert(u"plan_rev"_s, QString::fromLatin1(rev));
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

} // namespace

class TestPartnerBanner : public test::PersonalTestCase {
    Q_OBJECT

    static constexpr int kPoll = 250;
    static constexpr int kNotice = 600;

private slots:
    void init() { QVERIFY(startPersonal()); }
    void cleanup() { stopApp(); }

    void defaults()
    {
        const BannerTiming timing;
        QCOMPARE(timing.pollMs, 15'000);
        QCOMPARE(timing.noticeMs, 10'000);
    }

    // The first request goes when the banner is shown; the next only a pause after the answer
    // (a slow answer delays it); hidden, it asks nothing more.
    void pollTiming()
    {
        (*server)->delayNext(u"shared_status"_s, 300);
        SharedPartnerBanner banner(*context, 71, {}, {kPoll, kNotice});
        QCOMPARE(banner.findChild<QLabel*>(u"bannerText"_s)->text(), u"—"_s);
        QTest::qWait(50);
        QVERIFY(server->requests(u"shared_status"_s).isEmpty()); // not shown yet
        QElapsedTimer clock;
        clock.start();
        banner.show();
        QVERIFY(server->waitForRequests(u"shared_status"_s, 1, 200));
        QCOMPARE(server->requests(u"shared_status"_s).first().queryValue(u"id"_s), u"71"_s);
        QVERIFY(server->waitForRequests(u"shared_status"_s, 2, 3000));
        // 300 ms of answer, then the pause.
        QVERIFY2(clock.elapsed() >= 300 + kPoll, qPrintable(QString::number(clock.elapsed())));
        QTRY_COMPARE(banner.findChild<QLabel*>(u"bannerText"_s)->text(), u"Maria Ionescu · exercițiul 1 din 2"_s);
        banner.hide();
        QVERIFY(!banner.controller().running());
        const qsizetype asked = server->requests(u"shared_status"_s).size();
        QTest::qWait(3 * kPoll);
        QCOMPARE(server->requests(u"shared_status"_s).size(), asked);
    }

    // A destroyed banner leaves no request behind.
    void noPollAfterTheBannerIsGone()
    {
        auto banner = std::make_unique<SharedPartnerBanner>(*context, 71, std::function<void()>{}, BannerTiming{kPoll, kNotice});
        banner->show();
        QVERIFY(server->waitForRequests(u"shared_status"_s, 1));
        banner.reset();
        const qsizetype asked = server->requests(u"shared_status"_s).size();
        QTest::qWait(3 * kPoll);
        QCOMPARE(server->requests(u"shared_status"_s).size(), asked);
    }

    // Revisions 3, 3, a failure, absent, 4: one notice at the fourth answer, with the host's
    // action and the haptic; the status of the last good answer stays through the failure;
    // the notice goes after its time.
    void revisionNotice()
    {
        CountingHaptics haptics;
        Services services = test::withSwapped(*context, {.haptics = &haptics});
        int planChanges = 0;
        for (const QByteArray& body : {statusReply(0, "3"), statusReply(1, "3")})
            (*server)->failNext(u"shared_status"_s, 200, body);
        (*server)->failNext(u"shared_status"_s, 500, R"({"error":"x"})");
        (*server)->failNext(u"shared_status"_s, 200, statusReply(2, nullptr));
        (*server)->failNext(u"shared_status"_s, 200, statusReply(3, "4"), 20);
        SharedPartnerBanner banner(services, 71, [&] { ++planChanges; }, {kPoll, kNotice});
        auto* text = banner.findChild<QLabel*>(u"bannerText"_s);
        banner.show();
        QTRY_COMPARE(text->text(), u"Maria · exercițiul 2 din 4"_s);
        QVERIFY(server->waitForRequests(u"shared_status"_s, 3, 3000)); // the failure
        QTest::qWait(50);
        QCOMPARE(text->text(), u"Maria · exercițiul 2 din 4"_s);
        QCOMPARE(planChanges, 0);
        QTRY_VERIFY_WITH_TIMEOUT(banner.controller().notice(), 3000);
        QCOMPARE(planChanges, 1);
        QCOMPARE(haptics.count, 1);
        QCOMPARE(text->text(), u"Partenerul a modificat antrenamentul — l-am actualizat"_s);
        QCOMPARE(banner.controller().status()->partner.done, 3);
        QTRY_VERIFY_WITH_TIMEOUT(!banner.controller().notice(), 3000);
        QCOMPARE(text->text(), u"Maria · exercițiul 4 din 4"_s);
        QCOMPARE(planChanges, 1);
    }
};

QTEST_MAIN(TestPartnerBanner)
#include "tst_partner_banner.moc"
