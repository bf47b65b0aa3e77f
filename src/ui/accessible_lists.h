#pragma once

// What a screen reader gets of the lists: a sectioned list's rows without its titles, and the
// current row told as the keyboard enters a list. The entry points the factory and the
// installation of the accessible roles use (ui/accessible_parts.cpp).
class QAccessibleInterface;
class QCoreApplication;

namespace ztl {

class SectionedListView;

QAccessibleInterface* sectionedListAccessible(SectionedListView& list);
void installCurrentRowReader(QCoreApplication& app);

} // namespace ztl
