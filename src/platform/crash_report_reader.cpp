/*
 * Turns the crash handler's line-based text report into a CrashDiagnostic. parsePendingReport
 * takes the version from the first line, then reads keyed lines and skips those it cannot read, so
 * a report cut short still yields what it holds. Version 2 frames arrive placed in their modules;
 * version 1 addresses wait until the memory map behind them has been read. Both become
 * ReportFrames, which callStackTree nests into compact JSON. Without a readable signal line there
 * is no diagnostic.
 */
#include "platform/crash_report_reader.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <csignal>

using namespace Qt::StringLiterals;

namespace ztl::crash {

namespace {

// Compared with the whole first line, so any other version number is refused.
const QByteArray kMagicV1 = QByteArrayLiteral("ztl-crash 1");
const QByteArray kMagicV2 = QByteArrayLiteral("ztl-crash 2");

QString signalName(qint64 signal)
{
    switch (signal) {
    case SIGSEGV: return u"SIGSEGV"_s;
    case SIGBUS: return u"SIGBUS"_s;
    case SIGILL: return u"SIGILL"_s;
    case SIGFPE: return u"SIGFPE"_s;
    case SIGABRT: return u"SIGABRT"_s;
    default: return u"signal "_s + QString::number(signal);
    }
}

struct Mapping {
    quint64 start = 0;
    quint64 end = 0;
    QString path;
};

// "55d0c0a00000-55d0c0a21000 r-xp 00001000 08:01 1234   /usr/bin/zentrel"
std::optional<Mapping> parseMapping(const QByteArray& line)
{
    // Squeezes the padding before the path to one blank, so the path starts at field 5. An
    // anonymous mapping has just five fields and gets an empty path.
    const QList<QByteArray> fields = line.simplified().split(' ');
    if (fields.size() < 5)
        return std::nullopt;
    const QList<QByteArray> range = fields[0].split('-');
    if (range.size() != 2)
        return std::nullopt;
    bool startOk = false;
    bool endOk = false;
    Mapping m{range[0].toULongLong(&startOk, 16), range[1].toULongLong(&endOk, 16), {}};
    if (!startOk || !endOk || m.end <= m.start)
        return std::nullopt;
    // The path was split at its own blanks too; joining puts it together again.
    QByteArray path = fields.mid(5).join(' ');
    // Linux appends this mark when the mapped file has since been removed or replaced; it is no
    // part of the name.
    if (path.endsWith(" (deleted)"))
        path.chop(10);
    m.path = QFile::decodeName(path);
    return m;
}

// A frame of a report: placed in its module by the handler (version 2), or by the reader from
// the copy of the memory map (version 1).
struct ReportFrame {
    quint64 address = 0;
    QString binary; // empty when in no module
    // Equals the address when the frame is in no module.
    quint64 offset = 0;
};

// With one file mapped at 0x1000-0x2000 and 0x2000-0x5000, address 0x2345 falls in the second
// mapping, but the base is 0x1000 and the offset 0x1345.
ReportFrame placedInMaps(quint64 address, const QList<Mapping>& maps)
{
    const auto inside = std::find_if(maps.cbegin(), maps.cend(), [&](const Mapping& m) {
        return address >= m.start && address < m.end;
    });
    if (inside == maps.cend() || inside->path.isEmpty())
        return {address, {}, address};
    // Offsets count from where the binary's first mapping starts, as addr2line reads them.
    quint64 base = inside->start;
    for (const Mapping& m : maps) {
        if (m.path == inside->path)
            base = std::min(base, m.start);
    }
    return {address, QFileInfo(inside->path).fileName(), address - base};
}

// "zentrel+0x1a2b 0x55d0c0a1a2b" or "0x7f20293b52ac"; the file name may hold blanks.
std::optional<ReportFrame> parseFrame(const QByteArray& value)
{
    // Without a blank this is -1, and mid(0) below takes the whole value as the address.
    const qsizetype space = value.lastIndexOf(' ');
    bool ok = false;
    ReportFrame frame;
    frame.address = value.mid(space + 1).toULongLong(&ok, 0);
    if (!ok)
        return std::nullopt;
    if (space < 0) {
        frame.offset = frame.address;
        return frame;
    }
    const QByteArray place = value.left(space);
    // The last plus, because a module name may hold some itself: "libstdc++.so.6+0x10" splits
    // before 0x10.
    const qsizetype plus = place.lastIndexOf('+');
    if (plus <= 0)
        return std::nullopt;
    frame.offset = place.mid(plus + 1).toULongLong(&ok, 0);
    if (!ok)
        return std::nullopt;
    frame.binary = QString::fromUtf8(place.left(plus));
    return frame;
}

// One attributed stack; the innermost frame is the root, each caller the one sub-frame.
QByteArray callStackTree(const QList<ReportFrame>& frames, const QHash<QString, QString>& buildIds)
{
    QJsonObject caller;
    // Walks from the outermost frame inwards, each frame wrapping the one built before it.
    // Innermost-first frames A, B, C give C, then B holding C, then A holding both.
    for (auto it = frames.crbegin(); it != frames.crend(); ++it) {
        QJsonObject frame{{u"address"_s, qint64(it->address)}, {u"offsetIntoBinaryTextSegment"_s, qint64(it->offset)}};
        if (!it->binary.isEmpty())
            frame.insert(u"binaryName"_s, it->binary);
        // A module without a known build id yields an empty string here, and the key is left out.
        if (const QString id = buildIds.value(it->binary); !id.isEmpty())
            frame.insert(u"binaryUUID"_s, id);
        if (!caller.isEmpty())
            frame.insert(u"subFrames"_s, QJsonArray{caller});
        caller = frame;
    }
    QJsonArray roots;
    if (!caller.isEmpty())
        roots.append(caller);
    const QJsonObject stack{{u"threadAttributed"_s, true}, {u"callStackRootFrames"_s, roots}};
    const QJsonObject tree{{u"callStackPerThread"_s, true}, {u"callStacks"_s, QJsonArray{stack}}};
    return QJsonDocument(tree).toJson(QJsonDocument::Compact);
}

} // namespace

std::optional<CrashDiagnostic> parsePendingReport(const QByteArray& bytes)
{
    const QList<QByteArray> lines = bytes.split('\n');
    if (lines.isEmpty() || (lines.first() != kMagicV1 && lines.first() != kMagicV2))
        return std::nullopt;
    const bool placed = lines.first() == kMagicV2;

    CrashDiagnostic crash;
    // Optional, so that a code of 0 is still reported while a missing line adds nothing to the
    // reason.
    std::optional<qint64> code;
    std::optional<quint64> address;
    std::optional<qint64> time;
    QList<quint64> addresses; // version 1
    QList<ReportFrame> frames;
    // Keyed by module file name and joined to the frames only after the loop, since the handler
    // writes the module lines after the frames.
    QHash<QString, QString> buildIds;
    QList<Mapping> maps;
    bool inMaps = false;
    for (const QByteArray& line : lines.mid(1)) {
        // From "maps" on, every line is read as a mapping until "end"; keys are no longer
        // recognised.
        if (inMaps) {
            if (line == "end")
                break;
            if (auto m = parseMapping(line))
                maps.append(*m);
            continue;
        }
        if (line == "maps") {
            inMaps = true;
            continue;
        }
        if (line == "breadcrumbs") {
            // An empty list says that a trail was recorded, even with no entries. Breadcrumb lines
            // ahead of this marker are ignored.
            crash.breadcrumbs = QStringList();
            continue;
        }
        const qsizetype space = line.indexOf(' ');
        // Skips lines that hold no pair, such as the closing "end" of version 2 or the empty piece
        // after the last line break.
        if (space < 0)
            continue;
        const QByteArray key = line.left(space);
        const QByteArray value = line.mid(space + 1);
        bool ok = false;
        if (key == "signal") {
            const qint64 n = value.toLongLong(&ok);
            if (ok)
                crash.signal = n;
        } else if (key == "code") {
            const qint64 n = value.toLongLong(&ok);
            if (ok)
                code = n;
        } else if (key == "address") {
            // Base 0 lets the number's own prefix decide, so the handler's 0x form is read as
            // hexadecimal.
            const quint64 n = value.toULongLong(&ok, 0);
            if (ok)
                address = n;
        } else if (key == "time") {
            const qint64 n = value.toLongLong(&ok);
            if (ok)
                time = n;
        } else if (key == "frame" && !placed) {
            const quint64 n = value.toULongLong(&ok, 0);
            if (ok)
                addresses.append(n);
        } else if (key == "frame") {
            if (auto frame = parseFrame(value))
                frames.append(*frame);
        } else if (key == "module" && placed) {
            // "module libQt6Core.so.6 5e1f... /usr/lib/x86_64-linux-gnu/libQt6Core.so.6.4.2"
            const QList<QByteArray> fields = value.split(' ');
            // The handler writes "-" for a module whose build id it could not read.
            if (fields.size() >= 2 && fields[1] != "-")
                buildIds.insert(QString::fromUtf8(fields[0]), QString::fromUtf8(fields[1]));
        } else if (key == "version") {
            crash.applicationVersion = QString::fromUtf8(value);
        } else if (key == "build") {
            crash.metaData.applicationBuildVersion = QString::fromUtf8(value);
        } else if (key == "os") {
            crash.metaData.osVersion = QString::fromUtf8(value);
        } else if (key == "device") {
            crash.metaData.deviceType = QString::fromUtf8(value);
        } else if (key == "breadcrumb" && crash.breadcrumbs) {
            crash.breadcrumbs->append(QString::fromUtf8(value));
        }
    }
    if (!crash.signal)
        return std::nullopt;

    // "SIGSEGV code 1 at 0x10, 2024-05-01T10:00:00Z"; a signal sent by a process (code <= 0)
    // carries no fault address.
    QString reason = signalName(*crash.signal);
    if (code) {
        reason += u" code "_s + QString::number(*code);
        if (*code > 0 && address)
            reason += u" at 0x"_s + QString::number(*address, 16);
    }
    if (time)
        reason += u", "_s + QDateTime::fromSecsSinceEpoch(*time, Qt::UTC).toString(Qt::ISODate);
    crash.terminationReason = reason;
    // Has to follow the loop, because version 1 lists its map after the addresses. For version 2
    // the list is empty and frames stays as parsed.
    for (quint64 address : std::as_const(addresses))
        frames.append(placedInMaps(address, maps));
    crash.callStackTree = callStackTree(frames, buildIds);
    return crash;
}


} // namespace ztl::crash
