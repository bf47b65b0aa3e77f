#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

namespace ztl {

// The screen that opened another one, as the opened screen's lasting work sees it. Some work
// goes on after the opened screen has closed (a delete confirmed there, a save whose form was
// dismissed): it runs on `context`, which outlives the opened screen (the opener's controller
// or the opener itself), and reports there through `onChanged`.
struct Opener {
    QPointer<QObject> context;
    std::function<void()> onChanged;

    // The lifetime of one such call: a child of the opener's context, or of `screen` when
    // there is no opener (the call then ends with the screen). Deleting it aborts the call.
    QObject* newCallContext(QObject* screen) const;
};

} // namespace ztl
