#pragma once

#include <QString>
#include <QStringList>

namespace nivora {
class AppScope;
}

namespace nivora::testing {

// A school with two wings, made through the program's own writes as an office makes one: the
// setup wizard run once for a school of one wing (session 2025-26, the thirteen ticked preset
// classes priced, the examination fee charged by term with one term, a seasonal sports fee with
// Class 2 charged in months of its own), the session then given the wing "Boys" on Settings
// ("Edit session"), and "New session" 2025-26 for the wing "Girls" copying the Boys' classes
// and monthly fees at +50%, given a term and class months of its own. Two boys are admitted to
// the Boys' Class 1; nobody is in the Girls' wing yet. The scope's clock must fall in 2025-26.
class TwoWingSchool {
public:
    explicit TwoWingSchool(AppScope& scope);

    qint64 boys() const { return m_boys; }
    qint64 girls() const { return m_girls; }
    // The id of a class row of one session, 0 when there is none.
    qint64 classId(qint64 session, const QString& name,
                   const QString& section = QStringLiteral("A")) const;
    // Every row of every table, as text: "table#id: column=value, ...".
    QStringList everyRow() const;
    // What changed in the tables since `before` (see FeeSnapshot::differences), leaving out
    // the rows of a class added since: its row of classes and its fees.
    QStringList changesBesides(const QStringList& before, qint64 addedClassId) const;

private:
    void runWizard();
    void addTermCharge(qint64 session, const QString& className, const QString& amount);

    AppScope& m_scope;
    qint64 m_boys = 0;
    qint64 m_girls = 0;
};

}  // namespace nivora::testing
