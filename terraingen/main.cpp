/*
 * Runs dunmere's window from the program folder; exits with 1 when the bitmap template will not
 * load.
 */
#include "platform/QtFileName.h"
#include "terraingen/frmMain.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    scrivala::dunmere::frmMain form(scrivala::QtToFileName(QCoreApplication::applicationDirPath()));
    if (!form.Form_Load())
        return 1;
    form.show();
    return app.exec();
}
