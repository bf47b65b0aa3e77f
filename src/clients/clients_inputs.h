#pragma once

#include <QString>

// What other screens open the clients' screens with, through the navigator.
namespace ztl {

// One client's detail page, pushed on the opener's stack.
struct ClientDetailInputs {
    qint64 clientID = 0;
    QString clientName;
    bool operator==(const ClientDetailInputs&) const = default;
};

// The client's "Antrenorul meu" section, embedded by the profile.
struct MyTrainerSectionInputs {};

} // namespace ztl
