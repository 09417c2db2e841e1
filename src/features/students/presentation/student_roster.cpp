/*
 * Builds the roster pane and keeps it in step with the student providers. The search box, the
 * class and status boxes, both "Clear filters" controls and a grid tap only write to
 * studentFiltersProvider or selectedStudentIdProvider. None of them redraws anything. The pane
 * changes what it shows only in reload(), which reads the filters, the list and the selection back
 * and sets every widget from them, so the owner must call reload() after the providers change. The
 * empty states and the error bar are built on first need and then kept, with only their visibility
 * changing.
 */
#include "features/students/presentation/student_roster.h"

#include "core/utils/app_exception.h"
#include "core/widgets/data_grid.h"
#include "core/widgets/empty_state.h"
#include "core/widgets/glyph_painter.h"
#include "core/widgets/info_bar.h"
#include "core/widgets/link_button.h"
#include "core/widgets/search_box.h"
#include "core/widgets/themed_label.h"
#include "features/students/data/student_providers.h"
#include "features/students/domain/student_texts.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <exception>

namespace nivora {

namespace {

constexpr int rowHeight = 40;
constexpr int countLineHeight = 20;

}  // namespace

StudentRoster::StudentRoster(StudentProviders& students, QWidget* parent)
    : QWidget(parent), m_students(students) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    // textEdited, unlike textChanged, is not emitted by setText, so reload() can put the stored
    // search back into the box without writing it to the filter a second time.
    m_search = new SearchBox(QStringLiteral("Search name, father, GR No or Roll No"), this);
    m_search->setObjectName(QStringLiteral("search"));
    // The repository trims the text; the box keeps it as typed.
    connect(m_search, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_students.studentFiltersProvider.setSearch(text); });
    column->addWidget(m_search);
    column->addLayout(buildChoices());
    column->addLayout(buildCountLine());

    buildGrid();
    column->addWidget(m_grid, 1);
    // Takes the height an empty grid leaves, so the empty state stands at the top.
    column->addStretch(0);
}

QHBoxLayout* StudentRoster::buildChoices() {
    auto* row = new QHBoxLayout;
    row->setSpacing(8);

    m_class = new QComboBox(this);
    m_class->setObjectName(QStringLiteral("classFilter"));
    m_class->setPlaceholderText(QStringLiteral("All classes"));
    // activated is only emitted for a user's choice, not for reload()'s setCurrentIndex, so
    // restoring the box never writes the filter back. The "All classes" row carries no data, so
    // its invalid QVariant clears the class, while a row holding id 7 sets the class to 7.
    connect(m_class, &QComboBox::activated, this, [this](int index) {
        const QVariant id = m_class->itemData(index);
        m_students.studentFiltersProvider.setClass(
            id.isValid() ? std::optional<qint64>(id.toLongLong()) : std::nullopt);
    });
    row->addWidget(m_class, 1);

    m_status = new QComboBox(this);
    m_status->setObjectName(QStringLiteral("statusFilter"));
    m_status->setPlaceholderText(QStringLiteral("Any status"));
    // This first row has no data, so choosing it hands setStatus an invalid QVariant and clears
    // the status. Each real status stores its enum value as an int, which is also what reload()
    // looks up with findData.
    m_status->addItem(QStringLiteral("Any status"));
    for (const StudentStatus::Value status : StudentStatus::all()) {
        m_status->addItem(StudentStatus(status).label(), static_cast<int>(status));
    }
    connect(m_status, &QComboBox::activated, this, [this](int index) {
        const QVariant status = m_status->itemData(index);
        m_students.studentFiltersProvider.setStatus(
            status.isValid()
                ? std::optional<StudentStatus>(static_cast<StudentStatus::Value>(status.toInt()))
                : std::nullopt);
    });
    row->addWidget(m_status, 1);
    return row;
}

QHBoxLayout* StudentRoster::buildCountLine() {
    auto* row = new QHBoxLayout;
    // Starts empty; reload() fills it from the number of students listed.
    m_count = new ThemedLabel({}, TextStyle::caption, ThemeColor::textSecondary, this);
    m_count->setObjectName(QStringLiteral("count"));
    // As tall with "Clear filters" as without, so the list below never moves when it shows.
    m_count->setFixedHeight(countLineHeight);
    row->addWidget(m_count, 1);
    // Shown by reload() only while some filter is set.
    m_clear = new LinkButton(QStringLiteral("Clear filters"), this);
    m_clear->setFixedHeight(countLineHeight);
    m_clear->setObjectName(QStringLiteral("clearFilters"));
    m_clear->setTextStyle(TextStyle::caption);
    connect(m_clear, &QAbstractButton::clicked, this,
            [this] { m_students.studentFiltersProvider.clear(); });
    row->addWidget(m_clear);
    return row;
}

void StudentRoster::buildGrid() {
    using Column = GridColumn<Student>;
    m_grid = new DataGrid<Student>(this);
    m_grid->setObjectName(QStringLiteral("rosterGrid"));
    // Roll is 56 px wide and shows a dash when the student has no roll number. Name takes the
    // spare width at weight 3, with the full name over the father's name. GR No is 80 px wide.
    m_grid->setColumns({
        Column::fixed(QStringLiteral("Roll"), 56,
                      [](const Student& student) {
                          return GridCell::text(student.rollNo().value_or(QStringLiteral("—")));
                      }),
        Column::flexible(QStringLiteral("Name"), 3,
                         [](const Student& student) {
                             return GridCell::twoLines({CellRun::text(student.fullName())},
                                                       student.fatherName());
                         }),
        Column::fixed(QStringLiteral("GR No"), 80,
                      [](const Student& student) { return GridCell::text(student.grNo()); }),
    });
    m_grid->setRowHeight(rowHeight);
    // A tap only sets the selected id. The highlight follows on the next reload(), through
    // setIsSelected.
    m_grid->setOnTap(
        [this](const Student& student) { m_students.selectedStudentIdProvider.set(student.id()); });
}

// The filtered state's button clears the filters. The unfiltered state's button only emits
// addStudentRequested, leaving the owner to open the form.
QWidget* StudentRoster::buildEmptyStates() {
    // Both states live in one block and are shown in turn, never rebuilt: the "Clear filters"
    // button that switches them must outlive its own click.
    const QIcon icon = GlyphPainter::icon(GlyphPainter::Glyph::people);
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);

    m_emptyFiltered = new EmptyState(icon, QStringLiteral("No students match these filters"),
                                     QStringLiteral("Try a different class or status, or clear "
                                                    "the filters."));
    auto* clear = new QPushButton(QStringLiteral("Clear filters"));
    clear->setObjectName(QStringLiteral("clearFiltersButton"));
    connect(clear, &QPushButton::clicked, this,
            [this] { m_students.studentFiltersProvider.clear(); });
    m_emptyFiltered->setAction(clear);
    column->addWidget(m_emptyFiltered);

    m_emptyUnfiltered =
        new EmptyState(icon, QStringLiteral("No students yet"),
                       QStringLiteral("Add your first student to start building the roster."));
    auto* add = new QPushButton(QStringLiteral("Add a student"));
    add->setObjectName(QStringLiteral("addStudent"));
    add->setProperty("accent", true);
    connect(add, &QPushButton::clicked, this, &StudentRoster::addStudentRequested);
    m_emptyUnfiltered->setAction(add);
    column->addWidget(m_emptyUnfiltered);
    return block;
}

void StudentRoster::reload(const QList<ClassChoice>& classes) {
    const StudentFilters filters = m_students.studentFiltersProvider.read();
    // setText would move the cursor to the end, so it is skipped when the box already holds the
    // stored text, as it does while the user types.
    if (m_search->text() != filters.search()) {
        m_search->setText(filters.search());
    }
    // fillClasses replaces the whole model, so it runs only when the list differs from the one
    // last shown.
    if (classes != m_classes) {
        fillClasses(classes);
    }
    // If the filter's class is not among the choices, findData gives -1 and the box shows its
    // placeholder, "All classes", with no row current.
    m_class->setCurrentIndex(filters.classId() ? m_class->findData(*filters.classId()) : 0);
    m_status->setCurrentIndex(filters.status() ? m_status->findData(static_cast<int>(
                                                     StudentStatus::Value(*filters.status())))
                                               : 0);
    m_clear->setVisible(filters.isFiltered());

    // On a failed read this stays empty, so the grid shows an empty state below the error bar and
    // the count is built from zero.
    QList<Student> students;
    try {
        students = m_students.studentListProvider.read();
        // A successful read hides a bar left by an earlier failure.
        if (m_loadError) {
            m_loadError->hide();
        }
    } catch (const std::exception& error) {
        showLoadError(AppException::sentenceOf(error));
    }
    // The empty states and the error bar are made the first time they are needed: a page of
    // widgets that are never shown is slower to open.
    if (students.isEmpty() && m_emptyFiltered == nullptr) {
        m_grid->setEmpty(buildEmptyStates());
    }
    // An empty list with a filter set, such as a search that matches no one, shows "No students
    // match these filters". With no filter set it shows "No students yet".
    if (m_emptyFiltered) {
        m_emptyFiltered->setVisible(filters.isFiltered());
        m_emptyUnfiltered->setVisible(!filters.isFiltered());
    }
    const std::optional<qint64> selected = m_students.selectedStudentIdProvider.read();
    // The selection is captured by value and set before the rows. A row is marked only when some
    // id is selected and equals its own.
    m_grid->setIsSelected(
        [selected](const Student& student) { return selected && student.id() == selected; });
    m_grid->setRows(students);
    m_count->setText(StudentTexts::count(students.size(), QStringLiteral("student"),
                                         QStringLiteral("students")));
}

void StudentRoster::showLoadError(const QString& sentence) {
    // Made on the first failure and kept afterward. Later failures only change its text.
    if (m_loadError == nullptr) {
        m_loadError = new InfoBar(InfoBarSeverity::error,
                                  QStringLiteral("Could not load the roster"), QString(), this);
        m_loadError->setObjectName(QStringLiteral("rosterError"));
        m_loadError->setLongLayout(true);
        // Under the count line, over the grid.
        static_cast<QVBoxLayout*>(layout())->insertWidget(3, m_loadError);
    }
    m_loadError->show(InfoBarSeverity::error, QStringLiteral("Could not load the roster"),
                      sentence);
}

void StudentRoster::fillClasses(const QList<ClassChoice>& classes) {
    m_classes = classes;
    // A whole new list handed over at once: the box and its drop-down take one reset rather
    // than an insertion per class.
    auto* choices = new QStandardItemModel(m_class);
    choices->appendRow(new QStandardItem(QStringLiteral("All classes")));
    for (const ClassChoice& schoolClass : classes) {
        auto* item = new QStandardItem(schoolClass.label);
        item->setData(schoolClass.id, Qt::UserRole);
        choices->appendRow(item);
    }
    // The box deletes the list it held, which it owns.
    m_class->setModel(choices);
}

}  // namespace nivora
