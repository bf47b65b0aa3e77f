#pragma once

class QWidget;

namespace ztl {

struct Services;

// The health parts other screens embed, without their classes: the profile's health section
// (which starts the watch link on first use) and the home's banner of today's steps.
QWidget* makeHealthSection(Services& services, QWidget* parent = nullptr);
QWidget* makeHealthStepsBanner(Services& services, QWidget* parent = nullptr);

} // namespace ztl
