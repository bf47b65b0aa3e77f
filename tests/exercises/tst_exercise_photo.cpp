/*
 * Checks how a picture becomes upload bytes and how the camera dialog reports a capture. The
 * picture tests draw flat or noisy images, pass them through the sizing, encoding and preparing
 * functions, and decode the JPEG again to compare pixel sizes. The camera tests need no device:
 * they hand the dialog a frame or click its buttons and count its signals. The last test watches
 * the process's own memory map for the multimedia library, so no earlier test may show the camera
 * screen.
 */
#include "exercises/camera_module.h"
#include "exercises/camera_picker.h"
#include "exercises/exercise_photo.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

using namespace ztl;

// Preparing a picture for upload: the 1200 bound, the JPEG qualities, undecodable input,
// and the camera screen's capture and its module.
class TestExercisePhoto : public QObject {
    Q_OBJECT

    static QImage picture(int w, int h)
    {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(QColor(40, 120, 200));
        return image;
    }
    // Without a JPEG the result is an invalid size, so a failed encoding shows up as a plain
    // mismatch in the caller's comparison.
    static QSize decodedSize(const std::optional<QByteArray>& jpeg)
    {
        return jpeg ? QImage::fromData(*jpeg, "JPEG").size() : QSize();
    }

    // Linux lists every mapped library in this file, so the name appears once the library is
    // loaded. Where the file cannot be opened the answer is false.
    static bool multimediaLoaded()
    {
        QFile maps("/proc/self/maps");
        return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6Multimedia.so");
    }

private slots:
    void downscalesToTheBound_data()
    {
        QTest::addColumn<QSize>("input");
        QTest::addColumn<QSize>("uploaded");
        // The longer side sets the scale: 1200 / 4000 = 0.3, and 3000 * 0.3 = 900.
        QTest::newRow("landscape 4000x3000") << QSize(4000, 3000) << QSize(1200, 900);
        QTest::newRow("portrait 3000x4000") << QSize(3000, 4000) << QSize(900, 1200);
        QTest::newRow("within the bound") << QSize(800, 600) << QSize(800, 600);
        QTest::newRow("longer side exactly 1200") << QSize(1200, 500) << QSize(1200, 500);
        QTest::newRow("one pixel over") << QSize(1201, 1) << QSize(1200, 1);
        // 2 * 1200 / 6000 = 0.4 would round to no rows at all, so the shorter side is held at 1.
        QTest::newRow("thin strip keeps a row") << QSize(6000, 2) << QSize(1200, 1);
        // 1001 * 1200 / 3000 = 400.4, which rounds to 400.
        QTest::newRow("rounds to nearest") << QSize(3000, 1001) << QSize(1200, 400);
    }
    void downscalesToTheBound()
    {
        QFETCH(QSize, input);
        QFETCH(QSize, uploaded);
        QCOMPARE(uploadPhotoSize(input), uploaded);
        // The real encoder too, read back from the bytes.
        QCOMPARE(decodedSize(jpegDataForUpload(picture(input.width(), input.height()))), uploaded);
    }

    // The bound is in device-independent pixels: a 2x picture of 1200 points is not redrawn.
    void boundIsInPoints()
    {
        QImage retina = picture(2400, 1800);
        retina.setDevicePixelRatio(2.0);
        QCOMPARE(decodedSize(jpegDataForUpload(retina)), QSize(2400, 1800));
        // The new image starts at ratio 1, so the ratio is set again. 4800 pixels are then 2400
        // points, halved to 1200 points or 2400 pixels.
        retina = picture(4800, 3600);
        retina.setDevicePixelRatio(2.0);
        QCOMPARE(decodedSize(jpegDataForUpload(retina)), QSize(2400, 1800));
    }

    void encodesAtUploadQuality()
    {
        // Noise makes the quality visible in the bytes.
        QImage noisy(600, 400, QImage::Format_RGB32);
        // A fixed seed draws the same noise on every run; the unsigned arithmetic wraps by
        // definition.
        quint32 seed = 7;
        for (int y = 0; y < noisy.height(); ++y)
            for (int x = 0; x < noisy.width(); ++x) {
                seed = seed * 1664525u + 1013904223u;
                noisy.setPixel(x, y, seed | 0xff000000u);
            }
        const auto upload = jpegDataForUpload(noisy);
        QVERIFY(upload);
        // At 600 by 400 nothing is scaled, so the upload can be compared byte for byte with a
        // direct encoding.
        QCOMPARE(*upload, *encodeJpeg(noisy, 82));
        QVERIFY(*upload != *encodeJpeg(noisy, 85));
        QCOMPARE(*CameraPicker::encodeCapture(noisy), *encodeJpeg(noisy, 85));
    }

    void rejectsWhatIsNotAPicture_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("text") << QByteArray("not a picture");
        // Twenty bytes keep the JPEG start marker but no picture data, so decoding has to fail
        // although the format looks right.
        QByteArray truncated = *encodeJpeg(picture(50, 50), 90);
        truncated.truncate(20);
        QTest::newRow("truncated jpeg") << truncated;
    }
    void rejectsWhatIsNotAPicture()
    {
        QFETCH(QByteArray, bytes);
        QVERIFY(!prepareUploadPhoto(bytes));
        QVERIFY(!prepareUploadPhotoAsync(bytes).result());
    }

    void preparesPngOffTheMainThread()
    {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QVERIFY(picture(4000, 3000).save(&buffer, "PNG"));
        auto future = prepareUploadPhotoAsync(png);
        // This blocks the main thread, so the work must finish without help from the main event
        // loop.
        future.waitForFinished();
        QCOMPARE(decodedSize(future.result()), QSize(1200, 900));
    }

    void cameraDeliversTheFrameAndCloses_data()
    {
        QTest::addColumn<QImage>("frame");
        QTest::addColumn<int>("reports");
        QTest::newRow("a frame") << picture(640, 480) << 1;
        QTest::newRow("no image") << QImage() << 0;
    }
    void cameraDeliversTheFrameAndCloses()
    {
        QFETCH(QImage, frame);
        QFETCH(int, reports);
        CameraPicker picker;
        QSignalSpy captured(&picker, &CameraPicker::captured);
        QSignalSpy finished(&picker, &QDialog::finished);
        picker.deliver(frame);
        QCOMPARE(captured.size(), reports);
        QCOMPARE(finished.size(), 1);
        if (reports)
            QCOMPARE(QImage::fromData(captured.first().first().toByteArray()).size(), frame.size());
    }

    void cameraCancelReportsNothing()
    {
        CameraPicker picker;
        QSignalSpy captured(&picker, &CameraPicker::captured);
        QTest::mouseClick(picker.findChild<QPushButton*>("cameraCancel"), Qt::LeftButton);
        QCOMPARE(picker.result(), int(QDialog::Rejected));
        QCOMPARE(captured.size(), 0);
    }

    // QtMultimedia comes with the camera module, loaded when the camera screen first needs it;
    // asking whether there is a camera loads it only when a video device exists.
    void cameraModuleLoadsOnFirstUse()
    {
        QVERIFY(!multimediaLoaded());
        // Device nodes are listed only with the System filter.
        const bool devices = !QDir("/dev").entryList({"video*"}, QDir::System).isEmpty();
        const bool available = ExercisePhotoSources::cameraAvailable();
        QCOMPARE(multimediaLoaded(), devices);

        CameraPicker picker;
        QCOMPARE(multimediaLoaded(), devices); // building the screen loads nothing
        picker.show();
        QVERIFY(multimediaLoaded());
        CameraModule* module = cameraModule();
        QVERIFY(module);
        QCOMPARE(module->hasCamera(), available);
        auto* status = picker.findChild<QLabel*>("cameraStatus");
        if (!available) {
            QVERIFY(status->isVisible());
            QCOMPARE(status->text(), QString::fromUtf8("Nicio cameră disponibilă."));
        }
        // The shutter is expected to be disabled right after showing, whether or not a camera
        // exists.
        QVERIFY(!picker.findChild<QPushButton*>("cameraShutter")->isEnabled());
        picker.reject();
    }
};

QTEST_MAIN(TestExercisePhoto)
#include "tst_exercise_photo.moc"
