// Per keystroke: the exercise list's filtering and sectioning over 5,000 exercises (target
// under 2 ms); the list's first paint with 5,000 rows (target under 50 ms); and the picker's
// screen opened over 5,000 exercises (first frame under 100 ms, longest main-thread gap under
// 16 ms beyond the idle floor).
#include "api/api_client.h"
#include "api/auth_store.h"
#include "services/service_graph.h"
#include "services/rest_timer.h"
#include "exercises/exercise_picker_list.h"
#include "exercises/exercise_picker_logic.h"
#include "exercises/exercise_picker_view.h"
#include "platform/preferences.h"
#include "platform/secret_store.h"
#include "ui/theme.h"

#include "screen_open_meter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListView>
#include <QPixmap>

#include <cstdio>

using namespace ztl;

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Theme::applyTo(app);
    const QStringList muscles{"CHEST", "BACK", "LEGS", "ABS", "BICEPS", "TRICEPS", "SHOULDERS", "GAMBE"};
    const QStringList equipment{"Barbell", "Dumbbell, Bench", "Cable Machine", "Bodyweight"};
    const QStringList words{"Împins", "Fandări", "Ramat", "Genuflexiuni", "Ridicări", "Flexii", "Extensii"};
    QList<LibraryExercise> all;
    for (int i = 0; i < 5000; ++i) {
        LibraryExercise e;
        e.id = i + 1;
        e.name = words[i % words.size()] + QStringLiteral(" varianta ") + QString::number(i);
        e.muscleGroup = muscles[i % muscles.size()];
        e.equipmentName = equipment[i % equipment.size()];
        e.isBase = 1;
        if (i % 7 == 0)
            e.lastUsedAt = QStringLiteral("2024-05-%1 10:00:00").arg(i % 28 + 1, 2, 10, QLatin1Char('0'));
        if (i % 50 == 0)
            e.isFavorite = 1;
        if (i % 13 == 0)
            e.userId = 1;
        e.usageCount = i % 11;
        all.append(e);
    }
    QList<SearchHaystack> haystacks;
    for (const auto& e : all)
        haystacks.append(SearchHaystack::of(e));

    const QStringList typed{"f", "fa", "fan", "fand", "fanda", "fandar", "fandari", "", "spate", "bara"};
    const int rounds = 20;
    QElapsedTimer t;
    t.start();
    qsizetype sink = 0;
    for (int r = 0; r < rounds; ++r) {
        for (const QString& q : typed)
            sink += visiblePickerSections(pickerSections(all, false, activeQuery(q, {}), {}, &haystacks), false).size();
    }
    const double perKeystroke = double(t.nsecsElapsed()) / 1e6 / (rounds * typed.size());

    auto prefs = Preferences::inMemory();
    auto secrets = SecretStore::inMemory();
    ServiceGraph graph(*prefs, *secrets);
    Services& context = graph.services();
    PickerListInputs in;
    in.exercises = all;
    t.restart();
    ExercisePickerListV2 list(context, in);
    list.resize(460, 800);
    list.show();
    QPixmap frame(list.size());
    list.render(&frame);
    const double firstPaint = double(t.nsecsElapsed()) / 1e6;

    list.hide();
    // The sheet as the builder opens it: built, sized to its hint, shown; its strips, cards
    // and the 5,000-row lists behind the library page all made at once.
    const bench::OpenFigures open = bench::measureOpen([&]() -> QWidget* {
        auto* picker = new ExercisePickerViewV2(context, all);
        picker->resize(picker->sizeHint());
        return picker;
    });

    std::printf("filter+sections per keystroke, 5000 exercises: %.3f ms (target < 2 ms)\n", perKeystroke);
    std::printf("list first paint, 5000 rows: %.1f ms (target < 50 ms)\n", firstPaint);
    bench::printOpen("exercise picker opened, 5000 exercises", open);
    return sink > 0 ? 0 : 1;
}
