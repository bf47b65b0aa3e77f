// The progress tab on two years of history: a progress_data reply of 730 daily weights, 5,000
// sessions and 200 exercises. Decoding it and building every series and list of the tab (target
// under 30 ms), the tab's first painted frame with its chart (target under 100 ms), and redrawing
// a chart of 730 points after a period change (target under 16 ms). The tab's first open is the
// process's first chart, as in the application, but not its first request.
#include "api/api_client.h"
#include "models/decode.h"
#include "models/library_exercise.h"
#include "models/progress.h"
#include "platform/preferences.h"
#include "platform/secret_store.h"
#include "progress/progress_tab_view.h"
#include "progress/progress_views.h"
#include "screen_open_meter.h"
#include "services/service_graph.h"
#include "ui/theme.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPixmap>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace ztl;
using ztl::bench::median;
using namespace ztl::progress;
using namespace Qt::StringLiterals;

namespace {

QString day(const QDate& d)
{
    return d.toString(u"yyyy-MM-dd");
}

QByteArray twoYearsReply(const QDate& today)
{
    QJsonArray weights, chartWeights, volume, kcal, fat, history, prs;
    for (int i = 0; i < 730; ++i) {
        const QDate d = today.addDays(-730 + i);
        const QString w = QString::number(88.0 - i * 0.01 + (i % 7) * 0.1, 'f', 2);
        chartWeights.append(QJsonObject{{u"d"_s, day(d)}, {u"w"_s, w}});
        weights.append(QJsonObject{{u"id"_s, 1000 + i}, {u"measured_at"_s, day(d)}, {u"weight"_s, w}, {u"body_fat"_s, u"18.5"_s}});
        if (i % 3 == 0)
            fat.append(QJsonObject{{u"d"_s, day(d)}, {u"f"_s, u"18.5"_s}});
    }
    // 5,000 sessions: about seven a day, each with four of the 200 exercises.
    for (int s = 0; s < 5000; ++s) {
        const QDate d = today.addDays(-730 + s * 730 / 5000);
        if (s % 7 == 0) {
            volume.append(QJsonObject{{u"d"_s, day(d)}, {u"vol"_s, u"5400.00"_s}, {u"sessions"_s, 7}, {u"maxw"_s, u"120.00"_s}});
            kcal.append(QJsonObject{{u"d"_s, day(d)}, {u"kcal"_s, u"420"_s}});
        }
        for (int e = 0; e < 4; ++e) {
            const int exercise = (s * 4 + e) % 200 + 1;
            history.append(QJsonObject{{u"exercise_id"_s, exercise},
                                       {u"date"_s, day(d)},
                                       {u"max_weight"_s, QString::number(40 + (s % 50) * 1.5, 'f', 2)}});
        }
    }
    for (int e = 1; e <= 200; ++e)
        prs.append(QJsonObject{{u"id"_s, e}, {u"name"_s, u"Exercițiul %1"_s.arg(e)}, {u"max_w"_s, QString::number(40 + e % 80)},
                               {u"min_value"_s, u"40"_s}, {u"max_value"_s, QString::number(40 + e % 80)}});
    QJsonArray bodies;
    for (int i = 0; i < 52; ++i)
        bodies.append(QJsonObject{{u"id"_s, 5000 + i}, {u"measured_at"_s, day(today.addDays(-i * 14))},
                                  {u"chest"_s, u"100"_s}, {u"waist"_s, QString::number(80 + i % 5)}});
    return QJsonDocument(QJsonObject{{u"chart_weights"_s, chartWeights}, {u"chart_volume"_s, volume}, {u"chart_kcal"_s, kcal},
                                     {u"chart_fat"_s, fat}, {u"prs"_s, prs}, {u"weights"_s, weights},
                                     {u"body_measurements"_s, bodies}, {u"exercise_history"_s, history}})
        .toJson(QJsonDocument::Compact);
}

QList<LibraryExercise> library()
{
    static const char* groups[] = {"CHEST", "BACK", "SHOULDERS", "BICEPS", "TRICEPS", "CVADRICEPS", "FEMURALI", "ABS"};
    QList<LibraryExercise> out;
    for (int e = 1; e <= 200; ++e) {
        LibraryExercise x;
        x.id = e;
        x.name = u"Exercițiul %1"_s.arg(e);
        x.muscleGroup = QString::fromLatin1(groups[e % 8]);
        out.append(x);
    }
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Theme::applyTo(app);
    auto prefs = Preferences::inMemory();
    auto secrets = SecretStore::inMemory();
    ServiceGraph graph(*prefs, *secrets);
    Services& services = graph.services();
    services.api.setBaseURL(u"http://127.0.0.1:1"_s);
    const QDateTime now = QDateTime::currentDateTime();
    const QByteArray reply = twoYearsReply(now.date());
    const QList<LibraryExercise> lib = library();

    std::vector<double> builds;
    QElapsedTimer t;
    for (int i = 0; i < 11; ++i) {
        t.start();
        auto data = decodeReply<ProgressData>(reply);
        ProgressTabState state;
        state.data = std::move(*data);
        state.library = lib;
        state.phase = LoadPhase::Ready;
        const TabFigures f = buildTabFigures(state, now);
        builds.push_back(double(t.nsecsElapsed()) / 1e6);
        if (f.growth.isEmpty() || f.metrics.isEmpty())
            return 1;
    }
    {
        std::vector<double> decodes;
        for (int i = 0; i < 11; ++i) {
            t.start();
            auto data = decodeReply<ProgressData>(reply);
            decodes.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        std::vector<double> parses;
        for (int i = 0; i < 11; ++i) {
            t.start();
            const auto root = parseReply(reply);
            parses.push_back(double(t.nsecsElapsed()) / 1e6);
        }
        std::printf("progress tab, decode alone %.1f ms median (one parse of the whole text: %.1f ms)\n", median(decodes),
                    median(parses));
    }
    std::printf("progress tab, %.1f MB reply (730 weights, 5000 sessions, 200 exercises): decode and every series and "
                "list %.1f ms median (target < 30 ms)\n",
                double(reply.size()) / 1e6, median(builds));

    const ProgressData data = *decodeReply<ProgressData>(reply);
    // The application has talked to the web service before the tab opens (the sign-in, the
    // home): the process's first request, which maps the network's libraries, is not the tab's.
    bool answered = false;
    services.api.request(Method::Get, u"strings"_s, {}, std::nullopt, &app, [&](auto&&) { answered = true; });
    while (!answered)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    const auto openTab = [&]() -> QWidget* {
        auto* tab = new ProgressTabView(services);
        tab->resize(420, 900);
        tab->content().controller().adopt(data);
        return tab;
    };
    const bench::OpenFigures open = bench::measureOpen(openTab);
    bench::printOpen("progress tab with its weight chart", open);
    // Again in a process that has shown the tab: what a user sees opening it a second time, and
    // the landing of the figures without the costs of a process's first window.
    const bench::OpenFigures again = bench::measureOpen(openTab);
    bench::printOpen("progress tab opened again", again);

    // A period change: the 730-point weight chart drawn again in place.
    ChartHost host;
    host.resize(400, 220);
    host.show();
    const QList<ChartPoint> all = tabSeries(data, Period::All, now).weight;
    const QList<ChartPoint> quarter = tabSeries(data, Period::M3, now).weight;
    host.showLine(quarter, u"kg"_s);
    app.processEvents();
    QPixmap frame(host.size());
    std::vector<double> redraws;
    for (int i = 0; i < 21; ++i) {
        t.start();
        host.showLine(i % 2 ? quarter : all, u"kg"_s);
        host.render(&frame);
        if (i % 2 == 0)
            redraws.push_back(double(t.nsecsElapsed()) / 1e6);
        app.processEvents();
    }
    std::printf("weight chart of %lld points redrawn after a period change: %.1f ms median (target < 16 ms)\n",
                qlonglong(all.size()), median(redraws));
    return 0;
}
