/*
 * Builds and reads the class keys, and copies a form with chosen fields changed while keeping its
 * key and stored fields.
 */
#include "features/setup/domain/class_form.h"

namespace nivora {

namespace {

const QString storedPrefix = QStringLiteral("db:");
const QString presetPrefix = QStringLiteral("preset:");

}  // namespace

// Example: session 7 and "Class 1" give "db:7:Class 1".
QString ClassForm::storedKey(qint64 sessionId, const QString& name) {
    return storedPrefix + QString::number(sessionId) + QLatin1Char(':') + name;
}

ClassForm ClassForm::copyWith(const Changes& changes) const {
    // The key, storedName and storedSessionId are carried over unchanged.
    ClassForm copy = *this;
    copy.name = changes.name.value_or(name);
    copy.sections = changes.sections.value_or(sections);
    copy.selected = changes.selected.value_or(selected);
    copy.sessionIndex = changes.sessionIndex.value_or(sessionIndex);
    return copy;
}

ClassForm ClassForm::writtenAs(const QString& writtenName, qint64 sessionId) const {
    ClassForm copy = *this;
    copy.storedName = writtenName;
    copy.storedSessionId = sessionId;
    return copy;
}

QString ClassForm::place() const {
    // A session id is digits only, so the name starts after the first colon behind it.
    QString loadedName;
    // "db:7:Class 1" gives "name:Class 1", as "preset:Class 1" does, so a stored class and a
    // preset of one name share a place; any other key is its own place.
    if (key.startsWith(storedPrefix)) {
        loadedName = key.mid(key.indexOf(QLatin1Char(':'), storedPrefix.size()) + 1);
    } else if (key.startsWith(presetPrefix)) {
        loadedName = key.mid(presetPrefix.size());
    } else {
        return key;
    }
    return QStringLiteral("name:") + loadedName;
}

}  // namespace nivora
