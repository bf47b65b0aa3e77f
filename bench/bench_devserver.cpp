// The local web service with a five-year account in its data folder: the sample set, its
// trainer with 600 clients and 25,000 of their workouts (five years back, a few weeks ahead)
// and 2,000 notifications. Answer times of what a trainer's screens ask for, over HTTP, each
// the median of several requests; the floor is legal_versions (a fixed reply) from the same
// service in the same run. Target: every answer well under a second (500 ms).
//
// bench_devserver [FOLDER]: the data folder is also written to FOLDER, to try the application
// against it (`devserver --data FOLDER`).
#include "devserver/devserver.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace ztl;
using namespace Qt::StringLiterals;

namespace {

// Writes a data folder for a large account, loads it into a service in this process and times
// requests to it over HTTP. writeFiveYears copies the sample files and then replaces three of them
// with enlarged versions. Wire signs in once and sends the later requests with the token it got,
// and timeOf repeats a request and keeps the first time, the median and the size. The read-only
// requests come before the deletions, so they see the whole account. The exit code is 0 when all
// targets are met, 1 when one is missed and 2 when the setup fails.
constexpr qint64 kTrainer = 1;
constexpr int kClients = 600;
constexpr int kWorkouts = 25'000;
constexpr int kNotifications = 2'000;
// The printed verdicts spell out 500 as text, so they have to be changed together with this value.
constexpr double kTargetMs = 500;

// A file that cannot be opened or parsed gives a null document, which callers read as empty
// objects and arrays.
QJsonDocument readJson(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll());
}

// Even an empty object is written as two bytes, so a count of 0 or -1 means failure.
bool writeJson(const QString& path, const QJsonObject& o)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
           && file.write(QJsonDocument(o).toJson(QJsonDocument::Compact)) > 0;
}

// The sample set with the trainer's five years added to its clients, workouts and notifications.
bool writeFiveYears(const QString& folder)
{
    const QDir sample(u":/devserver/sample"_s);
    for (const QString& name : sample.entryList({u"*.json"_s}, QDir::Files)) {
        // QFile::copy refuses to overwrite, so the old file goes first; this lets the same FOLDER
        // be used again.
        QFile::remove(folder + u'/' + name);
        if (!QFile::copy(sample.filePath(name), folder + u'/' + name))
            return false;
        // Files copied out of Qt resources are read-only, and three of them are opened for writing
        // at the end.
        QFile::setPermissions(folder + u'/' + name, QFile::ReadOwner | QFile::WriteOwner);
    }
    QList<qint64> exerciseIds;
    for (const QJsonValue& e : readJson(sample.filePath(u"exercises.json"_s))[u"exercises"_s].toArray())
        exerciseIds.append(e[u"id"_s].toInteger());

    // The whole object is kept and only its clients array replaced, so other keys in the sample
    // file survive.
    QJsonObject clientsFile = readJson(sample.filePath(u"clients.json"_s)).object();
    QJsonArray clients = clientsFile.value(u"clients"_s).toArray();
    // Holds the sample's own clients of this trainer first; the loop below adds new ones until
    // there are 600, so how many it adds depends on the sample.
    QList<qint64> mine;
    for (const QJsonValue& c : std::as_const(clients)) {
        if (c[u"trainer_id"_s].toInteger() == kTrainer)
            mine.append(c[u"id"_s].toInteger());
    }
    const QStringList first{u"Ioana"_s, u"Mihai"_s, u"Ana-Maria"_s, u"Ștefan"_s, u"Elena"_s, u"Bogdan"_s, u"Irina"_s};
    const QStringList last{u"Marin"_s, u"Georgescu"_s, u"Ștefănescu"_s, u"Popa"_s, u"Radu"_s, u"Țurcanu"_s};
    // New ids start at 5000, and i counts from 0 for the name pattern: the last name moves on
    // after seven clients, so 5000 is Ioana Marin and 5007 is Ioana Georgescu. The last activity
    // is written as a token such as {today-12}, not as a calendar date.
    for (qint64 id = 5000; mine.size() < kClients; ++id) {
        const int i = int(id - 5000);
        clients.append(QJsonObject{{u"id"_s, id},
                                   {u"trainer_id"_s, kTrainer},
                                   {u"first_name"_s, first[i % first.size()]},
                                   {u"last_name"_s, last[(i / 7) % last.size()]},
                                   {u"email"_s, u"client%1@cinci-ani.example"_s.arg(id)},
                                   {u"active"_s, i % 9 ? 1 : 0},
                                   {u"created_at"_s, u"2021-03-01 10:00:00"_s},
                                   {u"last_activity"_s, u"{today-%1} 18:00:00"_s.arg(i % 40)}});
        mine.append(id);
    }
    clientsFile.insert(u"clients"_s, clients);

    QJsonObject workoutsFile = readJson(sample.filePath(u"workouts.json"_s)).object();
    QJsonArray workouts = workoutsFile.value(u"workouts"_s).toArray();
    // Runs on across workouts, so no two added lines share an id. Workouts have 3 to 6 lines, 4.5
    // on average, which makes 112,500 lines in all.
    qint64 lineId = 1'000'000;
    for (int i = 0; i < kWorkouts; ++i) {
        // Five years back to a few weeks ahead; the days ahead scheduled, one in ten days back
        // left scheduled too (missed).
        const int daysAgo = 1825 - (i * 1855) / kWorkouts;
        // The division spreads 25,000 workouts over 1,855 days: i = 0 is 1,825 days ago, i =
        // 24,596 is today and the last, i = 24,999, is 29 days ahead. The product peaks near 46
        // million and fits an int. Days turn negative from i = 24,610, so 390 workouts lie ahead.
        const bool ahead = daysAgo < 0;
        const QString status = ahead || i % 10 == 0 ? u"SCHEDULED"_s : u"COMPLETED"_s;
        QJsonArray lines;
        for (int l = 0; l < 3 + i % 4; ++l) {
            // The steps of 7 and 31 vary the exercises between workouts and between lines. The
            // exercise list must not be empty, because its size is the divisor.
            lines.append(QJsonObject{{u"id"_s, lineId++},
                                     {u"exercise_id"_s, exerciseIds[(i * 7 + l * 31) % exerciseIds.size()]},
                                     {u"exercise_type_id"_s, 1},
                                     {u"exercise_order"_s, l + 1},
                                     {u"sets"_s, 3 + l % 2},
                                     {u"target_reps"_s, 8 + l},
                                     {u"target_weight"_s, QString::number(20 + (i + l) % 60) + u".00"_s},
                                     {u"rest_seconds"_s, 90}});
        }
        // Workouts go round the clients in turn, so with 600 clients each gets 41 or 42 spread
        // over the whole period. A negative daysAgo is negated for the {today+N} form, so -29
        // becomes {today+29}.
        QJsonObject w{{u"id"_s, 100'000 + i},
                      {u"client_id"_s, mine[i % mine.size()]},
                      {u"trainer_id"_s, kTrainer},
                      {u"workout_date"_s, daysAgo >= 0 ? u"{today-%1}"_s.arg(daysAgo) : u"{today+%1}"_s.arg(-daysAgo)},
                      {u"title"_s, u"Antrenament %1"_s.arg(i % 50 + 1)},
                      {u"status"_s, status},
                      {u"exercises"_s, lines}};
        // Only finished workouts get a duration and a volume; scheduled ones are written without
        // those keys.
        if (status == u"COMPLETED") {
            w.insert(u"total_seconds"_s, 3000 + i % 900);
            w.insert(u"volume"_s, QString::number(2000 + i % 3000) + u".00"_s);
        }
        workouts.append(w);
    }
    workoutsFile.insert(u"workouts"_s, workouts);

    QJsonArray notifications;
    // Unlike clients and workouts, the sample's notifications are not kept. The new ones are 21
    // hours apart, so the last is 41,979 hours old, about 4.8 years, and the newest 30 are unread.
    const QStringList types{u"WORKOUT"_s, u"SESSION"_s, u"MEASUREMENT"_s, u"NOTE"_s, u"WEEKLY"_s};
    for (int i = 0; i < kNotifications; ++i)
        notifications.append(QJsonObject{{u"user_id"_s, kTrainer},
                                         {u"type"_s, types[i % types.size()]},
                                         {u"title"_s, u"Notificarea %1"_s.arg(i + 1)},
                                         {u"message"_s, u"Un client a terminat antrenamentul."_s},
                                         {u"is_read"_s, i < 30 ? 0 : 1},
                                         {u"created_at"_s, u"{now-%1h}"_s.arg(i * 21)}});
    return writeJson(folder + u"/clients.json"_s, clientsFile) && writeJson(folder + u"/workouts.json"_s, workoutsFile)
           && writeJson(folder + u"/notifications.json"_s, {{u"notifications"_s, notifications}});
}

// A blocking client. It keeps one QNetworkAccessManager for its lifetime, so cookies and open
// connections carry over from one request to the next.
class Wire {
public:
    explicit Wire(QUrl base) : m_base(std::move(base)) {}

    // The body of the reply, empty on any failure.
    QByteArray send(const QString& target, const std::optional<QJsonObject>& body = std::nullopt)
    {
        // target is appended as it stands, so it can bring further parameters, as in
        // client_detail&client_id=201, and has to be URL-ready already.
        QNetworkRequest request(QUrl(m_base.toString() + u"/api.php?action="_s + target));
        request.setTransferTimeout(60000);
        // Empty until signIn() has stored a token.
        request.setRawHeader("X-CSRF-Token", m_csrf);
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        QNetworkReply* reply = body ? m_nam.post(request, QJsonDocument(*body).toJson(QJsonDocument::Compact))
                                    : m_nam.get(request);
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        // With no HTTP response the attribute is invalid and converts to 0, so a timeout or a
        // refused connection counts as a failure too.
        const bool ok = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200;
        QByteArray out = ok ? reply->readAll() : QByteArray();
        reply->deleteLater();
        if (!ok)
            std::fprintf(stderr, "%s failed\n", qPrintable(target));
        return out;
    }

    bool signIn()
    {
        const QByteArray reply = send(u"auth_login"_s, QJsonObject{{u"email"_s, u"trainer@zentrel.example"_s},
                                                                    {u"password"_s, u"Antrenor-2024!"_s},
                                                                    {u"access_type"_s, u"trainer"_s}});
        // After a failed request the empty body parses to an empty object and the token becomes
        // empty; the result below rests on the body, not on the token.
        m_csrf = QJsonDocument::fromJson(reply).object().value(u"csrf_token"_s).toString().toLatin1();
        return !reply.isEmpty();
    }

private:
    QUrl m_base;
    QNetworkAccessManager m_nam;
    QByteArray m_csrf;
};

struct Timing {
    double firstMs = 0;
    double medianMs = 0;
    qsizetype bytes = 0;
};

// Needs at least one run. bytes keeps the size of the last reply only, and is 0 if that one
// failed.
Timing timeOf(Wire& wire, const QString& target, int runs)
{
    std::vector<double> times;
    Timing t;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        t.bytes = wire.send(target).size();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    // Has to be read before the sort, which puts the fastest run in front.
    t.firstMs = times.front();
    std::sort(times.begin(), times.end());
    t.medianMs = times[times.size() / 2];
    return t;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // Deletes its own folder when main returns; a FOLDER given on the command line is left in
    // place.
    QTemporaryDir temporary;
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporary.path();
    QDir().mkpath(folder);
    if (!writeFiveYears(folder)) {
        std::fprintf(stderr, "could not write the data folder %s\n", qPrintable(folder));
        return 2;
    }
    dev::DevServer server;
    QElapsedTimer loading;
    loading.start();
    // start() is not called when loading failed, and the error is read only in that case. The
    // clock above covers both loading and starting.
    if (const auto loaded = server.loadData(folder); !loaded || server.start() == 0) {
        std::fprintf(stderr, "local web service did not start: %s\n", loaded ? "no port" : qPrintable(loaded.error()));
        return 2;
    }
    const double loadMs = loading.nsecsElapsed() / 1e6;
    Wire wire(server.baseUrl());
    if (!wire.signIn())
        return 2;

    const Timing floor = timeOf(wire, u"legal_versions"_s, 21);
    struct Row {
        const char* what;
        QString target;
        int runs;
    };
    // The large answers get fewer runs. Workout 112345 is i = 12,345 of the generated ones: 910
    // days ago, completed, with four lines.
    const Row rows[] = {
        {"trainer_clients, first page of 50", u"trainer_clients&per=50&page=1"_s, 7},
        {"trainer_clients, a search", u"trainer_clients&per=50&q=popa"_s, 7},
        {"dashboard", u"dashboard"_s, 5},
        {"client_detail", u"client_detail&client_id=201"_s, 7},
        {"workout_get", u"workout_get&id=112345"_s, 7},
        {"notifications_list", u"notifications_list"_s, 7},
        {"workouts_list (every workout)", u"workouts_list"_s, 3},
    };
    std::printf("local web service, five-year account (%d clients, %d workouts, %d notifications): data loaded in %.0f ms\n",
                kClients, kWorkouts, kNotifications, loadMs);
    std::printf("floor: legal_versions, median of 21 %.2f ms\n", floor.medianMs);
    bool ok = true;
    const auto report = [&](const char* what, const Timing& t, int runs) {
        // A failed request can come back quickly with 0 bytes, so the size is checked as well as
        // the time.
        const bool within = t.medianMs < kTargetMs && t.bytes > 0;
        ok = ok && within;
        std::printf("%-34s first %8.1f ms, median of %d %8.1f ms (%6.0fx floor, %7.0f kB)  %s\n", what, t.firstMs, runs,
                    t.medianMs, t.medianMs / std::max(floor.medianMs, 0.001), t.bytes / 1024.0,
                    within ? "ok (< 500 ms)" : "OVER TARGET (500 ms)");
    };
    for (const Row& row : rows)
        report(row.what, timeOf(wire, row.target, row.runs), row.runs);
    // The home after each change: a workout deleted, then the dashboard.
    std::vector<double> afterChange;
    Timing changed;
    for (int i = 0; i < 5; ++i) {
        // Deletes a different workout in each round, so each timed dashboard follows a new change.
        // The deletion itself is outside the timing, and ids 100,000 to 100,004 are among the
        // oldest workouts.
        wire.send(u"workout_delete"_s, QJsonObject{{u"id"_s, 100'000 + i}});
        const Timing t = timeOf(wire, u"dashboard"_s, 1);
        // With a single run the median is that run's time; the real median is taken over the five
        // rounds below.
        afterChange.push_back(t.medianMs);
        changed.bytes = t.bytes;
    }
    changed.firstMs = afterChange.front();
    std::sort(afterChange.begin(), afterChange.end());
    changed.medianMs = afterChange[afterChange.size() / 2];
    report("dashboard after a workout deleted", changed, 5);
    return ok ? 0 : 1;
}
