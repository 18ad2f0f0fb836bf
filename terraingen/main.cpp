#include "terraingen/frmMain.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    scrivala::dunmere::frmMain form(QCoreApplication::applicationDirPath().toLocal8Bit().toStdString());
    if (!form.Form_Load())
        return 1;
    form.show();
    return app.exec();
}
