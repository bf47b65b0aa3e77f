// Renders every shared view in both appearances to PNG files for a look by eye, and checks
// the surfaces that would show a wrong colour at once.
#include "platform/preference_keys.h"
#include "support/test_support.h"
#include "ui/shared_views.h"

#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

using namespace ztl;

// Needed for the "appearance" column of gallery_data(), whose values QTest keeps by meta type.
Q_DECLARE_METATYPE(ztl::Appearance)

namespace {

// A null title or status leaves the field unset, while "" sets it to an empty string; the views
// may treat the two differently, so both can be expressed. The fixed date keeps the images the
// same from run to run.
Workout sample(qint64 id, const char* title, const char* status)
{
    Workout w;
    w.id = id;
    if (title)
        w.title = QString::fromUtf8(title);
    if (status)
        w.status = QString(status);
    w.workoutDate = QString("2024-05-01");
    return w;
}

// Five workouts that differ in which fields are filled, so the views meet missing values as well
// as full ones. The order matters: buildGallery() picks them by index.
QList<Workout> samples()
{
    Workout done = sample(1, "Forță: piept și spate", "COMPLETED");
    done.sessionStart = QString("2024-05-01 18:05:00");
    done.sessionFinish = QString("2024-05-01 19:10:00");
    // 3900 seconds is 65 minutes, which agrees with the session times above, 18:05 to 19:10.
    done.totalSeconds = 3900;
    done.pauseSeconds = 420;
    done.volume = 8250.5;
    done.workedGroups = QString("CHEST,BACK,TRICEPS");

    // The title is empty rather than unset, to see what a row shows for it.
    Workout planned = sample(2, "", "SCHEDULED");
    planned.workoutTime = QString("18:30:00");
    planned.workoutDate = QString("2024-05-04");
    // The doubled comma and the space after the last one are deliberate irregularities for
    // whatever splits the list.
    planned.workedGroups = QString("CVADRICEPS,,GLUTES, CALVES");

    // Has a start but no finish, as a session still under way does.
    Workout running = sample(3, "Picioare", "IN_PROGRESS");
    running.sessionStart = QString("2024-05-01 07:45:00");
    running.totalSeconds = 1260;
    running.volume = 1200.0;

    // The title is long enough to strain a row's width, and there are no session times beside the
    // duration.
    Workout solo = sample(4, "Antrenament liber de dimineață cu accent pe mobilitate și trunchi", "DRAFT");
    solo.totalSeconds = 600;
    solo.volume = 250.5;

    // The reverse of the running one: a finish without a start, and a pause without a total. Seven
    // muscle groups test how a row copes with many.
    Workout cancelled = sample(5, "Cardio", "CANCELLED");
    cancelled.trainerID = 9;
    cancelled.sessionFinish = QString("2024-05-01 19:10:00");
    cancelled.pauseSeconds = 90;
    cancelled.workedGroups = QString("ABS,FULL_BODY,ANTEBRATE,TRAPEZ,SHOULDERS,BICEPS,FEMURALI");
    return {done, planned, running, solo, cancelled};
}

QLabel* heading(const QString& text)
{
    auto* l = new QLabel(text);
    l->setFont(Theme::font(TextStyle::Title3, QFont::DemiBold));
    return l;
}

// The box's layout takes over the content, so the caller hands over ownership. With a padding of 0
// the content reaches the card's edges, as the empty states below are laid out.
QWidget* card(QWidget* content, int padding = 14)
{
    auto* box = new QWidget;
    box->setAttribute(Qt::WA_StyledBackground);
    Theme::setStyleRole(*box, StyleRole::Card);
    auto* l = new QVBoxLayout(box);
    l->setContentsMargins(padding, padding, padding, padding);
    l->addWidget(content);
    return box;
}

QWidget* buildGallery()
{
    auto* root = new QWidget;
    root->setObjectName("gallery");
    root->setFixedWidth(1100);
    auto* grid = new QGridLayout(root);
    grid->setContentsMargins(24, 24, 24, 24);
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(12);
    const QList<Workout> workouts = samples();

    // Left: badges, rows as widgets and links, stats bars.
    auto* left = new QVBoxLayout;
    left->setSpacing(12);
    left->addWidget(heading("StatusBadge"));
    auto* badges = new QHBoxLayout;
    badges->setSpacing(8);
    // ARCHIVED is used by none of the samples; it shows how the badge renders a further code. The
    // badge after the loop covers having no status at all.
    for (const char* code : {"DRAFT", "SCHEDULED", "IN_PROGRESS", "COMPLETED", "CANCELLED", "ARCHIVED"})
        badges->addWidget(new StatusBadge(QString(code)));
    auto* absent = new StatusBadge(std::nullopt);
    absent->setObjectName("absentBadge");
    badges->addWidget(absent);
    badges->addStretch(1);
    left->addLayout(badges);

    left->addWidget(heading("WorkoutRow (showSource) · workoutRowLink"));
    auto* rows = new QWidget;
    auto* rowColumn = new QVBoxLayout(rows);
    rowColumn->setContentsMargins(0, 0, 0, 0);
    rowColumn->setSpacing(8);
    // The first three workouts are also shown by the list on the right, so widget rows and
    // delegate rows can be compared side by side.
    for (int i = 0; i < 3; ++i)
        rowColumn->addWidget(new WorkoutRow(workouts.at(i), true));
    rowColumn->addWidget(new WorkoutRow(workouts.at(3), true));
    WorkoutRowLink* pressed = workoutRowLink(workouts.at(4));
    pressed->setObjectName("pressedLink");
    // Paints the pressed look without a mouse event, which a still image could not otherwise
    // capture.
    pressed->setDown(true);
    rowColumn->addWidget(pressed);
    left->addWidget(card(rows));

    left->addWidget(heading("SessionStatsBar"));
    // The bars cover a full session, one without a pause, and one with a pause but no total or
    // volume. The index goes into the object name, and gallery() samples "statsBar0".
    for (int i : {0, 3, 4}) {
        auto* bar = new SessionStatsBar(workouts.at(i));
        bar->setObjectName(QString("statsBar%1").arg(i));
        left->addWidget(bar);
    }
    left->addStretch(1);
    grid->addLayout(left, 0, 0);

    // Right: a list as an item view, and two empty states.
    auto* right = new QVBoxLayout;
    right->setSpacing(12);
    right->addWidget(heading("WorkoutListModel + WorkoutRowDelegate"));
    auto* list = new QListView;
    list->setObjectName("workoutList");
    // A view does not take ownership of its model or delegate, so both get the list as parent and
    // are deleted with it.
    auto* model = new WorkoutListModel(list);
    model->setWorkouts(workouts.mid(0, 3));
    list->setModel(model);
    list->setItemDelegate(new WorkoutRowDelegate(false, list));
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Sums the row hints with 4 px to spare so that all rows show without scrolling; three rows of
    // 60 px would give 184. The model and the delegate must be set first, as the hints come from
    // them.
    int listHeight = 4;
    for (int i = 0; i < model->rowCount(); ++i)
        listHeight += list->sizeHintForRow(i);
    list->setFixedHeight(listHeight);
    // Also selects the row in the view's default selection mode. It must follow setModel(), which
    // gives the view a new selection model.
    list->setCurrentIndex(model->index(0));
    right->addWidget(list);

    right->addWidget(heading("EmptyStateView"));
    auto* empties = new QHBoxLayout;
    // The action text and callback give this state its button, which gallery() finds as
    // "emptyStateAction". Nothing clicks it, so the callback is empty. The second state passes
    // neither.
    auto* failed = new EmptyStateView("wifi.exclamationmark", "Eroare", QString("The Internet connection appears to be offline."),
                                      QString("Încearcă din nou"), [] {});
    // Both states get the same height and stretch so that the two cards line up.
    failed->setFixedHeight(300);
    empties->addWidget(card(failed, 0), 1);
    auto* empty = new EmptyStateView("dumbbell", "Niciun antrenament",
                                     QString("Antrenamentele programate de antrenorul tău vor apărea aici."));
    empty->setFixedHeight(300);
    empties->addWidget(card(empty, 0), 1);
    right->addLayout(empties);
    right->addStretch(1);
    grid->addLayout(right, 0, 1);
    // Equal stretch shares the 1028 px left after margins and spacing, 514 px a column where the
    // contents' minimum widths allow it.
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    return root;
}

} // namespace

class TestViewsGallery : public QObject {
    Q_OBJECT

    std::unique_ptr<test::ScopedPreferences> prefs;

private slots:
    void initTestCase()
    {
        // Kept in a member so that the preferences scope outlasts this function and covers the
        // data rows. The language is set before any view is built, so their texts come out in
        // Romanian. In prefs::appLanguage the name before :: is looked up as a namespace, so the
        // member of the same name does not hide it.
        prefs = std::make_unique<test::ScopedPreferences>();
        (*prefs)->set(prefs::appLanguage, QStringLiteral("ro"));
        Theme::applyTo(*qobject_cast<QApplication*>(QCoreApplication::instance()));
        QVERIFY(QDir().mkpath(ZTL_GALLERY_DIR));
    }

    // Ends the preferences scope at a fixed point, after the last data row.
    void cleanupTestCase() { prefs.reset(); }

    void gallery_data()
    {
        QTest::addColumn<Appearance>("appearance");
        QTest::addColumn<QString>("file");
        QTest::newRow("light") << Appearance::Light << "shared-views-light.png";
        QTest::newRow("dark") << Appearance::Dark << "shared-views-dark.png";
    }

    void gallery()
    {
        QFETCH(Appearance, appearance);
        QFETCH(QString, file);
        // Comes before the build so that colours the views take while being constructed belong to
        // this row's appearance.
        Theme::setForcedAppearance(appearance);
        std::unique_ptr<QWidget> root(buildGallery());
        root->adjustSize();
        const QImage image = root->grab().toImage();
        const QString path = QDir(ZTL_GALLERY_DIR).filePath(file);
        // Written before any colour is compared, so a failed check still leaves the picture to
        // look at.
        QVERIFY(image.save(path));
        qInfo("%s", qPrintable(path));

        // Like the list and the button below, the named widget must exist; its point is mapped to
        // the root because the image covers the whole gallery.
        const auto at = [&](const char* name, QPoint p) {
            auto* w = root->findChild<QWidget*>(name);
            return image.pixelColor(w->mapTo(root.get(), p));
        };
        QCOMPARE(image.pixelColor(4, 4), Color::ztlBackground(appearance));
        // A selected row keeps the screen's surface: the delegate draws no selection colour.
        auto* list = root->findChild<QListView*>("workoutList");
        // Checked first because the pixel test after it would also pass for an unselected row and
        // prove nothing. The empty braces are the invalid parent index of a flat list.
        QVERIFY(list->selectionModel()->isRowSelected(0, {}));
        // Near the right edge and 4 px down, the point falls in the first row and away from its
        // text.
        QCOMPARE(at("workoutList", QPoint(list->width() - 4, 4)), Color::ztlBackground(appearance));
        auto* button = root->findChild<QPushButton*>("emptyStateAction");
        // Halfway across and 3 px down avoids both the rounded corners and the label.
        QCOMPARE(at("emptyStateAction", QPoint(button->width() / 2, 3)), Color::ztlAccent(appearance));
        // The stats bar's surface: the accent at 6 % over the screen background.
        QColor soft = Color::ztlAccent(appearance);
        // An alpha of 0.06 is 15 of 255, so a channel that is 255 in the background and 0 in the
        // accent would come out as 240.
        soft.setAlphaF(0.06f);
        QImage blend(1, 1, QImage::Format_ARGB32_Premultiplied);
        blend.fill(Color::ztlBackground(appearance));
        // The expected colour is blended by QPainter rather than by hand, so its rounding matches
        // that of real painting. The temporary painter is destroyed at the end of the statement,
        // which finishes the drawing before the pixel is read.
        QPainter(&blend).fillRect(blend.rect(), soft);
        QCOMPARE(at("statsBar0", QPoint(20, 5)), blend.pixelColor(0, 0));
    }
};

QTEST_MAIN(TestViewsGallery)
#include "tst_views_gallery.moc"
