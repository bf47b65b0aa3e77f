#pragma once

#include <QByteArray>
#include <QDialog>
#include <QImage>

#include <memory>
#include <optional>

class QLabel;
class QPushButton;

namespace ztl {

class CameraDevice;

// The camera screen: a live preview of the default camera with a shutter and "Anulează".
// A taken picture is encoded as JPEG at quality 85 at full size and reported through
// captured(); the screen then closes. Cancelling closes it without a report. The camera is
// started only while the screen is shown, through the camera module (loaded on first use).
class CameraPicker : public QDialog {
    Q_OBJECT

public:
    explicit CameraPicker(QWidget* parent = nullptr);
    ~CameraPicker() override;

    // What the shutter does with a frame (public so that tests can hand in a frame): encode,
    // report when the encoding worked, close in every case.
    void deliver(const QImage& frame);

    // The full-size capture encoding.
    static std::optional<QByteArray> encodeCapture(const QImage& frame);

    QSize sizeHint() const override;

signals:
    void captured(const QByteArray& jpeg);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void startCamera();
    void stopCamera();

    void showStatus(const QString& text);

    QWidget* m_preview = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_shutter = nullptr;
    QPushButton* m_cancel = nullptr;
    std::unique_ptr<CameraDevice> m_camera;
};

} // namespace ztl
