#include "ui/frm_vorbel.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    vorbel::FrmVorbel window;
    window.show();
    return QApplication::exec();
}
