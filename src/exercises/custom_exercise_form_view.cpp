/*
 * Shows the exercise form and passes input on to its controller, which holds the values. Data runs
 * in a circle: widget signals call the controller's setters and actions, its changed() signal
 * leads to refresh(), and that sets buttons, error, progress and preview from the state. The text
 * fields are loaded from the state just once, at the first showing. A success or a dismissal ends
 * in finish(), and because receivers of the signals on that way may delete the form, it is checked
 * for life after each of them.
 */
#include "exercises/custom_exercise_form_view.h"

#include "api/api_client.h"
#include "services/services.h"
#include "core/interface_language.h"
#include "core/muscle_codes.h"
#include "exercises/exercise_photo.h"
#include "ui/sheets.h"
#include "ui/alerts.h"
#include "ui/busy_indicator.h"
#include "ui/cached_image.h"
#include "ui/discard_guard.h"
#include "ui/icons.h"
#include "ui/shared_views.h"
#include "ui/theme.h"
#include "ui/wheel_guard.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace ztl {

namespace {

// The photo box: the new photo fitted, else the stored photo (a CachedImage child), else the
// empty-photo placeholder; clipped to a rounded rectangle.
class PhotoPreviewBox final : public QWidget {
public:
    // The height is fixed and the width follows the card, so the layout does not jump when photos
    // of different shapes are shown.
    explicit PhotoPreviewBox(QWidget* parent) : QWidget(parent)
    {
        setObjectName(u"photoPreview"_s);
        setFixedHeight(150);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    // A null image brings the placeholder back.
    void setImage(QImage image)
    {
        m_image = std::move(image);
        update();
    }
    const QImage& image() const { return m_image; }

protected:
    // Paints the new photo or the placeholder only. A stored photo is a child widget, and Qt
    // paints children over their parent, so it covers the placeholder.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), 10, 10);
        p.setClipPath(clip);
        p.fillRect(rect(), Color::ztlCard2());
        if (!m_image.isNull()) {
            // Fits the whole image and centres it. In a box of 400 by 150, an image of 1200 by 900
            // shrinks to 200 by 150 and starts at x 100, y 0.
            const QSizeF fitted = m_image.deviceIndependentSize().scaled(QSizeF(width(), height()), Qt::KeepAspectRatio);
            const QRectF target(QPointF((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted);
            p.drawImage(target, m_image);
            return;
        }
        QColor tertiary = Color::ztlTextSecondary();
        tertiary.setAlphaF(0.6f);
        const QPixmap glyph = Icons::pixmap(u"camera.viewfinder", tertiary, 34, devicePixelRatioF());
        // The glyph measures 34 logical units whatever the screen's pixel ratio. In a box of 400
        // by 150 it starts at 183, 58.
        p.drawPixmap(QPointF((width() - 34) / 2.0, (height() - 34) / 2.0), glyph);
    }

private:
    QImage m_image;
};

// Takes the source text and translates it here, so callers pass it untranslated; photoButton()
// does the same.
QLabel* sectionHeader(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(localized(text), parent);
    label->setTextFormat(Qt::PlainText);
    label->setFont(Theme::font(TextStyle::Footnote, QFont::DemiBold));
    Theme::setStyleRole(*label, StyleRole::Secondary);
    return label;
}

// The card comes with a vertical layout, to which callers add their rows through layout().
// buildLayout() casts to that type, so the kind of layout must not change alone.
QFrame* sectionCard(QWidget* parent)
{
    auto* card = new QFrame(parent);
    Theme::setStyleRole(*card, StyleRole::Card);
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->setSpacing(10);
    return card;
}

// The destructive flag picks the icon's tint and the button's style together, so that the two
// agree.
QPushButton* photoButton(const QString& objectName, const QString& text, QStringView symbol, bool destructive,
                         QWidget* parent)
{
    const QColor tint = destructive ? Color::ztlDanger() : Color::ztlAccent();
    auto* button = new QPushButton(Icons::icon(symbol, tint, 18), localized(text), parent);
    button->setObjectName(objectName);
    Theme::setStyleRole(*button, destructive ? StyleRole::Destructive : StyleRole::Plain);
    return button;
}

} // namespace

CustomExerciseFormView::CustomExerciseFormView(Services& context, std::optional<LibraryExercise> exercise,
                                               QWidget* parent)
    : QDialog(parent), m_context(context),
      m_controller(new CustomExerciseFormController(context.api, std::move(exercise), this))
{
    setObjectName(u"CustomExerciseFormView"_s);
    setModal(true);
    // Needs the controller, which the initializer list has made: widgets connect to its slots. It
    // must also come before the first refresh(), which uses the widgets without checking them,
    // except for the delete button.
    buildLayout();
    guardWheel(*this);
    // Asked of the controller at the time of dismissal. During a save or a delete it answers no,
    // because that work goes on after the form closes.
    guardDiscard(*this, [this] { return m_controller->hasChanges(); });
    connect(m_controller, &CustomExerciseFormController::changed, this, &CustomExerciseFormView::refresh);
    connect(m_controller, &CustomExerciseFormController::saved, this, &CustomExerciseFormView::succeeded);
    refresh();
}

CustomExerciseFormView::~CustomExerciseFormView() = default;

QSize CustomExerciseFormView::sizeHint() const
{
    // The whole form at once where the window has room (at least the photo and the details);
    // it scrolls inside a smaller window.
    const int whole = m_bar->sizeHint().height() + m_scroll->widget()->sizeHint().height();
    // A bar of 50 and a content of 700 ask for 750; with a content of 500 the sum is 550 and the
    // minimum of 640 applies.
    return {460, std::max(640, whole)};
}

// Sets up both ways to the opener: this connection serves while the form lives, and the
// controller's copy serves once it is gone, so a success is reported by one of them. Call it once,
// before a save or a delete, as each call with a complete opener adds a connection and would
// repeat the report.
void CustomExerciseFormView::setOpener(Opener opener)
{
    if (opener.context && opener.onChanged)
        connect(this, &CustomExerciseFormView::saved, opener.context, opener.onChanged);
    // Moved from last, because the connection above still reads it.
    m_controller->setOpener(std::move(opener));
}

void CustomExerciseFormView::buildLayout()
{
    const QString title = localized(isEditing() ? u"Editează exercițiul"_s : u"Exercițiu personal"_s);
    setWindowTitle(title);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // Navigation bar: "Anulează" in the cancellation position, the inline title centred.
    auto* bar = new QWidget(this);
    m_bar = bar;
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(12, 10, 12, 10);
    m_cancel = new QPushButton(localized(u"Anulează"_s), bar);
    m_cancel->setObjectName(u"cancel"_s);
    Theme::setStyleRole(*m_cancel, StyleRole::Plain);
    m_title = new QLabel(title, bar);
    m_title->setObjectName(u"title"_s);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setFont(Theme::font(TextStyle::Headline));
    m_title->setAlignment(Qt::AlignCenter);
    barLayout->addWidget(m_cancel);
    barLayout->addWidget(m_title, 1);
    // Balances the cancel button. Without this space the title would be centred in what the button
    // leaves over, not in the whole bar.
    barLayout->addSpacing(m_cancel->sizeHint().width());
    outer->addWidget(bar);

    auto* scroll = columnScroll(this);
    m_scroll = scroll;
    scroll->setObjectName(u"formScroll"_s);
    auto* content = new QWidget(scroll);
    auto* form = new QVBoxLayout(content);
    form->setContentsMargins(16, 8, 16, 16);
    form->setSpacing(6);
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);

    // "Poză"
    form->addWidget(sectionHeader(u"Poză"_s, content));
    QFrame* photoCard = sectionCard(content);
    auto* preview = new PhotoPreviewBox(photoCard);
    m_preview = preview;
    // Starts without an address; refreshPreview() sets one when a stored photo is to be shown.
    m_storedPhoto = new CachedImage(m_context.images, std::nullopt, ContentMode::Fit, nullptr, preview);
    m_storedPhoto->setObjectName(u"storedPhoto"_s);
    m_storedPhoto->setPlaceholderColor(Color::ztlCard2());
    auto* previewLayout = new QVBoxLayout(preview);
    previewLayout->setContentsMargins(0, 0, 0, 0);
    previewLayout->addWidget(m_storedPhoto);
    photoCard->layout()->addWidget(preview);
    m_changePhoto = photoButton(u"changePhoto"_s, u"Schimbă fotografia"_s, u"arrow.2.squarepath", false, photoCard);
    m_removePhoto = photoButton(u"removePhoto"_s, u"Șterge fotografia"_s, u"trash", true, photoCard);
    m_takePhoto = photoButton(u"takePhoto"_s, u"Fă o fotografie"_s, u"camera", false, photoCard);
    m_galleryPhoto = photoButton(u"galleryPhoto"_s, u"Alege din galerie"_s, u"photo.on.rectangle", false, photoCard);
    // All four buttons are in the layout from the start, and refresh() shows those that fit the
    // photo state.
    for (QPushButton* b : {m_changePhoto, m_removePhoto, m_takePhoto, m_galleryPhoto})
        photoCard->layout()->addWidget(b);
    form->addWidget(photoCard);
    form->addSpacing(10);

    // "Detalii"
    form->addWidget(sectionHeader(u"Detalii"_s, content));
    QFrame* details = sectionCard(content);
    m_name = new QLineEdit(details);
    m_name->setObjectName(u"name"_s);
    m_name->setPlaceholderText(localized(u"Nume exercițiu *"_s));
    m_name->setAccessibleName(m_name->placeholderText());
    details->layout()->addWidget(m_name);

    auto* muscleRow = new QHBoxLayout;
    auto* muscleLabel = new QLabel(localized(u"Grupa musculară"_s), details);
    muscleLabel->setTextFormat(Qt::PlainText);
    m_muscle = new QComboBox(details);
    m_muscle->setObjectName(u"muscle"_s);
    // Each row carries its code as item data beside the translated label. Loading and choosing go
    // by the code, so they do not depend on the interface language.
    for (const MuscleCode& entry : MuscleCode::all())
        m_muscle->addItem(localized(entry.label), entry.code);
    muscleLabel->setBuddy(m_muscle);
    muscleRow->addWidget(muscleLabel, 1);
    muscleRow->addWidget(m_muscle);
    // layout() returns a plain QLayout, which cannot take a nested layout through addLayout();
    // sectionCard() guarantees the vertical one.
    static_cast<QVBoxLayout*>(details->layout())->addLayout(muscleRow);

    m_equipment = new QLineEdit(details);
    m_equipment->setObjectName(u"equipment"_s);
    m_equipment->setPlaceholderText(localized(u"Echipament (ex: aparat Technogym)"_s));
    m_equipment->setAccessibleName(m_equipment->placeholderText());
    details->layout()->addWidget(m_equipment);

    m_description = new QPlainTextEdit(details);
    m_description->setObjectName(u"description"_s);
    m_description->setAccessibleName(localized(u"Descriere"_s));
    // Tab moves on, as from every multi-line field; a tab is no part of a description.
    m_description->setTabChangesFocus(true);
    m_description->setMinimumHeight(90);
    m_description->setMaximumHeight(160);
    details->layout()->addWidget(m_description);
    form->addWidget(details);
    form->addSpacing(10);

    // The last failure, verbatim.
    m_error = new QLabel(content);
    m_error->setObjectName(u"error"_s);
    m_error->setTextFormat(Qt::PlainText);
    m_error->setWordWrap(true);
    m_error->setFont(Theme::font(TextStyle::Footnote));
    Theme::setStyleRole(*m_error, StyleRole::Error);
    form->addWidget(m_error);

    // Actions.
    m_save = new QPushButton(localized(u"Salvează"_s), content);
    m_save->setObjectName(u"save"_s);
    m_save->setFont(Theme::font(TextStyle::Headline));
    m_save->setMinimumHeight(44);
    Theme::setStyleRole(*m_save, StyleRole::Prominent);
    auto* saveLayout = new QHBoxLayout(m_save);
    saveLayout->setContentsMargins(0, 0, 0, 0);
    // Lies inside the save button, whose text refresh() empties while busy so that the two do not
    // overlap.
    m_saveSpinner = new BusyIndicator(22, m_save);
    m_saveSpinner->setObjectName(u"saveSpinner"_s);
    saveLayout->addWidget(m_saveSpinner, 0, Qt::AlignCenter);
    form->addWidget(m_save);

    m_progress = new QProgressBar(content);
    m_progress->setObjectName(u"uploadProgress"_s);
    m_progress->setTextVisible(false);
    m_progress->setMaximumHeight(6);
    form->addWidget(m_progress);

    // Create mode has nothing to delete and makes no button, which is why refresh() tests the
    // pointer.
    if (isEditing()) {
        m_delete = new QPushButton(localized(u"Șterge exercițiul"_s), content);
        m_delete->setObjectName(u"delete"_s);
        m_delete->setMinimumHeight(40);
        Theme::setStyleRole(*m_delete, StyleRole::Destructive);
        form->addWidget(m_delete);
        connect(m_delete, &QPushButton::clicked, this, &CustomExerciseFormView::confirmDelete);
    }
    form->addStretch(1);
    clearDefaultButtons(this);

    // This button also stops a running save, unlike the other ways of closing, which go through
    // reject() and let it continue.
    connect(m_cancel, &QPushButton::clicked, this, &CustomExerciseFormView::cancel);
    connect(m_save, &QPushButton::clicked, m_controller, &CustomExerciseFormController::save);
    connect(m_changePhoto, &QPushButton::clicked, this, &CustomExerciseFormView::chooseSource);
    connect(m_removePhoto, &QPushButton::clicked, m_controller, &CustomExerciseFormController::removePhoto);
    connect(m_takePhoto, &QPushButton::clicked, this, &CustomExerciseFormView::takePhoto);
    connect(m_galleryPhoto, &QPushButton::clicked, this, &CustomExerciseFormView::pickFromGallery);
    connect(m_name, &QLineEdit::textChanged, m_controller, &CustomExerciseFormController::setName);
    connect(m_name, &QLineEdit::returnPressed, this, &CustomExerciseFormView::submit);
    connect(m_equipment, &QLineEdit::returnPressed, this, &CustomExerciseFormView::submit);
    connect(m_equipment, &QLineEdit::textChanged, m_controller, &CustomExerciseFormController::setEquipment);
    // This signal carries no text, unlike that of the line edits, so the whole text is fetched at
    // each change.
    connect(m_description, &QPlainTextEdit::textChanged, m_controller,
            [this] { m_controller->setDescription(m_description->toPlainText()); });
    // Only a choice of the user replaces the loaded code (alias or unknown codes included).
    connect(m_muscle, &QComboBox::activated, m_controller,
            [this](int index) { m_controller->setMuscle(m_muscle->itemData(index).toString()); });
}

void CustomExerciseFormView::showEvent(QShowEvent* event)
{
    // Filled once: a later appearance (after the camera screen) keeps what was typed.
    if (!m_controller->isFilled()) {
        // The initial group is read here, at the first showing, and has no effect if set later.
        // fill() has to come before loadFields(), which copies the filled state into the widgets.
        m_controller->fill(m_initialMuscleGroup);
        loadFields();
        m_name->setFocus();
    }
    QDialog::showEvent(event);
}

void CustomExerciseFormView::loadFields()
{
    const CustomExerciseFormState& state = m_controller->state();
    // Setting the texts must not pass for typing: unblocked, each one would be written back to the
    // controller through its setter. The muscle picker needs no blocker, as its connected signal
    // is sent only for a choice by the user.
    const QSignalBlocker blockName(m_name), blockEquipment(m_equipment), blockDescription(m_description);
    m_name->setText(state.name);
    m_equipment->setText(state.equipment);
    m_description->setPlainText(state.description);
    // An unknown code gives index -1, so no row is marked, while the state keeps the code and a
    // save sends it unchanged.
    m_muscle->setCurrentIndex(m_muscle->findData(shownMuscleCode(state.muscle)));
}

// Sets every changing part from the state alone, so it can run at any time and in any number. It
// leaves the text fields alone, because rewriting them at each key press would disturb the cursor.
void CustomExerciseFormView::refresh()
{
    const CustomExerciseFormState& state = m_controller->state();
    const bool photo = customExerciseHasPhoto(state, m_controller->exercise());
    const bool camera = ExercisePhotoSources::cameraAvailable();
    m_changePhoto->setVisible(photo);
    m_removePhoto->setVisible(photo);
    // Without a photo the sources are offered directly, the camera only if there is one. With a
    // photo, the change button asks for the source instead.
    m_takePhoto->setVisible(!photo && camera);
    m_galleryPhoto->setVisible(!photo);
    for (QPushButton* b : {m_changePhoto, m_removePhoto, m_takePhoto, m_galleryPhoto})
        b->setEnabled(!state.busy);
    refreshPreview();

    m_error->setVisible(state.errorMessage.has_value());
    m_error->setText(state.errorMessage.value_or(QString()));

    m_save->setEnabled(canSaveCustomExercise(state));
    // Busy covers a delete as well as a save, so the spinner turns for both; the progress bar
    // below appears for an upload only.
    m_save->setText(state.busy ? QString() : localized(u"Salvează"_s));
    m_saveSpinner->setVisible(state.busy);
    m_progress->setVisible(state.busy && state.uploading);
    if (state.uploadPermille) {
        // The range matches the controller's permille: a value of 250 fills a quarter of the bar.
        m_progress->setRange(0, 1000);
        m_progress->setValue(*state.uploadPermille);
    } else {
        // A range from 0 to 0 makes QProgressBar show activity without an amount, until the first
        // usable progress report.
        m_progress->setRange(0, 0);
    }
    if (m_delete)
        m_delete->setEnabled(!state.busy);
}

void CustomExerciseFormView::refreshPreview()
{
    const CustomExerciseFormState& state = m_controller->state();
    const std::optional<LibraryExercise>& exercise = m_controller->exercise();
    // The member has a base type because the box class is local to this file; buildLayout() puts
    // nothing else in it.
    auto* box = static_cast<PhotoPreviewBox*>(m_preview);
    // Decodes only when the bytes differ from those shown. refresh() also runs for each letter of
    // the name and each progress report, where decoding again would be wasted work.
    if (state.newPhotoData != m_shownPhoto) {
        m_shownPhoto = state.newPhotoData;
        box->setImage(m_shownPhoto ? QImage::fromData(*m_shownPhoto) : QImage());
    }
    // Goes by the decoded image, not by the bytes, so data that gives no image leaves the stored
    // photo in view.
    const bool newShown = !box->image().isNull();
    std::optional<QUrl> stored;
    if (!newShown && exercise && state.keepExisting)
        stored = m_context.api.absoluteURL(exercise->imageURL);
    // The address is set only when it differs, so that frequent refreshes do not set the same
    // photo again.
    if (stored && m_storedPhoto->url() != stored)
        m_storedPhoto->setUrl(stored);
    m_storedPhoto->setVisible(stored.has_value());
}

// Reports first and closes after. A receiver of saved() may delete the form, and then there is
// nothing left to close.
void CustomExerciseFormView::succeeded()
{
    QPointer<CustomExerciseFormView> self(this);
    emit saved();
    if (self)
        finish(true);
}

void CustomExerciseFormView::submit()
{
    // The save checks the name and a save already running itself.
    m_controller->save();
}

void CustomExerciseFormView::cancel()
{
    // Stops a save only; a delete already sent goes on and still reports to the opener.
    m_controller->cancelSave();
    finish(false);
}

// Reached by Escape and by closing the window. A running save is left to finish in the background.
void CustomExerciseFormView::reject()
{
    finish(false);
}

// The common end of each way out. It calls QDialog::done() directly, since going through reject()
// would lead back here.
void CustomExerciseFormView::finish(bool accepted)
{
    QPointer<CustomExerciseFormView> self(this);
    emit dismissed();
    if (self)
        QDialog::done(accepted ? Accepted : Rejected);
}

void CustomExerciseFormView::confirmDelete()
{
    // A click that arrives during a save or a delete asks nothing.
    if (!isEditing() || state().busy)
        return;
    Alerts::show(this, localized(u"Ștergi definitiv acest exercițiu personal?"_s), {},
                 {{localized(u"Șterge"_s), AlertButton::Role::Destructive},
                  {localized(u"Anulează"_s), AlertButton::Role::Cancel}},
                 [self = QPointer<CustomExerciseFormView>(this)](int button) {
                     // The number is the position in the list above, so 0 is the delete button.
                     // The form may be gone by the time of the answer, and the controller checks
                     // again that it is not busy.
                     if (self && button == 0)
                         self->m_controller->deleteExercise();
                 });
}

void CustomExerciseFormView::chooseSource()
{
    const bool camera = ExercisePhotoSources::cameraAvailable();
    QList<AlertButton> buttons;
    if (camera)
        buttons.append({localized(u"Fă o fotografie"_s), AlertButton::Role::Default});
    buttons.append({localized(u"Alege din galerie"_s), AlertButton::Role::Default});
    buttons.append({localized(u"Anulează"_s), AlertButton::Role::Cancel});
    QPointer<CustomExerciseFormView> self(this);
    Alerts::show(this, localized(u"Schimbă fotografia"_s), {}, buttons, [self, camera](int button) {
        if (!self)
            return;
        // The positions shift with the camera entry: with a camera, 0 is the camera, 1 the gallery
        // and 2 cancel; without one, 0 is the gallery and 1 cancel. Cancel matches neither branch.
        // The captured flag is the one the list was built with, so the numbers stay right if a
        // camera is plugged in meanwhile.
        const int gallery = camera ? 1 : 0;
        if (camera && button == 0)
            self->takePhoto();
        else if (button == gallery)
            self->pickFromGallery();
    });
}

void CustomExerciseFormView::takePhoto()
{
    // The picture may come after the form is gone, and is then dropped.
    QPointer<CustomExerciseFormView> self(this);
    ExercisePhotoSources::takePhoto(this, [self](QByteArray jpeg) {
        if (self)
            self->m_controller->choosePhoto(jpeg);
    });
}

// Hands over the file's bytes as picked. The controller prepares them in the same way as a camera
// picture, and the preview changes only when that has worked.
void CustomExerciseFormView::pickFromGallery()
{
    QPointer<CustomExerciseFormView> self(this);
    ExercisePhotoSources::pickFromGallery(this, [self](QByteArray bytes) {
        if (self)
            self->m_controller->choosePhoto(bytes);
    });
}

} // namespace ztl
