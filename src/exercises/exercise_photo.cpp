/*
 * Prepares pictures for upload and obtains picture bytes from the gallery or the camera.
 * Preparation decodes the bytes, lets uploadPhotoSize decide the size, scales at most once and
 * encodes as JPEG; an empty optional from any stage ends it. Each source first looks for a
 * replacement function kept for the whole process, then falls back to the real dialog, screen or
 * device. The sources hand over bytes unprepared, so the caller joins the two halves.
 */
#include "exercises/exercise_photo.h"

#include "core/interface_language.h"
#include "exercises/camera_module.h"
#include "exercises/camera_picker.h"
#include "ui/sheets.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QtConcurrent>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace ztl {

QSize uploadPhotoSize(QSize size)
{
    const int longSide = std::max(size.width(), size.height());
    // The empty check matters for a size such as 5000 x 0: without it, the minimum of 1 below
    // would make it 1200 x 1.
    if (longSide <= exercisePhoto::maxLongSide || size.isEmpty())
        return size;
    const double scale = double(exercisePhoto::maxLongSide) / double(longSide);
    // 3000 x 2000 has scale 0.4 and becomes 1200 x 800. For 4000 x 1 the short side rounds to 0
    // and is raised to 1, so the result is never empty.
    return {std::max(1, int(std::lround(size.width() * scale))), std::max(1, int(std::lround(size.height() * scale)))};
}

std::optional<QByteArray> encodeJpeg(const QImage& image, int quality)
{
    if (image.isNull())
        return std::nullopt;
    QByteArray bytes;
    // The buffer writes straight into `bytes`, which is declared first and so outlives it.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPEG", quality) || bytes.isEmpty())
        return std::nullopt;
    return bytes;
}

std::optional<QByteArray> jpegDataForUpload(const QImage& image)
{
    if (image.isNull())
        return std::nullopt;
    // The bound is in device-independent pixels, like the original's points.
    const QSize points = image.deviceIndependentSize().toSize();
    const QSize target = uploadPhotoSize(points);
    // A picture within the bound is not scaled, but it is still encoded anew at the upload
    // quality.
    if (target == points)
        return encodeJpeg(image, exercisePhoto::uploadQuality);
    const qreal ratio = image.devicePixelRatio();
    // With ratio 2, 4000 x 3000 pixels are 2000 x 1500 points; the target is 1200 x 900 points, so
    // the result has 2400 x 1800 pixels. The target already keeps the aspect, hence no second
    // fitting here.
    QImage scaled = image.scaled(target * ratio, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(ratio);
    return encodeJpeg(scaled, exercisePhoto::uploadQuality);
}

std::optional<QByteArray> prepareUploadPhoto(const QByteArray& bytes)
{
    // An image decoded from bytes has pixel ratio 1, so on this path the bound is in real pixels.
    const QImage image = QImage::fromData(bytes);
    if (image.isNull())
        return std::nullopt;
    return jpegDataForUpload(image);
}

QFuture<std::optional<QByteArray>> prepareUploadPhotoAsync(QByteArray bytes)
{
    // The task owns its bytes, so the caller's copy may go away. Work started this way cannot be
    // cancelled through the future; a caller that loses interest has to ignore the result.
    return QtConcurrent::run([bytes = std::move(bytes)] { return prepareUploadPhoto(bytes); });
}

namespace {

// Returns a reference to a static made on first use, so that the setter can assign through it; an
// empty function means no replacement. The next two work alike.
std::function<bool()>& cameraAvailabilityOverride()
{
    static std::function<bool()> f;
    return f;
}
ExercisePhotoSources::Source& galleryOverride()
{
    static ExercisePhotoSources::Source f;
    return f;
}
ExercisePhotoSources::Source& cameraOverride()
{
    static ExercisePhotoSources::Source f;
    return f;
}

} // namespace

// QDir::System is what lets device files into the listing; a filter for plain files would leave
// out /dev/video0. A replacement is asked before that, so it can report a camera on a machine
// without one.
bool ExercisePhotoSources::cameraAvailable()
{
    if (cameraAvailabilityOverride())
        return cameraAvailabilityOverride()();
    // Cameras are video4linux devices: without one the camera module is not even loaded.
    if (QDir(u"/dev"_s).entryList({u"video*"_s}, QDir::System).isEmpty())
        return false;
    CameraModule* module = cameraModule();
    return module && module->hasCamera();
}

QString ExercisePhotoSources::galleryNameFilter()
{
    return localized(u"Imagini"_s) + u" (*.jpg *.jpeg *.png *.webp *.bmp *.gif *.heic *.heif)"_s;
}

void ExercisePhotoSources::pickFromGallery(QWidget* parent, BytesDone done)
{
    if (galleryOverride())
        return galleryOverride()(parent, std::move(done));
    chooseImageFile(parent, localized(u"Alege din galerie"_s), galleryNameFilter(),
                    [done = std::move(done)](const QString& path) {
                        // An empty file still answers, with empty bytes, which prepareUploadPhoto
                        // then turns down as no picture.
                        QFile file(path);
                        if (file.open(QIODevice::ReadOnly))
                            done(file.readAll());
                    });
}

void ExercisePhotoSources::takePhoto(QWidget* parent, BytesDone done)
{
    if (cameraOverride())
        return cameraOverride()(parent, std::move(done));
    auto* picker = new CameraPicker;
    // The picker frees itself on closing. It is also the connection's context, so `done` goes with
    // it, uncalled if nothing was captured.
    picker->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(picker, &CameraPicker::captured, picker, [done = std::move(done)](const QByteArray& jpeg) { done(jpeg); });
    presentSheet(parent, picker);
}

void ExercisePhotoSources::setCameraAvailability(std::function<bool()> available)
{
    cameraAvailabilityOverride() = std::move(available);
}
void ExercisePhotoSources::setGallerySource(Source source)
{
    galleryOverride() = std::move(source);
}
void ExercisePhotoSources::setCameraSource(Source source)
{
    cameraOverride() = std::move(source);
}

} // namespace ztl
