#include "result.h"

namespace vorbel {

QString FileError::message() const {
    const auto verb = [this] {
        switch (operation) {
        case Operation::Open:
            return QStringLiteral("Could not open the save file");
        case Operation::Read:
            return QStringLiteral("Could not read the save file");
        case Operation::Write:
            return QStringLiteral("Could not write the save file");
        }
        return QString();
    }();
    return verb + QLatin1Char('\r') + path + QLatin1Char('\r') + reason;
}

} // namespace vorbel
