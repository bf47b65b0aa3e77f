#pragma once

#include <QWidget>

#include <functional>

class QLineEdit;
class QPushButton;

namespace ztl {

class BusyIndicator;

// The summary's name section: the field starts with the suggestion, saving hands the name
// trimmed of blanks and tabs to `save`, whose answer marks it saved.
class FreeSummaryName : public QWidget {
    Q_OBJECT
public:
    using Save = std::function<void(const QString& name, std::function<void(bool)> done)>;
    FreeSummaryName(const QString& suggestion, Save save, QWidget* parent = nullptr);

    QLineEdit* field() const { return m_field; }
    QPushButton* saveButton() const { return m_button; }
    bool saved() const { return m_saved; }
    void saveName();

private:
    void render();

    Save m_save;
    QLineEdit* m_field;
    QPushButton* m_button;
    BusyIndicator* m_spinner;
    bool m_saving = false;
    bool m_saved = false;
};

} // namespace ztl
