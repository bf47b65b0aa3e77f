/*
 * Draws a small card whose rows are rebuilt from the controller's state each time the controller
 * reports a change. The constructor lays out the fixed parts, a header, an empty row container and
 * a message line, then fills them once through refresh(). Showing the widget starts a load, and
 * clicks go straight to the controller, so nothing here changes the state itself; results come
 * back through the changed signal. refresh() chooses the rows by myTrainerContent() and sets the
 * message line independently of that choice.
 */
#include "clients/my_trainer_section.h"

#include "clients/my_trainer_controller.h"
#include "core/interface_language.h"
#include "services/services.h"
#include "ui/busy_indicator.h"
#include "ui/focus_ring.h"
#include "ui/icons.h"
#include "ui/shared_views.h"
#include "ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ztl {

using namespace clients;

namespace {

QWidget* labeledRow(const QString& label, const QString& value, QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName(u"labeledRow"_s);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->addWidget(plainTextLabel(label, TextStyle::Body, row));
    layout->addStretch(1);
    auto* v = plainTextLabel(value, TextStyle::Body, row, QFont::DemiBold);
    v->setObjectName(u"rowValue"_s);
    layout->addWidget(v);
    return row;
}

// The stretches on both sides keep the spinner centred at whatever width the row gets.
QWidget* spinnerRow(QWidget* parent, int diameter = 22)
{
    auto* row = new QWidget(parent);
    row->setObjectName(u"spinnerRow"_s);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->addStretch(1);
    layout->addWidget(new BusyIndicator(diameter, row));
    layout->addStretch(1);
    return row;
}

} // namespace

MyTrainerSection::MyTrainerSection(Services& services, QWidget* parent)
    : QFrame(parent), m_controller(new MyTrainerController(services.api, this))
{
    setObjectName(u"MyTrainerSection"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* header = plainTextLabel(localized(u"Antrenorul meu"_s).toUpper(), TextStyle::Footnote, this);
    Theme::setStyleRole(*header, StyleRole::Secondary);
    column->addWidget(header);
    auto* card = new QFrame(this);
    Theme::setStyleRole(*card, StyleRole::Card);
    auto* cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(14, 10, 14, 10);
    cardColumn->setSpacing(6);
    // The rows have a container of their own, so refresh() can empty its layout completely without
    // touching the message label below it.
    auto* rows = new QWidget(card);
    m_rows = new QVBoxLayout(rows);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(6);
    cardColumn->addWidget(rows);
    m_message = plainTextLabel({}, TextStyle::Footnote, card);
    m_message->setObjectName(u"trainerMessage"_s);
    m_message->setWordWrap(true);
    cardColumn->addWidget(m_message);
    column->addWidget(card);
    connect(m_controller, &MyTrainerController::changed, this, &MyTrainerSection::refresh);
    refresh();
}

// A show that comes from the window system, such as restoring a minimised window, is spontaneous
// and does not load again.
void MyTrainerSection::showEvent(QShowEvent* event)
{
    QFrame::showEvent(event);
    if (!event->spontaneous())
        m_controller->load();
}

void MyTrainerSection::refresh()
{
    const MyTrainerState& s = m_controller->state();
    QWidget* holder = m_rows->parentWidget();
    // Rebuilt whole: a few rows at most, and a tapped row may be inside its own click.
    while (auto* item = m_rows->takeAt(0)) {
        // takeAt() only detaches the item from the layout. The widget would stay visible at its
        // old place until the event loop deletes it, so it is hidden at once to keep old and new
        // rows from showing together.
        if (QWidget* w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        // After takeAt() the item belongs to the caller, and deleting it leaves the widget itself
        // alone.
        delete item;
    }
    switch (myTrainerContent(s)) {
    case MyTrainerContent::Loading: m_rows->addWidget(spinnerRow(holder)); break;
    case MyTrainerContent::Trainer:
        // The trainer is dereferenced unchecked, so this case relies on myTrainerContent()
        // choosing it only when one is set.
        m_rows->addWidget(labeledRow(localized(u"Antrenorul meu"_s), s.trainer->displayName(), holder));
        break;
    case MyTrainerContent::Pending: {
        // Both the pending request and its trainer name must be set for this case, as neither is
        // tested here.
        m_rows->addWidget(labeledRow(localized(u"Cerere în așteptare"_s), *s.pending->trainerName, holder));
        auto* cancel = new QPushButton(s.cancelling ? QString() : localized(u"Anulează cererea"_s), holder);
        cancel->setObjectName(u"cancelRequestButton"_s);
        cancel->setAutoDefault(false);
        Theme::setStyleRole(*cancel, StyleRole::Destructive);
        ringWhenFocused(*cancel, 8);
        if (s.cancelling) {
            auto* inner = new QHBoxLayout(cancel);
            inner->setContentsMargins(0, 0, 0, 0);
            inner->addStretch(1);
            inner->addWidget(new BusyIndicator(16, cancel));
            inner->addStretch(1);
        }
        // The button's size hint does not count a layout placed inside it, so this floor is what
        // reserves room for the spinner.
        cancel->setMinimumHeight(32);
        connect(cancel, &QPushButton::clicked, m_controller, &MyTrainerController::cancelRequest);
        m_rows->addWidget(cancel);
        break;
    }
    case MyTrainerContent::Trainers:
        for (const PublicTrainer& t : s.trainers) {
            auto* row = new QPushButton(holder);
            row->setObjectName(u"trainerRow%1"_s.arg(t.id));
            row->setAutoDefault(false);
            row->setFlat(true);
            row->setCursor(Qt::PointingHandCursor);
            ringWhenFocused(*row, 8);
            auto* layout = new QHBoxLayout(row);
            layout->setContentsMargins(4, 4, 4, 4);
            auto* texts = new QVBoxLayout;
            texts->setSpacing(1);
            texts->addWidget(plainTextLabel(publicTrainerName(t), TextStyle::Body, row, QFont::DemiBold));
            auto* hint = plainTextLabel(localized(u"Atinge pentru a trimite cererea"_s), TextStyle::Caption, row);
            Theme::setStyleRole(*hint, StyleRole::Secondary);
            texts->addWidget(hint);
            layout->addLayout(texts, 1);
            // Only the row whose request is under way shows the spinner; the others keep their
            // icon.
            if (s.requesting == t.id) {
                layout->addWidget(new BusyIndicator(18, row));
            } else {
                auto* plane = new QLabel(row);
                plane->setObjectName(u"sendIcon"_s);
                // Drawn for the pixel ratio in force at this refresh, so it stays sharp on scaled
                // displays.
                plane->setPixmap(Icons::pixmap(u"paperplane", Color::ztlAccent(), 18, devicePixelRatioF()));
                layout->addWidget(plane);
            }
            // The labels and the icon cover the button, so mouse events must pass through them for
            // the whole row to act as one click target. This has to follow the last addWidget(),
            // or later children would swallow clicks.
            for (QWidget* w : row->findChildren<QWidget*>())
                w->setAttribute(Qt::WA_TransparentForMouseEvents);
            // A button measures its own text and icon, both empty here, and not its inner layout.
            // Without this height the two lines of text could be cut off.
            row->setMinimumHeight(layout->sizeHint().height());
            // The button has no text of its own for a screen reader to read.
            row->setAccessibleName(publicTrainerName(t));
            // The id is captured by value because t refers into the controller's state, which may
            // have changed by the time of the click.
            connect(row, &QPushButton::clicked, m_controller, [c = m_controller, id = t.id] { c->sendRequest(id); });
            m_rows->addWidget(row);
        }
        {
            auto* hint = plainTextLabel(localized(u"Antrenorul va primi cererea și o poate aproba."_s), TextStyle::Footnote, holder);
            hint->setWordWrap(true);
            Theme::setStyleRole(*hint, StyleRole::Secondary);
            m_rows->addWidget(hint);
        }
        break;
    case MyTrainerContent::None: {
        auto* none = plainTextLabel(localized(u"Niciun antrenor disponibil momentan."_s), TextStyle::Body, holder);
        none->setObjectName(u"noTrainers"_s);
        Theme::setStyleRole(*none, StyleRole::Secondary);
        m_rows->addWidget(none);
        break;
    }
    }
    // Set for every kind of content, so an outcome stays readable next to whichever rows are shown
    // and disappears once the state carries no message.
    m_message->setText(s.message.value_or(QString()));
    m_message->setVisible(s.message.has_value());
    Theme::setStyleRole(*m_message, s.isError ? StyleRole::Error : StyleRole::Success);
}

} // namespace ztl
