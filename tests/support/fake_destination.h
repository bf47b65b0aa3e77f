#pragma once

#include "ui/navigator.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace ztl::test {

// Stands in for the screen of `Inputs` on a navigator while it lives: it keeps what was asked
// and by which opener, opens what `open` makes (nothing by default), and then gives the
// navigator its destination back.
template <class Inputs>
class FakeDestination {
public:
    explicit FakeDestination(Navigator& navigator, Navigator::Destination<Inputs> open = {}) : m_navigator(navigator)
    {
        m_previous = navigator.add<Inputs>([this, open = std::move(open)](QWidget& opener, const Inputs& inputs) -> QWidget* {
            asked.append(inputs);
            openers.append(&opener);
            return open ? open(opener, inputs) : nullptr;
        });
    }
    ~FakeDestination() { m_navigator.add<Inputs>(std::move(m_previous)); }
    FakeDestination(const FakeDestination&) = delete;
    FakeDestination& operator=(const FakeDestination&) = delete;

    QList<Inputs> asked;
    QList<QPointer<QWidget>> openers;

private:
    Navigator& m_navigator;
    Navigator::Destination<Inputs> m_previous;
};

} // namespace ztl::test
