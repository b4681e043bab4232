#include "platform_file.h"

#include <QFile>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vorbel::platform {

#ifdef Q_OS_WIN

namespace {
HANDLE osHandle(QFile& file) {
    return reinterpret_cast<HANDLE>(_get_osfhandle(file.handle()));
}
} // namespace

bool isRegularFile(QFile& file) {
    return GetFileType(osHandle(file)) == FILE_TYPE_DISK;
}

std::optional<QString> syncToDisk(QFile& file) {
    if (FlushFileBuffers(osHandle(file)))
        return std::nullopt;
    return qt_error_string(static_cast<int>(GetLastError()));
}

#else

bool isRegularFile(QFile& file) {
    struct stat status {};
    return fstat(file.handle(), &status) == 0 && S_ISREG(status.st_mode);
}

std::optional<QString> syncToDisk(QFile& file) {
    if (fsync(file.handle()) == 0)
        return std::nullopt;
    return qt_error_string(errno);
}

#endif

} // namespace vorbel::platform
