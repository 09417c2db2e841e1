/*
 * Builds the Report card: a flow of captioned inputs, one per report control, plus the Type and
 * Group by boxes. A user's edit goes straight to a ReportRequestNotifier setter. sync() copies the
 * model's request back into the widgets and hides the inputs the kind does not ask for, with
 * m_syncing keeping its own writes from echoing back. Classes are read at once; charge names and
 * the roster only when their box is shown.
 */
#include "features/reports/presentation/report_controls_card.h"

#include "core/widgets/flow_layout.h"
#include "core/widgets/themed_label.h"
#include "features/reports/data/report_request_notifier.h"
#include "features/reports/data/reports_page_model.h"
#include "features/reports/presentation/report_student_picker.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLocale>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>

namespace nivora {

namespace {

constexpr int kDateWidth = 130;

}  // namespace

// Every input must pass through field() before sync(), because sync looks up each holder in
// m_fields and uses it without a null check. The constructor therefore adds all fields first, then
// fills the classes and syncs.
ReportControlsCard::ReportControlsCard(ReportsPageModel& model, ReportRequestNotifier& request,
                                       QWidget* parent)
    : SectionCard(QStringLiteral("Report"), QString(), parent),
      m_model(model),
      m_request(request),
      m_flow(nullptr),
      m_type(new QComboBox),
      m_from(dateBox()),
      m_to(dateBox()),
      m_charge(new QComboBox),
      m_student(new ReportStudentPicker),
      m_class(new QComboBox),
      m_status(new QComboBox),
      m_group(new QComboBox),
      m_unbilled(new QCheckBox(QStringLiteral("Include never charged"))) {
    for (const ReportKind::Value kind : ReportKind::all()) {
        // The item data is the kind's enum value; the activated handler reads it back, and sync
        // finds the item by it.
        m_type->addItem(ReportKind(kind).title(), static_cast<int>(kind));
    }
    m_charge->setPlaceholderText(QStringLiteral("Choose a charge"));
    // Shown when the index is -1, as when the chosen class is not among the items. The "All
    // classes" item at index 0 carries no data.
    m_class->setPlaceholderText(QStringLiteral("All classes"));
    for (const StatusFilter::Value status : StatusFilter::all()) {
        m_status->addItem(StatusFilter(status).label(), static_cast<int>(status));
    }
    // Every box of the row is as tall as the tallest, so the row reads as one line.
    const QList<QWidget*> boxes = {m_type,    m_from,  m_to,     m_charge,
                                   m_student, m_class, m_status, m_group};
    int height = 0;
    for (const QWidget* box : boxes) {
        height = std::max(height, box->sizeHint().height());
    }
    for (QWidget* box : boxes) {
        box->setFixedHeight(height);
    }
    m_unbilled->setToolTip(
        QStringLiteral("Lists the students this charge never reached, so a school still selling "
                       "something can see who is left"));

    auto* body = new QWidget;
    m_flow = new FlowLayout(body, 12, 12);
    m_flow->setLineAlignment(Qt::AlignBottom);
    // Wide enough for the longest title, so the kind chosen reads whole.
    m_flow->addWidget(
        field(QStringLiteral("Type"), m_type, std::max(240, m_type->sizeHint().width())));
    m_flow->addWidget(field(QStringLiteral("From"), m_from, kDateWidth));
    m_flow->addWidget(field(QStringLiteral("To"), m_to, kDateWidth));
    m_flow->addWidget(field(QStringLiteral("Charge"), m_charge, 200));
    m_flow->addWidget(field(QStringLiteral("Student"), m_student, 300));
    m_flow->addWidget(field(QStringLiteral("Class"), m_class, 170));
    m_flow->addWidget(field(QStringLiteral("Show"), m_status, 170));
    m_flow->addWidget(field(QStringLiteral("Group by"), m_group, 170));
    // An empty label adds no caption, and a width of -1 leaves the check box at its natural width.
    m_flow->addWidget(field(QString(), m_unbilled, -1));
    setChild(body);

    // activated fires only on a user's choice, never on setCurrentIndex, so the combo box handlers
    // need no m_syncing guard.
    connect(m_type, &QComboBox::activated, this, [this](int index) {
        m_request.setKind(static_cast<ReportKind::Value>(m_type->itemData(index).toInt()));
    });
    connect(m_from, &QDateEdit::dateChanged, this, [this](const QDate& date) {
        if (!m_syncing) {
            m_request.setFrom(date);
        }
    });
    connect(m_to, &QDateEdit::dateChanged, this, [this](const QDate& date) {
        if (!m_syncing) {
            m_request.setTo(date);
        }
    });
    connect(m_charge, &QComboBox::activated, this,
            [this](int index) { m_request.setCharge(m_charge->itemText(index)); });
    connect(m_student, &ReportStudentPicker::chosen, this, [this](std::optional<qint64> studentId) {
        if (!m_syncing) {
            m_request.setStudent(studentId);
        }
    });
    // The "All classes" item has no data, so choosing it passes nullopt and clears the class.
    connect(m_class, &QComboBox::activated, this, [this](int index) {
        const QVariant id = m_class->itemData(index);
        m_request.setClass(id.isValid() ? std::optional<qint64>(id.toLongLong()) : std::nullopt);
    });
    connect(m_status, &QComboBox::activated, this, [this](int index) {
        m_request.setStatus(static_cast<StatusFilter::Value>(m_status->itemData(index).toInt()));
    });
    connect(m_group, &QComboBox::activated, this, [this](int index) {
        m_request.setGroupBy(static_cast<GroupBy::Value>(m_group->itemData(index).toInt()));
    });
    connect(m_unbilled, &QCheckBox::toggled, this, [this](bool checked) {
        if (!m_syncing) {
            m_request.setIncludeUnbilled(checked);
        }
    });

    refillClasses();
    sync();
}

QDateEdit* ReportControlsCard::dateBox() {
    auto* box = new QDateEdit;
    // Fixed English month and day names, whatever the machine's locale.
    box->setLocale(QLocale::c());
    box->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    box->setCalendarPopup(true);
    return box;
}

QWidget* ReportControlsCard::field(const QString& label, QWidget* input, int width) {
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    if (!label.isEmpty()) {
        column->addWidget(new ThemedLabel(label, TextStyle::caption, ThemeColor::textSecondary));
    }
    if (width > 0) {
        input->setFixedWidth(width);
    }
    column->addWidget(input);
    m_fields.insert(input, holder);
    return holder;
}

bool ReportControlsCard::isShown(const QWidget* input) const {
    const QWidget* holder = m_fields.value(input);
    // An input never passed to field() reads as not shown. Otherwise the answer follows the
    // holder's own hidden flag, not whether the card around it is visible.
    return holder != nullptr && !holder->isHidden();
}

void ReportControlsCard::sync() {
    // setDate, setChecked and the picker's showChosen below may emit signals; the flag keeps those
    // from reaching the request.
    m_syncing = true;
    const ReportRequest& request = m_model.request();
    const ReportKind kind = request.kind;
    setSubtitle(kind.description());
    m_type->setCurrentIndex(m_type->findData(static_cast<int>(kind)));

    const bool dates = m_model.shows(ReportControl::dateRange);
    m_fields.value(m_from)->setVisible(dates);
    m_fields.value(m_to)->setVisible(dates);
    m_from->setDate(request.from);
    m_to->setDate(request.to);

    const bool charge = m_model.shows(ReportControl::charge);
    // Charge names are read the first time the box is needed, not at construction.
    if (charge && !m_chargesLoaded) {
        refillCharges();
    }
    m_fields.value(m_charge)->setVisible(charge);
    // An index of -1 leaves the placeholder showing, both when no charge is set and when a stored
    // charge is no longer in the list.
    m_charge->setCurrentIndex(request.charge ? m_charge->findText(*request.charge) : -1);

    const bool student = m_model.shows(ReportControl::student);
    m_fields.value(m_student)->setVisible(student);
    if (student) {
        // The roster is read once; refillStudents clears the flag so that the next sync that shows
        // the box reads it again.
        if (!m_studentsLoaded) {
            m_student->setChoices(m_model.studentChoices());
            m_studentsLoaded = true;
        }
        m_student->showChosen(m_model.chosenStudentLabel());
    }

    m_fields.value(m_class)->setVisible(m_model.shows(ReportControl::klass));
    m_class->setCurrentIndex(request.classId ? m_class->findData(*request.classId) : 0);

    m_fields.value(m_status)->setVisible(m_model.shows(ReportControl::status));
    m_status->setCurrentIndex(m_status->findData(static_cast<int>(request.status)));

    m_fields.value(m_group)->setVisible(m_model.showsGrouping());
    // Rebuilt on every sync, since the offered groupings change with the kind.
    showGroupings();

    m_fields.value(m_unbilled)->setVisible(m_model.shows(ReportControl::unbilled));
    m_unbilled->setChecked(request.includeUnbilled);
    m_syncing = false;
    // The visibility changes above alter the flow's lines, so the layout is recomputed and the
    // card's size hint refreshed.
    m_flow->invalidate();
    updateGeometry();
}

void ReportControlsCard::showGroupings() {
    const QSignalBlocker blocker(m_group);
    m_group->clear();
    for (const GroupBy groupBy : m_model.groupings()) {
        m_group->addItem(groupBy.label(), static_cast<int>(groupBy));
    }
    // shownGrouping gives none when the kind does not offer the request's grouping, and every
    // kind's list holds none, so an item is always found.
    m_group->setCurrentIndex(m_group->findData(static_cast<int>(m_model.shownGrouping())));
}

void ReportControlsCard::refillCharges() {
    // The names are read only while the Charge box is shown; otherwise when it next is.
    m_chargesLoaded = m_model.shows(ReportControl::charge);
    const QSignalBlocker blocker(m_charge);
    m_charge->clear();
    if (m_chargesLoaded) {
        m_charge->addItems(m_model.chargeNames());
    }
    const std::optional<QString>& chosen = m_model.request().charge;
    m_charge->setCurrentIndex(chosen ? m_charge->findText(*chosen) : -1);
}

void ReportControlsCard::refillClasses() {
    const QSignalBlocker blocker(m_class);
    m_class->clear();
    // Added without data; the activated handler reads the missing data as every class.
    m_class->addItem(QStringLiteral("All classes"));
    for (const ClassChoice& schoolClass : m_model.classChoices()) {
        m_class->addItem(schoolClass.label, schoolClass.id);
    }
    const std::optional<qint64>& chosen = m_model.request().classId;
    m_class->setCurrentIndex(chosen ? m_class->findData(*chosen) : 0);
}

void ReportControlsCard::refillStudents() {
    // The roster is read only while the Student box is shown; otherwise when it next is.
    m_studentsLoaded = false;
    if (m_model.shows(ReportControl::student)) {
        m_syncing = true;
        m_student->setChoices(m_model.studentChoices());
        m_studentsLoaded = true;
        m_student->showChosen(m_model.chosenStudentLabel());
        m_syncing = false;
    }
}

}  // namespace nivora
