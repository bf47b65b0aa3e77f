#pragma once

#include <QImage>
#include <QString>
#include <QtPlugin>

#include <functional>
#include <memory>

class QWidget;

// The camera through QtMultimedia lives in a module of its own (zentrel_camera), loaded the first
// time the camera is asked about: linking QtMultimedia brings its audio libraries into every
// start. Only this header is shared; it names no QtMultimedia type and no symbol of the
// application, so the module links against Qt alone.
namespace ztl {

// The default camera, started with its live preview.
class CameraDevice {
public:
    struct Handlers {
        std::function<void(bool ready)> readyForCaptureChanged;
        std::function<void(const QImage& frame)> captured;
        std::function<void(const QString& text)> failed;
    };
    virtual ~CameraDevice() = default;
    virtual bool isReadyForCapture() const = 0;
    // Answers through Handlers::captured or Handlers::failed.
    virtual void capture() = 0;
};

class CameraModule {
public:
    virtual ~CameraModule() = default;
    // A camera is attached, asked every time.
    virtual bool hasCamera() = 0;
    // Starts the default camera, its preview filling `previewArea` (a widget with a layout);
    // nothing when there is no camera. Stopped when the device is destroyed.
    virtual std::unique_ptr<CameraDevice> open(QWidget* previewArea, CameraDevice::Handlers handlers) = 0;
};

// The module, loaded on the first call; nothing when it cannot be loaded.
CameraModule* cameraModule();

} // namespace ztl

#define ZtlCameraModule_iid "ro.zentrel.trainer.CameraModule/1"
Q_DECLARE_INTERFACE(ztl::CameraModule, ZtlCameraModule_iid)
