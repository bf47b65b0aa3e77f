#include "platform/file_size_limit.h"
#include "platform/preference_keys.h"
#include "support/child_process.h"

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QSemaphore>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstdio>

#include <sys/stat.h>

using namespace ztl;
using namespace Qt::StringLiterals;

namespace {

int mode(const QString& path)
{
    struct stat info{};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 0777);
}

// A workout copy's size, its number repeated through it so that a torn file shows.
QByteArray copyPayload(qint64 n)
{
    const QByteArray number = QByteArray::number(n);
    QByteArray out = "{\"n\":" + number + ",\"sets\":\"";
    while (out.size() < 40'000)
        out += number + ';';
    return out + "\"}";
}

// The child of the kill probe: from the number on file, writes the next numbers under the free
// workout copy's two keys, each waited for, and tells each one once it is on disk.
int writeBurst(const QString& path)
{
    auto prefs = Preferences::atFile(path);
    qint64 n = prefs->get(prefs::freeWorkoutID);
    std::printf("ready\n");
    std::fflush(stdout);
    for (;;) {
        ++n;
        prefs->set(prefs::freeSession, copyPayload(n));
        prefs->set(prefs::freeWorkoutID, n);
        prefs->sync();
        std::printf("%lld\n", static_cast<long long>(n));
        std::fflush(stdout);
    }
}

// Keeps its values in memory and lets the test hold a save in progress: each save waits for
// one release, and records its thread and what it wrote.
class HeldBackend final : public PreferencesBackend {
public:
    mutable QSemaphore entered, release;
    mutable QMutex lock;
    mutable QList<Values> saved;
    mutable QList<QThread*> savers;

    std::optional<QVariant> read(const QString& name) const override
    {
        return m_values.contains(name) ? std::optional(m_values.value(name)) : std::nullopt;
    }
    void write(const QString& name, const QVariant& value) override { m_values.insert(name, value); }
    void remove(const QString& name) override { m_values.remove(name); }
    std::optional<Values> snapshot() const override { return m_values; }
    std::optional<QString> save(const Values& values) const override
    {
        entered.release();
        release.acquire();
        QMutexLocker locked(&lock);
        saved.append(values);
        savers.append(QThread::currentThread());
        return std::nullopt;
    }

private:
    Values m_values;
};

} // namespace

class TestPreferences : public QObject {
    Q_OBJECT
private slots:
    void backends_data()
    {
        QTest::addColumn<bool>("onDisk");
        QTest::newRow("memory") << false;
        QTest::newRow("ini file") << true;
    }

    // Every value type reads back as written, also after the file is read again.
    void backends()
    {
        QFETCH(bool, onDisk);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("prefs.ini"));
        auto prefs = onDisk ? Preferences::atFile(path) : Preferences::inMemory();

        QCOMPARE(prefs->get(prefs::appLanguage), u"system");
        QVERIFY(!prefs->contains(prefs::appLanguage));
        QCOMPARE(prefs->get(prefs::personalMode), false);

        prefs->set(prefs::appLanguage, QStringLiteral("en"));
        prefs->set(prefs::personalMode, true);
        prefs->set(prefs::lastSplashAt, 1700000000.25);
        prefs->set(prefs::serverStrings, QByteArray("{\"a\":\"b\"}"));
        prefs->set(prefs::breadcrumbs, QStringList{"10:00:00 GET dashboard", "10:00:01 POST set_complete"});
        prefs->set(prefs::macUpdatePrompted(QStringLiteral("1.2.0")), true);

        if (onDisk) {
            prefs->sync();
            prefs = Preferences::atFile(path);
        }
        QCOMPARE(prefs->get(prefs::appLanguage), u"en");
        QCOMPARE(prefs->get(prefs::personalMode), true);
        QCOMPARE(prefs->get(prefs::lastSplashAt), 1700000000.25);
        QCOMPARE(prefs->get(prefs::serverStrings), QByteArray("{\"a\":\"b\"}"));
        QCOMPARE(prefs->get(prefs::breadcrumbs).size(), 2);
        QCOMPARE(prefs->get(prefs::macUpdatePrompted(QStringLiteral("1.2.0"))), true);
        QCOMPARE(prefs->get(prefs::macUpdatePrompted(QStringLiteral("1.3.0"))), false);

        prefs->remove(prefs::personalMode);
        QVERIFY(!prefs->contains(prefs::personalMode));
    }

    void unreadableValueGivesDefault()
    {
        auto prefs = Preferences::inMemory();
        const PrefKey<QString> asText{prefs::lastSplashAt.name, {}};
        prefs->set(asText, QStringLiteral("yesterday"));
        QVERIFY(!prefs->find(prefs::lastSplashAt));
        QCOMPARE(prefs->get(prefs::lastSplashAt), 0.0);
    }

    void announcesChanges()
    {
        auto prefs = Preferences::inMemory();
        QSignalSpy spy(prefs.get(), &Preferences::changed);
        prefs->set(prefs::appLanguage, QStringLiteral("ro"));
        prefs->remove(prefs::appLanguage);
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy.at(0).at(0).toString(), u"appLanguage");
    }

    // The file will hold a workout's local copy: only the user may read it, whatever the umask.
    void filesArePrivate_data()
    {
        QTest::addColumn<bool>("standard");
        QTest::addColumn<bool>("existing"); // folder 0755 and file 0644 beforehand
        QTest::addColumn<int>("folderMode");
        QTest::newRow("standard place, new") << true << false << 0700;
        QTest::newRow("standard place, readable by all before") << true << true << 0700;
        QTest::newRow("file given, new folder") << false << false << 0700;
        QTest::newRow("file given, folder of the user's choice") << false << true << 0755;
    }
    void filesArePrivate()
    {
        QFETCH(bool, standard);
        QFETCH(bool, existing);
        QFETCH(int, folderMode);
        const mode_t umask = ::umask(022);
        QTemporaryDir tmp;
        const QString path = standard ? QSettings(QSettings::IniFormat, QSettings::UserScope, ZTL_BUNDLE_ID, "preferences").fileName()
                                      : tmp.filePath("state/prefs.ini");
        const QString folder = QFileInfo(path).absolutePath();
        QDir(folder).removeRecursively();
        if (existing) {
            QVERIFY(QDir().mkpath(folder));
            QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0755) == 0);
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.close();
            QVERIFY(::chmod(QFile::encodeName(path).constData(), 0644) == 0);
        }

        auto prefs = standard ? Preferences::standard() : Preferences::atFile(path);
        for (const char* language : {"en", "ro"}) { // written, then rewritten
            prefs->set(prefs::appLanguage, QString(language));
            prefs->sync();
            QCOMPARE(mode(path), 0600);
        }
        QCOMPARE(mode(folder), folderMode);
        prefs.reset();
        QCOMPARE(Preferences::atFile(path)->get(prefs::appLanguage), u"ro");
        ::umask(umask);
    }

    // Values QSettings reads back from our file exactly as from a file it wrote itself, both
    // ways: files of earlier versions keep reading, and ours read elsewhere.
    void iniFormat_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("text") << "appLanguage" << QVariant(QString("ro"));
        QTest::newRow("spaces at the ends") << "k" << QVariant(QString("  two  "));
        QTest::newRow("separators") << "k" << QVariant(QString("a,b;c=d"));
        QTest::newRow("quotes and backslashes") << "k" << QVariant(QString(R"(say "hi" \ C:\dir\)"));
        QTest::newRow("control characters") << "k" << QVariant(QString("l1\nl2\tx\r\x01" "a\x1f" "F"));
        QTest::newRow("NUL before a digit") << "k" << QVariant(QString::fromUtf16(u"a\u00001b"));
        QTest::newRow("Romanian and emoji") << "k" << QVariant(QString::fromUtf8("Împins ăîșțâ 💪 ok"));
        QTest::newRow("at sign") << "k" << QVariant(QString("@ByteArray(not bytes)"));
        QTest::newRow("empty text") << "k" << QVariant(QString());
        QTest::newRow("bytes") << "ztl_free_session"
                               << QVariant(QByteArray("{\"n\":\"Împins, 60\\\"\"}\0\xff\x80(a)\n", 26));
        QTest::newRow("empty bytes") << "k" << QVariant(QByteArray());
        QTest::newRow("no items") << "k" << QVariant(QStringList{});
        QTest::newRow("one item with a comma") << "k" << QVariant(QStringList{"10:00 GET a,b"});
        QTest::newRow("items") << "ztl_breadcrumbs" << QVariant(QStringList{" a", "b, c", "", "ă"});
        QTest::newRow("flag") << "personal_mode" << QVariant(true);
        QTest::newRow("large number") << "k" << QVariant(qint64(-9007199254740993));
        QTest::newRow("fraction") << "last_splash_at" << QVariant(1700000000.25);
        QTest::newRow("name in a section") << "group/sub/key" << QVariant(QString("v"));
        QTest::newRow("section named general") << "General/key" << QVariant(QString("v"));
        QTest::newRow("name to escape") << QString::fromUtf8("clé ü%ț") << QVariant(QString("v"));
        QTest::newRow("other type") << "k" << QVariant(QDate(2024, 5, 1));
    }
    void iniFormat()
    {
        QFETCH(QString, name);
        QFETCH(QVariant, value);
        QTemporaryDir dir;
        const QString theirs = dir.filePath("theirs.ini");
        const QString ours = dir.filePath("ours.ini");
        {
            QSettings settings(theirs, QSettings::IniFormat);
            settings.setValue(u"neighbour"_s, u"n"_s); // not alone in its file
            settings.setValue(name, value);
        }
        // Read as another process would: QSettings keeps what it wrote itself in memory.
        int copies = 0;
        const auto fresh = [&](const QString& file) {
            const QString copy = dir.filePath(u"read-%1.ini"_s.arg(++copies));
            return QFile::copy(file, copy) ? copy : QString();
        };
        const QVariant expected = QSettings(fresh(theirs), QSettings::IniFormat).value(name);
        {
            auto prefs = Preferences::atFile(ours);
            prefs->set(PrefKey<QString>{u"neighbour"_s, {}}, u"n"_s);
            prefs->set(PrefKey<QVariant>{name, {}}, value);
        }
        const QSettings read(fresh(ours), QSettings::IniFormat);
        QCOMPARE(read.status(), QSettings::NoError);
        QCOMPARE(read.value(name), expected);
        QCOMPARE(read.value(u"neighbour"_s), QVariant(u"n"_s));
        QCOMPARE(read.allKeys().size(), 2);
        // A file written by QSettings, and one rewritten by us, read the same into preferences.
        for (const QString& file : {fresh(theirs), ours})
            QCOMPARE(Preferences::atFile(file)->get(PrefKey<QVariant>{name, {}}), expected);
    }

    // Saves run on the worker, one at a time; the changes made during one go into the next.
    void savesRunOnTheWorkerCoalesced()
    {
        auto owned = std::make_unique<HeldBackend>();
        HeldBackend& backend = *owned;
        Preferences prefs(std::move(owned));
        prefs.set(prefs::appLanguage, u"en"_s);
        backend.entered.acquire(); // the first save is under way
        for (int i = 1; i <= 50; ++i)
            prefs.set(prefs::freeWorkoutID, qint64(i));
        prefs.remove(prefs::appLanguage);
        backend.release.release(2);
        prefs.sync();
        QCOMPARE(backend.saved.size(), 2);
        QCOMPARE(backend.saved.last().value(prefs::freeWorkoutID.name), QVariant(qint64(50)));
        QVERIFY(!backend.saved.last().contains(prefs::appLanguage.name));
        for (QThread* saver : std::as_const(backend.savers))
            QVERIFY(saver != QThread::currentThread());
        backend.release.release(10); // nothing more to save: no further save waits on it
        prefs.sync();
        QCOMPARE(backend.saved.size(), 2);
    }

    // A failed write (the disk full; the folder gone, for root too) is told, leaves the file as
    // it was, and the next change writes everything again.
    void failedWriteIsToldAndRetried_data()
    {
        QTest::addColumn<int>("room"); // bytes a file may grow to; 0: the folder is replaced by a file
        QTest::addColumn<int>("size"); // of the value that does not fit
        QTest::newRow("disk full, small file") << 100 << 300;
        QTest::newRow("disk full, large file") << 4096 << 40'000;
        QTest::newRow("folder replaced by a file") << 0 << 300;
    }
    void failedWriteIsToldAndRetried()
    {
        QFETCH(int, room);
        QFETCH(int, size);
        const bool diskFull = room > 0;
        QTemporaryDir dir;
        const QString folder = dir.filePath("state");
        const QString path = folder + "/prefs.ini";
        auto prefs = Preferences::atFile(path);
        QSignalSpy failed(prefs.get(), &Preferences::saveFailed);
        QSignalSpy recovered(prefs.get(), &Preferences::saveRecovered);
        prefs->set(prefs::appLanguage, u"en"_s);
        prefs->sync();
        QVERIFY(!prefs->saveFailing());

        const QByteArray copy = copyPayload(7).left(size);
        {
            std::optional<test::FileSizeLimit> limit;
            if (diskFull) {
                limit.emplace(rlim_t(room));
                QVERIFY(limit->active());
            } else {
                QVERIFY(QDir(folder).removeRecursively());
                QFile blocker(folder);
                QVERIFY(blocker.open(QIODevice::WriteOnly));
            }
            prefs->set(prefs::freeSession, copy);
            prefs->sync();
            prefs->set(prefs::personalMode, true);
            prefs->sync();
        }
        QVERIFY(prefs->saveFailing());
        QTRY_COMPARE(failed.size(), 2);
        QVERIFY(!failed.first().first().toString().isEmpty());
        QCOMPARE(recovered.size(), 0);
        QCOMPARE(prefs->get(prefs::freeSession), copy); // still held in memory
        if (diskFull) {
            const QSettings before(path, QSettings::IniFormat);
            QCOMPARE(before.allKeys(), QStringList{prefs::appLanguage.name});
        } else {
            QVERIFY(QFile::remove(folder));
            QVERIFY(QDir().mkdir(folder));
        }

        prefs->set(prefs::appLanguage, u"ro"_s);
        prefs->sync();
        QVERIFY(!prefs->saveFailing());
        QTRY_COMPARE(recovered.size(), 1);
        auto reread = Preferences::atFile(path);
        QCOMPARE(reread->get(prefs::appLanguage), u"ro");
        QCOMPARE(reread->get(prefs::freeSession), copy);
        QCOMPARE(reread->get(prefs::personalMode), true);
        QCOMPARE(failed.size(), 2);
    }

    // Killed at random moments while writing the workout copy, 200 times: the file always
    // reads, whole, with the value last told as written or the one being written.
    void survivesBeingKilledWhileWriting()
    {
        ZTL_REQUIRE_CHILD_PROCESSES();
        QTemporaryDir dir;
        const QString path = dir.filePath("prefs.ini");
        {
            auto seed = Preferences::atFile(path);
            seed->set(prefs::freeSession, copyPayload(0));
            seed->set(prefs::freeWorkoutID, qint64(0));
        }
        const quint32 seed = QRandomGenerator::global()->generate();
        qInfo("kill moments from seed %u", seed);
        QRandomGenerator random(seed);
        qint64 onDisk = 0;
        int killedAfterWrites = 0;
        for (int run = 0; run < 200; ++run) {
            QProcess child;
            child.start(QCoreApplication::applicationFilePath(), {"--write-burst", path});
            // Every other run is killed only after a first value is on disk, so that the kills
            // meet writes under way whatever the machine's speed.
            QByteArray out;
            const int linesBefore = run % 2 == 0 ? 1 : 2;
            while (out.count('\n') < linesBefore) {
                QVERIFY(child.waitForReadyRead(10000));
                out += child.readAllStandardOutput();
            }
            QThread::usleep(random.bounded(8000));
            ::kill(pid_t(child.processId()), SIGKILL);
            QVERIFY(child.waitForFinished(10000));
            QCOMPARE(child.exitStatus(), QProcess::CrashExit);
            out += child.readAllStandardOutput();

            const QList<QByteArray> lines = out.split('\n');
            qint64 told = onDisk;
            for (const QByteArray& line : lines) {
                bool ok = false;
                const qint64 n = line.toLongLong(&ok);
                if (ok)
                    told = n;
            }
            killedAfterWrites += told > onDisk;
            const QSettings file(path, QSettings::IniFormat);
            QCOMPARE(file.status(), QSettings::NoError);
            const qint64 id = file.value(prefs::freeWorkoutID.name).toLongLong();
            QVERIFY2(id == told || id == told + 1, qPrintable(u"run %1: %2 after %3"_s.arg(run).arg(id).arg(told)));
            const QByteArray session = file.value(prefs::freeSession.name).toByteArray();
            QVERIFY2(session == copyPayload(told) || session == copyPayload(told + 1), qPrintable(u"run %1"_s.arg(run)));
            onDisk = id;
        }
        QCOMPARE(mode(path), 0600);
        QVERIFY(killedAfterWrites >= 100);
    }

    void sharedInstanceIsReplaceable()
    {
        auto mine = Preferences::inMemory();
        mine->setObjectName(QStringLiteral("mine"));
        Preferences::setShared(mine.get());
        QCOMPARE(&Preferences::shared(), mine.get());
        mine.reset(); // destroying the installed instance uninstalls it
        // Told apart by name, not address: the fallback made now may take the freed memory.
        QCOMPARE_NE(Preferences::shared().objectName(), QStringLiteral("mine"));
    }
};

int main(int argc, char* argv[])
{
    if (argc == 3 && qstrcmp(argv[1], "--write-burst") == 0)
        return writeBurst(QString::fromLocal8Bit(argv[2]));
    QCoreApplication app(argc, argv);
    TestPreferences test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_preferences.moc"
