#pragma once

#include "planning/workout_builder_controller.h"

#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QScrollArea;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace ztl {

struct ExercisePickerFeed;

class BuilderLineCard;
class BusyIndicator;
class TwoLineLabel;

// The screen on which one scheduled workout is planned or changed, shown as a sheet: the
// details (title, date, time slot, client, notes) and the exercise lines. Enter in a field
// saves when the form can be saved, as "Salvează" does.
class WorkoutBuilderView : public QDialog {
    Q_OBJECT
public:
    WorkoutBuilderView(Services& services, BuilderInputs inputs = {}, QWidget* parent = nullptr);

    WorkoutBuilderController& controller() const { return *m_controller; }
    // The cards made so far, in their lines' order. A long workout's lines below the screen
    // get theirs in slices after the first frame.
    QList<BuilderLineCard*> lineCards() const;
    // The card of line `index`, made now if it is not yet.
    BuilderLineCard* lineCard(int index);
    // Every line has its card, and every card all its line shows.
    bool linesBuilt() const;
    // The exercise picker while it is open.
    QDialog* exerciseChooser() const { return m_chooser; }
    void openChooser(int targetID);
    // The client chooser while it is open.
    QDialog* clientChooser() const { return m_clientChooser; }
    // A phone's screen: the form at open holds little, the lines arrive after the loads.
    QSize sizeHint() const override;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    QWidget* buildDetails();
    void refresh();
    void renderLine(int index);
    void rebuildLines();
    // "Șterge" of a line: the keyboard on its neighbour, the removal said.
    void removeLine(int index);
    // A line without a card holds its place in the form by the estimated height of its card.
    void holdPlace(int index, int height);
    BuilderLineCard* makeCard(int index);
    // Shows cards just made in a shown form.
    void showCards(const QList<BuilderLineCard*>& cards);
    // Makes and builds, in order, the cards in the visible part of the form: all they show
    // there, or only their bases. True when it made anything.
    bool buildVisibleCards(bool whole);
    // The other cards follow in slices of the event loop, a few milliseconds each, while the
    // sheet is shown.
    // `afterFrame`: the next frame, showing what was just built, is painted before the slice.
    void scheduleBuildSlice(bool afterFrame = false);
    void buildSlice();
    // Tab walks the details, then the cards in their order, then "Adaugă exercițiu".
    void placeInTabChain(BuilderLineCard* card);
    // The first control the line's card shows, its base built and in the Tab chain; null without
    // such a line.
    QWidget* firstControlOf(int index);
    void placeCardsInTabChain();
    void renderClientRow();
    void openClientChooser();
    void showSavedAlert();

    Services& m_services;
    WorkoutBuilderController* m_controller;
    bool m_loadStarted = false;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_addExercise = nullptr;
    BusyIndicator* m_saving = nullptr;
    QStackedWidget* m_pages = nullptr;
    QLineEdit* m_title = nullptr;
    QDateEdit* m_date = nullptr;
    QCheckBox* m_includeTime = nullptr;
    QWidget* m_timeRow = nullptr;
    QComboBox* m_timeSlot = nullptr;
    QWidget* m_fixedClient = nullptr;
    TwoLineLabel* m_fixedClientValue = nullptr;
    QPushButton* m_clientMenu = nullptr;
    QLabel* m_clientChoice = nullptr;
    QPlainTextEdit* m_notes = nullptr;
    QWidget* m_details = nullptr;
    QLabel* m_linesHeader = nullptr;
    QVBoxLayout* m_lines = nullptr;
    // One per line, null while the line has none yet.
    QList<BuilderLineCard*> m_cards;
    QScrollArea* m_scroll = nullptr;
    QTimer m_buildSlice;
    QLabel* m_error = nullptr;
    QPointer<QDialog> m_chooser;
    QPointer<QDialog> m_clientChooser;
    std::shared_ptr<ExercisePickerFeed> m_chooserFeed;
    int m_chooserTarget = PickerTarget::newLine;
    QList<LibraryExercise> m_shownLibrary; // the list the open picker was handed last
    bool m_focusedTitle = false;
};

} // namespace ztl
