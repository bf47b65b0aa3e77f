#pragma once

#include <QTest>

// clang's ThreadSanitizer stops every child that QProcess starts: Qt's launcher calls clone()
// itself and the runtime's clone interceptor fails its own check in the child. Tests that need a
// child process are skipped in such a build; every other build runs them.
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ZTL_CHILD_PROCESSES_BROKEN 1
#endif
#endif

#ifdef ZTL_CHILD_PROCESSES_BROKEN
#define ZTL_REQUIRE_CHILD_PROCESSES() QSKIP("QProcess children abort under clang's ThreadSanitizer")
#else
#define ZTL_REQUIRE_CHILD_PROCESSES() do { } while (false)
#endif
