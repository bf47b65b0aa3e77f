#pragma once

#include <QString>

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

} // namespace ztl
