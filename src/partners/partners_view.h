#pragma once

#include "partners/partner_rows.h"
#include "partners/partners_controller.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

namespace ztl {

class RefreshButton;

struct Services;
class BusyIndicator;

namespace partners {

class RowListView;

// The training-partners screen: invitations left today and the invite form, received and sent
// invitations, partners and blocked users, the status line at the foot.
class PartnersView : public QWidget {
    Q_OBJECT
public:
    explicit PartnersView(Services& services, QWidget* parent = nullptr);

    PartnersController& controller() const { return *m_controller; }
    RowListView& list() const { return *m_list; }
    // The open report sheet, if any.
    QDialog* reportSheet() const { return m_report; }

    void openReport(const ReportTarget& target);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void render();
    QList<RowSpec> rows() const;
    QWidget* inviteForm(QWidget* parent);
    void confirmBlockPartner(const Partner& partner);
    void confirmRemovePartner(const Partner& partner);
    void confirmBlockInvitation(const ReceivedInvite& invite);

    Services& m_services;
    PartnersController* m_controller;
    RowListView* m_list;
    RefreshButton* m_reload = nullptr;
    QPointer<QDialog> m_report;
};

// The report form: reason, optional details (at most 500 visible characters), "Trimite".
// It hands reason and trimmed details to `submit`, which answers with an error text or nothing
// (the sheet then closes).
class PartnerReportSheet : public QDialog {
    Q_OBJECT
public:
    using Submit = std::function<void(const QString& reason, const QString& details,
                                      std::function<void(std::optional<QString> error)> answered)>;
    PartnerReportSheet(ReportTarget target, Submit submit, QWidget* parent = nullptr);

    const ReportTarget& target() const { return m_target; }
    QString reason() const;
    bool sending() const { return m_sending; }
    void send();
    QSize sizeHint() const override;

public slots:
    void reject() override;

private:
    void refresh();
    void clampDetails();

    ReportTarget m_target;
    Submit m_submit;
    bool m_sending = false;
    std::optional<QString> m_error;
    QList<QRadioButton*> m_reasons;
    QPlainTextEdit* m_details = nullptr;
    QLabel* m_counter = nullptr;
    QLabel* m_errorLabel = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_send = nullptr;
    BusyIndicator* m_busy = nullptr;
};

} // namespace partners
} // namespace ztl
