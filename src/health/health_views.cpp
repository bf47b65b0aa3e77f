/*
 * Builds the widgets around the health store: a section that shows the connection and changes it,
 * a sheet that asks for permission, and a banner with today's steps. The section and the banner
 * listen to the same manager's connectionChanged signal: the section rebuilds its rows, the banner
 * shows or hides itself. The sheet starts the authorization and closes itself on success, without
 * reporting back to the section. The banner reads the steps whenever it is shown, and a new read
 * replaces one still under way.
 */
#include "health/health_views.h"

#include "api/strings_store.h"
#include "core/interface_language.h"
#include "core/number_text.h"
#include "health/phone_watch_sync.h"
#include "platform/clock.h"
#include "platform/health_kit_manager.h"
#include "services/services.h"
#include "ui/focus_scope.h"
#include "ui/busy_indicator.h"
#include "ui/focus_ring.h"
#include "ui/icons.h"
#include "ui/sheets.h"
#include "ui/shared_views.h"
#include "ui/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ztl {

namespace {

using Connection = HealthKitManager::Connection;

// The label is 4 pixels larger than its symbol each way, so a size of 22 takes a fixed 26 by 26
// and the texts beside it line up from row to row.
QLabel* symbolLabel(const QString& symbol, ThemeColor color, int size, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setPixmap(Icons::icon(symbol, color, size).pixmap(size, size));
    label->setFixedSize(size + 4, size + 4);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// A row of a symbol and two lines.
QWidget* infoRow(const QString& name, const QString& symbol, ThemeColor color, const QString& title, const QString& detail,
                 StyleRole detailRole, QWidget* parent)
{
    // The row belongs to the card passed as parent, and deleting it removes its labels too. Its
    // object name is what rowNames() later reports; the second line gets the same name with
    // "Detail" added.
    auto* row = new QWidget(parent);
    row->setObjectName(name);
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 4, 0, 4);
    line->setSpacing(12);
    line->addWidget(symbolLabel(symbol, color, 22, row), 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(wrappedTextLabel(title, TextStyle::Subheadline, StyleRole::None, row, QFont::DemiBold));
    QLabel* second = wrappedTextLabel(detail, TextStyle::Caption, detailRole, row);
    second->setObjectName(name + u"Detail"_s);
    texts->addWidget(second);
    line->addLayout(texts, 1);
    return row;
}

} // namespace

QString formatStepCount(qint64 steps)
{
    // The Romanian format is used whatever the interface language: 12345 becomes "12.345". Plain
    // digits are the fallback for an empty result.
    const QString text = QLocale(QLocale::Romanian, QLocale::Romania).toString(steps);
    return text.isEmpty() ? QString::number(steps) : text;
}

QString healthConsentDataText()
{
    // The Romanian sentence is the lookup key for the English text. Every other interface language
    // gets the fixed text below, which does not go through localized().
    static const QString key = u"Datele rămân pe dispozitiv și nu sunt trimise către serverul Zentrel."_s;
    if (StringsStore::interfaceLanguageCode() == u"en"_s)
        return localized(key);
    return u"Greutățile și antrenamentele de forță din Apple Health ajung în istoricul tău de pe serverul Zentrel; "
           u"restul datelor rămân pe dispozitiv."_s;
}

// --- Section ---

HealthSectionView::HealthSectionView(HealthKitManager& health, PhoneWatchSync& watch, QWidget* parent)
    : QWidget(parent), m_health(health), m_watch(watch)
{
    // Header, card and footer are made once and kept. Only the contents of `m_rows` and the
    // footer's text change afterwards, both in render().
    setObjectName(u"HealthSectionView"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto* header = wrappedTextLabel(localized(u"Apple Health"_s), TextStyle::Footnote, StyleRole::Secondary, this, QFont::DemiBold);
    header->setObjectName(u"healthHeader"_s);
    column->addWidget(header);
    auto* card = new QFrame(this);
    card->setObjectName(u"healthCard"_s);
    Theme::setStyleRole(*card, StyleRole::Card);
    m_rows = new QVBoxLayout(card);
    m_rows->setContentsMargins(14, 10, 14, 10);
    m_rows->setSpacing(8);
    column->addWidget(card);
    m_footer = wrappedTextLabel({}, TextStyle::Caption, StyleRole::Secondary, this);
    m_footer->setObjectName(u"healthFooter"_s);
    column->addWidget(m_footer);
    // Both signals lead to the same full render(), which asks the two sources for their current
    // state, so it does not matter which one fired or in what order.
    connect(&m_health, &HealthKitManager::connectionChanged, this, &HealthSectionView::render);
    connect(&m_watch, &PhoneWatchSync::changed, this, &HealthSectionView::render);
    render();
}

// Rebuilds the card from nothing: one row when the store is unavailable, otherwise an optional
// watch notice, the status row and a single button for connecting or disconnecting.
void HealthSectionView::render()
{
    QWidget* card = m_rows->parentWidget();
    // The button is made again: a keyboard user keeps the focus on its successor.
    QWidget* focused = focusIn(*card);
    // Must be worked out before the rows are deleted, because the focus goes away with the old
    // button.
    const bool hadFocus = focused && card->isAncestorOf(focused);
    // takeAt() only detaches the layout item; the row widget would remain a visible child of the
    // card. Both have to be deleted.
    while (QLayoutItem* item = m_rows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const Connection c = m_health.connection();
    if (c == Connection::Unavailable) {
        m_rows->addWidget(infoRow(u"healthUnavailableRow"_s, u"heart.text.square.fill"_s, ThemeColor::TextSecondary,
                                  localized(u"Apple Health"_s), localized(u"Indisponibil pe acest dispozitiv"_s),
                                  StyleRole::Secondary, card));
    } else {
        // The notice stands above the status row and does not depend on being connected, only on
        // the store being available.
        if (m_watch.watchWorkoutActive()) {
            m_rows->addWidget(infoRow(u"watchNoticeRow"_s, u"applewatch"_s, ThemeColor::Info,
                                      localized(u"Antrenament activ pe Apple Watch"_s),
                                      localized(u"Sesiunea este gestionată de ceas; iPhone-ul nu pornește alta."_s),
                                      StyleRole::Secondary, card));
        }
        // Any state other than Connected that gets this far is shown as not connected and offers
        // the connect button.
        const bool connected = c == Connection::Connected;
        m_rows->addWidget(infoRow(u"healthStatusRow"_s, u"heart.text.square.fill"_s,
                                  connected ? ThemeColor::Success : ThemeColor::TextSecondary, localized(u"Apple Health"_s),
                                  connected ? localized(u"Apple Health conectat"_s) : localized(u"Neconectat"_s),
                                  connected ? StyleRole::Success : StyleRole::Secondary, card));
        auto* button = new QPushButton(card);
        // Inside a dialog a push button is auto-default, and Enter pressed elsewhere could trigger
        // it.
        button->setAutoDefault(false);
        button->setCursor(Qt::PointingHandCursor);
        if (connected) {
            button->setObjectName(u"healthDisconnectButton"_s);
            button->setText(localized(u"Deconectează Apple Health"_s));
            button->setIcon(Icons::icon(u"link.badge.plus", ThemeColor::Danger, 18));
            Theme::setStyleRole(*button, StyleRole::Destructive);
            // At once, without a question: the platform's permissions stay as they are.
            connect(button, &QPushButton::clicked, this, [this] { m_health.disconnectHealth(); });
        } else {
            button->setObjectName(u"healthConnectButton"_s);
            button->setText(localized(u"Conectează Apple Health"_s));
            button->setIcon(Icons::icon(u"link", ThemeColor::Accent, 18));
            Theme::setStyleRole(*button, StyleRole::Plain);
            connect(button, &QPushButton::clicked, this, &HealthSectionView::openPermissionSheet);
        }
        ringWhenFocused(*button, 8);
        m_rows->addWidget(button, 0, Qt::AlignLeft);
        // The focus moves only if it was in the card before, so a change of connection does not
        // pull it away from another part of the screen. The unavailable state has no button to
        // take it.
        if (hadFocus)
            button->setFocus(Qt::OtherFocusReason);
    }
    // With no health store here, nothing is read from it or saved to it: no footer says so.
    m_footer->setText(
        c == Connection::Unavailable ? QString()
        : c == Connection::Connected
            ? localized(u"Antrenamentele finalizate se salvează automat în Apple Health (durată + calorii — reale dacă Apple le măsoară, estimate altfel). Greutatea adăugată în Progres se salvează în Health, iar greutățile din alte surse ajung în istoricul tău. Pașii de azi apar pe Acasă. Permisiunile se pot revoca din Setări > Health > Acces date."_s)
            : localized(u"Citim greutatea, pulsul, energia și pașii din Apple Health; salvăm acolo antrenamentele finalizate și greutatea introdusă în Zentrel."_s));
    // Hidden when empty, so the layout keeps no line or spacing for it.
    m_footer->setVisible(!m_footer->text().isEmpty());
}

void HealthSectionView::openPermissionSheet()
{
    // No result is taken from the sheet. The rows change when the manager or the watch link
    // signals, not because the sheet was closed.
    presentSheet(this, new HealthPermissionView(m_health));
}

// Names from top to bottom. Connected and without a watch workout this gives healthStatusRow,
// healthDisconnectButton; items that hold no widget are passed over.
QStringList HealthSectionView::rowNames() const
{
    QStringList names;
    for (int i = 0; i < m_rows->count(); ++i) {
        if (QWidget* w = m_rows->itemAt(i)->widget())
            names.append(w->objectName());
    }
    return names;
}

QString HealthSectionView::footerText() const
{
    return m_footer->text();
}

// --- Permission sheet ---

HealthPermissionView::HealthPermissionView(HealthKitManager& health, QWidget* parent) : QDialog(parent), m_health(health)
{
    // Builds all parts once, including the error line and the busy indicator. The closing render()
    // then puts them in their idle state: no error, no indicator, the continue button enabled.
    setObjectName(u"HealthPermissionView"_s);
    setWindowTitle(localized(u"Conectează Apple Health"_s));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 10, 0, 24);
    column->setSpacing(20);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(16, 0, 16, 0);
    auto* cancel = new QPushButton(localized(u"Anulează"_s), this);
    cancel->setObjectName(u"cancelButton"_s);
    cancel->setAutoDefault(false);
    Theme::setStyleRole(*cancel, StyleRole::Plain);
    ringWhenFocused(*cancel, 6);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    bar->addWidget(cancel);
    bar->addStretch(1);
    column->addLayout(bar);

    auto* heart = symbolLabel(u"heart.text.square.fill"_s, ThemeColor::Success, 56, this);
    column->addWidget(heart, 0, Qt::AlignHCenter);
    auto* title = plainTextLabel(localized(u"Conectează Apple Health"_s), TextStyle::Title2, this, QFont::Bold);
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    column->addWidget(title);
    auto* rows = new QVBoxLayout;
    rows->setContentsMargins(24, 0, 24, 0);
    rows->setSpacing(12);
    // Each entry pairs a symbol with its text. The last text comes from healthConsentDataText(),
    // so it follows that function's choice by language.
    const std::pair<const char16_t*, QString> explanations[] = {
        {u"heart.fill", localized(u"Citim din Apple Health: greutatea, pulsul, energia arsă și pașii."_s)},
        {u"figure.strengthtraining.traditional",
         localized(u"Scriem antrenamentele finalizate (durată + calorii) și greutatea adăugată în Progres."_s)},
        {u"lock.fill", healthConsentDataText()},
    };
    for (const auto& [symbol, text] : explanations) {
        auto* line = new QHBoxLayout;
        line->setSpacing(12);
        line->addWidget(symbolLabel(QString::fromUtf16(symbol), ThemeColor::Info, 18, this), 0, Qt::AlignTop);
        QLabel* label = wrappedTextLabel(text, TextStyle::Subheadline, StyleRole::Secondary, this);
        label->setObjectName(u"explanation"_s);
        line->addWidget(label, 1);
        rows->addLayout(line);
    }
    column->addLayout(rows);
    column->addStretch(1);
    // Made empty in advance, so that a failure only has to fill and show it.
    m_errorLabel = wrappedTextLabel({}, TextStyle::Footnote, StyleRole::Error, this);
    m_errorLabel->setObjectName(u"permissionError"_s);
    m_errorLabel->setAlignment(Qt::AlignCenter);
    m_errorLabel->setContentsMargins(24, 0, 24, 0);
    column->addWidget(m_errorLabel);
    auto* actions = new QHBoxLayout;
    actions->setContentsMargins(24, 0, 24, 0);
    m_continue = new QPushButton(localized(u"Continuă"_s), this);
    m_continue->setObjectName(u"continueButton"_s);
    m_continue->setAutoDefault(false);
    m_continue->setFont(Theme::font(TextStyle::Headline));
    m_continue->setMinimumHeight(44);
    Theme::setStyleRole(*m_continue, StyleRole::Prominent);
    ringWhenFocused(*m_continue, 10, true);
    connect(m_continue, &QPushButton::clicked, this, &HealthPermissionView::request);
    m_busy = new BusyIndicator(20, this);
    actions->addWidget(m_continue, 1);
    actions->addWidget(m_busy);
    column->addLayout(actions);
    render();
}

// Derives the whole changeable state from `m_error` and `m_requesting`, and has to be called after
// either changes. request() clears the error as it starts, so the error and the busy indicator do
// not appear together.
void HealthPermissionView::render()
{
    m_errorLabel->setText(m_error.value_or(QString()));
    m_errorLabel->setVisible(m_error.has_value());
    m_continue->setEnabled(!m_requesting);
    m_busy->setVisible(m_requesting);
}

void HealthPermissionView::request()
{
    // The button is disabled during a request, but this also stops a second call that does not
    // come from a click.
    if (m_requesting)
        return;
    // Set before the call, so that a reply finds the flag already set and clears it, however soon
    // it comes. Clearing the error removes the message of the previous attempt.
    m_requesting = true;
    m_error.reset();
    render();
    m_health.requestAuthorization(this, [this](std::optional<QString> error) {
        // Cleared before the outcome is looked at, so both branches leave the sheet idle. No error
        // text means success, and the sheet closes as accepted.
        m_requesting = false;
        if (!error) {
            accept();
            return;
        }
        // The sheet stays: the user may try again or cancel.
        m_error = error;
        render();
    });
}

// --- Steps banner ---

HealthStepsBanner::HealthStepsBanner(Services& services, QWidget* parent) : QWidget(parent), m_services(services)
{
    setObjectName(u"HealthStepsBanner"_s);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_card = new QFrame(this);
    m_card->setObjectName(u"stepsCard"_s);
    Theme::setStyleRole(*m_card, StyleRole::Card);
    auto* line = new QHBoxLayout(m_card);
    line->setContentsMargins(12, 12, 12, 12);
    line->setSpacing(10);
    line->addWidget(symbolLabel(u"figure.walk"_s, ThemeColor::Info, 22, m_card));
    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    m_value = plainTextLabel({}, TextStyle::Headline, m_card, QFont::Bold);
    m_value->setObjectName(u"stepsValue"_s);
    texts->addWidget(m_value);
    texts->addWidget(wrappedTextLabel(localized(u"pași azi · din Apple Health"_s), TextStyle::Caption, StyleRole::Secondary, m_card));
    line->addLayout(texts, 1);
    outer->addWidget(m_card);
    // A change of connection only switches the visibility; the read follows from showEvent().
    connect(&m_services.health, &HealthKitManager::connectionChanged, this, &HealthStepsBanner::follow);
    // Gives the value label and the accessible name their placeholder before anything has been
    // read.
    render();
    follow();
}

// The placeholder stands both before the first read and after one that gave no number. A real
// count of zero is a value and shows as "0".
QString HealthStepsBanner::valueText() const
{
    return m_steps ? formatStepCount(*m_steps) : u"…"_s;
}

// Becoming visible is what starts a read. `m_steps` is kept while hidden, so after a reconnection
// the former count shows until the new read ends.
void HealthStepsBanner::follow()
{
    // Nothing at all, and nothing read, unless connected.
    setVisible(m_services.health.connection() == Connection::Connected);
}

// Also arrives when the window system shows the window again, for example after it was minimized,
// which refreshes the count.
void HealthStepsBanner::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    load();
}

void HealthStepsBanner::load()
{
    // The banner can be shown by its parent or the window system as well as by follow(), so the
    // connection is checked here again.
    if (m_services.health.connection() != Connection::Connected)
        return;
    // The object is the context of one read. Replacing it relies on readSteps() dropping the
    // callback of a destroyed context, so an older result cannot overwrite a newer one. Deleting
    // null does nothing.
    delete m_read;
    m_read = new QObject(this);
    QObject* read = m_read;
    const QDateTime now = m_services.clock.now();
    // Today starts at midnight by the clock's date: a read at 14:30 covers 00:00 to 14:30.
    const QDateTime dayStart(now.date(), QTime(0, 0));
    m_services.health.readSteps(dayStart, now, read, [this, read](std::optional<double> steps) {
        // A read without a result also replaces the former count, and the banner goes back to its
        // placeholder.
        m_steps = steps ? truncatedInt64(*steps) : std::nullopt;
        render();
        // Deletion waits for the event loop because the object is still the context of the
        // callback now running. `m_read` is cleared only while it still points to this read.
        read->deleteLater();
        if (m_read == read)
            m_read = nullptr;
    });
}

// The accessible name gives the card one full phrase for screen readers, with words for loading
// where the visible text has only an ellipsis.
void HealthStepsBanner::render()
{
    m_value->setText(valueText());
    m_card->setAccessibleName(
        StringsStore::text(u"Pași azi din Apple Health: %@"_s, {m_steps ? formatStepCount(*m_steps) : u"în încărcare"_s}));
}

} // namespace ztl
