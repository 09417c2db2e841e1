/*
 * Shows a student's profile as label and value rows in a scroll area without a frame. The rows and
 * their labels are laid out once, in the constructor, from the model's profile of the student.
 * Each refresh through showRows only replaces the texts of rows whose label already exists. The
 * tab follows the classes, family and family members providers, and setStudent only marks it
 * stale, so every redraw runs through the deferred reload.
 */
#include "features/students/presentation/student_profile_tab.h"

#include "app/app_scope.h"
#include "core/core_providers.h"
#include "core/widgets/deferred_reload.h"
#include "core/widgets/themed_label.h"
#include "features/families/data/family_providers.h"
#include "features/students/data/student_detail_model.h"

#include <QGridLayout>
#include <QLabel>

namespace nivora {

namespace {

// Serves both as the label column's minimum width and as each label's fixed width, so long labels
// wrap instead of widening the column.
constexpr int labelWidth = 140;

}  // namespace

StudentProfileTab::StudentProfileTab(AppScope& scope, StudentDetailModel& model, Student student,
                                     QWidget* parent)
    : QScrollArea(parent),
      m_model(model),
      m_student(std::move(student)),
      m_reload(new DeferredReload(this, [this] { showRows(); })) {
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The page's own background shows through.
    viewport()->setAutoFillBackground(false);

    auto* content = new QWidget;
    auto* grid = new QGridLayout(content);
    grid->setContentsMargins(20, 20, 20, 20);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(10);
    grid->setColumnMinimumWidth(0, labelWidth);
    grid->setColumnStretch(1, 1);
    int row = 0;
    for (const ProfileRow& line : m_model.profile(m_student)) {
        auto* label = new ThemedLabel(line.label, TextStyle::body, ThemeColor::textSecondary);
        label->setFixedWidth(labelWidth);
        // Created empty; showRows fills it once the reload runs.
        auto* value = new QLabel;
        value->setObjectName(QStringLiteral("value"));
        value->setWordWrap(true);
        // Plain text, so a value is never interpreted as markup.
        value->setTextFormat(Qt::PlainText);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        grid->addWidget(label, row, 0, Qt::AlignTop);
        grid->addWidget(value, row, 1, Qt::AlignTop);
        m_values.insert(line.label, value);
        ++row;
    }
    // The stretch row below the last row keeps the rows at the top.
    grid->setRowStretch(row, 1);
    setWidget(content);
    content->setAutoFillBackground(false);

    m_reload->follow(scope.core().classesByIdProvider);
    m_reload->follow(scope.families().familyProvider);
    m_reload->follow(scope.families().familyMembersProvider);
}

void StudentProfileTab::setStudent(Student student) {
    m_student = std::move(student);
    // The student is stored now, but its rows are redrawn later by the deferred reload.
    m_reload->markStale();
}

QString StudentProfileTab::valueOf(const QString& label) const {
    const QLabel* value = m_values.value(label);
    // An unknown label gives an empty string.
    return value ? value->text() : QString();
}

void StudentProfileTab::showRows() {
    for (const ProfileRow& line : m_model.profile(m_student)) {
        // Labels that were not laid out in the constructor are skipped, not added.
        if (QLabel* value = m_values.value(line.label)) {
            value->setText(line.value);
        }
    }
}

}  // namespace nivora
