#pragma once

#include "core/widgets/provider_page.h"

#include <QPointer>

class QStackedWidget;

namespace nivora {

class AppScope;
class InfoBar;
class StudentDetail;
class StudentRoster;

// The "Students" page: "New student" in the header, the roster on the left and, beside it, the
// detail of the student selected in it, or "No student selected". It follows the roster's
// filter and list, the class list and the selection; the selected student's detail is kept
// while the same student stays selected, so it keeps its tab when the student is edited.
class StudentsPage : public ProviderPage {
    Q_OBJECT

public:
    explicit StudentsPage(AppScope& scope, QWidget* parent = nullptr);

    void reload() override;

    StudentRoster* roster() const { return m_roster; }
    // The detail shown now, or null.
    StudentDetail* detail() const;

private:
    QWidget* buildDetailPane();
    void showSelected();
    // Admits a student; `select` makes the new student the selected one.
    void admit(std::optional<qint64> classId, bool select);

    AppScope& m_scope;
    InfoBar* m_notice;
    StudentRoster* m_roster;
    QStackedWidget* m_detailPane = nullptr;
    QWidget* m_noStudent = nullptr;
    QPointer<StudentDetail> m_detail;
};

}  // namespace nivora
