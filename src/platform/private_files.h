#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace ztl {

// Places only the user may read: the preferences (they hold a workout's local copy), the crash
// report.

// A directory nobody else can enter: created 0700 (its missing parents as usual). An existing
// one is narrowed to 0700 when `narrowExisting` and it is the user's own; false when it is
// unusable.
bool makePrivateDirectory(const QString& directory, bool narrowExisting = true);

// A file nobody else can read: created empty with mode 0600 when missing, an existing one of the
// user's narrowed to 0600. False when it is not a plain file of the user's.
bool makePrivateFile(const QString& path);

// Replaces the file whole with `content`, mode 0600, through a new file renamed over it: a crash
// or a failed write leaves the previous content. The error text when it could not be written.
std::optional<QString> writePrivateFile(const QString& path, const QByteArray& content);
// `source` copied over `target` the same way: what was at the target stays until the copy is
// whole. The error text when the source could not be read or the copy written.
std::optional<QString> copyPrivateFile(const QString& source, const QString& target);

} // namespace ztl
