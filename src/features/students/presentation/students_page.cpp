#include "features/students/presentation/students_page.h"

#include "app/app_scope.h"
#include "core/core_providers.h"
#include "core/widgets/divider_line.h"
#include "core/widgets/empty_state.h"
#include "core/widgets/glyph_painter.h"
#include "core/widgets/info_bar.h"
#include "features/students/data/promote_dialog_model.h"
#include "features/students/data/student_providers.h"
#include "features/students/presentation/promote_dialog.h"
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
      m_noticeSlot(new QVBoxLayout) {
    auto* add = new QPushButton(QStringLiteral("New student"));
    add->setObjectName(QStringLiteral("newStudent"));
    add->setProperty("accent", true);
    connect(add, &QPushButton::clicked, this,
            [this] { admit(m_scope.students().studentFiltersProvider.read().classId(), true); });
    addToHeader(add);
    auto* promote = new QPushButton(QStringLiteral("Promote class"));
    promote->setObjectName(QStringLiteral("promoteClass"));
    connect(promote, &QPushButton::clicked, this, &StudentsPage::promote);
    addToHeader(promote);

    // Where the page's notice stands once there is one.
    m_noticeSlot->setContentsMargins(0, 0, 0, 0);
    column()->addLayout(m_noticeSlot);

    StudentProviders& students = scope.students();
    follow(students.studentFiltersProvider);
    follow(students.studentListProvider);
    follow(students.selectedStudentIdProvider);
    follow(students.selectedStudentProvider);
    follow(scope.core().classListProvider);
}

void StudentsPage::buildBody() {
    // Built in place the first time the page is shown, each part inside the page before its own
    // parts are added: the program's style sheet styles a widget again, with everything in it,
    // whenever it moves to another parent, which for a page this size is a visible wait.
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    column()->addLayout(row, 1);

    m_roster = new StudentRoster(m_scope.students(), this);
    m_roster->setFixedWidth(rosterWidth - paneGap);
    row->addWidget(m_roster);
    connect(m_roster, &StudentRoster::addStudentRequested, this,
            [this] { admit(std::nullopt, false); });
    row->addSpacing(paneGap);
    auto* divider = new DividerLine(Qt::Vertical, this);
    row->addWidget(divider);
    row->addSpacing(paneGap);

    m_detailPane = new QStackedWidget(this);
    m_detailPane->setObjectName(QStringLiteral("detailPane"));
    row->addWidget(m_detailPane, 1);
    m_noStudent = new EmptyState(
        GlyphPainter::icon(GlyphPainter::Glyph::people), QStringLiteral("No student selected"),
        QStringLiteral("Pick a student from the roster to see their profile, fee ledger and "
                       "payments."),
        m_detailPane);
    m_noStudent->setObjectName(QStringLiteral("noStudent"));
    m_detailPane->addWidget(m_noStudent);
    for (QWidget* part : std::initializer_list<QWidget*>{m_roster, divider, m_detailPane}) {
        part->show();
    }
    // Every part has its size before the roster is filled, so the list is laid out and painted
    // once, at its own width.
    layout()->activate();
}

StudentDetail* StudentsPage::detail() const {
    return m_detail;
}

void StudentsPage::reload() {
    if (m_roster == nullptr) {
        buildBody();
    }
    QList<ClassChoice> classes;
    try {
        classes = ClassChoices::of(m_scope.core().classListProvider.read(),
                                   m_scope.core().sessionListProvider.read());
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
    m_detail = new StudentDetail(m_scope, *student, m_detailPane);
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
        showNotice(InfoBarSeverity::warning, QStringLiteral("Student saved"),
                   *outcome->familyProblem);
    }
}

void StudentsPage::promote() {
    const QPointer<StudentsPage> self(this);
    const std::optional<int> moved = showPromoteDialog(
        this, m_scope, m_scope.students().studentFiltersProvider.read().classId());
    // A pass-out is reported by the dialog itself.
    if (!moved || !self) {
        return;
    }
    const PromoteDialogModel::Notice notice = PromoteDialogModel::promotedNotice(*moved);
    showNotice(InfoBarSeverity::success, notice.title, notice.text);
}

void StudentsPage::showNotice(InfoBarSeverity severity, const QString& title, const QString& text) {
    if (m_notice == nullptr) {
        // The bar and the gap under it come and go together.
        auto* row = new QWidget(this);
        m_noticeSlot->addWidget(row);
        auto* rowColumn = new QVBoxLayout(row);
        rowColumn->setContentsMargins(0, 0, 0, 12);
        m_notice = new InfoBar(severity, title, text, row);
        m_notice->setObjectName(QStringLiteral("pageNotice"));
        m_notice->setClosable(true);
        m_notice->setLongLayout(true);
        rowColumn->addWidget(m_notice);
        connect(m_notice, &InfoBar::closed, row, &QWidget::hide);
    }
    m_notice->show(severity, title, text);
    m_notice->parentWidget()->show();
}

}  // namespace nivora
