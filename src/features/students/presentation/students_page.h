#pragma once

#include "core/widgets/info_bar.h"
#include "core/widgets/provider_page.h"

#include <QPointer>

class QStackedWidget;
class QVBoxLayout;

namespace nivora {

class AppScope;
class StudentDetail;
class StudentRoster;

// The "Students" page: "New student" and "Promote class" in the header, the roster on the left
// and, beside it, the detail of the student selected in it, or "No student selected". It
// follows the roster's filter and list, the class list and the selection; the selected
// student's detail is kept while the same student stays selected, so it keeps its tab when the
// student is edited.
class StudentsPage : public ProviderPage {
    Q_OBJECT

public:
    explicit StudentsPage(AppScope& scope, QWidget* parent = nullptr);

    void reload() override;

    // Null until the page is first shown.
    StudentRoster* roster() const { return m_roster; }
    // The detail shown now, or null.
    StudentDetail* detail() const;

private:
    void buildBody();
    void showSelected();
    // Admits a student; `select` makes the new student the selected one.
    void admit(std::optional<qint64> classId, bool select);
    // Promotes or passes out a class, starting on the roster's class.
    void promote();
    // A result the user closes; the bar is made the first time there is one.
    void showNotice(InfoBarSeverity severity, const QString& title, const QString& text);

    AppScope& m_scope;
    QVBoxLayout* m_noticeSlot;
    InfoBar* m_notice = nullptr;
    StudentRoster* m_roster = nullptr;
    QStackedWidget* m_detailPane = nullptr;
    QWidget* m_noStudent = nullptr;
    QPointer<StudentDetail> m_detail;
};

}  // namespace nivora
