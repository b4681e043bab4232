// SPDX-License-Identifier: GPL-3.0-or-later
// A window that drags the files named on its command line, as a file manager does, for the test
// of drops on the real program. The drag starts when the mouse button goes down on the window;
// it says "dragging" then, "taken" once the window under the mouse would take the files, and at
// the end what the drop came to: "copied" or "refused". A drop's target asks for the files only
// after that, so it goes on running until it is ended.
#include <QApplication>
#include <QDrag>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include <cstdio>

namespace {

void say(const char* what) {
    std::puts(what);
    std::fflush(stdout);
}

class DragSource final : public QWidget {
public:
    explicit DragSource(QList<QUrl> files)
        : m_files(std::move(files)) {}

protected:
    void mousePressEvent(QMouseEvent*) override {
        auto* files = new QMimeData;
        files->setUrls(m_files);
        auto* drag = new QDrag(this);
        drag->setMimeData(files);
        connect(drag, &QDrag::actionChanged, this, [](Qt::DropAction action) {
            if (action == Qt::CopyAction)
                say("taken");
        });
        say("dragging");
        say(drag->exec(Qt::CopyAction) == Qt::CopyAction ? "copied" : "refused");
    }

private:
    QList<QUrl> m_files;
};

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QList<QUrl> files;
    for (const auto& path : QCoreApplication::arguments().mid(1))
        files << QUrl::fromLocalFile(path);
    DragSource window(files);
    window.setWindowTitle(QStringLiteral("Drag source"));
    window.setGeometry(0, 0, 120, 120);
    window.show();
    return QApplication::exec();
}
