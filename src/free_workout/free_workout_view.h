#pragma once

#include "models/library_exercise.h"
#include "models/session.h"

#include <QPointer>
#include <QSet>
#include <QWidget>

#include <memory>
#include <optional>

class QDialog;
class QLabel;
class QStackedWidget;
class QToolButton;

namespace ztl {

class EmptyStateView;
struct ExercisePickerFeed;
class FreeActiveView;
class FreeAddExerciseSheet;
class FreeStartScreen;
class FreeWorkoutController;
class FullScreenPhoto;
class RestPopupView;
class SessionFinishToolbarButton;
class SessionSummaryView;
struct Services;

// The free workout screen: finds the user's running free workout, or starts one with the
// first exercise added. Draws its own top bar (back, title, finish); the rest cover, a photo
// and the summary lie over the whole screen.
class FreeWorkoutView : public QWidget {
    Q_OBJECT
public:
    explicit FreeWorkoutView(Services& services, QWidget* parent = nullptr);
    // Calls under way outlive the screen on its controller.
    ~FreeWorkoutView() override;

    FreeWorkoutController& controller() const { return *m_controller; }
    FreeStartScreen* startScreen() const { return m_start; }
    FreeActiveView* activeView() const { return m_active; }
    SessionFinishToolbarButton* finishButton() const { return m_finish; }
    RestPopupView* restPopup() const { return m_restPopup; }
    // Out of line: openers include this header without the overlays' types.
    QDialog* picker() const;
    FreeAddExerciseSheet* addSheet() const;
    SessionSummaryView* summary() const;

    void openPicker();

signals:
    // The screen is done (finished or left); its opener removes it.
    void closeRequested();
    // The start screen's "Repetă un antrenament anterior": the opener shows the workout history.
    void repeatRequested();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void render();
    void openAddSheet(const LibraryExercise& exercise);
    void confirmRemoval(const SessionExercise& exercise);
    void confirmFinish();
    // The web service lost the running workout: the user hears of it before it is replaced.
    void tellLost(bool adding);
    // The keyboard where the shown page begins: the start's button or the next set once the
    // workout has loaded, the first set of an exercise just added.
    void landKeyboard(bool startShown);
    void openPhoto(const QUrl& url, const QString& name);
    void openShare();
    void showSummary();

    Services& m_services;
    FreeWorkoutController* m_controller;
    bool m_started = false;
    bool m_landed = false;
    // The exercises before an add under way, to find the added one.
    std::optional<QSet<qint64>> m_exercisesBeforeAdd;
    QToolButton* m_back;
    SessionFinishToolbarButton* m_finish;
    QStackedWidget* m_area;
    QWidget* m_errorHolder;
    EmptyStateView* m_errorView = nullptr;
    FreeStartScreen* m_start;
    FreeActiveView* m_active;
    RestPopupView* m_restPopup;
    QPointer<QDialog> m_picker;
    std::shared_ptr<ExercisePickerFeed> m_pickerFeed;
    QPointer<FreeAddExerciseSheet> m_addSheet;
    std::optional<LibraryExercise> m_picked;
    QPointer<FullScreenPhoto> m_photo;
    QPointer<SessionSummaryView> m_summary;
    QPointer<QWidget> m_banner;
    qint64 m_bannerFor = 0;
};

} // namespace ztl
