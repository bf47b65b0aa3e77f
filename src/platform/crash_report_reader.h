#pragma once

// Reads the text report the fatal-signal handler leaves (either version of its format).

#include "platform/diagnostics.h"

#include <QByteArray>

#include <optional>

namespace ztl::crash {

// Nothing for a text that is not a report.
std::optional<CrashDiagnostic> parsePendingReport(const QByteArray& bytes);

} // namespace ztl::crash
