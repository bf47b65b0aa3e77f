// The trainer's clients: a trainer_clients reply of 5,000 clients decoded and put into the
// list's model (target under 20 ms), the first paint of the list from that reply (target under
// 50 ms), and a client_detail reply with every card full to the detail's first painted frame
// (target under 60 ms), the reply served by a local web service on its own thread.
#include "clients/client_detail_controller.h"
#include "clients/client_detail_view.h"
#include "clients/client_list_model.h"
#include "devserver/devserver.h"
#include "platform/preferences.h"
#include "platform/secret_store.h"
#include "screen_open_meter.h"
#include "services/service_graph.h"
#include "ui/navigation_stack.h"
#include "ui/theme.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QListView>
#include <QMutex>
#include <QPixmap>
#include <QThread>

#include <cstdio>

using namespace ztl;
using namespace ztl::clients;
using namespace Qt::StringLiterals;

namespace {

// Builds two JSON replies in memory and times what the client screens do with them. The list reply
// goes straight to the decoder and the model, without a network, first as a whole and in parts,
// then together with a paint. The detail reply is served over HTTP from a second thread, so that
// the service's work does not hold up the main thread, which pushes a view, pumps events until its
// data is there and renders it. The figures are collected in milliseconds and printed together at
// the end.
QByteArray clientsReply(int count)
{
    const QStringList first{"Ioana", "Mihai", "Ana-Maria", "Ștefan", "Elena", "Bogdan"};
    const QStringList last{"Marin", "Georgescu", "Ștefănescu", "Popa", "Dumitrescu", "Radu"};
    QJsonArray clients;
    for (int i = 0; i < count; ++i) {
        // The last name moves on once per six clients, so client 0 is Ioana Marin, client 6 is
        // Ioana Georgescu, and the 36 pairs then repeat. One client in eleven is inactive,
        // starting with the first, and the last activity falls within the past 60 days.
        QJsonObject c{{u"id"_s, i + 1},
                      {u"trainer_id"_s, 1},
                      {u"first_name"_s, first[i % first.size()]},
                      {u"last_name"_s, last[(i / 6) % last.size()]},
                      {u"email"_s, u"client%1@zentrel.example"_s.arg(i)},
                      {u"active"_s, i % 11 ? 1 : 0},
                      {u"latest_weight"_s, QString::number(55 + i % 40) + u".50"_s},
                      {u"scheduled_count"_s, i % 5},
                      {u"last_activity"_s, QDate::currentDate().addDays(-(i % 60)).toString(u"yyyy-MM-dd") + u" 18:00:00"_s}};
        clients.append(c);
    }
    return QJsonDocument(QJsonObject{{u"clients"_s, clients}, {u"total"_s, count}}).toJson(QJsonDocument::Compact);
}

// Every card full, with more entries than the cards show.
QByteArray detailReply()
{
    const QDate today = QDate::currentDate();
    QJsonArray workouts, weights, bodies, notes, sessions;
    const QStringList statuses{"IN_PROGRESS", "SCHEDULED", "COMPLETED", "CANCELLED"};
    // Dates run from three days ahead (i = 0) through today (i = 3) to 36 days back (i = 39),
    // while the status cycles on its own through the four values.
    for (int i = 0; i < 40; ++i)
        workouts.append(QJsonObject{{u"id"_s, 1000 + i}, {u"client_id"_s, 7}, {u"title"_s, u"Antrenament %1"_s.arg(i)},
                                    {u"status"_s, statuses[i % 4]}, {u"workout_date"_s, today.addDays(3 - i).toString(u"yyyy-MM-dd")},
                                    {u"first_name"_s, u"Ioana"_s}, {u"last_name"_s, u"Marin"_s}});
    // One pass adds an entry to each of the four lists, two days apart, the last 58 days back. Ids
    // start at 1, 100, 200 and 300, so the lists do not overlap. The weight text for i = 3 is
    // "73.5".
    for (int i = 0; i < 30; ++i) {
        const QString day = today.addDays(-2 * i).toString(u"yyyy-MM-dd");
        weights.append(QJsonObject{{u"id"_s, 1 + i}, {u"measured_at"_s, day}, {u"weight"_s, u"7%1.5"_s.arg(i % 10)}, {u"body_fat"_s, u"18.2"_s}});
        bodies.append(QJsonObject{{u"id"_s, 100 + i}, {u"measured_at"_s, day}, {u"chest"_s, u"104"_s}, {u"waist"_s, u"86.5"_s},
                                  {u"hips"_s, u"98"_s}, {u"left_arm"_s, u"35"_s}, {u"right_arm"_s, u"35.5"_s},
                                  {u"left_thigh"_s, u"58"_s}, {u"right_thigh"_s, u"58.5"_s}, {u"neck"_s, u"38"_s}});
        notes.append(QJsonObject{{u"id"_s, 200 + i}, {u"content"_s, u"Notă %1: tehnica bună,\ncrește greutatea data viitoare."_s.arg(i)},
                                 {u"author_email"_s, u"trainer@zentrel.example"_s}, {u"created_at"_s, day + u" 10:00:00"_s}});
        sessions.append(QJsonObject{{u"id"_s, 300 + i}, {u"started_at"_s, day + u" 18:00:00"_s}, {u"completed_at"_s, day + u" 19:00:00"_s},
                                    {u"duration_seconds"_s, 3600 + i}, {u"day_name"_s, u"Piept + Triceps"_s}});
    }
    const QJsonObject client{{u"id"_s, 7}, {u"email"_s, u"ioana.marin@zentrel.example"_s}, {u"objective"_s, u"SLABIRE"_s},
                             {u"height"_s, u"168"_s}, {u"phone"_s, u"0722000201"_s}};
    return QJsonDocument(QJsonObject{{u"client"_s, client}, {u"workouts"_s, workouts}, {u"weights"_s, weights},
                                     {u"body_measurements"_s, bodies}, {u"notes"_s, notes}, {u"sessions"_s, sessions}})
        .toJson(QJsonDocument::Compact);
}

// The local web service on a thread of its own, answering client_detail with a fixed body.
class DetailServer {
public:
    // The server is created, given its handler and started on m_thread, because a QObject belongs
    // to the thread that makes it and its events are handled there. The blocking call returns
    // after that is done, so running() can be read at once from the constructing thread. The
    // handler keeps `this`, so the object has to outlive the server.
    explicit DetailServer(QByteArray body) : m_body(std::move(body))
    {
        m_thread.start();
        // Moving m_side is what sends the queued lambdas to the other thread. A blocking call to
        // an object on the caller's own thread would deadlock.
        m_side.moveToThread(&m_thread);
        QMetaObject::invokeMethod(
            &m_side,
            [this] {
                m_server = std::make_unique<dev::DevServer>();
                m_server->addHandler(u"client_detail"_s, dev::Method::Get, dev::Access::Public,
                                     [this](dev::RequestContext&) { return dev::Reply::bytes(m_body, "application/json"); });
                // A start that returns 0 leaves m_server null, which is how running() reports the
                // failure.
                if (m_server->start() == 0)
                    m_server.reset();
            },
            Qt::BlockingQueuedConnection);
    }
    ~DetailServer()
    {
        // The server is destroyed on the thread it lives on, and before quit(), while that
        // thread's event loop can still run the call. wait() then makes sure that the thread has
        // ended before the QThread member is destroyed.
        QMetaObject::invokeMethod(&m_side, [this] { m_server.reset(); }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    bool running() const { return m_server != nullptr; }
    // Valid only while running() is true, since it dereferences m_server.
    QString baseUrl() const { return m_server->baseUrl().toString(); }

private:
    QThread m_thread;
    QObject m_side;
    QByteArray m_body;
    std::unique_ptr<dev::DevServer> m_server;
};

// Takes a copy, so the caller's list keeps its run order and first() still gives the first run
// after a median was taken. The list must not be empty; for an even count it gives the upper of
// the two middle values.
double medianOf(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

} // namespace

int main(int argc, char** argv)
{
    // Has to be set before QApplication is constructed, which is when Qt picks its platform
    // plugin.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Theme::applyTo(app);
    auto prefs = Preferences::inMemory();
    auto secrets = SecretStore::inMemory();
    ServiceGraph graph(*prefs, *secrets);
    Services& services = graph.services();

    const QByteArray reply = clientsReply(5000);
    // The whole of it, and its parts: the JSON parse, the records, the model's reset. (In the
    // application a body this large is parsed and decoded on a worker: the main thread pays
    // only the reset.)
    QList<double> decodes, parses, records, resets;
    // Sums the row counts and is printed at the end, so the models' contents are put to use.
    qsizetype sink = 0;
    for (int run = 0; run < 51; ++run) {
        ClientListModel model;
        QElapsedTimer t;
        t.start();
        auto decoded = decodeReply<ClientsResponse>(reply);
        model.setClients(std::move(*decoded->clients));
        decodes.append(double(t.nsecsElapsed()) / 1e6);
        sink += model.rowCount();

        // A second, empty model, so that the reset timed below starts from the same state as the
        // one above.
        ClientListModel again;
        t.restart();
        const QJsonDocument doc = QJsonDocument::fromJson(reply);
        parses.append(double(t.nsecsElapsed()) / 1e6);
        // The clock restarts after each append, which keeps the bookkeeping out of the next part.
        // doc lives to the end of the pass, so freeing it is not in these figures.
        t.restart();
        auto fromDoc = ClientsResponse::fromJson(doc.object());
        records.append(double(t.nsecsElapsed()) / 1e6);
        t.restart();
        again.setClients(std::move(*fromDoc->clients));
        resets.append(double(t.nsecsElapsed()) / 1e6);
    }

    QList<double> paints;
    for (int run = 0; run < 7; ++run) {
        QListView list;
        ClientListModel model;
        list.setModel(&model);
        // setItemDelegate does not take ownership; the list as parent is what deletes the
        // delegate.
        list.setItemDelegate(new ClientRowDelegate(services.api, services.images, [] { return QDateTime::currentDateTime(); }, &list));
        // Lets the view use one row's size for all of them instead of asking the delegate about
        // each of 5,000 rows.
        list.setUniformItemSizes(true);
        list.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        list.resize(420, 760);
        list.show();
        // Showing and laying out the empty list is finished here, before the clock starts.
        app.processEvents();
        QPixmap frame(list.size());
        QElapsedTimer t;
        t.start();
        auto decoded = decodeReply<ClientsResponse>(reply);
        model.setClients(std::move(*decoded->clients));
        // render() draws at once into the pixmap, so the measured time does not depend on when a
        // paint event would arrive.
        list.render(&frame);
        paints.append(double(t.nsecsElapsed()) / 1e6);
    }

    DetailServer server(detailReply());
    if (!server.running()) {
        std::fprintf(stderr, "local web service did not start\n");
        return 2;
    }
    services.api.setBaseURL(server.baseUrl());
    NavigationStack stack(new QWidget);
    stack.resize(420, 860);
    stack.show();
    app.processEvents();
    QPixmap frame(stack.size());
    QList<double> details;
    for (int run = 0; run < 15; ++run) {
        QElapsedTimer t;
        t.start();
        auto* detail = new ClientDetailView(services, ClientDetailInputs{7, u"Ioana Marin"_s});
        stack.push(detail, u"Ioana Marin"_s);
        // Polls in slices of at most 1 ms without sleeping for events, so little waiting is added
        // to the figure. The 10 s limit keeps a load that never brings data from hanging the run.
        while (!detail->controller().state().data && t.elapsed() < 10000)
            app.processEvents(QEventLoop::AllEvents, 1);
        stack.render(&frame);
        details.append(double(t.nsecsElapsed()) / 1e6);
        // Popped after the time is taken, and its events handled before the next push, so closing
        // one detail is not charged to the next.
        stack.pop();
        app.processEvents();
    }

    std::printf("clients list, 5000 clients: decode and model reset, first run %.1f ms, median of 51 %.1f ms (target < 20 ms)\n",
                decodes.first(), medianOf(decodes));
    std::printf("  of which: JSON parse %.1f ms, records %.1f ms, model reset %.2f ms (medians)\n", medianOf(parses),
                medianOf(records), medianOf(resets));
    std::printf("clients list, 5000 clients: reply to first painted list, first run %.1f ms, median of 7 %.1f ms (target < 50 ms)\n",
                paints.first(), medianOf(paints));
    std::printf("client detail, every card full: push and request to first painted frame, first run %.1f ms, median of 15 %.1f ms"
                " (target < 60 ms)\n",
                details.first(), medianOf(details));
    std::printf("peak resident %.0f MB (%lld rows)\n", bench::peakResidentMB(), qint64(sink));
    // The targets are only printed: a slow run also exits with 0, and 2 is kept for a service that
    // did not start.
    return 0;
}
