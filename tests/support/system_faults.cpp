// SPDX-License-Identifier: GPL-3.0-or-later
#include "system_faults.h"

#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

#include <cerrno>
#include <stdexcept>

namespace vorbel::testing {

namespace {

// Looks up the fault functions of a preloaded library by name at run time, so the test program
// links without them. A name that is not found throws std::logic_error instead of being called
// through null, so a test asks systemFaultsAvailable first, which reports the same lookup without
// throwing.
template <class Function> Function shimCall(const char* name) {
    const auto call = reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, name));
    if (!call)
        throw std::logic_error(std::string("the fault library is not preloaded: no ") + name);
    return call;
}

} // namespace

bool systemFaultsAvailable() {
    return dlsym(RTLD_DEFAULT, "vorbel_fail_flushes") != nullptr;
}

FailingFlushes::FailingFlushes(int count) {
    shimCall<void (*)(int)>("vorbel_fail_flushes")(count);
}

FailingFlushes::~FailingFlushes() {
    shimCall<void (*)(int)>("vorbel_fail_flushes")(0);
}

QString flushFailureReason() {
    return qt_error_string(EIO);
}

void swapOnClose(const QString& path, const QString& replacement) {
    // canonicalFilePath is empty for a file that does not exist, so `path` must exist by now.
    shimCall<void (*)(const char*, const char*)>("vorbel_swap_on_close")(
        QFile::encodeName(QFileInfo(path).canonicalFilePath()).constData(),
        QFile::encodeName(replacement).constData());
}

} // namespace vorbel::testing
