#pragma once

class QWidget;

namespace ztl {

struct Services;

// The client's "Antrenorul meu" section, for the profile to embed without its class.
QWidget* makeMyTrainerSection(Services& services, QWidget* parent = nullptr);

} // namespace ztl
