#pragma once

#include "exercises/exercise_picker_logic.h"
#include "models/library_exercise.h"

#include <QDialog>
#include <QPointer>

#include <functional>
#include <optional>

class QGridLayout;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTimer;
class QVBoxLayout;

namespace ztl {

struct Services;
class ExercisePickerListV2;

// The sheet in which the user chooses one exercise: the library (favourite and recent strips,
// the own-exercises card, the muscle-group grid) or the own exercises, one search field for
// both. A pick emits `selected` and closes the sheet; `changed` says the library may have
// changed (the caller reloads and calls setExercises).
class ExercisePickerViewV2 : public QDialog {
    Q_OBJECT
public:
    ExercisePickerViewV2(Services& context, QList<LibraryExercise> exercises,
                         std::optional<qint64> clientID = std::nullopt, QWidget* parent = nullptr);
    ~ExercisePickerViewV2() override;

    static bool groupOrderLess(const QString& a, const QString& b, const QStringList& order);

    void setExercises(const QList<LibraryExercise>& exercises);
    const QList<LibraryExercise>& exercises() const { return m_exercises; }
    std::optional<qint64> clientID() const { return m_clientID; }

    SocialTab tab() const { return m_tab; }
    void setTab(SocialTab tab);
    QString searchText() const { return m_searchText; }

    // The list on screen in place of the library content, or pushed on top; null when none.
    ExercisePickerListV2* shownList() const;
    // Pushes the list of a group card, or of the own-exercises card (no code).
    void pushGroup(const std::optional<QString>& code);
    void popList();

    void pick(const LibraryExercise& exercise);
    void startPersonalExercise();
    // The personal exercise form while it is open.
    QDialog* personalForm() const { return m_form; }

    QSize sizeHint() const override;
    // The library's strips and cards are all made (they are made a few at a time).
    bool libraryComplete() const;

signals:
    void selected(const ztl::LibraryExercise& exercise);
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildRoot();
    void rebuildLibrary();
    void runLibraryJobs();
    void showSections();
    void refreshContent();
    ExercisePickerListV2* makeList(const QList<LibraryExercise>& exercises, const QString& title,
                                   const std::optional<QString>& code, bool personalOnly, bool pushed);

    Services& m_context;
    QList<LibraryExercise> m_exercises;
    QList<LibraryExercise> m_visible;
    std::optional<qint64> m_clientID;
    SocialTab m_tab = SocialTab::Biblioteca;
    QString m_searchText;

    QStackedWidget* m_nav = nullptr;
    QStackedWidget* m_content = nullptr;
    QWidget* m_library = nullptr;
    QVBoxLayout* m_libraryColumn = nullptr;
    QPushButton* m_close = nullptr;
    QPushButton* m_tabLibrary = nullptr;
    QPushButton* m_tabMine = nullptr;
    QLineEdit* m_search = nullptr;
    ExercisePickerListV2* m_results = nullptr;
    ExercisePickerListV2* m_mine = nullptr;
    QPointer<ExercisePickerListV2> m_pushed;
    std::optional<QString> m_pushedCode;
    bool m_pushedPersonal = false;
    QPointer<QDialog> m_form;
    QTimer* m_libraryTimer = nullptr;
    QList<std::function<QWidget*()>> m_libraryJobs;
    QList<QWidget*> m_libraryOrder;
};

} // namespace ztl
