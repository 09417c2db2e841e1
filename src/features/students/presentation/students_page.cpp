#include "features/students/presentation/students_page.h"

#include "app/app_scope.h"
#include "core/core_providers.h"
#include "core/widgets/divider_line.h"
#include "core/widgets/empty_state.h"
#include "core/widgets/glyph_painter.h"
#include "core/widgets/info_bar.h"
#include "features/students/data/student_providers.h"
#include "features/students/presentation/student_detail.h"
#include "features/students/presentation/student_form_dialog.h"
#include "features/students/presentation/student_roster.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <exception>

namespace nivora {

namespace {

constexpr int rosterWidth = 460;
constexpr int paneGap = 20;

}  // namespace

StudentsPage::StudentsPage(AppScope& scope, QWidget* parent)
    : ProviderPage(QStringLiteral("Students"), parent),
      m_scope(scope),
      m_notice(new InfoBar(InfoBarSeverity::warning, QString())),
      m_roster(new StudentRoster(scope.students())) {
    // "Promote class" joins "New student" here once the promotion dialog is built.
    auto* add = new QPushButton(QStringLiteral("New student"));
    add->setObjectName(QStringLiteral("newStudent"));
    add->setProperty("accent", true);
    connect(add, &QPushButton::clicked, this, [this] {
        admit(m_scope.students().studentFiltersProvider.read().classId(), true);
    });
    addToHeader(add);

    // The bar and the gap under it come and go together.
    m_notice->setObjectName(QStringLiteral("pageNotice"));
    m_notice->setClosable(true);
    m_notice->setLongLayout(true);
    auto* noticeRow = new QWidget;
    auto* noticeColumn = new QVBoxLayout(noticeRow);
    noticeColumn->setContentsMargins(0, 0, 0, 12);
    noticeColumn->addWidget(m_notice);
    noticeRow->hide();
    connect(m_notice, &InfoBar::closed, noticeRow, &QWidget::hide);
    column()->addWidget(noticeRow);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    auto* rosterPane = new QWidget;
    rosterPane->setFixedWidth(rosterWidth);
    auto* rosterColumn = new QVBoxLayout(rosterPane);
    rosterColumn->setContentsMargins(0, 0, paneGap, 0);
    rosterColumn->addWidget(m_roster);
    body->addWidget(rosterPane);
    body->addWidget(new DividerLine(Qt::Vertical));
    body->addWidget(buildDetailPane(), 1);
    column()->addLayout(body, 1);

    connect(m_roster, &StudentRoster::addStudentRequested, this,
            [this] { admit(std::nullopt, false); });

    StudentProviders& students = scope.students();
    follow(students.studentFiltersProvider);
    follow(students.studentListProvider);
    follow(students.selectedStudentIdProvider);
    follow(students.selectedStudentProvider);
    follow(scope.core().classListProvider);
}

QWidget* StudentsPage::buildDetailPane() {
    m_detailPane = new QStackedWidget;
    m_detailPane->setObjectName(QStringLiteral("detailPane"));
    m_noStudent = new EmptyState(
        GlyphPainter::icon(GlyphPainter::Glyph::people), QStringLiteral("No student selected"),
        QStringLiteral("Pick a student from the roster to see their profile, fee ledger and "
                       "payments."));
    m_noStudent->setObjectName(QStringLiteral("noStudent"));
    m_detailPane->addWidget(m_noStudent);
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(paneGap + 4, 0, 0, 0);
    column->addWidget(m_detailPane);
    return holder;
}

StudentDetail* StudentsPage::detail() const {
    return m_detail;
}

void StudentsPage::reload() {
    QList<SchoolClass> classes;
    try {
        classes = m_scope.core().classListProvider.read();
    } catch (const std::exception&) {
        // The class choice offers "All classes" alone until the list can be read.
    }
    m_roster->reload(classes);
    showSelected();
}

void StudentsPage::showSelected() {
    std::optional<Student> student;
    try {
        student = m_scope.students().selectedStudentProvider.read();
    } catch (const std::exception&) {
        // The roster says why it cannot be read; no student is shown meanwhile.
    }
    if (m_detail && (!student || student->id() != m_detail->studentId())) {
        // The detail may be the one whose action led here: it goes once that action is done.
        m_detailPane->removeWidget(m_detail);
        m_detail->hide();
        m_detail->deleteLater();
        m_detail = nullptr;
    }
    if (!student) {
        m_detailPane->setCurrentWidget(m_noStudent);
        return;
    }
    if (m_detail) {
        m_detail->setStudent(*student);
        return;
    }
    m_detail = new StudentDetail(m_scope, *student);
    m_detailPane->addWidget(m_detail);
    m_detailPane->setCurrentWidget(m_detail);
}

void StudentsPage::admit(std::optional<qint64> classId, bool select) {
    const QPointer<StudentsPage> self(this);
    const std::optional<StudentFormOutcome> outcome =
        showStudentForm(this, m_scope, std::nullopt, classId);
    if (!outcome || !self) {
        return;
    }
    if (select) {
        m_scope.students().selectedStudentIdProvider.set(outcome->studentId);
    }
    if (outcome->familyProblem) {
        m_notice->show(InfoBarSeverity::warning, QStringLiteral("Student saved"),
                       *outcome->familyProblem);
        m_notice->parentWidget()->show();
    }
}

}  // namespace nivora
