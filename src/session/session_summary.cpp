#include "session/session_views.h"
#include "session/session_paint.h"

#include "api/api_client.h"
#include "core/formatters.h"
#include "core/interface_language.h"
#include "core/number_text.h"
#include "core/text.h"
#include "platform/clock.h"
#include "services/rest_timer.h"
#include "ui/accessible_parts.h"
#include "ui/busy_indicator.h"
#include "ui/cached_image.h"
#include "ui/focus_ring.h"
#include "ui/focus_scope.h"
#include "ui/icons.h"
#include "ui/shared_views.h"
#include "ui/sheets.h"
#include "ui/theme.h"
#include "ui/two_lines.h"

#include <QApplication>
#include <QConicalGradient>
#include <QContextMenuEvent>
#include <QMenu>
#include <QDateTime>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStaticText>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtMath>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace ztl {

using namespace session_paint;

// --- Summary ---

namespace {

// The records section sits on the yellow at a tenth of its strength, in either appearance.
class RecordsPanel final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 14, 14);
        p.fillPath(path, withAlpha(Color::ztlYellow(), 0.1));
    }
};

} // namespace

PartnerGradientButton::PartnerGradientButton(const QString& text, bool chevron, QWidget* parent)
    : QPushButton(text, parent), m_chevron(chevron)
{
    setAutoDefault(false);
    setFont(Theme::font(TextStyle::Headline));
    setMinimumHeight(54);
    setCursor(Qt::PointingHandCursor);
}

void PartnerGradientButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
    QLinearGradient fill(r.topLeft(), r.bottomRight());
    fill.setColorAt(0, QColor::fromRgbF(0.01f, 0.41f, 0.63f));
    fill.setColorAt(1, QColor::fromRgbF(0.42f, 0.27f, 0.80f));
    QPainterPath path;
    path.addRoundedRect(r, 14, 14);
    p.fillPath(path, fill);
    if (isDown())
        p.fillPath(path, QColor(0, 0, 0, 40));
    if (!isEnabled())
        p.fillPath(path, QColor(255, 255, 255, 90));
    const qreal dpr = devicePixelRatioF();
    const int right = m_chevron ? 30 : 16;
    p.drawPixmap(QPointF(16, (height() - 20) / 2.0), Icons::pixmap(u"person.2.fill", Qt::white, 20, dpr));
    if (m_chevron)
        p.drawPixmap(QPointF(width() - 30, (height() - 14) / 2.0), Icons::pixmap(u"chevron.right", Qt::white, 14, dpr));
    p.setPen(Qt::white);
    p.setFont(font());
    const int textWidth = width() - 46 - right - 8;
    p.drawText(QRectF(46, 0, textWidth, height()), Qt::AlignVCenter | Qt::AlignLeft,
               fontMetrics().elidedText(text(), Qt::ElideRight, textWidth));
    paintFocusRingIfFocused(p, *this, r, 14);
}

SessionSummaryView::SessionSummaryView(std::optional<Session> session, qint64 durationSeconds, qint64 pauseSeconds,
                                       std::optional<qint64> sharedID, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(u"SessionSummaryView"_s);
    setAutoFillBackground(true);
    // The longest summary (a joint free workout with records) is taller than the smallest
    // window: it scrolls, every part at its own height.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = columnScroll(this);
    scroll->setObjectName(u"summaryScroll"_s);
    outer->addWidget(scroll);
    m_content = new QWidget(scroll);
    m_content->setObjectName(u"summaryContent"_s);
    scroll->setWidget(m_content);
    QWidget* const content = m_content;
    auto* column = new QVBoxLayout(content);
    m_column = column;
    column->setContentsMargins(20, 24, 20, 20);
    column->setSpacing(18);
    auto* seal = new QLabel(content);
    seal->setPixmap(Icons::pixmap(u"checkmark.seal.fill", Color::ztlSuccess(), 54, devicePixelRatioF()));
    seal->setAlignment(Qt::AlignCenter);
    column->addWidget(seal);
    auto* title = makeLabel(content, TextStyle::Title, QFont::Bold, ThemeColor::Text, QString());
    title->setObjectName(u"summaryTitle"_s);
    readAsHeading(*title);
    title->setText(localized(u"Antrenament finalizat!"_s));
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    m_session = session;
    m_durationSeconds = durationSeconds;
    m_pauseSeconds = pauseSeconds;
    // The figures are one element Tab reaches, which says them all.
    m_figures = new QWidget(content);
    m_figures->setObjectName(u"summaryFigures"_s);
    m_grid = new QGridLayout(m_figures);
    // Room for the focus ring around the tiles, which would cover it.
    m_grid->setContentsMargins(4, 4, 4, 4);
    m_grid->setHorizontalSpacing(10);
    m_grid->setVerticalSpacing(10);
    column->addWidget(m_figures);
    // The heart rate and the calories come with loadHealth().
    renderTiles(std::nullopt, std::nullopt);
    ringWhenFocused(*m_figures, 14);
    if (sharedID) {
        auto* compare = new PartnerGradientButton(localized(u"Compară cu partenerul"_s), true, content);
        compare->setObjectName(u"sharedCompareCard"_s);
        connect(compare, &QPushButton::clicked, this, [this, id = *sharedID] { emit compareRequested(id); });
        column->addWidget(compare);
    }
    if (session) {
        const QList<RecordRow> rows = recordRows(*session);
        if (!rows.isEmpty()) {
            auto* box = new RecordsPanel(content);
            box->setObjectName(u"recordsSection"_s);
            auto* l = new QVBoxLayout(box);
            l->setContentsMargins(14, 14, 14, 14);
            l->setSpacing(8);
            auto* head = new QHBoxLayout;
            head->setSpacing(6);
            auto* trophy = new QLabel(box);
            trophy->setObjectName(u"recordsSymbol"_s);
            const int symbolSize = QFontMetrics(Theme::font(TextStyle::Headline)).height();
            trophy->setPixmap(Icons::pixmap(u"trophy.fill", Color::ztlWarning(), symbolSize, devicePixelRatioF()));
            head->addWidget(trophy);
            head->addWidget(makeLabel(box, TextStyle::Headline, QFont::DemiBold, ThemeColor::Warning, localized(u"Recorduri noi"_s)), 1);
            l->addLayout(head);
            for (const RecordRow& r : rows) {
                auto* line = new QHBoxLayout;
                // A long name wraps onto a second line and is elided there: the weight and its
                // gain keep their room.
                auto* name = new TwoLineLabel(box);
                name->setObjectName(u"recordName"_s);
                name->setFont(Theme::font(TextStyle::Subheadline));
                tint(*name, ThemeColor::Text);
                name->setFullText(r.name);
                line->addWidget(name, 1);
                line->addWidget(makeLabel(box, TextStyle::Subheadline, QFont::Bold, ThemeColor::Text, r.weight));
                if (!r.gain.isEmpty())
                    line->addWidget(makeLabel(box, TextStyle::Caption, QFont::Normal, ThemeColor::Success, r.gain));
                l->addLayout(line);
            }
            column->addWidget(box);
        }
    }
    auto* done = new QPushButton(localized(u"Gata"_s), content);
    m_done = done;
    done->setObjectName(u"summaryDone"_s);
    done->setFont(Theme::font(TextStyle::Headline));
    done->setMinimumHeight(46);
    Theme::setStyleRole(*done, StyleRole::Prominent);
    connect(done, &QPushButton::clicked, this, &SessionSummaryView::doneRequested);
    column->addWidget(done);
    // The keyboard lands on "Gata"; Tab goes on to the figures.
    setTabOrder(done, m_figures);
    column->addStretch(1);
}

void SessionSummaryView::showNameSection(const std::optional<QString>& suggestion, SaveName save)
{
    m_suggestion = suggestion;
    m_saveName = std::move(save);
    if (m_nameField)
        return;
    auto* box = new QWidget(m_content);
    box->setObjectName(u"nameSection"_s);
    box->setAttribute(Qt::WA_StyledBackground);
    Theme::setStyleRole(*box, StyleRole::Card);
    auto* l = new QVBoxLayout(box);
    l->setContentsMargins(14, 14, 14, 14);
    l->setSpacing(8);
    l->addWidget(makeLabel(box, TextStyle::Subheadline, QFont::DemiBold, ThemeColor::Text, localized(u"Denumește antrenamentul"_s)));
    auto* hint = makeLabel(box, TextStyle::Caption, QFont::Normal, ThemeColor::TextSecondary,
                           localized(u"Apare așa în istoric și îl poți repeta oricând cu „Repetă azi”."_s));
    hint->setWordWrap(true);
    l->addWidget(hint);
    auto* line = new QHBoxLayout;
    m_nameField = new QLineEdit(box);
    m_nameField->setObjectName(u"nameField"_s);
    m_nameField->setPlaceholderText(localized(u"ex: Piept + Triceps"_s));
    m_nameField->setAccessibleName(localized(u"Denumește antrenamentul"_s));
    line->addWidget(m_nameField, 1);
    m_saveNameButton = new QPushButton(box);
    m_saveNameButton->setObjectName(u"saveNameButton"_s);
    m_saveNameButton->setFixedSize(44, std::max(34, m_nameField->sizeHint().height()));
    m_saveNameButton->setIconSize(QSize(18, 18));
    m_saveNameBusy = new BusyIndicator(16, m_saveNameButton);
    m_saveNameBusy->setGeometry((m_saveNameButton->width() - 16) / 2, (m_saveNameButton->height() - 16) / 2, 16, 16);
    m_saveNameBusy->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->addWidget(m_saveNameButton);
    l->addLayout(line);
    m_column->insertWidget(m_column->indexOf(m_done), box);
    connect(m_nameField, &QLineEdit::textChanged, this, &SessionSummaryView::renderNameSection);
    connect(m_saveNameButton, &QPushButton::clicked, this, &SessionSummaryView::saveName);
    connect(&Theme::instance(), &Theme::appearanceChanged, this, &SessionSummaryView::renderNameSection);
    if (isVisible() && m_nameField->text().isEmpty())
        m_nameField->setText(m_suggestion.value_or(QString()));
    renderNameSection();
}

void SessionSummaryView::renderTiles(std::optional<qint64> heartRate, std::optional<Calories> calories)
{
    const QList<SummaryTile> tiles = summaryTiles(m_session, m_durationSeconds, m_pauseSeconds, heartRate, calories);
    // The tiles that stay the same are kept (the health figures come after the others): each
    // tile made tells the screen reader of its labels.
    int kept = 0;
    const auto same = [](const SummaryTile& a, const SummaryTile& b) {
        return a.symbol == b.symbol && a.value == b.value && a.label == b.label;
    };
    while (kept < std::min(tiles.size(), m_tiles.size()) && same(tiles.at(kept), m_tiles.at(kept)))
        ++kept;
    while (m_grid->count() > kept) {
        QLayoutItem* item = m_grid->takeAt(kept);
        delete item->widget();
        delete item;
    }
    m_tiles = tiles;
    QStringList facts;
    for (const SummaryTile& t : std::as_const(m_tiles))
        facts.append(t.value + u' ' + t.label);
    readAsFacts(*m_figures, localized(u"Rezumat"_s), facts);
    for (int i = kept; i < m_tiles.size(); ++i) {
        auto* tile = new QWidget(m_figures);
        tile->setObjectName(u"summaryTile"_s);
        tile->setAttribute(Qt::WA_StyledBackground);
        Theme::setStyleRole(*tile, StyleRole::Card);
        // The figure and what it counts read as one (named after the card has its role).
        tile->setAccessibleName(m_tiles[i].value + u' ' + m_tiles[i].label);
        auto* l = new QVBoxLayout(tile);
        l->setContentsMargins(14, 14, 14, 14);
        l->setSpacing(4);
        auto* icon = new QLabel(tile);
        icon->setPixmap(Icons::pixmap(m_tiles[i].symbol, Color::ztlInfo(), 18, devicePixelRatioF()));
        l->addWidget(icon);
        auto* value = makeLabel(tile, TextStyle::Title3, QFont::Bold, ThemeColor::Text, m_tiles[i].value);
        value->setObjectName(u"tileValue"_s);
        l->addWidget(value);
        l->addWidget(makeLabel(tile, TextStyle::Caption, QFont::Normal, ThemeColor::TextSecondary, m_tiles[i].label));
        m_grid->addWidget(tile, i / 2, i % 2);
    }
}

void SessionSummaryView::loadHealth(HealthKitManager& health, const Clock& clock)
{
    delete m_healthRun;
    // Without a known start no health figure at all, not even the estimate.
    const auto start = m_session ? parseServerDate(m_session->startedAt) : std::nullopt;
    if (!start)
        return;
    const QDateTime from = *start;
    const QDateTime to = clock.now().addSecs(-1);
    auto* run = new QObject(this);
    m_healthRun = run;
    const auto measured = [](const std::optional<double>& v) { return v && *v > 0 ? roundedInt64(*v) : std::nullopt; };
    health.readAvgHeartRate(from, to, run, [this, &health, run, from, to, measured](std::optional<double> h) {
        const std::optional<qint64> heartRate = measured(h);
        health.readActiveEnergy(from, to, run, [this, &health, run, heartRate, measured](std::optional<double> e) {
            if (const auto kcal = measured(e)) {
                renderTiles(heartRate, Calories{*kcal, false});
                return run->deleteLater();
            }
            health.readLatestWeight(run, [this, run, heartRate](std::optional<double> weight) {
                std::optional<Calories> calories;
                if (const auto k = estimateWorkoutKcal(m_durationSeconds, weight); k && *k > 0)
                    calories = Calories{*k, true};
                renderTiles(heartRate, calories);
                run->deleteLater();
            });
        });
    });
}

void SessionSummaryView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Its arrival is heard by its title, after the keyboard has landed on its first control
    // (the cover places it once shown).
    if (!m_announced) {
        m_announced = true;
        QMetaObject::invokeMethod(this, &SessionSummaryView::announceArrival, Qt::QueuedConnection);
    }
    if (m_nameField && m_nameField->text().isEmpty())
        m_nameField->setText(m_suggestion.value_or(QString()));
}

void SessionSummaryView::announceArrival()
{
    if (!window()->isActiveWindow()) {
        window()->installEventFilter(this);
        return;
    }
    announce(*this, localized(u"Antrenament finalizat!"_s));
}

bool SessionSummaryView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == window() && event->type() == QEvent::WindowActivate) {
        watched->removeEventFilter(this);
        // After the keyboard is back on its control, which the activation places.
        QMetaObject::invokeMethod(this, &SessionSummaryView::announceArrival, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

void SessionSummaryView::saveName()
{
    if (!m_saveName || m_savingName)
        return;
    m_savingName = true;
    renderNameSection();
    const QString name = trimmedBlanks(m_nameField->text()).toString();
    // The answer may come after the summary is gone.
    m_saveName(name, [self = QPointer<SessionSummaryView>(this)](bool saved) {
        if (!self)
            return;
        self->m_nameSaved = saved;
        self->m_savingName = false;
        self->renderNameSection();
    });
}

void SessionSummaryView::renderNameSection()
{
    if (!m_saveNameButton)
        return;
    m_saveNameButton->setEnabled(!m_savingName && !trimmedBlanks(m_nameField->text()).isEmpty());
    m_saveNameBusy->setVisible(m_savingName);
    m_saveNameButton->setIcon(m_savingName ? QIcon()
                              : Icons::icon(m_nameSaved ? u"checkmark"_s : u"square.and.arrow.down"_s, ThemeColor::Accent, 18));
    // An icon only: its name says what it does, and once done, that it is done.
    const QString spoken = m_nameSaved ? localized(u"Denumire salvată"_s) : localized(u"Salvează denumirea"_s);
    if (m_saveNameButton->accessibleName() != spoken)
        m_saveNameButton->setAccessibleName(spoken);
}

// --- Overlays ---

namespace {

// Keeps an overlay as large as the screen it lies on; goes with the overlay.
// Keeps an overlay over the whole of its parent, and the parent's other children hidden while it
// shows: covered, they stayed in a screen reader's tree (the summary read over the set rows).
// They come back, with the keyboard where it was, when the overlay itself is hidden; an overlay
// that goes with its parent leaves them as they are (the parent is on its way out).
class CoverFollower final : public QObject {
public:
    explicit CoverFollower(QWidget& overlay) : QObject(&overlay), m_overlay(overlay), m_parent(overlay.parentWidget())
    {
        m_parent->installEventFilter(this);
        overlay.installEventFilter(this);
        // The window's own: content scaled in a graphics view has the keyboard inside its window
        // while the application's focus is the view.
        if (QWidget* focus = m_parent->window()->focusWidget(); focus && m_parent->isAncestorOf(focus))
            m_focus = focus;
        for (QObject* child : m_parent->children()) {
            auto* w = qobject_cast<QWidget*>(child);
            if (w && w != &overlay && !w->isWindow() && w->isVisibleTo(m_parent)) {
                m_covered.append(w);
                w->hide();
            }
        }
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize && watched == m_parent)
            m_overlay.setGeometry(m_parent->rect());
        else if (event->type() == QEvent::Hide && watched == &m_overlay && m_overlay.isHidden())
            uncover();
        return false;
    }

private:
    void uncover()
    {
        if (m_uncovered)
            return;
        m_uncovered = true;
        for (const QPointer<QWidget>& w : std::as_const(m_covered)) {
            if (w)
                w->show();
        }
        m_covered.clear();
        if (m_focus && m_focus->isVisible())
            m_focus->setFocus(Qt::OtherFocusReason);
    }

    QWidget& m_overlay;
    QPointer<QWidget> m_parent;
    QList<QPointer<QWidget>> m_covered;
    QPointer<QWidget> m_focus;
    bool m_uncovered = false;
};

} // namespace

bool SessionSummaryView::focusNextPrevChild(bool next)
{
    return cycleFocusWithin(*this, next) || QWidget::focusNextPrevChild(next);
}

void coverScreen(QWidget& overlay)
{
    if (!overlay.parentWidget())
        return;
    new CoverFollower(overlay);
    overlay.setGeometry(overlay.parentWidget()->rect());
    overlay.show();
    overlay.raise();
    const QList<QWidget*> stops = tabStops(overlay);
    if (!stops.isEmpty()) {
        stops.first()->setFocus(Qt::OtherFocusReason);
    } else {
        overlay.setFocusPolicy(Qt::StrongFocus);
        overlay.setFocus(Qt::OtherFocusReason);
    }
}

FullScreenPhoto* FullScreenPhoto::showOver(QWidget& screen, const QUrl& url, const QString& name)
{
    auto* photo = new FullScreenPhoto(url, name, &screen);
    connect(photo, &FullScreenPhoto::closeRequested, photo, [photo] {
        photo->hide(); // gives the covered screen back first
        photo->deleteLater();
    });
    coverScreen(*photo);
    return photo;
}

FullScreenPhoto::FullScreenPhoto(const QUrl& url, const QString& name, QWidget* parent) : QWidget(parent)
{
    setObjectName(u"FullScreenPhoto"_s);
    readAsImage(*this);
    setAccessibleName(name.isEmpty() ? localized(u"Fotografie"_s) : name);
    // The hint below tells a touch; the keyboard closes it too.
    setAccessibleDescription(localized(u"Se închide cu Escape, Enter sau un clic"_s));
    setFocusPolicy(Qt::StrongFocus);
    auto* image = new CachedImage(std::optional<QUrl>(url), ContentMode::Fit, nullptr, this);
    image->setPlaceholderColor(Color::photoBackdrop());
    image->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(image, 1);
    auto* hint = new QLabel(localized(u"Tap pentru închidere"_s), this);
    hint->setTextFormat(Qt::PlainText);
    hint->setFont(Theme::font(TextStyle::Footnote));
    QPalette pal = hint->palette();
    pal.setColor(QPalette::WindowText, withAlpha(Color::onFill(), 178 / 255.0));
    hint->setPalette(pal);
    hint->setAlignment(Qt::AlignCenter);
    hint->setAttribute(Qt::WA_TransparentForMouseEvents);
    layout->addWidget(hint);
    layout->addSpacing(24);
}

void FullScreenPhoto::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), Color::photoBackdrop());
}

// Taken, so that the release comes back here inside the window's scaled content.
void FullScreenPhoto::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void FullScreenPhoto::mouseReleaseEvent(QMouseEvent*)
{
    emit closeRequested();
}

void FullScreenPhoto::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
        // Taken here, so the screen beneath (a pushed screen's Escape goes back) never gets it.
        event->accept();
        emit closeRequested();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Tab stays on the photo: the controls under it are covered.
bool FullScreenPhoto::focusNextPrevChild(bool)
{
    return true;
}

} // namespace ztl
