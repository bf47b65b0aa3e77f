#include "exercises/camera_picker.h"

#include "core/interface_language.h"
#include "exercises/exercise_photo.h"
#include "ui/icons.h"
#include "ui/theme.h"

#include <QCamera>
#include <QHBoxLayout>
#include <QImageCapture>
#include <QLabel>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVideoWidget>

using namespace Qt::StringLiterals;

namespace ztl {

CameraPicker::CameraPicker(QWidget* parent) : QDialog(parent)
{
    setObjectName(u"CameraPicker"_s);
    setWindowTitle(localized(u"Fă o fotografie"_s));
    setModal(true);
    resize(720, 560);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 12);
    m_preview = new QVideoWidget(this);
    m_preview->setObjectName(u"cameraPreview"_s);
    m_preview->setMinimumSize(320, 240);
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
    m_shutter->setEnabled(false);
    Theme::setStyleRole(*m_shutter, StyleRole::Prominent);
    buttons->addWidget(m_cancel);
    buttons->addStretch(1);
    buttons->addWidget(m_shutter);
    layout->addLayout(buttons);

    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_shutter, &QPushButton::clicked, this, [this] {
        if (m_capture && m_capture->isReadyForCapture()) {
            m_shutter->setEnabled(false);
            m_capture->capture();
        }
    });
}

CameraPicker::~CameraPicker() = default;

std::optional<QByteArray> CameraPicker::encodeCapture(const QImage& frame)
{
    return encodeJpeg(frame, exercisePhoto::captureQuality);
}

void CameraPicker::deliver(const QImage& frame)
{
    if (const auto jpeg = encodeCapture(frame))
        emit captured(*jpeg);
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
    if (m_camera)
        return;
    const QCameraDevice device = QMediaDevices::defaultVideoInput();
    if (device.isNull()) {
        m_status->setText(localized(u"Nicio cameră disponibilă."_s));
        m_status->show();
        return;
    }
    m_session = new QMediaCaptureSession(this);
    m_camera = new QCamera(device, this);
    m_capture = new QImageCapture(this);
    m_session->setCamera(m_camera);
    m_session->setImageCapture(m_capture);
    m_session->setVideoOutput(m_preview);
    connect(m_capture, &QImageCapture::readyForCaptureChanged, m_shutter, &QPushButton::setEnabled);
    connect(m_capture, &QImageCapture::imageCaptured, this, [this](int, const QImage& frame) { deliver(frame); });
    connect(m_capture, &QImageCapture::errorOccurred, this, [this](int, QImageCapture::Error, const QString& text) {
        m_status->setText(text);
        m_status->show();
        m_shutter->setEnabled(m_capture->isReadyForCapture());
    });
    connect(m_camera, &QCamera::errorOccurred, this, [this](QCamera::Error, const QString& text) {
        m_status->setText(text);
        m_status->show();
    });
    m_camera->start();
}

void CameraPicker::stopCamera()
{
    if (!m_camera)
        return;
    m_camera->stop();
    delete m_session;
    delete m_capture;
    delete m_camera;
    m_session = nullptr;
    m_capture = nullptr;
    m_camera = nullptr;
    m_shutter->setEnabled(false);
}

} // namespace ztl
