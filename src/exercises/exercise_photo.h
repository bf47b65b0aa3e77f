#pragma once

#include <QByteArray>
#include <QFuture>
#include <QImage>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

// The photo of a personal exercise: how a chosen picture is prepared for upload, and where
// pictures come from (the gallery file dialog, the camera).
namespace ztl {

namespace exercisePhoto {
inline constexpr int maxLongSide = 1200;
inline constexpr int uploadQuality = 82;  // the prepared upload
inline constexpr int captureQuality = 85; // the camera's full-size capture
} // namespace exercisePhoto

// The size a picture is uploaded at: the longer side bounded to 1200, the aspect kept (each
// side at least 1); pictures within the bound keep their size.
QSize uploadPhotoSize(QSize size);

// The picture scaled into the bound (sizes in device-independent pixels) and encoded as
// JPEG at quality 82; nothing when the image is null or encoding fails.
std::optional<QByteArray> jpegDataForUpload(const QImage& image);

// Decodes picture bytes (any format Qt reads) and prepares them as above; nothing when they
// are not a picture. Safe off the main thread.
std::optional<QByteArray> prepareUploadPhoto(const QByteArray& bytes);
// The same on the thread pool.
QFuture<std::optional<QByteArray>> prepareUploadPhotoAsync(QByteArray bytes);

// JPEG at the given quality; nothing for a null image or a failed encoding.
std::optional<QByteArray> encodeJpeg(const QImage& image, int quality);

// Where the form gets a picture. Each source answers through `done`, later, from the event
// loop; a cancelled choice does not answer. Tests replace the sources.
class ExercisePhotoSources {
public:
    using BytesDone = std::function<void(QByteArray bytes)>;
    using Source = std::function<void(QWidget* parent, BytesDone done)>;

    // A camera is attached (asked of the camera module), asked every time.
    static bool cameraAvailable();
    // The gallery: a file dialog with image filters; the chosen file's bytes.
    static void pickFromGallery(QWidget* parent, BytesDone done);
    // The camera screen (CameraPicker); the captured JPEG.
    static void takePhoto(QWidget* parent, BytesDone done);

    // Empty functions restore the real sources.
    static void setCameraAvailability(std::function<bool()> available);
    static void setGallerySource(Source source);
    static void setCameraSource(Source source);

    // The file dialog's filter, for the real gallery.
    static QString galleryNameFilter();
};

} // namespace ztl
