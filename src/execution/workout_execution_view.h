#pragma once

#include "execution/execution_controller.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace ztl {

class EmptyStateView;
class FullScreenPhoto;
class RestPopupView;
class SessionColumn;
class SessionFinishToolbarButton;
class SessionSummaryView;

// A planned workout executed set by set, also by a trainer for a client (Coach Mode). The
// session loads when the screen is first shown; the rest cover follows the application's rest
// timer; the summary replaces the content once the session is finished.
class WorkoutExecutionView : public QWidget {
    Q_OBJECT
public:
    WorkoutExecutionView(Services& services, ExecutionInputs inputs, QWidget* parent = nullptr);

    ExecutionController& controller() const { return *m_controller; }
    SessionColumn* column() const { return m_column; }
    RestPopupView* restPopup() const { return m_restPopup; }

signals:
    // Back, or the summary's "Gata".
    void closeRequested();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void render();
    void openPhoto(const QUrl& url, const QString& name);

    Services& m_services;
    ExecutionController* m_controller;
    bool m_started = false;
    bool m_toldStart = false;
    QToolButton* m_back;
    QLabel* m_title;
    SessionFinishToolbarButton* m_finish;
    QStackedWidget* m_area;
    QWidget* m_loading;
    QWidget* m_errorHolder;
    EmptyStateView* m_errorView = nullptr;
    SessionColumn* m_column;
    RestPopupView* m_restPopup;
    QPointer<FullScreenPhoto> m_photo;
    QPointer<SessionSummaryView> m_summary;
    QWidget* m_banner = nullptr;
};

} // namespace ztl
