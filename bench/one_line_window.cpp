// A floor of the start-up benchmark: one window showing one line of text in the application's
// font (Inter at the body size, from the system's fonts), quitting once its first frame is
// finished. The fair floor for a first frame with text: it pays the font database's start.
#include "app/first_frame.h"

#include <QApplication>
#include <QFont>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(420, 760);
    auto* layout = new QVBoxLayout(&window);
    auto* line = new QLabel(QStringLiteral("Tu te antrenezi. Noi ținem progresul."), &window);
    QFont font(QStringLiteral("Inter"));
    font.setPixelSize(17);
    line->setFont(font);
    layout->addWidget(line, 0, Qt::AlignCenter);
    ztl::firstFrame::after(&window, &window, [] {
        ztl::firstFrame::report("first-frame");
        QCoreApplication::quit();
    });
    window.show();
    return app.exec();
}
