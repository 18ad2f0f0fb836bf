/*
 * Entry point: sets up Qt, shows the start-up windows, runs the event loop, then destroys the
 * forms while the application object still exists.
 */
#include "shell/Forms.h"
#include "shell/modMain.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Scrivala"));
    scrivala::Main();
    const int result = QApplication::exec();
    scrivala::Forms::DestroyAll();
    return result;
}
