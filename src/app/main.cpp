#include <QApplication>
#include <QMainWindow>

// The window grows in its own issue; until then the program opens an empty frame.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Unbenannt - KRV"));
    window.resize(800, 600);
    window.show();
    return app.exec();
}
