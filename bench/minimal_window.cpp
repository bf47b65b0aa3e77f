// A floor of the start-up benchmark: a Qt Widgets program that opens one empty window and quits
// once its first frame is finished.
#include "app/first_frame.h"

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(420, 760);
    ztl::firstFrame::after(&window, &window, [] {
        ztl::firstFrame::report("first-frame");
        QCoreApplication::quit();
    });
    window.show();
    return app.exec();
}
