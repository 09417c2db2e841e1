/*
 * On Linux only, an unset TZ is pointed at the system zone file; a TZ already set is kept.
 */
#include "core/utils/local_zone.h"

#include <QByteArray>
#include <QtGlobal>

namespace nivora {

void LocalZone::readOnce() {
#ifdef Q_OS_LINUX
    if (!qEnvironmentVariableIsSet("TZ")) {
        qputenv("TZ", QByteArrayLiteral(":/etc/localtime"));
    }
#endif
}

}  // namespace nivora
