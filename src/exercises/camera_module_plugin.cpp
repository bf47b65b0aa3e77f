// The camera module: QtMultimedia's default camera, preview and still capture behind
// CameraModule. Built as a plugin of its own and loaded on demand (see camera_module.h).
#include "exercises/camera_module.h"

#include <QCamera>
#include <QImageCapture>
#include <QLayout>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QObject>
#include <QPointer>
#include <QVideoWidget>

namespace ztl {

namespace {

// One running camera: the camera, the still capture and the preview widget, joined by a capture
// session from construction to destruction. Qt's signals are passed on to the three handlers
// without a check, so the caller has to set all of them.
class MultimediaCamera final : public CameraDevice {
public:
    MultimediaCamera(const QCameraDevice& device, QWidget* previewArea, Handlers handlers)
        : m_handlers(std::move(handlers)), m_camera(device), m_preview(new QVideoWidget(previewArea))
    {
        m_preview->setObjectName(QStringLiteral("cameraVideo"));
        if (QLayout* layout = previewArea->layout())
            layout->addWidget(m_preview);
        m_session.setCamera(&m_camera);
        m_session.setImageCapture(&m_capture);
        m_session.setVideoOutput(m_preview);
        // The context of each connection is the member that emits, so the connection ends together
        // with the object it reports for.
        QObject::connect(&m_capture, &QImageCapture::readyForCaptureChanged, &m_capture,
                         [this](bool ready) { m_handlers.readyForCaptureChanged(ready); });
        QObject::connect(&m_capture, &QImageCapture::imageCaptured, &m_capture,
                         [this](int, const QImage& frame) { m_handlers.captured(frame); });
        QObject::connect(&m_capture, &QImageCapture::errorOccurred, &m_capture,
                         [this](int, QImageCapture::Error, const QString& text) { m_handlers.failed(text); });
        QObject::connect(&m_camera, &QCamera::errorOccurred, &m_camera,
                         [this](QCamera::Error, const QString& text) { m_handlers.failed(text); });
        // Started after the connections are made, so that a readiness change or an error raised by
        // starting reaches the handlers.
        m_camera.start();
    }

    ~MultimediaCamera() override
    {
        m_camera.stop();
        // The preview is a child of previewArea, which may have deleted it already; the QPointer
        // is null then and the delete does nothing.
        delete m_preview.data();
    }

    bool isReadyForCapture() const override { return m_capture.isReadyForCapture(); }
    void capture() override { m_capture.capture(); }

private:
    // Declared first and so destroyed last: a signal raised while the members below are torn down
    // still finds its handler.
    Handlers m_handlers;
    QCamera m_camera;
    QImageCapture m_capture;
    // Declared after the camera and the capture it refers to, so it goes before them.
    QMediaCaptureSession m_session;
    QPointer<QVideoWidget> m_preview;
};

} // namespace

class CameraModulePlugin : public QObject, public CameraModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ZtlCameraModule_iid)
    Q_INTERFACES(ztl::CameraModule)

public:
    bool hasCamera() override { return !QMediaDevices::videoInputs().isEmpty(); }

    // Returns null when the system has no default video input; otherwise the returned camera is
    // already started.
    std::unique_ptr<CameraDevice> open(QWidget* previewArea, CameraDevice::Handlers handlers) override
    {
        const QCameraDevice device = QMediaDevices::defaultVideoInput();
        if (device.isNull())
            return nullptr;
        return std::make_unique<MultimediaCamera>(device, previewArea, std::move(handlers));
    }
};

} // namespace ztl

#include "camera_module_plugin.moc"
