/*
 * Runs the camera only while the dialog is visible: showing it opens a device into the preview
 * area, hiding it gives the device up. The device answers through handlers: readiness switches the
 * shutter, a frame is encoded, reported and closes the dialog, and a failure shows its text. A
 * non-empty m_camera is the common sign that a device is in use, and the handlers ignore reports
 * without it.
 */
#include "exercises/camera_picker.h"

#include "core/interface_language.h"
#include "exercises/camera_module.h"
#include "exercises/exercise_photo.h"
#include "ui/sheets.h"
#include "ui/icons.h"
#include "ui/theme.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace ztl {

CameraPicker::CameraPicker(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"CameraPicker"_s);
    setWindowTitle(localized(u"Fă o fotografie"_s));
    setModal(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 12);
    // The module's live preview goes in here.
    m_preview = new QWidget(this);
    m_preview->setObjectName(u"cameraPreview"_s);
    m_preview->setMinimumSize(320, 240);
    (new QVBoxLayout(m_preview))->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_preview, 1);

    m_status = new QLabel(this);
    m_status->setObjectName(u"cameraStatus"_s);
    m_status->setTextFormat(Qt::PlainText);
    m_status->setAlignment(Qt::AlignCenter);
    m_status->hide();
    layout->addWidget(m_status);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(12, 0, 12, 0);
    m_cancel = new QPushButton(localized(u"Anulează"_s), this);
    m_cancel->setObjectName(u"cameraCancel"_s);
    m_shutter = new QPushButton(Icons::icon(u"camera", Qt::white, 20), localized(u"Fă fotografia"_s), this);
    m_shutter->setObjectName(u"cameraShutter"_s);
    // Off until the device reports that it is ready.
    m_shutter->setEnabled(false);
    Theme::setStyleRole(*m_shutter, StyleRole::Prominent);
    buttons->addWidget(m_cancel);
    buttons->addStretch(1);
    buttons->addWidget(m_shutter);
    layout->addLayout(buttons);

    clearDefaultButtons(this);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_shutter, &QPushButton::clicked, this, [this] {
        // Readiness is asked again at the click. The shutter then goes off so that a second click
        // cannot start another capture; a readiness or failure report sets it again.
        if (m_camera && m_camera->isReadyForCapture()) {
            m_shutter->setEnabled(false);
            m_camera->capture();
        }
    });
}

CameraPicker::~CameraPicker() = default;

QSize CameraPicker::sizeHint() const
{
    // A preview of a usable size; smaller windows get what fits.
    return {720, 560};
}

std::optional<QByteArray> CameraPicker::encodeCapture(const QImage& frame)
{
    return encodeJpeg(frame, exercisePhoto::captureQuality);
}

void CameraPicker::deliver(const QImage& frame)
{
    if (const auto jpeg = encodeCapture(frame))
        emit captured(*jpeg);
    // Accepting hides the dialog, so stopCamera() runs through hideEvent() while the device's
    // capture report is still on the stack.
    accept();
}

void CameraPicker::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    startCamera();
}

void CameraPicker::hideEvent(QHideEvent* event)
{
    stopCamera();
    QDialog::hideEvent(event);
}

void CameraPicker::startCamera()
{
    // A show event may come while a device is already in use; that device is kept.
    if (m_camera)
        return;
    CameraModule* module = cameraModule();
    // The device outlives a stop by one event-loop turn (see stopCamera): the screen may be gone.
    QPointer<CameraPicker> self(this);
    CameraDevice::Handlers handlers;
    handlers.readyForCaptureChanged = [self](bool ready) {
        if (self && self->m_camera)
            self->m_shutter->setEnabled(ready);
    };
    handlers.captured = [self](const QImage& frame) {
        if (self && self->m_camera)
            self->deliver(frame);
    };
    handlers.failed = [self](const QString& text) {
        if (!self || !self->m_camera)
            return;
        self->showStatus(text);
        // A failed capture leaves the shutter usable if the device is still ready for another try,
        // and off if it is not.
        self->m_shutter->setEnabled(self->m_camera->isReadyForCapture());
    };
    // The result is empty both without a module and without a default camera; the user sees the
    // same text for either.
    m_camera = module ? module->open(m_preview, std::move(handlers)) : nullptr;
    if (!m_camera)
        showStatus(localized(u"Nicio cameră disponibilă."_s));
}

void CameraPicker::showStatus(const QString& text)
{
    m_status->setText(text);
    m_status->show();
}

// Moving the device out empties m_camera at once, so its late reports are ignored and the next
// show opens a new one. The timer's lambda owns the device and destroys it when the timer lets go
// of the lambda. The timer hangs on qApp, not on the dialog, so this also happens when the dialog
// is deleted first.
void CameraPicker::stopCamera()
{
    if (!m_camera)
        return;
    // Stopping can come from the device's own report (a capture closes the screen): it is
    // destroyed once that report has returned.
    QTimer::singleShot(0, qApp, [device = std::shared_ptr<CameraDevice>(std::move(m_camera))] {});
    m_shutter->setEnabled(false);
}

} // namespace ztl
