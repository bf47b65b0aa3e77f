#include "platform/single_instance.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtConcurrent/QtConcurrentRun>
#include <QtEndian>
#include <QtTest>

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
        auto result = QtConcurrent::run([this, key, arguments, timeoutMs] {
            SingleInstance later(key, m_dir.path());
            return later.claim(arguments, timeoutMs);
        });
        while (!result.isFinished())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        return result.result();
    }

    // Connects to `path` and sends `bytes` as they are; whether the instance answered.
    static bool sendRaw(const QString& path, const QByteArray& bytes)
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray native = QFile::encodeName(path);
        std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
        if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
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

    // The first start runs; a later one with the same preferences hands its arguments to it
    // and is told to exit; one with other preferences runs beside it.
    void aLaterStartIsHandedOver()
    {
        SingleInstance first(u"/home/u/.config/z/preferences.ini"_qs, m_dir.path());
        QSignalSpy starts(&first, &SingleInstance::anotherStart);
        QCOMPARE(first.claim({u"zentrel"_qs}), Role::Primary);

        const QStringList arguments{u"zentrel"_qs, u"--server"_qs, u"https://api.example"_qs, u"ș ț ă\nnou"_qs};
        QCOMPARE(laterStart(u"/home/u/.config/z/preferences.ini"_qs, arguments), Role::Secondary);
        QTRY_COMPARE(starts.size(), 1);
        QCOMPARE(starts.at(0).at(0).toStringList(), arguments);

        // Several in turn are all heard.
        QCOMPARE(laterStart(u"/home/u/.config/z/preferences.ini"_qs, {u"zentrel"_qs}), Role::Secondary);
        QTRY_COMPARE(starts.size(), 2);

        SingleInstance other(u"/tmp/make-run/preferences.ini"_qs, m_dir.path());
        QCOMPARE(other.claim({u"zentrel"_qs}), Role::Primary);
    }

    // An instance that ended (or crashed) leaves the place free for the next start.
    void theNextStartAfterTheEnd()
    {
        const QString key = u"ended"_qs;
        QString socket;
        {
            SingleInstance first(key, m_dir.path());
            QCOMPARE(first.claim({}), Role::Primary);
            socket = first.socketPath();
            QVERIFY(QFile::exists(socket));
        }
        QVERIFY(!QFile::exists(socket));
        SingleInstance next(key, m_dir.path());
        QCOMPARE(next.claim({}), Role::Primary);
    }

    void aCrashedInstanceLeftItsFiles()
    {
        const QString key = u"crashed"_qs;
        SingleInstance probe(key, m_dir.path());
        const QString socket = probe.socketPath();
        const QString lock = socket.chopped(int(qstrlen(".socket"))) + u".lock"_qs;
        // The lock of a process that is gone (no such id) and its socket file.
        QFile lockFile(lock);
        QVERIFY(lockFile.open(QIODevice::WriteOnly));
        lockFile.write(QByteArray::number(std::numeric_limits<int>::max() - 7) + "\nzentrel\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        lockFile.close();
        QFile stale(socket);
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.close();

        QCOMPARE(probe.claim({}), Role::Primary);
        QSignalSpy starts(&probe, &SingleInstance::anotherStart);
        QCOMPARE(laterStart(key, {u"zentrel"_qs}), Role::Secondary);
        QTRY_COMPARE(starts.size(), 1);
    }

    // The lock held by a running instance that never listens: the later start does not run
    // beside it.
    void aRunningInstanceThatDoesNotAnswer()
    {
        SingleInstance probe(u"silent"_qs, m_dir.path());
        QLockFile held(probe.socketPath().chopped(int(qstrlen(".socket"))) + u".lock"_qs);
        QVERIFY(held.tryLock(0));
        QCOMPARE(laterStart(u"silent"_qs, {u"zentrel"_qs}, 300), Role::Unanswered);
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
        SingleInstance first(QString::fromLatin1(QTest::currentDataTag()), m_dir.path());
        QSignalSpy starts(&first, &SingleInstance::anotherStart);
        QCOMPARE(first.claim({}), Role::Primary);
        QVERIFY(!sendRaw(first.socketPath(), bytes));
        QCOMPARE(starts.size(), 0);
        QCOMPARE(laterStart(QString::fromLatin1(QTest::currentDataTag()), {u"zentrel"_qs}), Role::Secondary);
        QTRY_COMPARE(starts.size(), 1);
    }

    // No place for the lock: the start runs without the guard rather than not at all.
    void noPlaceForTheLock()
    {
        SingleInstance nowhere(u"k"_qs, m_dir.filePath(u"missing/folder"_qs));
        QCOMPARE(nowhere.claim({}), Role::Unguarded);
    }
};

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_single_instance.moc"
