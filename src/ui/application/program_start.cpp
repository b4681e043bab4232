// SPDX-License-Identifier: GPL-3.0-or-later
// The program's start, its main window and its event loop.
#include "ui/application/program_start.h"

#include "ui/application/application_identity.h"
#include "ui/application/command_line.h"
#include "ui/application/font_engine.h"
#include "ui/application/font_listing.h"
#include "ui/application/session_without_bus.h"
#include "ui/application/utf8_locale.h"
#include "ui/application/window_system_start.h"
#include "ui/main_window/frm_vorbel.h"

#include <QApplication>

namespace vorbel {

int runProgram(int argc, char* argv[],
               const std::function<void(const QWidget& window)>& beforeShown) {
    startInUtf8Locale();
    if (const auto answered = answerOrRefuse(argc, argv))
        return *answered;
    // Qt reads QT_QPA_PLATFORM while QApplication is constructed, so the variable has to be set by
    // now.
    chooseFontEngine();
    WindowSystemStart start(argc, argv);
    SessionWithoutBus session;
    QApplication app(argc, argv);
    // On Linux this puts a redirected TMPDIR and the message handler back; the destructor's later
    // call then finds nothing to undo.
    session.started();
    start.started();
    // Declared after the application and before the window: on return the window is destroyed
    // first, then this future waits for a listing still running, and only then does the
    // application go.
    const auto fontListing = listFontsMeanwhile();
    setApplicationIdentity();
    FrmVorbel window;
    showIconAfterFirstFrame(window);
    if (beforeShown)
        beforeShown(window);
    window.show();
    // Once the window is shown, over which the load's boxes open.
    if (const auto save = saveNamed(QCoreApplication::arguments()))
        QMetaObject::invokeMethod(
            &window, [&window, path = *save] { window.loadNamedFile(path); }, Qt::QueuedConnection);
    return QApplication::exec();
}

} // namespace vorbel
