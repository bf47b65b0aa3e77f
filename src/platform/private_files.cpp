#include "platform/private_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ztl {

namespace {

// Narrows an existing entry of the user's of the given type to `mode`.
bool narrow(const QByteArray& path, mode_t type, mode_t mode)
{
    struct stat info{};
    if (::lstat(path.constData(), &info) != 0 || (info.st_mode & S_IFMT) != type || info.st_uid != ::geteuid())
        return false;
    return (info.st_mode & 0777) == mode || ::chmod(path.constData(), mode) == 0;
}

} // namespace

bool makePrivateDirectory(const QString& directory, bool narrowExisting)
{
    const QString parent = QFileInfo(directory).absolutePath();
    if (!QDir().mkpath(parent))
        return false;
    const QByteArray path = QFile::encodeName(directory);
    if (::mkdir(path.constData(), 0700) == 0)
        return true;
    if (errno != EEXIST)
        return false;
    if (!narrowExisting)
        return QFileInfo(directory).isDir();
    return narrow(path, S_IFDIR, 0700);
}

bool makePrivateFile(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0) {
        ::close(fd);
        return true;
    }
    return errno == EEXIST && narrow(name, S_IFREG, 0600);
}

std::optional<QString> writePrivateFile(const QString& path, const QByteArray& content)
{
    QSaveFile file(path);
    // Unbuffered: QSaveFile commits a file whose buffered tail failed to flush (a full disk
    // leaves it cut short); a direct write reports the short write itself.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return file.errorString();
    // The new file would otherwise take the old one's mode, or the umask's.
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return file.errorString();
    errno = 0;
    if (file.write(content) != content.size()) {
        const int error = errno;
        return error != 0 ? QString::fromLocal8Bit(std::strerror(error)) : file.errorString();
    }
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}

std::optional<QString> copyPrivateFile(const QString& source, const QString& target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return in.errorString();
    const QByteArray content = in.readAll();
    if (in.error() != QFileDevice::NoError)
        return in.errorString();
    return writePrivateFile(target, content);
}

} // namespace ztl
