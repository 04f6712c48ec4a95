#include "frmSPACE.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    frmSPACE window;
    window.Form_Load();
    window.show();
    return app.exec();
}
