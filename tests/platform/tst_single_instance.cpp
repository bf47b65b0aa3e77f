#include "platform/single_instance.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrentRun>
#include <QtEndian>
#include <QtTest>

#include <cstddef>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace ztl;
using Role = SingleInstance::Role;

Q_DECLARE_METATYPE(ztl::SingleInstance::Role)

class TestSingleInstance : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // A later start claims from another thread: the running one answers from this thread's
    // event loop, as two processes would.
    Role laterStart(const QString& key, const QStringList& arguments, int timeoutMs = 3000)
    {
        auto result = QtConcurrent::run([key, arguments, timeoutMs] {
            SingleInstance later(key);
            return later.claim(arguments, timeoutMs);
        });
        while (!result.isFinished())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return result.result();
    }

    // Connects to the instance's socket and sends `bytes` as they are; whether it answered.
    static bool sendRaw(const QByteArray& name, const QByteArray& bytes)
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::memcpy(address.sun_path + 1, name.constData(), size_t(name.size()));
        const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + size_t(name.size()));
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), length) != 0) {
            ::close(fd);
            return false;
        }
        (void)::send(fd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL);
        char answer = 0;
        bool answered = false;
        for (int i = 0; i < 50 && !answered; ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            answered = ::recv(fd, &answer, 1, MSG_DONTWAIT) == 1;
        }
        ::close(fd);
        return answered;
    }

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    QString prefs(const QString& name) const { return m_dir.filePath(name + u".ini"_qs); }

    // The first start runs; a later one with the same preferences hands its arguments to it
    // and is told to exit; one with other preferences runs beside it.
    void aLaterStartIsHandedOver()
    {
        SingleInstance first(prefs(u"preferences"_qs));
        QSignalSpy starts(&first, &SingleInstance::anotherStart);
        QCOMPARE(first.claim({u"zentrel"_qs}), Role::Primary);

        const QStringList arguments{u"zentrel"_qs, u"--server"_qs, u"https://api.example"_qs, u"ș ț ă\nnou"_qs};
        QCOMPARE(laterStart(prefs(u"preferences"_qs), arguments), Role::Secondary);
        QTRY_COMPARE(starts.size(), 1);
        QCOMPARE(starts.at(0).at(0).toStringList(), arguments);

        // Several in turn are all heard.
        QCOMPARE(laterStart(prefs(u"preferences"_qs), {u"zentrel"_qs}), Role::Secondary);
        QTRY_COMPARE(starts.size(), 2);

        SingleInstance other(m_dir.filePath(u"make-run/preferences.ini"_qs));
        QCOMPARE(other.claim({u"zentrel"_qs}), Role::Primary);
    }

    // What a later start's launcher gave it to come forward with (Wayland's token, X11's startup
    // id) reaches the running instance beside its arguments, which stay as they were.
    void theActivationIsHandedOver_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("startupId");
        QTest::newRow("Wayland") << u"9c1f-ab_ș"_qs << QString();
        QTest::newRow("X11") << QString() << u"launcher-1234-host_TIME5678"_qs;
        QTest::newRow("both") << u"tok"_qs << u"id_TIME1"_qs;
        QTest::newRow("none") << QString() << QString();
    }
    void theActivationIsHandedOver()
    {
        QFETCH(QString, token);
        QFETCH(QString, startupId);
        SingleInstance first(prefs(u"activation"_qs));
        QSignalSpy starts(&first, &SingleInstance::anotherStart);
        QCOMPARE(first.claim({u"zentrel"_qs}), Role::Primary);
        const auto setOrUnset = [](const char* name, const QString& value) {
            if (value.isEmpty())
                qunsetenv(name);
            else
                qputenv(name, value.toUtf8());
        };
        setOrUnset("XDG_ACTIVATION_TOKEN", token);
        setOrUnset("DESKTOP_STARTUP_ID", startupId);
        const QStringList arguments{u"zentrel"_qs, QString(), u"--settings"_qs, u"ă.ini"_qs};
        const Role role = laterStart(prefs(u"activation"_qs), arguments);
        qunsetenv("XDG_ACTIVATION_TOKEN");
        qunsetenv("DESKTOP_STARTUP_ID");
        QCOMPARE(role, Role::Secondary);
        QTRY_COMPARE(starts.size(), 1);
        QCOMPARE(starts.at(0).at(0).toStringList(), arguments);
        const auto heard = starts.at(0).at(1).value<StartActivation>();
        QCOMPARE(heard.xdgActivationToken, token);
        QCOMPARE(heard.startupId, startupId);
    }

    // The running instance reads the arguments before it answers, and what it says back reaches
    // the later start whole (empty when it took everything).
    void theRunningInstanceSaysBack_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("said");
        QTest::newRow("taken") << u"--server=https://api.example"_qs << QString();
        QTest::newRow("refused") << u"--server=ftp://x"_qs << u"--server ftp://x nu a fost aplicată: ș ț"_qs;
        QTest::newRow("long") << u"--server=long"_qs << QString(20000, u'ă');
    }
    void theRunningInstanceSaysBack()
    {
        QFETCH(QString, argument);
        QFETCH(QString, said);
        SingleInstance first(prefs(u"says-back"_qs));
        QSignalSpy starts(&first, &SingleInstance::anotherStart);
        QStringList heard;
        bool beforeTheSignal = false;
        first.setHandler([&](const QStringList& arguments) {
            heard = arguments;
            beforeTheSignal = starts.isEmpty();
            return said;
        });
        QCOMPARE(first.claim({u"zentrel"_qs}), Role::Primary);
        auto result = QtConcurrent::run([key = prefs(u"says-back"_qs), argument] {
            SingleInstance later(key);
            const Role role = later.claim({u"zentrel"_qs, argument});
            return std::pair(role, later.answer());
        });
        while (!result.isFinished())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCOMPARE(result.result().first, Role::Secondary);
        QCOMPARE(result.result().second, said);
        QCOMPARE(heard, (QStringList{u"zentrel"_qs, argument}));
        QVERIFY(beforeTheSignal);
        QTRY_COMPARE(starts.size(), 1);
    }

    // An instance that ended, or crashed and left its lock, leaves the place free for the next.
    void theNextStartAfterTheEnd()
    {
        const QString key = prefs(u"ended"_qs);
        {
            SingleInstance first(key);
            QCOMPARE(first.claim({}), Role::Primary);
            QVERIFY(QFile::exists(first.lockPath()));
        }
        SingleInstance next(key);
        QCOMPARE(next.claim({}), Role::Primary);
    }

    void aCrashedInstanceLeftItsLock()
    {
        SingleInstance probe(prefs(u"crashed"_qs));
        // The lock of a process that is gone (no such id).
        QFile lockFile(probe.lockPath());
        QVERIFY(lockFile.open(QIODevice::WriteOnly));
        lockFile.write(QByteArray::number(std::numeric_limits<int>::max() - 7) + "\nzentrel\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        lockFile.close();

        QCOMPARE(probe.claim({}), Role::Primary);
        QSignalSpy starts(&probe, &SingleInstance::anotherStart);
        QCOMPARE(laterStart(prefs(u"crashed"_qs), {u"zentrel"_qs}), Role::Secondary);
        QTRY_COMPARE(starts.size(), 1);
    }

    // The lock held by a running instance that never listens: the later start does not run
    // beside it.
    void aRunningInstanceThatDoesNotAnswer()
    {
        QLockFile held(SingleInstance(prefs(u"silent"_qs)).lockPath());
        QVERIFY(held.tryLock(0));
        QCOMPARE(laterStart(prefs(u"silent"_qs), {u"zentrel"_qs}, 300), Role::Unanswered);
    }

    // What is not a whole message of the right size is dropped unanswered, and the instance
    // still hears the next start.
    void messagesNotReadAsArguments_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QByteArray tooLong(4, '\0');
        qToBigEndian(quint32(SingleInstance::maximumMessageBytes + 1), tooLong.data());
        QTest::newRow("announced beyond the limit") << tooLong + QByteArray(16, 'x');
        QByteArray shorter(4, '\0');
        qToBigEndian(quint32(12), shorter.data());
        QTest::newRow("shorter than announced") << shorter + QByteArray("zentrel\0", 8);
        QByteArray unended(4, '\0');
        qToBigEndian(quint32(7), unended.data());
        QTest::newRow("last argument not ended") << unended + QByteArray("zentrel");
        QTest::newRow("cut short") << QByteArray("\0\0", 2);
    }
    void messagesNotReadAsArguments()
    {
        QFETCH(QByteArray, bytes);
        const QString key = prefs(QString::fromLatin1(QTest::currentDataTag()));
        SingleInstance first(key);
        QSignalSpy starts(&first, &SingleInstance::anotherStart);
        QCOMPARE(first.claim({}), Role::Primary);
        QVERIFY(!sendRaw(first.socketName(), bytes));
        QCOMPARE(starts.size(), 0);
        QCOMPARE(laterStart(key, {u"zentrel"_qs}), Role::Secondary);
        QTRY_COMPARE(starts.size(), 1);
    }

    // No place for the lock: the start runs without the guard rather than not at all.
    void noPlaceForTheLock()
    {
        QFile file(m_dir.filePath(u"a-file"_qs));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        SingleInstance nowhere(m_dir.filePath(u"a-file/preferences.ini"_qs));
        QCOMPARE(nowhere.claim({}), Role::Unguarded);
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_single_instance.moc"
