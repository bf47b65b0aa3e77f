/*
 * Shows the training-partners screen as a list of rows built from the controller's state, and the
 * sheet that reports a user. User actions go to PartnersController, whose changed signal brings
 * render(), which rebuilds the whole row list, so the widgets follow the state and are not patched
 * one by one. Row buttons either call the controller directly or first pass through an alert that
 * may open the report sheet. The sheet knows nothing of the controller: it hands reason and
 * details to a callback and waits for an error text or nothing. Since answers can arrive late, the
 * sheet and its callback hold weak pointers to each other's side.
 */
#include "partners/partners_view.h"

#include "api/strings_store.h"
#include "core/interface_language.h"
#include "partners/partner_rows.h"
#include "services/services.h"
#include "ui/accessible_parts.h"
#include "ui/alerts.h"
#include "ui/busy_indicator.h"
#include "ui/discard_guard.h"
#include "ui/foreground_refresh.h"
#include "ui/navigation_stack.h"
#include "ui/refresh_button.h"
#include "ui/sheet_bar.h"
#include "ui/sheets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ztl::partners {

namespace {

// Joins the parts into the text that identifies a row's content. A separator follows each part,
// the last included, so {"ab", "c"} and {"a", "bc"} give different signatures although their plain
// concatenation is the same. A value a row shows should take part here, or two different contents
// would look alike.
QString signatureOf(std::initializer_list<QString> parts)
{
    QString s;
    for (const QString& p : parts) {
        s += p;
        s += QChar(0x1f);
    }
    return s;
}

// Keeps an absent value apart from an empty one: absent gives "-", empty gives "+", and the text
// "-" gives "+-". Without the plus sign, a field that goes from missing to empty would leave the
// signature unchanged.
QString opt(const std::optional<QString>& v)
{
    return v ? u'+' + *v : u"-"_s;
}

// A row of buttons, or the spinner while the row's request runs.
ButtonFlow* buttonLine(QLayout* inner)
{
    auto* line = new ButtonFlow;
    inner->addWidget(line);
    return line;
}

BusyIndicator* rowSpinner(QWidget* parent)
{
    auto* spinner = new BusyIndicator(18, parent);
    spinner->setObjectName(u"rowSpinner"_s);
    return spinner;
}

} // namespace

// The controller and the list are children of the view, so Qt deletes them with it and the lambdas
// here may capture `this`. The closing render() draws the controller's initial state; no data is
// requested here, the loads come from showEvent(), the reload button and the return to the
// foreground.
PartnersView::PartnersView(Services& services, QWidget* parent)
    : QWidget(parent), m_services(services), m_controller(new PartnersController(services, this)),
      m_list(new RowListView(this))
{
    setObjectName(u"PartnersView"_s);
    m_list->setObjectName(u"partnersList"_s);
    m_list->setAccessibleName(localized(u"Parteneri de antrenament"_s));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    QWidget* items = NavigationStack::barItems(*this);
    m_reload = new RefreshButton(this, [this] { m_controller->load(); }, items);
    items->layout()->addWidget(m_reload);
    column->addWidget(items, 0, Qt::AlignRight);
    column->addWidget(m_list);
    connect(m_controller, &PartnersController::changed, this, &PartnersView::render);
    // The message row may lie out of sight, far down the list.
    connect(m_controller, &PartnersController::told, this, [this](const QString& text) { announce(*this, text); });
    // Complements showEvent(), which leaves out the show events that come from the window system.
    refreshOnForeground(*this, [this] { m_controller->load(); }, services.lifecycle, services.clock);
    render();
}

void PartnersView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Each appearance loads (coming back from a pushed screen too); a window restored does not.
    if (!event->spontaneous())
        m_controller->load();
}


// Runs on each change of the controller's state. The reload button turns only when an overview is
// already on screen; during a first load rows() puts a progress row in the list, so the two signs
// of loading do not appear together.
void PartnersView::render()
{
    const auto& s = m_controller->state();
    m_reload->setRefreshing(s.phase == LoadPhase::Loading && s.overview.has_value());
    m_list->setRows(rows());
}

// Builds the list from top to bottom out of the current state, without touching a widget: each
// entry holds a signature, layout numbers and a builder that makes the widget for a given parent.
// Builders can run after this method has returned, so they capture copies of the record and of its
// busy flag, not references into the state.
QList<RowSpec> PartnersView::rows() const
{
    const PartnersState& s = m_controller->state();
    QList<RowSpec> out;
    // The method is const, but the builders connect buttons to non-const methods of the view, such
    // as openReport() and inviteForm().
    auto* self = const_cast<PartnersView*>(this);
    // The state names the running row request by one text, a section prefix plus the record's id:
    // "r-12" is received invitation 12, while "p-12" is partner 12. The prefix is needed because
    // the sections can hold equal ids. The controller has to form its keys the same way for the
    // spinner to appear.
    const auto busy = [&s](const QString& prefix, qint64 id) { return s.busy == prefix + QString::number(id); };
    if (s.phase == LoadPhase::Loading && !s.overview)
        out.append(centeredProgressRow());
    if (s.overview) {
        const PartnersOverview& o = *s.overview;
        out.append(headerRow(localized(u"Invită un prieten"_s)));
        // The form and the remaining count appear only while inviting is possible; otherwise a
        // notice takes their place, in the error style for a suspended user and in the secondary
        // style for the other causes.
        if (canInvite(o)) {
            // The typed address is left out of the signature on purpose of stability: typing does
            // not change it, while the start and end of a send do, since the form is built
            // differently then.
            out.append({signatureOf({u"form"_s, s.sending ? u"1"_s : u"0"_s}), {4, 16, 56},
                        [self](QWidget* parent) { return self->inviteForm(parent); }});
            // The text is worked out once for the signature and once for the capture, so the
            // builder shows the value that was current when the rows were made.
            out.append({signatureOf({u"count"_s, remainingText(o)}), {2, 16, 30}, [text = remainingText(o)](QWidget* parent) {
                            QLayout* inner = nullptr;
                            QWidget* card = cardRow(parent, inner);
                            QLabel* l = textLabel(text, TextStyle::Caption, StyleRole::Secondary, card);
                            l->setObjectName(u"remainingText"_s);
                            inner->addWidget(l);
                            readRow(*card);
                            return card;
                        }});
            out.append(footerRow(localized(
                u"Prietenul primește invitația în aplicație sau pe email. Invitația expiră după 72 de ore."_s)));
        } else {
            const bool suspended = isSuspended(o);
            out.append({signatureOf({u"notice"_s, inviteNotice(o)}), {4, 16, 40},
                        [text = inviteNotice(o), suspended](QWidget* parent) {
                            QLayout* inner = nullptr;
                            QWidget* card = cardRow(parent, inner);
                            QLabel* l = textLabel(text, TextStyle::Footnote,
                                                  suspended ? StyleRole::Error : StyleRole::Secondary, card);
                            l->setObjectName(u"inviteNotice"_s);
                            inner->addWidget(l);
                            readRow(*card);
                            return card;
                        }});
        }
        // A list missing from the reply is treated like an empty one, and the section then
        // disappears together with its header.
        const QList<ReceivedInvite> received = o.received.value_or(QList<ReceivedInvite>{});
        if (!received.isEmpty()) {
            out.append(headerRow(localized(u"Invitații primite"_s)));
            for (const ReceivedInvite& r : received) {
                const bool rowBusy = busy(u"r-"_s, r.id);
                // The busy flag is part of the signature because it decides between the spinner
                // and the four buttons. When a request starts, the last part goes from "0" to "1",
                // and the row counts as different although the record is the same.
                out.append({signatureOf({u"r"_s, QString::number(r.id), opt(r.from), opt(r.createdAt), rowBusy ? u"1"_s : u"0"_s}),
                            {2, 16, 96}, [self, r, rowBusy](QWidget* parent) {
                                QLayout* inner = nullptr;
                                QWidget* card = cardRow(parent, inner);
                                card->setObjectName(u"receivedRow"_s);
                                inner->addWidget(twoLineLabel(nameOrDash(r.from),
                                                              StringsStore::text(u"Primită pe %@"_s, {rowDateText(r.createdAt)}), card));
                                ButtonFlow* line = buttonLine(inner);
                                if (rowBusy) {
                                    line->addWidget(rowSpinner(card));
                                } else {
                                    PartnersController* c = self->m_controller;
                                    auto* accept = rowButton(localized(u"Acceptă"_s), StyleRole::Prominent, u"acceptButton"_s, card);
                                    auto* decline = rowButton(localized(u"Respinge"_s), StyleRole::None, u"declineButton"_s, card);
                                    auto* block = rowButton(localized(u"Blochează"_s), StyleRole::Destructive, u"blockButton"_s, card);
                                    auto* report = rowButton(localized(u"Raportează"_s), StyleRole::None, u"reportButton"_s, card);
                                    // Accepting and declining go straight to the controller, which
                                    // is also the connection's context. Blocking and reporting use
                                    // the view instead, because they open an alert or a sheet over
                                    // it. Each lambda owns a copy of the invitation, so a later
                                    // reload of the overview cannot change what a click refers to.
                                    connect(accept, &QPushButton::clicked, c, [c, r] { c->respond(r, u"accept"_s); });
                                    connect(decline, &QPushButton::clicked, c, [c, r] { c->respond(r, u"decline"_s); });
                                    connect(block, &QPushButton::clicked, self, [self, r] { self->confirmBlockInvitation(r); });
                                    connect(report, &QPushButton::clicked, self,
                                            [self, r] { self->openReport(reportInvitation(r, FollowUp::None)); });
                                    for (QPushButton* b : {accept, decline, block, report})
                                        line->addWidget(b);
                                }
                                readRow(*card);
                                return card;
                            }});
            }
        }
        const QList<SentInvite> sent = o.sent.value_or(QList<SentInvite>{});
        if (!sent.isEmpty()) {
            out.append(headerRow(localized(u"Invitații trimise"_s)));
            for (const SentInvite& si : sent) {
                const bool rowBusy = busy(u"s-"_s, si.id);
                out.append({signatureOf({u"s"_s, QString::number(si.id), opt(si.email), opt(si.status), opt(si.createdAt),
                                         rowBusy ? u"1"_s : u"0"_s}),
                            {2, 16, 56}, [self, si, rowBusy](QWidget* parent) {
                                QLayout* inner = nullptr;
                                QWidget* card = cardRow(parent, inner, false);
                                card->setObjectName(u"sentRow"_s);
                                inner->addWidget(twoLineLabel(nameOrDash(si.email),
                                                              sentInvitationStatusLabel(si.status) + u" · "_s + rowDateText(si.createdAt),
                                                              card));
                                // Stretch on the first item gives the label the spare width and
                                // leaves the button or spinner its own size at the end. The cast
                                // is unchecked, so it holds only as long as cardRow() returns a
                                // box layout here.
                                static_cast<QBoxLayout*>(inner)->setStretch(0, 1);
                                // Only a pending invitation can be cancelled. A missing status
                                // compares unequal to the text, so such a row has neither button
                                // nor spinner, just its two lines.
                                if (si.status == u"pending"_s) {
                                    if (rowBusy) {
                                        inner->addWidget(rowSpinner(card));
                                    } else {
                                        PartnersController* c = self->m_controller;
                                        auto* cancel = rowButton(localized(u"Anulează"_s), StyleRole::None, u"cancelInviteButton"_s, card);
                                        connect(cancel, &QPushButton::clicked, c, [c, si] { c->cancelInvite(si); });
                                        inner->addWidget(cancel);
                                    }
                                }
                                readRow(*card);
                                return card;
                            }});
            }
        }
        // Unlike the other lists, this section keeps its header when it is empty and shows a short
        // text in place of the partners.
        out.append(headerRow(localized(u"Parteneri"_s)));
        const QList<Partner> partnerList = o.partners.value_or(QList<Partner>{});
        if (partnerList.isEmpty()) {
            out.append({u"noPartners"_s, {4, 16, 40}, [](QWidget* parent) {
                            QLayout* inner = nullptr;
                            QWidget* card = cardRow(parent, inner);
                            QLabel* l = textLabel(localized(u"Nu ai încă parteneri de antrenament."_s), TextStyle::Footnote,
                                                  StyleRole::Secondary, card);
                            l->setObjectName(u"noPartnersText"_s);
                            inner->addWidget(l);
                            readRow(*card);
                            return card;
                        }});
        }
        for (const Partner& p : partnerList) {
            // The same kind of key as for invitations: partner 7 is busy while the state holds
            // "p-7", and its three buttons then give way to the spinner.
            const bool rowBusy = busy(u"p-"_s, p.id);
            out.append({signatureOf({u"p"_s, QString::number(p.id), opt(p.name), opt(p.since), rowBusy ? u"1"_s : u"0"_s}),
                        {2, 16, 96}, [self, p, rowBusy](QWidget* parent) {
                            QLayout* inner = nullptr;
                            QWidget* card = cardRow(parent, inner);
                            card->setObjectName(u"partnerRow"_s);
                            inner->addWidget(twoLineLabel(nameOrDash(p.name),
                                                          StringsStore::text(u"Parteneri din %@"_s, {rowDateText(p.since)}), card));
                            ButtonFlow* line = buttonLine(inner);
                            if (rowBusy) {
                                line->addWidget(rowSpinner(card));
                            } else {
                                auto* report = rowButton(localized(u"Raportează"_s), StyleRole::None, u"reportButton"_s, card);
                                auto* remove = rowButton(localized(u"Elimină"_s), StyleRole::None, u"removeButton"_s, card);
                                auto* block = rowButton(localized(u"Blochează"_s), StyleRole::Destructive, u"blockButton"_s, card);
                                connect(report, &QPushButton::clicked, self,
                                        [self, p] { self->openReport(reportPartner(p, FollowUp::None)); });
                                connect(remove, &QPushButton::clicked, self, [self, p] { self->confirmRemovePartner(p); });
                                connect(block, &QPushButton::clicked, self, [self, p] { self->confirmBlockPartner(p); });
                                for (QPushButton* b : {report, remove, block})
                                    line->addWidget(b);
                            }
                            readRow(*card);
                            return card;
                        }});
        }
        // Blocked users are listed from their own part of the overview. Unblocking asks no
        // question first and offers no report, so the button calls the controller directly.
        const QList<Partner> blocked = o.blocked.value_or(QList<Partner>{});
        if (!blocked.isEmpty()) {
            out.append(headerRow(localized(u"Blocați"_s)));
            for (const Partner& b : blocked) {
                const bool rowBusy = busy(u"b-"_s, b.id);
                out.append({signatureOf({u"b"_s, QString::number(b.id), opt(b.name), opt(b.since), rowBusy ? u"1"_s : u"0"_s}),
                            {2, 16, 56}, [self, b, rowBusy](QWidget* parent) {
                                QLayout* inner = nullptr;
                                QWidget* card = cardRow(parent, inner, false);
                                card->setObjectName(u"blockedRow"_s);
                                inner->addWidget(twoLineLabel(nameOrDash(b.name), rowDateText(b.since), card));
                                static_cast<QBoxLayout*>(inner)->setStretch(0, 1);
                                if (rowBusy) {
                                    inner->addWidget(rowSpinner(card));
                                } else {
                                    PartnersController* c = self->m_controller;
                                    auto* unblock = rowButton(localized(u"Deblochează"_s), StyleRole::None, u"unblockButton"_s, card);
                                    connect(unblock, &QPushButton::clicked, c, [c, b] { c->unblock(b); });
                                    inner->addWidget(unblock);
                                }
                                readRow(*card);
                                return card;
                            }});
            }
        }
    }
    // Stands outside the overview block, so a message is shown even when no overview has been
    // loaded, for example after a first load that failed.
    if (s.message)
        out.append(messageRow(*s.message, s.isError));
    return out;
}

// The address lives in the controller's state, not in the field: the form starts with the stored
// text and each edit is written back through setEmail(). A form built anew therefore keeps what
// the user had typed. The `field` output is required by emailInviteRow() and is not used
// afterwards.
QWidget* PartnersView::inviteForm(QWidget* parent)
{
    QLineEdit* field = nullptr;
    PartnersController* c = m_controller;
    QWidget* form = emailInviteRow({c->state().email, c->state().sending, [c](const QString& text) { c->setEmail(text); },
                                    [c] { return c->emailValid(); },
                                    [this, c] {
                                        c->sendInvite();
                                    }},
                                   field, parent);
    form->setObjectName(u"inviteForm"_s);
    return form;
}

// The answer is the button's position in the list given here, so the order of the buttons and the
// numbers in the callback must change together: 0 reports and blocks, 1 only blocks, and anything
// else, Cancel included, does nothing. The callback keeps its own copy of the partner and does not
// depend on the row that was clicked.
void PartnersView::confirmBlockPartner(const Partner& partner)
{
    Alerts::show(this, StringsStore::text(u"Blochezi pe %@?"_s, {nameOrDash(partner.name)}),
                 localized(u"Vrei să raportezi și acest utilizator?"_s),
                 {{localized(u"Raportează și blochează"_s), AlertButton::Role::Destructive},
                  {localized(u"Doar blochează"_s), AlertButton::Role::Destructive},
                  {localized(u"Anulează"_s), AlertButton::Role::Cancel}},
                 [this, partner](int button) {
                     if (button == 0)
                         openReport(reportPartner(partner, FollowUp::BlockPartner));
                     else if (button == 1)
                         m_controller->block(partner);
                 });
}

// Works by button position like confirmBlockPartner(), with removal in place of blocking. With
// button 0 the removal depends on the report being sent; with button 1 the controller removes the
// partner at once.
void PartnersView::confirmRemovePartner(const Partner& partner)
{
    Alerts::show(this, StringsStore::text(u"Elimini partenerul %@?"_s, {nameOrDash(partner.name)}),
                 localized(u"Vrei să raportezi și acest utilizator?"_s),
                 {{localized(u"Raportează și elimină"_s), AlertButton::Role::Destructive},
                  {localized(u"Doar elimină"_s), AlertButton::Role::Destructive},
                  {localized(u"Anulează"_s), AlertButton::Role::Cancel}},
                 [this, partner](int button) {
                     if (button == 0)
                         openReport(reportPartner(partner, FollowUp::RemovePartner));
                     else if (button == 1)
                         m_controller->remove(partner);
                 });
}

// An invitation's sender is blocked through the answer to the invitation, with the action
// "decline_block", and not through block(), which takes a partner. Declining and blocking are thus
// one request. When a report comes first, FollowUp::DeclineBlock carries the same intention along
// with it.
void PartnersView::confirmBlockInvitation(const ReceivedInvite& invite)
{
    Alerts::show(this, StringsStore::text(u"Blochezi pe %@?"_s, {nameOrDash(invite.from)}),
                 localized(u"Invitația va fi respinsă și nu vei mai primi invitații de la această persoană. Vrei să "
                           "raportezi și acest utilizator?"_s),
                 {{localized(u"Raportează și blochează"_s), AlertButton::Role::Destructive},
                  {localized(u"Doar blochează"_s), AlertButton::Role::Destructive},
                  {localized(u"Anulează"_s), AlertButton::Role::Cancel}},
                 [this, invite](int button) {
                     if (button == 0)
                         openReport(reportInvitation(invite, FollowUp::DeclineBlock));
                     else if (button == 1)
                         m_controller->respond(invite, u"decline_block"_s);
                 });
}

void PartnersView::openReport(const ReportTarget& target)
{
    // One report sheet at a time: a second call is ignored while the first sheet exists. The
    // pointer is a QPointer and becomes null by itself once the sheet is deleted, so nothing has
    // to reset it.
    if (m_report)
        return;
    // The sheet's callback outlives this call and could outlive the controller, hence the weak
    // pointer. If the controller is gone, the callback answers with no error, which makes the
    // sheet close instead of staying locked in its sending state.
    QPointer<PartnersController> controller = m_controller;
    auto* sheet = new PartnerReportSheet(
        target,
        [controller, target](const QString& reason, const QString& details,
                             std::function<void(std::optional<QString>)> answered) {
            if (!controller)
                return answered(std::nullopt);
            controller->submitReport(target, reason, details, std::move(answered));
        });
    m_report = sheet;
    // Deletes the sheet after it has been accepted or rejected, which also clears m_report and
    // lets the next report open. deleteLater() waits for the event loop, so the sheet is not
    // destroyed inside its own signal.
    connect(sheet, &QDialog::finished, sheet, &QObject::deleteLater);
    presentSheet(this, sheet);
}

// The report sheet.

PartnerReportSheet::PartnerReportSheet(ReportTarget target, Submit submit, QWidget* parent)
    : QDialog(parent), m_target(std::move(target)), m_submit(std::move(submit))
{
    setObjectName(u"PartnerReportSheet"_s);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 10, 16, 16);
    column->setSpacing(10);

    const SheetBar bar = makeSheetBar(*this, localized(u"Raportează"_s), localized(u"Trimite"_s));
    m_cancel = bar.cancel;
    m_send = bar.confirm;
    m_send->setObjectName(u"sendButton"_s);
    m_busy = bar.busy;
    m_busy->setObjectName(u"sendingSpinner"_s);
    column->addLayout(bar.line);
    connect(m_send, &QPushButton::clicked, this, &PartnerReportSheet::send);

    auto* name = textLabel(m_target.name, TextStyle::Headline, StyleRole::None, this);
    name->setObjectName(u"targetName"_s);
    column->addWidget(name);

    column->addWidget(textLabel(localized(u"Motiv"_s), TextStyle::Footnote, StyleRole::Secondary, this));
    auto* reasons = new QFrame(this);
    Theme::setStyleRole(*reasons, StyleRole::Card);
    auto* reasonColumn = new QVBoxLayout(reasons);
    reasonColumn->setContentsMargins(12, 8, 12, 8);
    // The static list holds the source texts, and localized() is applied for each sheet that is
    // built, so the labels are not fixed to the language of the first one. The second text of each
    // pair is the code sent with the report.
    static const QList<std::pair<QString, QString>> choices{
        {u"Spam"_s, u"spam"_s}, {u"Abuz"_s, u"abuse"_s}, {u"Altceva"_s, u"other"_s}};
    for (const auto& [label, code] : choices) {
        auto* choice = new QRadioButton(localized(label), reasons);
        choice->setObjectName(u"reason_"_s + code);
        // reason() reads the code back from this property, so the choice does not depend on the
        // translated label. The buttons share one parent, which makes Qt keep at most one of them
        // checked.
        choice->setProperty("code", code);
        choice->setChecked(code == u"spam"_s);
        reasonColumn->addWidget(choice);
        m_reasons.append(choice);
    }
    column->addWidget(reasons);

    m_details = new QPlainTextEdit(this);
    m_details->setObjectName(u"detailsField"_s);
    m_details->setPlaceholderText(localized(u"Detalii (opțional)"_s));
    // Tab leaves the field for the next control instead of typing a tab, so the keyboard can reach
    // the rest of the sheet.
    m_details->setTabChangesFocus(true);
    const int line = m_details->fontMetrics().lineSpacing();
    // The field is between three and eight text lines high, plus 16 pixels: with a line spacing of
    // 20 that is 76 to 176 pixels. Longer text scrolls inside it.
    m_details->setMinimumHeight(3 * line + 16);
    m_details->setMaximumHeight(8 * line + 16);
    column->addWidget(m_details);
    m_counter = textLabel({}, TextStyle::Footnote, StyleRole::Secondary, this);
    m_counter->setObjectName(u"detailsCounter"_s);
    column->addWidget(m_counter);
    m_errorLabel = textLabel({}, TextStyle::Footnote, StyleRole::Error, this);
    m_errorLabel->setObjectName(u"reportError"_s);
    column->addWidget(m_errorLabel);
    column->addStretch(1);
    connect(m_details, &QPlainTextEdit::textChanged, this, &PartnerReportSheet::clampDetails);
    // Only text in the details counts as something to lose; a changed reason alone does not.
    // Blanks count too, since the text is not trimmed for this test.
    guardDiscard(*this, [this] { return !m_details->toPlainText().isEmpty(); });
    // Has to come last, since refresh() writes to the counter, the error label and the three bar
    // widgets created above.
    refresh();
}

// Gives the code of the checked button. The fallback equals the choice preselected in the
// constructor, so the caller gets a valid code even if no button is checked.
QString PartnerReportSheet::reason() const
{
    for (QRadioButton* r : m_reasons) {
        if (r->isChecked())
            return r->property("code").toString();
    }
    return u"spam"_s;
}

QSize PartnerReportSheet::sizeHint() const
{
    return {460, QDialog::sizeHint().height()};
}

// Runs after each edit and cuts the text to the permitted length. The helper of the same name
// needs its namespace here, because the member function hides it. Text within the limit is not set
// again, so ordinary typing leaves the cursor alone.
void PartnerReportSheet::clampDetails()
{
    const QString text = m_details->toPlainText();
    const QString clamped = partners::clampDetails(text);
    if (clamped != text) {
        // setPlainText() emits textChanged, which would call this method again from within itself.
        // It also puts the cursor at the start, so the cursor is moved to the end for typing to go
        // on there.
        QSignalBlocker block(m_details);
        m_details->setPlainText(clamped);
        m_details->moveCursor(QTextCursor::End);
    }
    refresh();
}

// Derives the visible state from the text, m_error and m_sending, so the methods that change these
// call it afterwards. The send button and the spinner exclude each other. The counter uses
// visibleLength() rather than the string's own size, which counts UTF-16 units.
void PartnerReportSheet::refresh()
{
    m_counter->setText(StringsStore::text(u"%d/500 caractere"_s, {qint64(visibleLength(m_details->toPlainText()))}));
    m_errorLabel->setText(m_error.value_or(QString()));
    m_errorLabel->setVisible(m_error.has_value());
    m_send->setVisible(!m_sending);
    m_busy->setVisible(m_sending);
    m_cancel->setEnabled(!m_sending);
}

// The flag is set before the submit callback runs, because that callback may answer at once, and
// it also stops a second click from sending the report twice. The details are trimmed for sending
// only; the field keeps the text as typed.
void PartnerReportSheet::send()
{
    if (m_sending)
        return;
    m_sending = true;
    refresh();
    QPointer<PartnerReportSheet> self = this;
    m_submit(reason(), m_details->toPlainText().trimmed(), [self](std::optional<QString> error) {
        if (!self)
            return;
        // Cleared on success and failure alike. Success closes the sheet; a failure leaves it open
        // with the reason and text intact, shows the error and brings back the send button for
        // another try.
        self->m_sending = false;
        if (!error) {
            self->accept();
            return;
        }
        self->m_error = error;
        self->refresh();
    });
}

// QDialog routes Escape and the closing of the window through reject(), so disabling the cancel
// button in refresh() would not be enough to keep the sheet open. A successful send leaves through
// accept(), which this test does not affect.
void PartnerReportSheet::reject()
{
    // No dismissal while the report is on its way.
    if (m_sending)
        return;
    QDialog::reject();
}

} // namespace ztl::partners
