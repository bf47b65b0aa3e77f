#pragma once

#include <QWidget>

#include <any>
#include <functional>
#include <typeindex>
#include <unordered_map>

namespace ztl {

// Opens one subsystem's screens for another, so that no subsystem includes another's views.
// A destination is known by the struct of its inputs, declared in the light `_inputs.h` header
// of the subsystem that owns the screen. src/app/ registers the real screens at start; a test
// may put a fake in their place and look at what was asked.
//
// The opener is the widget that asks: a destination pushes on the opener's navigation stack
// (the opener may be the stack itself) or opens its sheet over the opener.
class Navigator {
public:
    template <class Inputs>
    using Destination = std::function<QWidget*(QWidget& opener, const Inputs& inputs)>;

    Navigator() = default;
    Navigator(const Navigator&) = delete;
    Navigator& operator=(const Navigator&) = delete;

    // Registers the destination of `Inputs` and hands back the one it replaced, if any.
    template <class Inputs>
    Destination<Inputs> add(Destination<Inputs> destination)
    {
        std::any& slot = m_destinations[std::type_index(typeid(Inputs))];
        Destination<Inputs> previous;
        if (auto* old = std::any_cast<Destination<Inputs>>(&slot))
            previous = std::move(*old);
        slot = std::move(destination);
        return previous;
    }

    template <class Inputs>
    bool has() const
    {
        const Destination<Inputs>* destination = find<Inputs>();
        return destination && *destination;
    }

    // The screen opened (owned by its stack, or a sheet deleted when it closes), or null when
    // none was: no destination for `Inputs` (a warning), or no stack above the opener.
    template <class Inputs>
    QWidget* open(QWidget& opener, const Inputs& inputs) const
    {
        const Destination<Inputs>* destination = find<Inputs>();
        if (!destination || !*destination) {
            warnMissing(typeid(Inputs).name());
            return nullptr;
        }
        return (*destination)(opener, inputs);
    }

    // A part of another subsystem that a screen embeds (a banner, a section): made as a child
    // of `parent`, for the caller to place; null when none is registered.
    template <class Inputs>
    QWidget* make(QWidget& parent, const Inputs& inputs) const
    {
        return open(parent, inputs);
    }

private:
    template <class Inputs>
    const Destination<Inputs>* find() const
    {
        const auto it = m_destinations.find(std::type_index(typeid(Inputs)));
        return it == m_destinations.end() ? nullptr : std::any_cast<Destination<Inputs>>(&it->second);
    }
    static void warnMissing(const char* inputsType);

    std::unordered_map<std::type_index, std::any> m_destinations;
};

// The screen of `Inputs` made as the content of a sheet its opener owns, a child of `parent`
// for the sheet to place, instead of a sheet or a pushed screen of its own: a sheet that shows
// one screen after another in the same window. `closed` runs when the screen asks to be closed
// (its cancel, its own close once it is done).
template <class Inputs>
struct SheetContent {
    Inputs inputs;
    std::function<void()> closed;
};

// Runs `closed` on `context` when a screen the navigator opened is done: a sheet when it
// finishes (accepted, cancelled or dismissed), a pushed screen when its stack deletes it.
// Nothing happens for a null screen.
void whenClosed(QWidget* screen, QObject* context, std::function<void()> closed);

} // namespace ztl
