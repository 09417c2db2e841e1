/*
 * Formats counted nouns, a student's status with the day they left, and a class label looked up by
 * id.
 */
#include "features/students/domain/student_texts.h"

#include "core/fmt.h"

namespace nivora {

QString StudentTexts::count(qsizetype number, const QString& singular, const QString& plural) {
    return QString::number(number) + QLatin1Char(' ') + (number == 1 ? singular : plural);
}

QString StudentTexts::status(const Student& student) {
    QString text = student.status().label();
    // The date is added only when leftOn is present and valid.
    if (student.leftOn() && student.leftOn()->isValid()) {
        text += QLatin1Char(' ') + Fmt::date(*student.leftOn());
    }
    return text;
}

QString StudentTexts::classLabel(const QMap<qint64, SchoolClass>& classesById, qint64 classId) {
    const auto found = classesById.constFind(classId);
    // An id missing from the map gives an em dash.
    return found == classesById.constEnd() ? QStringLiteral("—") : found->label();
}

}  // namespace nivora
