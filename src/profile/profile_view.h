#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace ztl {

class BusyIndicator;
class ButtonSpinner;
class ProfileController;
struct Services;

// A row of a label and its value (verbatim, on one line, shortened in the middle).
class LabeledRow : public QWidget {
    Q_OBJECT
public:
    LabeledRow(const QString& label, const QString& value, bool accent, QWidget* parent = nullptr);
    QString label() const;
    QString value() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fit();
    QLabel* m_label = nullptr;
    QLabel* m_value = nullptr;
    QString m_fullValue;
};

// The "Profil" tab of both tab sets: the personal-mode card, who is signed in, the health
// section and the partners entry of client-side users, their personal data, the language, the
// feedback, the server address of a super-administrator, the account's actions, data and privacy,
// and the application. Its sections follow the session.
class ProfileView : public QWidget {
    Q_OBJECT
public:
    explicit ProfileView(Services& services, QWidget* parent = nullptr);

    ProfileController& controller() const { return *m_controller; }
    // The sections shown, by object name, top to bottom (tests).
    QStringList sectionNames() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void build();
    void update();
    void addSection(const QString& name, const QString& header, QWidget* body, const QString& footer = {});
    QWidget* modeCard();
    QWidget* header();
    QWidget* partnersRow();
    QWidget* personalData();
    QWidget* languagePicker();
    QWidget* feedbackRow();
    QWidget* serverRow();
    QWidget* accountActions();
    QWidget* dataPrivacy();
    QWidget* appInfo();
    void confirmLogout();
    void offerExport();
    void saveExportCopy(const QString& path);

    Services& m_services;
    ProfileController* m_controller = nullptr;
    QWidget* m_content = nullptr;
    QVBoxLayout* m_sections = nullptr;
    // Parts that follow the controller's state.
    QLabel* m_personalError = nullptr;
    QPushButton* m_modeButton = nullptr;
    BusyIndicator* m_modeBusy = nullptr;
    QLabel* m_badge = nullptr;
    QPushButton* m_exportButton = nullptr;
    ButtonSpinner* m_exportSpinner = nullptr;
    QLabel* m_exportError = nullptr;
    QPushButton* m_exportFileButton = nullptr;
};

} // namespace ztl
