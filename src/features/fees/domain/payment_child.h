#pragma once

#include "features/students/domain/student.h"

#include <QList>
#include <QString>

namespace nivora {

// A child the payment dialog takes money for: the student alone, or each child of a family in
// the order the family lists them.
struct PaymentChild {
    qint64 id = 0;
    QString name{};

    // The family's children as the family detail holds them, in that order.
    static QList<PaymentChild> of(const QList<Student>& students) {
        QList<PaymentChild> children;
        children.reserve(students.size());
        for (const Student& student : students) {
            children.append({student.id().value_or(0), student.fullName()});
        }
        return children;
    }

    bool operator==(const PaymentChild&) const = default;
};

}  // namespace nivora
